#pragma once
#include <QJsonObject>
#include <QString>
#include <QStringList>
#include <QTextStream>

#include "core/shell/Workspace.h"

// What every subcommand gets: the converter type, the program folder, its own arguments
// (global options already taken out) and the two output streams.
struct CliContext {
    int type = 8;
    QString home;            // resolved program folder
    bool readOnly = false;   // the command only reads: no folder is created
    QStringList args;        // the subcommand's own arguments
    QTextStream *out = nullptr;
    QTextStream *err = nullptr;

    // Takes a flag out of args; true when it was there.
    bool takeFlag(const QString &flag);
    // Takes "--opt VALUE" or "--opt=VALUE" out of args; `present` tells whether it was there.
    QString takeOption(const QString &option, bool *present = nullptr);
    // The workspace of the program folder, after start-up (folders created unless the command
    // only reads, settings read).
    Workspace workspace() const;
    // A project folder: a path to an existing folder, or the name of a folder under PROJECTS.
    // Empty (with a message on err) when neither exists.
    QString projectFolder(const QString &argument) const;
    void printJson(const QJsonObject &object) const;
};

// Exit codes of every subcommand.
enum CliExit { ExitOk = 0, ExitRefused = 1, ExitUsage = 2 };

class CliCommand {
public:
    virtual ~CliCommand() = default;
    virtual QString name() const = 0;
    virtual QString usage() const = 0;      // one line: "new NAME"
    virtual QString summary() const = 0;    // one line of help
    virtual int run(CliContext &context) = 0;
    // A command that only reads creates no folder, not even the program folder.
    virtual bool readOnly() const { return false; }
};

namespace CliRegistry {
void add(CliCommand *command);
const QList<CliCommand *> &all();
CliCommand *find(const QString &name);
} // namespace CliRegistry

// Registers a command class from its own source file.
#define CORMANDER_CLI_COMMAND(Class) \
    static Class s_instance_##Class;   \
    static const bool s_registered_##Class = (CliRegistry::add(&s_instance_##Class), true);
