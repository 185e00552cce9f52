/*
 * Each preamble step returns early, so a usage error wins over a refusal and neither one looks the
 * project up. An empty folder from projectFolder ends the run with ExitRefused, and no message is
 * printed here.
 */
#include "ProjectCommand.h"

int ProjectCommand::usageError(CliContext &c) const
{
    *c.err << "usage: cormander-cli " << usage() << Qt::endl;
    return ExitUsage;
}

int ProjectCommand::run(CliContext &c)
{
    Project project;
    project.json = offersJson() && c.takeFlag(QStringLiteral("--json"));
    if (!takeOptions(c) || c.args.size() != argumentCount())
        return usageError(c);
    if (const int refused = refusal(c); refused != ExitOk)
        return refused;
    project.folder = c.projectFolder(c.args.at(projectArgument()));
    if (project.folder.isEmpty())
        return ExitRefused;
    return runOnProject(c, project);
}
