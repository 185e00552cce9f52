#pragma once
#include <QString>

class CompileContext;

// The compile rule of the CAN family (types 0 and 27, PROFINET / CAN; 15 and 34, CAN / SNMP
// agent): fills the base and extended blocks from ParGen.xml and builds the CAN frame table
// from the four frame and info files.
namespace CanCompileRule {

bool fill(CompileContext &context, QString *error);

// The CAN bit rate in bit/s of a "CAN_BAUDRATE" list position (its own list, with 62500);
// 1000000 for any other position.
quint32 bitRate(qint32 index);
// The PROFINET port as the device expects it: the PROFINET and update ports become 2000.
quint32 profinetPort(qint32 port);

} // namespace CanCompileRule
