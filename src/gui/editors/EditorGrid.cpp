#include "gui/editors/EditorGrid.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QFileInfo>
#include <QHeaderView>
#include <QHelpEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListView>
#include <QMimeData>
#include <QStyledItemDelegate>
#include <QToolTip>

#include <algorithm>
#include <climits>

#include "core/editors/EditorTexts.h"
#include "core/editors/PickList.h"
#include "core/editors/TableFile.h"
#include "core/project/ExportTarget.h"
#include "core/shell/LanguageTable.h"
#include "core/shell/Settings.h"
#include "gui/shell/FileDialogs.h"
#include "gui/shell/MessageBox.h"

namespace {

// Language entries of the row routines.
constexpr int TextOverwriteRow = 1100;
constexpr int TextBadCopy = 1101;
constexpr int TextNoCopy = 1102;
constexpr int TextOverwriteFile = 1103;

// The text box of a cell editor: the editor itself, or the box of a pick list.
QLineEdit *lineEditOf(QWidget *editor)
{
    if (auto *box = qobject_cast<QComboBox *>(editor))
        return box->lineEdit();
    return qobject_cast<QLineEdit *>(editor);
}

// The editor of a pick-list cell: typed text completes to the column's items as it is typed
// (the rest of the item selected, so the next key replaces it), Space is a character like any
// other, and the list the mouse drops shows the items the text narrows it to. In a fixed list
// Tab and Enter take the item the text picks; text that picks none keeps the cell open and says
// which items there are (EditorGrid's delegate asks settle()).
class PickListBox : public QComboBox {
public:
    PickListBox(const QStringList &items, bool fixed, QWidget *parent)
        : QComboBox(parent)
        , m_items(items)
        , m_fixed(fixed)
    {
        setObjectName(QStringLiteral("PickListBox"));
        setEditable(true);
        setInsertPolicy(QComboBox::NoInsert);
        setCompleter(nullptr);
        addItems(items);
        setMaxVisibleItems(20);
        connect(lineEdit(), &QLineEdit::textEdited, this, [this](const QString &text) { typed(text); });
        // An item picked with the arrows or from the list is the text from then on.
        connect(this, &QComboBox::currentIndexChanged, this, [this](int i) { m_typed = itemText(i); });
        view()->installEventFilter(this);
    }

    // The cell's text as the editor opened (a value from the file may be no item).
    void open(const QString &text)
    {
        m_original = text;
        const int i = findText(text);
        if (i >= 0)
            setCurrentIndex(i);
        setEditText(text);
        m_typed = text;
    }

    // Whether the cell may close with the text: unchanged, empty, or picking an item (then
    // the item replaces the text). Otherwise the text stays for the user to correct and the
    // box says which items exist.
    bool settle()
    {
        const QString text = currentText();
        if (text == m_original || text.trimmed().isEmpty())
            return true;
        if (!m_fixed) {
            // Free text; an item typed in other letter case is the item.
            const QString item = PickList::completion(m_items, text);
            if (item.compare(text, Qt::CaseInsensitive) == 0)
                setEditText(item);
            return true;
        }
        const QString item = PickList::match(m_items, text);
        if (!item.isEmpty()) {
            setEditText(item);
            return true;
        }
        tell(EditorTexts::pickListRefused(text.trimmed(), PickList::describe(m_items)));
        return false;
    }

    void showPopup() override
    {
        // The items the typed text narrows the list to; all of them when it narrows to none.
        const QStringList shown = PickList::filter(m_items, m_typed);
        if (auto *list = qobject_cast<QListView *>(view())) {
            for (int i = 0; i < count(); ++i)
                list->setRowHidden(i, !shown.isEmpty() && !shown.contains(itemText(i)));
        }
        QComboBox::showPopup();
    }

protected:
    // The dropped list never swallows typing: Tab takes the item it shows current and moves
    // on as in the cell, a character closes the list and goes on in the text.
    bool eventFilter(QObject *object, QEvent *event) override
    {
        if (object == view() && event->type() == QEvent::KeyPress) {
            auto *key = static_cast<QKeyEvent *>(event);
            const bool move = key->key() == Qt::Key_Tab || key->key() == Qt::Key_Backtab;
            const bool character = !key->text().isEmpty() && key->text().at(0).isPrint()
                                   && !(key->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier));
            if (move || character) {
                const QModelIndex current = view()->currentIndex();
                if (move && current.isValid())
                    setEditText(itemText(current.row()));
                hidePopup();
                if (!move)
                    lineEdit()->setText(m_typed);       // the key goes on after what was typed
                QKeyEvent copy(key->type(), key->key(), key->modifiers(), key->text(), key->isAutoRepeat(),
                               ushort(key->count()));
                QCoreApplication::sendEvent(this, &copy);
                return true;
            }
        }
        return QComboBox::eventFilter(object, event);
    }

    void keyPressEvent(QKeyEvent *event) override
    {
        m_deleting = event->key() == Qt::Key_Backspace || event->key() == Qt::Key_Delete;
        QComboBox::keyPressEvent(event);
        m_deleting = false;
    }

private:
    void typed(const QString &text)
    {
        m_typed = text;
        QLineEdit *line = lineEdit();
        if (!m_deleting && line->cursorPosition() == text.size()) {
            const QString item = PickList::completion(m_items, text);
            if (item.size() > text.size()) {
                line->setText(text + item.mid(text.size()));
                line->setModified(true);        // setText clears it: the text is still the user's
                line->setSelection(int(text.size()), int(item.size() - text.size()));
            }
        }
        if (!m_fixed)
            return;
        // Text that only a part of an item matches: say which item Tab takes.
        const QString item = PickList::match(m_items, text);
        const bool shown = item.compare(line->text(), Qt::CaseInsensitive) == 0;
        tell(item.isEmpty() || shown ? QString() : EditorTexts::pickListTakes(item));
    }

    void tell(const QString &text)
    {
        setToolTip(text);
        if (text.isEmpty())
            QToolTip::hideText();
        else
            QToolTip::showText(mapToGlobal(QPoint(0, height())), text, this);
    }

    QStringList m_items;
    bool m_fixed;
    bool m_deleting = false;
    QString m_original;
    QString m_typed;        // the text as typed, without the completion shown after it
};

class GridDelegate : public QStyledItemDelegate {
public:
    GridDelegate(GridModel *model, QObject *parent) : QStyledItemDelegate(parent), m_model(model) {}

    QWidget *createEditor(QWidget *parent, const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        const GridColumn *spec = column(index);
        if (spec && (spec->kind == GridColumn::PickList || spec->kind == GridColumn::EditablePickList)) {
            auto *box = new PickListBox(spec->items, spec->kind == GridColumn::PickList, parent);
            if (spec->maxLength > 0)
                box->lineEdit()->setMaxLength(spec->maxLength);
            return box;
        }
        QWidget *editor = QStyledItemDelegate::createEditor(parent, option, index);
        if (auto *edit = qobject_cast<QLineEdit *>(editor); edit && spec && spec->maxLength > 0)
            edit->setMaxLength(spec->maxLength);
        return editor;
    }

    void setEditorData(QWidget *editor, const QModelIndex &index) const override
    {
        if (auto *box = dynamic_cast<PickListBox *>(editor)) {
            box->open(index.data(Qt::EditRole).toString());
            return;
        }
        QStyledItemDelegate::setEditorData(editor, index);
    }

    void setModelData(QWidget *editor, QAbstractItemModel *model, const QModelIndex &index) const override
    {
        if (auto *box = qobject_cast<QComboBox *>(editor)) {
            // The column's rule takes the text: a fixed list an item it picks (text that picks
            // none leaves the cell as it was).
            const QString text = box->currentText();
            if (text == index.data(Qt::EditRole).toString())
                return;
            bool accepted = false;
            const QString cell = m_model->acceptedText(index.column() - 1, text, &accepted);
            if (accepted)
                model->setData(index, cell, Qt::EditRole);
            return;
        }
        QStyledItemDelegate::setModelData(editor, model, index);
    }

protected:
    bool eventFilter(QObject *object, QEvent *event) override
    {
        if (event->type() == QEvent::KeyPress) {
            const int key = static_cast<QKeyEvent *>(event)->key();
            const bool leaves = key == Qt::Key_Tab || key == Qt::Key_Backtab || key == Qt::Key_Return
                                || key == Qt::Key_Enter;
            if (auto *box = dynamic_cast<PickListBox *>(object); box && leaves && !box->settle())
                return true;        // the cell stays open with its text
        }
        return QStyledItemDelegate::eventFilter(object, event);
    }

private:
    const GridColumn *column(const QModelIndex &index) const
    {
        const int c = index.column() - 1;
        return c >= 0 && c < m_model->dataColumns() ? &m_model->columns().at(c) : nullptr;
    }
    GridModel *m_model;
};

} // namespace

EditorGrid::EditorGrid(QWidget *parent)
    : QTableView(parent)
    , m_model(new GridModel(this))
{
    setModel(m_model);
    setItemDelegate(new GridDelegate(m_model, this));
    verticalHeader()->hide();
    verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 6);
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    horizontalHeader()->setHighlightSections(false);
    horizontalHeader()->setStretchLastSection(true);
    setSelectionMode(QAbstractItemView::ContiguousSelection);
    setSelectionBehavior(QAbstractItemView::SelectItems);
    // A click only makes a cell current (typing then replaces its text, see startTyping); a
    // double click or F2 edits the text in place. No key searches the cells.
    setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed);
    setTabKeyNavigation(true);
    setWordWrap(false);
    setTextElideMode(Qt::ElideRight);
    setAlternatingRowColors(false);
    setFocusPolicy(Qt::StrongFocus);
    connect(horizontalHeader(), &QHeaderView::sectionDoubleClicked, this, &EditorGrid::autoSizeColumn);

    // The clipboard commands, on the keys and on the grid's context menu; they act while the grid
    // itself has the focus (an open cell editor keeps its own text commands).
    auto command = [this](const QString &text, QKeySequence::StandardKey key, auto slot) {
        auto *a = new QAction(text, this);
        a->setShortcut(key);
        a->setShortcutContext(Qt::WidgetShortcut);
        connect(a, &QAction::triggered, this, slot);
        addAction(a);
    };
    command(tr("Cut"), QKeySequence::Cut, [this] { cutCells(); });
    command(tr("Copy"), QKeySequence::Copy, [this] { copyCells(); });
    command(tr("Paste"), QKeySequence::Paste, [this] { pasteCells(); });
    command(tr("Clear"), QKeySequence::Delete, [this] { clearCells(); });
    command(tr("Select All"), QKeySequence::SelectAll, [this] { selectAllCells(); });
    setContextMenuPolicy(Qt::ActionsContextMenu);
}

void EditorGrid::setup(const QList<GridColumn> &columns, int rows, int rowNumberHeaderText,
                       const GridRows::Row &blankRow, const QString &rowNumberHeader)
{
    m_model->setColumns(columns, rowNumberHeaderText, rowNumberHeader);
    m_model->setBlankRow(blankRow);
    m_model->setRows(GridRows::emptyRows(rows, int(columns.size()), blankRow));
    setColumnWidth(0, 40);
    for (int c = 0; c < columns.size(); ++c) {
        setColumnHidden(c + 1, columns.at(c).hidden);
        if (columns.at(c).width > 0)
            setColumnWidth(c + 1, columns.at(c).width);
    }
}

void EditorGrid::applyLanguage()
{
    m_model->applyLanguage();
}

bool EditorGrid::hasTypedText() const
{
    if (!isEditing() || !m_editing.isValid())
        return false;
    const QLineEdit *line = lineEditOf(indexWidget(m_editing));
    return line && line->isModified();
}

bool EditorGrid::enterJumps() const
{
    return m_settings && m_settings->enterJumpsToNextField;
}

int EditorGrid::selectedRow() const
{
    const QModelIndex i = currentIndex();
    return i.isValid() ? i.row() + 1 : 1;
}

void EditorGrid::selectCell(int row, int dataColumn)
{
    moveTo(m_model->index(row - 1, dataColumn + 1));
}

void EditorGrid::selectFirstCell()
{
    const QList<int> columns = visibleColumns();
    if (!columns.isEmpty())
        moveTo(m_model->index(0, columns.first()));
}

void EditorGrid::deleteRow(int row)
{
    GridRows::Rows rows = m_model->rows();
    GridRows::deleteRow(rows, row - 1, m_model->blankRow());
    m_model->changeRows(rows, tr("Delete Row"));
}

void EditorGrid::insertRow(int row)
{
    GridRows::Rows rows = m_model->rows();
    GridRows::insertRow(rows, row - 1, m_model->blankRow());
    m_model->changeRows(rows, tr("Insert Row"));
}

void EditorGrid::copyRow(int row)
{
    if (row < 1 || row > m_model->rowCountData())
        return;
    GridRows::Clipboard::set(m_model->rows().at(row - 1));
    m_validCopy = true;
    emit rowCopied();
}

bool EditorGrid::pasteRow(int row)
{
    if (row < 1 || row > m_model->rowCountData())
        return false;
    const GridRows::Row clip = GridRows::Clipboard::cells();
    switch (GridRows::pasteDecision(m_validCopy, clip, m_model->rows().at(row - 1), m_model->checkBoxColumns())) {
    case GridRows::Paste::NoCopy:
        MessageBox::error(this, Lang::text(TextNoCopy));
        return false;
    case GridRows::Paste::WrongShape:
        MessageBox::error(this, Lang::text(TextBadCopy));
        return false;
    case GridRows::Paste::AskOverwrite:
        if (MessageBox::ask(this, Lang::text(TextOverwriteRow), QMessageBox::Yes | QMessageBox::No,
                            QMessageBox::Question) != QMessageBox::Yes)
            return false;
        break;
    case GridRows::Paste::Paste:
        break;
    }
    GridRows::Rows rows = m_model->rows();
    GridRows::Row cells;
    for (const QString &text : clip)
        cells << TableFile::cleanCell(text);
    rows[row - 1] = cells;
    m_model->changeRows(rows, tr("Paste Row"));
    return true;
}

bool EditorGrid::writeCsv(const QString &path, const QString &projectFolder, QString *error) const
{
    QStringList headers;
    QList<bool> visible;
    for (int c = 0; c < m_model->dataColumns(); ++c) {
        headers << m_model->headerText(c);
        visible << !isColumnHidden(c + 1);
    }
    // Grid column 2 (cell 1) ends the export.
    QByteArray bytes;
    return GridRows::csv(headers, m_model->rows(), visible, 1, &bytes, error)
           && ExportTarget::write(projectFolder, path, bytes, error);
}

bool EditorGrid::exportCsv(const QString &projectFolder)
{
    const QString path = FileDialogs::saveFileName(this, projectFolder, QStringLiteral("CSV File (*.csv)"),
                                                   QStringLiteral("csv"));
    if (path.isEmpty())
        return false;
    if (QFileInfo::exists(path)
        && MessageBox::ask(this, Lang::text(TextOverwriteFile), QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel,
                           QMessageBox::Question) != QMessageBox::Yes)
        return false;
    QString error;
    if (!writeCsv(path, projectFolder, &error)) {
        MessageBox::error(this, EditorTexts::exportFailed(QFileInfo(path).fileName(), error));
        return false;
    }
    return true;
}

void EditorGrid::autoSizeColumn(int column)
{
    if (m_settings && m_settings->doubleClickAutoSize)
        resizeColumnToContents(column);
}

void EditorGrid::moveTo(const QModelIndex &index)
{
    if (!index.isValid())
        return;
    selectionModel()->setCurrentIndex(index, QItemSelectionModel::ClearAndSelect);
    scrollTo(index);
}

std::optional<QPair<int, int>> EditorGrid::nextCell(int row, int column, int rowCount, int columnCount,
                                                    const std::function<bool(int, int)> &skipped, bool forward)
{
    if (row < 0 || row >= rowCount || column < 0 || column >= columnCount || columnCount < 2)
        return std::nullopt;
    int r = row;
    int c = column;
    // At most every cell once: a grid without a cell to go to keeps the current one.
    for (qint64 left = qint64(rowCount) * columnCount; left > 0; --left) {
        if (forward) {
            if (++c >= columnCount) {
                c = 1;
                r = r + 1 >= rowCount ? 0 : r + 1;
            }
        } else if (--c < 1) {
            c = columnCount - 1;
            r = r == 0 ? rowCount - 1 : r - 1;
        }
        if (r == row && c == column)
            break;
        if (!skipped(r, c))
            return QPair<int, int>(r, c);
    }
    return std::nullopt;
}

std::optional<QPair<int, int>> EditorGrid::enterJumpTarget(int row, int column, int rowCount, int columnCount,
                                                           const std::function<bool(int)> &columnHidden)
{
    if (column < 1)
        return std::nullopt;
    const auto to = nextCell(row, column, rowCount, columnCount, [&columnHidden](int, int c) { return columnHidden(c); });
    return to ? to : std::optional<QPair<int, int>>(QPair<int, int>(row, column));
}

bool EditorGrid::skippedCell(int row, int column) const
{
    if (column < 1 || isColumnHidden(column))
        return true;
    const Qt::ItemFlags flags = m_model->flags(m_model->index(row, column));
    return !(flags & Qt::ItemIsEnabled) || !(flags & (Qt::ItemIsEditable | Qt::ItemIsUserCheckable));
}

QModelIndex EditorGrid::stepFrom(const QModelIndex &from, bool forward) const
{
    if (!from.isValid())
        return {};
    const auto to = nextCell(from.row(), from.column(), m_model->rowCount(), m_model->columnCount(),
                             [this](int r, int c) { return skippedCell(r, c); }, forward);
    return to ? m_model->index(to->first, to->second) : from;
}

QModelIndex EditorGrid::moveCursor(CursorAction action, Qt::KeyboardModifiers modifiers)
{
    // Tab and Shift+Tab visit the cells a user can change, row after row, by the rule Enter
    // follows with its preference.
    if (action == MoveNext || action == MovePrevious)
        return stepFrom(currentIndex(), action == MoveNext);
    return QTableView::moveCursor(action, modifiers);
}

void EditorGrid::keyboardSearch(const QString &)
{
    // Letters typed on a cell are its new text (startTyping), never a search for a row.
}

void EditorGrid::jumpFromCurrent()
{
    const QModelIndex i = currentIndex();
    if (i.isValid() && i.column() > 0)
        moveTo(stepFrom(i, true));
}

bool EditorGrid::startTyping(QKeyEvent *event)
{
    const QModelIndex i = currentIndex();
    if (!i.isValid() || i.column() < 1 || state() == EditingState)
        return false;
    if (event->text().isEmpty() || !event->text().at(0).isPrint()
        || (event->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier)))
        return false;
    const GridColumn &spec = m_model->columns().at(i.column() - 1);
    if (spec.kind == GridColumn::CheckBox) {
        // Space ticks or clears the box as a click does; "Y" and "N" set it.
        if (!(i.flags() & Qt::ItemIsUserCheckable) || event->key() == Qt::Key_Space)
            return false;
        bool accepted = false;
        const QString value = m_model->acceptedText(i.column() - 1, event->text(), &accepted);
        if (accepted && !event->text().trimmed().isEmpty())
            m_model->setCell(i.row(), i.column() - 1, value);
        return true;
    }
    if (!(i.flags() & Qt::ItemIsEditable) || !edit(i, AllEditTriggers, nullptr))
        return false;
    QWidget *editor = indexWidget(i);
    QLineEdit *line = lineEditOf(editor);
    if (!line)
        return false;
    // The typed character replaces the cell's text, as in a spreadsheet; the editor itself takes
    // it (a pick list completes it).
    line->clear();
    QKeyEvent copy(event->type(), event->key(), event->modifiers(), event->text(), event->isAutoRepeat(),
                   ushort(event->count()));
    QCoreApplication::sendEvent(editor, &copy);
    return true;
}

void EditorGrid::keyPressEvent(QKeyEvent *event)
{
    const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    if (enterJumps() && enter) {
        event->accept();
        jumpFromCurrent();
        return;
    }
    if (event->matches(QKeySequence::Copy)) {
        copyCells();
        return;
    }
    if (event->matches(QKeySequence::Cut)) {
        cutCells();
        return;
    }
    if (event->matches(QKeySequence::Paste)) {
        pasteCells();
        return;
    }
    if (event->matches(QKeySequence::SelectAll)) {
        selectAllCells();
        return;
    }
    if (event->key() == Qt::Key_Delete && event->modifiers() == Qt::NoModifier) {
        clearCells();
        return;
    }
    if (startTyping(event)) {
        event->accept();
        return;
    }
    QTableView::keyPressEvent(event);
}

bool EditorGrid::edit(const QModelIndex &index, EditTrigger trigger, QEvent *event)
{
    const bool opened = QTableView::edit(index, trigger, event);
    if (opened && state() == EditingState) {
        m_editing = index;
        // F2 edits the text in place, the cursor after it.
        if (QLineEdit *line = trigger == EditKeyPressed ? lineEditOf(indexWidget(index)) : nullptr)
            line->end(false);
    }
    return opened;
}

void EditorGrid::closeEditor(QWidget *editor, QAbstractItemDelegate::EndEditHint hint)
{
    // The editor of the current cell closed by its own keys (Tab, Enter); a click on another cell
    // closes it too, and then the selection is already where the user wants it.
    const bool ownKeys = m_editing.isValid() && m_editing == currentIndex();
    m_editing = QPersistentModelIndex();
    switch (hint) {
    case QAbstractItemDelegate::EditNextItem:
    case QAbstractItemDelegate::EditPreviousItem: {
        // Tab selects the next cell without opening it: typing there replaces its text.
        QTableView::closeEditor(editor, QAbstractItemDelegate::NoHint);
        if (ownKeys)
            moveTo(moveCursor(hint == QAbstractItemDelegate::EditNextItem ? MoveNext : MovePrevious, Qt::NoModifier));
        return;
    }
    case QAbstractItemDelegate::SubmitModelCache:
        QTableView::closeEditor(editor, hint);
        if (!ownKeys)
            return;
        // Enter in an open cell editor commits it with this hint: the cell below, or the next
        // field with the Enter preference.
        if (enterJumps())
            jumpFromCurrent();
        else if (currentIndex().row() + 1 < m_model->rowCount())
            moveTo(currentIndex().sibling(currentIndex().row() + 1, currentIndex().column()));
        return;
    default:
        QTableView::closeEditor(editor, hint);
    }
}

QList<int> EditorGrid::visibleColumns() const
{
    QList<int> out;
    for (int c = 1; c < m_model->columnCount(); ++c) {
        if (!isColumnHidden(c))
            out << c;
    }
    return out;
}

bool EditorGrid::selectedRect(int *top, int *left, int *bottom, int *right) const
{
    *top = *left = INT_MAX;
    *bottom = *right = -1;
    const QModelIndexList selected = selectionModel() ? selectionModel()->selectedIndexes() : QModelIndexList();
    for (const QModelIndex &i : selected) {
        if (i.column() < 1 || isColumnHidden(i.column()))
            continue;
        *top = qMin(*top, i.row());
        *bottom = qMax(*bottom, i.row());
        *left = qMin(*left, i.column());
        *right = qMax(*right, i.column());
    }
    if (*bottom >= 0)
        return true;
    const QModelIndex i = currentIndex();
    if (!i.isValid() || i.column() < 1)
        return false;
    *top = *bottom = i.row();
    *left = *right = i.column();
    return true;
}

QString EditorGrid::selectedText() const
{
    int top, left, bottom, right;
    if (!selectedRect(&top, &left, &bottom, &right))
        return {};
    GridRows::Rows block;
    for (int r = top; r <= bottom; ++r) {
        GridRows::Row row;
        for (int c : visibleColumns()) {
            if (c >= left && c <= right)
                row << m_model->cell(r, c - 1);
        }
        block << row;
    }
    return GridRows::tsv(block);
}

void EditorGrid::copyCells()
{
    const QString text = selectedText();
    if (!text.isEmpty())
        QGuiApplication::clipboard()->setText(text);
}

void EditorGrid::cutCells()
{
    copyCells();
    clearCells();
}

void EditorGrid::clearCells()
{
    int top, left, bottom, right;
    if (!selectedRect(&top, &left, &bottom, &right))
        return;
    GridRows::Rows rows = m_model->rows();
    const GridRows::Row blank = m_model->blankRow();
    for (int r = top; r <= bottom; ++r) {
        for (int c : visibleColumns()) {
            if (c >= left && c <= right)
                rows[r][c - 1] = m_model->columns().at(c - 1).kind == GridColumn::Text ? QString() : blank.at(c - 1);
        }
    }
    m_model->changeRows(rows, tr("Clear"));
}

void EditorGrid::selectAllCells()
{
    if (m_model->rowCount() == 0 || m_model->columnCount() < 2)
        return;
    const QItemSelection all(m_model->index(0, 1), m_model->index(m_model->rowCount() - 1, m_model->columnCount() - 1));
    selectionModel()->select(all, QItemSelectionModel::ClearAndSelect);
}

bool EditorGrid::pasteCells()
{
    const QMimeData *mime = QGuiApplication::clipboard()->mimeData();
    if (!mime || !mime->hasText() || mime->text().isEmpty()) {
        MessageBox::error(this, EditorTexts::pasteNoText());
        return false;
    }
    return pasteText(mime->text());
}

bool EditorGrid::pasteText(const QString &text)
{
    int top, left, bottom, right;
    const GridRows::Rows block = GridRows::parseTsv(text);
    if (block.isEmpty() || !selectedRect(&top, &left, &bottom, &right))
        return false;
    QList<int> columns;             // the visible columns from the target on
    for (int c : visibleColumns()) {
        if (c >= left)
            columns << c;
    }
    const bool fill = block.size() == 1 && block.at(0).size() == 1 && (bottom > top || right > left);
    const int height = fill ? bottom - top + 1 : int(block.size());
    int width = 0;
    for (const GridRows::Row &row : block)
        width = qMax(width, int(row.size()));
    if (fill)
        width = int(std::count_if(columns.begin(), columns.end(), [right](int c) { return c <= right; }));

    GridRows::Rows rows = m_model->rows();
    const int rowsLeftOut = qMax(0, height - (int(rows.size()) - top));
    const int columnsLeftOut = qMax(0, width - int(columns.size()));
    int refused = 0;
    int lastRow = top, lastColumn = left;
    for (int i = 0; i < height && top + i < rows.size(); ++i) {
        for (int j = 0; j < width && j < columns.size(); ++j) {
            const QString value = fill ? block.at(0).at(0) : block.at(i).value(j);
            if (!fill && j >= block.at(i).size())
                continue;               // a short line leaves the cells after it alone
            bool accepted = false;
            const QString cell = m_model->acceptedText(columns.at(j) - 1, value, &accepted);
            if (!accepted) {
                ++refused;
                continue;
            }
            rows[top + i][columns.at(j) - 1] = cell;
            lastRow = top + i;
            lastColumn = qMax(lastColumn, columns.at(j));
        }
    }
    const bool changed = rows != m_model->rows();
    m_model->changeRows(rows, tr("Paste"));
    // The pasted cells stay selected, the top left one current.
    const QItemSelection pasted(m_model->index(top, left), m_model->index(qMax(lastRow, top), lastColumn));
    selectionModel()->setCurrentIndex(m_model->index(top, left), QItemSelectionModel::NoUpdate);
    selectionModel()->select(pasted, QItemSelectionModel::ClearAndSelect);
    const QString leftOut = EditorTexts::pasteLeftOut(rowsLeftOut, columnsLeftOut, refused);
    if (!leftOut.isEmpty())
        MessageBox::information(this, leftOut);
    return changed;
}

int EditorGrid::cellTextWidth(const QString &text) const
{
    // The item's text margins on both sides and the focus frame.
    const int margin = 2 * (style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, this) + 1) + 8;
    return fontMetrics().horizontalAdvance(text) + margin;
}

int EditorGrid::textColumnCap() const
{
    return fontMetrics().averageCharWidth() * 32;
}

void EditorGrid::fitColumns()
{
    QHeaderView *header = horizontalHeader();
    const int rows = m_model->rowCount();
    setColumnWidth(0, qMax(header->sectionSizeHint(0), cellTextWidth(QString::number(rows))));
    const int comboExtra = style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, this) + 8;
    const int checkWidth = style()->pixelMetric(QStyle::PM_IndicatorWidth, nullptr, this) + 12;
    for (int c = 1; c < m_model->columnCount(); ++c) {
        if (isColumnHidden(c))
            continue;
        const GridColumn &spec = m_model->columns().at(c - 1);
        // The widest value the column's rule admits fits from the start, as typed.
        const int widest = spec.widest.isEmpty() ? 0 : cellTextWidth(spec.widest);
        int content = widest;
        switch (spec.kind) {
        case GridColumn::CheckBox:
            content = checkWidth;
            break;
        case GridColumn::PickList:
        case GridColumn::EditablePickList:
            for (const QString &item : spec.items)
                content = qMax(content, cellTextWidth(item) + comboExtra);
            [[fallthrough]];
        case GridColumn::Text:
            for (int r = 0; r < rows; ++r) {
                const QString &text = m_model->rows().at(r).at(c - 1);
                if (!text.isEmpty())
                    content = qMax(content, cellTextWidth(text));
            }
            break;
        }
        const int head = header->sectionSizeHint(c);
        int width = qMax(head, content);
        if (spec.kind != GridColumn::CheckBox)
            width = qMin(width, std::max({head, widest, textColumnCap()}));
        setColumnWidth(c, width);
    }
}

bool EditorGrid::viewportEvent(QEvent *event)
{
    if (event->type() == QEvent::ToolTip) {
        // A text cut off by its column shows whole as tooltip.
        auto *help = static_cast<QHelpEvent *>(event);
        const QModelIndex i = indexAt(help->pos());
        const QString text = i.isValid() && i.column() > 0 ? i.data(Qt::DisplayRole).toString() : QString();
        QString tip;
        if (!text.isEmpty() && cellTextWidth(text) > columnWidth(i.column()))
            tip = text;
        else if (i.isValid() && i.column() > 0 && m_model->columns().at(i.column() - 1).integerForm)
            tip = EditorTexts::integerForm();     // how the number may be typed
        if (tip.isEmpty())
            QToolTip::hideText();
        else
            QToolTip::showText(help->globalPos(), tip, viewport(), visualRect(i));
        return true;
    }
    return QTableView::viewportEvent(event);
}
