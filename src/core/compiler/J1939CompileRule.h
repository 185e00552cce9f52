#pragma once
#include <QString>

class CompileContext;

// The compile rule of the J1939 family (types 6 and 14, PROFINET / J1939; 32, J1939 / SNMP
// agent) and of the NMEA 2000 family (types 7 and 28), one routine for both: fills the base
// block (and, for 6 and 14, the extended block) from ParGen.xml and the frame files, and
// builds the frame table.
namespace J1939CompileRule {

bool fill(CompileContext &context, QString *error);

} // namespace J1939CompileRule
