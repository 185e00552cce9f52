#pragma once
#include <QString>

class CompileContext;

// The compile rule of the DeviceNet master (type 1): builds the DeviceNet tables from the
// network and offsets files and fills the base block (counts, sizes, PROFINET addresses,
// station name, diagnostic address, the converter's MAC ID and the DeviceNet bit rate).
namespace DeviceNetCompileRule {

bool fill(CompileContext &context, QString *error);

// The DeviceNet bit rate in bit/s of a "DNETM_BAUDRATE" value: 0 = 125000, 1 = 250000,
// anything else 500000.
quint32 bitRate(qint32 value);

} // namespace DeviceNetCompileRule
