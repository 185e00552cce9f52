#include "CliCommand.h"

#include <QDir>

#include "core/descriptors/MibWriter.h"
#include "core/shell/VariantCatalogue.h"

namespace {

class MibCommand : public CliCommand {
public:
    QString name() const override { return QStringLiteral("mib"); }
    QString usage() const override { return QStringLiteral("mib PROJECT OUT.mib"); }
    QString summary() const override
    {
        return QStringLiteral("write the SNMP MIB module of PROJECT's trap lists to OUT.mib (replacing it)");
    }

    int run(CliContext &c) override
    {
        if (c.args.size() != 2) {
            *c.err << "usage: cormander-cli " << usage() << Qt::endl;
            return ExitUsage;
        }
        if (!VariantCatalogue::hasStep(c.type, Step::SnmpMib)) {
            *c.err << "Converter type " << c.type << " has no SNMP MIB." << Qt::endl;
            return ExitRefused;
        }
        const QString project = c.projectFolder(c.args.at(0));
        if (project.isEmpty())
            return ExitRefused;
        const QString path = QDir::current().absoluteFilePath(c.args.at(1));
        const DescriptorResult r = MibWriter::write(c.type, project, path);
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
