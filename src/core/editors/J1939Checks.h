#pragma once
#include <QString>

#include "core/editors/CheckFault.h"
#include "core/editors/TableFile.h"

struct TableRegistration;

// The data checks (`Controllo_Dati`) of the J1939 and NMEA 2000 frame windows, with the
// messages of the language table. Each takes the rows in use, in order, with the cells in the
// file's attribute order; the first fault ends it with "Error in row " + row + message, except
// the data budget, whose message stands alone.
namespace J1939Checks {

CheckFault j1939Rec(const TableFile::Rows &rows);
CheckFault j1939Send(const TableFile::Rows &rows);
CheckFault nmeaRec(const TableFile::Rows &rows);
CheckFault nmeaSend(const TableFile::Rows &rows);
// The check of the file's window.
CheckFault rows(const TableRegistration &file, const TableFile::Rows &rows);

// The largest PGN the file's check takes.
qint64 pgnMax(const TableRegistration &file);

// A file as the command-line check sees it: a file that cannot be read, or a row without a PGN,
// is named; else the rows' check over every row. Empty when the file passes (a missing file
// passes).
QString checkFile(const TableRegistration &file, const QString &path);

} // namespace J1939Checks
