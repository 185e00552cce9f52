#pragma once
#include <QString>

// DMX_Default_Values.xml: one default output value per DMX channel, one "Row" element per
// channel directly under the root, in channel order.
namespace DmxDefaultFile {

QString fileName();

} // namespace DmxDefaultFile
