#include "core/params/ParGenReaders.h"

#include "core/params/ParGenKeys.h"

namespace ParGenReaders {

bool snmpButtonsEnabledByMapType(const QString &parGenPath)
{
    const ParGenKeys keys = ParGenKeys::read(parGenPath);
    if (!keys.ok())
        return true;
    return keys.toInt(QStringLiteral("SNMP_MapType"), 0) == 1;
}

bool snmpButtonsEnabledByMap(const QString &parGenPath)
{
    const ParGenKeys keys = ParGenKeys::read(parGenPath);
    return keys.ok()
           && keys.text(QStringLiteral("SNMP_MAP")).trimmed().compare(QLatin1String("VARIABLE"), Qt::CaseInsensitive) == 0;
}

} // namespace ParGenReaders
