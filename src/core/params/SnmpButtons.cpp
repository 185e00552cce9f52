#include "core/params/SnmpButtons.h"

#include "core/params/ParGenReaders.h"

namespace SnmpButtons {

bool isGoverned(int type)
{
    return type == 18 || type == 19 || type == 30 || type == 1018 || type == 21;
}

bool enabled(int type, const QString &parGenPath)
{
    if (type == 18 || type == 19)
        return ParGenReaders::snmpButtonsEnabledByMapType(parGenPath);
    if (type == 21)
        return ParGenReaders::snmpButtonsEnabledByMap(parGenPath);
    // Types 30 and 1018 always offer them; every other type has no such rule.
    return true;
}

} // namespace SnmpButtons
