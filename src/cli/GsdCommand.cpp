#include "CliCommand.h"

#include <QDir>

#include "core/descriptors/GsdWriter.h"

namespace {

class GsdCommand : public CliCommand {
public:
    QString name() const override { return QStringLiteral("gsd"); }
    QString usage() const override { return QStringLiteral("gsd PROJECT OUT"); }
    QString summary() const override
    {
        return QStringLiteral("write the PROFIBUS GSD file of PROJECT to OUT (\".gsd\" appended unless OUT ends in it), "
                              "replacing it");
    }

    int run(CliContext &c) override
    {
        if (c.args.size() != 2) {
            *c.err << "usage: cormander-cli " << usage() << Qt::endl;
            return ExitUsage;
        }
        if (!GsdWriter::writesGsd(c.type)) {
            *c.err << "Converter type " << c.type << " has no PROFIBUS slave side." << Qt::endl;
            return ExitRefused;
        }
        const QString project = c.projectFolder(c.args.at(0));
        if (project.isEmpty())
            return ExitRefused;
        const QString path = GsdWriter::targetPath(QDir::current().absoluteFilePath(c.args.at(1)));
        const DescriptorResult r = GsdWriter::write(c.type, project, path);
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
