/*
 * Runs the DeviceNet offset dialog: a read-only slave list on the left and, on the right, one byte
 * table per direction. Each byte table has a DNetByteModel and a DNetOffsetDelegate, and both
 * models work on the shared m_slaves records. Each non-spontaneous show calls FormShow, which
 * rebuilds m_slaves from the network file, applies the offsets file, sets the delegates' area
 * sizes and clears the undo stack. Picking a slave only repoints both models, because edits go
 * straight into m_slaves and onto m_undo. OK runs Check_Data, writes the offsets file and accepts.
 * A fault instead leads to the offending byte.
 */
#include "gui/editors/TFDefOffset.h"

#include <QAction>
#include <QFrame>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QShowEvent>
#include <QTabWidget>
#include <QTableView>
#include <QTableWidget>
#include <QTimer>
#include <QUndoStack>
#include <QVBoxLayout>

#include "core/editors/EditorTexts.h"
#include "core/project/ProjectAreaSizes.h"
#include "core/shell/LanguageIndex.h"
#include "core/shell/LanguageTable.h"
#include "core/shell/VariantCatalogue.h"
#include "core/shell/Workspace.h"
#include "gui/editors/DNetByteModel.h"
#include "gui/editors/DNetOffsetDelegate.h"
#include "gui/shell/Buttons.h"
#include "gui/shell/LanguageRegistry.h"
#include "gui/shell/MessageBox.h"
#include "gui/shell/Tabs.h"

namespace {

namespace L = LangIndex::DNetOffset;
using Direction = DeviceNetChecks::Direction;

// The tab, view, model and delegate arrays all put In at index 0 and Out at index 1.
int tabOf(Direction d)
{
    return d == Direction::In ? 0 : 1;
}

} // namespace

TFDefOffset::TFDefOffset(Workspace &workspace, int converterType, QWidget *parent)
    : QDialog(parent)
    , m_workspace(workspace)
    , m_type(converterType)
    , m_undo(new QUndoStack(this))
{
    setObjectName(QStringLiteral("TFDefOffset"));
    setModal(true);

    auto *layout = new QVBoxLayout(this);
    auto *panel = new QFrame(this);
    panel->setFrameShape(QFrame::StyledPanel);
    auto *panelLayout = new QHBoxLayout(panel);
    m_swCode = new QLabel(panel);
    m_swCode->setObjectName(QStringLiteral("L_SW_Code"));
    // The software code is shown bold at 1.8 times the default size. A type the catalogue does not
    // know shows an empty code.
    QFont big = m_swCode->font();
    big.setPointSizeF(big.pointSizeF() * 1.8);
    big.setBold(true);
    m_swCode->setFont(big);
    m_swCode->setTextFormat(Qt::PlainText);
    m_swCode->setText(VariantCatalogue::isValidType(m_type) ? VariantCatalogue::record(m_type).softwareCode : QString());
    m_description = new QLabel(panel);
    m_description->setObjectName(QStringLiteral("L_Description"));
    m_description->setTextFormat(Qt::PlainText);
    QFont bold = m_description->font();
    bold.setBold(true);
    m_description->setFont(bold);
    panelLayout->addWidget(m_swCode);
    panelLayout->addSpacing(24);
    panelLayout->addWidget(m_description, 1);
    layout->addWidget(panel);

    auto *body = new QHBoxLayout();
    auto *left = new QVBoxLayout();
    m_selectSlave = new QLabel(this);
    m_selectSlave->setObjectName(QStringLiteral("L_Select_Slave"));
    m_selectSlave->setTextFormat(Qt::PlainText);
    // The four columns are ID, byte in, byte out and mnemonic, the order fillSlaveList writes.
    // Rows can only be selected, one at a time, never edited.
    m_slaveList = new QTableWidget(0, 4, this);
    m_slaveList->setObjectName(QStringLiteral("ACG_DN_Slaves"));
    m_slaveList->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_slaveList->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_slaveList->setSelectionMode(QAbstractItemView::SingleSelection);
    m_slaveList->verticalHeader()->hide();
    // Rows are the font height plus 6 pixels tall, the same height the byte tables use.
    m_slaveList->verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 6);
    m_slaveList->horizontalHeader()->setStretchLastSection(true);
    m_slaveList->setColumnWidth(0, 50);
    m_slaveList->setColumnWidth(1, 100);
    m_slaveList->setColumnWidth(2, 100);
    left->addWidget(m_selectSlave);
    left->addWidget(m_slaveList, 1);
    body->addLayout(left, 5);

    auto *right = new QVBoxLayout();
    m_selectPosition = new QLabel(this);
    m_selectPosition->setObjectName(QStringLiteral("L_Select_Position"));
    m_selectPosition->setTextFormat(Qt::PlainText);
    m_hint = new QLabel(this);
    m_hint->setObjectName(QStringLiteral("L_Hint_None"));
    m_hint->setTextFormat(Qt::PlainText);
    m_tabs = Tabs::make(this, "PC_Bytes");
    // Both pages are built the same way. The In page is added first, which matches tabOf placing
    // In at tab 0.
    for (Direction d : {Direction::In, Direction::Out}) {
        const int t = tabOf(d);
        auto *page = new QWidget(m_tabs);
        page->setObjectName(d == Direction::In ? QStringLiteral("TS_ByteIN") : QStringLiteral("TS_ByteOUT"));
        auto *pageLayout = new QVBoxLayout(page);
        pageLayout->setContentsMargins(2, 2, 2, 2);
        auto *view = new QTableView(page);
        view->setObjectName(d == Direction::In ? QStringLiteral("ACG_ByteIN") : QStringLiteral("ACG_ByteOUT"));
        // Both models point at m_slaves, so switching slave loses no edits. Both push onto the one
        // m_undo, so an undo reaches either tab.
        m_models[t] = new DNetByteModel(&m_slaves, d, this);
        m_models[t]->setUndoStack(m_undo);
        // The delegate edits only the offset column. Its area size is set in FormShow, before any
        // editing.
        m_delegates[t] = new DNetOffsetDelegate(DNetByteModel::OffsetColumn, view);
        view->setModel(m_models[t]);
        view->setItemDelegate(m_delegates[t]);
        view->verticalHeader()->hide();
        // Every row has the same height, so a slave of 65535 bytes shows at once.
        view->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
        view->verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 6);
        view->horizontalHeader()->setStretchLastSection(true);
        view->horizontalHeader()->setHighlightSections(false);
        view->setColumnWidth(DNetByteModel::ByteColumn, 60);
        view->setColumnWidth(DNetByteModel::OffsetColumn, 90);
        // Any key press starts an edit, so an offset can be typed straight into the selected cell.
        view->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::SelectedClicked
                              | QAbstractItemView::EditKeyPressed | QAbstractItemView::AnyKeyPressed);
        pageLayout->addWidget(view);
        // Tab texts stay empty here. Set_Lang fills them.
        m_tabs->addTab(page, QString());
        m_views[t] = view;
        // An undo shows the slave, the tab and the byte it changed.
        connect(m_models[t], &DNetByteModel::undoApplied, this, [this, d](int slave, int byte) { showByte(slave, d, byte); });
    }
    right->addWidget(m_selectPosition);
    right->addWidget(m_hint);
    right->addWidget(m_tabs, 1);
    body->addLayout(right, 6);
    layout->addLayout(body, 1);

    const Buttons::OkCancel okCancel = Buttons::okCancelRow(this, layout);
    m_ok = okCancel.ok;
    m_cancel = okCancel.cancel;

    // Only a move to a different, real row switches slave. A current row of -1, meaning no cell,
    // is ignored.
    connect(m_slaveList, &QTableWidget::currentCellChanged, this,
            [this](int row, int, int previous, int) {
                if (row != previous && row >= 0)
                    ACG_DN_SlavesClick(row);
            });
    // OK does not accept directly: bitbtn1Click checks and saves first. Cancel rejects without
    // writing anything.
    connect(m_ok, &QPushButton::clicked, this, &TFDefOffset::bitbtn1Click);
    connect(m_cancel, &QPushButton::clicked, this, &QDialog::reject);

    // Both shortcuts work anywhere in the window. Redo answers both Ctrl+Shift+Z and Ctrl+Y.
    auto *undo = new QAction(this);
    undo->setShortcuts({QKeySequence(Qt::CTRL | Qt::Key_Z)});
    undo->setShortcutContext(Qt::WindowShortcut);
    connect(undo, &QAction::triggered, m_undo, &QUndoStack::undo);
    addAction(undo);
    auto *redo = new QAction(this);
    redo->setShortcuts({QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z), QKeySequence(Qt::CTRL | Qt::Key_Y)});
    redo->setShortcutContext(Qt::WindowShortcut);
    connect(redo, &QAction::triggered, m_undo, &QUndoStack::redo);
    addAction(redo);

    resize(900, 600);
    // Set_Lang touches every label, button and both models, so it has to come after all of them
    // are built.
    Set_Lang();
    LanguageRegistry::add(this);
}

TFDefOffset::~TFDefOffset()
{
    // An editor still open commits into the slave records when the window hides, so it must
    // hide while they exist.
    hide();
}

// Sets every visible text from the language table, including the slave list's headers and both
// byte models' headers.
void TFDefOffset::Set_Lang()
{
    setWindowTitle(Lang::text(L::Caption));
    m_description->setText(Lang::text(L::Description));
    m_ok->setText(Lang::text(L::Ok));
    m_cancel->setText(Lang::text(L::Cancel));
    m_selectSlave->setText(Lang::text(L::SelectSlave));
    m_selectPosition->setText(Lang::text(L::SelectPosition));
    // The quoted word is DeviceNetFiles::none() itself, between two language texts, so the hint
    // always shows the value that the code accepts.
    m_hint->setText(Lang::text(L::HintUse) + QStringLiteral(" \"") + DeviceNetFiles::none() + QStringLiteral("\" ")
                    + Lang::text(L::HintNone));
    m_tabs->setTabText(0, Lang::text(L::TabByteIn));
    m_tabs->setTabText(1, Lang::text(L::TabByteOut));
    // These labels must follow the column order of the cells in fillSlaveList.
    m_slaveList->setHorizontalHeaderLabels({Lang::text(L::SlaveHeaderId), Lang::text(L::SlaveHeaderByteIn),
                                            Lang::text(L::SlaveHeaderByteOut), Lang::text(L::SlaveHeaderMnemonic)});
    m_models[0]->setHeaders({Lang::text(L::ByteInHeaderByte), Lang::text(L::ByteInHeaderOffset),
                             Lang::text(L::ByteInHeaderMnemonic)});
    m_models[1]->setHeaders({Lang::text(L::ByteOutHeaderByte), Lang::text(L::ByteOutHeaderOffset),
                             Lang::text(L::ByteOutHeaderMnemonic)});
}

void TFDefOffset::showEvent(QShowEvent *event)
{
    // Only shows the program asks for reload the files. A spontaneous show, such as the window
    // system restoring the window, keeps the edits in progress.
    if (!event->spontaneous())
        FormShow();
    QDialog::showEvent(event);
}

void TFDefOffset::FormShow()
{
    // Clearing first means a missing network file leaves no slaves from an earlier opening.
    m_slaves.clear();
    QList<DNetNetRow> rows;
    const QString netPath = m_workspace.projectFile(DeviceNetFiles::netFileName());
    if (!netPath.isEmpty()) {
        const DeviceNetFiles::NetRead net = DeviceNetFiles::readNet(netPath);
        // An unreadable file is reported, but the rows the read returned are still taken, up to
        // NetRows of them.
        if (net.status == TableFile::Status::Unreadable)
            MessageBox::error(this, EditorTexts::unreadableFile(DeviceNetFiles::netFileName(), net.error));
        rows = net.rows.mid(0, DeviceNetFiles::NetRows);
    }
    // Slaves are built from the network rows first, and the offsets file then fills in their
    // offsets. Without an offsets file they stay as slavesFromNet made them.
    m_slaves = DeviceNetFiles::slavesFromNet(rows);

    const QString offsetPath = m_workspace.projectFile(DeviceNetFiles::offsetFileName());
    if (!offsetPath.isEmpty()) {
        const DNetOffsetRead offsets = DeviceNetFiles::readOffsets(offsetPath);
        if (offsets.status == TableFile::Status::Unreadable)
            MessageBox::error(this, EditorTexts::unreadableFile(DeviceNetFiles::offsetFileName(), offsets.error));
        DeviceNetFiles::applyOffsets(m_slaves, offsets.nodes);
    }

    // The pick lists offer the PROFINET areas of ParGen.xml.
    const AreaSizes sizes = ProjectAreaSizes::fromParGen(m_workspace.projectFile(QStringLiteral("ParGen.xml")),
                                                         DeviceNetFiles::offsets().areaSizeDefault);
    // Check_Data checks against these same sizes, so the pick lists and the check agree.
    m_sizeIn = sizes.in;
    m_sizeOut = sizes.out;
    m_delegates[0]->setAreaSize(m_sizeIn);
    m_delegates[1]->setAreaSize(m_sizeOut);

    // The list shows the same rows the slaves were built from.
    fillSlaveList(rows);
    m_tabs->setCurrentIndex(0);
    // Both tables start on no slave. The call below then shows the first slave, or -1 when there
    // is none.
    m_models[0]->showSlave(-1);
    m_models[1]->showSlave(-1);
    ACG_DN_SlavesClick(m_slaves.isEmpty() ? -1 : 0);
    // The undo stack is cleared last, so the reload itself cannot be undone and no command is left
    // referring to the slaves of an earlier opening.
    m_undo->clear();
}

void TFDefOffset::fillSlaveList(const QList<DNetNetRow> &rows)
{
    // Blocking signals keeps the refill from firing currentCellChanged and switching slave halfway
    // through.
    QSignalBlocker block(m_slaveList);
    m_slaveList->clearContents();
    m_slaveList->setRowCount(int(rows.size()));
    for (int r = 0; r < rows.size(); ++r) {
        const DNetNetRow &row = rows.at(r);
        const QStringList cells{row.id, row.nbIn, row.nbOut, row.mnemonic};
        for (int c = 0; c < cells.size(); ++c)
            m_slaveList->setItem(r, c, new QTableWidgetItem(cells.at(c)));
    }
}

int TFDefOffset::shownSlave() const
{
    // Every call path sets both models to the same slave, so the In model answers for both.
    return m_models[0]->shownSlave();
}

DNetByteModel *TFDefOffset::byteModel(Direction direction) const
{
    return m_models[tabOf(direction)];
}

void TFDefOffset::ACG_DN_SlavesClick(int row)
{
    // Every edit already sits in the slave records; only the view changes.
    for (DNetByteModel *m : m_models)
        m->showSlave(row);
    // Blocking signals stops setCurrentCell from calling back into this method through
    // currentCellChanged.
    QSignalBlocker block(m_slaveList);
    if (row >= 0)
        m_slaveList->setCurrentCell(row, 0);
}

void TFDefOffset::showByte(int slave, Direction direction, int byte)
{
    // The slave switches only when needed. Then the byte's tab comes forward and its offset cell
    // becomes current and scrolls into view.
    if (slave != shownSlave())
        ACG_DN_SlavesClick(slave);
    m_tabs->setCurrentIndex(tabOf(direction));
    QTableView *view = m_views[tabOf(direction)];
    const QModelIndex index = view->model()->index(byte, DNetByteModel::OffsetColumn);
    view->setCurrentIndex(index);
    view->scrollTo(index);
}

bool TFDefOffset::Check_Data()
{
    // The check covers every slave, not only the one shown, against the area sizes read in
    // FormShow.
    const DeviceNetChecks::OffsetFault fault = DeviceNetChecks::Check_Data(m_slaves, m_sizeIn, m_sizeOut);
    if (fault.ok())
        return true;
    MessageBox::error(this, fault.message);
    // The fault's slave, direction and byte bring the user to the offending offset cell.
    showByte(fault.slave, fault.direction, fault.byte);
    // The offending cell takes typing at once. The window gets the keyboard back only after the
    // message has gone, and may then give it to the button that was pressed: take it again.
    QTableView *view = m_views[tabOf(fault.direction)];
    // A persistent index keeps pointing at the right cell even if the model changes before the
    // timer fires.
    const QPersistentModelIndex cell(view->currentIndex());
    view->setFocus(Qt::OtherFocusReason);
    // The zero-delay timer runs once the event loop resumes after the message box has closed.
    QTimer::singleShot(0, view, [this, view, cell] {
        activateWindow();
        if (cell.isValid())
            view->setCurrentIndex(cell);
        view->setFocus(Qt::OtherFocusReason);
    });
    return false;
}

void TFDefOffset::bitbtn1Click()
{
    // A failed check has already shown its message and moved to the fault, so nothing is written.
    if (!Check_Data())
        return;
    const QString path = m_workspace.projectFile(DeviceNetFiles::offsetFileName());
    QString error;
    // There are three failures: no project, a write that reports its own error, or a write that
    // fails without one, in which case the path becomes the error text.
    if (path.isEmpty())
        error = EditorTexts::noProject();
    else if (DeviceNetFiles::writeOffsets(path, m_slaves, DeviceNetFiles::swVersion(m_type), &error))
        error.clear();
    else if (error.isEmpty())
        error = path;
    if (!error.isEmpty()) {
        MessageBox::error(this, EditorTexts::saveFailed(DeviceNetFiles::offsetFileName(), error));
        return;
    }
    // The dialog closes only after the offsets file was written.
    accept();
}
