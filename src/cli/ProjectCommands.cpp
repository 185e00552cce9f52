/*
 * Defines two workspace subcommands that need no existing project. "new NAME" creates a project
 * through the Workspace and prints its folder. "list" prints the project names the Workspace
 * reports, one per line or as a JSON array under "projects". Both answer a wrong argument count
 * with ExitUsage and a workspace failure with ExitRefused.
 */
#include "CliCommand.h"

#include <QJsonArray>

#include "core/shell/LanguageTable.h"
#include "core/shell/VariantCatalogue.h"

namespace {

class NewCommand : public CliCommand {
public:
    QString name() const override { return QStringLiteral("new"); }
    QString usage() const override { return QStringLiteral("new NAME"); }
    QString summary() const override { return QStringLiteral("create the project NAME under PROJECTS"); }

    int run(CliContext &c) override
    {
        if (c.args.size() != 1) {
            *c.err << "usage: cormander-cli " << usage() << Qt::endl;
            return ExitUsage;
        }
        // This check comes before the workspace is touched, so a type without New Configuration
        // refuses even a valid name.
        if (!VariantCatalogue::record(c.type).hasNewStep) {
            // This converter has no "New Configuration": its projects come from existing folders.
            *c.err << "Converter type " << c.type << " has no New Configuration." << Qt::endl;
            return ExitRefused;
        }
        Workspace ws = c.workspace();
        const Workspace::CreateResult result = ws.createProject(c.args.first());
        if (result != Workspace::CreateResult::Created) {
            // A name is not to blame when no project can be created at all.
            const QString cause = result == Workspace::CreateResult::CreateFailed ? ws.creationProblem() : QString();
            *c.err << (cause.isEmpty() ? Lang::text(Workspace::messageIndex(result)) : cause) << Qt::endl;
            return ExitRefused;
        }
        *c.out << ws.projectFolder() << "\n";
        return ExitOk;
    }
};

class ListCommand : public CliCommand {
public:
    QString name() const override { return QStringLiteral("list"); }
    QString usage() const override { return QStringLiteral("list [--json]"); }
    QString summary() const override { return QStringLiteral("the projects under PROJECTS, sorted by name"); }
    bool readOnly() const override { return true; }

    int run(CliContext &c) override
    {
        // --json is taken out first, so "list --json" leaves no arguments; anything else left over
        // is a usage error.
        const bool json = c.takeFlag(QStringLiteral("--json"));
        if (!c.args.isEmpty()) {
            *c.err << "usage: cormander-cli " << usage() << Qt::endl;
            return ExitUsage;
        }
        const Workspace ws = c.workspace();
        QString error;
        const QStringList projects = ws.listProjects(&error);
        // A non-empty error text counts as failure even when names came back, and nothing is
        // printed to the output stream then.
        if (!error.isEmpty()) {
            *c.err << error << Qt::endl;
            return ExitRefused;
        }
        if (json) {
            QJsonObject o;
            o["projects"] = QJsonArray::fromStringList(projects);
            c.printJson(o);
        } else {
            for (const QString &p : projects)
                *c.out << p << "\n";
        }
        return ExitOk;
    }
};

} // namespace

CORMANDER_CLI_COMMAND(NewCommand)
CORMANDER_CLI_COMMAND(ListCommand)
