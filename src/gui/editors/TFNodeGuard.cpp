/*
 * Sets up the CANopen node guarding editor as a single table. Its columns and row limit come from
 * the first registered section of the node guard file. The check turns each row of table 0 into a
 * NodeGuardRow and passes the list to CanopenChecks::nodeGuard.
 */
#include "gui/editors/TFNodeGuard.h"

#include "gui/editors/RegisteredColumns.h"

TFNodeGuard::TFNodeGuard(Workspace &workspace, int converterType, QWidget *parent)
    : TableEditorBase(workspace, converterType, parent)
{
    setObjectName(QStringLiteral("TFNodeGuard"));
    const TableSectionRegistration &s = CanopenFiles::nodeGuard().sections.first();
    // Holds an empty tab name, the grid object name "ASG", the section's row limit and 1706 as the
    // row number header. The column list is filled in on the next line.
    EditorTable t{QString(), -1, QStringLiteral("ASG"), s.rowLimit, 1706, {}, {}, 0};
    // Column widths are given per registered attribute name.
    t.columns = RegisteredColumns::of(s, {{"NodeID", {90}}, {"GuardTime", {100}}, {"LifeTimeFactor", {120}}, {"Mnemonic", {250}}});
    EditorCaptions c;
    c.title = 1700;
    c.description = 1701;
    c.ok = 1702;
    c.cancel = 1703;
    c.deleteRow = 1704;
    c.insertRow = 1705;
    c.deleteConfirm = 1715;
    build(CanopenFiles::nodeGuardSpec(), {t}, c, 700, 337);
}

CheckFault TFNodeGuard::check(const QList<GridRows::Rows> &rows) const
{
    QList<NodeGuardRow> list;
    // If there is no table 0, rows.value(0) is empty, so the check runs on an empty list.
    for (const auto &cells : rows.value(0))
        list.append(NodeGuardRow::fromCells(cells));
    return CanopenChecks::nodeGuard(list);
}

QString TFNodeGuard::swVersion() const
{
    return CanopenFiles::swVersion(converterType());
}
