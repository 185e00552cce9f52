#include "core/project/ProjectAreaSizes.h"

#include "core/params/ParGenFile.h"
#include "core/params/ParGenKeys.h"

namespace ProjectAreaSizes {

AreaSizes read(const QString &projectFolder, int fallback)
{
    return fromParGen(ParGenFile::path(projectFolder), fallback);
}

AreaSizes fromParGen(const QString &parGenPath, int fallback)
{
    const ParGenKeys keys = ParGenKeys::read(parGenPath);
    AreaSizes sizes;
    sizes.in = keys.toInt(QStringLiteral("PROFINET_NB_IN"), fallback);
    sizes.out = keys.toInt(QStringLiteral("PROFINET_NB_OUT"), fallback);
    return sizes;
}

} // namespace ProjectAreaSizes
