#include "core/compiler/CompileTable.h"

#include "core/shell/IntegerRule.h"
#include "core/shell/ProjectXml.h"

CompileTable::Row::Row(const QDomElement &element, const QString &where, int number)
    : m_element(element)
    , m_where(where)
    , m_number(number)
{
}

bool CompileTable::Row::has(const QString &attribute) const
{
    return m_element.hasAttribute(attribute);
}

std::optional<qint32> CompileTable::Row::optInt(const QString &attribute) const
{
    if (!m_element.hasAttribute(attribute))
        return std::nullopt;
    return IntegerRule::toInt32(m_element.attribute(attribute));
}

qint32 CompileTable::Row::intOr(const QString &attribute, qint32 def) const
{
    return optInt(attribute).value_or(def);
}

bool CompileTable::Row::fail(const QString &attribute, QString *error) const
{
    if (error) {
        if (!m_element.hasAttribute(attribute))
            *error = QStringLiteral("%1, row %2: the attribute \"%3\" is missing.").arg(m_where).arg(m_number).arg(attribute);
        else
            *error = QStringLiteral("%1, row %2: the attribute \"%3\" is not an integer: \"%4\".")
                         .arg(m_where)
                         .arg(m_number)
                         .arg(attribute, m_element.attribute(attribute));
    }
    return false;
}

bool CompileTable::Row::required(const QString &attribute, qint32 &value, QString *error) const
{
    const auto v = optInt(attribute);
    if (!v)
        return fail(attribute, error);
    value = *v;
    return true;
}

bool CompileTable::Row::required64(const QString &attribute, qint64 &value, QString *error) const
{
    const auto v = m_element.hasAttribute(attribute) ? IntegerRule::toInt64(m_element.attribute(attribute))
                                                     : std::nullopt;
    if (!v)
        return fail(attribute, error);
    value = *v;
    return true;
}

bool CompileTable::Row::yes(const QString &attribute) const
{
    return m_element.attribute(attribute) == QLatin1String("Y");
}

CompileTable CompileTable::read(const QString &projectFolder, const QString &fileName)
{
    CompileTable t;
    t.m_fileName = fileName;
    ProjectXml::ReadResult r = ProjectXml::read(projectFolder + QLatin1Char('/') + fileName);
    switch (r.status) {
    case ProjectXml::ReadResult::Missing:
        t.m_status = Status::Missing;
        break;
    case ProjectXml::ReadResult::Unreadable:
        t.m_status = Status::Unreadable;
        t.m_error = r.error;
        break;
    case ProjectXml::ReadResult::Ok:
        t.m_status = Status::Ok;
        t.m_document = r.document;
        t.m_root = r.root;
        break;
    }
    return t;
}

QString CompileTable::error() const
{
    return QStringLiteral("The file %1 cannot be read: %2").arg(m_fileName, m_error);
}

QList<CompileTable::Row> CompileTable::rowsOf(const QDomElement &parent, const QString &where) const
{
    QList<Row> rows;
    int number = 0;
    for (QDomElement e = parent.firstChildElement(); !e.isNull(); e = e.nextSiblingElement())
        rows.append(Row(e, where, ++number));
    return rows;
}

QList<CompileTable::Row> CompileTable::section(const QString &section) const
{
    if (m_root.isNull())
        return {};
    return rowsOf(m_root.firstChildElement(section), m_fileName + QStringLiteral(", section ") + section);
}

QList<CompileTable::Row> CompileTable::rootRows() const
{
    if (m_root.isNull())
        return {};
    return rowsOf(m_root, m_fileName);
}
