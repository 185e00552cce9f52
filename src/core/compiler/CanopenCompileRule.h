#pragma once
#include <QString>

class CompileContext;

// The compile rule of the CANopen family (types 8, 24 and 33): fills the base and extended
// blocks from ParGen.xml and the table counts, and builds the CANopen table image and, for
// types 8 and 33, the node-guard table and the restart bitmap.
namespace CanopenCompileRule {

bool fill(CompileContext &context, QString *error);

// The CAN bit rate in bit/s of a "CANopen_BAUDRATE" list position; 250000 for any other.
quint32 bitRate(qint32 index);
// The PROFINET port as the device expects it: the PROFINET and update ports become 10002.
quint32 profinetPort(qint32 port);

} // namespace CanopenCompileRule
