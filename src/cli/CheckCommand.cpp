#include "ProjectCommand.h"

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
        if (p.json) {
            QJsonObject o;
            o["ok"] = r.ok;
            if (!r.ok) {
                o["file"] = r.file;
                o["message"] = r.message;
                o["control"] = r.control;
            }
            c.printJson(o);
        } else if (r.ok) {
            *c.out << "OK\n";
        } else {
            *c.err << r.message << Qt::endl;
        }
        return r.ok ? ExitOk : ExitRefused;
    }
};

} // namespace

CORMANDER_CLI_COMMAND(CheckCommand)
