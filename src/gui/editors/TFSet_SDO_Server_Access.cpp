/*
 * Sets up the CANopen SDO server editor with a read table (section 0) and a write table (section
 * 1). Both come from the registered SDO server sections. prepare loads the area sizes from
 * ParGen.xml. check converts both tables into SdoServerRow lists and checks them against those
 * sizes.
 */
#include "gui/editors/TFSet_SDO_Server_Access.h"

#include "core/project/ProjectAreaSizes.h"
#include "core/shell/Workspace.h"
#include "gui/editors/RegisteredColumns.h"

namespace {

// Headers, tab text and row limit of section `section` from its registration; `numberHeader`
// heads the row numbers ("N°").
EditorTable table(int section, const char *tab, const char *grid, int numberHeader)
{
    const TableSectionRegistration &s = CanopenFiles::sdoServer().sections.at(section);
    // Holds the tab name, the section's header as tab text, the grid name, the section's row limit
    // and the row number header. The columns are filled in below.
    EditorTable t{QString::fromLatin1(tab), s.header, QString::fromLatin1(grid), s.rowLimit, numberHeader, {}, {}, 0};
    t.columns = RegisteredColumns::of(s,
                                      {{"Index", {70, {}, false, true}},
                                       {"SubIndex", {70, {}, false, true}},
                                       {"NByte", {60, {"1", "2", "4"}, true}},
                                       {"Mnemonic", {200}}},
                                      {75});
    return t;
}

} // namespace

TFSet_SDO_Server_Access::TFSet_SDO_Server_Access(Workspace &workspace, int converterType, QWidget *parent)
    : TableEditorBase(workspace, converterType, parent)
{
    setObjectName(QStringLiteral("TFSet_SDO_Server_Access"));
    EditorCaptions c;
    c.title = 502;
    c.description = 503;
    c.ok = 504;
    c.cancel = 505;
    c.deleteRow = 506;
    c.insertRow = 507;
    c.deleteConfirm = 545;
    build(CanopenFiles::sdoServerSpec(),
          {table(0, "TS_SDO_in_Read", "sga", 510), table(1, "TS_SDO_in_Write", "sgb", 519)}, c, 798);
}

void TFSet_SDO_Server_Access::prepare()
{
    // Refreshed on every preparation. Until then, check uses a default AreaSizes.
    m_sizes = ProjectAreaSizes::fromParGen(workspace().projectFile(QStringLiteral("ParGen.xml")));
}

CheckFault TFSet_SDO_Server_Access::check(const QList<GridRows::Rows> &rows) const
{
    SdoServerTables t;
    // Both tables use the same conversion with no direction flag. A missing table gives an empty
    // list.
    for (const auto &cells : rows.value(0))
        t.read.append(SdoServerRow::fromCells(cells));
    for (const auto &cells : rows.value(1))
        t.write.append(SdoServerRow::fromCells(cells));
    return CanopenChecks::sdoServer(t, m_sizes);
}

QString TFSet_SDO_Server_Access::swVersion() const
{
    return CanopenFiles::swVersion(converterType());
}
