#pragma once
#include <QString>

class CompileContext;

// The compile rule of the PROFINET / Serial converter: the base block and the extended block,
// each with the serial settings (the extended block keeps them in three places), the PROFINET
// address set, the data sizes and the station name.
namespace SerialCompileRule {

bool fill(CompileContext &context, QString *error);

// The serial bit rate of a "SERIAL_BAUDRATE" list position; 9600 for any other.
quint32 bitRate(qint32 index);

} // namespace SerialCompileRule
