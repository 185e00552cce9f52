#include "core/editors/TableFile.h"

#include "core/shell/AtomicFile.h"
#include "core/shell/ProjectXml.h"

#include <QFile>
#include <QXmlStreamReader>

namespace TableFile {

namespace {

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

Row readRow(const QXmlStreamAttributes &attributes, const Section &section, int sectionIndex, int rowIndex,
            ReadResult &result)
{
    Row row;
    row.reserve(section.attributes.size());
    for (const Attribute &a : section.attributes) {
        if (attributes.hasAttribute(a.name)) {
            row.append(attributes.value(a.name).toString());
            continue;
        }
        switch (a.missing) {
        case Missing::Required:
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
        }
    }
    return row;
}

// A streaming read: the table files are the largest project files, and a document tree of
// them costs several times the reading itself. The whole file is read, so a document that is
// not well formed anywhere is refused as a whole.
ReadResult parse(const QByteArray &bytes, const QList<Section> &sections)
{
    ReadResult result;
    result.sections = QList<Rows>(sections.size());
    int rowsUnderRoot = -1;
    for (int s = 0; s < sections.size(); ++s) {
        if (sections.at(s).element.isEmpty())
            rowsUnderRoot = s;
    }
    QList<bool> found(sections.size(), false);
    QXmlStreamReader xml(bytes);
    int depth = 0;
    int current = -1;     // the section whose element is open
    bool root = false;
    while (!xml.atEnd()) {
        switch (xml.readNext()) {
        case QXmlStreamReader::StartElement:
            ++depth;
            if (depth == 1) {
                root = true;
            } else if (depth == 2) {
                if (rowsUnderRoot >= 0) {
                    Rows &rows = result.sections[rowsUnderRoot];
                    rows.append(readRow(xml.attributes(), sections.at(rowsUnderRoot), rowsUnderRoot, int(rows.size()),
                                        result));
                }
                current = -1;
                // The first element of a section's name is the section, as a look-up by name finds it.
                for (int s = 0; s < sections.size(); ++s) {
                    if (!found.at(s) && !sections.at(s).element.isEmpty() && xml.name() == sections.at(s).element) {
                        found[s] = true;
                        current = s;
                        break;
                    }
                }
            } else if (depth == 3 && current >= 0) {
                Rows &rows = result.sections[current];
                rows.append(readRow(xml.attributes(), sections.at(current), current, int(rows.size()), result));
            }
            break;
        case QXmlStreamReader::EndElement:
            if (depth == 2)
                current = -1;
            --depth;
            break;
        default:
            break;
        }
    }
    if (xml.hasError() || !root) {
        ReadResult bad;
        bad.status = Status::Unreadable;
        bad.error = xml.hasError() ? QStringLiteral("line %1, column %2: %3")
                                         .arg(xml.lineNumber())
                                         .arg(xml.columnNumber())
                                         .arg(xml.errorString())
                                   : QStringLiteral("the document has no root element");
        return bad;
    }
    result.status = Status::Ok;
    return result;
}

} // namespace

ReadResult read(const QString &path, const QList<Section> &sections)
{
    const QString actual = ProjectXml::existingPath(path);
    if (actual.isEmpty())
        return {};
    QFile file(actual);
    if (!file.open(QIODevice::ReadOnly)) {
        ReadResult result;
        result.status = Status::Unreadable;
        result.error = file.errorString();
        return result;
    }
    return parse(file.readAll(), sections);
}

ReadResult fromXml(const QByteArray &bytes, const QList<Section> &sections)
{
    return parse(bytes, sections);
}

QByteArray toXml(const QString &rootName, const QList<Section> &sections, const QList<Rows> &rows,
                 const QString &swVersion)
{
    ProjectXml::Writer w;
    QXmlStreamWriter &xml = w.xml();
    xml.writeStartElement(rootName);
    for (int s = 0; s < sections.size(); ++s) {
        const Section &section = sections.at(s);
        if (!section.element.isEmpty())
            xml.writeStartElement(section.element);
        const Rows sectionRows = s < rows.size() ? rows.at(s) : Rows();
        for (const Row &row : sectionRows) {
            xml.writeStartElement(QStringLiteral("row"));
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
           const QString &swVersion, QString *error)
{
    return AtomicFile::write(path, toXml(rootName, sections, rows, swVersion), error);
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
