/*
 * Replaces a file's bytes by writing them to a hidden temporary beside the target and renaming it
 * over the target. resolve decides where the bytes go, following a link to the regular file it
 * leads to and refusing anything else; write calls it before it starts and again just before the
 * rename. Each temporary has the fixed shape that isTemporaryOf recognizes, so removeTemporariesOf
 * can clear leftovers of earlier runs before each write.
 */
#include "core/shell/AtomicFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <system_error>

#ifdef Q_OS_UNIX
#include <unistd.h>
#endif

namespace AtomicFile {

namespace {

namespace fs = std::filesystem;

// A temporary is named '.', the target's name, kInfix, a tag of kTagLength letters or digits, then
// kSuffix; isTemporaryOf accepts exactly this shape.
const QLatin1StringView kInfix(".cormander-");
const QLatin1StringView kSuffix(".tmp");
constexpr int kTagLength = 6;

fs::path nativePath(const QString &path)
{
    return fs::path(path.toStdU16String());
}

QString fromNative(const fs::path &path)
{
    return QString::fromStdU16String(path.u16string());
}

bool isTagCharacter(QChar c)
{
    return (c >= QLatin1Char('a') && c <= QLatin1Char('z')) || (c >= QLatin1Char('A') && c <= QLatin1Char('Z'))
           || (c >= QLatin1Char('0') && c <= QLatin1Char('9'));
}

QString randomTag()
{
    static const char letters[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    QString tag;
    for (int i = 0; i < kTagLength; ++i)
        tag += QLatin1Char(letters[QRandomGenerator::global()->bounded(int(sizeof letters - 1))]);
    return tag;
}

QString temporaryName(const QString &targetName, const QString &tag)
{
    return QLatin1Char('.') + targetName + kInfix + tag + kSuffix;
}

QString kindOf(fs::file_type type)
{
    switch (type) {
    case fs::file_type::directory: return QStringLiteral("a folder");
    case fs::file_type::block:
    case fs::file_type::character: return QStringLiteral("a device");
    case fs::file_type::fifo: return QStringLiteral("a FIFO");
    case fs::file_type::socket: return QStringLiteral("a socket");
    default: return QStringLiteral("something else");
    }
}

// Where the bytes of `path` go: the path itself, or the regular file a link leads to; the
// reason instead when that is not a regular file.
struct Target {
    QString path;
    QString refusal;
    bool exists = false;
};

Target resolve(const QString &path)
{
    Target t;
    t.path = path;
    std::error_code ec;
    const fs::path p = nativePath(path);
    // symlink_status looks at the path itself, not at what a link leads to. A missing path is no
    // refusal: the write makes a new file, and exists stays false.
    const fs::file_status own = fs::symlink_status(p, ec);
    if (own.type() == fs::file_type::not_found)
        return t;
    if (ec) {
        t.refusal = QString::fromLocal8Bit(ec.message().c_str());
        return t;
    }
    if (own.type() == fs::file_type::regular) {
        t.exists = true;
        return t;
    }
    if (own.type() != fs::file_type::symlink) {
        t.refusal = QStringLiteral("it is %1, not a regular file").arg(kindOf(own.type()));
        return t;
    }
    const fs::file_status linked = fs::status(p, ec);
    if (linked.type() == fs::file_type::not_found) {
        t.refusal = QStringLiteral("it is a link that leads nowhere, not to a regular file");
        return t;
    }
    if (ec) {
        t.refusal = QString::fromLocal8Bit(ec.message().c_str());
        return t;
    }
    if (linked.type() != fs::file_type::regular) {
        t.refusal = QStringLiteral("it is a link to %1, not to a regular file").arg(kindOf(linked.type()));
        return t;
    }
    // canonical follows the whole chain of links, so the rename replaces the regular file that is
    // reached and the link itself stays in place.
    const fs::path real = fs::canonical(p, ec);
    if (ec) {
        t.refusal = QString::fromLocal8Bit(ec.message().c_str());
        return t;
    }
    t.path = fromNative(real);
    t.exists = true;
    return t;
}

void removeTemporariesOf(const QString &target)
{
    const QFileInfo info(target);
    QDir dir = info.absoluteDir();
    const QString name = info.fileName();
    // Every name is tested as it stands: a wildcard would read brackets in the target's name.
    const QStringList candidates = dir.entryList(QDir::Files | QDir::Hidden | QDir::System);
    for (const QString &candidate : candidates) {
        if (!isTemporaryOf(candidate, name))
            continue;
        // Only a regular file of that name is ours; a link or anything else is left alone.
        std::error_code ec;
        if (fs::symlink_status(nativePath(dir.filePath(candidate)), ec).type() == fs::file_type::regular)
            dir.remove(candidate);
    }
}

} // namespace

// The exact length test comes first, so the slice is always in range and tags of any other length
// are rejected.
bool isTemporaryOf(const QString &fileName, const QString &targetName)
{
    const QString head = QLatin1Char('.') + targetName + kInfix;
    if (fileName.size() != head.size() + kTagLength + kSuffix.size() || !fileName.startsWith(head)
        || !fileName.endsWith(kSuffix))
        return false;
    const QStringView tag = QStringView(fileName).sliced(head.size(), kTagLength);
    return std::all_of(tag.begin(), tag.end(), isTagCharacter);
}

QString refusal(const QString &path)
{
    return resolve(path).refusal;
}

// A refused path gets no cleanup; for a link, the temporaries are cleared beside the file it leads
// to.
void removeStrayTemporaries(const QString &path)
{
    const Target t = resolve(path);
    if (t.refusal.isEmpty())
        removeTemporariesOf(t.path);
}

bool write(const QString &path, const QByteArray &bytes, QString *error, bool privateFile)
{
    auto fail = [error](const QString &why) {
        if (error)
            *error = why;
        return false;
    };
    const Target target = resolve(path);
    if (!target.refusal.isEmpty())
        return fail(target.refusal);
    // Leftovers of earlier runs beside the real target go before a new temporary is made.
    removeTemporariesOf(target.path);

    const QFileInfo info(target.path);
    const QDir dir = info.absoluteDir();
    // A private file is owner read and write only; a replaced file keeps its own permissions; a
    // new file asks for read and write for everyone, which creation narrows by the umask.
    const QFileDevice::Permissions kept = target.exists ? QFile::permissions(target.path) : QFileDevice::Permissions();
    const QFileDevice::Permissions created =
        privateFile ? (QFileDevice::ReadOwner | QFileDevice::WriteOwner)
                    : (target.exists ? kept
                                     : QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup
                                           | QFileDevice::WriteGroup | QFileDevice::ReadOther | QFileDevice::WriteOther);
    // A new name each try: a name taken (by a run at the same moment) is never opened.
    QFile file;
    for (int attempt = 0;; ++attempt) {
        file.setFileName(dir.filePath(temporaryName(info.fileName(), randomTag())));
        if (file.open(QIODevice::WriteOnly | QIODevice::NewOnly, created))
            break;
        std::error_code ec;
        // Only a name that is already taken earns another try, up to 101 opens in all; any other
        // open failure ends the write at once.
        const bool taken = fs::symlink_status(nativePath(file.fileName()), ec).type() != fs::file_type::not_found;
        if (!taken || attempt >= 100)
            return fail(file.errorString());
    }
    const QString temporary = file.fileName();
    // From here on every failure closes and removes the temporary before reporting, so the target
    // keeps its old bytes.
    auto abandon = [&](const QString &why) {
        file.close();
        QFile::remove(temporary);
        return fail(why);
    };
    // The file replaced keeps its permissions exactly (creation applies the umask).
    if (target.exists && !privateFile)
        file.setPermissions(kept);
    // A short write or a failed flush is a failure: all the bytes must be in the file before it
    // can replace the target.
    if (file.write(bytes) != bytes.size() || !file.flush())
        return abandon(file.errorString());
#ifdef Q_OS_UNIX
    // fsync puts the data on disk before the rename, so the renamed file does not appear while its
    // bytes are still only cached.
    if (::fsync(file.handle()) != 0)
        return abandon(QString::fromLocal8Bit(std::strerror(errno)));
#endif
    file.close();
    if (file.error() != QFileDevice::NoError)
        return abandon(file.errorString());
    // What took the target's place while the bytes were written is not replaced either.
    const QString late = resolve(target.path).refusal;
    if (!late.isEmpty())
        return abandon(late);
    std::error_code ec;
    // fs::rename replaces an existing target in one step, so a reader sees either the old bytes or
    // the new ones.
    fs::rename(nativePath(temporary), nativePath(target.path), ec);
    if (ec)
        return abandon(QString::fromLocal8Bit(ec.message().c_str()));
    return true;
}

} // namespace AtomicFile
