/*
 * Builds and prepares the two Modbus master request grids that the serial and TCP access windows
 * share. table() assembles each grid's EditorTable from one section of the registration, and
 * columns() supplies the look for each attribute by name. prepare() runs at every opening: it
 * reads the project's area sizes, refills both Position pick lists with 0 to size - 1, and then
 * calls Hide_Columns to show or hide the Format SNMP column. m_cells gives the Position and Format
 * cells of each table's rows.
 */
#include "gui/editors/ModbusAccessWindow.h"

#include "core/editors/ModbusMasterChecks.h"
#include "core/editors/WidestValue.h"
#include "core/params/ParGenKeys.h"
#include "core/params/SnmpMapType.h"
#include "core/project/ProjectAreaSizes.h"
#include "core/shell/Workspace.h"
#include "gui/editors/RegisteredColumns.h"

namespace {

// The write table gets the write request types in its Type list and the read table gets the read
// types. Position starts with DefaultArea items until prepare() replaces them, and any attribute
// not named here takes a plain look 76 wide.
QList<GridColumn> columns(const TableSectionRegistration &section, bool write)
{
    using namespace ModbusMasterFiles;
    // All five flag attributes share this 64-wide look with no items. RegisteredColumns makes each
    // one a check box when it is registered as a check, and a text column otherwise.
    const ColumnLook check{64};
    return RegisteredColumns::of(section,
                                 {{"Enable", check},
                                  {"OnChange", check},
                                  {"Swap", check},
                                  {"Swap_Word", check},
                                  {"Force_F16", check},
                                  {"Type", {120, write ? writeTypes() : readTypes()}},
                                  {"Position", {70, ModbusAccessWindow::numbers(DefaultArea)}},
                                  {"Bit", {60, ModbusAccessWindow::numbers(8)}},
                                  {"Format_SNMP", {130, formatItems()}},
                                  {"Mnemonic", {160}},
                                  {"IP_Address", {110, {}, false, false, WidestValue::ipv4()}}},
                                 {76});
}

} // namespace

ModbusAccessWindow::ModbusAccessWindow(Workspace &workspace, int converterType, const Cells &cells, QWidget *parent)
    : TableEditorBase(workspace, converterType, parent)
    , m_cells(cells)
{
}

// For a count of 8 the list runs from "0" to "7". A count of zero gives an empty list.
QStringList ModbusAccessWindow::numbers(int count)
{
    QStringList list;
    list.reserve(count);
    for (int i = 0; i < count; ++i)
        list << QString::number(i);
    return list;
}

// Only `t == 0` gives the read names. Any other value gives the write names, while columns()
// treats exactly 1 as write. Section `t` must exist in the registration, because `at` requires a
// valid index.
EditorTable ModbusAccessWindow::table(const TableRegistration &registration, int t, int rows, int numberHeader,
                                      const GridRows::Row &blankRow, int keyColumn)
{
    EditorTable e;
    e.tabObjectName = QString::fromLatin1(t == 0 ? "TS_Modbus_Read" : "TS_Modbus_Write");
    e.tabText = registration.sections.at(t).header;
    e.gridObjectName = QString::fromLatin1(t == 0 ? "ACG_Modbus_Read" : "ACG_Modbus_Write");
    e.rows = rows;
    e.rowNumberHeaderText = numberHeader;
    e.columns = columns(registration.sections.at(t), t == 1);
    e.blankRow = blankRow;
    e.keyColumn = keyColumn;
    return e;
}

ModbusMasterFiles::Tables ModbusAccessWindow::tables(const QList<GridRows::Rows> &rows)
{
    return {rows.value(0), rows.value(1)};
}

// If the type has no Format SNMP attribute, ParGen.xml is not read and the map type is taken as 1.
// formatShown then decides from the type and the map type, and the same decision applies to both
// grids.
void ModbusAccessWindow::Hide_Columns()
{
    const QString parGen = workspace().projectFile(QStringLiteral("ParGen.xml"));
    const bool hasFormat = ModbusMasterFiles::hasFormatSnmp(converterType());
    const int mapType = hasFormat ? SnmpMapType::of(converterType(), parGen) : 1;
    m_formatShown = ModbusMasterChecks::formatShown(converterType(), mapType);
    // Grid column 0 is the N column: a cell's column is its index plus one.
    grid(0)->setColumnHidden(m_cells.readFormat + 1, !m_formatShown);
    grid(1)->setColumnHidden(m_cells.writeFormat + 1, !m_formatShown);
}

// With no project folder the sizes come from default ParGen keys, otherwise from the folder.
// setColumnItems takes the cell index itself, while Hide_Columns adds one for the view column.
// Hide_Columns runs last, so the format column follows the current type at each opening.
void ModbusAccessWindow::prepare()
{
    const QString folder = workspace().projectFolder();
    m_areas = folder.isEmpty() ? ProjectAreaSizes::modbusMaster(converterType(), ParGenKeys())
                               : ProjectAreaSizes::modbusMaster(converterType(), folder);
    grid(0)->gridModel()->setColumnItems(m_cells.readPosition, numbers(m_areas.in));
    grid(1)->gridModel()->setColumnItems(m_cells.writePosition, numbers(m_areas.out));
    Hide_Columns();
}
