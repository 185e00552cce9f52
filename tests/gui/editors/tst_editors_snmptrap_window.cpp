/*
 * Drives the SNMP trap access window offscreen: the columns and tabs each project type shows, N
 * numbering of enabled rows only, copy and paste, the checks on OK, Cancel, type 21's empty write
 * section, and loading broken files or long texts. Each slot calls open() and builds a
 * TFSNMP_Trap_Access over the workspace. It fills the grids with setRows, or writes the trap file
 * first with SnmpTrapFile::write, then clicks buttons. Results are checked through shownTexts, the
 * grid models and the file. Model column c + 1 holds row cell c, column 0 being N.
 */
#include <QFile>
#include <QPushButton>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QUndoStack>

#include "core/editors/SnmpTrapFile.h"
#include "core/shell/Workspace.h"
#include "gui/editors/TFSNMP_Trap_Access.h"
#include "gui/shell/MessageBox.h"
#include "support/TestSupport.h"
#include "support/WindowTestSupport.h"

using namespace WindowTestSupport;

namespace {

using namespace SnmpTrapFile;

// A valid read row (14 cells) with the given enable and description.
QStringList readRow(const QString &enable, const QString &description)
{
    return {enable, "Zenith", "Int", "N", "N", "N", "", "0", "0", "8", description, "10.0.0.1", "None", ""};
}

// A valid write row of 9 cells, Enable first, with the description in cell 6.
QStringList writeRow(const QString &enable, const QString &description)
{
    return {enable, "Harbour", "String", "1", "0", "4", description, "None", ""};
}

// Text of the N column at that row; it is empty for a disabled row.
QString numberShown(EditorGrid *grid, int row)
{
    return grid->gridModel()->data(grid->gridModel()->index(row, 0), Qt::DisplayRole).toString();
}

} // namespace

class TestEditorsSnmpTrapWindow : public QObject {
    Q_OBJECT

    QTemporaryDir m_home;
    std::unique_ptr<Workspace> m_ws;

    void open(int type, const QByteArray &parGen = {})
    {
        QVERIFY(openProject(m_ws, m_home.path(), type, parGen));
    }

private slots:
    // Group A shows On CMD, group B hides it, group C shows the Conversion columns only with
    // map type 1, type 17 keeps On CMD, type 21 has no write tab.
    void visibility_data()
    {
        // writeTab is whether tab 1 of PC_Tables is visible; the write grid must exist either way.
        QTest::addColumn<int>("type");
        QTest::addColumn<QByteArray>("parGen");
        QTest::addColumn<bool>("onCommand");
        QTest::addColumn<bool>("conversion");
        QTest::addColumn<bool>("writeTab");
        const QByteArray map0 = "<Par_Gen><SNMP_MapType>0</SNMP_MapType></Par_Gen>";
        const QByteArray map1 = "<Par_Gen><SNMP_MapType>1</SNMP_MapType></Par_Gen>";
        QTest::newRow("A 15") << 15 << QByteArray() << true << false << true;
        QTest::newRow("A 16 map 1") << 16 << map1 << true << false << true;
        QTest::newRow("B 20") << 20 << QByteArray() << false << false << true;
        QTest::newRow("C 33") << 33 << map0 << false << true << true;
        QTest::newRow("C 18 map 0") << 18 << map0 << false << false << true;
        QTest::newRow("C 18 map 1") << 18 << map1 << false << true << true;
        // Type 19 without ParGen.xml still shows Conversion, while type 18 needs map type 1.
        QTest::newRow("C 19 no ParGen.xml") << 19 << QByteArray() << false << true << true;
        // Type 17 without SNMP_MapType keeps On CMD and hides Conversion.
        QTest::newRow("C 17 key missing") << 17 << QByteArray("<Par_Gen/>") << true << false << true;
        QTest::newRow("C 21") << 21 << QByteArray() << false << true << false;
    }
    void visibility()
    {
        QFETCH(int, type);
        QFETCH(QByteArray, parGen);
        QFETCH(bool, onCommand);
        QFETCH(bool, conversion);
        QFETCH(bool, writeTab);
        open(type, parGen);
        TFSNMP_Trap_Access w(*m_ws, type);
        w.show();
        EditorGrid *read = w.findChild<EditorGrid *>("ACG_SNMP_Read");
        EditorGrid *write = w.findChild<EditorGrid *>("ACG_SNMP_Write");
        QVERIFY(read && write);
        QCOMPARE(read->isColumnHidden(ReadCell::OnCommand + 1), !onCommand);
        QCOMPARE(read->isColumnHidden(ReadCell::Conversion + 1), !conversion);
        QCOMPARE(write->isColumnHidden(WriteCell::Conversion + 1), !conversion);
        QCOMPARE(w.findChild<QTabWidget *>("PC_Tables")->isTabVisible(1), writeTab);
        QVERIFY(w.findChild<QWidget *>("TS_SNMP_Read") && w.findChild<QWidget *>("TS_SNMP_Write"));
        // 256 rows on the read table.
        QCOMPARE(read->gridModel()->rowCount(), 256);
        QCOMPARE(read->gridModel()->headerData(ReadCell::Description + 1, Qt::Horizontal, Qt::ToolTipRole).toString(),
                 QString("Insert the Description for the SNMP Trap (Max 15 characters)"));
        QCOMPARE(write->gridModel()->headerData(WriteCell::Position + 1, Qt::Horizontal, Qt::ToolTipRole).toString(),
                 QString("Insert the Position of Array where to Write the data"));
        QCOMPARE(button(&w, "Btn_OK")->toolTip(), QString("Confirm and save the SNMP Trap List"));
        // Visibility follows the map type at every opening.
        if (type == 18) {
            // The opposite map type is written: the map-1 row gets map 0 and the others map 1, so
            // after hide and show Conversion flips. For "C 18 map 0", conversion is false; with
            // map 1 the column shows, so hidden equals false.
            TestSupport::writeFile(m_ws->projectFile("ParGen.xml"), parGen == map1() ? map0() : map1());
            w.hide();
            w.show();
            QCOMPARE(read->isColumnHidden(ReadCell::Conversion + 1), conversion);
        }
    }

    // The N column numbers enabled rows only, after loading and after every Enable click;
    // Insert Row leaves the new row's Enable empty.
    void numbersAndInsert()
    {
        open(33);
        // The trap file is written before the window opens, so the window loads rows enabled Y, N,
        // Y.
        SnmpTrapTables t;
        t.read = {SnmpTrapRow::fromCells(readRow("Y", "a"), false), SnmpTrapRow::fromCells(readRow("N", "b"), false),
                  SnmpTrapRow::fromCells(readRow("Y", "c"), false)};
        QVERIFY(SnmpTrapFile::write(m_ws->projectFile(fileName()), t, 33));
        TFSNMP_Trap_Access w(*m_ws, 33);
        w.show();
        EditorGrid *read = w.findChild<EditorGrid *>("ACG_SNMP_Read");
        QCOMPARE(numberShown(read, 0), QString("1"));
        QCOMPARE(numberShown(read, 1), QString());
        QCOMPARE(numberShown(read, 2), QString("2"));
        QCOMPARE(numberShown(read, 3), QString("3"));    // empty rows open enabled
        GridModel *m = read->gridModel();
        // Checking Enable on the disabled row numbers it 2 and moves every later row up by one.
        QVERIFY(m->setData(m->index(1, ReadCell::Enable + 1), Qt::Checked, Qt::CheckStateRole));
        QCOMPARE(numberShown(read, 1), QString("2"));
        QCOMPARE(numberShown(read, 2), QString("3"));
        // Undo clears the Enable again, so row "c" returns to 2.
        w.undoStack()->undo();
        QCOMPARE(numberShown(read, 2), QString("2"));

        // selectCell(2, 1) targets index 1. The new row has every cell empty, Enable included, so
        // it shows no number, and "c" moves to index 3 while keeping 2.
        read->selectCell(2, 1);
        button(&w, "Btn_InsRow")->click();
        QCOMPARE(m->rows().at(1), QStringList(ReadColumns, QString()));
        QCOMPARE(numberShown(read, 1), QString());   // the new row
        QCOMPARE(numberShown(read, 2), QString());   // the disabled row, moved down
        QCOMPARE(numberShown(read, 3), QString("2"));
    }

    void copyPaste()
    {
        open(15);
        TFSNMP_Trap_Access w(*m_ws, 15);
        w.show();
        EditorGrid *write = w.findChild<EditorGrid *>("ACG_SNMP_Write");
        // The write tab is made active first so copy and paste act on the write grid.
        w.setActiveTable(1);
        setRows(write, {writeRow("Y", "w1")});
        write->selectCell(1, 1);
        button(&w, "Btn_CopyRow")->click();
        // Row 4 in selectCell terms is index 3.
        write->selectCell(4, 1);
        button(&w, "Btn_PasteRow")->click();
        QCOMPARE(write->gridModel()->rows().at(3), writeRow("Y", "w1"));
    }

    // OK is blocked with the check's message; a valid table is written and closes the window;
    // Cancel writes nothing.
    void okAndCancel()
    {
        open(33);
        const QString path = m_ws->projectFile(fileName());
        TFSNMP_Trap_Access w(*m_ws, 33);
        w.show();
        EditorGrid *read = w.findChild<EditorGrid *>("ACG_SNMP_Read");
        EditorGrid *write = w.findChild<EditorGrid *>("ACG_SNMP_Write");
        // The same description in a read row and a write row trips the uniqueness check across
        // both tabs.
        setRows(read, {readRow("Y", "temp1")});
        setRows(write, {writeRow("Y", "temp1")});
        button(&w, "Btn_OK")->click();
        QCOMPARE(shownTexts(), QStringList{"Error!! The Descriptions must be all differents"});
        QVERIFY(w.isVisible());
        QVERIFY(!QFile::exists(path));

        // "Bad" starts with an upper-case letter. The message says row 2 while the cursor goes to
        // index 2, where "Bad" shows N "2" because "x" is disabled.
        setRows(read, {readRow("Y", "temp1"), readRow("N", "x"), readRow("Y", "Bad")});
        button(&w, "Btn_OK")->click();
        QCOMPARE(shownTexts(), QStringList{"Error row 2!! [SNMP Read] Description is not correct (allowed characters are "
                                           "\"a\"..\"z\", \"A\"..\"Z\" and \"0\"..\"9\"). First character must be a letter "
                                           "and must be lowercase"});
        QCOMPARE(read->currentIndex().row(), 2);
        QVERIFY(!QFile::exists(path));

        setRows(read, {readRow("Y", "temp1"), readRow("N", "x"), readRow("Y", "good")});
        setRows(write, {writeRow("Y", "w1")});
        // Pictures of both tabs for a person to look at, when asked for.
        const QString pictures = qEnvironmentVariable("CORMANDER_SCREENSHOT_DIR");
        if (!pictures.isEmpty()) {
            for (int t = 0; t < 2; ++t) {
                w.setActiveTable(t);
                QTest::qWait(50);
                w.grab().save(pictures + QStringLiteral("/snmp_trap_tab%1.png").arg(t));
            }
            w.setActiveTable(0);
        }
        // The tables are valid now, so OK writes the file and closes the window.
        button(&w, "Btn_OK")->click();
        QVERIFY(!w.isVisible());
        const SnmpTrapFile::ReadResult back = SnmpTrapFile::read(path, 33);
        // All three read rows are kept, the disabled one included.
        QCOMPARE(back.data.read.size(), 3);
        QCOMPARE(back.data.write.size(), 1);
        // The saved file grants no read permission to group or others.
        QCOMPARE(QFile::permissions(path) & (QFile::ReadOther | QFile::ReadGroup), QFile::Permissions());
        const QByteArray saved = TestSupport::readFile(path);

        w.show();
        setRows(read, {readRow("Y", "changed")});
        button(&w, "Btn_Cancel")->click();
        // Cancel leaves the file byte for byte as OK saved it.
        QCOMPARE(TestSupport::readFile(path), saved);
    }

    // Type 21 writes an empty write section.
    void type21()
    {
        open(21);
        TFSNMP_Trap_Access w(*m_ws, 21);
        w.show();
        setRows(w.findChild<EditorGrid *>("ACG_SNMP_Read"), {readRow("Y", "a")});
        button(&w, "Btn_OK")->click();
        QVERIFY(!w.isVisible());
        const QByteArray saved = TestSupport::readFile(m_ws->projectFile(fileName()));
        // Type 21 hides the write tab but still writes an empty write element, with the type's
        // version comment.
        QVERIFY(saved.contains("<SNMP_Trap_Write/>"));
        QVERIFY(saved.contains("<!--SW_VERSION = 1.202-->"));
    }

    // A file that cannot be read is reported, and OK asks before replacing it; texts longer
    // than 15 characters are flagged on load.
    void unreadableAndLongTexts()
    {
        open(33);
        const QString path = m_ws->projectFile(fileName());
        // A trap file cut off inside its read section.
        TestSupport::writeFile(path, "<SNMP_Trap><SNMP_Trap_Read>");
        TFSNMP_Trap_Access w(*m_ws, 33);
        w.show();
        // Showing the window reports one message, naming SNMP_Trap.xml.
        QStringList shown = shownTexts();
        QCOMPARE(shown.size(), 1);
        QVERIFY(shown.first().contains("SNMP_Trap.xml"));
        // No to the overwrite question keeps the broken file and the window open.
        MessageBox::queueAnswer(QMessageBox::No);
        button(&w, "Btn_OK")->click();
        QVERIFY(shownTexts().first().endsWith("File already exists. Do you want to overwrite?"));
        QCOMPARE(TestSupport::readFile(path), QByteArray("<SNMP_Trap><SNMP_Trap_Read>"));
        QVERIFY(w.isVisible());
        w.hide();

        // A Community_Name of 17 characters is flagged on load but kept whole in cell 1 of the
        // first read row.
        TestSupport::writeFile(path, R"(<SNMP_Trap><SNMP_Trap_Read><row Community_Name="abcdefghijklmnopq"/></SNMP_Trap_Read></SNMP_Trap>)");
        w.show();
        shown = shownTexts();
        QCOMPARE(shown.size(), 1);
        QVERIFY(shown.first().contains("Community Name longer than 15 characters"));
        QCOMPARE(w.findChild<EditorGrid *>("ACG_SNMP_Read")->gridModel()->rows().at(0).at(1), QString("abcdefghijklmnopq"));
    }

private:
    // Used by the reopening step in visibility to pick and write the opposite map type.
    static QByteArray map0() { return "<Par_Gen><SNMP_MapType>0</SNMP_MapType></Par_Gen>"; }
    static QByteArray map1() { return "<Par_Gen><SNMP_MapType>1</SNMP_MapType></Par_Gen>"; }
};

QTEST_MAIN(TestEditorsSnmpTrapWindow)
#include "tst_editors_snmptrap_window.moc"
