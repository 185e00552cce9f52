/*
 * A modal table editor for the SNMP trap rows of an M-Bus network. fill turns MBusTrapList::rows
 * into one table row per entry. rows reads the edited cells back, and writeBack passes them to
 * MBusTrapList::writeBack for the nodes. The Column enum indexes the header list, the per-row text
 * array in fill and the cell reads in rows, so these must stay in the same order.
 * Enter-to-next-cell works in two places: the event filter handles Enter when no editor is open,
 * and the delegate's closeEditor signal handles Enter inside an open editor.
 */
#include "gui/mbus/TFSNMP_Trap_Access_MBus.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QStyle>
#include <QTableWidget>
#include <QVBoxLayout>

#include "core/editors/SnmpTrapChecks.h"
#include "core/editors/WidestValue.h"
#include "core/shell/LanguageIndex.h"
#include "core/shell/LanguageTable.h"
#include "gui/editors/EditorGrid.h"
#include "gui/shell/Buttons.h"
#include "gui/shell/Caption.h"
#include "gui/shell/LanguageRegistry.h"
#include "gui/shell/MessageBox.h"

namespace L = LangIndex::SnmpTrapMBus;

namespace {

// Count comes last, so it equals the number of columns and sizes kHeaders and the texts array in
// fill. A new column must go before Count and into every list indexed by it.
enum Column { N, NodeId, VariableId, Node, Variable, Community, Type, OnChange, OnTimer, Time, NumBits, Description, Ip, Mnemonic, Count };

// These are language indexes in Column order. Set_Lang reads kHeaders[c] for each c below Count.
const int kHeaders[Count] = {L::HeaderN,           L::HeaderNodeId,   L::HeaderVariableId, L::HeaderNode,
                             L::HeaderVariable,    L::HeaderCommunityName, L::HeaderType, L::HeaderOnChange,
                             L::HeaderOnTimer,     L::HeaderTime,     L::HeaderNumBits,   L::HeaderDescription,
                             L::HeaderIpAddress,   L::HeaderMnemonic};

// The hint of each column, -1 for none.
int hintOf(int column)
{
    switch (column) {
    case Community: return L::HintCommunityName;
    case Type: return L::HintType;
    case OnTimer: return L::HintOnTimer;
    case Time: return L::HintTime;
    case NumBits: return L::HintNumBits;
    case Description: return L::HintDescription;
    case Ip: return L::HintIpAddress;
    case Mnemonic: return L::HintMnemonic;
    default: return -1;
    }
}

// Only these five columns stay editable; fill clears ItemIsEditable on every other cell. On Timer
// changes only through the double-click toggle.
bool editable(int column)
{
    return column == Community || column == Time || column == Description || column == Ip || column == Mnemonic;
}

// The blank row of an empty list has no items, so a missing item yields an empty string instead of
// a null dereference.
QString cell(const QTableWidget *t, int row, int column)
{
    const QTableWidgetItem *item = t->item(row, column);
    return item ? item->text() : QString();
}

} // namespace

TFSNMP_Trap_Access_MBus::TFSNMP_Trap_Access_MBus(QWidget *parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("TFSNMP_Trap_Access_MBus"));
    setModal(true);
    resize(1040, 420);
    auto *layout = new QVBoxLayout(this);
    m_title = new QLabel(this);
    m_title->setObjectName(QStringLiteral("L_Description"));
    layout->addWidget(m_title);
    m_table = new QTableWidget(0, Count, this);
    m_table->setObjectName(QStringLiteral("ACG_SNMP_Read"));
    m_table->verticalHeader()->hide();
    // The two id columns stay in the table while hidden because rows reads them back to name the
    // node and the variable for writeBack. On Change is hidden too but is still copied into rows.
    m_table->setColumnHidden(NodeId, true);
    m_table->setColumnHidden(VariableId, true);
    m_table->setColumnHidden(OnChange, true);
    // AnyKeyPressed lets typing in an editable cell open its editor straight away.
    m_table->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed
                             | QAbstractItemView::AnyKeyPressed);
    layout->addWidget(m_table, 1);
    const Buttons::OkCancel okCancel = Buttons::okCancelRow(this, layout);
    m_ok = okCancel.ok;
    m_cancel = okCancel.cancel;
    connect(m_ok, &QPushButton::clicked, this, &TFSNMP_Trap_Access_MBus::Btn_OKClick);
    connect(m_cancel, &QPushButton::clicked, this, &QDialog::reject);
    // The On Timer cell is not editable, so a double-click opens no editor there. Instead, "Y"
    // becomes "N", and any other text, empty included, becomes "Y".
    connect(m_table, &QTableWidget::cellDoubleClicked, this, [this](int row, int column) {
        if (column != OnTimer)
            return;
        QTableWidgetItem *item = m_table->item(row, column);
        if (item)
            item->setText(item->text() == QLatin1String("Y") ? QStringLiteral("N") : QStringLiteral("Y"));
    });
    // Enter in an open cell commits it; with the preference it then moves on as well.
    connect(m_table->itemDelegate(), &QAbstractItemDelegate::closeEditor, this,
            [this](QWidget *, QAbstractItemDelegate::EndEditHint hint) {
                // The delegate closes an editor with SubmitModelCache on Enter. Tab and loss of
                // focus give other hints, so only Enter leads to the jump.
                if (m_enterJumps && hint == QAbstractItemDelegate::SubmitModelCache)
                    jumpFromCurrent();
            });
    // The filter sees key presses sent to the table itself. Keys typed into an open editor go to
    // the editor, which is why the closeEditor hook above exists.
    m_table->installEventFilter(this);
    Set_Lang();
    LanguageRegistry::add(this);
}

bool TFSNMP_Trap_Access_MBus::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_table && event->type() == QEvent::KeyPress && m_enterJumps) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            jumpFromCurrent();
            // Returning true consumes the key, so the table does not also act on Enter.
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void TFSNMP_Trap_Access_MBus::jumpFromCurrent()
{
    // enterJumpTarget gets the table size and a test for hidden columns, and returns an optional
    // row and column pair. When it returns nothing, the current cell stays as it is.
    if (const auto to = EditorGrid::enterJumpTarget(m_table->currentRow(), m_table->currentColumn(), m_table->rowCount(),
                                                    m_table->columnCount(),
                                                    [this](int c) { return m_table->isColumnHidden(c); }))
        m_table->setCurrentCell(to->first, to->second);
}

void TFSNMP_Trap_Access_MBus::Set_Lang()
{
    setWindowTitle(Lang::text(L::Caption));
    m_title->setText(Lang::text(L::Description));
    for (int c = 0; c < Count; ++c) {
        auto *header = new QTableWidgetItem(Lang::text(kHeaders[c]));
        if (hintOf(c) >= 0)
            header->setToolTip(Lang::text(hintOf(c)));
        // The table takes ownership of each new header item and replaces the previous one, so
        // calling this again on a language change rebuilds every header.
        m_table->setHorizontalHeaderItem(c, header);
    }
    m_ok->setText(plainCaption(Lang::text(L::Ok)));
    m_cancel->setText(plainCaption(Lang::text(L::Cancel)));
}

void TFSNMP_Trap_Access_MBus::fill(const QList<TNodo> &nodes)
{
    // Dropping to zero rows first deletes every old item, so no cell from an earlier fill
    // survives.
    m_table->setRowCount(0);
    const QList<MBusTrapList::Row> list = MBusTrapList::rows(nodes);
    m_table->setRowCount(qMax(1, int(list.size())));   // one blank row for an empty list
    for (int r = 0; r < list.size(); ++r) {
        const MBusTrapList::Row &row = list.at(r);
        // The texts must follow Column order, because texts[c] goes into column c.
        const QString texts[Count] = {QString::number(row.number), QString::number(row.nodeId),
                                      QString::number(row.variableId), row.node, row.variable, row.communityName,
                                      row.type, row.onChange, row.onTimer, row.time, row.numBits, row.description,
                                      row.ipAddress, row.mnemonic};
        for (int c = 0; c < Count; ++c) {
            auto *item = new QTableWidgetItem(texts[c]);
            if (!editable(c))
                item->setFlags(item->flags() & ~Qt::ItemIsEditable);
            m_table->setItem(r, c, item);
        }
    }
    m_table->resizeColumnsToContents();
    // An address being typed shows whole.
    const QStyle *style = m_table->style();
    // The focus frame's horizontal margin plus one pixel counts on each side, then 8 more. For
    // example, a metric of 2 gives 2 * (2 + 1) + 8 = 14 pixels beyond the widest IPv4 text.
    const int margin = 2 * (style->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, m_table) + 1) + 8;
    // This only widens the column and never narrows it below what resizeColumnsToContents chose.
    m_table->setColumnWidth(Ip, qMax(m_table->columnWidth(Ip),
                                     m_table->fontMetrics().horizontalAdvance(WidestValue::ipv4()) + margin));
}

QList<MBusTrapList::Row> TFSNMP_Trap_Access_MBus::rows() const
{
    QList<MBusTrapList::Row> list;
    for (int r = 0; r < m_table->rowCount(); ++r) {
        if (cell(m_table, r, N).isEmpty())
            continue;   // the blank row of an empty list
        MBusTrapList::Row row;
        // QString::toInt gives 0 for text that is not a number. Node, Variable, Type and Num Bits
        // are not read back; the two ids name the entry.
        row.number = cell(m_table, r, N).toInt();
        row.nodeId = cell(m_table, r, NodeId).toInt();
        row.variableId = cell(m_table, r, VariableId).toInt();
        row.communityName = cell(m_table, r, Community);
        row.onChange = cell(m_table, r, OnChange);
        row.onTimer = cell(m_table, r, OnTimer);
        row.time = cell(m_table, r, Time);
        row.description = cell(m_table, r, Description);
        row.ipAddress = cell(m_table, r, Ip);
        row.mnemonic = cell(m_table, r, Mnemonic);
        list.append(row);
    }
    return list;
}

void TFSNMP_Trap_Access_MBus::writeBack(QList<TNodo> &nodes) const
{
    // Reads the current cells through rows(); this call runs no checks of its own.
    MBusTrapList::writeBack(rows(), nodes);
}

void TFSNMP_Trap_Access_MBus::Btn_OKClick()
{
    // Only the fields the checker rules on go to it, one entry per row, in table order.
    QList<SnmpTrapChecks::MBusTrapRow> check;
    for (const MBusTrapList::Row &r : rows())
        check.append({r.communityName, r.onTimer, r.time, r.description, r.ipAddress});
    const CheckFault fault = SnmpTrapChecks::checkMBus(check);
    if (!fault.ok()) {
        MessageBox::error(this, fault.message);
        // fault.row is 1-based, and 0 means the fault belongs to no row. rows() skips only the
        // blank row of an empty list, so checked row k is table row k - 1: row 3 selects table row
        // 2.
        if (fault.row > 0)
            m_table->setCurrentCell(fault.row - 1, Community);
        return;
    }
    accept();
}
