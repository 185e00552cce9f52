#include "core/compiler/CompileTable.h"

#include <QFile>

#include "core/shell/IntegerRule.h"
#include "core/shell/ProjectXml.h"

CompileTable::Row::Row(std::shared_ptr<const TableXmlShape> shape, const TableXmlRecord &record, const QString &where,
                       int number)
    : m_shape(std::move(shape))
    , m_record(record)
    , m_where(where)
    , m_number(number)
{
}

std::optional<QString> CompileTable::Row::text(const QString &attribute) const
{
    const TableXmlAttribute *a = m_shape->find(m_record, attribute);
    if (!a)
        return std::nullopt;
    // The shape outlives the returned text wherever it is used.
    const QStringView v = m_shape->value(*a);
    return QString::fromRawData(v.data(), v.size());
}

bool CompileTable::Row::has(const QString &attribute) const
{
    return m_shape->find(m_record, attribute) != nullptr;
}

std::optional<qint32> CompileTable::Row::optInt(const QString &attribute) const
{
    const auto t = text(attribute);
    return t ? IntegerRule::toInt32(*t) : std::nullopt;
}

qint32 CompileTable::Row::intOr(const QString &attribute, qint32 def) const
{
    return optInt(attribute).value_or(def);
}

bool CompileTable::Row::fail(const QString &attribute, QString *error) const
{
    if (error) {
        const auto t = text(attribute);
        if (!t)
            *error = QStringLiteral("%1, row %2: the attribute \"%3\" is missing.").arg(m_where).arg(m_number).arg(attribute);
        else
            *error = QStringLiteral("%1, row %2: the attribute \"%3\" is not an integer: \"%4\".")
                         .arg(m_where)
                         .arg(m_number)
                         .arg(attribute, QString(t->constData(), t->size()));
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
    const auto t = text(attribute);
    const auto v = t ? IntegerRule::toInt64(*t) : std::nullopt;
    if (!v)
        return fail(attribute, error);
    value = *v;
    return true;
}

bool CompileTable::Row::yes(const QString &attribute) const
{
    const auto t = text(attribute);
    return t && *t == QLatin1String("Y");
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
    // The tables are read whole on every compile and a full set of them is a few hundred
    // kilobytes, so no document tree is built.
    auto shape = std::make_shared<TableXmlShape>(TableXml::read(file.readAll()));
    if (shape->ok) {
        t.m_status = Status::Ok;
        t.m_shape = std::move(shape);
    } else {
        t.m_status = Status::Unreadable;
        t.m_error = shape->error;
    }
    return t;
}

QString CompileTable::error() const
{
    return QStringLiteral("The file %1 cannot be read: %2").arg(m_fileName, m_error);
}

QList<CompileTable::Row> CompileTable::section(const QString &section) const
{
    QList<Row> rows;
    if (!m_shape)
        return rows;
    for (const TableXmlElement &e : m_shape->elements) {
        if (e.name != section)
            continue;
        const QString where = m_fileName + QStringLiteral(", section ") + section;
        rows.reserve(e.children.size());
        for (int i = 0; i < e.children.size(); ++i)
            rows.append(Row(m_shape, e.children.at(i), where, i + 1));
        break; // the first element of that name, as a look-up by name finds it
    }
    return rows;
}

QList<CompileTable::Row> CompileTable::rootRows() const
{
    QList<Row> rows;
    if (!m_shape)
        return rows;
    rows.reserve(m_shape->elements.size());
    for (int i = 0; i < m_shape->elements.size(); ++i)
        rows.append(Row(m_shape, m_shape->elements.at(i).attributes, m_fileName, i + 1));
    return rows;
}
