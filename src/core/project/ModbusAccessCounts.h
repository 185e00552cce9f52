#pragma once
#include <QString>

// How many rows ModbusM_SetAccess.xml holds under "Modbus_Read" and "Modbus_Write", enabled
// or not. A missing or unreadable file holds none.
namespace ModbusAccessCounts {

struct Counts {
    int read = 0;
    int write = 0;
};

Counts read(const QString &modbusSetAccessPath);

} // namespace ModbusAccessCounts
