/*
 * Parses the access file once and counts the rows of its Modbus_Read and Modbus_Write tables from
 * that same parsed file.
 */
#include "core/project/ModbusAccessCounts.h"

#include "core/editors/TableXml.h"
#include "core/project/TableRowCount.h"

namespace ModbusAccessCounts {

Counts read(const QString &path)
{
    const TableXml::File file = TableXml::readFile(path);
    return {TableRowCount::rows(file, QStringLiteral("Modbus_Read")), TableRowCount::rows(file, QStringLiteral("Modbus_Write"))};
}

} // namespace ModbusAccessCounts
