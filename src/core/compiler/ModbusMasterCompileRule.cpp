/*
 * Compiles a Modbus master project into the base and extended parameter blocks and the access
 * table section. fill writes the mode constants first, then runs the PROFINET side step, then
 * writes the SNMP agent fields on SNMP types, then calls readParGen, which ORs its settings into
 * bytes the constants already hold, so this order must stay. buildAccessTable turns the enabled
 * read and write requests of the requests file into records, reads first. The count of those
 * records goes to byte 72 of both blocks.
 */
#include "core/compiler/ModbusMasterCompileRule.h"

#include <iterator>

#include "core/compiler/CompileContext.h"
#include "core/compiler/CompileTable.h"
#include "core/compiler/ImageBytes.h"
#include "core/compiler/ProfinetSideStep.h"
#include "core/compiler/SnmpAgentFields.h"
#include "core/editors/ModbusMasterFiles.h"
#include "core/params/SnmpMapType.h"
#include "core/shell/VariantCatalogue.h"

namespace {

// The fields every type of the family takes from ParGen.xml, and those of the PROFINET types.
void readParGen(const CompileParGen &p, bool profinet, ParamBlock &base, ParamBlock &ext)
{
    // The serial bit is set only when the text is exactly "0"; a missing key gives empty text and
    // 0.
    const quint32 serial = p.text(QStringLiteral("MODBUS_MASTER_SERIAL"), QString()) == QLatin1String("0") ? 1u : 0u;
    // The mode constants already sit in these bytes: the settings are added to them.
    base.put8(97, base.get8(97) | serial);
    ext.put32(1520, ext.get32(1520) | serial);

    // A missing key gives index 7, which is 115200.
    const quint32 rate = ModbusMasterCompileRule::bitRate(p.value(QStringLiteral("MODBUS_MASTER_BAUDRATE"), 7));
    base.put32(12, rate);
    base.put32(60, rate);
    for (int offset : {400, 412, 416})
        ext.put32(offset, rate);

    const quint32 parity = quint32(p.value(QStringLiteral("MODBUS_MASTER_PARITY"), 0));
    base.put16(18, parity);
    base.put16(66, parity);
    for (int offset : {424, 427, 428})
        ext.put8(offset, parity);

    // Read as 64-bit values and cut to 32 bits, with 1000 and 100 as defaults.
    const quint32 timeout = quint32(p.value64(QStringLiteral("MODBUS_MASTER_TIMEOUT"), 1000));
    const quint32 delay = quint32(p.value64(QStringLiteral("MODBUS_MASTER_CYCLICDELAY"), 100));
    for (ParamBlock *b : {&base, &ext}) {
        b->put32(32, timeout);
        b->put32(36, delay);
    }

    if (!profinet)
        return;

    // A stop value of 1 is stored as 2; any other value is stored unchanged.
    qint32 stop = p.value(QStringLiteral("MODBUS_MASTER_STOPBITS"), 0);
    if (stop == 1)
        stop = 2;
    base.put32(20, quint32(stop));
    base.put32(68, quint32(stop));
    for (int offset : {430, 433, 434})
        ext.put8(offset, quint32(stop));

    const quint32 in = quint32(p.value64(QStringLiteral("MODBUS_MASTER_NB_IN"), ModbusMasterFiles::DefaultArea));
    const quint32 out = quint32(p.value64(QStringLiteral("MODBUS_MASTER_NB_OUT"), ModbusMasterFiles::DefaultArea));
    for (ParamBlock *b : {&base, &ext}) {
        b->put32(116, in);
        b->put32(120, out);
    }

    quint32 options = 0;
    // Each option sets one bit in the base word at 58 and another bit elsewhere in the extended
    // block.
    if (p.isOn(QStringLiteral("MODBUS_MASTER_ENABLE_POLL"))) {
        options |= 0x0008;
        ext.put8(97, ext.get8(97) | 0x80);
    }
    if (p.isOn(QStringLiteral("MODBUS_MASTER_CLEAR_DATA"))) {
        options |= 0x0400;
        ext.put32(1520, ext.get32(1520) | 0x20);
    }
    base.put16(58, options);
    if (p.isOn(QStringLiteral("MODBUS_MASTER_ENABLE_MODE"))) {
        base.put8(98, base.get8(98) | 0x40);
        ext.put8(98, ext.get8(98) | 0x40);
    }

    const quint32 diagnostic =
        p.plusOneWhen(QStringLiteral("PROFINET_ENABLE_DIAGNOSTIC"), QStringLiteral("PROFINET_DIAGNOSTIC_ADDRESS"));
    base.put16(300, diagnostic);
    ext.put16(384, diagnostic);
    const quint32 polls =
        p.plusOneWhen(QStringLiteral("PROFINET_ENABLE_MODBUS_POLLS"), QStringLiteral("PROFINET_MODBUS_POLLS_ADDRESS"));
    base.put32(436, polls);
    ext.put32(1696, polls);
}

const QLatin1StringView kSlaveId("Slave_ID"), kType("Type"), kAddress("Address"), kNPoint("NPoint"),
    kPollTime("PollTime"), kMaxError("MaxError"), kPosition("Position"), kBit("Bit"), kEnable("Enable"),
    kSwap("Swap"), kSwapWord("Swap_Word"), kOnChange("OnChange"), kForceF16("Force_F16"), kFormat("Format_SNMP");

// The serial master's function code: a read request of any other type asks for input
// registers, a write request of any other type writes holding registers.
quint8 serialFunctionCode(const QString &type, bool write, qint32 nPoint, bool forceF16)
{
    // Example: an "Input Status" write gets 0 here, so it writes holding registers: 6 for one
    // point without Force_F16, else 16.
    const quint8 code = ModbusMasterCompileRule::functionCode(type, write, nPoint, forceF16);
    if (code != 0)
        return code;
    if (!write)
        return 4;
    return nPoint == 1 && !forceF16 ? 6 : 16;
}

// One record from a taken request; false with the message when a required value is wrong.
bool record(const CompileTable::Row &row, bool write, bool readFormat, QByteArray &out, int at, QString *error)
{
    // Every required value is checked before any byte is written. "Bit" is required only for bit
    // types, and the type text is needed to decide that.
    qint32 slaveId = 0, address = 0, nPoint = 0, position = 0, bit = 0;
    qint64 pollTime = 0, maxError = 0;
    if (!row.required(kSlaveId, slaveId, error) || !row.required(kAddress, address, error)
        || !row.required(kNPoint, nPoint, error))
        return false;
    if (!row.has(kType)) {
        if (error)
            *error = QStringLiteral("%1: the attribute \"%2\" is missing.").arg(row.where(), kType);
        return false;
    }
    const QString type = row.text(kType);
    const bool bits = ModbusMasterFiles::isBitType(type, write);
    if (!row.required64(kPollTime, pollTime, error) || !row.required64(kMaxError, maxError, error)
        || !row.required(kPosition, position, error) || (bits && !row.required(kBit, bit, error)))
        return false;

    // Force_F16 counts only for writes.
    const quint8 code = serialFunctionCode(type, write, nPoint, write && row.yes(kForceF16));

    // Bytes 14–23 and 29 are never written and keep the zeros of the table buffer.
    ImageBytes::put16(out, at + 0, quint32(position));
    ImageBytes::put16(out, at + 2, bits ? quint32(bit) : 0u);
    ImageBytes::put32(out, at + 4, quint32(pollTime));
    ImageBytes::put8(out, at + 8, quint32(slaveId));
    ImageBytes::put8(out, at + 9, code);
    ImageBytes::put16(out, at + 10, quint32(address));
    ImageBytes::put16(out, at + 12, quint32(nPoint));
    ImageBytes::put32(out, at + 24, quint32(maxError));
    ImageBytes::put8(out, at + 28, readFormat ? ModbusMasterCompileRule::formatCode(row.text(kFormat)) : 0u);
    ImageBytes::put8(out, at + 30, ModbusMasterCompileRule::dataBytes(code, nPoint));
    ImageBytes::put8(out, at + 31, ModbusMasterCompileRule::requestFlags(row, write));
    return true;
}

} // namespace

namespace ModbusMasterCompileRule {

quint32 bitRate(qint32 index)
{
    // Index 3 and any unknown index give 9600.
    switch (index) {
    case 0: return 1200;
    case 1: return 2400;
    case 2: return 4800;
    case 4: return 19200;
    case 5: return 38400;
    case 6: return 57600;
    case 7: return 115200;
    case 8: return 230400;
    case 9: return 500000;
    case 10: return 625000;
    default: return 9600;
    }
}

quint8 functionCode(const QString &type, bool write, qint32 nPoint, bool forceF16)
{
    // Case and surrounding spaces are ignored. Coils use 1, 5 or 15, and holding registers use 3,
    // 6 or 16. Force_F16 turns a one-point write into the multiple form. Writes of any other type
    // give 0.
    const QString t = type.trimmed().toUpper();
    const bool single = nPoint == 1 && !forceF16;
    if (t == QLatin1String("COIL STATUS"))
        return write ? (single ? 5 : 15) : 1;
    if (t == QLatin1String("HOLDING REGISTER"))
        return write ? (single ? 6 : 16) : 3;
    if (write)
        return 0;
    if (t == QLatin1String("INPUT STATUS"))
        return 2;
    if (t == QLatin1String("INPUT REGISTER"))
        return 4;
    return 0;
}

bool bitFunction(quint8 functionCode)
{
    return functionCode == 1 || functionCode == 2 || functionCode == 5 || functionCode == 15;
}

quint8 dataBytes(quint8 functionCode, qint32 nPoint)
{
    // For bit functions this is the bytes needed to hold nPoint bits, e.g. 10 coils → 2. Otherwise
    // it is 2 per point of nPoint's low byte, e.g. 10 → 20. A result above 255 keeps only its low
    // byte: 200 registers → 400 → 144.
    return quint8(bitFunction(functionCode) ? (quint32(nPoint) + 7u) / 8u : 2u * (quint32(nPoint) & 0xFFu));
}

quint8 requestFlags(const CompileTable::Row &row, bool write)
{
    quint8 flags = 0;
    // OnChange counts only for writes, ignoring case and spaces; Swap and Swap_Word count for both
    // directions.
    if (write && row.text(kOnChange).trimmed().toUpper() == QLatin1String("Y"))
        flags |= 0x01;
    if (row.yes(kSwap))
        flags |= 0x04;
    if (row.yes(kSwapWord))
        flags |= 0x08;
    return flags;
}

quint8 formatCode(const QString &text)
{
    // The code is the index of the name in this list, matched without regard to case. An unknown
    // text gives 0, the same as "BYTE".
    static const char *const names[] = {"BYTE",        "INT 1 BYTE",          "INT 2 BYTES",
                                        "INT 4 BYTES", "INT 8 BYTES",         "OCTET STRING",
                                        "FLOAT TO INT 1 BYTE", "FLOAT TO INT 2 BYTES", "FLOAT TO INT 4 BYTES",
                                        "FLOAT TO INT 8 BYTES"};
    const QString upper = text.toUpper();
    for (int i = 0; i < int(std::size(names)); ++i) {
        if (upper == QLatin1StringView(names[i]))
            return quint8(i);
    }
    return 0;
}

bool buildAccessTable(const QString &projectFolder, bool readFormat, bool writeFormat, AccessTable *table,
                      QString *error)
{
    const CompileTable file = CompileTable::read(projectFolder, ModbusMasterFiles::fileName());
    // Only a file that cannot be read is an error; the table is read first so nothing is built on
    // failure.
    if (file.unreadable()) {
        if (error)
            *error = file.error();
        return false;
    }
    const TableRegistration &r = ModbusMasterFiles::registration();
    QByteArray bytes(MaxRequests * RecordSize, '\0');
    int count = 0;
    // Section 0 supplies read requests and section 1 write requests, so all reads come before all
    // writes.
    for (int s = 0; s < 2; ++s) {
        const bool write = s == 1;
        for (const CompileTable::Row &row : file.section(QString::fromLatin1(r.sections.at(s).element))) {
            // Requests beyond MaxRequests are dropped without an error.
            if (count == MaxRequests)
                break;
            // A missing Enable counts as taken.
            if (row.has(kEnable) && row.text(kEnable) != QLatin1String("Y"))
                continue;
            if (!record(row, write, write ? writeFormat : readFormat, bytes, count * RecordSize, error))
                return false;
            ++count;
        }
    }
    // The table is cut to the records written; with no request the section is empty and the count
    // is 0.
    bytes.truncate(count * RecordSize);
    table->count = count;
    table->bytes = bytes;
    return true;
}

bool fill(CompileContext &context, QString *error)
{
    const int type = context.type();
    const bool snmp = VariantCatalogue::record(type).snmpAgent;
    const bool profinet = !snmp;
    ParamBlock &base = context.block(BlockId::Base);
    ParamBlock &ext = context.block(BlockId::Extended);

    // Constants, written whether or not ParGen.xml exists.
    base.put16(58, 0);
    // Both blocks get these four mode bytes, which readParGen later ORs its flags into.
    const quint8 mode[4] = {quint8(profinet ? 2 : 0), quint8(profinet ? 16 : 0), 0, 0};
    for (int i = 0; i < 4; ++i) {
        base.put8(96 + i, mode[i]);
        ext.put8(96 + i, mode[i]);
    }
    if (profinet) {
        base.put16(52, 5000);
        ext.put16(52, 5000);
    } else {
        // The SNMP agent types exchange fixed 1024-byte areas.
        for (ParamBlock *b : {&base, &ext}) {
            b->put32(116, ModbusMasterFiles::FixedArea);
            b->put32(120, ModbusMasterFiles::FixedArea);
        }
    }

    ProfinetSide side;
    side.port = 10001;
    // SNMP types get an empty station name from the side step, and their SNMP fields are written
    // afterwards.
    if (snmp)
        side.stationName = {};
    ProfinetSideStep::fill(context, side);
    const CompileParGen &p = context.parGen();
    if (snmp) {
        // No PROFINET port on these types; their name of station is the SNMP agent's.
        base.put16(104, 0);
        ext.put16(104, 0);
        SnmpAgentFields::write(p, base, SnmpAgentOffsets::baseBlock());
        SnmpAgentFields::write(p, ext, SnmpAgentOffsets::extendedBlock());
    }
    if (p.exists())
        readParGen(p, profinet, base, ext);

    // "Format_SNMP" is compiled only with the fixed map (map type 0).
    const bool format = ModbusMasterFiles::hasFormatSnmp(type) && SnmpMapType::of(type, p.keys()) == 0;
    AccessTable table;
    if (!buildAccessTable(context.projectFolder(), format, format, &table, error))
        return false;
    base.put32(72, quint32(table.count));
    ext.put32(72, quint32(table.count));
    context.setSection(BankSection::ModbusAccessTable, table.bytes);
    return true;
}

} // namespace ModbusMasterCompileRule
