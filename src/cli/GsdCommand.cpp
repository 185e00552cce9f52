/*
 * Implements "gsd": writes the PROFIBUS GSD descriptor of a project for the converter types
 * GsdWriter accepts. The output argument is made absolute and passed through
 * GsdWriter::targetPath, and that final path is the one written and printed on success.
 */
#include "ProjectCommand.h"

#include <QDir>

#include "core/descriptors/GsdWriter.h"

namespace {

class GsdCommand : public ProjectCommand {
public:
    QString name() const override { return QStringLiteral("gsd"); }
    QString usage() const override { return QStringLiteral("gsd PROJECT OUT"); }
    QString summary() const override
    {
        return QStringLiteral("write the PROFIBUS GSD file of PROJECT to OUT (\".gsd\" appended unless OUT ends in it), "
                              "replacing it");
    }

protected:
    bool offersJson() const override { return false; }
    int argumentCount() const override { return 2; }

    int refusal(CliContext &c) override
    {
        // Which types qualify is decided by GsdWriter::writesGsd, not by a family lookup as in the
        // EDS command.
        if (GsdWriter::writesGsd(c.type))
            return ExitOk;
        *c.err << "Converter type " << c.type << " has no PROFIBUS slave side." << Qt::endl;
        return ExitRefused;
    }

    int runOnProject(CliContext &c, const Project &p) override
    {
        // The printed path is the one returned by targetPath, so it may differ from the argument
        // as typed.
        const QString path = GsdWriter::targetPath(QDir::current().absoluteFilePath(c.args.at(1)));
        const DescriptorResult r = GsdWriter::write(c.type, p.folder, path);
        if (!r.ok) {
            *c.err << r.message << Qt::endl;
            return ExitRefused;
        }
        *c.out << path << "\n";
        return ExitOk;
    }
};

} // namespace

CORMANDER_CLI_COMMAND(GsdCommand)
