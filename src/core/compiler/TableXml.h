#pragma once
#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringView>
#include <optional>

// The part of a table file that the compile reads: the child elements of the root, with
// their attributes and the attributes of their own child elements. Names and values are
// kept as spans into one text buffer, so a table of a thousand rows costs a handful of
// allocations rather than several per attribute.
struct TableXmlAttribute {
    qsizetype nameAt = 0, nameLength = 0, valueAt = 0, valueLength = 0;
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
    QString text;                       // the buffer the spans point into
    QList<TableXmlAttribute> pool;
    QList<TableXmlElement> elements;    // empty unless ok

    QStringView name(const TableXmlAttribute &a) const { return QStringView(text).mid(a.nameAt, a.nameLength); }
    QStringView value(const TableXmlAttribute &a) const { return QStringView(text).mid(a.valueAt, a.valueLength); }
    // The attribute `name` of a record, nullptr when the element has none.
    const TableXmlAttribute *find(const TableXmlRecord &record, QStringView name) const;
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
