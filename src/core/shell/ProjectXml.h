#pragma once
#include <QByteArray>
#include <QDomElement>
#include <QString>
#include <QXmlStreamWriter>

#include "core/shell/InputFile.h"

// Reading and writing of the project's XML files (and of the settings file).
//
// Reading: the first element of the document is the root; elements and attributes are
// found by name. Writing: UTF-8, no XML declaration, two-space indentation, elements and
// attributes in the order the caller writes them, and after the root the document-level
// comment "SW_VERSION = x.yyy" when a version is given.
namespace ProjectXml {

struct ReadResult {
    enum Status { Missing, Unreadable, Ok };
    Status status = Missing;
    QString error;      // why an existing file could not be parsed
    QDomDocument document;
    QDomElement root;   // first element of the document (null unless Ok)

    bool ok() const { return status == Ok; }
    bool missing() const { return status == Missing; }
};

// Looks the file up by its exact name first; when that is missing, a file of the same
// name in another letter case in the same folder is read (projects copied from Windows).
// Only a regular file within the size cap of XML files is read; a document nested deeper than
// the cap is refused before any tree is built.
ReadResult read(const QString &path);
ReadResult parse(const QByteArray &bytes);
// The bytes of the file `read` would parse (same look-up, same bounded reader): Missing when
// there is none, Refused with the reason when it cannot be read whole.
InputFile::Result readBytes(const QString &path);

// Why a document nests too deep, or empty when it does not (syntax faults are not judged).
QString nestingError(const QByteArray &bytes);
QString depthMessage();

// The existing file for `path`: the exact name, else a case-insensitive match beside it,
// else an empty string.
QString existingPath(const QString &path);

// Text of the child element `name` of `parent`; `found` tells whether it exists.
QString childText(const QDomElement &parent, const QString &name, bool *found = nullptr);

class Writer {
public:
    Writer();
    QXmlStreamWriter &xml() { return m_xml; }
    // Closes every open element, adds the SW_VERSION comment (when `swVersion` is not
    // empty) and returns the document's bytes.
    QByteArray finish(const QString &swVersion);

private:
    QByteArray m_bytes;
    QXmlStreamWriter m_xml;
};

// "SW_VERSION = " + version: the comment every project file carries after its root.
QString swVersionComment(const QString &version);

} // namespace ProjectXml
