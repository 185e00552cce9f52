#pragma once
#include <QTableView>

#include "gui/editors/GridModel.h"

struct Settings;

// The grid of every table editor: a fixed number of rows, the row numbers in column 0, one
// editor per column kind (text, pick list, editable pick list, "Y"/"N" check box), hidden
// columns and header hints, and the shared row routines: delete, insert, copy and paste with
// the program's one-row clipboard, CSV export, auto-size on a header double click and the
// Enter jump. Rows are numbered from 1 in every routine, as the user sees them.
class EditorGrid : public QTableView {
    Q_OBJECT
public:
    explicit EditorGrid(QWidget *parent = nullptr);

    GridModel *gridModel() const { return m_model; }
    // Columns, rows and the new-row cells; hidden columns are hidden.
    void setup(const QList<GridColumn> &columns, int rows, int rowNumberHeaderText,
               const GridRows::Row &blankRow = {}, const QString &rowNumberHeader = {});
    void applyLanguage();

    // The two table preferences, read at each use; none: both off.
    void setSettings(const Settings *settings) { m_settings = settings; }

    // The row of the current cell (1 when there is none).
    int selectedRow() const;
    void selectCell(int row, int dataColumn);

    void deleteRow(int row);
    void insertRow(int row);
    // The texts of every column after the row number, hidden columns included.
    void copyRow(int row);
    bool hasValidCopy() const { return m_validCopy; }
    void clearCopyMark() { m_validCopy = false; }
    // Pastes the clipboard after the checks and the question; returns whether it pasted.
    bool pasteRow(int row);
    // Asks for a file (starting in `startFolder`) and writes the CSV export; returns whether a
    // file was written.
    bool exportCsv(const QString &startFolder);
    bool writeCsv(const QString &path, QString *error = nullptr) const;
    // Sizes column `column` (0 = row numbers) to its content when the auto-size preference is on.
    void autoSizeColumn(int column);

signals:
    // A row was copied into the clipboard from this grid (other grids of the window drop their mark).
    void rowCopied();

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void closeEditor(QWidget *editor, QAbstractItemDelegate::EndEditHint hint) override;

private:
    bool enterJumps() const;
    void jumpFromCurrent();

    GridModel *m_model;
    const Settings *m_settings = nullptr;
    bool m_validCopy = false;
};
