/*
 * Checks and places the rows of the serial Modbus master access file. requestFault runs one row's
 * steps in a fixed order and reports the first that fails. check walks the read table and then the
 * write table, only the enabled rows in use, and turns the first fault into a CheckFault through
 * rowFault. checkFile passes a missing file, reports fileFault's findings before any row is
 * checked, and then runs check. placeFile lays each enabled request that parses into its area
 * through placeTable; requestFault, rowFault, fileFault and placeTable are public and take a
 * RequestRules, so another table shape can reuse them with its own cells and texts.
 */
#include "core/editors/ModbusMasterChecks.h"

#include <QFileInfo>
#include <optional>

#include "core/editors/EditorTexts.h"
#include "core/shell/CommonRoutines.h"
#include "core/shell/IntegerRule.h"
#include "core/shell/LanguageTable.h"

namespace {

namespace Txt {
constexpr int ErrorRow = 276;
// The nine messages of a table follow SlaveId..LastByte of Message, so WriteFirst is ReadFirst +
// 9.
constexpr int ReadFirst = 277, WriteFirst = 286;    // nine messages each, in step order
constexpr int ReadFormat = 909, WriteFormat = 910;
constexpr int ReadTab = 253;
} // namespace Txt

// The steps of a row, as offsets from the first message of its table.
enum Message { SlaveId, Type, Address, NPoint, PollTime, MaxError, Position, Bit, LastByte };

using namespace ModbusMasterFiles;
using ModbusMasterChecks::RequestFault;
using ModbusMasterChecks::RequestRules;

// Fields in RequestRules order: write flag, first step text, format text, Slave ID low and high,
// Poll Time low, then the cells. Reading takes Slave ID 1..247 and Poll Time from 1; writing
// allows 0 for both.
const RequestRules kRead{false, Txt::ReadFirst, Txt::ReadFormat, 1, 247, 1,
                         ReadCell::SlaveId, ReadCell::Type, ReadCell::Address, ReadCell::NPoint, ReadCell::PollTime,
                         ReadCell::MaxError, ReadCell::Position, ReadCell::Bit, ReadCell::FormatSnmp};
const RequestRules kWrite{true, Txt::WriteFirst, Txt::WriteFormat, 0, 247, 0,
                          WriteCell::SlaveId, WriteCell::Type, WriteCell::Address, WriteCell::NPoint, WriteCell::PollTime,
                          WriteCell::MaxError, WriteCell::Position, WriteCell::Bit, WriteCell::FormatSnmp};

// Upper bound of both Poll Time and Max Error.
constexpr qint64 MaxTime = 100000000;

// A text that is not a number converts to low - 1 and so always fails. Example: range 1..247 fails
// on "248" and on "abc", which becomes 0.
bool outside(const QString &text, qint64 low, qint64 high)
{
    const qint64 v = IntegerRule::toInt64(text, low - 1);
    return v < low || v > high;
}

// The type as the compile reads it (blanks and letter case aside) is one the table offers;
// any other text would be compiled as a register request nobody picked.
bool knownType(const QString &type, bool writeTable)
{
    // Only surrounding blanks go: " coil status " matches "Coil Status", but "CoilStatus" does
    // not.
    const QString t = type.trimmed();
    for (const QString &item : writeTable ? writeTypes() : readTypes()) {
        if (t.compare(item, Qt::CaseInsensitive) == 0)
            return true;
    }
    return false;
}

// Cell 0 is Enable in both tables; only exactly "Y" counts, so "y" or " Y" is not enabled.
bool enabled(const GridRows::Row &row)
{
    return row.value(0) == QLatin1String("Y");
}

} // namespace

namespace ModbusMasterChecks {

// An unknown type counts as a register. Example: write "Coil Status" gives 1968, read "Input
// Register" 125.
int nPointLimit(const QString &type, bool writeTable)
{
    const bool bits = isBitType(type, writeTable);
    if (writeTable)
        return bits ? 1968 : 123;
    return bits ? 2000 : 125;
}

// The row number is 1-based and the limit is empty for most steps. Example: index 4 gives the
// "Error row " text, "5", the step message, then any limit.
CheckFault rowFault(int table, int index, const RequestFault &f, int errorRowText)
{
    CheckFault fault;
    fault.table = table;
    fault.row = index + 1;
    fault.column = f.cell;
    fault.message = Lang::text(errorRowText) + QString::number(index + 1) + Lang::text(f.text) + f.limit;
    return fault;
}

// Each step returns at once, so later cells of a failing row are not looked at. Type comes before
// NPoint because the NPoint limit depends on it. The Format SNMP fault uses its own entry,
// formatText, rather than an offset from firstText.
RequestFault requestFault(const GridRows::Row &r, const RequestRules &t, int area, bool formatShown)
{
    auto cell = [&r](int i) { return r.value(i); };
    // Builds the fault from the step's offset from firstText, the limit text and the failing cell.
    auto step = [&t](Message m, int c, const QString &limit = {}) { return RequestFault{t.firstText + m, limit, c}; };
    if (outside(cell(t.slaveId), t.slaveLow, t.slaveHigh))
        return step(SlaveId, t.slaveId);
    if (!knownType(cell(t.type), t.write))
        return step(Type, t.type);
    if (outside(cell(t.address), 0, 65535))
        return step(Address, t.address);
    const int points = nPointLimit(cell(t.type), t.write);
    if (outside(cell(t.nPoint), 1, points))
        return step(NPoint, t.nPoint, QString::number(points));
    if (outside(cell(t.pollTime), t.pollLow, MaxTime))
        return step(PollTime, t.pollTime);
    if (outside(cell(t.maxError), 0, MaxTime))
        return step(MaxError, t.maxError);
    // The limit shown is area - 1; with an area of 512 the message ends in "511".
    if (outside(cell(t.position), 0, area - 1))
        return step(Position, t.position, QString::number(area - 1));
    // The bit is picked from 0..7; one that does not convert would be read as bit 0.
    if (isBitType(cell(t.type), t.write) && outside(cell(t.bit), 0, 7))
        return step(Bit, t.bit);
    // Example: Holding Register, Position 500, NPoint 10 gives 500 + 20 - 1 = 519, not below 512,
    // so it fails. Coil Status, Position 511, bit 4, NPoint 8 gives 511 + 11 / 8 = 512, which also
    // fails. The fault points at the Position cell.
    if (lastByte(cell(t.type), cell(t.position), cell(t.nPoint), cell(t.bit), t.write) >= area)
        return step(LastByte, t.position);
    // A format the compile does not know would be compiled as "Byte".
    if (formatShown && !CommonRoutines::isDataType(cell(t.format)))
        return {t.formatText, {}, t.format};
    // text -1: the row passes.
    return {};
}

// Only the first `used` rows are looked at, and never past the end of `rows`. A register type
// takes bit 0 without reading its Bit cell. The first failing test names why the row is skipped,
// listed with its section and 1-based row.
void placeTable(Placement &out, const GridRows::Rows &rows, int used, const RequestRules &rules, int mnemonic,
                const QString &section, const char *areaKey, int areaSize, bool (*skip)(const GridRows::Row &))
{
    for (int i = 0; i < used && i < rows.size(); ++i) {
        const GridRows::Row &row = rows.at(i);
        if (skip && skip(row))
            continue;
        const QString type = row.value(rules.type);
        const bool bits = isBitType(type, rules.write);
        // The optional is empty when the cell does not convert to a 32-bit integer.
        const auto position = IntegerRule::toInt32(row.value(rules.position));
        const auto points = IntegerRule::toInt32(row.value(rules.nPoint));
        const auto bit = bits ? IntegerRule::toInt32(row.value(rules.bit)) : std::optional<qint32>(0);
        QString why;
        if (!knownType(type, rules.write))
            why = QStringLiteral("Type \"%1\" is not a request type").arg(type);
        else if (!position || *position < 0)
            why = QStringLiteral("Position \"%1\" is not a byte of the area").arg(row.value(rules.position));
        else if (!points || *points < 1 || *points > nPointLimit(type, rules.write))
            why = QStringLiteral("NPoint \"%1\" is not a number of points").arg(row.value(rules.nPoint));
        else if (!bit || *bit < 0 || *bit > 7)
            why = QStringLiteral("Bit \"%1\" is not a bit of a byte").arg(row.value(rules.bit));
        if (!why.isEmpty()) {
            out.skipped.append({section, i + 1, why});
            continue;
        }
        PlacedRow placed{QString::fromLatin1(areaKey), areaSize, section, i + 1, {}, -1, 0, row.value(mnemonic).trimmed()};
        if (bits) {
            // Byte count example: bit 3, NPoint 6 gives (3 + 6 - 1) / 8 + 1 = 2 bytes from
            // Position.
            placed.bytes = TablePlacementRules::span(*position, (*bit + *points - 1) / 8 + 1);
            placed.firstBit = *bit;
            placed.bitCount = *points;
            // A single bit is typed Bool; a run of several bits keeps the type given above.
            if (*points == 1)
                placed.type = PlacedType::Bool;
        } else {
            // Two bytes per register: NPoint 10 takes 20 bytes from Position.
            placed.bytes = TablePlacementRules::span(*position, 2 * *points);
        }
        out.rows.append(placed);
    }
}

// Index 0 is the read table with its area areas.in, index 1 the write table with areas.out. Rows
// in use are counted on the Slave ID cell. A default CheckFault means every enabled row passed.
CheckFault check(const Tables &tables, const AreaSizes &areas, bool formatShown)
{
    const GridRows::Rows *lists[] = {&tables.read, &tables.write};
    const RequestRules *rules[] = {&kRead, &kWrite};
    const int sizes[] = {areas.in, areas.out};
    for (int t = 0; t < 2; ++t) {
        const GridRows::Rows &rows = *lists[t];
        const int used = GridRows::rowsInUse(rows, rules[t]->slaveId);
        for (int i = 0; i < used; ++i) {
            if (!enabled(rows.at(i)))
                continue;
            const RequestFault f = requestFault(rows.at(i), *rules[t], sizes[t], formatShown);
            if (f.text >= 0)
                return rowFault(t, i, f, Txt::ErrorRow);
        }
    }
    return {};
}

bool formatShown(int converterType, int snmpMapType)
{
    return hasFormatSnmp(converterType) && snmpMapType == 0;
}

// Reports in this order: unreadable file, incomplete row, then for each table a missing key cell
// before too many rows. The incomplete row's tab name is firstTabText plus its section index, and
// its row is shown 1-based.
QString fileFault(const QString &fileName, const TableFile::ReadResult &file, const QList<const GridRows::Rows *> &tables,
                  int keyCell, const QString &keyAttribute, int firstTabText, int rowLimit)
{
    if (!file.ok())
        return EditorTexts::unreadableFile(fileName, file.error);
    if (!file.complete())
        return EditorTexts::incompleteRow(fileName, Lang::text(firstTabText + file.incompleteSection),
                                          file.incompleteRow + 1, file.incompleteAttribute);
    for (int t = 0; t < tables.size(); ++t) {
        const GridRows::Rows &rows = *tables.at(t);
        // The editor saves the rows in use only: a row without its key cell was changed by hand.
        const int used = GridRows::rowsInUse(rows, keyCell);
        // used + 1 is reported as the row that lacks the key.
        if (used < rows.size())
            return EditorTexts::emptyKeyCell(fileName, Lang::text(firstTabText + t), used + 1, keyAttribute);
        if (rows.size() > rowLimit)
            return EditorTexts::tooManyRows(fileName, Lang::text(firstTabText + t), int(rows.size()), rowLimit);
    }
    return {};
}

// An unreadable file gives an empty placement. Both tables leave out rows that are not enabled.
Placement placeFile(const TableCheckInput &input)
{
    Placement out;
    const ReadResult r = read(input.path);
    if (!r.ok())
        return out;
    // Captures nothing, so it converts to the plain function pointer placeTable takes.
    auto notEnabled = [](const GridRows::Row &row) { return !enabled(row); };
    placeTable(out, r.tables.read, GridRows::rowsInUse(r.tables.read, kRead.slaveId), kRead, ReadCell::Mnemonic,
               QStringLiteral("Modbus_Read"), input.modbusKeys.in, input.modbusAreas.in, notEnabled);
    placeTable(out, r.tables.write, GridRows::rowsInUse(r.tables.write, kWrite.slaveId), kWrite, WriteCell::Mnemonic,
               QStringLiteral("Modbus_Write"), input.modbusKeys.out, input.modbusAreas.out, notEnabled);
    return out;
}

// Messages name the file by its base name only. The key cell is Slave ID, and the row limit is
// Rows for each table.
QString checkFile(const TableCheckInput &input)
{
    const ReadResult r = read(input.path);
    if (r.missing())
        return {};
    const QString fault = fileFault(QFileInfo(input.path).fileName(), r.file, {&r.tables.read, &r.tables.write},
                                    ReadCell::SlaveId, QStringLiteral("Slave_ID"), Txt::ReadTab, Rows);
    if (!fault.isEmpty())
        return fault;
    return check(r.tables, input.modbusAreas, formatShown(input.type, input.snmpMapType)).message;
}

} // namespace ModbusMasterChecks
