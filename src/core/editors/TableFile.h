#pragma once
#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

#include "core/editors/TableXml.h"

// The project files of the table editors all share one shape: a root element, one or more
// section elements (or the root itself), and one "row" element per table row whose
// attributes hold the cell texts as typed. This is the one reader and writer of that shape;
// each file model only names its root, sections and attributes. The document is read by
// TableXml, the one low-level reader of table files, which the compile shares.
namespace TableFile {

// How an attribute that a "row" lacks is loaded.
enum class Missing {
    Required,  // the cell stays empty and the row is reported as incomplete
    Empty,     // optional: the cell stays empty
    No,        // optional check box: the cell becomes "N"
    Default,   // optional: the cell becomes the attribute's `def` text
    DefaultIfEmpty,  // optional, and an empty value counts as missing: the `def` text
};

struct Attribute {
    QString name;
    Missing missing = Missing::Required;
    QString def = QString();    // the text of a missing attribute under Missing::Default
};

struct Section {
    QString element;            // child of the root; empty: the rows sit directly under the root
    QList<Attribute> attributes;
    QString rowElement = QStringLiteral("row");    // the name a row is written with
};

using Row = QStringList;        // cell texts in attribute order
using Rows = QList<Row>;

using Status = TableXml::Status;

struct ReadResult {
    Status status = Status::Missing;
    QString error;              // why an existing file could not be parsed
    QList<Rows> sections;       // one entry per section, in the order given (empty when not Ok)
    // The first row that lacked a required attribute: section, 0-based row, attribute name.
    int incompleteSection = -1;
    int incompleteRow = -1;
    QString incompleteAttribute;
    // The first row whose first cell (its key), without blanks, is empty: the editors never
    // save such a row, so a file holding one was changed by hand and is refused by the checks.
    int emptyKeySection = -1;
    int emptyKeyRow = -1;
    QString emptyKeyAttribute;

    bool ok() const { return status == Status::Ok; }
    bool missing() const { return status == Status::Missing; }
    bool complete() const { return incompleteRow < 0; }
};

// The root is the first element of the document, whatever its name; sections are found by
// name among its children (a missing section gives an empty table), rows are every child
// element of a section in document order.
ReadResult read(const QString &path, const QList<Section> &sections);
// The same from a file already read, for models that also look at what the shape holds
// beyond the attributes of their sections (an older attribute of a row).
ReadResult read(const TableXml::File &file, const QList<Section> &sections);
ReadResult fromXml(const QByteArray &bytes, const QList<Section> &sections);

// The whole document: root, the SW_VERSION comment (when given), every section in order with
// one "row" per entry of `rows`, every attribute on every row. A row shorter than its
// attribute list writes empty attributes; control characters are left out.
QByteArray toXml(const QString &rootName, const QList<Section> &sections, const QList<Rows> &rows,
                 const QString &swVersion);
// `privateFile`: the file holds credentials and is created readable by its owner only.
bool write(const QString &path, const QString &rootName, const QList<Section> &sections,
           const QList<Rows> &rows, const QString &swVersion, QString *error = nullptr,
           bool privateFile = false);

// A cell text without the characters that an XML attribute cannot carry (C0 controls, DEL,
// non-characters and lone surrogates). Tabs and line breaks are controls too: a cell is one line.
QString cleanCell(const QString &text);
bool isCleanCell(const QString &text);

} // namespace TableFile

// Everything the generic table code needs to know about one file: its name in the project,
// its root element and its sections.
struct TableFileSpec {
    QString fileName;
    QString root;
    QList<TableFile::Section> sections;
};
