/*
 * Holds a table editor's cells as rows of strings behind a Qt table model, where view column 0
 * shows row numbers and view column c > 0 is data column c - 1. Edits enter through setCell or
 * changeRows. With an undo stack set, these push a CellCommand or RowsCommand, which calls back
 * applyCell or applyRows; without one, they apply at once. The apply methods write m_rows and emit
 * dataChanged. Column specs decide display and input: check boxes answer CheckStateRole from "Y",
 * fixed pick lists filter typed text in acceptedText, and applyLanguage rebuilds headers and
 * hints. setColumns and setRows reset the model and rebuild rows for the column count.
 */
#include "gui/editors/GridModel.h"

#include <QBrush>
#include <QPalette>
#include <QUndoStack>

#include "core/editors/EditorTexts.h"
#include "core/editors/PickList.h"
#include "core/editors/TableFile.h"
#include "core/shell/LanguageTable.h"

namespace {

// Undo step for one cell, holding its text before and after the edit.
class CellCommand : public QUndoCommand {
public:
    CellCommand(GridModel *model, int row, int column, QString before, QString after)
        : m_model(model), m_row(row), m_column(column), m_before(std::move(before)), m_after(std::move(after))
    {
    }
    void undo() override { apply(m_before); }
    void redo() override { apply(m_after); }

private:
    void apply(const QString &text)
    {
        m_model->applyCell(m_row, m_column, text);
        // QUndoStack::push runs redo once at once; that first apply is the edit itself, so only
        // later undo and redo calls emit undoApplied.
        if (m_done)
            emit m_model->undoApplied();
        m_done = true;
    }
    GridModel *m_model;
    int m_row, m_column;
    QString m_before, m_after;
    bool m_done = false;
};

// Row moves, pastes and mass changes keep the whole table before and after: the lists are
// shared, so a step costs one pointer per row.
class RowsCommand : public QUndoCommand {
public:
    RowsCommand(GridModel *model, GridRows::Rows before, GridRows::Rows after, const QString &what)
        : QUndoCommand(what), m_model(model), m_before(std::move(before)), m_after(std::move(after))
    {
    }
    void undo() override { apply(m_before); }
    void redo() override { apply(m_after); }

private:
    void apply(const GridRows::Rows &rows)
    {
        // applyRows resets the model when the row count differs, so inserts and deletes undo as a
        // reset.
        m_model->applyRows(rows);
        if (m_done)
            emit m_model->undoApplied();
        m_done = true;
    }
    GridModel *m_model;
    GridRows::Rows m_before, m_after;
    bool m_done = false;
};

} // namespace

GridModel::GridModel(QObject *parent)
    : QAbstractTableModel(parent)
{
}

void GridModel::setColumns(const QList<GridColumn> &columns, int rowNumberHeaderText, const QString &rowNumberHeader)
{
    // A reset is needed because the column count changes; each existing row is rebuilt through
    // GridRows::emptyRow for the new count before views read it again.
    beginResetModel();
    m_columns = columns;
    m_rowNumberHeaderText = rowNumberHeaderText;
    m_rowNumberHeader = rowNumberHeader;
    for (GridRows::Row &row : m_rows)
        row = GridRows::emptyRow(dataColumns(), row);
    endResetModel();
    applyLanguage();
}

void GridModel::setColumnItems(int dataColumn, const QStringList &items)
{
    // Indices outside the columns are ignored, and no model signal is emitted for the new items.
    if (dataColumn >= 0 && dataColumn < m_columns.size())
        m_columns[dataColumn].items = items;
}

void GridModel::applyLanguage()
{
    m_headers.clear();
    m_hints.clear();
    // Headers and hints are indexed by view section: entry 0 belongs to the row-number column,
    // then one entry per data column. A negative language entry means the literal header text.
    m_headers << (m_rowNumberHeaderText >= 0 ? Lang::text(m_rowNumberHeaderText) : m_rowNumberHeader);
    m_hints << QString();
    for (const GridColumn &c : m_columns) {
        m_headers << (c.headerText >= 0 ? Lang::text(c.headerText) : c.header);
        QStringList hint;
        if (c.hintText >= 0)
            hint << Lang::text(c.hintText);
        if (c.integerForm)
            hint << EditorTexts::integerForm();
        // A column with neither a hint text nor the integer form gets an empty hint, which
        // headerData turns into no tooltip.
        m_hints << hint.join(QLatin1Char('\n'));
    }
    emit headerDataChanged(Qt::Horizontal, 0, columnCount() - 1);
}

void GridModel::setRowNumbers(const QList<int> &numbers)
{
    // An equal list returns early, so nothing repaints. Otherwise only column 0 is signalled,
    // since the numbers appear nowhere else.
    if (numbers == m_rowNumbers)
        return;
    m_rowNumbers = numbers;
    if (rowCount() > 0)
        emit dataChanged(index(0, 0), index(rowCount() - 1, 0), {Qt::DisplayRole});
}

QString GridModel::headerText(int dataColumn) const
{
    // Data column d is header section d + 1; value() gives an empty string past the end.
    return m_headers.value(dataColumn + 1);
}

void GridModel::setRows(const GridRows::Rows &rows)
{
    beginResetModel();
    m_rows = rows;
    for (GridRows::Row &row : m_rows) {
        // Rows of the wrong size are rebuilt, so later at() calls in data and applyCell stay in
        // range. Loading pushes no undo step.
        if (row.size() != dataColumns())
            row = GridRows::emptyRow(dataColumns(), row);
    }
    endResetModel();
}

void GridModel::applyRows(const GridRows::Rows &rows)
{
    // Same row count: every data column of every row is signalled instead of resetting the model.
    if (rows.size() != m_rows.size()) {
        setRows(rows);
        return;
    }
    m_rows = rows;
    emit dataChanged(index(0, 1), index(rowCount() - 1, columnCount() - 1));
}

void GridModel::changeRows(const GridRows::Rows &after, const QString &what)
{
    // An unchanged table pushes nothing, so no empty undo step appears.
    if (after == m_rows)
        return;
    if (m_undo)
        m_undo->push(new RowsCommand(this, m_rows, after, what));
    else
        applyRows(after);
}

QString GridModel::cell(int row, int dataColumn) const
{
    return m_rows.value(row).value(dataColumn);
}

void GridModel::setCell(int row, int dataColumn, const QString &text)
{
    // Out-of-range cells are ignored, which keeps the unchecked indexing in applyCell in range for
    // pushed commands.
    if (row < 0 || row >= m_rows.size() || dataColumn < 0 || dataColumn >= dataColumns())
        return;
    const QString clean = TableFile::cleanCell(text);
    const QString before = m_rows.at(row).at(dataColumn);
    // Compared after cleaning: text that only differs by dropped characters makes no undo step.
    if (clean == before)
        return;
    if (m_undo)
        m_undo->push(new CellCommand(this, row, dataColumn, before, clean));
    else
        applyCell(row, dataColumn, clean);
}

QString GridModel::acceptedText(int dataColumn, const QString &text, bool *accepted) const
{
    *accepted = true;
    // The text goes through three steps: cleaned, then kept untrimmed for text and editable pick
    // lists, then trimmed and matched for the others. For example, " y " in a check box gives "Y",
    // "maybe" gives accepted false with an empty result, and empty gives the new-row value.
    if (dataColumn < 0 || dataColumn >= dataColumns()) {
        *accepted = false;
        return {};
    }
    const GridColumn &spec = m_columns.at(dataColumn);
    const QString clean = TableFile::cleanCell(text);
    const QString trimmed = clean.trimmed();
    switch (spec.kind) {
    case GridColumn::Text:
    case GridColumn::EditablePickList:
        return clean;
    case GridColumn::CheckBox:
        if (trimmed.isEmpty())
            return blankRow().at(dataColumn);
        if (trimmed.compare(QLatin1String("Y"), Qt::CaseInsensitive) == 0)
            return QStringLiteral("Y");
        if (trimmed.compare(QLatin1String("N"), Qt::CaseInsensitive) == 0)
            return QStringLiteral("N");
        break;
    case GridColumn::PickList:
        if (trimmed.isEmpty())
            return blankRow().at(dataColumn);
        // PickList::match picks the item; an empty match rejects the text.
        if (const QString item = PickList::match(spec.items, trimmed); !item.isEmpty())
            return item;
        break;
    }
    *accepted = false;
    return {};
}

void GridModel::applyCell(int row, int dataColumn, const QString &text)
{
    // No bounds check here; setCell has already checked the indices.
    m_rows[row][dataColumn] = text;
    const QModelIndex i = index(row, dataColumn + 1);
    emit dataChanged(i, i);
}

int GridModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_rows.size());
}

int GridModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : dataColumns() + 1;
}

QVariant GridModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid())
        return {};
    const int row = index.row();
    const int column = index.column();
    if (column == 0) {
        if (role == Qt::DisplayRole) {
            // Without a list, row r shows r + 1. With one, a missing or non-positive entry shows
            // nothing, so a row can have a blank number.
            if (m_rowNumbers.isEmpty())
                return QString::number(row + 1);
            const int n = m_rowNumbers.value(row);
            return n > 0 ? QString::number(n) : QString();
        }
        if (role == Qt::TextAlignmentRole)
            return int(Qt::AlignCenter);
        if (role == Qt::BackgroundRole)
            return QPalette().brush(QPalette::Button);
        return {};
    }
    const GridColumn &spec = m_columns.at(column - 1);
    const QString text = m_rows.at(row).at(column - 1);
    // Check-box cells give no DisplayRole, so only the check mark is drawn; the "Y"/"N" text is
    // still there as tooltip and edit value.
    if (spec.kind == GridColumn::CheckBox) {
        if (role == Qt::CheckStateRole)
            return text == QLatin1String("Y") ? Qt::Checked : Qt::Unchecked;
        if (role == Qt::ToolTipRole || role == Qt::EditRole)
            return text;
        return {};
    }
    if (role == Qt::DisplayRole || role == Qt::EditRole)
        return text;
    return {};
}

bool GridModel::setData(const QModelIndex &index, const QVariant &value, int role)
{
    if (!index.isValid() || index.column() == 0)
        return false;
    const GridColumn &spec = m_columns.at(index.column() - 1);
    // Check boxes accept only CheckStateRole, mapped to "Y" or "N". True is returned even when
    // setCell changes nothing.
    if (spec.kind == GridColumn::CheckBox) {
        if (role != Qt::CheckStateRole)
            return false;
        setCell(index.row(), index.column() - 1,
                Qt::CheckState(value.toInt()) == Qt::Checked ? QStringLiteral("Y") : QStringLiteral("N"));
        return true;
    }
    if (role != Qt::EditRole)
        return false;
    setCell(index.row(), index.column() - 1, value.toString());
    return true;
}

Qt::ItemFlags GridModel::flags(const QModelIndex &index) const
{
    if (!index.isValid())
        return Qt::NoItemFlags;
    // Column 0 is enabled but neither selectable nor editable. Check-box cells are user-checkable
    // but not editable, so they open no text editor.
    if (index.column() == 0)
        return Qt::ItemIsEnabled;
    if (m_columns.at(index.column() - 1).kind == GridColumn::CheckBox)
        return Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsUserCheckable;
    return Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsEditable;
}

QVariant GridModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    // Rows keep the default vertical header; only horizontal sections come from m_headers.
    if (orientation != Qt::Horizontal)
        return QAbstractTableModel::headerData(section, orientation, role);
    if (role == Qt::DisplayRole)
        return m_headers.value(section);
    if (role == Qt::ToolTipRole) {
        const QString hint = m_hints.value(section);
        return hint.isEmpty() ? QVariant() : QVariant(hint);
    }
    return {};
}
