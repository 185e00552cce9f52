/*
 * This is the shared context of the command-line commands and the registry that holds them.
 * takeFlag and takeOption remove what they find from args, so commands take their options before
 * testing what is left. projectFolder turns a project argument into an absolute folder or prints
 * why it cannot. The registry is a function-local static list, filled by add and searched by name.
 */
#include "CliCommand.h"

#include <QDir>
#include <QFileInfo>
#include <QJsonDocument>

bool CliContext::takeFlag(const QString &flag)
{
    const int i = args.indexOf(flag);
    if (i < 0)
        return false;
    args.removeAt(i);
    return true;
}

QString CliContext::takeOption(const QString &option, bool *present)
{
    if (present)
        *present = false;
    for (int i = 0; i < args.size(); ++i) {
        // An option given as the last argument, with no value after it, is not taken and stays in
        // args, with present left false. Only the first occurrence is taken.
        if (args.at(i) == option && i + 1 < args.size()) {
            const QString value = args.at(i + 1);
            args.remove(i, 2);
            if (present)
                *present = true;
            return value;
        }
        // The joined form also works: "--timeout=500" gives "500", and "--ip=" gives an empty
        // value with present set.
        if (args.at(i).startsWith(option + QLatin1Char('='))) {
            const QString value = args.at(i).mid(option.size() + 1);
            args.removeAt(i);
            if (present)
                *present = true;
            return value;
        }
    }
    return {};
}

Workspace CliContext::workspace() const
{
    Workspace ws(type, home);
    ws.startUp(!readOnly);
    return ws;
}

QString CliContext::projectFolder(const QString &argument) const
{
    if (argument.isEmpty()) {
        *err << "No project given." << Qt::endl;
        return {};
    }
    // An existing directory written with a slash, or as ".", is used as a path directly. A plain
    // name is looked up first in the projects folder, so a project there wins over a directory of
    // the same name in the current folder.
    if (QFileInfo(argument).isDir() && (argument.contains(QLatin1Char('/')) || argument == QLatin1String(".")))
        return QDir(argument).absolutePath();
    const Workspace ws(type, home);
    if (Workspace::isPlainFolderName(argument)) {
        const QString folder = ws.projectsFolder() + QLatin1Char('/') + argument;
        if (QFileInfo(folder).isDir())
            return folder;
    }
    if (QFileInfo(argument).isDir())
        return QDir(argument).absolutePath();
    *err << "Project not found: " << argument << Qt::endl;
    return {};
}

void CliContext::printJson(const QJsonObject &object) const
{
    *out << QJsonDocument(object).toJson(QJsonDocument::Indented);
    out->flush();
}

namespace CliRegistry {

static QList<CliCommand *> &commands()
{
    static QList<CliCommand *> list;
    return list;
}

void add(CliCommand *command)
{
    commands().append(command);
}

const QList<CliCommand *> &all()
{
    return commands();
}

CliCommand *find(const QString &name)
{
    // Gives the first command with that name, or nullptr when no command has it.
    for (CliCommand *c : commands()) {
        if (c->name() == name)
            return c;
    }
    return nullptr;
}

} // namespace CliRegistry
