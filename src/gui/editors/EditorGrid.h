#pragma once
#include <QPair>
#include <QTableView>

#include <functional>
#include <optional>

#include "gui/editors/GridModel.h"

struct Settings;

// The grid of every table editor: a fixed number of rows, the row numbers in column 0, one
// editor per column kind (text, pick list, editable pick list, "Y"/"N" check box), hidden
// columns and header hints, and the shared row routines: delete, insert, copy and paste with
// the program's one-row clipboard, CSV export, auto-size on a header double click and the
// Enter jump. Rows are numbered from 1 in every routine, as the user sees them.
//
// Editing works as in a spreadsheet: typing on the current cell replaces its text however it
// became current (a click, the arrows, Tab, a check message), and never searches the rows; "Y"
// or "N" sets a check box, Space toggles it. Tab and Shift+Tab commit and select the next or
// previous cell a user can change (never the row numbers), from the last one of a row to the
// first one of the next; Enter commits and selects the cell below (or, with the Enter
// preference, the next cell by the Tab rule); Escape drops the edit of that one cell; F2 or a
// double click edits the text in place. A pick-list cell takes typing: the text completes to
// the column's items and Tab or Enter takes the item it picks (PickList::match); in a fixed
// list text that picks no item keeps the cell open and says which items there are. A rectangle of cells is copied, cut and pasted as
// tab-separated text through the system clipboard (Ctrl+C, Ctrl+X, Ctrl+V), Delete empties it,
// Ctrl+A selects every cell; each paste, cut or clear is one undo step.
class EditorGrid : public QTableView {
    Q_OBJECT
public:
    // The cell Tab (forward) or Shift+Tab moves to from (row, column) of a grid whose column 0
    // holds the row numbers: the next cell of the row that is not `skipped`, else the first one
    // of the next row, from the last row to row 1 (backwards alike). Nothing when no other cell
    // is left or (row, column) is outside the grid.
    static std::optional<QPair<int, int>> nextCell(int row, int column, int rowCount, int columnCount,
                                                   const std::function<bool(int row, int column)> &skipped,
                                                   bool forward = true);
    // Where the Enter preference moves the current cell from: nextCell over the columns that
    // are not hidden. Nothing for column 0 or outside the grid.
    static std::optional<QPair<int, int>> enterJumpTarget(int row, int column, int rowCount, int columnCount,
                                                          const std::function<bool(int)> &columnHidden);

    explicit EditorGrid(QWidget *parent = nullptr);

    GridModel *gridModel() const { return m_model; }
    using QTableView::edit;
    // A cell editor is open.
    bool isEditing() const { return state() == EditingState; }
    // A cell editor is open and holds text the user typed.
    bool hasTypedText() const;
    // Columns, rows and the new-row cells; hidden columns are hidden.
    void setup(const QList<GridColumn> &columns, int rows, int rowNumberHeaderText,
               const GridRows::Row &blankRow = {}, const QString &rowNumberHeader = {});
    void applyLanguage();

    // The two table preferences, read at each use; none: both off.
    void setSettings(const Settings *settings) { m_settings = settings; }

    // The row of the current cell (1 when there is none).
    int selectedRow() const;
    // Makes the cell current and the only one selected (rows from 1, data columns from 0).
    void selectCell(int row, int dataColumn);
    // The first visible cell of row 1.
    void selectFirstCell();

    void deleteRow(int row);
    void insertRow(int row);
    // The texts of every column after the row number, hidden columns included.
    void copyRow(int row);
    bool hasValidCopy() const { return m_validCopy; }
    void clearCopyMark() { m_validCopy = false; }
    // Pastes the clipboard after the checks and the question; returns whether it pasted.
    bool pasteRow(int row);
    // Asks for a file (starting in the project folder) and writes the CSV export of the
    // project's table; returns whether a file was written.
    bool exportCsv(const QString &projectFolder);
    bool writeCsv(const QString &path, const QString &projectFolder, QString *error = nullptr) const;
    // Sizes column `column` (0 = row numbers) to its content when the auto-size preference is on.
    void autoSizeColumn(int column);
    // Every column as wide as its header and its widest cell; text columns stop at a cap and
    // show longer texts elided, with the whole text as tooltip.
    void fitColumns();
    int textColumnCap() const;

    // The selected rectangle of cells as tab-separated text (the current cell when nothing is
    // selected); visible columns only.
    QString selectedText() const;
    void copyCells();
    // Pastes tab-separated text at the top left of the selection: what falls past the last row
    // or column, or that a column does not take, is left out with one message; one undo step.
    // A single value fills the whole selection. Returns whether any cell changed.
    bool pasteText(const QString &text);
    bool pasteCells();
    void cutCells();
    // Empties the selected cells (new-row values in check-box and pick-list columns).
    void clearCells();
    void selectAllCells();

signals:
    // A row was copied into the clipboard from this grid (other grids of the window drop their mark).
    void rowCopied();

protected:
    void keyPressEvent(QKeyEvent *event) override;
    bool edit(const QModelIndex &index, EditTrigger trigger, QEvent *event) override;
    void closeEditor(QWidget *editor, QAbstractItemDelegate::EndEditHint hint) override;
    bool viewportEvent(QEvent *event) override;
    QModelIndex moveCursor(CursorAction action, Qt::KeyboardModifiers modifiers) override;
    void keyboardSearch(const QString &search) override;

private:
    bool enterJumps() const;
    void jumpFromCurrent();
    // Cells Tab and the Enter jump pass over: row numbers, hidden columns, cells a user cannot change.
    bool skippedCell(int row, int column) const;
    // The cell after (or before) `from` by nextCell; `from` when there is none.
    QModelIndex stepFrom(const QModelIndex &from, bool forward) const;
    void moveTo(const QModelIndex &index);
    // Typing a character on the current cell: opens its editor empty and types it there (a
    // check box takes "Y" or "N").
    bool startTyping(QKeyEvent *event);
    // The visible data columns (view numbering), left to right.
    QList<int> visibleColumns() const;
    // The selected rectangle in view numbering; the current cell when nothing is selected.
    bool selectedRect(int *top, int *left, int *bottom, int *right) const;
    int cellTextWidth(const QString &text) const;

    GridModel *m_model;
    const Settings *m_settings = nullptr;
    bool m_validCopy = false;
    QPersistentModelIndex m_editing;    // the cell whose editor is open
};
