#include "gui/editors/TFSet_PDO_Access.h"

#include "core/project/ProjectAreaSizes.h"
#include "core/shell/Workspace.h"

namespace {

QStringList oneToEight()
{
    return {"1", "2", "3", "4", "5", "6", "7", "8"};
}

// Headers from `first` ("N°") on: COB-ID, Dimension, Add B1..B8, then TimeOut (receive) or
// Send Time and On Change (transmit), then Mnemonic. "Add ID", "Sync" and "NumSync" have
// entries of their own. The cells follow the file's attribute order.
EditorTable table(const char *tab, int tabText, const char *grid, int first, bool transmit)
{
    EditorTable t{QString::fromLatin1(tab), tabText, QString::fromLatin1(grid), CanopenFiles::PdoRows, first, {}, {}, 0};
    t.columns = {GridColumn::integer(first + 1, 58), GridColumn::checkBox(transmit ? 1846 : 1845, 50),
                 GridColumn::pickList(first + 2, oneToEight(), true, 68)};
    for (int i = 0; i < 8; ++i)
        t.columns << GridColumn::text(first + 3 + i, 46);
    if (transmit) {
        t.columns << GridColumn::text(first + 11, 68) << GridColumn::checkBox(first + 12, 70)
                  << GridColumn::checkBox(2003, 42) << GridColumn::text(2004, 60) << GridColumn::text(first + 13, 100);
    } else {
        t.columns << GridColumn::text(first + 11, 68) << GridColumn::text(first + 12, 200);
    }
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
          {table("TS_Receive_PDO", 398, "sga", 400, false), table("TS_Transmit_PDO", 399, "sgb", 413, true)}, c, 1000);
}

void TFSet_PDO_Access::prepare()
{
    m_sizes = ProjectAreaSizes::fromParGen(workspace().projectFile(QStringLiteral("ParGen.xml")));
}

CheckFault TFSet_PDO_Access::check(const QList<GridRows::Rows> &rows) const
{
    PdoTables t;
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
