#include <QApplication>
#include <QPushButton>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QUndoStack>

#include "core/editors/SnmpTrapFile.h"
#include "core/editors/TableFile.h"
#include "core/editors/TableRegistry.h"
#include "core/shell/VariantCatalogue.h"
#include "gui/editors/TFDNet.h"
#include "gui/editors/TFSNMP_Trap_Access.h"
#include "gui/editors/TFSet_SDO_Server_Access.h"
#include "gui/editors/TableEditorBase.h"
#include "gui/shell/MessageBox.h"
#include "gui/shell/TFMain.h"
#include "gui/steps/StepWiring.h"
#include "support/TestSupport.h"
#include "support/TypeKeys.h"
#include "support/WindowTestSupport.h"

using namespace WindowTestSupport;

// Every table window filled from the keyboard alone, as the program wires it: whole rows typed
// cell after cell with Tab, pick-list cells by the full text of their items, then OK; the file
// written holds what was typed.
namespace {

// Table windows whose files have no registration of their own (yet); every registered file is
// walked through its registration.
const QList<Step> kUnregisteredTableSteps = {Step::SnmpTrap, Step::CanRecFrame, Step::CanSendFrame};

// Values tried for a cell, in turn, until the window's own check takes the row.
QStringList numberCandidates()
{
    return {"1",   "2",    "3",    "4",     "8",     "0",     "10",         "16",        "100",  "200",   "1000",
            "255", "0x2000", "0x2001", "0x181", "0x201", "0x18FF0001", "0x18FF0002", "65280", "65281", "5000"};
}

QStringList wordCandidates(int table, int row)
{
    const QString n = QString::number(table * 10 + row + 1);
    return {"Tank" + n, "Pump" + n, "m" + n, "192.168.1.1" + n};
}

// The data columns of a grid in the order Tab visits them from the row's first cell.
QList<int> tabOrder(const EditorGrid *grid)
{
    QList<int> out;
    const GridModel *m = grid->gridModel();
    for (int c = 1; c < m->columnCount(); ++c) {
        const Qt::ItemFlags f = m->flags(m->index(0, c));
        if (!grid->isColumnHidden(c) && (f & (Qt::ItemIsEditable | Qt::ItemIsUserCheckable)))
            out << c - 1;
    }
    return out;
}

// The candidates of data column `c` for row `row`: the items of a pick list, longest first (so
// that items with blanks and signs are typed); "Y"/"N"; numbers or words by the registered kind.
QStringList candidates(const GridColumn &column, const TableColumn *registered, int table, int row)
{
    switch (column.kind) {
    case GridColumn::CheckBox:
        return {"Y", "N"};
    case GridColumn::PickList:
    case GridColumn::EditablePickList: {
        QStringList items = column.items;
        std::stable_sort(items.begin(), items.end(), [](const QString &a, const QString &b) { return a.size() > b.size(); });
        return items;
    }
    case GridColumn::Text:
        break;
    }
    if (registered && registered->kind == ColumnKind::Text)
        return wordCandidates(table, row) + numberCandidates();
    if (registered)
        return numberCandidates();
    return numberCandidates() + wordCandidates(table, row);
}

struct TableWalk {
    int table = 0;
    QList<int> columns;         // data columns typed, in Tab order
    GridRows::Rows rows;        // the rows typed (every cell of the row)
};

// Finds `count` rows the window's check takes in table `t` (with the rows found for the tables
// before it in place), each cell from its candidates, changing the cell the check points at
// until it passes. The rows found stay in the grid.
QString solve(TableEditorBase &w, int t, int count, TableWalk *walk)
{
    EditorGrid *grid = w.grid(t);
    GridModel *m = grid->gridModel();
    const GridRows::Rows opening = m->rows();
    const TableRegistration *registration = TableRegistry::find(w.fileSpec().fileName);
    const TableSectionRegistration *section =
        registration && t < registration->sections.size() ? &registration->sections.at(t) : nullptr;
    walk->table = t;
    walk->columns = tabOrder(grid);
    QList<QList<QStringList>> tried;
    QList<QList<int>> at;
    GridRows::Rows rows = opening;
    for (int r = 0; r < count; ++r) {
        tried << QList<QStringList>();
        at << QList<int>();
        for (int c = 0; c < m->dataColumns(); ++c) {
            const TableColumn *registered = section && c < section->columns.size() ? &section->columns.at(c) : nullptr;
            QStringList list = walk->columns.contains(c) ? candidates(m->columns().at(c), registered, t, r)
                                                         : QStringList{opening.at(r).at(c)};
            // Row 2 starts at the second candidate, so that keys and places differ from row 1's.
            const int start = r > 0 && list.size() > 1 ? 1 : 0;
            tried[r] << list;
            at[r] << start;
            rows[r][c] = list.at(start);
        }
    }
    QString message;
    for (int step = 0; step < 600; ++step) {
        m->setRows(rows);
        MessageBox::takeShown();
        const bool ok = w.Controllo_Dati();
        const QStringList said = shownTexts();
        if (ok) {
            walk->rows = rows.mid(0, count);
            return {};
        }
        message = said.join(QStringLiteral(" / "));
        const QModelIndex i = w.grid(w.activeTable())->currentIndex();
        const int r = i.row(), c = i.column() - 1;
        if (w.activeTable() != t || r < 0 || r >= count || c < 0)
            return QStringLiteral("the check points outside the typed rows (table %1, row %2, cell %3): %4")
                .arg(w.activeTable()).arg(r + 1).arg(c).arg(message);
        if (++at[r][c] >= tried.at(r).at(c).size())
            return QStringLiteral("no value of cell %1 passes the check: %2").arg(c).arg(message);
        rows[r][c] = tried.at(r).at(c).at(at.at(r).at(c));
    }
    return QStringLiteral("no row found: ") + message;
}

// Types the rows of `walk` from the current cell of its table: each cell's text, Tab after
// every cell, nothing else (no click between cells or rows).
void type(const QString &keys)
{
    QVERIFY2(TypeKeys::type(keys), "nothing has the keyboard");
}

QString typeRows(TableEditorBase &w, const TableWalk &walk)
{
    EditorGrid *grid = w.grid(walk.table);
    if (QApplication::focusWidget() != grid)
        return QStringLiteral("the table does not have the keyboard but %1")
            .arg(QApplication::focusWidget() ? QApplication::focusWidget()->metaObject()->className()
                                                 + QStringLiteral(" ") + QApplication::focusWidget()->objectName()
                                               : QStringLiteral("nothing"));
    if (grid->currentIndex() != grid->gridModel()->index(0, walk.columns.value(0) + 1))
        return QStringLiteral("the keyboard does not start in the first cell");
    for (const GridRows::Row &row : walk.rows) {
        for (int c : walk.columns) {
            if (!TypeKeys::type(row.at(c) + QLatin1Char('\t')))
                return QStringLiteral("nothing has the keyboard");
        }
    }
    return {};
}

QList<bool> hiddenColumns(const EditorGrid *grid)
{
    QList<bool> out;
    for (int c = 0; c < grid->gridModel()->dataColumns(); ++c)
        out << grid->isColumnHidden(c + 1);
    return out;
}

// The tables of the window a user can reach (a hidden tab is not).
QList<int> shownTables(const TableEditorBase &w)
{
    auto *tabs = w.findChild<QTabWidget *>(QStringLiteral("PC_Tables"));
    QList<int> out;
    for (int t = 0; t < w.tableCount(); ++t) {
        if (!tabs || tabs->isTabVisible(t))
            out << t;
    }
    return out;
}

QDialog *closeOther()
{
    auto *dialog = qobject_cast<QDialog *>(QApplication::activeModalWidget());
    if (dialog)
        dialog->reject();
    return dialog;
}

// The first opening, inside the window's modal loop: which rows to type (`count` per table),
// found by the window's own check; the window then closes with nothing changed.
QString planWindow(int count, QList<TableWalk> *walks, TableFileSpec *spec)
{
    auto *w = qobject_cast<TableEditorBase *>(QApplication::activeModalWidget());
    if (!w) {
        const QDialog *other = closeOther();
        return QStringLiteral("no table window: ") + (other ? other->metaObject()->className() : "nothing opened");
    }
    *spec = w->fileSpec();
    if (!QTest::qWaitForWindowActive(w))
        return QStringLiteral("the window did not become active");
    QList<GridRows::Rows> opening;
    for (int t = 0; t < w->tableCount(); ++t)
        opening << w->grid(t)->gridModel()->rows();
    QString error;
    for (int t : shownTables(*w)) {
        TableWalk walk;
        error = solve(*w, t, count, &walk);
        if (!error.isEmpty())
            break;
        walks->append(walk);
    }
    for (int t = 0; t < w->tableCount(); ++t)
        w->grid(t)->gridModel()->setRows(opening.at(t));
    MessageBox::takeShown();
    w->reject();
    if (w->isVisible())
        return QStringLiteral("the window did not close at once without changes");
    return error;
}

// The second opening: the planned rows typed into each table, then OK.
QString typeWindow(const QList<TableWalk> &walks, QList<QList<bool>> *hidden)
{
    auto *w = qobject_cast<TableEditorBase *>(QApplication::activeModalWidget());
    if (!w) {
        closeOther();
        return QStringLiteral("the window did not open again");
    }
    if (!QTest::qWaitForWindowActive(w))
        return QStringLiteral("the window did not become active");
    QString error;
    for (const TableWalk &walk : walks) {
        // The first table has the keyboard from the start; another one takes it as its tab is shown.
        w->setActiveTable(walk.table);
        hidden->append(hiddenColumns(w->grid(walk.table)));
        error = typeRows(*w, walk);
        if (!error.isEmpty())
            break;
    }
    MessageBox::takeShown();
    if (error.isEmpty()) {
        QTest::mouseClick(button(w, "Btn_OK"), Qt::LeftButton);
        if (w->isVisible())
            error = QStringLiteral("OK did not save: ") + shownTexts().join(QStringLiteral(" / "));
    }
    if (w->isVisible()) {
        MessageBox::queueAnswer(QMessageBox::Yes);      // discard the changes
        w->reject();
    }
    return error;
}

} // namespace

class TestEditorsKeyboard : public QObject {
    Q_OBJECT

private slots:
    void init() { MessageBox::setScripted(true); }

    // Rows: every table registration with each type that shows its window, then the table
    // windows whose files are not registered.
    void everyTableTakesWholeRowsFromTheKeyboard_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<int>("step");
        for (const TableRegistration *r : TableRegistry::all()) {
            for (int type : VariantCatalogue::allTypes()) {
                if (TableRegistry::forType(type).contains(r) && VariantCatalogue::hasStep(type, r->step))
                    QTest::addRow("%s @ %d", r->fileName, type) << type << int(r->step);
            }
        }
        for (Step step : kUnregisteredTableSteps) {
            for (int type : VariantCatalogue::allTypes()) {
                if (VariantCatalogue::hasStep(type, step))
                    QTest::addRow("%s @ %d", VariantCatalogue::stepInfo(step).objectName, type) << type << int(step);
            }
        }
    }
    void everyTableTakesWholeRowsFromTheKeyboard()
    {
        QFETCH(int, type);
        QFETCH(int, step);
        QTemporaryDir home;
        TFMain main(type, home.path());
        wireSteps(main);
        QCOMPARE(main.workspace().createProject("P"), Workspace::CreateResult::Created);
        QPushButton *stepButton = main.stepButton(Step(step));
        QVERIFY(stepButton);

        // One row, then two rows back to back, each into an empty file.
        for (int count : {1, 2}) {
            QList<TableWalk> walks;
            TableFileSpec spec;
            QString error;
            QTimer::singleShot(0, this, [&] { error = planWindow(count, &walks, &spec); });
            stepButton->click();
            if (error.startsWith(QLatin1String("no table window")))
                QSKIP(qPrintable(error + QStringLiteral(" (the file is edited in a window of its own)")));
            QVERIFY2(error.isEmpty(), qPrintable(QStringLiteral("%1 row(s): %2").arg(count).arg(error)));
            QVERIFY(!walks.isEmpty());

            QList<QList<bool>> hidden;
            QTimer::singleShot(0, this, [&] { error = typeWindow(walks, &hidden); });
            stepButton->click();
            QVERIFY2(error.isEmpty(), qPrintable(QStringLiteral("%1 row(s): %2").arg(count).arg(error)));

            const QString path = main.workspace().projectFile(spec.fileName);
            const TableFile::ReadResult saved = TableFile::read(path, spec.sections);
            QVERIFY2(saved.ok(), qPrintable(path + QStringLiteral(": ") + saved.error));
            for (int i = 0; i < walks.size(); ++i) {
                const TableWalk &walk = walks.at(i);
                const TableFile::Rows &rows = saved.sections.value(walk.table);
                QVERIFY2(rows.size() >= count, qPrintable(QStringLiteral("table %1 holds %2 row(s)").arg(walk.table).arg(rows.size())));
                for (int r = 0; r < count; ++r) {
                    for (int c : walk.columns) {
                        if (hidden.at(i).at(c))
                            continue;
                        const QString attribute = spec.sections.at(walk.table).attributes.at(c).name;
                        QVERIFY2(rows.at(r).at(c) == walk.rows.at(r).at(c),
                                 qPrintable(QStringLiteral("table %1 row %2 %3: saved \"%4\", typed \"%5\"")
                                                .arg(walk.table).arg(r + 1).arg(attribute, rows.at(r).at(c),
                                                                                  walk.rows.at(r).at(c))));
                    }
                }
            }
            QFile::remove(path);
        }
    }

    // Escape, Cancel and the close button close a window without changes at once; with changes
    // they ask first, keeping the window (and what was typed) unless the answer is Yes.
    void closingAsksOnlyWithChanges_data()
    {
        QTest::addColumn<QString>("how");
        QTest::addColumn<bool>("changed");
        for (const char *how : {"Escape", "Cancel", "close button"}) {
            QTest::addRow("%s, nothing changed", how) << QString::fromLatin1(how) << false;
            QTest::addRow("%s, a cell changed", how) << QString::fromLatin1(how) << true;
        }
    }
    void closingAsksOnlyWithChanges()
    {
        QFETCH(QString, how);
        QFETCH(bool, changed);
        QTemporaryDir home;
        std::unique_ptr<Workspace> ws;
        QVERIFY(openProject(ws, home.path(), 33, {}));
        TFSNMP_Trap_Access w(*ws, 33);
        w.show();
        QVERIFY(QTest::qWaitForWindowActive(&w));
        auto close = [&] {
            if (how == QLatin1String("Escape"))
                QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
            else if (how == QLatin1String("Cancel"))
                QTest::mouseClick(button(&w, "Btn_Cancel"), Qt::LeftButton);
            else
                w.close();
        };
        if (changed)
            type("\tpublic\t");                    // Enable, then the Community Name
        close();
        if (!changed) {
            QVERIFY(!w.isVisible());
            QCOMPARE(shownTexts(), QStringList());
            return;
        }
        const QList<MessageBox::Shown> shown = MessageBox::takeShown();
        QCOMPARE(shown.size(), 1);
        QCOMPARE(shown.first().text, QStringLiteral("Discard your changes?"));
        QCOMPARE(shown.first().defaultButton, QMessageBox::No);           // keep editing
        QVERIFY(w.isVisible());
        QCOMPARE(w.grid(0)->gridModel()->cell(0, SnmpTrapFile::ReadCell::CommunityName), QStringLiteral("public"));
        // The keyboard is back in the table: typing goes on.
        QCOMPARE(QApplication::focusWidget(), w.grid(0));

        MessageBox::queueAnswer(QMessageBox::Yes);
        close();
        QCOMPARE(shownTexts(), QStringList{"Discard your changes?"});
        QVERIFY(!w.isVisible());
        QVERIFY(!QFile::exists(ws->projectFile(SnmpTrapFile::fileName())));
        // Changes undone are no changes.
        w.show();
        QVERIFY(QTest::qWaitForWindowActive(&w));
        type("\tpublic\t");
        w.undoStack()->undo();
        close();
        QVERIFY(!w.isVisible());
        QCOMPARE(shownTexts(), QStringList());
    }

    // Escape in an open cell abandons that cell only; text typed into a cell still open counts
    // as a change when the window closes.
    void escapeInAnOpenCellAbandonsThatCellOnly()
    {
        QTemporaryDir home;
        std::unique_ptr<Workspace> ws;
        QVERIFY(openProject(ws, home.path(), 8, {}));
        TFSet_SDO_Server_Access w(*ws, 8);
        w.show();
        QVERIFY(QTest::qWaitForWindowActive(&w));
        EditorGrid *grid = w.grid(0);
        type("0x2001\t0\t4");
        QVERIFY(grid->isEditing());
        type("\x1b");
        QVERIFY(!grid->isEditing());
        QVERIFY(w.isVisible());
        QCOMPARE(shownTexts(), QStringList());
        QCOMPARE(grid->gridModel()->cell(0, 0), QStringLiteral("0x2001"));
        QCOMPARE(grid->gridModel()->cell(0, 1), QStringLiteral("0"));
        QCOMPARE(grid->gridModel()->cell(0, 2), QString());
        QCOMPARE(grid->currentIndex(), grid->gridModel()->index(0, 3));

        // Undone to nothing, then a half-typed cell left open: closing asks.
        while (w.undoStack()->canUndo())
            w.undoStack()->undo();
        grid->selectCell(2, 7);
        type("half");
        QVERIFY(grid->isEditing() && w.hasUnsavedChanges());
        w.close();
        QCOMPARE(shownTexts(), QStringList{"Discard your changes?"});
        QVERIFY(w.isVisible());
    }

    // After a check message the cell it names is current and has the keyboard: typing replaces it.
    void afterACheckMessageTheCellTakesTypingAtOnce()
    {
        QTemporaryDir home;
        std::unique_ptr<Workspace> ws;
        QVERIFY(openProject(ws, home.path(), 8, {}));
        TFSet_SDO_Server_Access w(*ws, 8);
        w.show();
        QVERIFY(QTest::qWaitForWindowActive(&w));
        EditorGrid *grid = w.grid(0);
        type("0x2000\t0\t4\t0\t1\t2\t3\tm\t0x1000\t0\t4\t0\t1\t2\t3\tn\t");
        QTest::mouseClick(button(&w, "Btn_OK"), Qt::LeftButton);
        QVERIFY(w.isVisible());
        const QStringList said = shownTexts();
        QCOMPARE(said.size(), 1);                                // the Index of row 2
        QCOMPARE(grid->currentIndex(), grid->gridModel()->index(1, 1));
        QCOMPARE(QApplication::focusWidget(), grid);
        type("0x2001\t");
        QCOMPARE(grid->gridModel()->cell(1, 0), QStringLiteral("0x2001"));
        QTest::mouseClick(button(&w, "Btn_OK"), Qt::LeftButton);
        QVERIFY(!w.isVisible());
        const TableFile::ReadResult saved = TableFile::read(ws->projectFile("SDO_Server_CANopen.xml"), w.fileSpec().sections);
        QCOMPARE(saved.sections.value(0).value(1).value(0), QStringLiteral("0x2001"));
    }

    // A DeviceNet slave after another, typed as in the field: Tab from the last cell of a row
    // goes to the ID of the next row, never to its row number (where digits searched rows).
    void tabFromTheLastCellStartsTheNextRow()
    {
        QTemporaryDir home;
        std::unique_ptr<Workspace> ws;
        QVERIFY(openProject(ws, home.path(), 1, {}));
        TFDNet w(*ws, 1);
        w.show();
        QVERIFY(QTest::qWaitForWindowActive(&w));
        type("5\t4\t2\t \t\tValve\t12\t3\t");
        const GridRows::Rows &rows = w.grid(0)->gridModel()->rows();
        QCOMPARE(rows.at(0), QStringList({"5", "4", "2", "Y", "N", "Valve"}));
        QCOMPARE(rows.at(1).mid(0, 2), QStringList({"12", "3"}));
        QCOMPARE(rows.at(11).at(0), QString());
    }
};

QTEST_MAIN(TestEditorsKeyboard)
#include "tst_editors_keyboard.moc"
