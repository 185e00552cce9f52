#include "core/editors/TableFile.h"

#include "core/shell/AtomicFile.h"
#include "core/shell/ProjectXml.h"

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

Rows readRows(const QDomElement &parent, const Section &section, int sectionIndex, ReadResult &result)
{
    Rows rows;
    if (parent.isNull())
        return rows;
    for (QDomElement e = parent.firstChildElement(); !e.isNull(); e = e.nextSiblingElement()) {
        Row row;
        row.reserve(section.attributes.size());
        for (const Attribute &a : section.attributes) {
            if (e.hasAttribute(a.name)) {
                row.append(e.attribute(a.name));
                continue;
            }
            switch (a.missing) {
            case Missing::Required:
                if (result.incompleteRow < 0) {
                    result.incompleteSection = sectionIndex;
                    result.incompleteRow = int(rows.size());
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
        rows.append(row);
    }
    return rows;
}

ReadResult fromDocument(const ProjectXml::ReadResult &doc, const QList<Section> &sections)
{
    ReadResult result;
    result.status = doc.status == ProjectXml::ReadResult::Ok        ? Status::Ok
                    : doc.status == ProjectXml::ReadResult::Missing ? Status::Missing
                                                                    : Status::Unreadable;
    result.error = doc.error;
    if (!doc.ok())
        return result;
    for (int s = 0; s < sections.size(); ++s) {
        const Section &section = sections.at(s);
        const QDomElement parent =
            section.element.isEmpty() ? doc.root : doc.root.firstChildElement(section.element);
        result.sections.append(readRows(parent, section, s, result));
    }
    return result;
}

} // namespace

ReadResult read(const QString &path, const QList<Section> &sections)
{
    return fromDocument(ProjectXml::read(path), sections);
}

ReadResult fromXml(const QByteArray &bytes, const QList<Section> &sections)
{
    return fromDocument(ProjectXml::parse(bytes), sections);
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
