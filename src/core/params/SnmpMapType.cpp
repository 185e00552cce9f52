/*
 * Works out a project's SNMP map type, 1 for the dynamic map and 0 for the fixed map, from
 * ParGen.xml when the catalogue says the type takes it from there.
 */
#include "core/params/SnmpMapType.h"

#include "core/params/ParGenKeys.h"
#include "core/shell/VariantCatalogue.h"

namespace SnmpMapType {

bool fromParGen(int type)
{
    return VariantCatalogue::record(type).mapTypeChoice;
}

int ofKeys(const ParGenKeys &keys)
{
    // An absent or unreadable file gives the dynamic map, not the fixed one.
    if (!keys.ok())
        return 1;
    return keys.toInt(QStringLiteral("SNMP_MapType"), 0);
}

int of(int type, const ParGenKeys &keys)
{
    return fromParGen(type) ? ofKeys(keys) : 1;
}

int of(int type, const QString &parGenPath)
{
    return fromParGen(type) ? ofKeys(ParGenKeys::read(parGenPath)) : 1;
}

int ofMBusKeys(const ParGenKeys &keys)
{
    // Anything other than "VARIABLE" gives 0, including a missing file.
    return keys.ok()
                   && keys.text(QStringLiteral("SNMP_MAP")).trimmed().compare(QLatin1String("VARIABLE"), Qt::CaseInsensitive) == 0
               ? 1
               : 0;
}

} // namespace SnmpMapType
