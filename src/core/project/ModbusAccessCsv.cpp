#include "core/project/ModbusAccessCsv.h"

#include <QFileInfo>

#include "core/editors/EditorTexts.h"
#include "core/editors/ModbusMasterChecks.h"
#include "core/editors/ModbusMasterFiles.h"
#include "core/params/ParGenFile.h"
#include "core/params/ParGenKeys.h"
#include "core/params/SnmpMapType.h"
#include "core/project/ProjectChecks.h"
#include "core/shell/AtomicFile.h"

namespace {

using namespace ModbusMasterFiles;

struct Project {
    QString path;
    bool formatShown = false;
};

bool fail(QString *error, const QString &message)
{
    if (error)
        *error = message;
    return false;
}

// The columns of the CSV follow the map type of ParGen.xml: a file that cannot be read stops
// the exchange, so that a column is never left out (and blanked on the way back) for it.
bool project(int type, const QString &folder, Project *p, QString *error)
{
    const QString parGen = ParGenFile::path(folder);
    const ParGenKeys keys = ParGenKeys::read(parGen);
    if (keys.status() == ParGenKeys::Status::Unreadable)
        return fail(error, EditorTexts::unreadableFile(QFileInfo(parGen).fileName(), keys.error()));
    *p = {folder + QLatin1Char('/') + fileName(), ModbusMasterChecks::formatShown(type, SnmpMapType::of(type, keys))};
    return true;
}

bool readTables(const QString &path, Tables *tables, QString *error)
{
    const ReadResult r = read(path);
    if (!r.missing() && !r.ok())
        return fail(error, EditorTexts::unreadableFile(fileName(), r.file.error));
    *tables = r.tables;
    return true;
}

} // namespace

namespace ModbusAccessCsv {

bool exportTable(int type, const QString &projectFolder, int table, QByteArray *csv, QString *error)
{
    Project p;
    Tables tables;
    if (!project(type, projectFolder, &p, error) || !readTables(p.path, &tables, error))
        return false;
    return GridRows::csv(headers(table), table == 0 ? tables.read : tables.write, visibleColumns(table, p.formatShown),
                         ReadCell::SlaveId, csv, error);
}

bool importTable(int type, const QString &projectFolder, int table, const QByteArray &csv, QString *error)
{
    Project p;
    Tables tables;
    if (!project(type, projectFolder, &p, error) || !readTables(p.path, &tables, error))
        return false;
    GridRows::Rows rows;
    if (!GridRows::fromCsv(csv, headers(table), visibleColumns(table, p.formatShown), blankRow(table == 1), Rows, &rows,
                           error))
        return false;
    // The file keeps the rows in use only: a row without its Slave ID would end the table.
    const int used = GridRows::rowsInUse(rows, ReadCell::SlaveId);
    if (used < rows.size())
        return fail(error, EditorTexts::csvEmptyKey(used + 2, headers(table).at(ReadCell::SlaveId)));
    (table == 0 ? tables.read : tables.write) = rows;
    // The project as it would be with the new table passes every check, or nothing is written.
    const QByteArray bytes = toXml(tables, type);
    const ProjectCheckResult checked = ProjectChecks::runWith(type, projectFolder, fileName(), bytes);
    if (!checked.ok)
        return fail(error, checked.message);
    return AtomicFile::write(p.path, bytes, error);
}

} // namespace ModbusAccessCsv
