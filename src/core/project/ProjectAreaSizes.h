#pragma once
#include <QString>

#include "core/editors/AreaSizes.h"

// The PROFINET area sizes of a project, as the table checks take them: "PROFINET_NB_IN" and
// "PROFINET_NB_OUT" of its ParGen.xml, 1440 for a missing file, element or a text that does
// not convert.
namespace ProjectAreaSizes {

// `fallback` is the size of a missing file, element or text that does not convert.
AreaSizes read(const QString &projectFolder, int fallback = AreaSizes::Default);
AreaSizes fromParGen(const QString &parGenPath, int fallback = AreaSizes::Default);

} // namespace ProjectAreaSizes
