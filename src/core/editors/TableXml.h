#pragma once
#include <QByteArray>
#include <QByteArrayView>
#include <QLatin1StringView>
#include <QList>
#include <QString>
#include <optional>
#include <utility>

// The one low-level reader of the table files (the editors' file models and the compile both
// read through it): the child elements of the root, with their attributes and the attributes
// of their own child elements. Names and values are kept as spans into one UTF-8 buffer (for
// a plain file, the file's own bytes), so a table of a thousand rows costs a handful of
// allocations rather than several per attribute.
struct TableXmlAttribute {
    qint32 nameAt = 0, nameLength = 0, valueAt = 0, valueLength = 0;
};

// The attributes of one element: a range of the shape's attribute pool.
struct TableXmlRecord {
    qsizetype first = 0, count = 0;
};

// A child element with child elements of its own (the offsets file nests its rows one level
// deeper): its name and the attributes of each of its children, in order.
struct TableXmlGroup {
    QString name;
    QList<TableXmlRecord> rows;
};

struct TableXmlElement {
    QString name;
    TableXmlRecord attributes;
    QList<TableXmlRecord> children;
    QList<TableXmlGroup> groups;        // one per child, only when read with Depth::Groups
};

struct TableXmlShape {
    bool ok = false;
    QString error;                      // why the document is not well-formed
    QByteArray text;                    // the UTF-8 buffer the spans point into
    QList<TableXmlAttribute> pool;
    QList<TableXmlElement> elements;    // empty unless ok
    // The values whose UTF-8 form does not read back as the same text (a lone surrogate of a
    // UTF-16 document, a leading U+FEFF), by pool index, as the document holds them.
    QList<std::pair<qsizetype, QString>> verbatim;

    QByteArrayView name(const TableXmlAttribute &a) const { return QByteArrayView(text.constData() + a.nameAt, a.nameLength); }
    QByteArrayView value(const TableXmlAttribute &a) const { return QByteArrayView(text.constData() + a.valueAt, a.valueLength); }
    // The value as text, exactly as the document holds it.
    QString string(const TableXmlAttribute &a) const;
    // The attribute `name` (plain ASCII) of a record, nullptr when the element has none.
    const TableXmlAttribute *find(const TableXmlRecord &record, QLatin1StringView name) const;
    // The same for a UTF-8 name; the attribute at `hint` within the record is tried first.
    const TableXmlAttribute *find(const TableXmlRecord &record, QByteArrayView name, qsizetype hint = 0) const;
};

namespace TableXml {

// A table file on disk: missing (an empty table to every reader), present but not readable
// or not well-formed, or read.
enum class Status { Missing, Unreadable, Ok };

// How deep a read looks: the rows under the root's children, or also the rows one level
// deeper (TableXmlElement::groups).
enum class Depth { Rows, Groups };

struct File {
    Status status = Status::Missing;
    QString error;                      // why an existing file could not be read or parsed
    TableXmlShape shape;                // ok only when status is Ok
};

// The file at `path`, looked up without regard to the case of its name; read whole, so a
// document that is not well formed anywhere is refused as a whole.
File readFile(const QString &path, Depth depth = Depth::Rows);
// A document already in memory: Ok or Unreadable.
File readDocument(const QByteArray &bytes, Depth depth = Depth::Rows);

// The full parse (QXmlStreamReader): any well-formed document, with its error otherwise.
TableXmlShape parse(const QByteArray &bytes, Depth depth = Depth::Rows);

// A quick scan of the plain documents the editors write: ASCII text, elements, attributes
// without references or line breaks, comments. Anything beyond that plain subset, and every
// fault, gives nullopt, and the full parse decides. What the scan accepts, the full parse
// reads the same way.
std::optional<TableXmlShape> quickScan(const QByteArray &bytes, Depth depth = Depth::Rows);

// The quick scan when it applies, else the full parse.
TableXmlShape read(const QByteArray &bytes, Depth depth = Depth::Rows);

} // namespace TableXml
