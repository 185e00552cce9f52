#include "core/params/ParGenKeys.h"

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

ParGenKeys ParGenKeys::read(const QString &path)
{
    const ProjectXml::ReadResult r = ProjectXml::read(path);
    ParGenKeys k;
    k.m_status = statusOf(r);
    k.m_error = r.error;
    collect(r.root, k.m_keys);
    return k;
}

ParGenKeys ParGenKeys::fromXml(const QByteArray &bytes)
{
    const ProjectXml::ReadResult r = ProjectXml::parse(bytes);
    ParGenKeys k;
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
