#include "core/shell/ProjectXml.h"

#include <QDir>
#include <QFileInfo>
#include <QXmlStreamReader>

#include "core/shell/InputFile.h"

namespace ProjectXml {

QString existingPath(const QString &path)
{
    if (path.isEmpty())
        return {};
    // Whatever sits under the name (a device, a FIFO) is found, so that its reader refuses it
    // instead of taking it for a missing file that a save would then replace.
    QFileInfo info(path);
    if (info.exists() && !info.isDir())
        return path;
    const QDir dir = info.absoluteDir();
    if (!dir.exists())
        return {};
    const QStringList entries = dir.entryList(QDir::Files | QDir::System | QDir::Hidden);
    for (const QString &entry : entries) {
        if (entry.compare(info.fileName(), Qt::CaseInsensitive) == 0)
            return dir.filePath(entry);
    }
    return {};
}

QString nestingError(const QByteArray &bytes)
{
    // A streaming pass stops at the first level too deep, before any tree is built; syntax
    // faults are left to the parse that follows, which reports them with their position.
    QXmlStreamReader xml(bytes);
    int depth = 0;
    while (!xml.atEnd()) {
        switch (xml.readNext()) {
        case QXmlStreamReader::StartElement:
            if (++depth > InputFile::MaxXmlDepth)
                return depthMessage();
            break;
        case QXmlStreamReader::EndElement:
            --depth;
            break;
        default:
            break;
        }
    }
    return {};
}

QString depthMessage()
{
    return QStringLiteral("its elements are nested deeper than %1 levels").arg(InputFile::MaxXmlDepth);
}

ReadResult parse(const QByteArray &bytes)
{
    ReadResult result;
    if (bytes.size() > InputFile::MaxXmlBytes) {
        result.status = ReadResult::Unreadable;
        result.error = InputFile::tooLargeMessage(InputFile::MaxXmlBytes);
        return result;
    }
    result.error = nestingError(bytes);
    if (!result.error.isEmpty()) {
        result.status = ReadResult::Unreadable;
        return result;
    }
    QString message;
    int line = 0;
    int column = 0;
    if (!result.document.setContent(bytes, &message, &line, &column)) {
        result.status = ReadResult::Unreadable;
        result.error = QStringLiteral("line %1, column %2: %3").arg(line).arg(column).arg(message);
        result.document.clear();
        return result;
    }
    result.root = result.document.documentElement();
    if (result.root.isNull()) {
        result.status = ReadResult::Unreadable;
        result.error = QStringLiteral("the document has no root element");
        return result;
    }
    result.status = ReadResult::Ok;
    return result;
}

InputFile::Result readBytes(const QString &path)
{
    const QString actual = existingPath(path);
    if (actual.isEmpty())
        return {};
    return InputFile::read(actual, InputFile::MaxXmlBytes);
}

ReadResult read(const QString &path)
{
    const InputFile::Result file = readBytes(path);
    if (file.status == InputFile::Result::Missing)
        return {};
    if (!file.ok()) {
        ReadResult result;
        result.status = ReadResult::Unreadable;
        result.error = file.error;
        return result;
    }
    return parse(file.bytes);
}

QString childText(const QDomElement &parent, const QString &name, bool *found)
{
    const QDomElement e = parent.isNull() ? QDomElement() : parent.firstChildElement(name);
    if (found)
        *found = !e.isNull();
    return e.isNull() ? QString() : e.text();
}

Writer::Writer()
    : m_xml(&m_bytes)
{
    m_xml.setAutoFormatting(true);
    m_xml.setAutoFormattingIndent(2);
}

QByteArray Writer::finish(const QString &swVersion)
{
    // Closes every element still open, so that the comment follows the root.
    m_xml.writeEndDocument();
    if (!swVersion.isEmpty()) {
        // The version comes from the catalogue and holds no "--".
        m_bytes.append("<!--" + swVersionComment(swVersion).toUtf8() + "-->\n");
    }
    // Without an XML declaration the auto-formatter still opens with a line break.
    if (m_bytes.startsWith('\n'))
        m_bytes.remove(0, 1);
    return m_bytes;
}

QString swVersionComment(const QString &version)
{
    return QStringLiteral("SW_VERSION = ") + version;
}

} // namespace ProjectXml
