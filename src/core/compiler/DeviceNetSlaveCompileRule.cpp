/*
 * Fills the base block of the DeviceNet slave converter. It writes the constants and the mode
 * bytes first, then the PROFINET address set and station name through ProfinetSideStep. Only when
 * ParGen.xml exists does it go on to the bit rate, the device ID and the two data sizes.
 */
#include "core/compiler/DeviceNetSlaveCompileRule.h"

#include "core/compiler/CompileContext.h"
#include "core/compiler/ProfinetSideStep.h"

namespace DeviceNetSlaveCompileRule {

quint32 bitRate(qint32 index)
{
    switch (index) {
    case 0: return 125000;
    case 1: return 250000;
    default: return 500000;
    }
}

bool fill(CompileContext &context, QString *)
{
    ParamBlock &base = context.block(BlockId::Base);
    base.put16(52, 5000);
    base.put16(58, 0);
    const quint8 mode[4] = {192, 0, 0, 4};
    for (int i = 0; i < 4; ++i)
        base.put8(96 + i, mode[i]);

    ProfinetSide side;
    side.writesPort = false;
    side.stationName = {{BlockId::Base, 680, 32}};
    ProfinetSideStep::fill(context, side);

    const CompileParGen &p = context.parGen();
    if (!p.exists())
        return true;
    // A missing "DNETS_BAUDRATE" defaults to 2, which falls to the default branch of bitRate and
    // gives 500000.
    base.put32(0, bitRate(p.value(QStringLiteral("DNETS_BAUDRATE"), 2)));
    base.put32(28, quint32(p.value64(QStringLiteral("DNETS_ID_DEV"), 10)));
    base.put32(116, quint32(p.value64(QStringLiteral("DNETS_NB_IN"), 455)));
    base.put32(120, quint32(p.value64(QStringLiteral("DNETS_NB_OUT"), 455)));
    return true;
}

} // namespace DeviceNetSlaveCompileRule
