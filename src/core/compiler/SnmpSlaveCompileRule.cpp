/*
 * Fills the base block for the PROFINET slave / SNMP type. It writes fixed port fields, then runs
 * the shared PROFINET step with no port and with the name in the base block only. Then, with
 * ParGen.xml, it writes the fixed sizes, the SNMP address set at 304 and the agent fields.
 */
#include "core/compiler/SnmpSlaveCompileRule.h"

#include "core/compiler/AddressFields.h"
#include "core/compiler/CompileContext.h"
#include "core/compiler/ProfinetSideStep.h"
#include "core/compiler/SnmpAgentFields.h"

namespace SnmpSlaveCompileRule {

bool fill(CompileContext &context, QString *)
{
    ParamBlock &base = context.block(BlockId::Base);
    base.put16(52, 5000);
    base.put16(54, 44818);
    base.put16(56, 44818);
    base.put16(58, 0);
    for (int i = 0; i < 4; ++i)
        base.put8(96 + i, 0);
    // Port field 104 is zeroed here because the shared step is told not to write it.
    base.put16(104, 0);

    ProfinetSide side;
    side.writesPort = false;
    side.stationName = {{BlockId::Base, 680, 32}};
    ProfinetSideStep::fill(context, side);

    const CompileParGen &p = context.parGen();
    if (!p.exists())
        return true;
    // The sizes do not follow "PROFINET_NB_IN" and "PROFINET_NB_OUT".
    base.put32(116, 1024);
    base.put32(120, 1024);
    AddressFields::put(base, 304, p, QStringLiteral("SNMP_"), AddressFields::secondSide());
    // The name key and default are swapped for the SNMP ones, so the agent name at 440 is separate
    // from the PROFINET name at 680.
    SnmpAgentOffsets fields = SnmpAgentOffsets::baseBlock();
    fields.stationKey = QStringLiteral("SNMP_Name_of_Station");
    fields.stationDefault = QStringLiteral("snmpname1");
    SnmpAgentFields::write(p, base, fields);
    return true;
}

} // namespace SnmpSlaveCompileRule
