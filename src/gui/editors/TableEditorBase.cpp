/*
 * Implements the modal table dialog that every protocol table editor derives from. A subclass
 * constructor calls build() once, which creates the header panel, one EditorGrid per EditorTable
 * (inside tabs when there is more than one) and the row and OK/Cancel buttons. Each
 * non-spontaneous show fits the window to the screen and runs FormShow(): every row is reset to
 * the open row, then prepare(), load() and afterLoad() run, and the undo stack is cleared. OK
 * checks for rows after the first empty one, runs check() through Controllo_Dati() and writes
 * through save(). All grids share one QUndoStack, so history runs across tables.
 */
#include "gui/editors/TableEditorBase.h"

#include <algorithm>

#include "gui/shell/Buttons.h"
#include "gui/shell/LanguageRegistry.h"

#include <QAction>
#include <QFileInfo>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QShowEvent>
#include <QTabWidget>
#include <QUndoStack>
#include <QVBoxLayout>

#include "core/editors/EditorTexts.h"
#include "core/shell/LanguageIndex.h"
#include "core/shell/LanguageTable.h"
#include "core/shell/VariantCatalogue.h"
#include "core/shell/Workspace.h"
#include "gui/shell/MessageBox.h"

// The undo stack belongs to the dialog. No grid exists until build() runs, so a subclass must call
// build() before the window is shown.
TableEditorBase::TableEditorBase(Workspace &workspace, int converterType, QWidget *parent)
    : QDialog(parent)
    , m_workspace(workspace)
    , m_type(converterType)
    , m_undo(new QUndoStack(this))
{
    setModal(true);

    // The undo action is set on the dialog with a window-wide context, so Ctrl+Z reaches the
    // shared stack whichever grid or cell editor has the keyboard.
    auto *undo = new QAction(this);
    undo->setShortcuts({QKeySequence(Qt::CTRL | Qt::Key_Z)});
    undo->setShortcutContext(Qt::WindowShortcut);
    connect(undo, &QAction::triggered, m_undo, &QUndoStack::undo);
    addAction(undo);
    auto *redo = new QAction(this);
    // Redo answers to both Ctrl+Shift+Z and Ctrl+Y.
    redo->setShortcuts({QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z), QKeySequence(Qt::CTRL | Qt::Key_Y)});
    redo->setShortcutContext(Qt::WindowShortcut);
    connect(redo, &QAction::triggered, m_undo, &QUndoStack::redo);
    addAction(redo);
    LanguageRegistry::add(this);
}

// Keeps copies of the spec, the table definitions and the captions. Set_Lang(), load(),
// rowsToSave() and the OK checks all read these copies later.
void TableEditorBase::build(const TableFileSpec &file, const QList<EditorTable> &tables, const EditorCaptions &captions,
                            int width, int height)
{
    m_file = file;
    m_tables = tables;
    m_captions = captions;

    auto *layout = new QVBoxLayout(this);

    auto *panel = new QFrame(this);
    panel->setFrameShape(QFrame::StyledPanel);
    auto *panelLayout = new QHBoxLayout(panel);
    m_swCode = new QLabel(panel);
    m_swCode->setObjectName(QStringLiteral("L_SW_Code"));
    QFont big = m_swCode->font();
    // The software code is drawn at 1.8 times the default point size, in bold.
    big.setPointSizeF(big.pointSizeF() * 1.8);
    big.setBold(true);
    m_swCode->setFont(big);
    m_swCode->setTextFormat(Qt::PlainText);
    // An invalid converter type leaves the label empty, without a catalogue lookup.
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

    // Tabs exist only for two or more tables. With one table m_tabs stays null: activeTable() then
    // returns 0 and tableCaption() uses the window title.
    if (tables.size() > 1) {
        m_tabs = new QTabWidget(this);
        m_tabs->setObjectName(QStringLiteral("PC_Tables"));
        layout->addWidget(m_tabs, 1);
        // A tab chosen by the mouse hands the keyboard to its table.
        connect(m_tabs, &QTabWidget::currentChanged, this, [this](int t) {
            // The first addTab() fires currentChanged before that grid is appended to m_grids, so
            // value() returns nullptr there. The isVisible() test keeps focus from moving while
            // the window is being built or refilled.
            if (EditorGrid *g = m_grids.value(t); g && isVisible())
                g->setFocus(Qt::OtherFocusReason);
        });
    }
    for (int t = 0; t < tables.size(); ++t) {
        const EditorTable &def = tables.at(t);
        auto *grid = new EditorGrid(this);
        grid->setObjectName(def.gridObjectName);
        grid->setup(def.columns, def.rows, def.rowNumberHeaderText, def.blankRow);
        grid->setSettings(&m_workspace.settings());
        // Every grid pushes onto the same stack, so one Ctrl+Z can undo an edit made in another
        // tab. undoApplied then brings that tab forward.
        grid->gridModel()->setUndoStack(m_undo);
        if (m_tabs) {
            auto *page = new QWidget(m_tabs);
            page->setObjectName(def.tabObjectName);
            auto *pageLayout = new QVBoxLayout(page);
            pageLayout->setContentsMargins(2, 2, 2, 2);
            pageLayout->addWidget(grid);
            m_tabs->addTab(page, QString());
        } else {
            layout->addWidget(grid, 1);
        }
        // A copy marks only the grid it came from.
        connect(grid, &EditorGrid::rowCopied, this, [this, grid] {
            for (EditorGrid *other : std::as_const(m_grids)) {
                if (other != grid)
                    other->clearCopyMark();
            }
        });
        // An undo shows the table it changed.
        connect(grid->gridModel(), &GridModel::undoApplied, this, [this, t] { setActiveTable(t); });
        // The position in m_grids equals the table index and the tab index; activeTable(), grid()
        // and the loops over m_tables depend on this.
        m_grids.append(grid);
    }

    m_buttonRow = new QHBoxLayout();
    // A caption index below 0 means the window has no such button: the pointer stays null, and
    // every later use checks for that.
    auto button = [this](const char *name, int text) -> QPushButton * {
        return text < 0 ? nullptr : Buttons::make(this, name, m_buttonRow);
    };
    m_insert = button("Btn_InsRow", captions.insertRow);
    m_delete = button("Btn_DelRow", captions.deleteRow);
    m_copy = button("Btn_CopyRow", captions.copyRow);
    m_paste = button("Btn_PasteRow", captions.pasteRow);
    // csvExport becomes 0 or -1 only to pass the same test. The button's caption is fixed in
    // Set_Lang(), not looked up.
    m_export = button("Btn_Export_CSV", captions.csvExport ? 0 : -1);
    m_buttonRow->addStretch(1);
    layout->addLayout(m_buttonRow);
    const Buttons::OkCancel okCancel = Buttons::okCancelRow(this, layout);
    m_ok = okCancel.ok;
    m_cancel = okCancel.cancel;

    if (m_insert)
        connect(m_insert, &QPushButton::clicked, this, &TableEditorBase::Btn_InsRowClick);
    if (m_delete)
        connect(m_delete, &QPushButton::clicked, this, &TableEditorBase::Btn_DelRowClick);
    if (m_copy)
        connect(m_copy, &QPushButton::clicked, this, &TableEditorBase::Btn_CopyRowClick);
    if (m_paste)
        connect(m_paste, &QPushButton::clicked, this, &TableEditorBase::Btn_PasteRowClick);
    if (m_export)
        connect(m_export, &QPushButton::clicked, this, &TableEditorBase::Btn_Export_CSVClick);
    connect(m_ok, &QPushButton::clicked, this, &TableEditorBase::Btn_OKClick);
    // This connects to QDialog::reject, but the call is virtual, so the overridden reject() runs
    // and its "discard changes?" question applies to Cancel as well.
    connect(m_cancel, &QPushButton::clicked, this, &QDialog::reject);

    m_designWidth = width;
    m_designHeight = height;
    // A first fit that uses the design size plus a 48-pixel margin. For width 800 and height 0 the
    // room is 848×608, which gives a fixed width of 800 and a starting height of 560. showEvent
    // fits again to the real screen.
    fitToScreen(QSize(width, height > 0 ? height : 560) + QSize(48, 48));
    // Runs last because the grids, buttons and tabs it fills must already exist.
    Set_Lang();
}

void TableEditorBase::Set_Lang()
{
    // A caption index of -1 yields an empty text instead of a language lookup.
    auto text = [](int index) { return index >= 0 ? Lang::text(index) : QString(); };
    setWindowTitle(text(m_captions.title));
    m_description->setText(text(m_captions.description));
    m_ok->setText(text(m_captions.ok));
    m_cancel->setText(text(m_captions.cancel));
    if (m_insert)
        m_insert->setText(text(m_captions.insertRow));
    if (m_delete)
        m_delete->setText(text(m_captions.deleteRow));
    if (m_copy)
        m_copy->setText(text(m_captions.copyRow));
    if (m_paste)
        m_paste->setText(text(m_captions.pasteRow));
    if (m_export)
        m_export->setText(QStringLiteral("Export CSV"));
    for (int t = 0; t < m_grids.size(); ++t) {
        if (m_tabs)
            m_tabs->setTabText(t, text(m_tables.at(t).tabText));
        m_grids.at(t)->applyLanguage();
        // Column widths are fitted again after the headers change, because the headers' new texts
        // change the widths needed.
        m_grids.at(t)->fitColumns();
    }
    // The subclass hook runs after the shared captions, so it can override any of them.
    applyOwnLanguage();
}

int TableEditorBase::activeTable() const
{
    return m_tabs ? m_tabs->currentIndex() : 0;
}

void TableEditorBase::setActiveTable(int table)
{
    // Out-of-range indexes are ignored, as is any call on a single-table window.
    if (m_tabs && table >= 0 && table < m_tabs->count())
        m_tabs->setCurrentIndex(table);
}

QString TableEditorBase::tableCaption(int table) const
{
    if (m_tabs)
        return m_tabs->tabText(table);
    return windowTitle();
}

// Example: a design width of 900 on a screen 800 wide gives 784. With a design height the size is
// fixed; without one only the width is fixed and the height starts at no more than 560.
void TableEditorBase::fitToScreen(const QSize &room)
{
    // The drawn size, as far as the room holds it (a large scale factor makes the screen
    // smaller); the grids scroll. Room for the title bar and the frame is left.
    const int width = std::min(m_designWidth, room.width() - 16);
    if (m_designHeight > 0) {
        setFixedSize(width, std::min(m_designHeight, room.height() - 48));
    } else {
        setFixedWidth(width);
        resize(width, std::min(560, room.height() - 48));
    }
}

GridRows::Row TableEditorBase::openRow(const EditorTable &table) const
{
    // When a subclass has set an open row, every table starts from those same cells. Otherwise
    // each table uses its own blank row.
    return m_openRow.isEmpty() ? table.blankRow : m_openRow;
}

void TableEditorBase::showEvent(QShowEvent *event)
{
    // Spontaneous show events, which the window system sends when a window reappears, skip the
    // reload, so bringing the window back keeps the edits.
    if (!event->spontaneous()) {
        // screen() can be null; the size set in build() then stays.
        if (const QScreen *s = screen())
            fitToScreen(s->availableGeometry().size());
        FormShow();
    }
    QDialog::showEvent(event);
}

void TableEditorBase::FormShow()
{
    // Cleared first so that only this load's read error can block OK without a question.
    m_unreadable.clear();
    for (int t = 0; t < m_grids.size(); ++t) {
        EditorGrid *grid = m_grids.at(t);
        // Every table gets its full capacity of open rows before the file is read, so rows the
        // file lacks stay blank.
        grid->gridModel()->setRows(GridRows::emptyRows(m_tables.at(t).rows, grid->gridModel()->dataColumns(),
                                                       openRow(m_tables.at(t))));
        grid->clearCopyMark();
    }
    setActiveTable(0);
    // prepare() runs before load(), so a subclass can change row counts with setRowCount() and
    // read check data before the file fills the grids.
    prepare();
    load();
    // Cleared after loading, so the loaded rows are the clean state that hasUnsavedChanges()
    // compares against, and nothing before the load can be undone.
    m_undo->clear();
    // The keyboard starts in the first cell of the first table: typing at once fills it.
    for (EditorGrid *grid : std::as_const(m_grids)) {
        grid->fitColumns();
        grid->selectFirstCell();
    }
    if (!m_grids.isEmpty())
        m_grids.first()->setFocus(Qt::OtherFocusReason);
}

void TableEditorBase::focusCell(int table, int row, int dataColumn)
{
    setActiveTable(table);
    // A fault naming a table that does not exist gives a null grid here, and the call does nothing
    // more. A negative column falls back to the first data column.
    EditorGrid *grid = m_grids.value(table);
    if (!grid)
        return;
    grid->selectCell(row, qMax(0, dataColumn));
    // After a message box the window may have lost the keyboard: take it back for the cell.
    activateWindow();
    grid->setFocus(Qt::OtherFocusReason);
}

void TableEditorBase::load()
{
    const QString path = m_workspace.projectFile(m_file.fileName);
    // Without a project path the grids keep their open rows and nothing is reported.
    if (path.isEmpty())
        return;
    const TableFile::ReadResult r = readFile(path);
    // A missing file is no error: the tables simply start empty.
    if (r.missing())
        return;
    // The message is kept so that OK asks before replacing the unreadable file. The grids stay
    // empty, and afterLoad() is not called.
    if (!r.ok()) {
        m_unreadable = EditorTexts::unreadableFile(m_file.fileName, r.error);
        MessageBox::error(this, m_unreadable);
        return;
    }
    // Sections beyond the number of tables are ignored. Tables without a section keep their open
    // rows.
    for (int t = 0; t < m_grids.size() && t < r.sections.size(); ++t) {
        TableFile::Rows rows = r.sections.at(t);
        const int capacity = m_tables.at(t).rows;
        // Example: 70 rows in the file for a capacity of 64 shows a message and keeps the first
        // 64.
        if (rows.size() > capacity) {
            MessageBox::information(this, EditorTexts::tooManyRows(m_file.fileName, m_tabs ? tableCaption(t) : QString(),
                                                                  int(rows.size()), capacity));
            rows = rows.mid(0, capacity);
        }
        GridModel *model = m_grids.at(t)->gridModel();
        // The file's rows replace the first rows one by one, and the remaining rows keep the open
        // row. setRows() runs once per table.
        GridRows::Rows all = GridRows::emptyRows(capacity, model->dataColumns(), openRow(m_tables.at(t)));
        for (int i = 0; i < rows.size(); ++i) {
            GridRows::Row cells;
            for (const QString &text : rows.at(i))
                cells << TableFile::cleanCell(text);
            all[i] = cells;
        }
        model->setRows(all);
    }
    // An incomplete row is reported after every table has loaded. The row number is shown counting
    // from 1.
    if (!r.complete())
        MessageBox::error(this, EditorTexts::incompleteRow(m_file.fileName, m_tabs ? tableCaption(r.incompleteSection) : QString(),
                                                          r.incompleteRow + 1, r.incompleteAttribute));
    // Runs even when rows were cut or a row was incomplete, but only after a successful read.
    afterLoad();
}

bool TableEditorBase::save(const QString &path, const QList<GridRows::Rows> &rows, QString *error)
{
    // The subclass supplies swVersion(); the root, the sections and the rows come from the
    // registered spec.
    return TableFile::write(path, m_file.root, m_file.sections, rows, swVersion(), error);
}

TableFile::ReadResult TableEditorBase::readFile(const QString &path) const
{
    return TableFile::read(path, m_file.sections);
}

void TableEditorBase::setRowCount(int table, int rows)
{
    // Calls with a bad table index or a negative count are ignored.
    if (table < 0 || table >= m_grids.size() || rows < 0)
        return;
    // The capacity is stored in m_tables, so load() truncates to it and later shows create this
    // many rows.
    m_tables[table].rows = rows;
    GridModel *model = m_grids.at(table)->gridModel();
    // The grid is emptied at once. This belongs in prepare(), before load() fills the rows.
    model->setRows(GridRows::emptyRows(rows, model->dataColumns(), openRow(m_tables.at(table))));
}

QList<GridRows::Rows> TableEditorBase::rowsToSave() const
{
    QList<GridRows::Rows> out;
    for (int t = 0; t < m_grids.size(); ++t) {
        const GridRows::Rows &rows = m_grids.at(t)->gridModel()->rows();
        // Rows are counted up to the first row whose key cell is empty. Example: rows 1–3 filled,
        // row 4 empty and row 6 filled saves 3 rows, which is why OK asks first.
        out << (m_allRowsInUse ? rows : rows.mid(0, GridRows::rowsInUse(rows, m_tables.at(t).keyColumn, m_tables.at(t).trimKey)));
    }
    return out;
}

// A default-constructed fault counts as ok().
CheckFault TableEditorBase::check(const QList<GridRows::Rows> &) const
{
    return {};
}

bool TableEditorBase::Controllo_Dati()
{
    // The check sees exactly the rows that OK would write.
    const CheckFault fault = check(rowsToSave());
    if (fault.ok())
        return true;
    MessageBox::error(this, fault.message);
    focusCell(fault.table, fault.row, fault.column);
    return false;
}

bool TableEditorBase::hasUnsavedChanges() const
{
    // isClean() is true again after undoing back to the state after loading, so undone edits do
    // not count.
    if (!m_undo->isClean())
        return true;
    for (EditorGrid *grid : m_grids) {
        // Text still in an open cell editor is not yet on the undo stack, so it is tested for
        // separately.
        if (grid->hasTypedText())
            return true;
    }
    return false;
}

void TableEditorBase::reject()
{
    // A hidden window closes without asking. The default answer is No, so Enter keeps editing.
    if (isVisible() && hasUnsavedChanges()
        && MessageBox::ask(this, EditorTexts::discardChanges(), QMessageBox::Yes | QMessageBox::No,
                           QMessageBox::Question, QMessageBox::No)
               != QMessageBox::Yes) {
        // Keep editing where the keyboard was.
        activateWindow();
        if (EditorGrid *grid = m_grids.value(activeTable()))
            grid->setFocus(Qt::OtherFocusReason);
        return;
    }
    QDialog::reject();
}

void TableEditorBase::Btn_InsRowClick()
{
    if (EditorGrid *grid = m_grids.value(activeTable()))
        grid->insertRow(grid->selectedRow());
}

void TableEditorBase::Btn_DelRowClick()
{
    EditorGrid *grid = m_grids.value(activeTable());
    if (!grid)
        return;
    const int row = grid->selectedRow();
    // An empty row loses nothing: no question.
    if (!GridRows::holdsText(grid->gridModel()->rows().value(row - 1), grid->gridModel()->checkBoxColumns())
        || MessageBox::ask(this, Lang::text(m_captions.deleteConfirm) + QString::number(row),
                           QMessageBox::Yes | QMessageBox::No, QMessageBox::Question)
               == QMessageBox::Yes)
        grid->deleteRow(row);
}

void TableEditorBase::Btn_CopyRowClick()
{
    if (EditorGrid *grid = m_grids.value(activeTable()))
        grid->copyRow(grid->selectedRow());
}

void TableEditorBase::Btn_PasteRowClick()
{
    if (EditorGrid *grid = m_grids.value(activeTable()))
        grid->pasteRow(grid->selectedRow());
}

void TableEditorBase::Btn_Export_CSVClick()
{
    if (EditorGrid *grid = m_grids.value(activeTable()))
        grid->exportCsv(m_workspace.projectFolder());
}

void TableEditorBase::Btn_OKClick()
{
    // Windows whose every row is in use save all rows, so nothing can be dropped and no question
    // is asked.
    if (!m_allRowsInUse) {
        // Rows after the first empty row would be lost without a word: ask first; Enter keeps them.
        for (int t = 0; t < m_grids.size(); ++t) {
            const GridRows::Rows &rows = m_grids.at(t)->gridModel()->rows();
            const int key = m_tables.at(t).keyColumn;
            const bool trim = m_tables.at(t).trimKey;
            // Example: rows 1–3 filled, row 4 empty and row 6 filled gives firstEmpty 4. Answering
            // No puts the cursor in row 4's key cell.
            const int dropped = GridRows::rowsAfterFirstEmpty(rows, key, trim);
            if (dropped == 0)
                continue;
            const int firstEmpty = GridRows::rowsInUse(rows, key, trim) + 1;
            if (MessageBox::ask(this, EditorTexts::dropRowsAfterEmpty(tableCaption(t), firstEmpty, dropped),
                                QMessageBox::Yes | QMessageBox::No, QMessageBox::Question, QMessageBox::No)
                != QMessageBox::Yes) {
                focusCell(t, firstEmpty, key);
                return;
            }
        }
    }
    // The data check runs only after every table has passed the dropped-rows question.
    if (!Controllo_Dati())
        return;
    // Only reached when the file could not be read at FormShow time. Saving would replace that
    // file with the grid contents.
    if (!m_unreadable.isEmpty()) {
        // The file on disk could not be read: replacing it is the user's decision.
        const QString question = m_unreadable + QStringLiteral("\n\n") + Lang::text(LangIndex::TableRows::AskOverwriteFile);
        if (MessageBox::ask(this, question, QMessageBox::Yes | QMessageBox::No) != QMessageBox::Yes)
            return;
    }
    const QString path = m_workspace.projectFile(m_file.fileName);
    QString error;
    // Without a project there is nowhere to write. A failed save with no message uses the path as
    // the error text.
    if (path.isEmpty())
        error = EditorTexts::noProject();
    else if (save(path, rowsToSave(), &error))
        error.clear();
    else if (error.isEmpty())
        error = path;
    if (!error.isEmpty()) {
        MessageBox::error(this, EditorTexts::saveFailed(m_file.fileName, error));
        return;
    }
    // Closes only after a successful write; every failure above leaves the window open with its
    // edits.
    accept();
}
