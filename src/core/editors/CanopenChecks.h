#pragma once
#include <QString>

#include "core/editors/AreaSizes.h"
#include "core/editors/CanopenFiles.h"
#include "core/editors/CheckFault.h"

// The data checks of the CANopen tables (`Controllo_Dati` of their windows). Each walks its
// tables in order and the rows in use of each in row order (rows from the first up to the
// first row whose first cell, trimmed, is empty), and stops at the first fault. The message
// is "Error row " + row + the text of the failed test (+ the largest valid offset for the
// address tests), from the language table. The SDO server tables then must serve each object
// (index and sub-index) from one row only.

namespace CanopenChecks {

CheckFault sdoServer(const SdoServerTables &tables, const AreaSizes &sizes);
CheckFault sdoClient(const SdoClientTables &tables, const AreaSizes &sizes);
CheckFault pdo(const PdoTables &tables, const AreaSizes &sizes);
CheckFault nodeGuard(const QList<NodeGuardRow> &rows);

// File by file, for the project checks: the first message, or empty when the file passes
// (a missing file passes). The area sizes are the project's (the project layer reads them).
// A file that cannot be parsed, or a row without all its required values, gives a message
// naming the file.
QString checkSdoServerFile(const QString &path, const AreaSizes &sizes);
QString checkSdoClientFile(const QString &path, const AreaSizes &sizes);
QString checkPdoFile(const QString &path, const AreaSizes &sizes);
QString checkNodeGuardFile(const QString &path);
QString checkReStartFile(const QString &path);

} // namespace CanopenChecks
