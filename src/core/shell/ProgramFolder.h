#pragma once
#include <QString>
#include <QStringList>

// The program folder holds the settings file, the update job file and the MASTER,
// PROJECTS and LANGUAGE folders. It is `--home DIR` or CORMANDER_HOME when given; else
// the folder of the executable when it is writable and not an installed copy; else the
// per-user data folder.
namespace ProgramFolder {

// Takes "--home DIR" / "--home=DIR" out of `args` when present; `given` tells whether it was
// there (an empty DIR is then given, not absent).
QString takeHomeArgument(QStringList &args, bool *given = nullptr);

// The folder, made absolute; created (with missing parents) only when `create` is set.
QString resolve(const QString &homeArgument, const QString &executableDir, bool create = true);

// True when the executable folder is the bin folder of an installation (PREFIX/bin beside
// PREFIX/share/cormander). Such a folder is shared by every user and replaced by upgrades,
// so it never holds anyone's settings or projects, even when it happens to be writable.
bool isInstalled(const QString &executableDir);

// The per-user data folder, the same for the configurator and the command-line tool
// (XDG_DATA_HOME/cormander, normally ~/.local/share/cormander).
QString perUserFolder();

} // namespace ProgramFolder
