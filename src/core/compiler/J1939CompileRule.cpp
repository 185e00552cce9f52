#include "core/compiler/J1939CompileRule.h"

#include "core/compiler/CanopenCompileRule.h"
#include "core/compiler/CompileContext.h"
#include "core/compiler/J1939FrameTable.h"
#include "core/compiler/ProfinetSideStep.h"
#include "core/compiler/SnmpAgentFields.h"
#include "core/shell/VariantCatalogue.h"

namespace {

// What sets the types of the two families apart, from their trait rows.
struct Variant {
    FrameFamily family;
    bool snmpAgent;         // J1939 / SNMP agent: no PROFINET areas, the SNMP agent fields
    bool extended;          // the PROFINET / J1939 types repeat their fields in the extended block
    QString keyPrefix;      // "J1939_" or "NMEA2000_"
};

Variant variantOf(int type)
{
    const VariantRecord &r = VariantCatalogue::record(type);
    const FrameFamily family = r.compileRule == CompileRule::J1939 ? FrameFamily::J1939 : FrameFamily::Nmea2000;
    const bool j1939 = family == FrameFamily::J1939;
    return {family, r.snmpAgent, j1939 && !r.snmpAgent,
            j1939 ? QStringLiteral("J1939_") : QStringLiteral("NMEA2000_")};
}

// Writes a field of the base block and, for the types that fill it, the extended block.
class Blocks {
public:
    Blocks(CompileContext &c, bool extended)
        : base(c.block(BlockId::Base))
        , ext(extended ? &c.block(BlockId::Extended) : nullptr)
    {
    }
    void put8(int b, int e, quint32 v)
    {
        base.put8(b, v);
        if (ext)
            ext->put8(e, v);
    }
    void put16(int offset, quint32 v)
    {
        base.put16(offset, v);
        if (ext)
            ext->put16(offset, v);
    }
    void put32(int offset, quint32 v)
    {
        base.put32(offset, v);
        if (ext)
            ext->put32(offset, v);
    }
    ParamBlock &base;
    ParamBlock *ext;
};

quint32 times1000(qint32 v)
{
    return quint32(quint64(qint64(v) * 1000));
}

// The mode bytes 96..99 of the base block (the extended block has 96, 97 and 99).
void modeBytes(const Variant &v, Blocks &b)
{
    const quint8 last = v.snmpAgent ? 0 : v.family == FrameFamily::J1939 ? 16 : 48;
    const quint8 first = v.snmpAgent ? 0 : 2;
    b.base.put8(96, first);
    b.base.put8(97, 0);
    b.base.put8(98, 0);
    b.base.put8(99, last);
    if (b.ext) {
        b.ext->put8(96, first);
        b.ext->put8(97, 0);
        b.ext->put8(99, last);
    }
}

} // namespace

namespace J1939CompileRule {

bool fill(CompileContext &context, QString *error)
{
    const Variant v = variantOf(context.type());
    Blocks b(context, v.extended);
    const CompileParGen &p = context.parGen();

    // Constant fields, written whether or not ParGen.xml exists.
    b.put16(52, v.snmpAgent ? 10000 : 5000);
    b.base.put16(58, 0);
    modeBytes(v, b);

    // The SNMP agent type names its station in the SNMP fields, not at the PROFINET name.
    ProfinetSide side;
    side.writesPort = false;
    if (v.snmpAgent)
        side.stationName = {};
    else if (!v.extended)
        side.stationName = {{BlockId::Base, 680, 32}};
    ProfinetSideStep::fill(context, side);
    if (v.snmpAgent)
        SnmpAgentFields::write(p, b.base, SnmpAgentOffsets::baseBlock());

    J1939FrameTable::Settings settings;
    settings.family = v.family;
    if (p.exists()) {
        const quint32 rate = CanopenCompileRule::bitRate(p.value(v.keyPrefix + QStringLiteral("BAUDRATE"), 5));
        b.put32(0, rate);
        if (b.ext)
            b.ext->put32(4, rate);
        if (v.family == FrameFamily::J1939) {
            b.put32(28, quint32(p.value(QStringLiteral("J1939_ID"), 0)));
            const quint32 cancel = p.isOn(QStringLiteral("J1939_EN_NOT_STANDARD_CANCEL_DATA"))
                ? quint32(p.value(QStringLiteral("J1939_NOT_STANDARD_CANCEL_DATA_VALUE"), 255))
                : 255u;
            b.put8(131, 1789, cancel);
        }
        settings.peerToPeer = p.isOn(v.keyPrefix + QStringLiteral("PEER_TO_PEER"));
        b.put32(152, settings.peerToPeer ? 1 : 0);
        settings.deleteTimeOut = times1000(p.value(v.keyPrefix + QStringLiteral("TIMEOUT"), 0));
    }

    FrameLayout layout;
    if (!J1939FrameLayout::read(v.family, context.projectFolder(), &layout, error))
        return false;
    J1939FrameTable table;
    if (!table.build(layout, settings, error))
        return false;
    b.put32(144, quint32(layout.receiveRows.size()));
    b.put32(148, quint32(layout.sendRows.size()));
    // The PROFINET areas are never empty; the SNMP agent type has none.
    const int least = v.snmpAgent ? 0 : 1;
    b.put32(116, quint32(qMax(layout.receiveTotal, least)));
    b.put32(120, quint32(qMax(layout.sendTotal, least)));
    context.setSection(v.family == FrameFamily::J1939 ? BankSection::J1939Tables : BankSection::Nmea2000Tables,
                       table.bytes());
    return true;
}

} // namespace J1939CompileRule
