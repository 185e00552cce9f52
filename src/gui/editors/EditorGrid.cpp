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
#include <QMimeData>
#include <QStyledItemDelegate>
#include <QToolTip>

#include <algorithm>
#include <climits>

#include "core/editors/EditorTexts.h"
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

// The text box of a cell editor: the editor itself, or the box of an editable pick list.
QLineEdit *lineEditOf(QWidget *editor)
{
    if (auto *box = qobject_cast<QComboBox *>(editor))
        return box->lineEdit();
    return qobject_cast<QLineEdit *>(editor);
}

class GridDelegate : public QStyledItemDelegate {
public:
    GridDelegate(GridModel *model, QObject *parent) : QStyledItemDelegate(parent), m_model(model) {}

    QWidget *createEditor(QWidget *parent, const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        const GridColumn *spec = column(index);
        if (spec && (spec->kind == GridColumn::PickList || spec->kind == GridColumn::EditablePickList)) {
            auto *box = new QComboBox(parent);
            box->setEditable(spec->kind == GridColumn::EditablePickList);
            box->addItems(spec->items);
            box->setMaxVisibleItems(20);
            if (spec->maxLength > 0 && box->lineEdit())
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
        if (auto *box = qobject_cast<QComboBox *>(editor)) {
            const QString text = index.data(Qt::EditRole).toString();
            const int i = box->findText(text);
            if (box->isEditable())
                box->setEditText(text);
            else
                box->setCurrentIndex(i);
            return;
        }
        QStyledItemDelegate::setEditorData(editor, index);
    }

    void setModelData(QWidget *editor, QAbstractItemModel *model, const QModelIndex &index) const override
    {
        if (auto *box = qobject_cast<QComboBox *>(editor)) {
            // A fixed list left without a choice keeps the cell's text (a value from the file
            // that is not in the list).
            if (box->isEditable() || box->currentIndex() >= 0)
                model->setData(index, box->currentText(), Qt::EditRole);
            return;
        }
        QStyledItemDelegate::setModelData(editor, model, index);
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
    setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed
                    | QAbstractItemView::AnyKeyPressed | QAbstractItemView::SelectedClicked);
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

std::optional<QPair<int, int>> EditorGrid::enterJumpTarget(int row, int column, int rowCount, int columnCount,
                                                           const std::function<bool(int)> &columnHidden)
{
    if (row < 0 || row >= rowCount || column < 1 || column >= columnCount)
        return std::nullopt;
    int r = row;
    int c = column;
    do {
        ++c;
        if (c >= columnCount) {
            c = 1;
            r = r + 1 >= rowCount ? 0 : r + 1;
        }
    } while (columnHidden(c) && !(r == row && c == column));
    return QPair<int, int>(r, c);
}

void EditorGrid::jumpFromCurrent()
{
    const QModelIndex i = currentIndex();
    if (const auto to = enterJumpTarget(i.row(), i.column(), m_model->rowCount(), m_model->columnCount(),
                                        [this](int c) { return isColumnHidden(c); }))
        moveTo(m_model->index(to->first, to->second));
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
    // Check boxes take Space; a fixed pick list searches its items with the key.
    if (spec.kind == GridColumn::CheckBox || spec.kind == GridColumn::PickList)
        return false;
    if (!(i.flags() & Qt::ItemIsEditable) || !edit(i, AllEditTriggers, nullptr))
        return false;
    QLineEdit *line = lineEditOf(indexWidget(i));
    if (!line)
        return false;
    // The typed character replaces the cell's text, as in a spreadsheet.
    line->clear();
    QKeyEvent copy(event->type(), event->key(), event->modifiers(), event->text(), event->isAutoRepeat(),
                   ushort(event->count()));
    QCoreApplication::sendEvent(line, &copy);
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
