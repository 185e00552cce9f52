/*
 * Reads and writes SNMP_Trap.xml, mapping each XML row to an SnmpTrapRow by cell index and back.
 * It also builds a type's trap traits from the variant catalogue. Both sections are always in
 * spec(), so every file is parsed the same way. For a type without a write list, fromTable drops
 * the write rows and toRows passes an empty write section. rowsInUse, enabledNumbers, ipOctets and
 * longText give the checks and the window their row counts, N-column numbers, address parts and
 * over-long text messages.
 */
#include "core/editors/SnmpTrapFile.h"

#include "core/editors/EditorTexts.h"
#include "core/shell/IntegerRule.h"
#include "core/shell/LanguageTable.h"
#include "core/shell/VariantCatalogue.h"

using TableFile::Attribute;
using TableFile::Missing;
using TableFile::Row;
using TableFile::Rows;

namespace {

// A row shorter than the index reads as empty, so fromCells never indexes past the cells it was
// given.
QString at(const Row &cells, int i)
{
    return i < cells.size() ? cells.at(i) : QString();
}

// A row without Enable loads as "Y", so it counts as enabled.
const Attribute kEnable{"Enable", Missing::Default, "Y"};
// A missing Conversion loads as "None", the first of conversionItems().
const Attribute kConversion{"Conversion", Missing::Default, "None"};

// Missing::Empty with no default text; used for most columns.
Attribute empty(const char *name)
{
    return {QString::fromLatin1(name), Missing::Empty, {}};
}

// Missing::No, used only for the three On_ flags of the read section.
Attribute no(const char *name)
{
    return {QString::fromLatin1(name), Missing::No, {}};
}

// The attribute order must match SnmpTrapFile::ReadCell, since fromCells reads cells by those
// indices and cells() writes them in this order.
TableFile::Section readSection()
{
    return {QStringLiteral("SNMP_Trap_Read"),
            {kEnable, empty("Community_Name"), empty("Type"), no("On_Change"), no("On_Command"), no("On_Timer"),
             empty("Time"), empty("Position"), empty("Bit"), empty("NumBits"), empty("Description"),
             empty("IP_Address"), kConversion, empty("Mnemonic")}};
}

TableFile::Section writeSection()
{
    return {QStringLiteral("SNMP_Trap_Write"),
            {kEnable, empty("Community_Name"), empty("Type"), empty("Position"), empty("Bit"), empty("NumBits"),
             empty("Description"), kConversion, empty("Mnemonic")}};
}

// Status and error are copied before the early return, so a missing or unreadable file reaches the
// caller with empty tables.
SnmpTrapFile::ReadResult fromTable(const TableFile::ReadResult &r, int type)
{
    SnmpTrapFile::ReadResult out;
    out.status = r.status;
    out.error = r.error;
    if (!r.ok())
        return out;
    for (const Row &cells : r.sections.value(0))
        out.data.read.append(SnmpTrapRow::fromCells(cells, false));
    // Write rows are ignored for a type without a write list, even when the file holds them.
    if (SnmpTrapFile::traits(type).writeList) {
        for (const Row &cells : r.sections.value(1))
            out.data.write.append(SnmpTrapRow::fromCells(cells, true));
    }
    return out;
}

QList<Rows> toRows(const SnmpTrapTables &tables, int type)
{
    Rows read, write;
    for (const SnmpTrapRow &r : tables.read)
        read.append(r.cells(false));
    // Always two row lists, so the write section is passed empty for a type without a write list.
    if (SnmpTrapFile::traits(type).writeList) {
        for (const SnmpTrapRow &r : tables.write)
            write.append(r.cells(true));
    }
    return {read, write};
}

} // namespace

Row SnmpTrapRow::cells(bool writeList) const
{
    // The same order as writeSection() and WriteCell.
    if (writeList)
        return {enable, communityName, type, position, bit, numBits, description, conversion, mnemonic};
    return {enable, communityName, type, onChange, onCommand, onTimer, time, position, bit, numBits, description,
            ipAddress, conversion, mnemonic};
}

SnmpTrapRow SnmpTrapRow::fromCells(const Row &c, bool writeList)
{
    SnmpTrapRow r;
    if (writeList) {
        using namespace SnmpTrapFile::WriteCell;
        r.enable = at(c, Enable);
        r.communityName = at(c, CommunityName);
        r.type = at(c, Type);
        r.position = at(c, Position);
        r.bit = at(c, Bit);
        r.numBits = at(c, NumBits);
        r.description = at(c, Description);
        r.conversion = at(c, Conversion);
        r.mnemonic = at(c, Mnemonic);
        return r;
    }
    using namespace SnmpTrapFile::ReadCell;
    r.enable = at(c, Enable);
    r.communityName = at(c, CommunityName);
    r.type = at(c, Type);
    r.onChange = at(c, OnChange);
    r.onCommand = at(c, OnCommand);
    r.onTimer = at(c, OnTimer);
    r.time = at(c, Time);
    r.position = at(c, Position);
    r.bit = at(c, Bit);
    r.numBits = at(c, NumBits);
    r.description = at(c, Description);
    r.ipAddress = at(c, IpAddress);
    r.conversion = at(c, Conversion);
    r.mnemonic = at(c, Mnemonic);
    return r;
}

// Letter case is ignored: "y" counts as enabled too.
bool SnmpTrapRow::enabled() const
{
    return enable.toUpper() == QLatin1String("Y");
}

bool SnmpTrapRow::isInt() const
{
    return type.toUpper() == QLatin1String("INT");
}

namespace SnmpTrapFile {

QString fileName()
{
    return QStringLiteral("SNMP_Trap.xml");
}

SnmpTrapTraits traits(int t)
{
    const TrapTraits &row = VariantCatalogue::record(t).traps;
    SnmpTrapTraits r;
    r.hasTraps = row.lists;
    r.writeList = row.writeList;
    r.onCommandColumn = row.onCommandColumn;
    r.conversionColumns = row.conversionColumns;
    r.conversionCodes = row.conversionCodes;
    r.onCommandFlag = row.onCommandFlag;
    r.readAddress = row.readAddress;
    r.writeAddress = row.writeAddress;
    // Extended fields are on exactly when the catalogue gives a nonzero extended read address.
    r.extendedFields = row.extendedReadAddress != 0;
    r.extendedReadAddress = row.extendedReadAddress;
    r.extendedWriteAddress = row.extendedWriteAddress;
    r.swVersion = swVersion(t);
    return r;
}

QString swVersion(int t)
{
    const VariantRecord &r = VariantCatalogue::record(t);
    // A trap-specific version string, when the catalogue has one, takes precedence over the type's
    // firmware version.
    return r.traps.swVersion ? QString::fromLatin1(r.traps.swVersion) : r.firmwareVersion;
}

const TableFileSpec &spec()
{
    static const TableFileSpec s{fileName(), QStringLiteral("SNMP_Trap"), {readSection(), writeSection()}};
    return s;
}

QStringList communityNames()
{
    return {QStringLiteral("Zenith"), QStringLiteral("Harbour")};
}

QStringList typeItems()
{
    return {QStringLiteral("Int"), QStringLiteral("String")};
}

QStringList conversionItems()
{
    return {"None",       "Float",        "Float * 10", "Float * 100", "Float * 1000", "Float / 10",
            "Float / 100", "Float / 1000", "Int * 10",   "Int * 100",   "Int * 1000"};
}

ReadResult read(const QString &path, int converterType)
{
    return fromTable(TableFile::read(path, spec().sections), converterType);
}

ReadResult fromXml(const QByteArray &bytes, int converterType)
{
    return fromTable(TableFile::fromXml(bytes, spec().sections), converterType);
}

QByteArray toXml(const SnmpTrapTables &tables, int converterType)
{
    return TableFile::toXml(spec().root, spec().sections, toRows(tables, converterType), swVersion(converterType));
}

bool write(const QString &path, const SnmpTrapTables &tables, int converterType, QString *error)
{
    return TableFile::write(path, spec().root, spec().sections, toRows(tables, converterType),
                            swVersion(converterType), error, true);
}

// Counts rows from the top up to the first whose Community Name is blank. Names "a", " ", "b" give
// 1, so later rows are outside the rows in use.
int rowsInUse(const QList<SnmpTrapRow> &rows)
{
    int n = 0;
    while (n < rows.size() && !rows.at(n).communityName.trimmed().isEmpty())
        ++n;
    return n;
}

// One entry per row: enabled rows get 1, 2, 3… in order and disabled rows 0. Enable values Y, N, Y
// give 1, 0, 2.
QList<int> enabledNumbers(const QList<SnmpTrapRow> &rows)
{
    QList<int> numbers;
    numbers.reserve(rows.size());
    int next = 1;
    for (const SnmpTrapRow &r : rows)
        numbers.append(r.enabled() ? next++ : 0);
    return numbers;
}

// Each part left at -1 is missing or outside 0..255. For "10.0.0" the third part runs to the end,
// and from becomes 7, past the size of 6. The loop stops, so the fourth part stays -1.
std::array<int, 4> ipOctets(const QString &text)
{
    std::array<int, 4> octets{-1, -1, -1, -1};
    qsizetype from = 0;
    // The fourth part always runs to the end of the text, so any further dot stays inside that
    // part.
    for (int i = 0; i < 4 && from <= text.size(); ++i) {
        // Without a further dot the part runs to the end and the parts after it are missing.
        qsizetype end = i < 3 ? text.indexOf(QLatin1Char('.'), from) : text.size();
        if (end < 0)
            end = text.size();
        const auto v = IntegerRule::toInt32(text.mid(from, end - from));
        if (v && *v >= 0 && *v <= 255)
            octets[i] = *v;
        from = end + 1;
    }
    return octets;
}

// Scans every row of both lists, not only the rows in use, and returns on the first hit. Within a
// row the Community Name is tested before the Description, and the message names the list's tab
// caption and the 1-based row.
QString longText(const SnmpTrapTables &tables)
{
    const QList<SnmpTrapRow> *lists[] = {&tables.read, &tables.write};
    for (int t = 0; t < 2; ++t) {
        const QList<SnmpTrapRow> &rows = *lists[t];
        for (int i = 0; i < rows.size(); ++i) {
            // Header texts of the two columns, and the tab captions, from the language table.
            const int column = rows.at(i).communityName.size() > MaxText ? 1018
                               : rows.at(i).description.size() > MaxText ? 1027
                                                                          : -1;
            if (column >= 0)
                return EditorTexts::textTooLong(fileName(), Lang::text(1008 + t), i + 1, Lang::text(column), MaxText);
        }
    }
    return {};
}

} // namespace SnmpTrapFile
