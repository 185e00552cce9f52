/*
 * Reads the two slave data sizes from ParGen.xml, each missing key falling back to the default of
 * the type's compile rule.
 */
#include "core/compiler/ProfibusSlaveSizes.h"

#include "core/compiler/CompileParGen.h"
#include "core/compiler/Composition.h"

ProfibusSlaveSizes ProfibusSlaveSizes::read(int type, const CompileParGen &parGen)
{
    const qint32 def = defaultSize(type);
    return {parGen.value(QStringLiteral("PROFIBUS_SLAVE_NB_IN"), def),
            parGen.value(QStringLiteral("PROFIBUS_SLAVE_NB_OUT"), def)};
}

qint32 ProfibusSlaveSizes::defaultSize(int type)
{
    // Only the PROFIBUS slave / SNMP rule gets 244 here; every other rule gets 0.
    return CompositionTable::forType(type).rule == CompileRule::ProfibusSnmp ? Max : 0;
}
