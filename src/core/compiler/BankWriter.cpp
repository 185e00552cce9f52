/*
 * Writes a project's bank images into its bin folder, guards them with a manifest at the top of
 * the project folder, and later checks them against it. write removes the old manifest before
 * writing any image and writes a new one only when every image succeeded, so a present manifest
 * marks a complete set. verify requires each listed name to be expected and listed once, with
 * matching size and SHA-256. It also requires the listed count to equal the expected count.
 */
#include "core/compiler/BankWriter.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "core/shell/AtomicFile.h"
#include "core/shell/InputFile.h"

namespace BankWriter {

namespace {

QByteArray sha256(const QByteArray &bytes)
{
    // Both manifest and verify compare this lower-case hex text, so the hash never appears in
    // binary form.
    return QCryptographicHash::hash(bytes, QCryptographicHash::Sha256).toHex();
}

// One line per file: name, size in bytes, SHA-256 in hexadecimal, separated by blanks.
QByteArray manifest(const QList<BankImage> &files)
{
    QByteArray text;
    for (const BankImage &file : files)
        text += file.name.toUtf8() + ' ' + QByteArray::number(file.bytes.size()) + ' ' + sha256(file.bytes) + '\n';
    return text;
}

// The largest bank file is well below this; a manifest of a few lines, far below.
constexpr qint64 MaxBankBytes = qint64(64) * 1024 * 1024;
// Both limits are passed to InputFile::read as the most bytes verify will read from a bank file
// and from the manifest.
constexpr qint64 MaxManifestBytes = 64 * 1024;

} // namespace

QString binFolder(const QString &projectFolder)
{
    return projectFolder + QStringLiteral("/bin");
}

QString manifestName()
{
    return QStringLiteral("bank.manifest");
}

BankWriteResult write(const QString &projectFolder, const QList<BankImage> &files)
{
    BankWriteResult result;
    if (projectFolder.isEmpty() || !QFileInfo(projectFolder).isDir()) {
        result.message = QStringLiteral("The project folder \"%1\" does not exist.").arg(projectFolder);
        return result;
    }
    const QString bin = binFolder(projectFolder);
    // mkpath runs only when bin is not already a directory; an existing folder is reused as it is.
    if (!QFileInfo(bin).isDir() && !QDir().mkpath(bin)) {
        result.message = QStringLiteral("The folder \"%1\" cannot be created.").arg(QDir::toNativeSeparators(bin));
        return result;
    }
    // From here until the new manifest is in place the set is known to be incomplete.
    const QString manifestPath = projectFolder + QLatin1Char('/') + manifestName();
    // What is not a regular file at the manifest's place is not the program's to remove.
    const QString refused = AtomicFile::refusal(manifestPath);
    if (!refused.isEmpty()) {
        result.message = QStringLiteral("The bank file could not be written: %1: %2")
                             .arg(QDir::toNativeSeparators(manifestPath), refused);
        return result;
    }
    AtomicFile::removeStrayTemporaries(manifestPath);
    // Removing the old manifest first means an interruption during the image loop leaves no
    // manifest, and verify then reports an incomplete set.
    if (QFileInfo::exists(manifestPath) && !QFile::remove(manifestPath)) {
        result.message = QStringLiteral("The bank file could not be written: %1 cannot be replaced.")
                             .arg(QDir::toNativeSeparators(manifestPath));
        return result;
    }
    QStringList failures;
    // A failed image does not stop the loop: the others are still written, and every failure is
    // gathered into one message.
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
    QString error;
    // An empty image list writes no manifest yet reports ok, so a later verify finds no manifest.
    if (failures.isEmpty() && !files.isEmpty() && !AtomicFile::write(manifestPath, manifest(files), &error))
        failures.append(QStringLiteral("%1: %2").arg(QDir::toNativeSeparators(manifestPath), error));
    result.ok = failures.isEmpty();
    if (!result.ok)
        result.message = QStringLiteral("The bank file could not be written: ") + failures.join(QStringLiteral("; "));
    return result;
}

QString verify(const QString &projectFolder, const QStringList &names)
{
    const QString bin = binFolder(projectFolder);
    const QString again = QStringLiteral(" Compile the project again.");
    const InputFile::Result list = InputFile::read(projectFolder + QLatin1Char('/') + manifestName(), MaxManifestBytes);
    if (!list.ok()) {
        return QStringLiteral("The bank files in %1 are not a complete set (no manifest).").arg(QDir::toNativeSeparators(bin))
               + again;
    }
    QStringList listed;
    for (const QByteArray &line : list.bytes.split('\n')) {
        // This skips the empty piece after the final newline, as well as any blank line.
        if (line.isEmpty())
            continue;
        const QList<QByteArray> parts = line.split(' ');
        const QString name = QString::fromUtf8(parts.value(0));
        // With expected names a.bin and b.bin, a manifest that lists a.bin twice fails here on its
        // second a.bin line.
        if (parts.size() != 3 || !names.contains(name) || listed.contains(name))
            return QStringLiteral("The manifest of %1 does not match the bank files.").arg(QDir::toNativeSeparators(bin)) + again;
        listed.append(name);
        const InputFile::Result file = InputFile::read(bin + QLatin1Char('/') + name, MaxBankBytes);
        // The size is compared as decimal text, exactly as manifest() wrote it.
        if (!file.ok() || QByteArray::number(file.bytes.size()) != parts.at(1) || sha256(file.bytes) != parts.at(2)) {
            return QStringLiteral("The bank file %1 does not match the manifest.")
                       .arg(QDir::toNativeSeparators(bin + QLatin1Char('/') + name))
                   + again;
        }
    }
    // Every listed name is distinct and expected, so fewer lines than names means an expected
    // image is missing from the manifest.
    if (listed.size() != names.size())
        return QStringLiteral("The manifest of %1 does not match the bank files.").arg(QDir::toNativeSeparators(bin)) + again;
    // An empty string means the whole set matches the manifest.
    return {};
}

} // namespace BankWriter
