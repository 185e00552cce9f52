#pragma once
#include <QString>

#include "core/compiler/ParamBlock.h"

class CompileContext;

// The compile rule of the Ethernet / PROFINET converter: its whole device image is the
// Ethernet parameter block, a 2048-byte record with no gap, rebuilt from its reset image at
// every compile and filled from ParGen.xml when the file exists.
namespace EthernetCompileRule {

// Bit rates at 0 and 12 and 60, the PROFINET address set 192.168.2.205 / 255.255.255.0 /
// 255.255.255.255 at 40..51, the ports 5000, 10001, 10001 at 52..57.
ParamBlock reset();

bool fill(CompileContext &context, QString *error);

} // namespace EthernetCompileRule
