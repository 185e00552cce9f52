#pragma once
#include <QString>

#include "core/editors/CanopenFiles.h"
#include "core/editors/CheckFault.h"

// The data checks of the CANopen tables (`Controllo_Dati` of their windows). Each walks its
// tables in order and the rows in use of each in row order (rows from the first up to the
// first row whose first cell, trimmed, is empty), and stops at the first fault. The message
// is "Error row " + row + the text of the failed test (+ the largest valid offset for the
// address tests), from the language table.

// The PROFINET area sizes the offsets are checked against.
struct AreaSizes {
    int in = 1440;    // "PROFINET_NB_IN": "SDO in Read", "SDO Read", "Receive PDO"
    int out = 1440;   // "PROFINET_NB_OUT": "SDO in Write", "SDO Write", "Transmit PDO"
};

namespace CanopenChecks {

constexpr int DefaultAreaSize = 1440;

// From the project's ParGen.xml; 1440 for a missing file, element or a text that does not convert.
AreaSizes areaSizes(const QString &parGenPath);

CheckFault sdoServer(const SdoServerTables &tables, const AreaSizes &sizes);
CheckFault sdoClient(const SdoClientTables &tables, const AreaSizes &sizes);
CheckFault pdo(const PdoTables &tables, const AreaSizes &sizes);
CheckFault nodeGuard(const QList<NodeGuardRow> &rows);

// File by file, for the command-line check: the first message, or empty when the file passes
// (a missing file passes). ParGen.xml is taken from the file's folder. A file that cannot be
// parsed, or a row without all its required values, gives a message naming the file.
QString checkSdoServerFile(const QString &path);
QString checkSdoClientFile(const QString &path);
QString checkPdoFile(const QString &path);
QString checkNodeGuardFile(const QString &path);
QString checkReStartFile(const QString &path);

} // namespace CanopenChecks
