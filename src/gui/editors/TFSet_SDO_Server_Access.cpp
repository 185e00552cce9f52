#include "gui/editors/TFSet_SDO_Server_Access.h"

#include "core/project/ProjectAreaSizes.h"
#include "core/shell/Workspace.h"

namespace {

// Headers from `first` ("N°") on: Index, SubIndex, N Byte, Add Byte1..4, Mnemonic.
EditorTable table(const char *tab, int tabText, const char *grid, int first)
{
    EditorTable t{QString::fromLatin1(tab), tabText, QString::fromLatin1(grid), CanopenFiles::SdoServerRows, first, {}, {}, 0};
    t.columns = {GridColumn::integer(first + 1, 70), GridColumn::integer(first + 2, 70),
                 GridColumn::pickList(first + 3, {"1", "2", "4"}, true, 60)};
    for (int i = 0; i < 4; ++i)
        t.columns << GridColumn::text(first + 4 + i, 75);
    t.columns << GridColumn::text(first + 8, 200);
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
          {table("TS_SDO_in_Read", 508, "sga", 510), table("TS_SDO_in_Write", 509, "sgb", 519)}, c, 798);
}

void TFSet_SDO_Server_Access::prepare()
{
    m_sizes = ProjectAreaSizes::fromParGen(workspace().projectFile(QStringLiteral("ParGen.xml")));
}

CheckFault TFSet_SDO_Server_Access::check(const QList<GridRows::Rows> &rows) const
{
    SdoServerTables t;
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
