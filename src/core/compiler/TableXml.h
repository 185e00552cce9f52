#pragma once
#include <QByteArray>
#include <QList>
#include <QString>
#include <QByteArrayView>
#include <QLatin1StringView>
#include <optional>

// The part of a table file that the compile reads: the child elements of the root, with
// their attributes and the attributes of their own child elements. Names and values are
// kept as spans into one UTF-8 buffer (for a plain file, the file's own bytes), so a table of
// a thousand rows costs a handful of allocations rather than several per attribute.
struct TableXmlAttribute {
    qint32 nameAt = 0, nameLength = 0, valueAt = 0, valueLength = 0;
};

// The attributes of one element: a range of the shape's attribute pool.
struct TableXmlRecord {
    qsizetype first = 0, count = 0;
};

struct TableXmlElement {
    QString name;
    TableXmlRecord attributes;
    QList<TableXmlRecord> children;
};

struct TableXmlShape {
    bool ok = false;
    QString error;                      // why the document is not well-formed
    QByteArray text;                    // the UTF-8 buffer the spans point into
    QList<TableXmlAttribute> pool;
    QList<TableXmlElement> elements;    // empty unless ok

    QByteArrayView name(const TableXmlAttribute &a) const { return QByteArrayView(text.constData() + a.nameAt, a.nameLength); }
    QByteArrayView value(const TableXmlAttribute &a) const { return QByteArrayView(text.constData() + a.valueAt, a.valueLength); }
    // The attribute `name` (plain ASCII) of a record, nullptr when the element has none.
    const TableXmlAttribute *find(const TableXmlRecord &record, QLatin1StringView name) const;
};

namespace TableXml {

// The full parse (QXmlStreamReader): any well-formed document, with its error otherwise.
TableXmlShape parse(const QByteArray &bytes);

// A quick scan of the plain documents the editors write: ASCII text, elements, attributes
// without references or line breaks, comments. Anything beyond that plain subset, and every
// fault, gives nullopt, and the full parse decides. What the scan accepts, the full parse
// reads the same way.
std::optional<TableXmlShape> quickScan(const QByteArray &bytes);

// The quick scan when it applies, else the full parse.
TableXmlShape read(const QByteArray &bytes);

} // namespace TableXml
