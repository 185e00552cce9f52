#include "gui/editors/EditorGrid.h"

#include <QComboBox>
#include <QFileInfo>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QStyledItemDelegate>

#include "core/editors/EditorTexts.h"
#include "core/editors/TableFile.h"
#include "core/shell/AtomicFile.h"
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
    setSelectionMode(QAbstractItemView::SingleSelection);
    setSelectionBehavior(QAbstractItemView::SelectItems);
    setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed
                    | QAbstractItemView::AnyKeyPressed | QAbstractItemView::SelectedClicked);
    setWordWrap(false);
    setAlternatingRowColors(false);
    connect(horizontalHeader(), &QHeaderView::sectionDoubleClicked, this, &EditorGrid::autoSizeColumn);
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
    const QModelIndex i = m_model->index(row - 1, dataColumn + 1);
    if (!i.isValid())
        return;
    setCurrentIndex(i);
    scrollTo(i);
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
    QList<bool> checkBox;
    for (const GridColumn &c : m_model->columns())
        checkBox << (c.kind == GridColumn::CheckBox);
    const GridRows::Row clip = GridRows::Clipboard::cells();
    switch (GridRows::pasteDecision(m_validCopy, clip, m_model->rows().at(row - 1), checkBox)) {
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

bool EditorGrid::writeCsv(const QString &path, QString *error) const
{
    QStringList headers;
    QList<bool> visible;
    for (int c = 0; c < m_model->dataColumns(); ++c) {
        headers << m_model->headerText(c);
        visible << !isColumnHidden(c + 1);
    }
    // Grid column 2 (cell 1) ends the export.
    return AtomicFile::write(path, GridRows::csv(headers, m_model->rows(), visible, 1), error);
}

bool EditorGrid::exportCsv(const QString &startFolder)
{
    const QString path = FileDialogs::saveFileName(this, startFolder, QStringLiteral("CSV File (*.csv)"),
                                                   QStringLiteral("csv"));
    if (path.isEmpty())
        return false;
    if (QFileInfo::exists(path)
        && MessageBox::ask(this, Lang::text(TextOverwriteFile), QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel,
                           QMessageBox::Question) != QMessageBox::Yes)
        return false;
    QString error;
    if (!writeCsv(path, &error)) {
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

void EditorGrid::jumpFromCurrent()
{
    const QModelIndex i = currentIndex();
    if (!i.isValid() || i.column() < 1)
        return;
    int row = i.row();
    int column = i.column();
    const int last = m_model->columnCount() - 1;
    // The next visible data column, else column 1 of the next row, from the last row to row 1.
    do {
        ++column;
        if (column > last) {
            column = 1;
            row = row + 1 >= m_model->rowCount() ? 0 : row + 1;
        }
    } while (isColumnHidden(column) && !(row == i.row() && column == i.column()));
    const QModelIndex next = m_model->index(row, column);
    setCurrentIndex(next);
    scrollTo(next);
}

void EditorGrid::keyPressEvent(QKeyEvent *event)
{
    if (enterJumps() && (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter)) {
        event->accept();
        jumpFromCurrent();
        return;
    }
    QTableView::keyPressEvent(event);
}

void EditorGrid::closeEditor(QWidget *editor, QAbstractItemDelegate::EndEditHint hint)
{
    QTableView::closeEditor(editor, hint);
    // Enter in an open cell editor commits it with this hint; with the preference on it moves on.
    if (hint == QAbstractItemDelegate::SubmitModelCache && enterJumps())
        jumpFromCurrent();
}
