/*
 * Sets up the CANopen PDO editor with a receive table (section 0) and a transmit table (section
 * 1). Both take headers, tab text, row limit and columns from the registered PDO sections. prepare
 * reads the project's area sizes from ParGen.xml. check converts each table's rows into PdoRow
 * lists and checks them against those sizes.
 */
#include "gui/editors/TFSet_PDO_Access.h"

#include "core/project/ProjectAreaSizes.h"
#include "core/shell/Workspace.h"
#include "gui/editors/RegisteredColumns.h"

namespace {

QStringList oneToEight()
{
    // The choices offered for the Dimension column.
    return {"1", "2", "3", "4", "5", "6", "7", "8"};
}

// Headers, tab text and row limit of section `section` (receive, transmit) from its
// registration; `numberHeader` heads the row numbers ("N°").
EditorTable table(int section, const char *tab, const char *grid, int numberHeader)
{
    const TableSectionRegistration &s = CanopenFiles::pdo().sections.at(section);
    // Holds the tab name, the section's header as tab text, the grid name, the section's row limit
    // and the row number header. The columns are filled in below.
    EditorTable t{QString::fromLatin1(tab), s.header, QString::fromLatin1(grid), s.rowLimit, numberHeader, {}, {}, 0};
    // The two tables differ only in the Mnemonic width: 100 for transmit and 200 for receive.
    const bool transmit = section == 1;
    t.columns = RegisteredColumns::of(s,
                                      {{"COB-ID", {58, {}, false, true}},
                                       {"ADD_ID", {50}},
                                       {"Dimension", {68, oneToEight(), true}},
                                       {"TimeOut", {68}},
                                       {"Send_Time", {68}},
                                       {"On_Change", {70}},
                                       {"EnableSync", {42}},
                                       {"NumSync", {60}},
                                       {"Mnemonic", {transmit ? 100 : 200}}},
                                      {46});
    return t;
}

} // namespace

TFSet_PDO_Access::TFSet_PDO_Access(Workspace &workspace, int converterType, QWidget *parent)
    : TableEditorBase(workspace, converterType, parent)
{
    setObjectName(QStringLiteral("TFSet_PDO_Access"));
    EditorCaptions c;
    c.title = 392;
    c.description = 393;
    c.ok = 394;
    c.cancel = 395;
    c.deleteRow = 396;
    c.insertRow = 397;
    c.deleteConfirm = 450;
    build(CanopenFiles::pdoSpec(),
          {table(0, "TS_Receive_PDO", "sga", 400), table(1, "TS_Transmit_PDO", "sgb", 413)}, c, 1000);
}

void TFSet_PDO_Access::prepare()
{
    // Reloaded on every preparation. Before the first preparation, check sees a default AreaSizes.
    m_sizes = ProjectAreaSizes::fromParGen(workspace().projectFile(QStringLiteral("ParGen.xml")));
}

CheckFault TFSet_PDO_Access::check(const QList<GridRows::Rows> &rows) const
{
    PdoTables t;
    // Receive rows are converted with false and transmit rows with true. A missing table gives an
    // empty list.
    for (const auto &cells : rows.value(0))
        t.receive.append(PdoRow::fromCells(cells, false));
    for (const auto &cells : rows.value(1))
        t.transmit.append(PdoRow::fromCells(cells, true));
    return CanopenChecks::pdo(t, m_sizes);
}

QString TFSet_PDO_Access::swVersion() const
{
    return CanopenFiles::swVersion(converterType());
}
