/*
 * Builds the PROFIBUS slave block: reset gives the fixed starting image, and fill overlays it with
 * the PROFINET address set, station name, device ID, reset-data option and I/O sizes from
 * ParGen.xml, then stores it with setBlock even when the file is missing.
 */
#include "core/compiler/ProfibusCompileRule.h"

#include "core/compiler/AddressFields.h"
#include "core/compiler/CompileContext.h"
#include "core/compiler/ProfibusSlaveSizes.h"

namespace ProfibusCompileRule {

namespace {
// Option bit set when the slave clears its data on a PROFIBUS fault.
constexpr quint32 ResetDataBit = 0x40;
} // namespace

ParamBlock reset()
{
    // A block of kind Other, so the base gap rule does not apply and offsets such as 976 are
    // allowed.
    ParamBlock b;
    b.put32(0, 125000);
    b.put32(4, 125000);
    b.put32(8, 9600);
    b.put16(52, 10000);
    b.put16(54, 10001);
    b.put16(56, 10001);
    b.put8(58, 0);
    b.put8(59, 192);
    b.put32(60, 9600);
    b.put32(64, 2);
    b.put32(80, 0x20);
    return b;
}

bool fill(CompileContext &context, QString *)
{
    ParamBlock b = reset();
    const CompileParGen &p = context.parGen();
    if (p.exists()) {
        AddressFields::put(b, 40, p, QStringLiteral("PROFINET_"), AddressFields::profinet());
        b.putText(976, 32, p.text(QStringLiteral("PROFINET_NAME_STA"), QStringLiteral("devicename1")));
        b.put8(58, quint32(p.value(QStringLiteral("PROFIBUS_SLAVE_ID_DEV"), 0)));
        // Sets 0x40 on top of the reset value 0x20, giving 0x60.
        if (p.isOn(QStringLiteral("PROFIBUS_SLAVE_RESET_DATA")))
            b.put32(80, b.get32(80) | ResetDataBit);
        const ProfibusSlaveSizes sizes = ProfibusSlaveSizes::read(context.type(), p);
        b.put32(368, quint32(sizes.in));
        b.put32(372, quint32(sizes.out));
    }
    context.setBlock(BlockId::Profibus, b);
    return true;
}

} // namespace ProfibusCompileRule
