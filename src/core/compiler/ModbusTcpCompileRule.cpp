/*
 * Compiles the two Modbus TCP families: fillMaster and fillSlave write their own constants, call
 * fillCommon for what both share, then add their own ParGen.xml values. The master also builds the
 * access table: buildAccessTable walks the read and write sections of the master's access file and
 * has record turn each row into a 32-byte record in a zero-filled 30720-byte image, which
 * fillMaster stores as a bank section and counts at offset 72 of both blocks. ParGen.xml values
 * are written only when the file exists; the access table is built either way.
 */
#include "core/compiler/ModbusTcpCompileRule.h"

#include <array>

#include "core/compiler/AddressFields.h"
#include "core/compiler/CompileContext.h"
#include "core/compiler/CompileTable.h"
#include "core/compiler/ImageBytes.h"
#include "core/compiler/ModbusMasterCompileRule.h"
#include "core/compiler/ProfinetSideStep.h"
#include "core/compiler/SnmpAgentFields.h"
#include "core/editors/ModbusMasterFiles.h"
#include "core/editors/ModbusTcpMasterFiles.h"
#include "core/params/SnmpMapType.h"
#include "core/shell/CommonRoutines.h"
#include "core/shell/VariantCatalogue.h"

namespace {

const QLatin1StringView kIpAddress("IP_Address"), kPort("Port"), kSlaveId("Slave_ID"), kType("Type"),
    kAddress("Address"), kNPoint("NPoint"), kPollTime("PollTime"), kMaxError("MaxError"), kPosition("Position"),
    kBit("Bit"), kForceF16("Force_F16"), kFormat("Format_SNMP");

// Size in bytes of each exchange area on the SNMP agent types, written at 116 and 120 in place of
// the ParGen.xml sizes.
constexpr quint32 FixedArea = 1024;

// The address of a slave device as the record keeps it: first octet most significant.
bool ipAddress(const CompileTable::Row &row, quint32 &value, QString *error)
{
    std::array<quint8, 4> octets{};
    const QString text = row.text(kIpAddress);
    if (!row.has(kIpAddress) || CommonRoutines::parseIpv4(text, octets)) {
        if (error)
            *error = row.has(kIpAddress)
                         ? QStringLiteral("%1: the attribute \"%2\" is not an IPv4 address: \"%3\".")
                               .arg(row.where(), kIpAddress, text)
                         : QStringLiteral("%1: the attribute \"%2\" is missing.").arg(row.where(), kIpAddress);
        return false;
    }
    value = quint32(octets[0]) << 24 | quint32(octets[1]) << 16 | quint32(octets[2]) << 8 | octets[3];
    return true;
}

// One record from a row; false with the message when a required value is wrong.
bool record(const CompileTable::Row &row, bool write, bool format, QByteArray &out, int at, QString *error)
{
    // Values are checked in this order: IP address, Slave_ID, Address, NPoint, Type, PollTime,
    // MaxError, Position and, for bit requests, Bit. The first failure's message is returned and
    // nothing is written for the row.
    quint32 ip = 0;
    qint32 slaveId = 0, address = 0, nPoint = 0, position = 0, bit = 0;
    qint64 pollTime = 0, maxError = 0;
    if (!ipAddress(row, ip, error) || !row.required(kSlaveId, slaveId, error)
        || !row.required(kAddress, address, error) || !row.required(kNPoint, nPoint, error))
        return false;
    if (!row.has(kType)) {
        if (error)
            *error = QStringLiteral("%1: the attribute \"%2\" is missing.").arg(row.where(), kType);
        return false;
    }
    // Force_F16 counts only on write requests, so a read row with it set still gets codes 1 to 4.
    const quint8 code =
        ModbusMasterCompileRule::functionCode(row.text(kType), write, nPoint, write && row.yes(kForceF16));
    const bool bits = ModbusMasterCompileRule::bitFunction(code);
    if (!row.required64(kPollTime, pollTime, error) || !row.required64(kMaxError, maxError, error)
        || !row.required(kPosition, position, error))
        return false;
    // The editor leaves the Start Bit of a register request empty: only bit requests need it.
    if (bits) {
        if (!row.required(kBit, bit, error))
            return false;
    } else {
        bit = row.intOr(kBit, 0);
    }

    // Record layout: position 0, bit 2, poll time 4, slave 8, function code 9, address 10, points
    // 12, port 14, IP 16, max errors 24, format 28, data bytes 30, flags 31; bytes 20..23 and 29
    // are never written and stay zero from the zero-filled table.
    ImageBytes::put16(out, at + 0, quint32(position));
    ImageBytes::put16(out, at + 2, quint32(bit));
    ImageBytes::put32(out, at + 4, quint32(pollTime));
    ImageBytes::put8(out, at + 8, quint32(slaveId));
    ImageBytes::put8(out, at + 9, code);
    ImageBytes::put16(out, at + 10, quint32(address));
    ImageBytes::put16(out, at + 12, quint32(nPoint));
    const std::optional<qint32> port = row.optInt(kPort);
    // A Port that optInt yields no value for gives DefaultPort, 502.
    ImageBytes::put16(out, at + 14, port ? quint32(*port) : ModbusTcpCompileRule::DefaultPort);
    ImageBytes::put32(out, at + 16, ip);
    ImageBytes::put32(out, at + 24, quint32(maxError));
    ImageBytes::put8(out, at + 28, format ? ModbusMasterCompileRule::formatCode(row.text(kFormat)) : 0u);
    // Example: a coil read of 10 points (code 1) gives (10 + 7) / 8 = 2 data bytes; a
    // holding-register read of 10 points gives 20.
    ImageBytes::put8(out, at + 30, ModbusMasterCompileRule::dataBytes(code, nPoint));
    ImageBytes::put8(out, at + 31, ModbusMasterCompileRule::requestFlags(row, write));
    return true;
}

// An area size from ParGen.xml: outside the usable sizes it counts as missing.
quint32 area(const CompileParGen &p, const QString &key)
{
    return quint32(ModbusMasterFiles::usableArea(p.value(key, ModbusMasterFiles::DefaultArea)));
}

// What both families share: the constants every type writes, the PROFINET side, the Modbus
// TCP side's addresses, the sizes, the diagnostic address (`diagnostic`: the type reports
// it) and the SNMP agent's fields of the base block. `keys` is "Modbus_TCP_Master_" or
// "Modbus_TCP_Slave_", `sizeKeys` "MODBUS_TCP_MASTER_NB_" or "MODBUS_TCP_Slave_NB_".
void fillCommon(CompileContext &context, const QString &keys, const QString &sizeKeys, bool diagnostic)
{
    // Both blocks get the type's application port at 52 and zero at option bytes 97 and 99; a
    // caller that needs nonzero options writes them after this returns.
    const bool snmp = VariantCatalogue::record(context.type()).snmpAgent;
    ParamBlock &base = context.block(BlockId::Base);
    ParamBlock &ext = context.block(BlockId::Extended);
    const quint32 applicationPort = quint32(VariantCatalogue::record(context.type()).applicationPort);
    for (ParamBlock *b : {&base, &ext}) {
        b->put16(52, applicationPort);
        b->put8(97, 0);
        b->put8(99, 0);
    }
    base.put8(98, 0);
    if (snmp) {
        for (ParamBlock *b : {&base, &ext}) {
            b->put32(116, FixedArea);
            b->put32(120, FixedArea);
        }
    }
    // Without a diagnostic address the fields are zeroed even when ParGen.xml is missing; with one
    // they are written only from ParGen.xml below.
    if (!diagnostic) {
        base.put16(300, 0);
        ext.put16(384, 0);
    }

    ProfinetSide side;
    side.writesPort = false;    // these types keep 0 there, written below
    if (snmp)
        side.stationName = {};  // the name of station is the SNMP agent's
    ProfinetSideStep::fill(context, side);
    // Written after the PROFINET step, so these zeros stand whatever that step leaves at 104.
    base.put16(104, 0);
    ext.put16(104, 0);

    const CompileParGen &p = context.parGen();
    // Runs before the ParGen.xml check, so SnmpAgentFields::write is called even without the file.
    if (snmp)
        SnmpAgentFields::write(p, base, SnmpAgentOffsets::baseBlock());
    if (!p.exists())
        return;
    AddressFields::put(base, 304, p, keys, AddressFields::profinet());
    AddressFields::put(ext, 388, p, keys, AddressFields::profinet());
    // SNMP types keep FixedArea from above; the others take the sizes at sizeKeys + "IN" and
    // "OUT", e.g. MODBUS_TCP_MASTER_NB_IN.
    if (!snmp) {
        const quint32 in = area(p, sizeKeys + QStringLiteral("IN"));
        const quint32 out = area(p, sizeKeys + QStringLiteral("OUT"));
        for (ParamBlock *b : {&base, &ext}) {
            b->put32(116, in);
            b->put32(120, out);
        }
    }
    if (diagnostic) {
        const quint32 address =
            p.plusOneWhen(QStringLiteral("PROFINET_ENABLE_DIAGNOSTIC"), QStringLiteral("PROFINET_DIAGNOSTIC_ADDRESS"));
        base.put16(300, address);
        ext.put16(384, address);
    }
}

} // namespace

namespace ModbusTcpCompileRule {

// Section 0 holds reads and section 1 writes, so reads come first and `s == 1` marks a write. Once
// Records rows are taken, the inner break ends the section and the first row of the next one
// breaks again, so further rows are dropped without an error. Any bad row ends the build and
// `table` is left untouched.
bool buildAccessTable(const QString &projectFolder, bool format, AccessTable *table, QString *error)
{
    const CompileTable file = CompileTable::read(projectFolder, ModbusTcpMasterFiles::fileName());
    if (file.unreadable()) {
        if (error)
            *error = file.error();
        return false;
    }
    const TableRegistration &r = ModbusTcpMasterFiles::registration();
    QByteArray bytes(TableSize, '\0');
    int count = 0;
    for (int s = 0; s < 2; ++s) {
        for (const CompileTable::Row &row : file.section(QString::fromLatin1(r.sections.at(s).element))) {
            if (count == Records)
                break;
            if (!record(row, s == 1, format, bytes, count * RecordSize, error))
                return false;
            ++count;
        }
    }
    table->count = count;
    table->bytes = bytes;
    return true;
}

bool fillMaster(CompileContext &context, QString *error)
{
    const int type = context.type();
    const bool snmp = VariantCatalogue::record(type).snmpAgent;
    ParamBlock &base = context.block(BlockId::Base);
    ParamBlock &ext = context.block(BlockId::Extended);

    // Constants, written whether or not ParGen.xml exists.
    base.put8(96, snmp ? 3 : 0);
    ext.put8(96, snmp ? 3 : 0);
    // The base block takes one of two constants by whether the type is an SNMP agent, the extended
    // block always 0x80000, each at both 76 and 196.
    const quint32 table = snmp ? 0x68800 : 0x58000;
    base.put32(76, table);
    base.put32(196, table);
    ext.put32(76, 0x80000);
    ext.put32(196, 0x80000);
    fillCommon(context, QStringLiteral("Modbus_TCP_Master_"), QStringLiteral("MODBUS_TCP_MASTER_NB_"), !snmp);

    const CompileParGen &p = context.parGen();
    if (p.exists()) {
        const quint32 timeout = quint32(p.value64(QStringLiteral("Modbus_TCP_Master_TimeOut"), 1000));
        const quint32 delay = quint32(p.value64(QStringLiteral("Modbus_TCP_Master_Cyclic"), 100));
        for (ParamBlock *b : {&base, &ext}) {
            b->put32(32, timeout);
            b->put32(36, delay);
        }
    }

    // "Format_SNMP" is compiled only with the fixed map (map type 0).
    const bool format = ModbusTcpMasterFiles::hasFormatSnmp(type) && SnmpMapType::of(type, p.keys()) == 0;
    AccessTable access;
    // Built whether or not ParGen.xml exists; on failure the blocks keep what was already written
    // and the error comes from the file or the failing row.
    if (!buildAccessTable(context.projectFolder(), format, &access, error))
        return false;
    base.put32(72, quint32(access.count));
    ext.put32(72, quint32(access.count));
    context.setSection(BankSection::ModbusTcpAccessTable, access.bytes);
    return true;
}

bool fillSlave(CompileContext &context, QString *)
{
    const bool snmp = VariantCatalogue::record(context.type()).snmpAgent;
    ParamBlock &base = context.block(BlockId::Base);
    ParamBlock &ext = context.block(BlockId::Extended);

    // Written before fillCommon, which leaves offset 96 alone, so 66 stays on the non-SNMP slave
    // types.
    base.put8(96, snmp ? 0 : 66);
    ext.put8(96, snmp ? 0 : 66);
    fillCommon(context, QStringLiteral("Modbus_TCP_Slave_"), QStringLiteral("MODBUS_TCP_Slave_NB_"), false);
    // The slave options start with 0x40 in the extended block, also without ParGen.xml.
    ext.put8(97, 0x40);

    const CompileParGen &p = context.parGen();
    if (snmp) {
        // The extended block keeps the agent's fields too, its name of station at 80..95.
        SnmpAgentOffsets offsets = SnmpAgentOffsets::extendedBlock();
        // -1 keeps SnmpAgentFields from writing a station name; the name is written directly at 80
        // with the agent's key and default, and only when ParGen.xml exists.
        offsets.stationName = -1;
        SnmpAgentFields::write(p, ext, offsets);
        if (p.exists())
            ext.putText(80, SnmpAgentFields::NameWidth, p.text(offsets.stationKey, offsets.stationDefault));
    }
    if (!p.exists())
        return true;
    const quint32 port = quint32(p.value(QStringLiteral("Modbus_TCP_Slave_Port"), 502));
    base.put16(54, port);
    ext.put16(54, port);
    const bool inputRegisters = p.isOn(QStringLiteral("Modbus_TCP_Slave_READ_INPUT_REG"));
    base.put16(58, inputRegisters ? 1 : 0);
    // Example: SNMP type, input registers off, swap on: base 97 = 0x08, extended 97 = 0x48; with
    // input registers on, extended 97 = 0x08 and base 58 = 1.
    quint32 options = inputRegisters ? 0 : 0x40;
    // Only the SNMP agent type swaps the bytes of its registers.
    if (snmp && p.isOn(QStringLiteral("Modbus_TCP_Slave_SWAPBYTES"))) {
        base.put8(97, 0x08);
        options |= 0x08;
    }
    ext.put8(97, options);
    return true;
}

} // namespace ModbusTcpCompileRule
