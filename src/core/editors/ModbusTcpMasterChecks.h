#pragma once
#include <QString>

#include "core/editors/AreaSizes.h"
#include "core/editors/CheckFault.h"
#include "core/editors/ModbusTcpMasterFiles.h"
#include "core/editors/TableRegistration.h"

// The data check of the Modbus TCP master access tables (`Controllo_Dati` of its window):
// "Modbus Read" first, then "Modbus Write"; in each, every row in use in order. The first
// failure gives "Error row " + the row number + the message (+ the limit where the message
// ends in "and ") and stops. Per row: the Slave IP Address (a dotted IPv4 address), the Port
// (0..65535), then the request steps the serial master's check has (ModbusMasterChecks::
// requestFault) with Slave IDs 0..255 on both tables.
namespace ModbusTcpMasterChecks {

// `areas.in` is the read area, `areas.out` the write area. The fault's row is the 1-based row
// and its column the cell of the failing value.
CheckFault check(const ModbusTcpMasterFiles::Tables &tables, const AreaSizes &areas, bool formatShown);

// The project check of the file: it cannot be parsed, a row lacks a required attribute or its
// Slave IP Address, a table holds more rows than the window, or check() fails. Empty when it
// passes (a missing file passes).
QString checkFile(const TableCheckInput &input);
// The file's placement: every read request in the read area (`modbusKeys.in`), every write
// request in the write area (ModbusMasterChecks::placeTable).
Placement placeFile(const TableCheckInput &input);

} // namespace ModbusTcpMasterChecks
