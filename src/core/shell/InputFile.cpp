/*
 * Reads files from outside the program under a byte cap, delivering them either in blocks to a
 * BlockSink or whole through read. readBlocks tells the sink the expected size first and then
 * passes each block it reads. It returns Missing, Refused with a reason, or Ok. On Unix the file
 * type and size are checked on the open descriptor. On other platforms they are checked by name
 * through QFileInfo before the file is opened. read gathers the blocks into one QByteArray and
 * keeps them only when the whole file came through.
 */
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
    // Integer division rounds down, so the 16 MiB XML cap reads "16" and a cap under 1 MiB would
    // read "0".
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

Result readBlocks(const QString &path, qint64 maxBytes, const BlockSink &take)
{
    // A default Result has status Missing, so an empty path counts as a file that is not there.
    if (path.isEmpty())
        return {};
    const QByteArray native = QFile::encodeName(path);
    // Without O_NONBLOCK, opening a FIFO waits for a writer; the type is tested on the open
    // descriptor, so a file swapped after a test by name cannot slip through.
    const int fd = ::open(native.constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        // ENOTDIR means a folder in the path is a file, so the target cannot exist and is reported
        // as Missing rather than Refused.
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
    // open follows links, so a link to a regular file passes this check, while a link to a device
    // or FIFO is refused here.
    if (!S_ISREG(st.st_mode)) {
        ::close(fd);
        return refused(notRegularMessage());
    }
    if (st.st_size > maxBytes) {
        ::close(fd);
        return refused(tooLargeMessage(maxBytes));
    }
    // The size hint comes before the first block, so the sink can reserve memory once. The size is
    // only a hint, because the file can change while it is read.
    take.sizeHint(qint64(st.st_size));
    char block[65536];
    qint64 have = 0;
    // A file that grows while it is read is still read only up to one byte past the cap.
    for (;;) {
        // have never goes above maxBytes at the top of the loop, so each request is at least one
        // byte. For example, with a cap of 10 and 10 bytes read, only 1 more is requested, and if
        // it arrives have becomes 11 and the file is refused.
        const ssize_t n = ::read(fd, block, size_t(qMin<qint64>(sizeof block, maxBytes + 1 - have)));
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
        if (have > maxBytes) {
            ::close(fd);
            return refused(tooLargeMessage(maxBytes));
        }
        // The view points into the stack buffer and is valid only during this call, so the sink
        // must copy what it keeps. Blocks delivered before a later refusal are not taken back.
        take.block(QByteArrayView(block, qsizetype(n)));
    }
    ::close(fd);
    Result r;
    r.status = Result::Ok;
    return r;
}

#else

Result readBlocks(const QString &path, qint64 maxBytes, const BlockSink &take)
{
    if (path.isEmpty())
        return {};
    // QFileInfo follows links, so isFile is true for a link to a regular file. The open below can
    // still fail, for example on permissions.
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
    take.sizeHint(info.size());
    char block[65536];
    qint64 have = 0;
    for (;;) {
        const qint64 n = file.read(block, qMin<qint64>(sizeof block, maxBytes + 1 - have));
        if (n < 0)
            return refused(file.errorString());
        if (n == 0)
            break;
        have += n;
        if (have > maxBytes)
            return refused(tooLargeMessage(maxBytes));
        take.block(QByteArrayView(block, qsizetype(n)));
    }
    Result r;
    r.status = Result::Ok;
    return r;
}

#endif

Result read(const QString &path, qint64 maxBytes)
{
    QByteArray bytes;
    Result r = readBlocks(path, maxBytes,
                          {[&](qint64 size) { bytes.reserve(qsizetype(size)); },
                           [&](QByteArrayView block) { bytes.append(block); }});
    // Bytes are moved into the result only on Ok, so a Refused result never carries the partial
    // data read before the refusal.
    if (r.ok())
        r.bytes = std::move(bytes);
    return r;
}

} // namespace InputFile
