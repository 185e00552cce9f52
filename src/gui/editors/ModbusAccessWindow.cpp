#include "gui/editors/ModbusAccessWindow.h"

#include "core/editors/ModbusMasterChecks.h"
#include "core/params/ParGenKeys.h"
#include "core/params/SnmpMapType.h"
#include "core/project/ProjectAreaSizes.h"
#include "core/shell/Workspace.h"

namespace {

QList<GridColumn> columns(const TableSectionRegistration &section, bool write)
{
    using namespace ModbusMasterFiles;
    QList<GridColumn> out;
    for (const TableColumn &col : section.columns) {
        const QLatin1StringView name = col.name();
        GridColumn g;
        if (col.kind == ColumnKind::Check)
            g = GridColumn::checkBox(col.header, 64);
        else if (name == QLatin1String("Type"))
            g = GridColumn::pickList(col.header, write ? writeTypes() : readTypes(), false, 120);
        else if (name == QLatin1String("Position"))
            g = GridColumn::pickList(col.header, ModbusAccessWindow::numbers(DefaultArea), false, 70);
        else if (name == QLatin1String("Bit"))
            g = GridColumn::pickList(col.header, ModbusAccessWindow::numbers(8), false, 60);
        else if (name == QLatin1String("Format_SNMP"))
            g = GridColumn::pickList(col.header, formatItems(), false, 130);
        else if (name == QLatin1String("Mnemonic"))
            g = GridColumn::text(col.header, 160);
        else if (name == QLatin1String("IP_Address"))
            g = GridColumn::text(col.header, 110);
        else
            g = GridColumn::text(col.header, 76);
        out << g;
    }
    return out;
}

} // namespace

ModbusAccessWindow::ModbusAccessWindow(Workspace &workspace, int converterType, const Cells &cells, QWidget *parent)
    : TableEditorBase(workspace, converterType, parent)
    , m_cells(cells)
{
}

QStringList ModbusAccessWindow::numbers(int count)
{
    QStringList list;
    list.reserve(count);
    for (int i = 0; i < count; ++i)
        list << QString::number(i);
    return list;
}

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

void ModbusAccessWindow::prepare()
{
    const QString folder = workspace().projectFolder();
    m_areas = folder.isEmpty() ? ProjectAreaSizes::modbusMaster(converterType(), ParGenKeys())
                               : ProjectAreaSizes::modbusMaster(converterType(), folder);
    grid(0)->gridModel()->setColumnItems(m_cells.readPosition, numbers(m_areas.in));
    grid(1)->gridModel()->setColumnItems(m_cells.writePosition, numbers(m_areas.out));
    Hide_Columns();
}
