/*
 * Fills the CANopen family's base and extended blocks and builds its table sections. `Blocks`
 * writes each field at its base offset and, when the `Mirror`'s extended offset is not negative,
 * at that offset in the extended block as well. `fill` zeroes the counts, writes the constants,
 * runs `ProfinetSideStep`, then writes the ParGen.xml values through `readParGen`. It then reads
 * the table image and writes its six counts, and for guarded types it adds the node-guard table
 * and the restart bitmap. `Variant` selects the fields that depend on the type.
 */
#include "core/compiler/CanopenCompileRule.h"

#include "core/compiler/CanopenTableImage.h"
#include "core/compiler/CompileContext.h"
#include "core/compiler/NodeGuardTable.h"
#include "core/compiler/ProfinetSideStep.h"
#include "core/compiler/RestartBitmap.h"

namespace {

// Base-block offsets of the fields the extended block repeats elsewhere.
struct Mirror {
    int base;
    // A negative value limits the write to the base block.
    int extended;
};

// Writes a field of the base block and, when the extended block carries it, its copy there.
class Blocks {
public:
    // Holds references into the context's blocks, so it must not outlive the context.
    explicit Blocks(CompileContext &c)
        : base(c.block(BlockId::Base))
        , extended(c.block(BlockId::Extended))
    {
    }
    void put8(Mirror m, quint32 v)
    {
        base.put8(m.base, v);
        if (m.extended >= 0)
            extended.put8(m.extended, v);
    }
    void put16(Mirror m, quint32 v)
    {
        base.put16(m.base, v);
        if (m.extended >= 0)
            extended.put16(m.extended, v);
    }
    void put32(Mirror m, quint32 v)
    {
        base.put32(m.base, v);
        if (m.extended >= 0)
            extended.put32(m.extended, v);
    }
    ParamBlock &base;
    ParamBlock &extended;
};

quint32 times1000(qint32 v)
{
    // The product is formed in 64 bits and then keeps its low 32 bits; for example, 5 gives 5000.
    return quint32(quint64(qint64(v) * 1000));
}

// What the types of the family differ in: the PROFINET types (8, 24) have the PROFINET
// diagnostics and the reset on a PROFINET fault, the types with node guarding (8, 33) the
// restart, reset-data and heartbeat of the CANopen master.
struct Variant {
    bool profinet;
    bool guarded;
};

Variant variantOf(int type)
{
    const VariantRecord &r = VariantCatalogue::record(type);
    // `profinet` is true for every type whose catalogue record is not an SNMP agent; `guarded` is
    // true when the catalogue lists the NodeGuard step.
    return {!r.snmpAgent, VariantCatalogue::hasStep(type, Step::NodeGuard)};
}

void readParGen(const CompileParGen &p, Variant v, Blocks &b)
{
    // The default position 5 gives 250000. The extended block also repeats the rate at offset 4,
    // copied from the base.
    b.put32({0, 0}, CanopenCompileRule::bitRate(p.value(QStringLiteral("CANopen_BAUDRATE"), 5)));
    b.extended.put32(4, b.base.get32(0));

    b.put32({116, 116}, quint32(p.value(QStringLiteral("PROFINET_NB_IN"), 1440)));
    b.put32({120, 120}, quint32(p.value(QStringLiteral("PROFINET_NB_OUT"), 1440)));

    // Only types that are both PROFINET and guarded get the master fields, the restart and
    // reset-data bits and a heartbeat time.
    const bool master = v.profinet && v.guarded;
    if (master) {
        const bool diagnostic = p.isOn(QStringLiteral("PROFINET_ENABLE_DIAGNOSTIC"));
        // The node-absent reaction is written only when diagnostics are on; otherwise it is 0.
        b.put8({131, 1789},
               diagnostic ? quint32(p.value(QStringLiteral("PROFINET_WHEN_NODE_IS_NOT_PRESENT"), 0)) : 0u);
        b.put16({300, 384}, p.plusOneWhen(QStringLiteral("PROFINET_ENABLE_DIAGNOSTIC"),
                                        QStringLiteral("PROFINET_DIAGNOSTIC_ADDRESS")));
        b.put16({302, 386}, p.plusOneWhen(QStringLiteral("PROFINET_ENABLE_CANOPEN_STATUS_BYTE"),
                                        QStringLiteral("PROFINET_CANOPEN_STATUS_BYTE")));
        // Unlike the plus-one fields, the SYNC time-out is stored as given, or 0 when its switch
        // is off.
        b.put32({356, 280}, p.isOn(QStringLiteral("PROFINET_ENABLE_CANOPEN_TIMEOUT_SYNC"))
                                ? quint32(p.value(QStringLiteral("PROFINET_CANOPEN_TIMEOUT_SYNC"), 0))
                                : 0u);
        b.put32({436, 1696}, p.plusOneWhen(QStringLiteral("PROFINET_ENABLE_CANOPEN_CMD"),
                                         QStringLiteral("PROFINET_CANOPEN_CMD_INDEX")));
    }

    b.put32({156, 156}, quint32(p.value(QStringLiteral("CANopen_IDDev"), 1)));
    // The flag bits are collected while other fields are written, then stored at offset 160 at the
    // end. The bits are 0x01 operational, 0x02 network start, 0x04 SYNC, 0x08 restart, 0x10 reset
    // data and 0x20 triggered SDO.
    quint32 bits = 0;
    if (p.isOn(QStringLiteral("CANopen_Set_Operational")))
        bits |= 0x01;
    if (p.isOn(QStringLiteral("CANopen_Network_Start")))
        bits |= 0x02;
    b.put32({164, 164}, times1000(p.value(QStringLiteral("CANopen_Delay"), 0)));
    b.put32({168, 168}, quint32(p.value(QStringLiteral("CANopen_SDO_TimeOut"), 10000)));
    if (p.isOn(QStringLiteral("CANopen_Sync_Enable")))
        bits |= 0x04;
    // The default of 1000 is stored as 1000000.
    b.put32({360, 1708}, times1000(p.value(QStringLiteral("CANopen_Sync_Time"), 1000)));
    if (master && p.isOn(QStringLiteral("CANopen_Enable_Restart")))
        bits |= 0x08;
    if (master && p.isOn(QStringLiteral("CANopen_Enable_Reset_Data")))
        bits |= 0x10;
    if (p.isOn(QStringLiteral("CANopen_Triggered_SDO_Enable")))
        bits |= 0x20;
    b.put32({580, 1712}, quint32(p.value(QStringLiteral("CANopen_Triggered_SDO_Address_Input"), 0)));
    b.put32({584, 1716}, quint32(p.value(QStringLiteral("CANopen_Triggered_SDO_Address_Output"), 0)));
    // Non-master types always get a heartbeat time of 0.
    b.put16({668, 1790}, master ? quint32(p.value(QStringLiteral("CANopen_HeartBeat_Time"), 1000)) : 0u);
    if (v.profinet) {
        if (p.isOn(QStringLiteral("CANopen_Reset_Data_PROFINET_Fault"))) {
            // This replaces the 0 that `fill` wrote at base offset 58. With the switch off, offset
            // 58 stays 0 and extended offset 1520 is not touched.
            b.base.put16(58, 0x0400);
            b.extended.put32(1520, 0x20);
        }
        b.put32({676, 1752}, p.plusOneWhen(QStringLiteral("CANopen_Enable_ID_Baud_ProfiNet"),
                                         QStringLiteral("CANopen_ID_Baud_ProfiNet")));
    }
    b.put32({160, 160}, bits);
}

} // namespace

namespace CanopenCompileRule {

quint32 bitRate(qint32 index)
{
    static const quint32 rates[] = {10000, 20000, 50000, 100000, 125000, 250000, 500000, 800000, 1000000};
    // Position 8 here is 1000000, unlike the CAN list; a position outside 0..8 gives 250000.
    return index >= 0 && index < qint32(std::size(rates)) ? rates[index] : 250000u;
}

quint32 profinetPort(qint32 port)
{
    return ProfinetSideStep::port(port, 10002);
}

bool fill(CompileContext &context, QString *error)
{
    const Variant v = variantOf(context.type());
    Blocks b(context);

    // Counts, node-guard count and the node-absent reaction start from zero.
    for (int i = 0; i < CanopenTableImage::TableCount; ++i)
        b.put32({172 + 4 * i, 172 + 4 * i}, 0);
    b.put32({556, 1740}, 0);
    b.put8({131, 1789}, 0);

    // Constant fields, written whether or not ParGen.xml exists.
    b.base.put16(58, 0);
    // Base bytes 96..99 become 2, 0, 0, 2. The extended block gets 2, 0 and 2 at 96, 97 and 99,
    // and its byte 98 is not touched.
    const quint8 mode[4] = {2, 0, 0, 2};
    for (int i = 0; i < 4; ++i)
        b.base.put8(96 + i, mode[i]);
    b.extended.put8(96, 2);
    b.extended.put8(97, 0);
    b.extended.put8(99, 2);
    // The extended block copies the value at base offset 52 as it stands now, before the side step
    // and `readParGen` run.
    b.extended.put16(52, b.base.get16(52));

    // The SNMP agent keeps the mode bytes at 96..99, so its station name stops at 16 bytes.
    ProfinetSide side;
    // For these types, the station name is limited to 16 bytes at base offset 80.
    if (VariantCatalogue::record(context.type()).shortStationName)
        side.stationName = {{BlockId::Base, 80, 16}};
    ProfinetSideStep::fill(context, side);
    // Without ParGen.xml, only the constants, the side-step fields and the table counts are
    // written.
    if (context.parGen().exists())
        readParGen(context.parGen(), v, b);

    CanopenTableImage image;
    if (!image.read(context.projectFolder(), error))
        return false;
    // After a successful read, the real counts replace the zeros.
    for (int t = 0; t < CanopenTableImage::TableCount; ++t)
        b.put32({172 + 4 * t, 172 + 4 * t}, quint32(image.count(CanopenTableImage::Table(t))));
    context.setSection(BankSection::CanopenTables, image.bytes());

    // Only guarded types read the node-guard and restart files. The restart bitmap goes to base
    // offset 540 and extended offset 1724.
    if (v.guarded) {
        NodeGuardTable nodeGuard;
        RestartBitmap restart;
        if (!nodeGuard.read(context.projectFolder(), error) || !restart.read(context.projectFolder(), error))
            return false;
        b.put32({556, 1740}, quint32(nodeGuard.count()));
        b.base.putBytes(540, restart.bytes());
        b.extended.putBytes(1724, restart.bytes());
        context.setSection(BankSection::NodeGuardTable, nodeGuard.bytes());
    }
    return true;
}

} // namespace CanopenCompileRule
