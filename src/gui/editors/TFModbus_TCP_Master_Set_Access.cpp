/*
 * Sets up the Modbus TCP master access editor on top of ModbusAccessWindow. It has two tables from
 * the shared registration, read (table 0) and write (table 1), each keyed on its IP address cell.
 * Checking, the software version and saving all go through the ModbusTcpMasterChecks and
 * ModbusTcpMasterFiles helpers. Grid rows reach them through the base class's tables() conversion.
 */
#include "gui/editors/TFModbus_TCP_Master_Set_Access.h"

#include "core/editors/ModbusTcpMasterChecks.h"
#include "core/editors/ModbusTcpMasterFiles.h"

namespace {

using namespace ModbusTcpMasterFiles;

namespace Txt {
// Language table entries for the window's captions. No copy or paste entries are set, so those
// captions stay unset.
constexpr int Title = 654, Description = 655, Ok = 656, Cancel = 657, DeleteRow = 658, InsertRow = 659;
constexpr int ReadN = 662, WriteN = 674, DeleteConfirm = 710;
} // namespace Txt

} // namespace

TFModbus_TCP_Master_Set_Access::TFModbus_TCP_Master_Set_Access(Workspace &workspace, int converterType, QWidget *parent)
    : ModbusAccessWindow(workspace, converterType,
                         {ReadCell::Position, WriteCell::Position, ReadCell::FormatSnmp, WriteCell::FormatSnmp}, parent)
{
    setObjectName(QStringLiteral("TFModbus_TCP_Master_Set_Access"));
    EditorCaptions c;
    c.title = Txt::Title;
    c.description = Txt::Description;
    c.ok = Txt::Ok;
    c.cancel = Txt::Cancel;
    c.deleteRow = Txt::DeleteRow;
    c.insertRow = Txt::InsertRow;
    c.deleteConfirm = Txt::DeleteConfirm;
    // Table 0 gets the read blank row (false) and table 1 the write blank row (true). Each table
    // is keyed on its own IpAddress cell.
    build(spec(),
          {table(registration(), 0, Rows, Txt::ReadN, blankRow(false), ReadCell::IpAddress),
           table(registration(), 1, Rows, Txt::WriteN, blankRow(true), WriteCell::IpAddress)},
          c, 1220);
    // Column visibility is applied once build has created the grids.
    Hide_Columns();
}

CheckFault TFModbus_TCP_Master_Set_Access::check(const QList<GridRows::Rows> &rows) const
{
    // Rows are converted to the typed tables first. The check also receives the project's areas
    // and whether the format column is currently shown.
    return ModbusTcpMasterChecks::check(tables(rows), areas(), formatShown());
}

QString TFModbus_TCP_Master_Set_Access::swVersion() const
{
    return ModbusTcpMasterFiles::swVersion(converterType());
}

bool TFModbus_TCP_Master_Set_Access::save(const QString &path, const QList<GridRows::Rows> &rows, QString *error)
{
    // The return value reports whether the write succeeded. On failure, the helper can fill
    // `error`.
    return ModbusTcpMasterFiles::write(path, tables(rows), converterType(), error);
}
