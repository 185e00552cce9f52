/*
 * Turns a parsed table document into one row list per section and writes row lists back as a
 * document. rows() walks the root's children once: a section with an empty element name takes each
 * of them as a row, and a named section takes the children of the first child of its name. readRow
 * fills every cell from the matching attribute or from that attribute's Missing rule. It also
 * notes, in the shared ReadResult, only the first incomplete row and the first row with an empty
 * key. toXml writes sections, rows and attributes in the given order through cleanCell, and write
 * hands the bytes to AtomicFile.
 */
#include "core/editors/TableFile.h"

#include "core/shell/AtomicFile.h"
#include "core/shell/ProjectXml.h"

#include <QXmlStreamWriter>

namespace TableFile {

namespace {

// A character is bad when it is a C0 control, DEL, U+FFFE or U+FFFF, or a surrogate without its
// partner. Each half of a pair checks its neighbour, so a valid pair passes at both indices, while
// a high surrogate at the end of the text or a low one at index 0 fails.
bool badChar(const QString &text, int i)
{
    const QChar c = text.at(i);
    const char16_t u = c.unicode();
    if (u < 0x20 || u == 0x7F || u == 0xFFFE || u == 0xFFFF)
        return true;
    if (c.isHighSurrogate())
        return i + 1 >= text.size() || !text.at(i + 1).isLowSurrogate();
    if (c.isLowSurrogate())
        return i == 0 || !text.at(i - 1).isHighSurrogate();
    return false;
}

// The names of a section's attributes as the shape holds them (UTF-8), looked up once per read.
QList<QByteArray> names(const Section &section)
{
    // Converted once per section, so readRow compares raw bytes against the shape's UTF-8 names on
    // every row.
    QList<QByteArray> out;
    out.reserve(section.attributes.size());
    for (const Attribute &a : section.attributes)
        out.append(a.name.toUtf8());
    return out;
}

Row readRow(const TableXmlShape &shape, const TableXmlRecord &record, const Section &section,
            const QList<QByteArray> &names, int sectionIndex, int rowIndex, ReadResult &result)
{
    Row row;
    row.reserve(section.attributes.size());
    for (int i = 0; i < section.attributes.size(); ++i) {
        // The editors write the attributes in the section's order, so the i-th is tried first.
        const Attribute &a = section.attributes.at(i);
        if (const TableXmlAttribute *found = shape.find(record, names.at(i), i)) {
            QString value = shape.string(*found);
            // An empty value under DefaultIfEmpty falls through to the switch, so an attribute
            // with def "None" and value "" loads as "None"; any other found value, empty or not,
            // is kept as read.
            if (a.missing != Missing::DefaultIfEmpty || !value.isEmpty()) {
                row.append(std::move(value));
                continue;
            }
        }
        switch (a.missing) {
        case Missing::Required:
            // Only the first incomplete row is recorded; later ones still get an empty cell but
            // leave the recorded position alone.
            if (result.incompleteRow < 0) {
                result.incompleteSection = sectionIndex;
                result.incompleteRow = rowIndex;
                result.incompleteAttribute = a.name;
            }
            row.append(QString());
            break;
        case Missing::Empty:
            row.append(QString());
            break;
        case Missing::No:
            row.append(QStringLiteral("N"));
            break;
        case Missing::Default:
        case Missing::DefaultIfEmpty:
            row.append(a.def);
            break;
        }
    }
    // The key test sees the cell after its default was applied; a section without attributes is
    // skipped, as its row has no first cell.
    if (result.emptyKeyRow < 0 && !section.attributes.isEmpty() && row.first().trimmed().isEmpty()) {
        result.emptyKeySection = sectionIndex;
        result.emptyKeyRow = rowIndex;
        result.emptyKeyAttribute = section.attributes.first().name;
    }
    return row;
}

// The rows of every section from the elements under the root: a section with no element
// takes every child of the root, a named one the children of the first element of its name.
ReadResult rows(const TableXml::File &file, const QList<Section> &sections)
{
    ReadResult result;
    result.status = file.status;
    // A missing or unreadable file yields no sections at all, only the status and the reader's
    // error.
    if (file.status != Status::Ok) {
        result.error = file.error;
        return result;
    }
    const TableXmlShape &shape = file.shape;
    // One entry per section, even when its element never appears, so callers can index by section.
    result.sections = QList<Rows>(sections.size());
    QList<QList<QByteArray>> attributeNames;
    attributeNames.reserve(sections.size());
    int rowsUnderRoot = -1;
    for (int s = 0; s < sections.size(); ++s) {
        attributeNames.append(names(sections.at(s)));
        // Should several sections have no element, the last of them takes the rows under the root.
        if (sections.at(s).element.isEmpty())
            rowsUnderRoot = s;
    }
    QList<bool> found(sections.size(), false);
    for (const TableXmlElement &element : shape.elements) {
        if (rowsUnderRoot >= 0) {
            Rows &rows = result.sections[rowsUnderRoot];
            // Every root child counts as a row here, including one that is also a named section's
            // element; the row index is the count so far, so it is 0-based.
            rows.append(readRow(shape, element.attributes, sections.at(rowsUnderRoot), attributeNames.at(rowsUnderRoot),
                                rowsUnderRoot, int(rows.size()), result));
        }
        // The first element of a section's name is the section, as a look-up by name finds it.
        for (int s = 0; s < sections.size(); ++s) {
            if (found.at(s) || sections.at(s).element.isEmpty() || element.name != sections.at(s).element)
                continue;
            found[s] = true;
            Rows &rows = result.sections[s];
            rows.reserve(element.children.size());
            for (const TableXmlRecord &child : element.children)
                rows.append(readRow(shape, child, sections.at(s), attributeNames.at(s), s, int(rows.size()), result));
            // An element feeds at most one named section.
            break;
        }
    }
    return result;
}

} // namespace

ReadResult read(const QString &path, const QList<Section> &sections)
{
    return rows(TableXml::readFile(path), sections);
}

ReadResult read(const TableXml::File &file, const QList<Section> &sections)
{
    return rows(file, sections);
}

ReadResult fromXml(const QByteArray &bytes, const QList<Section> &sections)
{
    return rows(TableXml::readDocument(bytes), sections);
}

QByteArray toXml(const QString &rootName, const QList<Section> &sections, const QList<Rows> &rows,
                 const QString &swVersion)
{
    ProjectXml::Writer w;
    QXmlStreamWriter &xml = w.xml();
    xml.writeStartElement(rootName);
    for (int s = 0; s < sections.size(); ++s) {
        const Section &section = sections.at(s);
        // A section without an element writes its rows straight under the root.
        if (!section.element.isEmpty())
            xml.writeStartElement(section.element);
        const Rows sectionRows = s < rows.size() ? rows.at(s) : Rows();
        for (const Row &row : sectionRows) {
            xml.writeStartElement(section.rowElement);
            for (int a = 0; a < section.attributes.size(); ++a)
                xml.writeAttribute(section.attributes.at(a).name, a < row.size() ? cleanCell(row.at(a)) : QString());
            xml.writeEndElement();
        }
        if (!section.element.isEmpty())
            xml.writeEndElement();
    }
    xml.writeEndElement();
    return w.finish(swVersion);
}

bool write(const QString &path, const QString &rootName, const QList<Section> &sections, const QList<Rows> &rows,
           const QString &swVersion, QString *error, bool privateFile)
{
    return AtomicFile::write(path, toXml(rootName, sections, rows, swVersion), error, privateFile);
}

bool isCleanCell(const QString &text)
{
    for (int i = 0; i < text.size(); ++i) {
        if (badChar(text, i))
            return false;
    }
    return true;
}

QString cleanCell(const QString &text)
{
    // Text with nothing to remove is returned as it is, so a usual cell costs one pass.
    if (isCleanCell(text))
        return text;
    QString out;
    out.reserve(text.size());
    for (int i = 0; i < text.size(); ++i) {
        if (!badChar(text, i))
            out.append(text.at(i));
    }
    return out;
}

} // namespace TableFile
