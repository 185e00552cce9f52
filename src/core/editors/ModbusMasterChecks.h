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

// The request steps of one access table, shared by the serial and the TCP Modbus masters:
// Slave ID, Type, Address, NPoint (its limit follows the Type), Poll Time, Max Error,
// Position (below the area), Start Bit (bit types), the last byte of the request (below the
// area), Format SNMP (when its column is shown). The messages of the first eight steps are
// consecutive language entries from `firstText`; the cells are those of the table's rows.
struct RequestRules {
    bool write = false;
    int firstText = -1;         // the Slave ID message; the others follow in step order
    int formatText = -1;
    int slaveLow = 0, slaveHigh = 0;
    int pollLow = 0;
    int slaveId, type, address, nPoint, pollTime, maxError, position, bit, format;
};

// A row's first failing request step: the language entry of its message, the limit appended
// to it and the failing cell; `text` is -1 when the row passes.
struct RequestFault {
    int text = -1;
    QString limit;
    int cell = -1;
};
RequestFault requestFault(const GridRows::Row &row, const RequestRules &rules, int area, bool formatShown);

// The check's fault for the failing row at 0-based `index` of `table`: the text of
// `errorRowText` ("Error row "), the 1-based row number, the message and its limit.
CheckFault rowFault(int table, int index, const RequestFault &fault, int errorRowText);

// The largest NPoint of a request: read 2000 for bit types and 125 for registers; write 1968
// for "Coil Status" and 123 otherwise.
int nPointLimit(const QString &type, bool writeTable);

// `areas.in` is the read area, `areas.out` the write area. The fault's row is the 1-based row
// and its column the cell of the failing value.
CheckFault check(const ModbusMasterFiles::Tables &tables, const AreaSizes &areas, bool formatShown);

// The project check of the file: it cannot be parsed, a row lacks a required attribute or its
// Slave ID, a table holds more rows than the editor, or check() fails. Empty when it passes
// (a missing file passes).
QString checkFile(const TableCheckInput &input);

// What the project check says of an access file that exists, before its rows are checked:
// it cannot be parsed, a row lacks a required attribute, a row lacks its key cell (the editor
// saves the rows in use only), a table holds more rows than the window. The tables' names are
// consecutive language entries from `firstTabText`. Empty when none of these.
QString fileFault(const QString &fileName, const TableFile::ReadResult &file, const QList<const GridRows::Rows *> &tables,
                  int keyCell, const QString &keyAttribute, int firstTabText, int rowLimit);

// The placement of the rows in use of one access table (`used` of them) in the area `areaKey`:
// a register request takes Position .. Position + 2 x NPoint - 1; a coil or input status
// request NPoint bits from Start Bit of byte Position on. Rows `skip` leaves out (not
// enabled) take nothing; a row whose Type, Position, NPoint or Start Bit does not parse is
// listed as skipped. Each placed row is named by its cell `mnemonic`.
void placeTable(Placement &out, const GridRows::Rows &rows, int used, const RequestRules &rules, int mnemonic,
                const QString &section, const char *areaKey, int areaSize, bool (*skip)(const GridRows::Row &) = nullptr);

// The file's placement: the enabled read requests in the read area (`modbusKeys.in`), the
// enabled write requests in the write area.
Placement placeFile(const TableCheckInput &input);

// The Format SNMP column is shown: the type has it and its map type is 0.
bool formatShown(int converterType, int snmpMapType);

} // namespace ModbusMasterChecks
