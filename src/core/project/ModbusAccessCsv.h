#pragma once
#include <QByteArray>
#include <QString>

// The CSV exchange of a project's Modbus master access tables outside the window: the export
// of one table as the window writes it (its visible headers in the current language, the rows
// of the file) and the import of such a file, which replaces that table only when the whole
// project, the new table in it, passes every check. The columns follow the map type of
// ParGen.xml; a ParGen.xml that cannot be read stops both.
namespace ModbusAccessCsv {

// `table`: 0 the read requests, 1 the write requests.
bool exportTable(int type, const QString &projectFolder, int table, QByteArray *csv, QString *error);
// Writes ModbusM_SetAccess.xml only when the CSV is accepted and the project check passes;
// otherwise false and the check's first message (the file is left as it was).
bool importTable(int type, const QString &projectFolder, int table, const QByteArray &csv, QString *error);

} // namespace ModbusAccessCsv
