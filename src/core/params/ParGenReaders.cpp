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
    const ParGenKeys keys = ParGenKeys::read(parGenPath);
    return keys.ok()
           && keys.text(QStringLiteral("SNMP_MAP")).trimmed().compare(QLatin1String("VARIABLE"), Qt::CaseInsensitive) == 0;
}

} // namespace ParGenReaders
