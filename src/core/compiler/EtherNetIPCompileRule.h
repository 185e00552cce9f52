#pragma once
#include <QString>

class CompileContext;

// The compile rule of the EtherNet/IP converters (PROFINET / EtherNet/IP and SNMP agent /
// EtherNet/IP slave): the base and extended blocks with the PROFINET and EtherNet/IP address
// sets, the two data sizes and, on the SNMP agent type, the agent's fields in both blocks
// (its name of station in the extended block only). The SNMP agent type's trap table is built
// by its own section step.
namespace EtherNetIPCompileRule {

bool fill(CompileContext &context, QString *error);

} // namespace EtherNetIPCompileRule
