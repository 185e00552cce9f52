#pragma once
#include <QString>

class CompileContext;

// The compile rule of the PROFINET / DeviceNet slave converter: the base parameter block
// alone, with the DeviceNet bit rate, the converter's MAC ID, the two data sizes, the
// PROFINET address set and the station name.
namespace DeviceNetSlaveCompileRule {

bool fill(CompileContext &context, QString *error);

// The DeviceNet bit rate in bit/s of a "DNETS_BAUDRATE" list position; 500000 for any other.
quint32 bitRate(qint32 index);

} // namespace DeviceNetSlaveCompileRule
