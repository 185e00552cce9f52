#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QListView>
#include <QMimeData>
#include <QTemporaryDir>
#include <QTest>
#include <QUndoStack>

#include "core/shell/LanguageTable.h"
#include "core/shell/Settings.h"
#include "gui/editors/EditorGrid.h"
#include "gui/shell/FileDialogs.h"
#include "gui/shell/MessageBox.h"
#include "support/TestSupport.h"
#include "support/TypeKeys.h"
#include "support/WindowTestSupport.h"

using namespace WindowTestSupport;

namespace {

const QList<QPair<int, QString>> kEnglish = {
    {1100, "Row Already used. Do you want to overwrite the values?"},
    {1101, "Error in the Copy values!!! Copy a valid row before Paste it"},
    {1102, "Error!!! Copy a valid row before Paste it"},
    {1103, "File already exists. Do you want to overwrite?"},
};

// Enable (check box), Name, a hidden Code, Mode (pick list).
QList<GridColumn> columns()
{
    GridColumn enable{-1, "Enable", -1, GridColumn::CheckBox};
    GridColumn name{-1, "Name"};
    GridColumn code{-1, "Code"};
    code.hidden = true;
    GridColumn mode{-1, "Mode", -1, GridColumn::PickList, {"A", "B"}};
    return {enable, name, code, mode};
}

// Nine data rows under the header: rows r1..r9.
void fill(EditorGrid &grid)
{
    GridRows::Rows rows;
    for (int r = 1; r <= 9; ++r)
        rows << QStringList{"Y", QString("r%1").arg(r), QString("h%1").arg(r), "A"};
    grid.gridModel()->setRows(rows);
}

QStringList column(const EditorGrid &grid, int viewColumn)
{
    QStringList out;
    for (int r = 0; r < grid.gridModel()->rowCount(); ++r)
        out << grid.gridModel()->index(r, viewColumn).data().toString();
    return out;
}

void type(const QString &keys)
{
    QVERIFY2(TypeKeys::type(keys), "nothing has the keyboard");
}

QPair<int, int> current(const EditorGrid &grid)
{
    return {grid.currentIndex().row(), grid.currentIndex().column()};
}

// A grid of text cells shown with the keyboard, for the typing tests.
struct TypingGrid {
    EditorGrid grid;
    explicit TypingGrid(int rows = 4)
    {
        GridColumn code{-1, "Code"};
        code.hidden = true;
        grid.setup({GridColumn{-1, "A"}, GridColumn{-1, "B"}, code, GridColumn{-1, "C"},
                    GridColumn::pickList(-1, {"1", "2", "4"}, true)},
                   rows, -1);
        grid.show();
        grid.activateWindow();
        grid.setFocus();
    }
};

const QStringList kTypes = {"Coil Status", "Input Status", "Holding Register", "Input Register"};

QStringList numbers(int count)
{
    QStringList out;
    for (int i = 0; i < count; ++i)
        out << QString::number(i);
    return out;
}

// Enable (check box), Type (fixed list), Position (fixed list 0..31), Community (editable
// list), Name (text), shown with the keyboard.
struct PickGrid {
    EditorGrid grid;
    PickGrid()
    {
        grid.setup({GridColumn::checkBox(-1), GridColumn::pickList(-1, kTypes, false),
                    GridColumn::pickList(-1, numbers(32), false), GridColumn::pickList(-1, {"Zenith", "Harbour"}, true),
                    GridColumn{-1, "Name"}},
                   4, -1, {"N", "", "", "", ""});
        grid.show();
        grid.activateWindow();
        grid.setFocus();
    }
    QString cell(int row, int dataColumn) const { return grid.gridModel()->cell(row, dataColumn); }
};

} // namespace

class TestEditorsGrid : public QObject {
    Q_OBJECT
private slots:
    void initTestCase()
    {
        for (const auto &e : kEnglish) {
            if (Lang::active().text(e.first) == QLatin1String(" "))
                Lang::active().setText(e.first, e.second);
        }
        MessageBox::setScripted(true);
        FileDialogs::setScripted(true);
    }

    void init()
    {
        MessageBox::setScripted(true);
        FileDialogs::setScripted(true);
        GridRows::Clipboard::clear();
    }

    void deleteKeepsNumberingAndEmptiesLastRow()
    {
        EditorGrid grid;
        grid.setup(columns(), 9, -1, {}, "N");
        fill(grid);
        grid.deleteRow(3);
        QCOMPARE(column(grid, 0), QStringList({"1", "2", "3", "4", "5", "6", "7", "8", "9"}));
        QCOMPARE(column(grid, 2), QStringList({"r1", "r2", "r4", "r5", "r6", "r7", "r8", "r9", ""}));
        // The hidden column moves with its row.
        QCOMPARE(column(grid, 3), QStringList({"h1", "h2", "h4", "h5", "h6", "h7", "h8", "h9", ""}));
        grid.deleteRow(9);
        QCOMPARE(grid.gridModel()->rows().at(8), QStringList({"", "", "", ""}));
    }

    void insertMovesDownAndDropsTheLastRow()
    {
        EditorGrid grid;
        grid.setup(columns(), 9, -1, {"Y"});
        fill(grid);
        grid.insertRow(3);
        QCOMPARE(column(grid, 2), QStringList({"r1", "r2", "", "r3", "r4", "r5", "r6", "r7", "r8"}));
        QCOMPARE(column(grid, 3), QStringList({"h1", "h2", "", "h3", "h4", "h5", "h6", "h7", "h8"}));
        // The new row takes the blank row's cells.
        QCOMPARE(grid.gridModel()->rows().at(2), QStringList({"Y", "", "", ""}));
        grid.insertRow(9);
        QCOMPARE(grid.gridModel()->rows().at(8).at(1), QString());
        QCOMPARE(column(grid, 0).last(), QStringLiteral("9"));
    }

    void copyAndPaste()
    {
        EditorGrid grid;
        grid.setup(columns(), 9, -1);
        fill(grid);
        grid.gridModel()->setCell(8, 1, QString());
        grid.gridModel()->setCell(8, 2, QString());
        grid.gridModel()->setCell(8, 3, QString());  // row 9 holds only its check box

        QVERIFY(!grid.pasteRow(5));
        QCOMPARE(shownTexts(), QStringList{"Error!!! Copy a valid row before Paste it"});

        grid.copyRow(2);
        QCOMPARE(GridRows::Clipboard::cells(), QStringList({"Y", "r2", "h2", "A"}));
        // A row holding only a check box is empty: no question.
        QVERIFY(grid.pasteRow(9));
        QCOMPARE(shownTexts(), QStringList());
        QCOMPARE(grid.gridModel()->rows().at(8), QStringList({"Y", "r2", "h2", "A"}));

        MessageBox::queueAnswer(QMessageBox::No);
        QVERIFY(!grid.pasteRow(4));
        QCOMPARE(shownTexts(), QStringList{"Row Already used. Do you want to overwrite the values?"});
        QCOMPARE(grid.gridModel()->cell(3, 1), QStringLiteral("r4"));
        MessageBox::queueAnswer(QMessageBox::Yes);
        QVERIFY(grid.pasteRow(4));
        QCOMPARE(shownTexts(), QStringList{"Row Already used. Do you want to overwrite the values?"});
        QCOMPARE(grid.gridModel()->cell(3, 1), QStringLiteral("r2"));
        QCOMPARE(grid.gridModel()->cell(3, 2), QStringLiteral("h2"));

        // A copy from a grid of another shape.
        EditorGrid other;
        other.setup({GridColumn{-1, "One"}}, 3, -1);
        other.gridModel()->setCell(0, 0, "x");
        other.copyRow(1);
        QVERIFY(!grid.pasteRow(1));
        QCOMPARE(shownTexts(), QStringList{"Error in the Copy values!!! Copy a valid row before Paste it"});
        QCOMPARE(grid.gridModel()->cell(0, 1), QStringLiteral("r1"));
    }

    void csvExport()
    {
        QTemporaryDir dir;
        EditorGrid grid;
        grid.setup(columns(), 9, -1);
        fill(grid);
        grid.gridModel()->setCell(4, 1, QString());          // row 5: column 2 empty ends the export
        grid.gridModel()->setCell(1, 3, "B");
        grid.gridModel()->setCell(2, 1, "semi;colon \"q\"");
        const QString path = dir.filePath("out.csv");

        FileDialogs::queueSavePath(QString());               // dialog cancelled
        QVERIFY(!grid.exportCsv(dir.path()));
        QVERIFY(!QFile::exists(path));

        FileDialogs::queueSavePath(path);
        QVERIFY(grid.exportCsv(dir.path()));
        QCOMPARE(shownTexts(), QStringList());
        const QByteArray expected = "Enable;Name;Mode;\r\n"
                                    "Y;r1;A;\r\n"
                                    "Y;r2;B;\r\n"
                                    "Y;\"semi;colon \"\"q\"\"\";A;\r\n"
                                    "Y;r4;A;\r\n";
        QCOMPARE(TestSupport::readFile(path), expected);

        grid.gridModel()->setCell(0, 1, "changed");
        for (auto answer : {QMessageBox::No, QMessageBox::Cancel}) {
            FileDialogs::queueSavePath(path);
            MessageBox::queueAnswer(answer);
            QVERIFY(!grid.exportCsv(dir.path()));
            QCOMPARE(shownTexts(), QStringList{"File already exists. Do you want to overwrite?"});
            QCOMPARE(TestSupport::readFile(path), expected);
        }
        FileDialogs::queueSavePath(path);
        MessageBox::queueAnswer(QMessageBox::Yes);
        QVERIFY(grid.exportCsv(dir.path()));
        QVERIFY(TestSupport::readFile(path).contains("Y;changed;A;\r\n"));

        // Characters of the 8-bit code page.
        grid.gridModel()->setCell(0, 1, QStringLiteral("€ü"));
        QVERIFY(grid.writeCsv(path, dir.path()));
        QVERIFY(TestSupport::readFile(path).contains("Y;\x80\xfc;A;\r\n"));
        // A text the code page cannot hold is refused, and the file stays as it was.
        const QByteArray written = TestSupport::readFile(path);
        grid.gridModel()->setCell(1, 1, QStringLiteral("\u6e29\u5ea6"));
        QString error;
        QVERIFY(!grid.writeCsv(path, dir.path(), &error));
        QVERIFY2(error.startsWith("Error! Row 2, column \"Name\": the text"), qPrintable(error));
        QCOMPARE(TestSupport::readFile(path), written);
    }

    void enterJumps()
    {
        Settings settings;
        EditorGrid grid;
        grid.setup(columns(), 3, -1);
        grid.setSettings(&settings);
        grid.show();
        QVERIFY(QTest::qWaitForWindowExposed(&grid));

        grid.selectCell(1, 1);
        QTest::keyClick(grid.viewport(), Qt::Key_Return);
        QCOMPARE(grid.currentIndex().column(), 2);           // preference off: no move

        settings.enterJumpsToNextField = true;
        QTest::keyClick(&grid, Qt::Key_Return);
        QCOMPARE(grid.currentIndex().column(), 4);           // the hidden column 3 is passed over
        QTest::keyClick(&grid, Qt::Key_Enter);
        QCOMPARE(grid.currentIndex().row(), 1);
        QCOMPARE(grid.currentIndex().column(), 1);
        grid.selectCell(3, 3);
        QTest::keyClick(&grid, Qt::Key_Return);
        QCOMPARE(grid.currentIndex().row(), 0);               // from the last row to row 1
        QCOMPARE(grid.currentIndex().column(), 1);
    }

    void enterInAnOpenEditorJumpsToo()
    {
        Settings settings;
        settings.enterJumpsToNextField = true;
        EditorGrid grid;
        grid.setup(columns(), 3, -1);
        grid.setSettings(&settings);
        grid.show();
        QVERIFY(QTest::qWaitForWindowExposed(&grid));
        grid.selectCell(1, 1);
        grid.edit(grid.currentIndex());
        QWidget *editor = grid.findChild<QLineEdit *>();
        QVERIFY(editor);
        QTest::keyClicks(editor, "abc");
        QTest::keyClick(editor, Qt::Key_Return);
        QTRY_COMPARE(grid.gridModel()->cell(0, 1), QStringLiteral("abc"));
        QTRY_COMPARE(grid.currentIndex().column(), 4);
    }

    void autoSizeOnHeaderDoubleClick()
    {
        Settings settings;
        EditorGrid grid;
        grid.setup(columns(), 3, -1);
        grid.setSettings(&settings);
        grid.setColumnWidth(2, 30);
        grid.gridModel()->setCell(0, 1, QString(60, QLatin1Char('W')));
        emit grid.horizontalHeader()->sectionDoubleClicked(2);
        QCOMPARE(grid.columnWidth(2), 30);
        settings.doubleClickAutoSize = true;
        emit grid.horizontalHeader()->sectionDoubleClicked(2);
        QVERIFY(grid.columnWidth(2) > 200);
    }

    void cellsKeepPlainOneLineText()
    {
        EditorGrid grid;
        grid.setup(columns(), 3, -1);
        GridModel *m = grid.gridModel();
        QVERIFY(m->setData(m->index(0, 2), QString("a\tb\r\nc\x1b"), Qt::EditRole));
        QCOMPARE(m->cell(0, 1), QStringLiteral("abc"));
        QVERIFY(m->setData(m->index(0, 1), Qt::Checked, Qt::CheckStateRole));
        QCOMPARE(m->cell(0, 0), QStringLiteral("Y"));
        QVERIFY(m->setData(m->index(0, 1), Qt::Unchecked, Qt::CheckStateRole));
        QCOMPARE(m->cell(0, 0), QStringLiteral("N"));
        QVERIFY(!m->setData(m->index(0, 0), "7", Qt::EditRole));   // row numbers are not edited
        QVERIFY(!(m->flags(m->index(0, 0)) & Qt::ItemIsEditable));
        QVERIFY(grid.isColumnHidden(3));
    }

    void columnEditorsAndHints()
    {
        Lang::active().setText(2090, "hint text");
        QList<GridColumn> cols = columns();
        cols[1].hintText = 2090;
        cols << GridColumn::pickList(-1, {"1", "2", "4"}, true);
        EditorGrid grid;
        grid.setup(cols, 3, -1);
        GridModel *m = grid.gridModel();
        QCOMPARE(m->headerData(2, Qt::Horizontal, Qt::ToolTipRole).toString(), QStringLiteral("hint text"));
        QVERIFY(!m->headerData(1, Qt::Horizontal, Qt::ToolTipRole).isValid());
        Lang::active().setText(2090, " ");

        QStyleOptionViewItem option;
        QAbstractItemDelegate *delegate = grid.itemDelegate();
        // A fixed pick list: a box that takes typing, its items in the list.
        const QModelIndex mode = m->index(0, 4);
        m->setCell(0, 3, "from file");
        auto *box = qobject_cast<QComboBox *>(delegate->createEditor(grid.viewport(), option, mode));
        QVERIFY(box && box->isEditable());
        QCOMPARE(box->count(), 2);
        delegate->setEditorData(box, mode);
        delegate->setModelData(box, m, mode);
        QCOMPARE(m->cell(0, 3), QStringLiteral("from file"));     // no choice made: the text stays
        box->setCurrentIndex(1);
        delegate->setModelData(box, m, mode);
        QCOMPARE(m->cell(0, 3), QStringLiteral("B"));
        box->setEditText("a");                                     // typed text takes the item it picks
        delegate->setModelData(box, m, mode);
        QCOMPARE(m->cell(0, 3), QStringLiteral("A"));
        box->setEditText("C");                                     // text that picks none never reaches the cell
        delegate->setModelData(box, m, mode);
        QCOMPARE(m->cell(0, 3), QStringLiteral("A"));
        delete box;
        // An editable pick list keeps what is typed.
        const QModelIndex size = m->index(0, 5);
        box = qobject_cast<QComboBox *>(delegate->createEditor(grid.viewport(), option, size));
        QVERIFY(box && box->isEditable());
        box->setEditText("0x04");
        delegate->setModelData(box, m, size);
        QCOMPARE(m->cell(0, 4), QStringLiteral("0x04"));
        delete box;
        // A check box has no text editor; the name column a line edit.
        QVERIFY(!(m->flags(m->index(0, 1)) & Qt::ItemIsEditable));
        QWidget *line = delegate->createEditor(grid.viewport(), option, m->index(0, 2));
        QVERIFY(qobject_cast<QLineEdit *>(line));
        delete line;
    }

    void undoAndRedo()
    {
        QUndoStack stack;
        EditorGrid grid;
        grid.setup(columns(), 9, -1);
        fill(grid);
        grid.gridModel()->setUndoStack(&stack);
        const GridRows::Rows start = grid.gridModel()->rows();

        grid.gridModel()->setCell(0, 1, "edited");
        grid.deleteRow(2);
        grid.copyRow(1);
        MessageBox::queueAnswer(QMessageBox::Yes);
        QVERIFY(grid.pasteRow(5));
        const GridRows::Rows end = grid.gridModel()->rows();
        QCOMPARE(stack.count(), 3);
        QCOMPARE(grid.gridModel()->cell(4, 1), QStringLiteral("edited"));

        stack.undo();  // paste
        QCOMPARE(grid.gridModel()->cell(4, 1), QStringLiteral("r6"));
        stack.undo();  // delete
        QCOMPARE(grid.gridModel()->cell(1, 1), QStringLiteral("r2"));
        stack.undo();  // edit
        QCOMPARE(grid.gridModel()->rows(), start);
        stack.redo();
        stack.redo();
        stack.redo();
        QCOMPARE(grid.gridModel()->rows(), end);
    }

    void typingReplacesTheCellAndTabEnterMoveOn()
    {
        TypingGrid t;
        EditorGrid &grid = t.grid;
        QVERIFY(QTest::qWaitForWindowActive(&grid));
        GridModel *m = grid.gridModel();
        m->setRows({{"0", "0", "h", "0", "1"}, {"old", "", "", "", ""}, {}, {}});
        grid.selectFirstCell();
        QCOMPARE(current(grid), qMakePair(0, 1));

        // Typing on a selected cell replaces its text; Tab commits and selects the next visible
        // cell without opening it, so the next typing replaces that one too (never "0" + "2").
        type("12\t2\t");
        QCOMPARE(m->cell(0, 0), QStringLiteral("12"));
        QCOMPARE(m->cell(0, 1), QStringLiteral("2"));
        QCOMPARE(current(grid), qMakePair(0, 4));        // the hidden column is passed over
        QVERIFY(!grid.isEditing());
        type("7\t");
        QCOMPARE(m->cell(0, 3), QStringLiteral("7"));
        type("4\n");                                      // the editable pick list types too
        QCOMPARE(m->cell(0, 4), QStringLiteral("4"));
        QCOMPARE(current(grid), qMakePair(1, 5));         // Enter: the cell below
        type("\b\b\b");                                   // Shift+Tab walks back
        QCOMPARE(current(grid), qMakePair(1, 1));
        type("x\x1b");                                    // Escape drops the edit
        QCOMPARE(m->cell(1, 0), QStringLiteral("old"));
        type("new\n");
        QCOMPARE(m->cell(1, 0), QStringLiteral("new"));
        QCOMPARE(current(grid), qMakePair(2, 1));
        QCOMPARE(grid.selectionModel()->selectedIndexes(), QModelIndexList{m->index(2, 1)});

        // F2 edits the text in place.
        grid.selectCell(2, 0);
        QTest::keyClick(&grid, Qt::Key_F2);
        type("s\n");
        QCOMPARE(m->cell(1, 0), QStringLiteral("news"));
    }

    void aClickOnAnotherCellWhileEditingDoesNotMoveOn()
    {
        TypingGrid t;
        EditorGrid &grid = t.grid;
        QVERIFY(QTest::qWaitForWindowActive(&grid));
        grid.selectFirstCell();
        type("5");
        QVERIFY(grid.isEditing());
        grid.setCurrentIndex(grid.gridModel()->index(3, 4));   // as a click does
        QCoreApplication::processEvents();
        QCOMPARE(grid.gridModel()->cell(0, 0), QStringLiteral("5"));
        QCOMPARE(current(grid), qMakePair(3, 4));
    }

    void copyCutPasteTabSeparated()
    {
        QUndoStack stack;
        EditorGrid grid;
        grid.setup(columns(), 9, -1, {"N"});
        fill(grid);
        grid.gridModel()->setUndoStack(&stack);
        GridModel *m = grid.gridModel();

        // Rows 2..3, from the check box to the pick list: the hidden column is not part of it.
        grid.selectionModel()->select(QItemSelection(m->index(1, 1), m->index(2, 4)), QItemSelectionModel::ClearAndSelect);
        grid.copyCells();
        QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("Y\tr2\tA\nY\tr3\tA\n"));
        QCOMPARE(grid.selectedText(), QGuiApplication::clipboard()->text());

        grid.selectCell(7, 0);
        QVERIFY(grid.pasteCells());
        QCOMPARE(m->rows().at(6), QStringList({"Y", "r2", "h7", "A"}));
        QCOMPARE(m->rows().at(7), QStringList({"Y", "r3", "h8", "A"}));
        QCOMPARE(m->rows().at(8), QStringList({"Y", "r9", "h9", "A"}));
        QCOMPARE(stack.count(), 1);
        QCOMPARE(shownTexts(), QStringList());

        // Cut empties the cells (the new-row value in the check box), one step; undo brings them back.
        grid.selectionModel()->select(QItemSelection(m->index(0, 1), m->index(0, 2)), QItemSelectionModel::ClearAndSelect);
        grid.cutCells();
        QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("Y\tr1\n"));
        QCOMPARE(m->rows().at(0), QStringList({"N", "", "h1", "A"}));
        QCOMPARE(stack.count(), 2);
        stack.undo();
        QCOMPARE(m->rows().at(0), QStringList({"Y", "r1", "h1", "A"}));

        // Ctrl+A selects every cell but the row numbers.
        grid.selectAllCells();
        QCOMPARE(grid.selectedText().count(QLatin1Char('\n')), 9);
        QVERIFY(grid.selectedText().startsWith(QStringLiteral("Y\tr1\tA\n")));
    }

    void pasteKeepsToTheGridAndTheColumnRules_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("row");           // target, from 1
        QTest::addColumn<int>("dataColumn");
        QTest::addColumn<QStringList>("row8");
        QTest::addColumn<QStringList>("row9");
        QTest::addColumn<QString>("message");

        QTest::newRow("rows past the last row") << "y\ta\tB\nn\tb\tA\nY\tc\tA\nY\td\tA\n" << 8 << 0
                                                << QStringList{"Y", "a", "h8", "B"} << QStringList{"N", "b", "h9", "A"}
                                                << "Paste: 2 row(s) past the last row of the table were not pasted.";
        QTest::newRow("columns past the last") << "p\tB\tx\ty" << 8 << 1 << QStringList{"Y", "p", "h8", "B"}
                                               << QStringList{"Y", "r9", "h9", "A"}
                                               << "Paste: 2 column(s) past the last column were not pasted.";
        QTest::newRow("values a column does not take") << "maybe\tq\tC\r\n\tz\t\r\n" << 8 << 0
                                                       << QStringList{"Y", "q", "h8", "A"} << QStringList{"", "z", "h9", ""}
                                                       << "Paste: 2 value(s) that their column does not take were not pasted.";
        QTest::newRow("all three") << "B\t2\t3\t4\n5\n6\n" << 8 << 3 << QStringList{"Y", "r8", "h8", "B"}
                                   << QStringList{"Y", "r9", "h9", "A"}
                                   << "Paste: 1 row(s) past the last row of the table, 3 column(s) past the last column "
                                      "and 1 value(s) that their column does not take were not pasted.";
        QTest::newRow("a short line leaves the rest") << "k\n" << 9 << 1 << QStringList{"Y", "r8", "h8", "A"}
                                                      << QStringList{"Y", "k", "h9", "A"} << "";
    }

    void pasteKeepsToTheGridAndTheColumnRules()
    {
        QFETCH(QString, text);
        QFETCH(int, row);
        QFETCH(int, dataColumn);
        QUndoStack stack;
        EditorGrid grid;
        grid.setup(columns(), 9, -1);
        fill(grid);
        grid.gridModel()->setUndoStack(&stack);
        const GridRows::Rows before = grid.gridModel()->rows();
        grid.selectCell(row, dataColumn);
        grid.pasteText(text);
        const GridRows::Rows after = grid.gridModel()->rows();
        QTEST(after.at(7), "row8");
        QTEST(after.at(8), "row9");
        QCOMPARE(after.mid(0, 7), before.mid(0, 7));      // nothing outside the target changes
        QFETCH(QString, message);
        QCOMPARE(shownTexts(), message.isEmpty() ? QStringList() : QStringList{message});
        // One undo step takes the whole paste back.
        QCOMPARE(stack.count(), 1);
        stack.undo();
        QCOMPARE(grid.gridModel()->rows(), before);
    }

    void aSingleValueFillsTheSelection()
    {
        EditorGrid grid;
        grid.setup(columns(), 9, -1);
        fill(grid);
        GridModel *m = grid.gridModel();
        grid.selectionModel()->select(QItemSelection(m->index(0, 2), m->index(2, 4)), QItemSelectionModel::ClearAndSelect);
        grid.pasteText("B\n");
        // "B" is no name to refuse, and an item of the pick list.
        QCOMPARE(m->rows().at(2), QStringList({"Y", "B", "h3", "B"}));
        QCOMPARE(m->rows().at(3), QStringList({"Y", "r4", "h4", "A"}));
        QCOMPARE(shownTexts(), QStringList());
    }

    void keysOfTheClipboard()
    {
        TypingGrid t;
        EditorGrid &grid = t.grid;
        QVERIFY(QTest::qWaitForWindowActive(&grid));
        QUndoStack stack;
        GridModel *m = grid.gridModel();
        m->setUndoStack(&stack);
        m->setRows({{"a1", "b1", "h", "c1", "1"}, {"a2", "b2", "h", "c2", "2"}, {}, {}});
        grid.selectCell(1, 0);
        QTest::keyClick(&grid, Qt::Key_Down, Qt::ShiftModifier);
        QTest::keyClick(&grid, Qt::Key_Right, Qt::ShiftModifier);
        QTest::keyClick(&grid, Qt::Key_C, Qt::ControlModifier);
        QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("a1\tb1\na2\tb2\n"));
        grid.selectCell(3, 1);
        QTest::keyClick(&grid, Qt::Key_V, Qt::ControlModifier);
        QCOMPARE(m->rows().at(2), QStringList({"", "a1", "", "b1", ""}));
        QCOMPARE(m->rows().at(3), QStringList({"", "a2", "", "b2", ""}));
        QTest::keyClick(&grid, Qt::Key_Delete);
        QCOMPARE(m->rows().at(2), QStringList({"", "", "", "", ""}));
        QTest::keyClick(&grid, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(&grid, Qt::Key_X, Qt::ControlModifier);
        QVERIFY(QGuiApplication::clipboard()->text().startsWith(QStringLiteral("a1\tb1\tc1\t1\n")));
        QCOMPARE(m->rows().at(0), QStringList({"", "", "h", "", ""}));   // the hidden column stays
        QCOMPARE(stack.count(), 3);

        // Something that is not text: one message, nothing changes.
        auto *image = new QMimeData;
        image->setData(QStringLiteral("image/png"), QByteArray("\\x89PNG"));
        QGuiApplication::clipboard()->setMimeData(image);
        const GridRows::Rows before = m->rows();
        QTest::keyClick(&grid, Qt::Key_V, Qt::ControlModifier);
        QCOMPARE(shownTexts(), QStringList{"Paste: the clipboard holds no text. Copy cells (tab-separated text) before pasting them."});
        QCOMPARE(m->rows(), before);
    }

    void columnsFitHeaderAndContent()
    {
        EditorGrid grid;
        QList<GridColumn> cols = {GridColumn{-1, "Add Byte1"}, GridColumn{-1, "Y"}, GridColumn::checkBox(-1),
                                  GridColumn{-1, "Mnemonic"}, GridColumn{-1, "Last"}};
        for (GridColumn &c : cols)
            c.width = 20;               // narrower than any header
        grid.setup(cols, 3, -1, {}, "N");
        grid.resize(900, 300);
        grid.gridModel()->setCell(0, 1, "0x12345678");
        grid.gridModel()->setCell(0, 3, QString(200, QLatin1Char('W')));
        grid.fitColumns();
        for (int c = 0; c <= 4; ++c)
            QVERIFY2(grid.columnWidth(c) >= grid.horizontalHeader()->sectionSizeHint(c), qPrintable(QString::number(c)));
        QVERIFY(grid.columnWidth(2) >= grid.fontMetrics().horizontalAdvance("0x12345678"));
        // A long text stops at the cap, elided.
        QCOMPARE(grid.columnWidth(4), grid.textColumnCap());
        QCOMPARE(grid.textElideMode(), Qt::ElideRight);
    }

    // A click makes a cell current and typing then replaces its text: never another row's
    // (no search by the first letter), whether the cell was current already or not, right away
    // or after the double-click time.
    void clickThenTypeEditsTheClickedCell()
    {
        TypingGrid t(5);
        EditorGrid &grid = t.grid;
        QVERIFY(QTest::qWaitForWindowActive(&grid));
        GridModel *m = grid.gridModel();
        m->setRows({{"a1", "b1", "", "c1", ""}, {"a2", "b2", "", "c2", ""}, {"temp3", "b3", "", "c3", ""},
                    {"a4", "b4", "", "c4", ""}, {"a5", "b5", "", "c5", ""}});
        grid.selectCell(1, 0);
        QTest::keyClick(&grid, Qt::Key_Down);                          // row 2 current by the arrows
        QTest::mouseClick(grid.viewport(), Qt::LeftButton, {}, grid.visualRect(m->index(1, 1)).center());
        type("temp2x\t");
        QCOMPARE(m->cell(1, 0), QStringLiteral("temp2x"));
        QCOMPARE(m->cell(2, 0), QStringLiteral("temp3"));
        QCOMPARE(current(grid), qMakePair(1, 2));

        // Another cell clicked, typing after the double-click time.
        QTest::mouseClick(grid.viewport(), Qt::LeftButton, {}, grid.visualRect(m->index(3, 4)).center());
        QTest::qWait(QApplication::doubleClickInterval() + 100);
        QVERIFY(!grid.isEditing());
        type("c4new\t");
        QCOMPARE(m->cell(3, 3), QStringLiteral("c4new"));
        // The same cell clicked twice apart (current and selected already): typing replaces it.
        QTest::mouseClick(grid.viewport(), Qt::LeftButton, {}, grid.visualRect(m->index(4, 2)).center());
        QTest::qWait(QApplication::doubleClickInterval() + 100);
        QTest::mouseClick(grid.viewport(), Qt::LeftButton, {}, grid.visualRect(m->index(4, 2)).center());
        QTest::qWait(QApplication::doubleClickInterval() + 100);
        type("tb5\t");
        QCOMPARE(m->cell(4, 1), QStringLiteral("tb5"));
        QCOMPARE(m->cell(4, 0), QStringLiteral("a5"));
        QCOMPARE(m->cell(1, 1), QStringLiteral("b2"));
    }

    // Tab visits the cells a user can change: from the row numbers into the row, from the last
    // cell of a row to the first one of the next, over hidden columns; Shift+Tab walks back.
    void tabVisitsEditableCellsRowAfterRow()
    {
        TypingGrid t(3);
        EditorGrid &grid = t.grid;
        QVERIFY(QTest::qWaitForWindowActive(&grid));
        GridModel *m = grid.gridModel();
        QTest::mouseClick(grid.viewport(), Qt::LeftButton, {}, grid.visualRect(m->index(1, 0)).center());
        QCOMPARE(current(grid), qMakePair(1, 0));
        type("\t");
        QCOMPARE(current(grid), qMakePair(1, 1));
        type("x\ty\tz\t4\t");
        QCOMPARE(m->rows().at(1), QStringList({"x", "y", "", "z", "4"}));
        QCOMPARE(current(grid), qMakePair(2, 1));                    // the next row, never its number
        type("\b");
        QCOMPARE(current(grid), qMakePair(1, 5));
        // The Enter preference follows the same rule.
        QVERIFY(EditorGrid::nextCell(1, 5, 3, 6, [](int, int c) { return c == 3; }) == qMakePair(2, 1));
        QVERIFY(EditorGrid::nextCell(2, 1, 3, 6, [](int r, int c) { return r == 2 || c == 3; }, false) == qMakePair(1, 5));
        QVERIFY(!EditorGrid::nextCell(0, 1, 1, 2, [](int, int) { return true; }));
    }

    // Pick-list cells take typing: the text completes to an item, Space is a character, Tab and
    // Enter take the item the text picks; text that picks none keeps the cell open and names
    // the items; Escape abandons that cell only.
    void pickListCellsTakeTyping_data()
    {
        QTest::addColumn<int>("dataColumn");
        QTest::addColumn<QString>("keys");
        QTest::addColumn<QString>("cell");      // the cell afterwards
        QTest::addColumn<QString>("refusal");   // a part of the text the open cell shows; empty: it closed
        QTest::newRow("whole item with a space") << 1 << "Holding Register\t" << "Holding Register" << "";
        QTest::newRow("letter case and completion") << 1 << "hold\t" << "Holding Register" << "";
        QTest::newRow("completion through the space") << 1 << "Input R\n" << "Input Register" << "";
        QTest::newRow("a part of an item") << 1 << "register\t" << "Holding Register" << "";
        QTest::newRow("no item") << 1 << "Discrete\t" << "Coil Status" << "Coil Status, Input Status, Holding Register, Input Register";
        QTest::newRow("no item, Enter") << 1 << "Discrete\n" << "Coil Status" << "\"Discrete\" is not in the list";
        QTest::newRow("number in the list") << 2 << "31\t" << "31" << "";
        QTest::newRow("number past the list, no prefix") << 2 << "40\t" << "7" << "0 to 31";
        QTest::newRow("editable list keeps free text") << 3 << "public\t" << "public" << "";
        QTest::newRow("editable list completes") << 3 << "harb\t" << "Harbour" << "";
    }
    void pickListCellsTakeTyping()
    {
        QFETCH(int, dataColumn);
        QFETCH(QString, keys);
        QFETCH(QString, cell);
        QFETCH(QString, refusal);
        PickGrid t;
        EditorGrid &grid = t.grid;
        QVERIFY(QTest::qWaitForWindowActive(&grid));
        grid.gridModel()->setRows({{"Y", "Coil Status", "7", "Zenith", "n"}, {}, {}, {}});
        grid.selectCell(1, dataColumn);
        type(keys);
        QCOMPARE(t.cell(0, dataColumn), cell);
        QCOMPARE(grid.isEditing(), !refusal.isEmpty());
        if (refusal.isEmpty()) {
            QCOMPARE(current(grid), keys.endsWith(QLatin1Char('\n')) ? qMakePair(1, dataColumn + 1) : qMakePair(0, dataColumn + 2));
            return;
        }
        auto *box = qobject_cast<QComboBox *>(QApplication::focusWidget());
        QVERIFY(box);
        QVERIFY2(box->toolTip().contains(refusal), qPrintable(box->toolTip()));
        QCOMPARE(current(grid), qMakePair(0, dataColumn + 1));       // the cell stays current and open
        // Escape abandons that cell alone: the old value, nothing else changed.
        type("\x1b");
        QVERIFY(!grid.isEditing());
        QCOMPARE(grid.gridModel()->rows().at(0), QStringList({"Y", "Coil Status", "7", "Zenith", "n"}));
        QCOMPARE(QApplication::focusWidget(), &grid);
    }

    // A refused number is corrected in the open cell; Backspace takes a completion away.
    void aRefusedCellIsCorrectedInPlace()
    {
        PickGrid t;
        EditorGrid &grid = t.grid;
        QVERIFY(QTest::qWaitForWindowActive(&grid));
        grid.selectCell(1, 2);
        type("40\t");
        QVERIFY(grid.isEditing());
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backspace);
        type("\t");
        QCOMPARE(t.cell(0, 2), QStringLiteral("4"));
        grid.selectCell(1, 1);
        type("Coil");
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backspace);   // the completion goes
        type("\t");
        QCOMPARE(t.cell(0, 1), QStringLiteral("Coil Status"));           // "Coil" still picks it
    }

    // "Y" and "N" set a check box, Space toggles it; other letters do nothing.
    void checkBoxesTakeYAndN()
    {
        PickGrid t;
        EditorGrid &grid = t.grid;
        QVERIFY(QTest::qWaitForWindowActive(&grid));
        grid.selectCell(1, 0);
        type("y");
        QCOMPARE(t.cell(0, 0), QStringLiteral("Y"));
        type("q");
        QCOMPARE(t.cell(0, 0), QStringLiteral("Y"));
        type("n");
        QCOMPARE(t.cell(0, 0), QStringLiteral("N"));
        type(" ");
        QCOMPARE(t.cell(0, 0), QStringLiteral("Y"));
        QCOMPARE(current(grid), qMakePair(0, 1));
    }

    // A pasted cell goes through the pick list's rule.
    void pasteTakesTheItemTheTextPicks()
    {
        PickGrid t;
        EditorGrid &grid = t.grid;
        grid.selectCell(1, 1);
        grid.pasteText("holding register\t40\tpublic\nreg\t0x1F\tx\n");
        QCOMPARE(grid.gridModel()->rows().at(0), QStringList({"N", "Holding Register", "", "public", ""}));
        QCOMPARE(grid.gridModel()->rows().at(1), QStringList({"N", "Holding Register", "31", "x", ""}));
        QCOMPARE(shownTexts(), QStringList{"Paste: 1 value(s) that their column does not take were not pasted."});
    }

    // The list dropped from a pick-list cell (Alt+Down, F4 or the mouse) shows the items the
    // text narrows it to and swallows no key: Tab takes the item it shows current and moves on,
    // a character closes it and goes on in the text.
    void aDroppedListSwallowsNoKey()
    {
        PickGrid t;
        EditorGrid &grid = t.grid;
        QVERIFY(QTest::qWaitForWindowActive(&grid));
        grid.selectCell(1, 1);
        type("in");
        auto *box = qobject_cast<QComboBox *>(QApplication::focusWidget());
        QVERIFY(box);
        QTest::keyClick(box, Qt::Key_Down, Qt::AltModifier);
        QTRY_VERIFY(box->view()->isVisible());
        auto *list = qobject_cast<QListView *>(box->view());
        QVERIFY(list);
        QStringList shown;
        for (int i = 0; i < box->count(); ++i) {
            if (!list->isRowHidden(i))
                shown << box->itemText(i);
        }
        QCOMPARE(shown, QStringList({"Input Status", "Holding Register", "Input Register"}));
        QTest::keyClick(list, Qt::Key_Down);
        QTest::keyClick(list, Qt::Key_Tab);
        QTRY_VERIFY(!box->view()->isVisible());
        QCOMPARE(t.cell(0, 1), list->model()->index(list->currentIndex().row(), 0).data().toString());
        QCOMPARE(current(grid), qMakePair(0, 3));
        QCOMPARE(QApplication::focusWidget(), &grid);

        // Typing into an open list goes on in the text. (The offscreen platform leaves no window
        // active once a popup has closed: the grid's window is made active again.)
        QTest::qWait(50);
        grid.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&grid));
        grid.selectCell(2, 1);
        type("c");
        box = qobject_cast<QComboBox *>(QApplication::focusWidget());
        QVERIFY(box);
        QTest::keyClick(box, Qt::Key_F4);
        QTRY_VERIFY(box->view()->isVisible());
        QTest::keyClicks(box->view(), "oil");
        QTRY_VERIFY(!box->view()->isVisible());
        QCOMPARE(box->currentText(), QStringLiteral("coil Status"));      // as typed, completed
        QTest::keyClick(box, Qt::Key_Tab);
        QCOMPARE(t.cell(1, 1), QStringLiteral("Coil Status"));
        QCOMPARE(current(grid), qMakePair(1, 3));
    }
};

QTEST_MAIN(TestEditorsGrid)
#include "tst_editors_grid.moc"
