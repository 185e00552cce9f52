#pragma once
#include <QStringList>

#include "core/editors/AreaSizes.h"
#include "core/editors/ModbusMasterFiles.h"
#include "core/editors/TableRegistration.h"
#include "gui/editors/TableEditorBase.h"

// What the Modbus master access windows share, serial and TCP: two request grids ("Modbus
// Read", "Modbus Write") built from their file's registration, with the request types, the
// Position (0..area - 1), the Start Bit (0..7) and the Format SNMP as pick lists; the Position
// lists follow the project's area sizes and the Format SNMP column the type and its SNMP map
// type (Hide_Columns), both read at every opening.
class ModbusAccessWindow : public TableEditorBase {
    Q_OBJECT
public:
    void Hide_Columns();
    bool formatShown() const { return m_formatShown; }
    AreaSizes areas() const { return m_areas; }

    // "0" .. count - 1: the items of a Position or Start Bit list.
    static QStringList numbers(int count);

protected:
    // The cells of the Position and Format SNMP columns in each table's rows.
    struct Cells {
        int readPosition, writePosition, readFormat, writeFormat;
    };
    ModbusAccessWindow(Workspace &workspace, int converterType, const Cells &cells, QWidget *parent);

    // The grid of table `table` (0 read, 1 write) of `registration`: tabs `TS_Modbus_Read` /
    // `TS_Modbus_Write`, grids `ACG_Modbus_Read` / `ACG_Modbus_Write`, `rows` rows, the
    // row-number header `numberHeader`, new rows `blankRow`, rows in use up to the first empty
    // `keyColumn` cell.
    static EditorTable table(const TableRegistration &registration, int table, int rows, int numberHeader,
                             const GridRows::Row &blankRow, int keyColumn);
    // The two tables of the rows the window saves.
    static ModbusMasterFiles::Tables tables(const QList<GridRows::Rows> &rows);

    void prepare() override;

private:
    Cells m_cells;
    AreaSizes m_areas{ModbusMasterFiles::DefaultArea, ModbusMasterFiles::DefaultArea};
    bool m_formatShown = false;
};
