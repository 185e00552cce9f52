#pragma once
#include <QString>

class CompileContext;

// The compile rule of the PROFINET slave / SNMP converter: the base parameter block alone,
// with the PROFINET address set and station name, the SNMP agent's own address set and the
// agent's fields (its name of station from "SNMP_Name_of_Station"). The data areas are a
// fixed 1024 bytes each. The trap table is built by its own section step.
namespace SnmpSlaveCompileRule {

bool fill(CompileContext &context, QString *error);

} // namespace SnmpSlaveCompileRule
