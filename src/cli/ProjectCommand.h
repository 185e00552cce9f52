#pragma once
#include "CliCommand.h"

// A subcommand that works on one project: "NAME ... PROJECT ... [--json]". The preamble every
// such command shares lives here: "--json" taken out (when the command offers it), the
// command's own options, the count of the remaining arguments (bad usage otherwise), the
// command's refusals that come before any project is looked up, then the project folder
// (refused when it does not exist).
class ProjectCommand : public CliCommand {
public:
    int run(CliContext &context) final;

protected:
    struct Project {
        QString folder;      // the resolved project folder
        bool json = false;   // "--json" was given
    };

    // The command prints JSON on "--json".
    virtual bool offersJson() const { return true; }
    // Takes the command's own options out of the arguments; false for a bad usage.
    virtual bool takeOptions(CliContext &) { return true; }
    // The arguments left once the options are taken, and which of them names the project.
    virtual int argumentCount() const { return 1; }
    virtual int projectArgument() const { return 0; }
    // A refusal before the project is looked up (the type has no such side, an option's value
    // is wrong): its exit code with the message printed, or ExitOk to go on.
    virtual int refusal(CliContext &) { return ExitOk; }
    virtual int runOnProject(CliContext &context, const Project &project) = 0;

    int usageError(CliContext &context) const;
};
