#include "core/compiler/DeviceNetCompileRule.h"

#include "core/compiler/CompileContext.h"
#include "core/compiler/DeviceNetTableImage.h"
#include "core/compiler/ProfinetSideStep.h"
#include "core/editors/DeviceNetChecks.h"

namespace {

// The DeviceNet master's own keys of ParGen.xml, after the PROFINET side.
void readParGen(const CompileParGen &p, ParamBlock &base)
{
    base.put32(116, quint32(p.value(QStringLiteral("PROFINET_NB_IN"), DeviceNetChecks::DefaultAreaSize)));
    base.put32(120, quint32(p.value(QStringLiteral("PROFINET_NB_OUT"), DeviceNetChecks::DefaultAreaSize)));
    quint32 diagnostic = 0;
    if (p.isOn(QStringLiteral("PROFINET_ENABLE_DIAGNOSTIC"))) {
        if (const auto address = p.optValue(QStringLiteral("PROFINET_DIAGNOSTIC_ADDRESS")))
            diagnostic = quint32(*address) + 1u;
    }
    base.put16(300, diagnostic);
    base.put8(128, quint32(p.value(QStringLiteral("DNETM_ID_DEV"), 0)));
    base.put32(0, DeviceNetCompileRule::bitRate(p.value(QStringLiteral("DNETM_BAUDRATE"), 2)));
}

} // namespace

namespace DeviceNetCompileRule {

quint32 bitRate(qint32 value)
{
    return value == 0 ? 125000u : value == 1 ? 250000u : 500000u;
}

bool fill(CompileContext &context, QString *error)
{
    ParamBlock &base = context.block(BlockId::Base);
    const CompileParGen &p = context.parGen();

    // The offsets are held to the PROFINET areas the device will have.
    int sizeIn = DeviceNetChecks::DefaultAreaSize;
    int sizeOut = DeviceNetChecks::DefaultAreaSize;
    if (p.exists()) {
        sizeIn = p.value(QStringLiteral("PROFINET_NB_IN"), DeviceNetChecks::DefaultAreaSize);
        sizeOut = p.value(QStringLiteral("PROFINET_NB_OUT"), DeviceNetChecks::DefaultAreaSize);
    }
    DeviceNetTableImage image;
    if (!image.read(context.projectFolder(), sizeIn, sizeOut, error))
        return false;
    base.put32(124, quint32(image.nodeCount()));
    base.put32(136, quint32(image.inputCount()));
    base.put32(140, quint32(image.outputCount()));

    // Constant fields, written whether or not ParGen.xml exists (the table addresses at 212,
    // 216 and 220 are the composition's).
    base.put16(52, 5000);
    base.put16(58, 0);
    for (int i = 96; i < 100; ++i)
        base.put8(i, 0);
    // Addresses and station name as every PROFINET type has them; this block has no
    // PROFINET port (104 keeps its reset value).
    ProfinetSide side;
    side.writesPort = false;
    side.stationName = {{BlockId::Base, 680, 32}};
    ProfinetSideStep::fill(context, side);
    if (p.exists())
        readParGen(p, base);

    context.setSection(BankSection::DeviceNetTables, image.bytes());
    return true;
}

} // namespace DeviceNetCompileRule
