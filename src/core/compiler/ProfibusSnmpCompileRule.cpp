/*
 * Fills the base block for the PROFIBUS slave / SNMP type. Two fixed port fields come first; then,
 * only when ParGen.xml exists, the address set, the station name, the two sizes and the slave
 * address.
 */
#include "core/compiler/ProfibusSnmpCompileRule.h"

#include "core/compiler/AddressFields.h"
#include "core/compiler/CompileContext.h"
#include "core/compiler/ProfibusSlaveSizes.h"

namespace ProfibusSnmpCompileRule {

bool fill(CompileContext &context, QString *)
{
    ParamBlock &base = context.block(BlockId::Base);
    // These two are written before the existence check, so they hold even without ParGen.xml.
    base.put16(52, 10000);
    base.put16(104, 0);
    const CompileParGen &p = context.parGen();
    if (!p.exists())
        return true;
    AddressFields::put(base, 40, p, QStringLiteral("PROFINET_"), AddressFields::profinet());
    base.putText(80, 16, p.text(QStringLiteral("PROFINET_NAME_STA"), QStringLiteral("devicename1")));
    // Size field A holds the output size, field B the input size.
    const ProfibusSlaveSizes sizes = ProfibusSlaveSizes::read(context.type(), p);
    base.put32(116, quint32(sizes.out));
    base.put32(120, quint32(sizes.in));
    // A missing slave address key gives 10.
    base.put8(129, quint32(p.value(QStringLiteral("PROFIBUS_SLAVE_ID_DEV"), 10)));
    return true;
}

} // namespace ProfibusSnmpCompileRule
