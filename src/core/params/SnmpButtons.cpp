/*
 * Decides whether the SNMP steps are enabled from the type's catalogue rule. Only the ByMapType
 * and ByMap rules read ParGen.xml.
 */
#include "core/params/SnmpButtons.h"

#include "core/params/ParGenReaders.h"
#include "core/shell/VariantCatalogue.h"

namespace SnmpButtons {

bool isGoverned(int type)
{
    return VariantCatalogue::record(type).snmpButtons != SnmpButtonsRule::None;
}

bool enabled(int type, const QString &parGenPath)
{
    switch (VariantCatalogue::record(type).snmpButtons) {
    case SnmpButtonsRule::ByMapType: return ParGenReaders::snmpButtonsEnabledByMapType(parGenPath);
    case SnmpButtonsRule::ByMap: return ParGenReaders::snmpButtonsEnabledByMap(parGenPath);
    case SnmpButtonsRule::AlwaysOn:
    case SnmpButtonsRule::None: return true;
    }
    // This is reached only for a value outside the listed rules, which then enables both steps.
    return true;
}

} // namespace SnmpButtons
