/*
 * Turns a project table file into rows for the compile rules. The parsed shape is held by a
 * shared_ptr in the table and in every Row, so rows stay usable after the CompileTable is gone. A
 * row looks up attributes by name through the shape and converts them with the shared integer
 * rule. Failures produce messages naming the file, section, 1-based row number and attribute.
 * section() reads the children of the first root element with a given name, while rootRows()
 * treats each root child's own attributes as a row.
 */
#include "core/compiler/CompileTable.h"

#include "core/shell/IntegerRule.h"

// number is 1-based, as section() and rootRows() pass i + 1; where already names the file and, for
// section rows, the section.
CompileTable::Row::Row(std::shared_ptr<const TableXmlShape> shape, const TableXmlRecord &record, const QString &where,
                       int number)
    : m_shape(std::move(shape))
    , m_record(record)
    , m_where(where)
    , m_number(number)
{
}

const TableXmlAttribute *CompileTable::Row::find(QLatin1StringView attribute) const
{
    return m_shape->find(m_record, attribute);
}

bool CompileTable::Row::has(QLatin1StringView attribute) const
{
    return find(attribute) != nullptr;
}

// The integer rule on a value without a heap copy for the usual short ASCII values.
template <typename T>
static std::optional<T> convert(QByteArrayView value)
{
    // if constexpr selects the 32-bit rule for four-byte T and the 64-bit rule otherwise, so the
    // lambda's return type matches optional<T>.
    auto rule = [](const QString &text) {
        if constexpr (sizeof(T) == 4)
            return IntegerRule::toInt32(text);
        else
            return IntegerRule::toInt64(text);
    };
    // For values of at most 64 bytes, each byte is widened into a stack buffer, and fromRawData
    // wraps it without allocating. The buffer outlives the QString because the rule returns before
    // the function does. Example: "12" becomes '1','2' and goes straight to the rule. A byte of
    // 0x80 or more may belong to a multi-byte UTF-8 sequence, so any such byte, like any value
    // over 64 bytes, falls through to a full UTF-8 decode.
    QChar buffer[64];
    if (value.size() <= 64) {
        bool ascii = true;
        for (qsizetype i = 0; i < value.size(); ++i) {
            const uchar c = uchar(value.at(i));
            ascii = ascii && c < 0x80;
            buffer[i] = QChar(c);
        }
        if (ascii)
            return rule(QString::fromRawData(buffer, value.size()));
    }
    return rule(QString::fromUtf8(value));
}

std::optional<qint32> CompileTable::Row::optInt(QLatin1StringView attribute) const
{
    const TableXmlAttribute *a = find(attribute);
    // A missing attribute gives nullopt without any conversion; only present attributes reach
    // convert().
    return a ? convert<qint32>(m_shape->value(*a)) : std::nullopt;
}

qint32 CompileTable::Row::intOr(QLatin1StringView attribute, qint32 def) const
{
    return optInt(attribute).value_or(def);
}

// The attribute is looked up again only to pick the message: missing, or present but not an
// integer. The result is always false, so callers can return fail(...) directly. A null error
// pointer skips building the text.
bool CompileTable::Row::fail(QLatin1StringView attribute, QString *error) const
{
    if (error) {
        const TableXmlAttribute *a = find(attribute);
        if (!a)
            *error = QStringLiteral("%1, row %2: the attribute \"%3\" is missing.").arg(m_where).arg(m_number).arg(attribute);
        else
            *error = QStringLiteral("%1, row %2: the attribute \"%3\" is not an integer: \"%4\".")
                         .arg(m_where)
                         .arg(m_number)
                         .arg(attribute, QString::fromUtf8(m_shape->value(*a)));
    }
    return false;
}

// value is written only on success; on failure it keeps whatever the caller had.
bool CompileTable::Row::required(QLatin1StringView attribute, qint32 &value, QString *error) const
{
    const auto v = optInt(attribute);
    if (!v)
        return fail(attribute, error);
    value = *v;
    return true;
}

// This bypasses optInt because that path converts to 32 bits, and values above the qint32 range
// would not convert there.
bool CompileTable::Row::required64(QLatin1StringView attribute, qint64 &value, QString *error) const
{
    const TableXmlAttribute *a = find(attribute);
    const auto v = a ? convert<qint64>(m_shape->value(*a)) : std::nullopt;
    if (!v)
        return fail(attribute, error);
    value = *v;
    return true;
}

bool CompileTable::Row::yes(QLatin1StringView attribute) const
{
    const TableXmlAttribute *a = find(attribute);
    // An exact byte comparison: "y", "Yes" and a missing attribute all count as no.
    return a && m_shape->value(*a) == QByteArrayView("Y");
}

QString CompileTable::Row::where() const
{
    // This gives the same "where, row N" prefix that fail() puts in its messages.
    return QStringLiteral("%1, row %2").arg(m_where).arg(m_number);
}

QString CompileTable::Row::text(QLatin1StringView attribute) const
{
    const TableXmlAttribute *a = find(attribute);
    return a ? m_shape->string(*a) : QString();
}

// The shape is kept only on Ok. A missing or unreadable file leaves m_shape null, so section() and
// rootRows() return no rows.
CompileTable CompileTable::read(const QString &projectFolder, const QString &fileName)
{
    CompileTable t;
    t.m_fileName = fileName;
    TableXml::File file = TableXml::readFile(projectFolder + QLatin1Char('/') + fileName);
    t.m_status = file.status;
    t.m_error = std::move(file.error);
    if (file.status == TableXml::Status::Ok)
        t.m_shape = std::make_shared<const TableXmlShape>(std::move(file.shape));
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
        // The location text is built once per section, for example "T.xml, section S", and each
        // row adds its own number.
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
