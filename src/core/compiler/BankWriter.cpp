#include "core/compiler/BankWriter.h"

#include <QDir>
#include <QFileInfo>

#include "core/shell/AtomicFile.h"

namespace BankWriter {

QString binFolder(const QString &projectFolder)
{
    return projectFolder + QStringLiteral("/bin");
}

BankWriteResult write(const QString &projectFolder, const QList<BankImage> &files)
{
    BankWriteResult result;
    if (projectFolder.isEmpty() || !QFileInfo(projectFolder).isDir()) {
        result.message = QStringLiteral("The project folder \"%1\" does not exist.").arg(projectFolder);
        return result;
    }
    const QString bin = binFolder(projectFolder);
    if (!QFileInfo(bin).isDir() && !QDir().mkpath(bin)) {
        result.message = QStringLiteral("The folder \"%1\" cannot be created.").arg(QDir::toNativeSeparators(bin));
        return result;
    }
    QStringList failures;
    for (const BankImage &file : files) {
        // Names come from the composition table, never from the project's files.
        Q_ASSERT(!file.name.contains(QLatin1Char('/')) && !file.name.contains(QLatin1Char('\\')));
        const QString path = bin + QLatin1Char('/') + file.name;
        QString error;
        if (AtomicFile::write(path, file.bytes, &error))
            result.written.append(path);
        else
            failures.append(QStringLiteral("%1: %2").arg(QDir::toNativeSeparators(path), error));
    }
    result.ok = failures.isEmpty();
    if (!result.ok)
        result.message = QStringLiteral("The bank file could not be written: ") + failures.join(QStringLiteral("; "));
    return result;
}

} // namespace BankWriter
