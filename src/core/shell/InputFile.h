#pragma once
#include <QByteArray>
#include <QString>

// The one way the program reads a file it did not write itself this run (project files,
// the settings, language files): regular files only, never more than a cap, so that a
// link to a device, a FIFO or a huge file cannot stall the program or fill its memory.
namespace InputFile {

// The caps every reader of outside files shares.
constexpr qint64 MaxXmlBytes = qint64(16) * 1024 * 1024;
constexpr qint64 MaxLanguageBytes = qint64(4) * 1024 * 1024;
// Deeper than this, an XML document is refused: no project file nests beyond a handful of
// levels, and the document tree's cost grows much faster than its depth.
constexpr int MaxXmlDepth = 64;
// More elements than this directly under the root of ParGen.xml, and the file is refused:
// a type writes a few hundred keys, and each one read costs memory and time.
constexpr int MaxParGenKeys = 4096;

struct Result {
    enum Status { Missing, Refused, Ok };
    Status status = Missing;
    QString error;       // why an existing file was not read (without the file's name)
    QByteArray bytes;    // the whole file when ok

    bool ok() const { return status == Ok; }
};

// The file's bytes when it is a regular file (a link to one is followed) of at most
// `maxBytes` bytes. A file that does not exist is Missing; anything else that cannot be read
// whole is Refused with the reason.
Result read(const QString &path, qint64 maxBytes);

// "the file is larger than N MiB" for a cap in bytes.
QString tooLargeMessage(qint64 maxBytes);

} // namespace InputFile
