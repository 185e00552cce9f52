/*
 * Data check and placement of the TCP Modbus master access file, built on the serial master's
 * request steps. Each row first passes its IP address and port steps, then
 * ModbusMasterChecks::requestFault with this file's cells and texts. Rows in use are counted on
 * the IP address cell, and every row in use is checked and placed, since no Enable cell is read
 * here. checkFile passes a missing file, reports fileFault's findings with IP_Address as the key,
 * then runs check.
 */
#include "core/editors/ModbusTcpMasterChecks.h"

#include <QFileInfo>
#include <array>

#include "core/editors/ModbusMasterChecks.h"
#include "core/shell/CommonRoutines.h"
#include "core/shell/IntegerRule.h"

namespace {

namespace Txt {
constexpr int ReadTab = 660;
constexpr int ErrorRow = 687;
// Eleven per table: IP address, port and the nine request steps, so WriteFirst is ReadFirst + 11.
constexpr int ReadFirst = 688, WriteFirst = 699;    // eleven messages each, in step order
constexpr int ReadFormat = 909, WriteFormat = 910;
} // namespace Txt

// The steps before the request steps, as offsets from the first message of a table; the
// request steps' messages follow them.
enum Message { IpAddress, Port, RequestSteps };

using namespace ModbusTcpMasterFiles;
using ModbusMasterChecks::RequestFault;
using ModbusMasterChecks::RequestRules;

// firstText skips past the IP address and port messages. Slave ID takes 0..255 in both tables;
// Poll Time starts at 1 for reading and 0 for writing.
const RequestRules kRead{false, Txt::ReadFirst + RequestSteps, Txt::ReadFormat, 0, 255, 1,
                         ReadCell::SlaveId, ReadCell::Type, ReadCell::Address, ReadCell::NPoint, ReadCell::PollTime,
                         ReadCell::MaxError, ReadCell::Position, ReadCell::Bit, ReadCell::FormatSnmp};
const RequestRules kWrite{true, Txt::WriteFirst + RequestSteps, Txt::WriteFormat, 0, 255, 0,
                          WriteCell::SlaveId, WriteCell::Type, WriteCell::Address, WriteCell::NPoint, WriteCell::PollTime,
                          WriteCell::MaxError, WriteCell::Position, WriteCell::Bit, WriteCell::FormatSnmp};

// firstText is the table's first message, the IP address one; the request steps take theirs from
// rules.firstText.
RequestFault requestFault(const GridRows::Row &row, const RequestRules &rules, int firstText, int area, bool formatShown)
{
    std::array<quint8, 4> address{};
    // Both tables hold the address and the port in their first two cells.
    if (CommonRoutines::parseIpv4(row.value(ReadCell::IpAddress), address))
        return {firstText + IpAddress, {}, ReadCell::IpAddress};
    // A port that is not a number converts to -1 and fails; 0..65535 passes.
    const qint64 port = IntegerRule::toInt64(row.value(ReadCell::Port), -1);
    if (port < 0 || port > 65535)
        return {firstText + Port, {}, ReadCell::Port};
    return ModbusMasterChecks::requestFault(row, rules, area, formatShown);
}

} // namespace

namespace ModbusTcpMasterChecks {

CheckFault check(const Tables &tables, const AreaSizes &areas, bool formatShown)
{
    const GridRows::Rows *lists[] = {&tables.read, &tables.write};
    const RequestRules *rules[] = {&kRead, &kWrite};
    const int firstTexts[] = {Txt::ReadFirst, Txt::WriteFirst};
    const int sizes[] = {areas.in, areas.out};
    for (int t = 0; t < 2; ++t) {
        const GridRows::Rows &rows = *lists[t];
        // Cell 0 is the IP address in both tables, so ReadCell::IpAddress keys the write table
        // too.
        const int used = GridRows::rowsInUse(rows, ReadCell::IpAddress);
        for (int i = 0; i < used; ++i) {
            const RequestFault f = requestFault(rows.at(i), *rules[t], firstTexts[t], sizes[t], formatShown);
            if (f.text >= 0)
                return ModbusMasterChecks::rowFault(t, i, f, Txt::ErrorRow);
        }
    }
    return {};
}

Placement placeFile(const TableCheckInput &input)
{
    Placement out;
    const ReadResult r = read(input.path);
    if (!r.ok())
        return out;
    // No skip function is passed, so every row in use is placed or listed as skipped.
    ModbusMasterChecks::placeTable(out, r.tables.read, GridRows::rowsInUse(r.tables.read, ReadCell::IpAddress), kRead,
                                   ReadCell::Mnemonic, QStringLiteral("Modbus_Read"), input.modbusKeys.in, input.modbusAreas.in);
    ModbusMasterChecks::placeTable(out, r.tables.write, GridRows::rowsInUse(r.tables.write, WriteCell::IpAddress), kWrite,
                                   WriteCell::Mnemonic, QStringLiteral("Modbus_Write"), input.modbusKeys.out, input.modbusAreas.out);
    return out;
}

QString checkFile(const TableCheckInput &input)
{
    const ReadResult r = read(input.path);
    if (r.missing())
        return {};
    const QString fault =
        ModbusMasterChecks::fileFault(QFileInfo(input.path).fileName(), r.file, {&r.tables.read, &r.tables.write},
                                      ReadCell::IpAddress, QStringLiteral("IP_Address"), Txt::ReadTab, Rows);
    if (!fault.isEmpty())
        return fault;
    return check(r.tables, input.modbusAreas, ModbusMasterChecks::formatShown(input.type, input.snmpMapType)).message;
}

} // namespace ModbusTcpMasterChecks
