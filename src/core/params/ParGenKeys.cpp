#include "core/params/ParGenKeys.h"

#include <QXmlStreamReader>

#include "core/shell/IntegerRule.h"
#include "core/shell/ProjectXml.h"

namespace {

ParGenKeys::Status statusOf(const ProjectXml::ReadResult &r)
{
    switch (r.status) {
    case ProjectXml::ReadResult::Missing: return ParGenKeys::Status::Missing;
    case ProjectXml::ReadResult::Unreadable: return ParGenKeys::Status::Unreadable;
    case ProjectXml::ReadResult::Ok: return ParGenKeys::Status::Ok;
    }
    return ParGenKeys::Status::Missing;
}

} // namespace

static void collect(const QDomElement &root, QHash<QString, QString> &keys)
{
    // The first element of each name wins, as a look-up by name finds it.
    for (QDomElement e = root.firstChildElement(); !e.isNull(); e = e.nextSiblingElement()) {
        if (!keys.contains(e.tagName()))
            keys.insert(e.tagName(), e.text());
    }
}

namespace {

QString tooManyKeysMessage()
{
    return QStringLiteral("it has more than %1 elements under its root").arg(InputFile::MaxParGenKeys);
}

// What the streaming pass made of the file.
struct StreamResult {
    enum Outcome { Keys, TreeNeeded, TooManyKeys };
    Outcome outcome = TreeNeeded;
    QHash<QString, QString> keys;
};

// The keys in one streaming pass, without building the document tree (a ParGen.xml of many
// megabytes is read several times by a check): the text of each element directly under the
// root as the tree gives it (the text of all its descendants, runs of white space alone
// outside CDATA left out), the first element of each name winning. More elements under the
// root than any type writes refuse the file before anything else. Whatever the pass does not
// read exactly as the tree does (a syntax fault, too deep a nesting, a DTD, an entity or
// character reference) needs the document tree, which also words the fault.
StreamResult streamKeys(const QByteArray &bytes)
{
    StreamResult result;
    if (bytes.size() > InputFile::MaxXmlBytes)
        return result;
    // A character reference, a DTD or an entity reference is left to the tree; the pass
    // still counts the elements.
    bool treeNeeded = bytes.contains("&#");
    int elements = 0;
    QXmlStreamReader xml(bytes);
    xml.setNamespaceProcessing(false);
    QHash<QString, QString> keys;
    QString name;
    QString text;
    int depth = 0;
    bool root = false;
    while (!xml.atEnd()) {
        switch (xml.readNext()) {
        case QXmlStreamReader::StartElement:
            if (++depth > InputFile::MaxXmlDepth)
                return result;
            if (depth == 1) {
                if (root)
                    return result;
                root = true;
            } else if (depth == 2) {
                if (++elements > InputFile::MaxParGenKeys) {
                    result.outcome = StreamResult::TooManyKeys;
                    return result;
                }
                if (treeNeeded)
                    break;
                name = xml.qualifiedName().toString();
                text.clear();
            }
            break;
        case QXmlStreamReader::EndElement:
            if (depth == 2 && !treeNeeded && !keys.contains(name))
                keys.insert(name, text);
            --depth;
            break;
        case QXmlStreamReader::Characters:
            if (depth >= 2 && !treeNeeded && !xml.isWhitespace())
                text += xml.text();
            break;
        case QXmlStreamReader::DTD:
        case QXmlStreamReader::EntityReference:
            treeNeeded = true;
            break;
        default:
            break;
        }
    }
    if (xml.hasError() || !root || treeNeeded)
        return result;
    result.outcome = StreamResult::Keys;
    result.keys = std::move(keys);
    return result;
}

} // namespace

ParGenKeys ParGenKeys::read(const QString &path)
{
    const InputFile::Result file = ProjectXml::readBytes(path);
    ParGenKeys k;
    if (file.status == InputFile::Result::Missing)
        return k;
    if (!file.ok()) {
        k.m_status = Status::Unreadable;
        k.m_error = file.error;
        return k;
    }
    return fromXml(file.bytes);
}

ParGenKeys ParGenKeys::fromXml(const QByteArray &bytes)
{
    ParGenKeys k;
    StreamResult streamed = streamKeys(bytes);
    if (streamed.outcome == StreamResult::Keys) {
        k.m_status = Status::Ok;
        k.m_keys = std::move(streamed.keys);
        return k;
    }
    if (streamed.outcome == StreamResult::TooManyKeys) {
        k.m_status = Status::Unreadable;
        k.m_error = tooManyKeysMessage();
        return k;
    }
    const ProjectXml::ReadResult r = ProjectXml::parse(bytes);
    k.m_status = statusOf(r);
    k.m_error = r.error;
    collect(r.root, k.m_keys);
    return k;
}

QString ParGenKeys::text(const QString &key, const QString &def) const
{
    auto it = m_keys.constFind(key);
    return it == m_keys.constEnd() ? def : *it;
}

qint32 ParGenKeys::toInt(const QString &key, qint32 def) const
{
    auto it = m_keys.constFind(key);
    return it == m_keys.constEnd() ? def : IntegerRule::toInt32(*it, def);
}

qint64 ParGenKeys::toInt64(const QString &key, qint64 def) const
{
    auto it = m_keys.constFind(key);
    return it == m_keys.constEnd() ? def : IntegerRule::toInt64(*it, def);
}
