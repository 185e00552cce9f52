/*
 * Fills both parameter blocks of the EtherNet/IP converters. The type's catalogue record decides
 * whether this is the SNMP agent variant. That variant changes the value at 52, drops the PROFINET
 * station name, adds the SNMP agent fields and takes the sizes from the EtherNet/IP keys. Without
 * ParGen.xml, only the constants and the PROFINET side are written.
 */
#include "core/compiler/EtherNetIPCompileRule.h"

#include "core/compiler/AddressFields.h"
#include "core/compiler/CompileContext.h"
#include "core/compiler/ProfinetSideStep.h"
#include "core/compiler/SnmpAgentFields.h"
#include "core/shell/VariantCatalogue.h"

namespace EtherNetIPCompileRule {

bool fill(CompileContext &context, QString *)
{
    const bool snmp = VariantCatalogue::record(context.type()).snmpAgent;
    ParamBlock &base = context.block(BlockId::Base);
    ParamBlock &ext = context.block(BlockId::Extended);

    // Constants, written whether or not ParGen.xml exists.
    for (ParamBlock *b : {&base, &ext}) {
        // 10000 for the SNMP agent type and 5000 otherwise, the same in both blocks.
        b->put16(52, snmp ? 10000 : 5000);
        b->put16(54, 0);
        b->put16(56, 0);
    }
    base.put16(58, 0);
    for (int i = 0; i < 4; ++i)
        base.put8(96 + i, 0);
    base.put16(104, 0);

    ProfinetSide side;
    side.writesPort = false;
    if (snmp)
        side.stationName = {};
    ProfinetSideStep::fill(context, side);

    const CompileParGen &p = context.parGen();
    if (!p.exists())
        return true;
    if (snmp) {
        SnmpAgentOffsets baseFields = SnmpAgentOffsets::baseBlock();
        // -1 keeps the agent's station name out of the base block, so only the extended block
        // receives it.
        baseFields.stationName = -1;
        SnmpAgentFields::write(p, base, baseFields);
        SnmpAgentFields::write(p, ext, SnmpAgentOffsets::extendedBlock());
    }

    // Size field A holds the output size, field B the input size.
    const QString outKey = snmp ? QStringLiteral("EtherNetIP_Num_Byte_Out") : QStringLiteral("PROFINET_NB_OUT");
    const QString inKey = snmp ? QStringLiteral("EtherNetIP_Num_Byte_In") : QStringLiteral("PROFINET_NB_IN");
    // Both sizes default to 496 and go to 116 and 120 of both blocks.
    const quint32 a = quint32(p.value64(outKey, 496));
    const quint32 b = quint32(p.value64(inKey, 496));
    for (ParamBlock *block : {&base, &ext}) {
        block->put32(116, a);
        block->put32(120, b);
    }
    // The EtherNet/IP address set sits at 304 in the base block and at 388 in the extended block.
    AddressFields::put(base, 304, p, QStringLiteral("EtherNetIP_"), AddressFields::secondSide());
    AddressFields::put(ext, 388, p, QStringLiteral("EtherNetIP_"), AddressFields::secondSide());
    return true;
}

} // namespace EtherNetIPCompileRule
