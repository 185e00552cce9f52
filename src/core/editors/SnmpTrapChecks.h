#pragma once
#include <QList>
#include <QString>

#include "core/editors/CheckFault.h"
#include "core/editors/SnmpTrapFile.h"

// The data check of the SNMP trap lists (`Controllo_Dati` of the trap access window) and of
// the M-Bus trap list. "SNMP Read" first, then "SNMP Write"; in each, the rows in use whose
// Enable is "Y", in order; the first failure gives "Error row " + the row's number in the N
// column (enabled rows only) + the message, and stops. When both lists pass, the Descriptions
// of all those rows must differ ("Error!! The Descriptions must be all differents", no row).
namespace SnmpTrapChecks {

// The Position and Start Bit cells are picked from 0..Positions-1 and 0..Bits-1.
constexpr int Positions = 1024;
constexpr int Bits = 8;

// `conversionShown`: the Conversion columns are on screen, so the cell must not be empty.
// The fault's row is the grid row (1-based) for the window to select; the message carries the
// N-column number. The uniqueness fault has table -1 and row 0.
CheckFault check(const SnmpTrapTables &tables, bool conversionShown);

// Letters a..z, A..Z and digits only (an empty text passes).
bool isAlphanumeric(const QString &text);
// Empty, or a lowercase letter a..z followed by letters and digits.
bool isValidDescription(const QString &text);
// Four dot-separated integers 0..255.
bool isValidIp(const QString &text);

// One row of the M-Bus trap list window.
struct MBusTrapRow {
    QString communityName, onTimer, time, description, ipAddress;
};
// Every row is checked (no Enable, no rows-in-use rule); then all Descriptions must differ.
// The fault's row is the 1-based row; table 0, or -1 for the uniqueness fault.
CheckFault checkMBus(const QList<MBusTrapRow> &rows);

// The command-line check of SNMP_Trap.xml: the first message, or empty when the file passes
// (a missing file passes). A file that cannot be parsed gives a message naming it, and so does
// a Community Name or Description longer than the device keeps (SnmpTrapFile::longText).
// `conversionShown` as for check(): the type has the columns and its map type is 1.
QString checkFile(const QString &path, int converterType, bool conversionShown);

} // namespace SnmpTrapChecks
