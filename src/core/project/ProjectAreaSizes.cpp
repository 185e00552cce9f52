#include "core/project/ProjectAreaSizes.h"

#include "core/params/ParGenFile.h"
#include "core/params/ParGenKeys.h"

namespace ProjectAreaSizes {

AreaSizes read(const QString &projectFolder)
{
    return fromParGen(ParGenFile::path(projectFolder));
}

AreaSizes fromParGen(const QString &parGenPath)
{
    const ParGenKeys keys = ParGenKeys::read(parGenPath);
    AreaSizes sizes;
    sizes.in = keys.toInt(QStringLiteral("PROFINET_NB_IN"), AreaSizes::Default);
    sizes.out = keys.toInt(QStringLiteral("PROFINET_NB_OUT"), AreaSizes::Default);
    return sizes;
}

} // namespace ProjectAreaSizes
