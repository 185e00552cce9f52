#include "core/editors/DmxDefaultFile.h"

namespace DmxDefaultFile {

QString fileName()
{
    return QStringLiteral("DMX_Default_Values.xml");
}

} // namespace DmxDefaultFile
