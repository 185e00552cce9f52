#pragma once
#include <QString>

#include "core/editors/AreaSizes.h"
#include "core/editors/CheckFault.h"
#include "core/editors/ModbusMasterFiles.h"
#include "core/editors/TableRegistration.h"

// The data check of the Modbus master access tables (`Controllo_Dati` of the access window):
// "Modbus Read" first, then "Modbus Write"; in each, the rows in use whose Enable is exactly
// "Y", in order. The first failure gives "Error row " + the row number + the message (+ the
// limit where the message ends in "and ") and stops. Per row, in this order: Slave ID, Type,
// Address, NPoint (its limit follows the Type), Poll Time, Max Error, Position (below the
// area), Start Bit (bit types), the last byte of the request (below the area), Format SNMP
// (when its column is shown).
namespace ModbusMasterChecks {

// `areas.in` is the read area, `areas.out` the write area. The fault's row is the 1-based row
// and its column the cell of the failing value.
CheckFault check(const ModbusMasterFiles::Tables &tables, const AreaSizes &areas, bool formatShown);

// The project check of the file: it cannot be parsed, a row lacks a required attribute or its
// Slave ID, a table holds more rows than the editor, or check() fails. Empty when it passes
// (a missing file passes).
QString checkFile(const TableCheckInput &input);

// The Format SNMP column is shown: the type has it and its map type is 0.
bool formatShown(int converterType, int snmpMapType);

} // namespace ModbusMasterChecks
