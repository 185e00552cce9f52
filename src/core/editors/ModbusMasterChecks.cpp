#include "core/editors/ModbusMasterChecks.h"

#include <QFileInfo>

#include "core/editors/EditorTexts.h"
#include "core/shell/IntegerRule.h"
#include "core/shell/LanguageTable.h"

namespace {

namespace Txt {
constexpr int ErrorRow = 276;
constexpr int ReadFirst = 277, WriteFirst = 286;    // nine messages each, in step order
constexpr int ReadFormat = 909, WriteFormat = 910;
constexpr int ReadTab = 253;
} // namespace Txt

// The steps of a row, as offsets from the first message of its table.
enum Message { SlaveId, Type, Address, NPoint, PollTime, MaxError, Position, Bit, LastByte };

struct TableRules {
    bool write;
    int firstText, formatText;
    int slaveLow, pollLow;
    int bitPoints, registerPoints;
    // Cells of the values checked.
    int slaveId, type, address, nPoint, pollTime, maxError, position, bit, format;
};

using namespace ModbusMasterFiles;

const TableRules kRead{false, Txt::ReadFirst, Txt::ReadFormat, 1, 1, 2000, 125,
                       ReadCell::SlaveId, ReadCell::Type, ReadCell::Address, ReadCell::NPoint, ReadCell::PollTime,
                       ReadCell::MaxError, ReadCell::Position, ReadCell::Bit, ReadCell::FormatSnmp};
const TableRules kWrite{true, Txt::WriteFirst, Txt::WriteFormat, 0, 0, 1968, 123,
                        WriteCell::SlaveId, WriteCell::Type, WriteCell::Address, WriteCell::NPoint, WriteCell::PollTime,
                        WriteCell::MaxError, WriteCell::Position, WriteCell::Bit, WriteCell::FormatSnmp};

constexpr qint64 MaxTime = 100000000;

bool outside(const QString &text, qint64 low, qint64 high)
{
    const qint64 v = IntegerRule::toInt64(text, low - 1);
    return v < low || v > high;
}

struct RowFault {
    int text = -1;          // language entry of the message
    QString limit;          // appended to the message
    int cell = -1;
};

RowFault rowFault(const GridRows::Row &r, const TableRules &t, int area, bool formatShown)
{
    auto cell = [&r](int i) { return r.value(i); };
    auto step = [&t](Message m, int c, const QString &limit = {}) { return RowFault{t.firstText + m, limit, c}; };
    if (outside(cell(t.slaveId), t.slaveLow, 247))
        return step(SlaveId, t.slaveId);
    if (cell(t.type).trimmed().isEmpty())
        return step(Type, t.type);
    if (outside(cell(t.address), 0, 65535))
        return step(Address, t.address);
    const bool bits = isBitType(cell(t.type), t.write);
    const int points = bits ? t.bitPoints : t.registerPoints;
    if (outside(cell(t.nPoint), 1, points))
        return step(NPoint, t.nPoint, QString::number(points));
    if (outside(cell(t.pollTime), t.pollLow, MaxTime))
        return step(PollTime, t.pollTime);
    if (outside(cell(t.maxError), 0, MaxTime))
        return step(MaxError, t.maxError);
    if (outside(cell(t.position), 0, area - 1))
        return step(Position, t.position, QString::number(area - 1));
    if (bits && cell(t.bit).trimmed().isEmpty())
        return step(Bit, t.bit);
    if (lastByte(r, t.write) >= area)
        return step(LastByte, t.position);
    if (formatShown && cell(t.format).trimmed().isEmpty())
        return {t.formatText, {}, t.format};
    return {};
}

bool enabled(const GridRows::Row &row)
{
    return row.value(0) == QLatin1String("Y");
}

} // namespace

namespace ModbusMasterChecks {

CheckFault check(const Tables &tables, const AreaSizes &areas, bool formatShown)
{
    const GridRows::Rows *lists[] = {&tables.read, &tables.write};
    const TableRules *rules[] = {&kRead, &kWrite};
    const int sizes[] = {areas.in, areas.out};
    for (int t = 0; t < 2; ++t) {
        const GridRows::Rows &rows = *lists[t];
        const int used = GridRows::rowsInUse(rows, rules[t]->slaveId);
        for (int i = 0; i < used; ++i) {
            if (!enabled(rows.at(i)))
                continue;
            const RowFault f = rowFault(rows.at(i), *rules[t], sizes[t], formatShown);
            if (f.text < 0)
                continue;
            CheckFault fault;
            fault.table = t;
            fault.row = i + 1;
            fault.column = f.cell;
            fault.message = Lang::text(Txt::ErrorRow) + QString::number(i + 1) + Lang::text(f.text) + f.limit;
            return fault;
        }
    }
    return {};
}

bool formatShown(int converterType, int snmpMapType)
{
    return hasFormatSnmp(converterType) && snmpMapType == 0;
}

QString checkFile(const TableCheckInput &input)
{
    const ReadResult r = read(input.path);
    if (r.missing())
        return {};
    const QString name = QFileInfo(input.path).fileName();
    if (!r.ok())
        return EditorTexts::unreadableFile(name, r.file.error);
    if (!r.file.complete())
        return EditorTexts::incompleteRow(name, Lang::text(Txt::ReadTab + r.file.incompleteSection),
                                          r.file.incompleteRow + 1, r.file.incompleteAttribute);
    const GridRows::Rows *lists[] = {&r.tables.read, &r.tables.write};
    for (int t = 0; t < 2; ++t) {
        const GridRows::Rows &rows = *lists[t];
        // The editor saves the rows in use only: a row without its Slave ID was changed by hand.
        const int used = GridRows::rowsInUse(rows, ReadCell::SlaveId);
        if (used < rows.size())
            return EditorTexts::emptyKeyCell(name, Lang::text(Txt::ReadTab + t), used + 1, QStringLiteral("Slave_ID"));
        if (rows.size() > Rows)
            return EditorTexts::tooManyRows(name, Lang::text(Txt::ReadTab + t), int(rows.size()), Rows);
    }
    return check(r.tables, input.modbusAreas, formatShown(input.type, input.snmpMapType)).message;
}

} // namespace ModbusMasterChecks
