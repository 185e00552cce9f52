/*
 * Implements the info editor: FormShow, run on every show made by the program, reads the area size
 * from ParGen.xml, loads the frames and their byte positions, and fills the Cob-ID list. Selecting
 * a frame shows its positions in eight fields, and only the first `dimension` of them are enabled.
 * A field is checked when it loses focus (through the event filter), before the frame changes and
 * before OK. An accepted value reaches m_frames as a PositionCommand on the undo stack. OK runs
 * the full check, writes the info file and accepts only when writing succeeded.
 */
#include "gui/editors/CanInfoWindow.h"

#include <QAction>
#include <QEvent>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QShowEvent>
#include <QTimer>
#include <QUndoCommand>
#include <QUndoStack>
#include <QVBoxLayout>

#include "core/editors/CanFrameChecks.h"
#include "core/editors/EditorTexts.h"
#include "core/project/ProjectAreaSizes.h"
#include "core/shell/LanguageTable.h"
#include "core/shell/VariantCatalogue.h"
#include "core/shell/Workspace.h"
#include "gui/shell/Buttons.h"
#include "gui/shell/LanguageRegistry.h"
#include "gui/shell/MessageBox.h"

namespace {

// Offsets of the window's texts from its first language entry (Info Receive 337, Info Send 367).
enum Text {
    // Each value is added to the direction's base by text(). ByteLabel is followed by seven more
    // labels, one per byte, so the byte labels use offsets 6 to 13, just before OfProfinet.
    Title = 0, Description = 1, Ok = 2, Cancel = 3, CobId = 4, Bytes = 5, ByteLabel = 6, OfProfinet = 14,
    NotInUse = 15,
};

// One undoable change of a byte position: undo and redo call the same function with the old or new
// value. The step's text names the byte 1-based.
class PositionCommand : public QUndoCommand {
public:
    PositionCommand(std::function<void(int, int, int)> apply, int frame, int byte, int before, int after)
        : m_apply(std::move(apply)), m_frame(frame), m_byte(byte), m_before(before), m_after(after)
    {
        setText(QStringLiteral("Byte ") + QString::number(byte + 1));
    }
    void undo() override { m_apply(m_frame, m_byte, m_before); }
    void redo() override { m_apply(m_frame, m_byte, m_after); }

private:
    std::function<void(int, int, int)> m_apply;
    int m_frame, m_byte, m_before, m_after;
};

} // namespace

CanInfoWindow::CanInfoWindow(Workspace &workspace, int converterType, bool receive, QWidget *parent)
    : QDialog(parent)
    , m_workspace(workspace)
    , m_type(converterType)
    , m_receive(receive)
    , m_undo(new QUndoStack(this))
{
    setModal(true);
    auto *layout = new QVBoxLayout(this);

    auto *panel = new QFrame(this);
    panel->setFrameShape(QFrame::StyledPanel);
    auto *panelLayout = new QHBoxLayout(panel);
    m_swCode = new QLabel(panel);
    m_swCode->setObjectName(QStringLiteral("L_SW_Code"));
    QFont big = m_swCode->font();
    // The software code is drawn at 1.8 times the normal size so it stands out from the
    // description beside it.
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
    m_cobIdHeader = new QLabel(this);
    m_cobIdHeader->setObjectName(QStringLiteral("L_COB_ID"));
    m_cobIdHeader->setTextFormat(Qt::PlainText);
    m_cobIdHeader->setFont(bold);
    m_list = new QListWidget(this);
    m_list->setObjectName(QStringLiteral("ListBox1"));
    m_list->setFixedWidth(150);
    left->addWidget(m_cobIdHeader);
    left->addWidget(m_list, 1);
    body->addLayout(left);

    m_bytes = new QGroupBox(this);
    m_bytes->setObjectName(QStringLiteral("GB_Bytes"));
    auto *bytesLayout = new QVBoxLayout(m_bytes);
    for (int k = 0; k < 8; ++k) {
        const QString n = QString::number(k + 1);
        auto *p = new QFrame(m_bytes);
        p->setObjectName(QStringLiteral("Panel") + n);
        p->setFrameShape(QFrame::StyledPanel);
        auto *row = new QHBoxLayout(p);
        row->setContentsMargins(6, 2, 6, 2);
        m_byteLabels[k] = new QLabel(p);
        m_byteLabels[k]->setObjectName(QStringLiteral("L_Byte") + n);
        m_byteLabels[k]->setTextFormat(Qt::PlainText);
        m_byteLabels[k]->setMinimumWidth(190);
        m_edits[k] = new QLineEdit(p);
        m_edits[k]->setObjectName(QStringLiteral("Edit") + n);
        m_edits[k]->setFixedWidth(70);
        // The filter lets eventFilter see each field losing focus.
        m_edits[k]->installEventFilter(this);
        // Typing in the refused field clears the mark, so the next check validates the new text
        // and can show the error again.
        connect(m_edits[k], &QLineEdit::textEdited, this, [this, k] {
            if (m_refusedField == k)
                m_refusedField = -1;
        });
        m_ofLabels[k] = new QLabel(p);
        m_ofLabels[k]->setObjectName(QStringLiteral("L_Of") + n);
        m_ofLabels[k]->setTextFormat(Qt::PlainText);
        m_notInUse[k] = new QLabel(p);
        m_notInUse[k]->setObjectName(QStringLiteral("L_Not_In_Use") + n);
        m_notInUse[k]->setTextFormat(Qt::PlainText);
        QFont italic = m_notInUse[k]->font();
        italic.setItalic(true);
        m_notInUse[k]->setFont(italic);
        row->addWidget(m_byteLabels[k]);
        row->addWidget(m_edits[k]);
        row->addWidget(m_ofLabels[k]);
        row->addStretch(1);
        row->addWidget(m_notInUse[k]);
        m_panels[k] = p;
        bytesLayout->addWidget(p);
    }
    body->addWidget(m_bytes, 1);
    layout->addLayout(body, 1);

    const Buttons::OkCancel okCancel = Buttons::okCancelRow(this, layout);
    m_ok = okCancel.ok;
    m_cancel = okCancel.cancel;

    connect(m_list, &QListWidget::currentRowChanged, this, &CanInfoWindow::ListBox1Click);
    connect(m_ok, &QPushButton::clicked, this, &CanInfoWindow::bitbtn1Click);
    connect(m_cancel, &QPushButton::clicked, this, &QDialog::reject);

    // The actions belong to the dialog, so the shortcuts work with the focus in any field; they
    // only step m_undo.
    auto *undo = new QAction(this);
    undo->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Z));
    connect(undo, &QAction::triggered, m_undo, &QUndoStack::undo);
    addAction(undo);
    auto *redo = new QAction(this);
    redo->setShortcuts({QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z), QKeySequence(Qt::CTRL | Qt::Key_Y)});
    connect(redo, &QAction::triggered, m_undo, &QUndoStack::redo);
    addAction(redo);

    resize(640, 460);
    Set_Lang();
    LanguageRegistry::add(this);
}

int CanInfoWindow::text(int offset) const
{
    return (m_receive ? 337 : 367) + offset;
}

void CanInfoWindow::Set_Lang()
{
    setWindowTitle(Lang::text(text(Title)));
    m_description->setText(Lang::text(text(Description)));
    m_ok->setText(Lang::text(text(Ok)));
    m_cancel->setText(Lang::text(text(Cancel)));
    m_cobIdHeader->setText(Lang::text(text(CobId)));
    m_bytes->setTitle(Lang::text(text(Bytes)));
    // The SNMP agent types map into the SNMP side's area.
    const QString of = VariantCatalogue::record(m_type).snmpAgent ? Lang::text(m_receive ? 878 : 879)
                                                                  : Lang::text(text(OfProfinet));
    for (int k = 0; k < 8; ++k) {
        m_byteLabels[k]->setText(Lang::text(text(ByteLabel) + k));
        m_ofLabels[k]->setText(of);
        m_notInUse[k]->setText(Lang::text(text(NotInUse)));
    }
}

void CanInfoWindow::showEvent(QShowEvent *event)
{
    // Only a show made by the program reloads; a spontaneous show from the window system keeps the
    // edits in progress.
    if (!event->spontaneous())
        FormShow();
    QDialog::showEvent(event);
}

void CanInfoWindow::FormShow()
{
    // Steps from an earlier opening refer to frames that are about to be replaced, so the stack is
    // emptied before loading.
    m_undo->clear();
    m_refusedField = -1;
    const bool receive = m_receive;
    // kMissingAreaSize is passed as the size to use when ParGen.xml gives none.
    m_areaSize = CanFrameChecks::areaSize(
        m_type, receive,
        ProjectAreaSizes::fromParGen(m_workspace.projectFile(QStringLiteral("ParGen.xml")), CanFrameChecks::kMissingAreaSize));
    const QString framesPath = m_workspace.projectFile(CanFrameFiles::framesSpec(receive).fileName);
    const QString infoPath = m_workspace.projectFile(CanFrameFiles::infoSpec(receive).fileName);
    CanInfoLoad loaded;
    // Without a project path for the frames file nothing is loaded and the list stays empty.
    if (!framesPath.isEmpty())
        loaded = CanFrameFiles::loadInfo(framesPath, infoPath, receive);
    m_frames = loaded.frames;

    // Resetting to -1 makes the first selection below count as a change of frame.
    m_shownFrame = -1;
    {
        // Signals are blocked so that clearing and refilling the list do not run ListBox1Click
        // against the frame shown before.
        const QSignalBlocker block(m_list);
        m_list->clear();
        for (const CanFrameInfo &f : std::as_const(m_frames))
            m_list->addItem(f.cobId);
    }
    // With no frames, -1 equals m_shownFrame and selectFrame shows nothing; the showFrame call
    // below then disables all eight fields.
    selectFrame(m_frames.isEmpty() ? -1 : 0);
    showFrame();
    // Load problems are reported after the fields are filled, so the window shows what could be
    // read.
    if (!loaded.problems.isEmpty())
        MessageBox::error(this, loaded.problems.join(QLatin1Char('\n')));
}

int CanInfoWindow::selectedFrame() const
{
    return m_list->currentRow();
}

void CanInfoWindow::selectFrame(int frame)
{
    // setCurrentRow can already show the frame through currentRowChanged and ListBox1Click;
    // showFrame runs here only if m_shownFrame still differs.
    m_list->setCurrentRow(frame);
    if (frame != m_shownFrame)
        showFrame();
}

void CanInfoWindow::showFrame()
{
    m_shownFrame = m_list->currentRow();
    // No selection or a row outside the frames shows a default frame, whose fields are all treated
    // as unused.
    const bool valid = m_shownFrame >= 0 && m_shownFrame < m_frames.size();
    const CanFrameInfo none;
    const CanFrameInfo &f = valid ? m_frames.at(m_shownFrame) : none;
    for (int k = 0; k < 8; ++k) {
        // Fields past the frame's dimension are disabled, show the text for CanFrameInfo::None and
        // reveal their "not in use" label.
        const bool used = k < f.dimension;
        m_panels[k]->setEnabled(used);
        m_notInUse[k]->setVisible(!used);
        m_edits[k]->setText(CanFrameChecks::positionText(used ? f.position[k] : CanFrameInfo::None));
        // Filling a field is not a user edit; clearing the flag keeps focus-out from checking
        // loaded values.
        m_edits[k]->setModified(false);
    }
    m_refusedField = -1;
}

// Checks the changed fields in order and stops at the first one refused; EditExit shows its
// message.
bool CanInfoWindow::pendingFieldRefused()
{
    for (int k = 0; k < 8; ++k) {
        if (!m_edits[k]->isModified())
            continue;
        // The refusal was shown when the field was left; do not show it twice.
        if (m_refusedField == k || !EditExit(k + 1))
            return true;
    }
    return false;
}

void CanInfoWindow::ListBox1Click()
{
    // The same row as the one shown needs nothing, which also covers the row being set back by
    // keepListOnShownFrame.
    if (m_list->currentRow() == m_shownFrame)
        return;
    if (m_shownFrame >= 0 && pendingFieldRefused()) {
        // The fields keep the frame whose value was refused, so that it can be corrected; the
        // list stays on that frame too. A click selects its row after this returns: the list
        // is set back once more when it is done.
        keepListOnShownFrame();
        QTimer::singleShot(0, this, [this] { keepListOnShownFrame(); });
        return;
    }
    showFrame();
}

void CanInfoWindow::keepListOnShownFrame()
{
    // Nothing is restored when no frame is shown or the list has fewer rows.
    if (m_shownFrame < 0 || m_shownFrame >= m_list->count())
        return;
    const QSignalBlocker block(m_list);
    m_list->setCurrentRow(m_shownFrame, QItemSelectionModel::ClearAndSelect);
}

bool CanInfoWindow::EditExit(int byte)
{
    const int k = byte - 1;
    // m_inExit stops a second check while the message of a first one is open.
    if (k < 0 || k >= 8 || m_inExit)
        return true;
    const int frame = m_shownFrame;
    // With no frame shown, or for a byte the frame does not use, there is nothing to check and the
    // exit passes.
    if (frame < 0 || frame >= m_frames.size() || k >= m_frames.at(frame).dimension)
        return true;
    const auto position = CanFrameChecks::parsePosition(m_edits[k]->text(), m_areaSize);
    if (!position) {
        m_refusedField = k;
        // The message box's modal loop takes the focus from the field; the flag keeps that
        // focus-out from checking again and showing a second message.
        m_inExit = true;
        MessageBox::error(this, CanFrameChecks::positionError(m_receive, byte, m_areaSize));
        m_inExit = false;
        QLineEdit *edit = m_edits[k];
        edit->setFocus();
        // Focus may still be moving to where the user clicked; take it back afterwards.
        QTimer::singleShot(0, edit, [edit] { edit->setFocus(); });
        return false;
    }
    m_refusedField = -1;
    // Cleared first, so that a later focus-out does not check the same value again.
    m_edits[k]->setModified(false);
    // An unchanged value adds no undo step.
    if (*position != m_frames.at(frame).position[k])
        storePosition(frame, k, *position);
    // The field shows the value again in the form positionText gives it.
    m_edits[k]->setText(CanFrameChecks::positionText(*position));
    return true;
}

void CanInfoWindow::storePosition(int frame, int byte, int position)
{
    // QUndoStack::push runs the step's redo at once, and that is what stores the new value; the
    // old value is read before that happens.
    m_undo->push(new PositionCommand([this](int f, int b, int p) { applyPosition(f, b, p); }, frame, byte,
                                     m_frames.at(frame).position[byte], position));
}

// Undoing or redoing a step of another frame switches the list to that frame, and showFrame
// refills the fields from m_frames. For the shown frame only the one field is rewritten; setText
// also clears its modified flag.
void CanInfoWindow::applyPosition(int frame, int byte, int position)
{
    if (frame < 0 || frame >= m_frames.size())
        return;
    m_frames[frame].position[byte] = position;
    if (m_shownFrame != frame)
        selectFrame(frame);
    else
        m_edits[byte]->setText(CanFrameChecks::positionText(position));
}

bool CanInfoWindow::eventFilter(QObject *watched, QEvent *event)
{
    // Focus leaving a changed field checks it; the loop stops at the field that was left.
    if (event->type() == QEvent::FocusOut && !m_inExit) {
        for (int k = 0; k < 8; ++k) {
            if (watched == m_edits[k] && m_edits[k]->isModified()) {
                EditExit(k + 1);
                break;
            }
        }
    }
    // The event is passed on, not consumed, so the field still handles its focus change.
    return QDialog::eventFilter(watched, event);
}

bool CanInfoWindow::Controlla_dati()
{
    // The fault gives the frame and the 1-based byte to point at, which is why the field index
    // below is byte - 1.
    const CanFrameChecks::PositionFault fault = CanFrameChecks::infoCheck(m_frames, m_receive, m_areaSize);
    if (fault.ok())
        return true;
    MessageBox::error(this, fault.message);
    selectFrame(fault.frame);
    m_edits[fault.byte - 1]->setFocus();
    return false;
}

void CanInfoWindow::bitbtn1Click()
{
    // A changed field is checked and stored first, so a value that was typed but not yet left is
    // part of the full check and of the file.
    if (pendingFieldRefused() || !Controlla_dati())
        return;
    const QString fileName = CanFrameFiles::infoSpec(m_receive).fileName;
    const QString path = m_workspace.projectFile(fileName);
    QString error;
    // Without a project there is nowhere to write; a failed write that gives no reason reports the
    // path instead.
    if (path.isEmpty())
        error = EditorTexts::noProject();
    else if (!CanFrameFiles::writeInfo(path, m_receive, m_frames, CanFrameFiles::swVersion(m_type), &error)
             && error.isEmpty())
        error = path;
    if (!error.isEmpty()) {
        MessageBox::error(this, EditorTexts::saveFailed(fileName, error));
        return;
    }
    // The dialog accepts only after a successful write; with Cancel, m_frames is reloaded from the
    // files at the next show.
    accept();
}
