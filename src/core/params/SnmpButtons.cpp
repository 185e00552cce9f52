#include "core/params/SnmpButtons.h"

#include "core/params/ParGenKeys.h"

namespace SnmpButtons {

bool isGoverned(int type)
{
    return type == 18 || type == 19 || type == 30 || type == 1018 || type == 21;
}

bool enabled(int type, const QString &parGenPath)
{
    if (type == 30 || type == 1018)
        return true;
    if (type == 18 || type == 19) {
        // The agent maps by variable unless the file says otherwise; a file that cannot be
        // read does not take the steps away.
        const ParGenKeys keys = ParGenKeys::read(parGenPath);
        if (keys.status() != ParGenKeys::Status::Ok)
            return true;
        return keys.toInt(QStringLiteral("SNMP_MapType"), -1) == 1;
    }
    if (type == 21) {
        const ParGenKeys keys = ParGenKeys::read(parGenPath);
        if (!keys.ok())
            return false;
        return keys.text(QStringLiteral("SNMP_MAP")).trimmed().compare(QLatin1String("VARIABLE"), Qt::CaseInsensitive) == 0;
    }
    return true;
}

} // namespace SnmpButtons
