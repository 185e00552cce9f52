/*
 * The check command runs the project's data checks read-only and prints the outcome as JSON or as
 * text. Process-image warnings, for converter types that have a map, go to the error stream or
 * into the JSON, but the exit code follows the checks alone.
 */
#include "ProjectCommand.h"

#include <QJsonArray>

#include "core/project/ProcessImage.h"
#include "core/project/ProcessImageExport.h"
#include "core/project/ProjectChecks.h"

namespace {

class CheckCommand : public ProjectCommand {
public:
    QString name() const override { return QStringLiteral("check"); }
    QString usage() const override { return QStringLiteral("check PROJECT [--json]"); }
    QString summary() const override { return QStringLiteral("run the data checks of the project's files"); }
    bool readOnly() const override { return true; }

    int runOnProject(CliContext &c, const Project &p) override
    {
        const ProjectCheckResult r = ProjectChecks::run(c.type, p.folder);
        // Collisions in the PLC's input area and rows past their area are warnings: the exit
        // status stays the checks' own, so stored projects keep working.
        QStringList warnings;
        // Types without a process-image map get no warnings.
        if (ProcessImage::hasMap(c.type))
            warnings = ProcessImageExport::warnings(ProcessImage::build(c.type, p.folder));
        if (p.json) {
            QJsonObject o;
            o["ok"] = r.ok;
            o["warnings"] = QJsonArray::fromStringList(warnings);
            // The file, message and control of the failure appear only when the checks failed;
            // "ok" and "warnings" are always present.
            if (!r.ok) {
                o["file"] = r.file;
                o["message"] = r.message;
                o["control"] = r.control;
            }
            c.printJson(o);
        } else if (r.ok) {
            for (const QString &w : warnings)
                *c.err << w << Qt::endl;
            *c.out << "OK\n";
        } else {
            for (const QString &w : warnings)
                *c.err << w << Qt::endl;
            *c.err << r.message << Qt::endl;
        }
        return r.ok ? ExitOk : ExitRefused;
    }
};

} // namespace

CORMANDER_CLI_COMMAND(CheckCommand)
