#pragma once
#include <QString>

class CompileContext;

// The compile rule of the PROFIBUS slave / SNMP agent converter: the base parameter block
// alone, with its application port, the PROFINET address set, a 16-byte station name at 80
// (the bytes from 96 on belong to other fields), the two PROFIBUS data sizes and the slave
// address. It writes no mode bytes and compiles no SNMP key.
namespace ProfibusSnmpCompileRule {

bool fill(CompileContext &context, QString *error);

} // namespace ProfibusSnmpCompileRule
