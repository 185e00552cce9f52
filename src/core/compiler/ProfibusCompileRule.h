#pragma once
#include <QString>

#include "core/compiler/ParamBlock.h"

class CompileContext;

// The compile rule of the PROFINET / PROFIBUS slave converter: its whole device image is the
// PROFIBUS parameter block, a 2048-byte record with no gap, rebuilt from its reset image at
// every compile and filled from ParGen.xml when the file exists.
namespace ProfibusCompileRule {

// Bit rates at 0, 4, 8 and 60, ports at 52..57, 192 at 59, 2 at 64 and the option bits 0x20 at 80.
ParamBlock reset();

bool fill(CompileContext &context, QString *error);

} // namespace ProfibusCompileRule
