#pragma once
#include <QDialog>

#include "core/editors/CheckFault.h"
#include "core/editors/GridRows.h"
#include "core/editors/TableFile.h"
#include "gui/editors/EditorGrid.h"

class QHBoxLayout;
class QLabel;
class QPushButton;
class QTabWidget;
class QUndoStack;
class Workspace;

// One table of an editor window.
struct EditorTable {
    QString tabObjectName;          // "TS_Receive_PDO"; empty when the window holds one table
    int tabText = -1;               // language entry of the tab caption
    QString gridObjectName;         // "sga"
    int rows = 0;
    int rowNumberHeaderText = -1;   // language entry of the "N°" header
    QList<GridColumn> columns;      // the cells of a row, in the order of the file's attributes
    GridRows::Row blankRow;         // the cells of a new or emptied row
    int keyColumn = 0;              // the cell that marks a row in use
    bool trimKey = true;            // false: a key cell of blanks marks a row in use too
};

// Language entries of the window's fixed captions; -1 where the window has no such control.
struct EditorCaptions {
    int title = -1;
    int description = -1;
    int ok = -1;
    int cancel = -1;
    int deleteRow = -1;
    int insertRow = -1;
    int deleteConfirm = -1;         // "Are you sure to delete the Row number "
    int copyRow = -1;               // "Copy Row" / "Paste Row" buttons, when the window has them
    int pasteRow = -1;
    bool csvExport = false;         // the "Export CSV" button (fixed caption)
};

// The modal table window shared by every protocol table editor: the software code and a
// description on top, one grid or one grid per tab, the row buttons and OK / Cancel. Showing
// the window reloads its file; OK checks the rows in use, writes the file and closes; Cancel,
// Escape and the close button close without writing, after "Discard your changes?" (keep
// editing the default answer) when something was changed. Every edit, row move and paste can
// be undone (Ctrl+Z) and redone (Ctrl+Shift+Z) while the window is open.
class TableEditorBase : public QDialog {
    Q_OBJECT
public:
    TableEditorBase(Workspace &workspace, int converterType, QWidget *parent = nullptr);

    // Numbers and empties every row, selects the first tab, reads what the checks need and
    // loads the table file when it exists. Runs each time the window is shown.
    void FormShow();
    // Captions, tab texts and headers from the language table.
    void Set_Lang();
    // The data check; on a fault shows its message, selects the cell and returns false.
    bool Controllo_Dati();

    int tableCount() const { return int(m_grids.size()); }
    EditorGrid *grid(int table) const { return m_grids.value(table); }
    int activeTable() const;
    void setActiveTable(int table);
    QUndoStack *undoStack() const { return m_undo; }
    Workspace &workspace() const { return m_workspace; }
    int converterType() const { return m_type; }
    // The rows that OK saves: per table, the rows in use (every row when all rows are in use).
    QList<GridRows::Rows> rowsToSave() const;
    // The file the window edits (its sections and attributes in cell order).
    const TableFileSpec &fileSpec() const { return m_file; }
    // Something changed since the window opened (undone changes do not count), or a cell
    // editor holds typed text.
    bool hasUnsavedChanges() const;

public slots:
    void Btn_InsRowClick();
    void Btn_DelRowClick();
    void Btn_CopyRowClick();
    void Btn_PasteRowClick();
    void Btn_Export_CSVClick();
    void Btn_OKClick();
    // Closes without saving; with changes only after the question.
    void reject() override;

protected:
    // Called once by the window's constructor.
    void build(const TableFileSpec &file, const QList<EditorTable> &tables, const EditorCaptions &captions, int width,
               int height = 0);
    // The cells every row gets when the window opens, in every table (by default the blank row).
    void setOpenRow(const GridRows::Row &cells) { m_openRow = cells; }
    // Every row is in use and saved (a fixed list), and no row rule applies.
    void setAllRowsInUse(bool all) { m_allRowsInUse = all; }
    // A table whose number of rows follows the project (set in prepare()): the table gets
    // `rows` rows as a window opens, and a longer file loads its first `rows` rows.
    void setRowCount(int table, int rows);
    // Where a window adds its own buttons, left of OK.
    QHBoxLayout *buttonRow() const { return m_buttonRow; }

    // Reads what the check needs (area sizes) when the window is shown.
    virtual void prepare() {}
    // The data check on the rows in use of every table; the default passes.
    virtual CheckFault check(const QList<GridRows::Rows> &rowsInUse) const;
    virtual QString swVersion() const = 0;
    // The file as the window loads it; the default takes the cells as the file holds them.
    virtual TableFile::ReadResult readFile(const QString &path) const;
    // Captions of the window's own controls.
    virtual void applyOwnLanguage() {}
    // Writes the rows that OK saves; the default writes the registered file.
    virtual bool save(const QString &path, const QList<GridRows::Rows> &rows, QString *error);
    // After the file was loaded into the grids (not called when it is missing or unreadable).
    virtual void afterLoad() {}

    void showEvent(QShowEvent *event) override;

private:
    GridRows::Row openRow(const EditorTable &table) const;
    QString tableCaption(int table) const;
    // The drawn size, bounded by the room (the screen the window shows on).
    void fitToScreen(const QSize &room);
    // Shows the table, makes the cell current and gives the grid the keyboard.
    void focusCell(int table, int row, int dataColumn);
    void load();

    Workspace &m_workspace;
    int m_type;
    TableFileSpec m_file;
    QList<EditorTable> m_tables;
    EditorCaptions m_captions;
    bool m_allRowsInUse = false;
    int m_designWidth = 0;
    int m_designHeight = 0;             // 0: free height, 560 to start
    GridRows::Row m_openRow;
    QString m_unreadable;           // why the file could not be read when the window opened

    QLabel *m_swCode = nullptr;
    QLabel *m_description = nullptr;
    QTabWidget *m_tabs = nullptr;
    QList<EditorGrid *> m_grids;
    QHBoxLayout *m_buttonRow = nullptr;
    QPushButton *m_ok = nullptr;
    QPushButton *m_cancel = nullptr;
    QPushButton *m_insert = nullptr;
    QPushButton *m_delete = nullptr;
    QPushButton *m_copy = nullptr;
    QPushButton *m_paste = nullptr;
    QPushButton *m_export = nullptr;
    QUndoStack *m_undo;
};
