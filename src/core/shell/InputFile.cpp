#include "core/shell/InputFile.h"

#include <QFile>
#include <QFileInfo>

#ifdef Q_OS_UNIX
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace InputFile {

QString tooLargeMessage(qint64 maxBytes)
{
    return QStringLiteral("the file is larger than %1 MiB").arg(maxBytes / (1024 * 1024));
}

static Result refused(const QString &why)
{
    Result r;
    r.status = Result::Refused;
    r.error = why;
    return r;
}

static QString notRegularMessage()
{
    return QStringLiteral("it is not a regular file");
}

#ifdef Q_OS_UNIX

Result read(const QString &path, qint64 maxBytes)
{
    if (path.isEmpty())
        return {};
    const QByteArray native = QFile::encodeName(path);
    // Without O_NONBLOCK, opening a FIFO waits for a writer; the type is tested on the open
    // descriptor, so a file swapped after a test by name cannot slip through.
    const int fd = ::open(native.constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        if (errno == ENOENT || errno == ENOTDIR)
            return {};
        return refused(QString::fromLocal8Bit(std::strerror(errno)));
    }
    struct stat st {};
    if (::fstat(fd, &st) != 0) {
        const int e = errno;
        ::close(fd);
        return refused(QString::fromLocal8Bit(std::strerror(e)));
    }
    if (!S_ISREG(st.st_mode)) {
        ::close(fd);
        return refused(notRegularMessage());
    }
    if (st.st_size > maxBytes) {
        ::close(fd);
        return refused(tooLargeMessage(maxBytes));
    }
    Result r;
    r.bytes.resize(qsizetype(st.st_size));
    qint64 have = 0;
    // A file that grows while it is read is still read only up to one byte past the cap.
    for (;;) {
        if (have == r.bytes.size()) {
            if (have > maxBytes)
                break;
            r.bytes.resize(qsizetype(qMin(have + 65536, maxBytes + 1)));
        }
        const ssize_t n = ::read(fd, r.bytes.data() + have, size_t(r.bytes.size() - have));
        if (n < 0) {
            if (errno == EINTR)
                continue;
            const int e = errno;
            ::close(fd);
            return refused(QString::fromLocal8Bit(std::strerror(e)));
        }
        if (n == 0)
            break;
        have += n;
    }
    ::close(fd);
    if (have > maxBytes)
        return refused(tooLargeMessage(maxBytes));
    r.bytes.truncate(qsizetype(have));
    r.status = Result::Ok;
    return r;
}

#else

Result read(const QString &path, qint64 maxBytes)
{
    if (path.isEmpty())
        return {};
    const QFileInfo info(path);
    if (!info.exists())
        return {};
    if (!info.isFile())
        return refused(notRegularMessage());
    if (info.size() > maxBytes)
        return refused(tooLargeMessage(maxBytes));
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return refused(file.errorString());
    Result r;
    r.bytes = file.read(maxBytes + 1);
    if (r.bytes.size() > maxBytes)
        return refused(tooLargeMessage(maxBytes));
    r.status = Result::Ok;
    return r;
}

#endif

} // namespace InputFile
