/*
 * Sets up the CANopen SDO client editor with a read table (section 0) and a write table (section
 * 1). Both are built from the registered SDO client sections. prepare loads the area sizes from
 * ParGen.xml. check converts both tables into SdoClientRow lists and checks them against those
 * sizes.
 */
#include "gui/editors/TFSet_SDO_Client_Access.h"

#include "core/project/ProjectAreaSizes.h"
#include "core/shell/Workspace.h"
#include "gui/editors/RegisteredColumns.h"

namespace {

// Headers, tab text and row limit of section `section` from its registration; `numberHeader`
// heads the row numbers ("N°").
EditorTable table(int section, const char *tab, const char *grid, int numberHeader)
{
    const TableSectionRegistration &s = CanopenFiles::sdoClient().sections.at(section);
    // Holds the tab name, the section's header as tab text, the grid name, the section's row limit
    // and the row number header. The columns are filled in below.
    EditorTable t{QString::fromLatin1(tab), s.header, QString::fromLatin1(grid), s.rowLimit, numberHeader, {}, {}, 0};
    t.columns = RegisteredColumns::of(s,
                                      {{"Device_ID", {60}},
                                       {"Index", {65, {}, false, true}},
                                       {"SubIndex", {60, {}, false, true}},
                                       {"NByte", {50, {"1", "2", "4"}, true}},
                                       {"Poll_Time", {70}},
                                       {"On_Change", {65}},
                                       {"Mnemonic", {150}}},
                                      {62});
    return t;
}

} // namespace

TFSet_SDO_Client_Access::TFSet_SDO_Client_Access(Workspace &workspace, int converterType, QWidget *parent)
    : TableEditorBase(workspace, converterType, parent)
{
    setObjectName(QStringLiteral("TFSet_SDO_Client_Access"));
    EditorCaptions c;
    c.title = 451;
    c.description = 452;
    c.ok = 453;
    c.cancel = 454;
    c.deleteRow = 455;
    c.insertRow = 456;
    c.deleteConfirm = 501;
    build(CanopenFiles::sdoClientSpec(),
          {table(0, "TS_SDO_Read", "sga", 459), table(1, "TS_SDO_Write", "sgb", 470)}, c, 798);
}

void TFSet_SDO_Client_Access::prepare()
{
    // Refreshed on every preparation. Until then, check uses a default AreaSizes.
    m_sizes = ProjectAreaSizes::fromParGen(workspace().projectFile(QStringLiteral("ParGen.xml")));
}

CheckFault TFSet_SDO_Client_Access::check(const QList<GridRows::Rows> &rows) const
{
    SdoClientTables t;
    // Read rows are converted with false and write rows with true. A missing table gives an empty
    // list.
    for (const auto &cells : rows.value(0))
        t.read.append(SdoClientRow::fromCells(cells, false));
    for (const auto &cells : rows.value(1))
        t.write.append(SdoClientRow::fromCells(cells, true));
    return CanopenChecks::sdoClient(t, m_sizes);
}

QString TFSet_SDO_Client_Access::swVersion() const
{
    return CanopenFiles::swVersion(converterType());
}
