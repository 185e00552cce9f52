/*
 * Reads ParGen.xml afresh on every call and enables the main window's SNMP buttons when
 * SnmpMapType makes 1 of the keys read.
 */
#include "core/params/ParGenReaders.h"

#include "core/params/ParGenKeys.h"
#include "core/params/SnmpMapType.h"

namespace ParGenReaders {

bool snmpButtonsEnabledByMapType(const QString &parGenPath)
{
    return SnmpMapType::ofKeys(ParGenKeys::read(parGenPath)) == 1;
}

bool snmpButtonsEnabledByMap(const QString &parGenPath)
{
    return SnmpMapType::ofMBusKeys(ParGenKeys::read(parGenPath)) == 1;
}

} // namespace ParGenReaders
