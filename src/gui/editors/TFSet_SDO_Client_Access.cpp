#include "gui/editors/TFSet_SDO_Client_Access.h"

#include "core/project/ProjectAreaSizes.h"
#include "core/shell/Workspace.h"

namespace {

// Headers from `first` ("N°") on: ID Device, Index, SubIndex, N Byte, Poll Time, [On Change,]
// Add Byte1..4, Mnemonic.
EditorTable table(const char *tab, int tabText, const char *grid, int first, bool writeTable)
{
    EditorTable t{QString::fromLatin1(tab), tabText, QString::fromLatin1(grid), CanopenFiles::SdoClientRows, first, {}, {}, 0};
    int h = first + 1;
    t.columns = {GridColumn::text(h, 60), GridColumn::integer(h + 1, 65), GridColumn::integer(h + 2, 60),
                 GridColumn::pickList(h + 3, {"1", "2", "4"}, true, 50), GridColumn::text(h + 4, 70)};
    h += 5;
    if (writeTable)
        t.columns << GridColumn::checkBox(h++, 65);
    for (int i = 0; i < 4; ++i)
        t.columns << GridColumn::text(h++, 62);
    t.columns << GridColumn::text(h, 150);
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
          {table("TS_SDO_Read", 457, "sga", 459, false), table("TS_SDO_Write", 458, "sgb", 470, true)}, c, 798);
}

void TFSet_SDO_Client_Access::prepare()
{
    m_sizes = ProjectAreaSizes::fromParGen(workspace().projectFile(QStringLiteral("ParGen.xml")));
}

CheckFault TFSet_SDO_Client_Access::check(const QList<GridRows::Rows> &rows) const
{
    SdoClientTables t;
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
