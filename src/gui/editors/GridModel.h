#pragma once
#include <QAbstractTableModel>
#include <QStringList>

#include "core/editors/GridRows.h"

class QUndoStack;

// One column of a table editor's grid, after the row-number column.
struct GridColumn {
    enum Kind { Text, PickList, EditablePickList, CheckBox };

    int headerText = -1;        // language entry of the header; -1: `header` as it stands
    QString header;
    int hintText = -1;          // language entry of the header hint, -1 for none
    Kind kind = Text;
    QStringList items;          // the pick list
    bool hidden = false;
    int width = 0;              // 0: the grid's default
    bool integerForm = false;   // a number of a hexadecimal nature: its hint says how to type it
    int maxLength = 0;          // the longest text the cell editor takes; 0: no limit
    QString widest;             // the widest text the column's rule admits: the column fits it from the start

    static GridColumn text(int header, int width = 0)
    {
        GridColumn c;
        c.headerText = header;
        c.width = width;
        return c;
    }
    // A number typed in decimal or, with a prefix, in hexadecimal (an index, a COB-ID).
    static GridColumn integer(int header, int width = 0)
    {
        GridColumn c = text(header, width);
        c.integerForm = true;
        return c;
    }
    static GridColumn checkBox(int header, int width = 0)
    {
        GridColumn c = text(header, width);
        c.kind = CheckBox;
        return c;
    }
    static GridColumn pickList(int header, const QStringList &items, bool editable, int width = 0)
    {
        GridColumn c = text(header, width);
        c.kind = editable ? EditablePickList : PickList;
        c.items = items;
        return c;
    }
};

// The cells of one grid: column 0 shows the row numbers 1..N and is never edited or saved;
// column c > 0 is cell c - 1 of the row. Every change made through here can be undone when an
// undo stack is set; loading (setRows) is not an edit.
class GridModel : public QAbstractTableModel {
    Q_OBJECT
public:
    explicit GridModel(QObject *parent = nullptr);

    void setColumns(const QList<GridColumn> &columns, int rowNumberHeaderText, const QString &rowNumberHeader = {});
    const QList<GridColumn> &columns() const { return m_columns; }
    // A new pick list for a column (a list that follows the project, such as area offsets).
    void setColumnItems(int dataColumn, const QStringList &items);
    int dataColumns() const { return int(m_columns.size()); }
    // Per data column: whether it is a check box.
    QList<bool> checkBoxColumns() const
    {
        QList<bool> out;
        for (const GridColumn &c : m_columns)
            out << (c.kind == GridColumn::CheckBox);
        return out;
    }
    void setBlankRow(const GridRows::Row &blank) { m_blank = blank; }
    GridRows::Row blankRow() const { return GridRows::emptyRow(dataColumns(), m_blank); }

    // Header texts from the language table (again after a language change).
    void applyLanguage();
    QString headerText(int dataColumn) const;

    void setUndoStack(QUndoStack *stack) { m_undo = stack; }
    QUndoStack *undoStack() const { return m_undo; }

    // The texts of the row-number column: numbers.at(r) for row r, empty for 0. Without a list
    // the rows are numbered 1..N.
    void setRowNumbers(const QList<int> &numbers);

    const GridRows::Rows &rows() const { return m_rows; }
    int rowCountData() const { return int(m_rows.size()); }
    // Replaces every row without an undo step (opening the window).
    void setRows(const GridRows::Rows &rows);
    // Replaces every row as one undoable step named `what`.
    void changeRows(const GridRows::Rows &after, const QString &what);
    QString cell(int row, int dataColumn) const;
    // One undoable cell edit; control characters are left out of the text.
    void setCell(int row, int dataColumn, const QString &text);

    // The cell text that `text` becomes in data column `dataColumn` under the column's editor
    // rules: plain one-line text; "Y"/"N" in a check box (empty gives the new-row value); the
    // item of a fixed pick list the text picks by PickList::match (empty gives the new-row value). `accepted` is false when the
    // column cannot take the text at all.
    QString acceptedText(int dataColumn, const QString &text, bool *accepted) const;

    // Applied by the undo commands.
    void applyRows(const GridRows::Rows &rows);
    void applyCell(int row, int dataColumn, const QString &text);

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    bool setData(const QModelIndex &index, const QVariant &value, int role) override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

signals:
    // An undo or redo changed this grid (the window shows its tab).
    void undoApplied();

private:
    QList<GridColumn> m_columns;
    int m_rowNumberHeaderText = -1;
    QString m_rowNumberHeader;
    QStringList m_headers;      // column 0 first
    QStringList m_hints;
    GridRows::Row m_blank;
    GridRows::Rows m_rows;
    QList<int> m_rowNumbers;
    QUndoStack *m_undo = nullptr;
};
