/*
 * Implements the "mib" subcommand on top of the shared project preamble. Converter types whose
 * catalogue lacks the SNMP MIB step are refused before any project lookup. MibWriter then writes
 * the module for the project folder to the given path, and that absolute path is printed on
 * success.
 */
#include "ProjectCommand.h"

#include <QDir>

#include "core/descriptors/MibWriter.h"
#include "core/shell/VariantCatalogue.h"

namespace {

class MibCommand : public ProjectCommand {
public:
    QString name() const override { return QStringLiteral("mib"); }
    QString usage() const override { return QStringLiteral("mib PROJECT OUT.mib"); }
    QString summary() const override
    {
        return QStringLiteral("write the SNMP MIB module of PROJECT's trap lists to OUT.mib (replacing it)");
    }

protected:
    bool offersJson() const override { return false; }
    int argumentCount() const override { return 2; }

    int refusal(CliContext &c) override
    {
        if (!VariantCatalogue::hasStep(c.type, Step::SnmpMib)) {
            *c.err << "Converter type " << c.type << " has no SNMP MIB." << Qt::endl;
            return ExitRefused;
        }
        return ExitOk;
    }

    int runOnProject(CliContext &c, const Project &p) override
    {
        // args.at(1) is OUT.mib; a relative name such as "out.mib" is resolved against the working
        // directory, so the printed path is always absolute.
        const QString path = QDir::current().absoluteFilePath(c.args.at(1));
        const DescriptorResult r = MibWriter::write(c.type, p.folder, path);
        if (!r.ok) {
            *c.err << r.message << Qt::endl;
            return ExitRefused;
        }
        *c.out << path << "\n";
        return ExitOk;
    }
};

} // namespace

CORMANDER_CLI_COMMAND(MibCommand)
