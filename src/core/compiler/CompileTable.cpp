#include "core/compiler/CompileTable.h"

#include <QFile>
#include <QXmlStreamReader>

#include "core/shell/IntegerRule.h"
#include "core/shell/ProjectXml.h"

CompileTable::Row::Row(const QXmlStreamAttributes &attributes, const QString &where, int number)
    : m_attributes(attributes)
    , m_where(where)
    , m_number(number)
{
}

bool CompileTable::Row::has(const QString &attribute) const
{
    return m_attributes.hasAttribute(attribute);
}

std::optional<qint32> CompileTable::Row::optInt(const QString &attribute) const
{
    if (!m_attributes.hasAttribute(attribute))
        return std::nullopt;
    return IntegerRule::toInt32(m_attributes.value(attribute).toString());
}

qint32 CompileTable::Row::intOr(const QString &attribute, qint32 def) const
{
    return optInt(attribute).value_or(def);
}

bool CompileTable::Row::fail(const QString &attribute, QString *error) const
{
    if (error) {
        if (!m_attributes.hasAttribute(attribute))
            *error = QStringLiteral("%1, row %2: the attribute \"%3\" is missing.").arg(m_where).arg(m_number).arg(attribute);
        else
            *error = QStringLiteral("%1, row %2: the attribute \"%3\" is not an integer: \"%4\".")
                         .arg(m_where)
                         .arg(m_number)
                         .arg(attribute, m_attributes.value(attribute).toString());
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
    const auto v = m_attributes.hasAttribute(attribute)
        ? IntegerRule::toInt64(m_attributes.value(attribute).toString())
        : std::nullopt;
    if (!v)
        return fail(attribute, error);
    value = *v;
    return true;
}

bool CompileTable::Row::yes(const QString &attribute) const
{
    return m_attributes.value(attribute) == QLatin1String("Y");
}

CompileTable CompileTable::read(const QString &projectFolder, const QString &fileName)
{
    CompileTable t;
    t.m_fileName = fileName;
    const QString actual = ProjectXml::existingPath(projectFolder + QLatin1Char('/') + fileName);
    if (actual.isEmpty())
        return t;
    QFile file(actual);
    if (!file.open(QIODevice::ReadOnly)) {
        t.m_status = Status::Unreadable;
        t.m_error = file.errorString();
        return t;
    }
    t.parse(file.readAll());
    return t;
}

// A streaming parse: the tables are read whole on every compile, and a full set of them
// is a few hundred kilobytes, so no document tree is built.
void CompileTable::parse(const QByteArray &bytes)
{
    QXmlStreamReader xml(bytes);
    int depth = 0;
    bool rootSeen = false;
    while (!xml.atEnd()) {
        switch (xml.readNext()) {
        case QXmlStreamReader::StartElement:
            ++depth;
            if (depth == 1)
                rootSeen = true;
            else if (depth == 2)
                m_elements.append({xml.name().toString(), xml.attributes(), {}});
            else if (depth == 3)
                m_elements.last().children.append(xml.attributes());
            break;
        case QXmlStreamReader::EndElement:
            --depth;
            break;
        default:
            break;
        }
    }
    if (xml.hasError()) {
        m_status = Status::Unreadable;
        m_error = QStringLiteral("line %1, column %2: %3").arg(xml.lineNumber()).arg(xml.columnNumber()).arg(xml.errorString());
        m_elements.clear();
    } else if (!rootSeen) {
        m_status = Status::Unreadable;
        m_error = QStringLiteral("the document has no root element");
    } else {
        m_status = Status::Ok;
    }
}

QString CompileTable::error() const
{
    return QStringLiteral("The file %1 cannot be read: %2").arg(m_fileName, m_error);
}

QList<CompileTable::Row> CompileTable::section(const QString &section) const
{
    QList<Row> rows;
    for (const Element &e : m_elements) {
        if (e.name != section)
            continue;
        const QString where = m_fileName + QStringLiteral(", section ") + section;
        rows.reserve(e.children.size());
        for (int i = 0; i < e.children.size(); ++i)
            rows.append(Row(e.children.at(i), where, i + 1));
        break; // the first element of that name, as a look-up by name finds it
    }
    return rows;
}

QList<CompileTable::Row> CompileTable::rootRows() const
{
    QList<Row> rows;
    rows.reserve(m_elements.size());
    for (int i = 0; i < m_elements.size(); ++i)
        rows.append(Row(m_elements.at(i).attributes, m_fileName, i + 1));
    return rows;
}
