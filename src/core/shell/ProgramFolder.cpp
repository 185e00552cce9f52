/*
 * Picks the program folder from, in order, an explicit home argument, the CORMANDER_HOME
 * environment variable, the executable's own folder and the per-user data folder. takeHomeArgument
 * strips the option from the argument list before anything else reads it, and its result goes to
 * resolve together with the executable's folder. isInstalled and perUserFolder serve resolve's
 * last two choices.
 */
#include "core/shell/ProgramFolder.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

namespace ProgramFolder {

QString takeHomeArgument(QStringList &args, bool *given)
{
    if (given)
        *given = false;
    QString home;
    // Stepping i back after a removal re-examines the argument that moved into place i, so with
    // several options the last one wins; "--home" as the last argument has no value and stays in
    // the list.
    for (int i = 0; i < args.size(); ++i) {
        if (args.at(i) == QLatin1String("--home") && i + 1 < args.size()) {
            home = args.at(i + 1);
            args.remove(i, 2);
            if (given)
                *given = true;
            --i;
        } else if (args.at(i).startsWith(QLatin1String("--home="))) {
            // Seven characters are "--home=", so "--home=" alone yields an empty folder while
            // `given` is still set.
            home = args.at(i).mid(7);
            args.removeAt(i);
            if (given)
                *given = true;
            --i;
        }
    }
    return home;
}

bool isInstalled(const QString &executableDir)
{
    if (executableDir.isEmpty())
        return false;
    const QDir bin(executableDir);
    return bin.dirName() == QLatin1String("bin")
        && QFileInfo(bin.absoluteFilePath(QStringLiteral("../share/cormander"))).isDir();
}

QString perUserFolder()
{
    // Named here rather than after the running program, so that both programs share it.
    return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) + QStringLiteral("/cormander");
}

QString resolve(const QString &homeArgument, const QString &executableDir, bool create)
{
    QString folder = homeArgument;
    // An empty home argument, given or not, falls through to the environment variable.
    if (folder.isEmpty())
        folder = qEnvironmentVariable("CORMANDER_HOME");
    if (folder.isEmpty()) {
        QFileInfo exe(executableDir);
        if (!executableDir.isEmpty() && exe.isDir() && exe.isWritable() && !isInstalled(executableDir))
            folder = executableDir;
    }
    if (folder.isEmpty())
        folder = perUserFolder();
    if (create)
        QDir().mkpath(folder);
    // cleanPath folds "." and ".." segments, so "/a/b/../c" comes back as "/a/c".
    return QDir::cleanPath(QDir(folder).absolutePath());
}

} // namespace ProgramFolder
