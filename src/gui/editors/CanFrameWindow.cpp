/*
 * Configures the shared table editor for receive or send CAN frames: table() builds the column
 * layout and its header texts, the constructor hands it to build together with the frames file
 * spec, and check turns the grid rows into typed frame rows for that direction's checks. The
 * window also records the Cob-IDs present when it is shown and whether the insert or delete
 * buttons were used, so that accept can say when rows moved while the info file exists.
 */
#include "gui/editors/CanFrameWindow.h"

#include <QFileInfo>
#include <QPushButton>
#include <QShowEvent>

#include "core/editors/CanFrameChecks.h"
#include "core/editors/CanFrameFiles.h"
#include "core/editors/EditorTexts.h"
#include "core/editors/WidestValue.h"
#include "core/shell/Workspace.h"
#include "gui/shell/MessageBox.h"

namespace {

// Numbers from `first` to 8 as text; receive passes 1 and send passes 0, so only send frames can
// be given a dimension of 0.
QStringList dimensions(int first)
{
    QStringList list;
    for (int i = first; i <= 8; ++i)
        list << QString::number(i);
    return list;
}

// Headers from `first` ("N°") on, in the order of the file's attributes; "RTR" has an entry
// of its own.
EditorTable table(bool receive)
{
    // Receive headers use the entries first to first + 5, send headers first to first + 6; the
    // send table has the extra RTR checkbox column.
    const int first = receive ? 302 : 321;
    EditorTable t{QString(), -1, QStringLiteral("sga"), CanFrameFiles::FrameRows, first, {}, {}, 0};
    const QStringList types{CanFrameFiles::type11Bits(), CanFrameFiles::type29Bits()};
    GridColumn cobId = GridColumn::text(first + 1, 90);
    // The Cob-ID column is sized against the largest 29-bit Cob-ID, so every valid identifier
    // fits.
    cobId.widest = WidestValue::number(CanFrameChecks::kCobIdMax29, true);
    t.columns = {cobId, GridColumn::pickList(first + 2, types, false, 120),
                 GridColumn::pickList(first + 3, dimensions(receive ? 1 : 0), true, 75)};
    if (receive) {
        t.columns << GridColumn::text(first + 4, 90) << GridColumn::text(first + 5, 220);
    } else {
        t.columns << GridColumn::checkBox(1862, 45)
                  << GridColumn::pickList(first + 4, {CanFrameFiles::onDataChange(), CanFrameFiles::onTimer()}, false, 120)
                  << GridColumn::text(first + 5, 85) << GridColumn::text(first + 6, 200);
        // Only send tables take a blank row from the defaults of CanSendFrameRow; receive tables
        // keep the empty one set above.
        t.blankRow = CanSendFrameRow().cells();
    }
    t.trimKey = false;
    return t;
}

} // namespace

CanFrameWindow::CanFrameWindow(Workspace &workspace, int converterType, bool receive, QWidget *parent)
    : TableEditorBase(workspace, converterType, parent)
    , m_receive(receive)
{
    // The window's own texts follow each other from `first`: title, description, OK, Cancel,
    // delete row, insert row; the delete confirmation comes from a separate entry.
    const int first = receive ? 296 : 315;
    EditorCaptions c;
    c.title = first;
    c.description = first + 1;
    c.ok = first + 2;
    c.cancel = first + 3;
    c.deleteRow = first + 4;
    c.insertRow = first + 5;
    c.deleteConfirm = receive ? 314 : 334;
    // The send window is wider because its table has more columns.
    build(CanFrameFiles::framesSpec(receive), {table(receive)}, c, receive ? 700 : 880);
    // The buttons are found by object name; a button that build names differently is skipped and
    // its clicks never set the flag.
    for (const char *name : {"Btn_InsRow", "Btn_DelRow"}) {
        if (auto *b = findChild<QPushButton *>(QLatin1String(name)))
            connect(b, &QPushButton::clicked, this, [this] { m_rowsMoved = true; });
    }
}

void CanFrameWindow::showEvent(QShowEvent *event)
{
    TableEditorBase::showEvent(event);
    // Only a show made by the program resets the baseline; a spontaneous show from the window
    // system, such as restoring a minimized window, keeps the flag and the Cob-IDs from the
    // opening.
    if (!event->spontaneous()) {
        m_rowsMoved = false;
        m_loadedCobIds = cobIdsToSave();
    }
}

// The Cob-IDs of the first table's rows in the order they would be saved; comparing two such lists
// tells whether frames changed position.
QStringList CanFrameWindow::cobIdsToSave() const
{
    QStringList ids;
    for (const GridRows::Row &row : rowsToSave().value(0))
        ids << row.value(0);
    return ids;
}

// Only the first table is checked; each direction converts the cells into its own row type before
// the check.
CheckFault CanFrameWindow::check(const QList<GridRows::Rows> &rows) const
{
    if (m_receive) {
        QList<CanRecFrameRow> list;
        for (const auto &cells : rows.value(0))
            list.append(CanRecFrameRow::fromCells(cells));
        return CanFrameChecks::recFrames(list);
    }
    QList<CanSendFrameRow> list;
    for (const auto &cells : rows.value(0))
        list.append(CanSendFrameRow::fromCells(cells));
    return CanFrameChecks::sendFrames(list);
}

QString CanFrameWindow::swVersion() const
{
    return CanFrameFiles::swVersion(converterType());
}

void CanFrameWindow::accept()
{
    // Called once the file is written. Frames that only changed their values keep their rows.
    const QString info = CanFrameFiles::infoSpec(m_receive).fileName;
    const QString infoPath = workspace().projectFile(info);
    // Both conditions must hold. Inserting a row and then deleting it again sets the flag but
    // leaves the same Cob-ID order, so no message is shown.
    const bool shifted = m_rowsMoved && cobIdsToSave() != m_loadedCobIds;
    // The message is given only when the info file exists, since only then are there mappings that
    // could now point at other frames.
    if (shifted && !infoPath.isEmpty() && QFileInfo::exists(infoPath))
        MessageBox::information(this, EditorTexts::mappingsFollowPosition(info));
    TableEditorBase::accept();
}
