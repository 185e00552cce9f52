/*
 * Sets up the CANopen restart editor as one fixed table in which every row counts as in use. Two
 * extra buttons, Select All and Clear All, are placed at the front of the button row. Both are
 * wired to one slot, which tells them apart through sender() and rewrites the first cell of every
 * row as a single change. applyOwnLanguage sets the button captions.
 */
#include "gui/editors/TFReStart_Devices.h"

#include <QHBoxLayout>
#include <QPushButton>

#include "core/shell/LanguageTable.h"
#include "gui/editors/RegisteredColumns.h"
#include "gui/shell/Buttons.h"

TFReStart_Devices::TFReStart_Devices(Workspace &workspace, int converterType, QWidget *parent)
    : TableEditorBase(workspace, converterType, parent)
{
    setObjectName(QStringLiteral("TFReStart_Devices"));
    // Column 0 is the node ID itself.
    const TableSectionRegistration &s = CanopenFiles::reStart().sections.first();
    // Blank rows take the default cells of a ReStartRow.
    EditorTable t{QString(), -1, QStringLiteral("sga"), s.rowLimit, 1606, {}, ReStartRow().cells(), 0};
    t.columns = RegisteredColumns::of(s, {{"Enable_ReStart", {110}}, {"Mnemonic", {300}}});
    EditorCaptions c;
    c.title = 1600;
    c.description = 1601;
    c.ok = 1602;
    c.cancel = 1603;
    // Set before build, so the table is built with all of its rows in use.
    setAllRowsInUse(true);
    m_selectAll = Buttons::make(this, "Btn_Select_All");
    m_clearAll = Buttons::make(this, "Btn_Clear_All");
    connect(m_selectAll, &QPushButton::clicked, this, &TFReStart_Devices::Select_Clear_All_Click);
    connect(m_clearAll, &QPushButton::clicked, this, &TFReStart_Devices::Select_Clear_All_Click);
    build(CanopenFiles::reStartSpec(), {t}, c, 520, 600);
    // Positions 0 and 1 put the two buttons ahead of the buttons that build added.
    buttonRow()->insertWidget(0, m_selectAll);
    buttonRow()->insertWidget(1, m_clearAll);
    grid(0)->setColumnWidth(0, 80);
}

void TFReStart_Devices::Select_Clear_All_Click()
{
    // Any sender other than the Clear All button, including a direct call, gives "Y".
    const QString value = sender() == m_clearAll ? QStringLiteral("N") : QStringLiteral("Y");
    GridModel *model = grid(0)->gridModel();
    GridRows::Rows rows = model->rows();
    // Only the first cell of each row changes, and every other cell keeps its value.
    for (GridRows::Row &row : rows)
        row[0] = value;
    // All rows are replaced in one change, named after the caption of the button that matches the
    // value.
    model->changeRows(rows, value == QLatin1String("Y") ? m_selectAll->text() : m_clearAll->text());
}

void TFReStart_Devices::applyOwnLanguage()
{
    // Captions come from language entries 1604 (Select All) and 1605 (Clear All).
    m_selectAll->setText(Lang::text(1604));
    m_clearAll->setText(Lang::text(1605));
}

QString TFReStart_Devices::swVersion() const
{
    return CanopenFiles::swVersion(converterType());
}
