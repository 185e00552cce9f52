#pragma once
#include <QString>

class CompileContext;

// The compile rule of the Modbus slave family (PROFINET / Modbus slave and Modbus slave /
// SNMP agent): the base parameter block alone, with the serial settings of the Modbus side,
// the PROFINET address set and, on the SNMP agent types, the agent's fields. The SNMP agent
// types' trap table is built by its own section step.
namespace ModbusSlaveCompileRule {

bool fill(CompileContext &context, QString *error);

// The serial bit rate of a "MODBUS_SLAVE_BAUDRATE" list position; 9600 for any other.
quint32 bitRate(qint32 index);

} // namespace ModbusSlaveCompileRule
