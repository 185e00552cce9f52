/*
 * Fills the CAN family's base and extended parameter blocks and builds its frame-table section.
 * `fill` first writes the constant fields. `readParGen` then writes the values from ParGen.xml
 * when that file exists, and the SNMP agent texts are added for the SNMP types. Last, the frame
 * table is read and its record count goes to offset 112 of both blocks. Most fields go to the same
 * offset in both blocks, while the diagnostic, station name and polls sit at other offsets in the
 * extended block. The bounds of the table's data areas come from the PROFINET_NB_IN and
 * PROFINET_NB_OUT keys.
 */
#include "core/compiler/CanCompileRule.h"

#include <iterator>

#include "core/compiler/CanFrameTable.h"
#include "core/compiler/CompileContext.h"
#include "core/compiler/SnmpAgentFields.h"
#include "core/editors/CanFrameChecks.h"
#include "core/shell/VariantCatalogue.h"

namespace {

bool snmpAgent(int type)
{
    return VariantCatalogue::record(type).snmpAgent;
}

// A value that means "this function is on" when it is not zero: the address plus one when
// the switch is on and the address converts, else 0.
quint32 plusOneWhen(const CompileParGen &p, const QString &switchKey, const QString &valueKey)
{
    // A switch that is off gives 0 whatever the address is. An address of 0 with the switch on
    // gives 1, so 0 stays free to mean off; for example, address 10 is stored as 11.
    if (!p.isOn(switchKey))
        return 0;
    const auto v = p.optValue(valueKey);
    // A switch that is on with no convertible address also gives 0, the same as off.
    return v ? quint32(*v) + 1u : 0u;
}

void readParGen(const CompileParGen &p, int type, ParamBlock &base, ParamBlock &ext)
{
    // The default list position 9 lies past the nine rates (positions 0..8), so `bitRate` gives
    // 1000000.
    const quint32 rate = CanCompileRule::bitRate(p.value(QStringLiteral("CAN_BAUDRATE"), 9));
    base.put32(0, rate);
    ext.put32(0, rate);
    // The extended block holds the rate twice, at offsets 0 and 4.
    ext.put32(4, rate);

    const int ipDefault[4] = {192, 168, 0, 5};
    const int smDefault[4] = {255, 255, 255, 0};
    const int gatDefault[4] = {192, 168, 0, 1};
    const bool gateway = p.isOn(QStringLiteral("PROFINET_EN_GAT"));
    // Each octet is one byte, at 40+i for the IP, 44+i for the mask and 48+i for the gateway; the
    // default IP puts 192, 168, 0 and 5 at 40..43. With the gateway switch off, every gateway byte
    // is 255.
    for (int i = 0; i < 4; ++i) {
        const QString n = QString::number(i + 1);
        const quint32 ip = quint32(p.value(QStringLiteral("PROFINET_IP") + n, ipDefault[i]));
        const quint32 sm = quint32(p.value(QStringLiteral("PROFINET_SM") + n, smDefault[i]));
        const quint32 gat = gateway ? quint32(p.value(QStringLiteral("PROFINET_GAT") + n, gatDefault[i])) : 255u;
        for (ParamBlock *b : {&base, &ext}) {
            b->put8(40 + i, ip);
            b->put8(44 + i, sm);
            b->put8(48 + i, gat);
        }
    }

    quint32 options = 0;
    if (p.isOn(QStringLiteral("PROFINET_SEND_BACK_CAN_MESS")))
        options |= 0x01;
    if (p.isOn(QStringLiteral("PROFINET_SEND_REPLAY_TUNNEL_PORT")))
        options |= 0x02;
    // The port defaults to 2000, and the reserved ports are replaced through `profinetPort`.
    const quint32 port = CanCompileRule::profinetPort(p.value(QStringLiteral("PROFINET_PORT"), 2000));
    for (ParamBlock *b : {&base, &ext}) {
        b->put8(99, options);
        b->put16(104, port);
    }

    // The SNMP agent types stop here, so the fixed 1024-byte area sizes that `fill` wrote stay in
    // place. No diagnostic, station name or Modbus polls are written for these types.
    if (snmpAgent(type))
        return;

    const quint32 in = quint32(p.value(QStringLiteral("PROFINET_NB_IN"), 1440));
    const quint32 out = quint32(p.value(QStringLiteral("PROFINET_NB_OUT"), 1440));
    const quint32 diagnostic =
        plusOneWhen(p, QStringLiteral("PROFINET_ENABLE_DIAGNOSTIC"), QStringLiteral("PROFINET_DIAGNOSTIC_ADDRESS"));
    const QString name = p.text(QStringLiteral("PROFINET_NAME_STA"), QStringLiteral("devicename1"));
    for (ParamBlock *b : {&base, &ext}) {
        b->put32(116, in);
        b->put32(120, out);
    }
    // The same value goes to different offsets: 300 in the base block and 384 in the extended one.
    // The 32-byte name goes to 680 and 1012.
    base.put16(300, diagnostic);
    ext.put16(384, diagnostic);
    base.putText(680, 32, name);
    ext.putText(1012, 32, name);
    // The Modbus polls over the CAN frames.
    if (VariantCatalogue::record(type).pollCount == PollCount::CanFrames) {
        const quint32 polls = plusOneWhen(p, QStringLiteral("PROFINET_ENABLE_MODBUS_POLLS"),
                                          QStringLiteral("PROFINET_MODBUS_POLLS_ADDRESS"));
        base.put32(672, polls);
        ext.put32(1748, polls);
    }
}

} // namespace

namespace CanCompileRule {

quint32 bitRate(qint32 index)
{
    static const quint32 rates[] = {10000, 20000, 50000, 62500, 100000, 125000, 250000, 500000, 800000};
    // Position 3 gives 62500; a negative position or one of 9 or more gives 1000000.
    return index >= 0 && index < qint32(std::size(rates)) ? rates[index] : 1000000u;
}

quint32 profinetPort(qint32 port)
{
    // Ports 34962..34964 and 10000 become 2000; any other value passes through unchanged.
    if (port == 34962 || port == 34963 || port == 34964 || port == 10000)
        return 2000;
    return quint32(port);
}

bool fill(CompileContext &context, QString *error)
{
    const int type = context.type();
    const bool snmp = snmpAgent(type);
    ParamBlock &base = context.block(BlockId::Base);
    ParamBlock &ext = context.block(BlockId::Extended);

    // Constant fields, written whether or not ParGen.xml exists. The SNMP agent types keep the
    // reset application port 10000 and exchange fixed 1024-byte areas.
    base.put16(58, 0);
    // For SNMP types, only the base block's bytes 96..98 are zeroed, and the extended block's mode
    // bytes are not touched.
    if (snmp) {
        for (int i = 96; i <= 98; ++i)
            base.put8(i, 0);
        for (ParamBlock *b : {&base, &ext}) {
            b->put32(116, 1024);
            b->put32(120, 1024);
        }
    } else {
        // Non-SNMP types get 5000 at offset 52 in both blocks. The base block gets mode bytes 2,
        // 0, 0 at 96..98, while the extended block gets only 96 and 97.
        base.put16(52, 5000);
        ext.put16(52, 5000);
        base.put8(96, 2);
        base.put8(97, 0);
        base.put8(98, 0);
        ext.put8(96, 2);
        ext.put8(97, 0);
    }

    // Without ParGen.xml, the blocks keep only the constant fields, but the SNMP texts are still
    // written from the empty ParGen.
    if (context.parGen().exists())
        readParGen(context.parGen(), type, base, ext);
    // The SNMP agent's flags, station name, contact, location and SNMPv3 texts: base block only.
    if (snmp)
        SnmpAgentFields::write(context.parGen(), base, SnmpAgentOffsets::baseBlock());

    // These sizes fall back to `CanFrameChecks::kMissingAreaSize` when a key is missing, not to
    // the 1440 that `readParGen` writes into the blocks.
    const ParGenKeys &keys = context.parGen().keys();
    AreaSizes profinet;
    profinet.in = keys.toInt(QStringLiteral("PROFINET_NB_IN"), CanFrameChecks::kMissingAreaSize);
    profinet.out = keys.toInt(QStringLiteral("PROFINET_NB_OUT"), CanFrameChecks::kMissingAreaSize);
    CanFrameTable table;
    // The first `areaSize` call, with true, bounds the receive positions and the second bounds the
    // send positions. A failed read returns with the table's message, and no count or section is
    // written.
    if (!table.read(context.projectFolder(), CanFrameChecks::areaSize(type, true, profinet),
                    CanFrameChecks::areaSize(type, false, profinet), error))
        return false;
    // The count covers the receive and send records together.
    base.put32(112, quint32(table.count()));
    ext.put32(112, quint32(table.count()));
    context.setSection(BankSection::CanFrameTable, table.bytes());
    return true;
}

} // namespace CanCompileRule
