#include "core/project/ExportTarget.h"

#include <QDir>
#include <QFileInfo>

#include "core/compiler/BankWriter.h"
#include "core/shell/AtomicFile.h"
#include "core/shell/VariantCatalogue.h"

namespace ExportTarget {

namespace {

// The names of the files a project folder holds for the program, of every converter type.
bool isProjectFileName(const QString &name)
{
    static const QStringList names = [] {
        QStringList list{BankWriter::manifestName()};
        for (int type : VariantCatalogue::allTypes()) {
            for (const QString &file : VariantCatalogue::projectFiles(type)) {
                // A file the program replaces from outside keeps its old content as NAME.bak.
                for (const QString &candidate : {file, file + QStringLiteral(".bak")}) {
                    if (!list.contains(candidate, Qt::CaseInsensitive))
                        list.append(candidate);
                }
            }
        }
        return list;
    }();
    return names.contains(name, Qt::CaseInsensitive);
}

// The folder and name the bytes of `path` would land at: a link is followed to its file.
// Empty when the folder does not exist (the save helper reports that).
QString landingPath(const QString &path)
{
    const QFileInfo info(path);
    if (info.isSymLink())
        return info.canonicalFilePath();
    const QString folder = info.absoluteDir().canonicalPath();
    return folder.isEmpty() ? QString() : folder + QLatin1Char('/') + info.fileName();
}

} // namespace

QString refusal(const QString &projectFolder, const QString &path)
{
    const QString project = projectFolder.isEmpty() ? QString() : QDir(projectFolder).canonicalPath();
    const QString target = landingPath(path);
    if (project.isEmpty() || target.isEmpty())
        return {};
    const QFileInfo landing(target);
    const QString folder = landing.absolutePath();
    const QString bin = QDir(BankWriter::binFolder(project)).canonicalPath();
    const bool inBin = !bin.isEmpty() && (folder == bin || folder.startsWith(bin + QLatin1Char('/')));
    if (inBin || (folder == project && isProjectFileName(landing.fileName())))
        return QStringLiteral("it is a file of the project %1, which an export never replaces")
            .arg(QDir(project).dirName());
    return {};
}

bool write(const QString &projectFolder, const QString &path, const QByteArray &bytes, QString *error, bool privateFile)
{
    const QString why = refusal(projectFolder, path);
    if (!why.isEmpty()) {
        if (error)
            *error = why;
        return false;
    }
    return AtomicFile::write(path, bytes, error, privateFile);
}

} // namespace ExportTarget
