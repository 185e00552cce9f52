/*
 * Drives the CANopen editor dialogs (SDO server, SDO client, PDO, node guard and device restart)
 * the way a user would, through their buttons, keys, tabs and the clipboard, and checks what they
 * show, ask and write to the project files. init() gives each test a fresh Workspace under a
 * temporary home, with a project named after the test, so files from one test never reach another.
 * Message boxes are scripted: what they would show is recorded and read back with shownTexts() or
 * MessageBox::takeShown(), and answers come from MessageBox::queueAnswer(). Files are prepared and
 * read back with CanopenFiles or as raw bytes, so loading and saving are checked on both sides.
 */
#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QHeaderView>
#include <QScrollBar>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QUndoStack>

#include "core/editors/CanopenFiles.h"
#include "core/shell/LanguageTable.h"
#include "core/shell/Workspace.h"
#include "gui/editors/TFNodeGuard.h"
#include "gui/editors/TFReStart_Devices.h"
#include "gui/editors/TFSet_PDO_Access.h"
#include "gui/editors/TFSet_SDO_Client_Access.h"
#include "gui/editors/TFSet_SDO_Server_Access.h"
#include "gui/shell/MessageBox.h"
#include "support/TestSupport.h"
#include "support/TypeKeys.h"
#include "support/WindowTestSupport.h"

using namespace WindowTestSupport;

namespace {

// English of the entries these tests compare; blank entries of the built-in table get it.
const QList<QPair<int, QString>> kEnglish = {
    {502, "Set SDO Server Access"}, {508, "SDO in Read"}, {509, "SDO in Write"}, {510, "N°"}, {511, "Index"},
    {528, "Error row "},
    {534, "!! [SDO in Read] Address Byte2 must be between 0 and "},
    {537, "!! [SDO in Write] Index must be between 0x2000 and 0x7FFF"},
    {545, "Are you sure to delete the Row number "},
    {482, "Error row "}, {487, "!! [SDO Read] Poll Time must be between 1 and 100000000"},
    {398, "Receive PDO"}, {399, "Transmit PDO"}, {427, "Error row "},
    {441, "!! [Transmit PDO] Address Byte1 must be between 0 and "}, {450, "Are you sure to delete the Row number "},
    {1845, "Add ID"}, {2003, "Sync"}, {2004, "NumSync"},
    {1604, "Select All"}, {1605, "Clear All"}, {1606, "CANopen ID"},
    {1711, "Error row "}, {1713, "!! Guard Time must be between 1 and 65535 ms"},
    {1715, "Are you sure to delete the Row number "},
    {1100, "Row Already used. Do you want to overwrite the values?"},
};

// A valid SDO server row of eight cells: Index first and the mnemonic last. Cell 4 is checked as
// Address Byte2, so tests put an out-of-range value there to make OK fail.
const QStringList kServerRow = {"0x2000", "0", "4", "0", "1", "2", "3", "m"};

// Copies the template and replaces only the Index (cell 0) and the mnemonic (cell 7). Passing ""
// or " " as index gives a row that the OK check treats as empty.
QStringList serverRow(const QString &index, const QString &mnemonic = "m")
{
    QStringList r = kServerRow;
    r[0] = index;
    r[7] = mnemonic;
    return r;
}

// Sends the keys to whichever widget holds keyboard focus, so focus must be checked first.
// QVERIFY2 fails the calling test when TypeKeys reports that no widget took them.
void type(const QString &keys)
{
    QVERIFY2(TypeKeys::type(keys), "nothing has the keyboard");
}

} // namespace

// Each private slot is one test; Qt Test runs init() before every one of them.
class TestEditorsWindows : public QObject {
    Q_OBJECT

    QTemporaryDir m_home;
    // Recreated in init() for every test and owned here, so the previous Workspace is destroyed
    // when the next one is assigned.
    std::unique_ptr<Workspace> m_ws;

    // Full path of a named file inside the current test's project, used both to prepare input
    // files and to inspect what a dialog saved.
    QString file(const QString &name) const { return m_ws->projectFile(name); }

private slots:
    // A language entry whose text is a single space counts as blank. Only such entries get the
    // English from kEnglish, so entries that already have text keep it, and the exact-text
    // comparisons below still hold for either table.
    void initTestCase()
    {
        for (const auto &e : kEnglish) {
            if (Lang::active().text(e.first) == QLatin1String(" "))
                Lang::active().setText(e.first, e.second);
        }
    }

    void init()
    {
        // With scripting on, a box that has no queued answer takes its default button; the Cancel
        // and empty-row tests rely on that default being No.
        MessageBox::setScripted(true);
        // The workspace is rooted in the temporary directory, so projects created here disappear
        // together with m_home.
        m_ws = std::make_unique<Workspace>(8, m_home.path());
        m_ws->startUp();
        // The name comes from the running test, e.g. "PcaptionsAndLayout", so every test starts
        // with an empty project folder.
        const QString name = QStringLiteral("P%1").arg(QTest::currentTestFunction());
        // Anything other than Created means a leftover project, and the test stops before opening
        // any window.
        QCOMPARE(m_ws->createProject(name), Workspace::CreateResult::Created);
    }

    // Checks fixed sizes and captions of each dialog without showing it; constructing the window
    // is enough.
    void captionsAndLayout()
    {
        TFSet_SDO_Server_Access w(*m_ws, 8);
        // The second constructor argument appears after "CFG51" padded to two digits: 8 gives
        // CFG5108 and 33 gives CFG5133 below.
        QCOMPARE(w.findChild<QLabel *>("L_SW_Code")->text(), QStringLiteral("CFG5108"));
        QCOMPARE(w.windowTitle(), Lang::text(502));
        auto *tabs = w.findChild<QTabWidget *>("PC_Tables");
        QCOMPARE(tabs->tabText(0), QStringLiteral("SDO in Read"));
        QCOMPARE(tabs->tabText(1), QStringLiteral("SDO in Write"));
        EditorGrid *sga = w.findChild<EditorGrid *>("sga");
        QCOMPARE(sga->gridModel()->headerData(0, Qt::Horizontal, Qt::DisplayRole).toString(), QStringLiteral("N°"));
        QCOMPARE(sga->gridModel()->headerData(1, Qt::Horizontal, Qt::DisplayRole).toString(), QStringLiteral("Index"));
        // The SDO server read table always has 500 rows, filled or not; the last-row cases of the
        // insert test use row 500.
        QCOMPARE(sga->gridModel()->rowCount(), 500);
        // A language change reaches the headers and tabs.
        const QString index = Lang::text(511), tab = Lang::text(509);
        Lang::active().setText(511, "Indice");
        Lang::active().setText(509, "SDO in Scrittura");
        // Set_Lang() reapplies the current texts to headers and tab captions; changing the table
        // alone updates nothing on screen.
        w.Set_Lang();
        QCOMPARE(sga->gridModel()->headerData(1, Qt::Horizontal, Qt::DisplayRole).toString(), QStringLiteral("Indice"));
        QCOMPARE(tabs->tabText(1), QStringLiteral("SDO in Scrittura"));
        Lang::active().setText(511, index);
        Lang::active().setText(509, tab);
        QCOMPARE(w.width(), 798);

        TFSet_PDO_Access p(*m_ws, 8);
        QCOMPARE(p.width(), 1000);
        EditorGrid *sgb = p.findChild<EditorGrid *>("sgb");
        // PDO tables hold 30 rows of 17 columns, with Sync and NumSync as header columns 14 and
        // 15.
        QCOMPARE(sgb->gridModel()->rowCount(), 30);
        QCOMPARE(sgb->gridModel()->columnCount(), 17);
        QCOMPARE(sgb->gridModel()->headerData(14, Qt::Horizontal, Qt::DisplayRole).toString(), QStringLiteral("Sync"));
        QCOMPARE(sgb->gridModel()->headerData(15, Qt::Horizontal, Qt::DisplayRole).toString(), QStringLiteral("NumSync"));
        QVERIFY(p.findChild<QWidget *>("TS_Receive_PDO") && p.findChild<QWidget *>("TS_Transmit_PDO"));

        TFNodeGuard g(*m_ws, 8);
        QCOMPARE(g.size(), QSize(700, 337));
        QCOMPARE(g.findChild<EditorGrid *>("ASG")->gridModel()->rowCount(), 32);

        TFReStart_Devices r(*m_ws, 33);
        QCOMPARE(r.findChild<QLabel *>("L_SW_Code")->text(), QStringLiteral("CFG5133"));
        QVERIFY(!button(&r, "Btn_InsRow") && !button(&r, "Btn_DelRow"));
        QCOMPARE(button(&r, "Btn_Select_All")->text(), QStringLiteral("Select All"));
        // One row per CANopen node ID from 1 to 127, with no insert or delete buttons, since the
        // row count is fixed.
        QCOMPARE(r.grid(0)->gridModel()->rowCount(), 127);
    }

    // Showing the window loads the file. Cancel leaves the file byte for byte as written, and
    // showing again reloads it, dropping unsaved edits and the undo history.
    void showLoadsWhatIsOnDiskAndCancelWritesNothing()
    {
        SdoServerTables t;
        t.read = {SdoServerRow::fromCells(serverRow("0x2001", "disk"))};
        // Writes one read row with the version string "1.512". The bytes are kept for the
        // byte-level comparison after the dialog is cancelled.
        QVERIFY(CanopenFiles::writeSdoServer(file("SDO_Server_CANopen.xml"), t, "1.512"));
        const QByteArray before = TestSupport::readFile(file("SDO_Server_CANopen.xml"));

        TFSet_SDO_Server_Access w(*m_ws, 8);
        w.show();
        QCOMPARE(w.grid(0)->gridModel()->cell(0, 0), QStringLiteral("0x2001"));
        // Only the one row from the file is filled; the rows below it stay blank.
        QCOMPARE(w.grid(0)->gridModel()->cell(1, 0), QString());
        w.grid(0)->gridModel()->setCell(0, 7, "changed");
        w.grid(1)->gridModel()->setCell(0, 0, "0x3000");
        // Cancel with changes asks first; No keeps the window and the changes.
        button(&w, "Btn_Cancel")->click();
        QCOMPARE(shownTexts(), QStringList{"Discard your changes?"});
        QVERIFY(w.isVisible());
        QCOMPARE(w.grid(1)->gridModel()->cell(0, 0), QStringLiteral("0x3000"));
        MessageBox::queueAnswer(QMessageBox::Yes);
        button(&w, "Btn_Cancel")->click();
        QCOMPARE(shownTexts(), QStringList{"Discard your changes?"});
        QVERIFY(!w.isVisible());
        // Yes closes the dialog as Rejected, and the file is still exactly the bytes read before.
        QCOMPARE(w.result(), int(QDialog::Rejected));
        QCOMPARE(TestSupport::readFile(file("SDO_Server_CANopen.xml")), before);

        w.show();  // edits that were not saved are gone
        QCOMPARE(w.grid(0)->gridModel()->cell(0, 7), QStringLiteral("disk"));
        QCOMPARE(w.grid(1)->gridModel()->cell(0, 0), QString());
        QVERIFY(!w.undoStack()->canUndo());
        QCOMPARE(shownTexts(), QStringList());
    }

    // selectCell() takes the row number shown in the N° column (from 1) and a data column (from
    // 0). Row 2 is therefore model row 1, as the question text shows.
    void insertAndDeleteWithConfirmation()
    {
        TFSet_SDO_Server_Access w(*m_ws, 8);
        w.show();
        EditorGrid *g = w.grid(0);
        setRows(g, {serverRow("0x2001"), serverRow("0x2002"), serverRow("0x2003")});
        g->selectCell(2, 0);

        MessageBox::queueAnswer(QMessageBox::No);
        button(&w, "Btn_DelRow")->click();
        QCOMPARE(shownTexts(), QStringList{"Are you sure to delete the Row number 2"});
        // Answering No keeps all three rows in place.
        QCOMPARE(g->gridModel()->cell(1, 0), QStringLiteral("0x2002"));
        MessageBox::queueAnswer(QMessageBox::Yes);
        button(&w, "Btn_DelRow")->click();
        QCOMPARE(shownTexts(), QStringList{"Are you sure to delete the Row number 2"});
        // Yes removes row 2; the rows below move up, and the last filled row becomes empty.
        QCOMPARE(g->gridModel()->cell(1, 0), QStringLiteral("0x2003"));
        QCOMPARE(g->gridModel()->cell(2, 0), QString());

        g->selectCell(1, 3);
        // Inserting asks nothing. It puts a blank row above the selected one and pushes the rest
        // down; the N° column renumbers, so row index 1 now shows "2".
        button(&w, "Btn_InsRow")->click();  // no question
        QCOMPARE(shownTexts(), QStringList());
        QCOMPARE(g->gridModel()->cell(0, 0), QString());
        QCOMPARE(g->gridModel()->cell(1, 0), QStringLiteral("0x2001"));
        QCOMPARE(g->gridModel()->index(1, 0).data().toString(), QStringLiteral("2"));

        // On the last row both empty it.
        g->gridModel()->setCell(499, 0, "0x2500");
        // Row 500 has nothing below it, so inserting there only empties it, and deleting it, after
        // the usual question, does the same.
        g->selectCell(500, 0);
        button(&w, "Btn_InsRow")->click();
        QCOMPARE(g->gridModel()->cell(499, 0), QString());
        g->gridModel()->setCell(499, 0, "0x2500");
        MessageBox::queueAnswer(QMessageBox::Yes);
        button(&w, "Btn_DelRow")->click();
        QCOMPARE(shownTexts(), QStringList{"Are you sure to delete the Row number 500"});
        QCOMPARE(g->gridModel()->cell(499, 0), QString());

        // The buttons act on the active tab.
        w.setActiveTable(1);
        setRows(w.grid(1), {serverRow("0x2100")});
        w.grid(1)->selectCell(1, 0);
        button(&w, "Btn_InsRow")->click();
        QCOMPARE(w.grid(1)->gridModel()->cell(1, 0), QStringLiteral("0x2100"));
    }

    // Rows 2 and 4 have an empty or blank Index, so row 2 is the first empty row and two filled
    // rows (0x2003 and 0x2005) follow it. The question names the table, that row and the count,
    // e.g. "Row 2" and "2 row".
    void okSavesRowsInUseAndAsksAboutRowsAfterAnEmptyRow()
    {
        TFSet_SDO_Server_Access w(*m_ws, 8);
        w.show();
        setRows(w.grid(0), {serverRow("0x2001"), serverRow(""), serverRow("0x2003"), serverRow(" "), serverRow("0x2005")});
        const QString path = file("SDO_Server_CANopen.xml");

        MessageBox::queueAnswer(QMessageBox::No);
        button(&w, "Btn_OK")->click();
        const QStringList shown = shownTexts();
        QCOMPARE(shown.size(), 1);
        QVERIFY2(shown.at(0).contains("SDO in Read") && shown.at(0).contains("Row 2") && shown.at(0).contains(" 2 row"),
                 qPrintable(shown.at(0)));
        // Answering No keeps the window open, writes nothing and moves the cursor to the first
        // empty row (model row 1).
        QVERIFY(w.isVisible());
        QVERIFY(!QFile::exists(path));
        QCOMPARE(w.grid(0)->currentIndex().row(), 1);

        MessageBox::queueAnswer(QMessageBox::Yes);
        button(&w, "Btn_OK")->click();
        QCOMPARE(shownTexts().size(), 1);
        QVERIFY(!w.isVisible());
        QCOMPARE(w.result(), int(QDialog::Accepted));
        const auto r = CanopenFiles::readSdoServer(path);
        // Yes saves only the rows before the first empty one, so 0x2003 and 0x2005 are dropped,
        // and an empty write table saves as zero rows.
        QCOMPARE(r.data.read.size(), 1);
        QCOMPARE(r.data.read.at(0).index, QStringLiteral("0x2001"));
        QCOMPARE(r.data.write.size(), 0);
        // The saved file ends with the version comment, with the same "1.512" as the version the
        // other tests pass to writeSdoServer.
        QVERIFY(TestSupport::readFile(path).endsWith("<!--SW_VERSION = 1.512-->\n"));
    }

    void failingCheckKeepsTheWindowOpen()
    {
        TFSet_SDO_Server_Access w(*m_ws, 8);
        w.show();
        QStringList bad = serverRow("0x2003");
        // 1440 is one above the largest accepted Address Byte2; the message reports the range as 0
        // to 1439.
        bad[4] = "1440";
        setRows(w.grid(0), {serverRow("0x2001"), serverRow("0x2002"), bad});
        button(&w, "Btn_OK")->click();
        QCOMPARE(shownTexts(), QStringList{"Error row 3!! [SDO in Read] Address Byte2 must be between 0 and 1439"});
        QVERIFY(w.isVisible());
        QVERIFY(!QFile::exists(file("SDO_Server_CANopen.xml")));
        // The cursor lands on the faulty cell: model row 2, view column 5. The view column is one
        // to the right of the data cell 4, because column 0 is N°.
        QCOMPARE(w.grid(0)->currentIndex().row(), 2);
        QCOMPARE(w.grid(0)->currentIndex().column(), 5);
        QCOMPARE(w.grid(0)->gridModel()->cell(2, 4), QStringLiteral("1440"));  // entries unchanged

        // A fault in the second table shows its tab.
        w.grid(0)->gridModel()->setCell(2, 4, "5");
        setRows(w.grid(1), {serverRow("0x1000")});
        button(&w, "Btn_OK")->click();
        QCOMPARE(shownTexts(), QStringList{"Error row 1!! [SDO in Write] Index must be between 0x2000 and 0x7FFF"});
        QCOMPARE(w.activeTable(), 1);

        // With both tables valid, OK shows nothing and accepts the dialog.
        w.grid(1)->gridModel()->setCell(0, 0, "0x2000");
        button(&w, "Btn_OK")->click();
        QCOMPARE(shownTexts(), QStringList());
        QCOMPARE(w.result(), int(QDialog::Accepted));
    }

    void undoAndRedoWithTheKeys()
    {
        TFSet_SDO_Server_Access w(*m_ws, 8);
        w.show();
        // Key clicks reach shortcuts only once the window is on screen, so the test waits for it
        // before using Ctrl+Z.
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        EditorGrid *g = w.grid(0);
        setRows(g, {serverRow("0x2001"), serverRow("0x2002"), serverRow("0x2003")});
        const GridRows::Rows start = g->gridModel()->rows();

        // View column 8 is the mnemonic, data cell 7, because of the N° column.
        QVERIFY(g->gridModel()->setData(g->gridModel()->index(0, 8), "edited", Qt::EditRole));
        g->selectCell(2, 0);
        MessageBox::queueAnswer(QMessageBox::Yes);
        button(&w, "Btn_DelRow")->click();
        // copyRow() and pasteRow() also count rows from 1: row 1 (0x2001, now "edited") is pasted
        // into row 3, left empty by the delete. The queued Yes covers an overwrite question, and
        // the next shownTexts() drops whatever was recorded so later checks start clean.
        g->copyRow(1);
        MessageBox::queueAnswer(QMessageBox::Yes);
        QVERIFY(g->pasteRow(3));
        shownTexts();
        const GridRows::Rows end = g->gridModel()->rows();
        QCOMPARE(g->gridModel()->cell(2, 7), QStringLiteral("edited"));

        w.setActiveTable(1);
        // The shortcut is sent to the dialog while tab 1 is active. Undoing a change in table 0
        // switches back to tab 0, so the user sees what changed.
        QTest::keyClick(&w, Qt::Key_Z, Qt::ControlModifier);   // the paste
        QCOMPARE(w.activeTable(), 0);                          // the undone change is shown
        QCOMPARE(g->gridModel()->cell(2, 0), QString());
        QTest::keyClick(&w, Qt::Key_Z, Qt::ControlModifier);   // the delete
        QCOMPARE(g->gridModel()->cell(1, 0), QStringLiteral("0x2002"));
        QTest::keyClick(&w, Qt::Key_Z, Qt::ControlModifier);   // the edit
        QCOMPARE(g->gridModel()->rows(), start);
        // Ctrl+Shift+Z redoes the edit, the delete and the paste in that order, returning to the
        // rows captured in end.
        for (int i = 0; i < 3; ++i)
            QTest::keyClick(&w, Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
        QCOMPARE(g->gridModel()->rows(), end);

        // Cancel still discards everything.
        button(&w, "Btn_Cancel")->click();
        // Undo and redo change only the grid; nothing reaches disk without OK.
        QVERIFY(!QFile::exists(file("SDO_Server_CANopen.xml")));
    }

    // Read-table cell 4 is the Poll Time; 0 is below the range of 1 to 100000000. The write table
    // has eleven cells, with On Change in cell 5 and the mnemonic in cell 10, and the read-back
    // shows both are saved.
    void clientChecksPollTime()
    {
        TFSet_SDO_Client_Access w(*m_ws, 8);
        w.show();
        setRows(w.grid(0), {{"1", "0x1000", "0", "1", "0", "0", "", "", "", ""}});
        button(&w, "Btn_OK")->click();
        QCOMPARE(shownTexts(), QStringList{"Error row 1!! [SDO Read] Poll Time must be between 1 and 100000000"});
        setRows(w.grid(0), {{"1", "0x1000", "0", "1", "10", "0", "", "", "", ""}});
        setRows(w.grid(1), {{"2", "0x1000", "0", "1", "0", "Y", "0", "", "", "", "w"}});
        button(&w, "Btn_OK")->click();
        QCOMPARE(shownTexts(), QStringList());
        const auto r = CanopenFiles::readSdoClient(file("SDO_Client_CANopen.xml"));
        QCOMPARE(r.data.write.at(0).onChange, QStringLiteral("Y"));
        QCOMPARE(r.data.write.at(0).mnemonic, QStringLiteral("w"));
    }

    // ParGen.xml sets the output area to 100 bytes, so a Transmit PDO Address Byte1 may reach 99
    // at most. The input size of 1440 comes with no ParGen entry for it.
    void pdoUsesTheAreaSizesAndOldFiles()
    {
        TestSupport::writeFile(file("ParGen.xml"), "<ParGen><PROFINET_NB_OUT>100</PROFINET_NB_OUT></ParGen>");
        // The PDO file has no ADD_ID, EnableSync or NumSync attributes. Loading it must work
        // without any message and fill those cells with "N".
        TestSupport::writeFile(file("PDO_CANopen.xml"),
                               "<EtherNetIP_to_SDO_CANopen><Receive_PDO/><Transmit_PDO>"
                               "<row COB-ID=\"0x201\" Dimension=\"1\" Address_B1=\"100\" Address_B2=\"\" Address_B3=\"\" "
                               "Address_B4=\"\" Address_B5=\"\" Address_B6=\"\" Address_B7=\"\" Address_B8=\"\" "
                               "Send_Time=\"0\" On_Change=\"Y\" Mnemonic=\"old\"/></Transmit_PDO></EtherNetIP_to_SDO_CANopen>");
        TFSet_PDO_Access w(*m_ws, 8);
        w.show();
        QCOMPARE(shownTexts(), QStringList());
        QCOMPARE(w.areaSizes().in, 1440);
        QCOMPARE(w.areaSizes().out, 100);
        GridModel *m = w.grid(1)->gridModel();
        // Cell 1 (ADD_ID) is shown in model column 2 as an unticked check box; cell 12 (On Change
        // "Y") is model column 13, ticked.
        QCOMPARE(m->cell(0, 1), QStringLiteral("N"));                      // ADD_ID missing
        QCOMPARE(m->index(0, 2).data(Qt::CheckStateRole).toInt(), int(Qt::Unchecked));
        QCOMPARE(m->index(0, 13).data(Qt::CheckStateRole).toInt(), int(Qt::Checked));   // On Change
        QCOMPARE(m->cell(0, 13), QStringLiteral("N"));                     // EnableSync missing
        button(&w, "Btn_OK")->click();
        QCOMPARE(shownTexts(), QStringList{"Error row 1!! [Transmit PDO] Address Byte1 must be between 0 and 99"});
        QCOMPARE(w.activeTable(), 1);
        m->setCell(0, 3, "99");
        button(&w, "Btn_OK")->click();
        QCOMPARE(shownTexts(), QStringList());
        const QByteArray saved = TestSupport::readFile(file("PDO_CANopen.xml"));
        // The save writes ADD_ID right after COB-ID, and EnableSync and NumSync before Mnemonic,
        // so the old file gains the new attributes and keeps its mnemonic.
        QVERIFY2(saved.contains("<row COB-ID=\"0x201\" ADD_ID=\"N\" Dimension=\"1\" Address_B1=\"99\""), saved.constData());
        QVERIFY(saved.contains("EnableSync=\"N\" NumSync=\"\" Mnemonic=\"old\"/>"));
    }

    // Forty Receive rows overflow a 30-row table, and the Transmit row has only a COB-ID; both
    // problems are reported when the window is shown.
    void fileProblemsAreReported()
    {
        // More rows than the table holds, and a row without its required values.
        QByteArray xml = "<EtherNetIP_to_SDO_CANopen><Receive_PDO>";
        for (int i = 0; i < 40; ++i)
            xml += "<row COB-ID=\"" + QByteArray::number(i + 1) + "\" Dimension=\"1\" Address_B1=\"0\" Address_B2=\"\" "
                   "Address_B3=\"\" Address_B4=\"\" Address_B5=\"\" Address_B6=\"\" Address_B7=\"\" Address_B8=\"\" "
                   "TimeOut=\"0\" Mnemonic=\"\"/>";
        xml += "</Receive_PDO><Transmit_PDO><row COB-ID=\"9\"/></Transmit_PDO></EtherNetIP_to_SDO_CANopen>";
        TestSupport::writeFile(file("PDO_CANopen.xml"), xml);
        TFSet_PDO_Access w(*m_ws, 8);
        w.show();
        const QStringList shown = shownTexts();
        QCOMPARE(shown.size(), 2);
        QVERIFY2(shown.at(0).contains("40") && shown.at(0).contains("30"), qPrintable(shown.at(0)));
        QVERIFY2(shown.at(1).contains("PDO_CANopen.xml") && shown.at(1).contains("Dimension"), qPrintable(shown.at(1)));
        // The first 30 rows are loaded and the rest are dropped; the short Transmit row still
        // loads its COB-ID, with the missing Dimension left empty.
        QCOMPARE(w.grid(0)->gridModel()->cell(29, 0), QStringLiteral("30"));
        QCOMPARE(w.grid(1)->gridModel()->cell(0, 0), QStringLiteral("9"));
        QCOMPARE(w.grid(1)->gridModel()->cell(0, 2), QString());

        // A truncated XML document gives a single message naming the file.
        TestSupport::writeFile(file("NodeGuard.xml"), "<Node_Guarding><row");
        TFNodeGuard g(*m_ws, 8);
        g.show();
        const QStringList bad = shownTexts();
        QCOMPARE(bad.size(), 1);
        QVERIFY(bad.at(0).contains("NodeGuard.xml"));
    }

    void nodeGuard()
    {
        TFNodeGuard w(*m_ws, 8);
        w.show();
        // Node guard rows are ID, Guard Time, a third value and a mnemonic; a Guard Time of 0 is
        // below the range of 1 to 65535 ms.
        setRows(w.grid(0), {{"1", "100", "3", "a"}, {"2", "0", "3", ""}});
        w.grid(0)->selectCell(1, 0);
        MessageBox::queueAnswer(QMessageBox::No);
        button(&w, "Btn_DelRow")->click();
        QCOMPARE(shownTexts(), QStringList{"Are you sure to delete the Row number 1"});
        button(&w, "Btn_OK")->click();
        QCOMPARE(shownTexts(), QStringList{"Error row 2!! Guard Time must be between 1 and 65535 ms"});
        // 65535 is the top of the range and passes; both rows are saved.
        w.grid(0)->gridModel()->setCell(1, 1, "65535");
        button(&w, "Btn_OK")->click();
        QCOMPARE(shownTexts(), QStringList());
        const auto r = CanopenFiles::readNodeGuard(file("NodeGuard.xml"));
        QCOMPARE(r.data.size(), 2);
        QCOMPARE(r.data.at(1).guardTime, QStringLiteral("65535"));
    }

    void aFailedSaveKeepsTheWindowOpen()
    {
        TFNodeGuard w(*m_ws, 8);
        w.show();
        setRows(w.grid(0), {{"1", "100", "3", "a"}});
        // Removing the project folder makes the save fail. The error names NodeGuard.xml, and the
        // dialog stays open with its entries.
        QVERIFY(QDir(m_ws->projectFolder()).removeRecursively());
        button(&w, "Btn_OK")->click();
        const QStringList shown = shownTexts();
        QCOMPARE(shown.size(), 1);
        QVERIFY2(shown.at(0).contains("NodeGuard.xml"), qPrintable(shown.at(0)));
        QVERIFY(w.isVisible());
        QCOMPARE(w.grid(0)->gridModel()->cell(0, 3), QStringLiteral("a"));
    }

    // The file's fourth row has no attributes and its third has no mnemonic. Rows past the fifth
    // are missing from the file, so the dialog fills them as "N" with an empty mnemonic.
    void restartList()
    {
        TestSupport::writeFile(file("ReStart_CANopen.xml"),
                               "<Enable_ReStart_CANopen><row Enable_ReStart=\"Y\" Mnemonic=\"one\"/><row/><row Enable_ReStart=\"Y\"/>"
                               "<row/><row Enable_ReStart=\"Y\" Mnemonic=\"five\"/></Enable_ReStart_CANopen>");
        TFReStart_Devices w(*m_ws, 8);
        w.show();
        GridModel *m = w.grid(0)->gridModel();
        QCOMPARE(m->rows().at(0), QStringList({"Y", "one"}));
        QCOMPARE(m->rows().at(4), QStringList({"Y", "five"}));
        QCOMPARE(m->rows().at(5), QStringList({"N", ""}));
        // The N° column numbers all 127 rows, the last one showing 127.
        QCOMPARE(m->index(126, 0).data().toString(), QStringLiteral("127"));

        // Clear All sets every node to "N"; Select All then sets every node to "Y" before the
        // save.
        button(&w, "Btn_Clear_All")->click();
        QCOMPARE(m->rows().at(0).at(0), QStringLiteral("N"));
        button(&w, "Btn_Select_All")->click();
        button(&w, "Btn_OK")->click();
        QCOMPARE(shownTexts(), QStringList());
        QCOMPARE(w.result(), int(QDialog::Accepted));
        const auto r = CanopenFiles::readReStart(file("ReStart_CANopen.xml"));
        // All 127 rows are saved, each with "Y". Mnemonics from the file are kept, and a row with
        // an empty mnemonic does not end the list.
        QCOMPARE(r.data.size(), 127);
        for (const ReStartRow &row : r.data)
            QCOMPARE(row.enableReStart, QStringLiteral("Y"));
        QCOMPARE(r.data.at(0).mnemonic, QStringLiteral("one"));
        // An empty mnemonic row in the middle does not end the list.
        QCOMPARE(r.data.at(1).mnemonic, QString());
    }

    void aFreshWindowTakesTypingInItsFirstCell()
    {
        SdoServerTables t;
        t.read = {SdoServerRow::fromCells(serverRow("0x2001", "disk"))};
        QVERIFY(CanopenFiles::writeSdoServer(file("SDO_Server_CANopen.xml"), t, "1.512"));
        TFSet_SDO_Server_Access w(*m_ws, 8);
        w.show();
        // Typing needs an active window; qWaitForWindowActive makes sure keyboard focus has
        // arrived before the focus check.
        QVERIFY(QTest::qWaitForWindowActive(&w));
        QCOMPARE(QApplication::focusWidget(), w.grid(0));
        // The first keys replace the first cell; Tab moves on and the next typing replaces again.
        type("8192\t3\t2\n");
        GridModel *m = w.grid(0)->gridModel();
        QCOMPARE(m->rows().at(0).mid(0, 4), QStringList({"8192", "3", "2", "0"}));
        QCOMPARE(w.grid(0)->currentIndex().row(), 1);
        QCOMPARE(w.grid(0)->currentIndex().column(), 3);
        MessageBox::queueAnswer(QMessageBox::Yes);      // discard the changes
        // reject() asks the same discard question as Cancel; the queued Yes closes the dialog.
        w.reject();
        QCOMPARE(shownTexts(), QStringList{"Discard your changes?"});

        // Every opening starts there again, also after another tab was left active.
        w.setActiveTable(1);
        w.show();
        QVERIFY(QTest::qWaitForWindowActive(&w));
        QCOMPARE(w.activeTable(), 0);
        QCOMPARE(QApplication::focusWidget(), w.grid(0));
        QCOMPARE(w.grid(0)->currentIndex().row(), 0);
        QCOMPARE(w.grid(0)->currentIndex().column(), 1);
        // A tab chosen by the mouse hands the keyboard to its table.
        w.findChild<QTabWidget *>("PC_Tables")->setCurrentIndex(1);
        QCOMPARE(QApplication::focusWidget(), w.grid(1));
        type("8193\n");
        QCOMPARE(w.grid(1)->gridModel()->cell(0, 0), QStringLiteral("8193"));
        w.reject();
    }

    void restartSpaceTicksTheCurrentNodeOnly()
    {
        TFReStart_Devices w(*m_ws, 8);
        w.show();
        QVERIFY(QTest::qWaitForWindowActive(&w));
        QCOMPARE(QApplication::focusWidget(), w.grid(0));
        // Down moves to node 2, and Space ticks it; nodes 1 and 3 stay "N".
        QTest::keyClick(w.grid(0), Qt::Key_Down);
        QTest::keyClick(w.grid(0), Qt::Key_Space);
        GridModel *m = w.grid(0)->gridModel();
        QCOMPARE(m->cell(1, 0), QStringLiteral("Y"));
        QCOMPARE(m->cell(0, 0), QStringLiteral("N"));
        QCOMPARE(m->cell(2, 0), QStringLiteral("N"));
        // Its three columns fit the window: no sideways scrolling.
        QCOMPARE(w.grid(0)->horizontalScrollBar()->maximum(), 0);
        w.reject();
    }

    void aFailedCheckLeavesTheFaultyCellReadyForTyping()
    {
        TFSet_SDO_Server_Access w(*m_ws, 8);
        w.show();
        QVERIFY(QTest::qWaitForWindowActive(&w));
        QStringList bad = serverRow("0x2003");
        bad[4] = "1440";
        setRows(w.grid(0), {serverRow("0x2001"), bad});
        // Giving OK the focus first matches a real mouse click, so the test also shows that the
        // failed check takes focus back to the grid.
        button(&w, "Btn_OK")->setFocus();       // the button took the keyboard with the click
        button(&w, "Btn_OK")->click();
        QCOMPARE(shownTexts(), QStringList{"Error row 2!! [SDO in Read] Address Byte2 must be between 0 and 1439"});
        QCOMPARE(QApplication::focusWidget(), w.grid(0));
        // With the cursor on the faulty cell (model row 1, cell 4), typing replaces its value
        // directly and Enter commits it.
        type("14\n");
        QCOMPARE(w.grid(0)->gridModel()->cell(1, 4), QStringLiteral("14"));
        button(&w, "Btn_OK")->click();
        QCOMPARE(shownTexts(), QStringList());
        QCOMPARE(w.result(), int(QDialog::Accepted));
    }

    // Row 2 is empty and row 3 has data, so OK asks about the rows after the empty one.
    void theEmptyRowQuestionKeepsTheRowsByDefault()
    {
        TFNodeGuard w(*m_ws, 8);
        w.show();
        QVERIFY(QTest::qWaitForWindowActive(&w));
        setRows(w.grid(0), {{"1", "100", "3", "a"}, {"", "", "", ""}, {"3", "100", "3", "c"}});
        // No answer scripted: the box's default button, as Enter would press it.
        button(&w, "Btn_OK")->click();
        // takeShown() is read directly because the default button must be inspected: it is No, so
        // the unanswered box keeps the rows, saves nothing and leaves the cursor on the empty row
        // with focus in the grid.
        const QList<MessageBox::Shown> shown = MessageBox::takeShown();
        QCOMPARE(shown.size(), 1);
        QCOMPARE(shown.at(0).defaultButton, QMessageBox::No);
        QVERIFY(w.isVisible());
        QVERIFY(!QFile::exists(file("NodeGuard.xml")));
        QCOMPARE(w.grid(0)->gridModel()->cell(2, 3), QStringLiteral("c"));
        QCOMPARE(w.grid(0)->currentIndex().row(), 1);
        QCOMPARE(QApplication::focusWidget(), w.grid(0));
    }

    void deletingAnEmptyRowAsksNothing()
    {
        TFSet_PDO_Access w(*m_ws, 8);
        w.show();
        GridModel *m = w.grid(1)->gridModel();
        // Only check boxes ticked: nothing to lose.
        GridRows::Row ticks = m->blankRow();
        ticks[1] = "Y";
        setRows(w.grid(1), {{"0x181", "N", "1", "0"}, ticks, {"0x183", "N", "1", "0"}});
        w.setActiveTable(1);
        w.grid(1)->selectCell(2, 0);
        button(&w, "Btn_DelRow")->click();
        QCOMPARE(shownTexts(), QStringList());
        QCOMPARE(m->cell(1, 0), QStringLiteral("0x183"));
        // Row 2 now holds 0x183, so the same click asks before deleting.
        button(&w, "Btn_DelRow")->click();      // a row with data still asks
        QCOMPARE(shownTexts(), QStringList{"Are you sure to delete the Row number 2"});
        w.reject();
    }

    void aRangeTravelsBetweenEditorsAndFromASpreadsheet()
    {
        TFSet_SDO_Server_Access server(*m_ws, 8);
        server.show();
        QVERIFY(QTest::qWaitForWindowActive(&server));
        setRows(server.grid(0), {serverRow("0x2001"), serverRow("0x2002"), serverRow("0x2003"), serverRow("0x2004")});
        EditorGrid *from = server.grid(0);
        GridModel *fm = from->gridModel();
        // Rows 2..4, Index .. Add Byte1: 3 x 4 cells.
        from->selectionModel()->select(QItemSelection(fm->index(1, 1), fm->index(3, 4)), QItemSelectionModel::ClearAndSelect);
        QTest::keyClick(from, Qt::Key_C, Qt::ControlModifier);
        // Copy writes one line per row, with cells separated by tabs and each line ending in a
        // newline, including the last.
        QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("0x2002\t0\t4\t0\n0x2003\t0\t4\t0\n0x2004\t0\t4\t0\n"));
        server.reject();

        TFSet_SDO_Client_Access client(*m_ws, 8);
        client.show();
        QVERIFY(QTest::qWaitForWindowActive(&client));
        EditorGrid *to = client.grid(1);
        client.setActiveTable(1);
        // Pasting at row 5, Index, fills three rows starting at model row 4 from cell 1 onwards.
        // The ID cell before it and the cells after the pasted four stay empty, and row 8 is
        // untouched.
        to->selectCell(5, 1);                   // Index of row 5: Index, SubIndex, N Byte, Poll Time
        QTest::keyClick(to, Qt::Key_V, Qt::ControlModifier);
        GridModel *tm = to->gridModel();
        QCOMPARE(tm->rows().at(4).mid(0, 6), QStringList({"", "0x2002", "0", "4", "0", ""}));
        QCOMPARE(tm->rows().at(6).mid(0, 6), QStringList({"", "0x2004", "0", "4", "0", ""}));
        QCOMPARE(tm->rows().at(7).at(1), QString());
        QCOMPARE(shownTexts(), QStringList());

        // Lines of a spreadsheet (CR LF) fill the device IDs; one Ctrl+Z takes all of them back.
        QGuiApplication::clipboard()->setText("5\r\n6\r\n7\r\n");
        to->selectCell(5, 0);
        QTest::keyClick(to, Qt::Key_V, Qt::ControlModifier);
        QCOMPARE(tm->cell(4, 0), QStringLiteral("5"));
        QCOMPARE(tm->cell(6, 0), QStringLiteral("7"));
        // The whole paste is one undo step: the IDs are cleared, and the earlier Index paste
        // stays.
        QTest::keyClick(&client, Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(tm->cell(4, 0), QString());
        QCOMPARE(tm->cell(6, 0), QString());
        QCOMPARE(tm->cell(4, 1), QStringLiteral("0x2002"));
        client.reject();
    }

    // Five lines pasted at row 30 of a 32-row table: three fit (model rows 29 to 31), and the
    // other two are dropped with one message.
    void aPastePastTheLastRowStopsThere()
    {
        TFNodeGuard w(*m_ws, 8);
        w.show();
        GridModel *m = w.grid(0)->gridModel();
        QString text;
        for (int i = 0; i < 5; ++i)
            text += QStringLiteral("%1\t100\t3\tn%1\n").arg(i + 1);
        QGuiApplication::clipboard()->setText(text);
        w.grid(0)->selectCell(30, 0);
        QTest::keyClick(w.grid(0), Qt::Key_V, Qt::ControlModifier);
        QCOMPARE(shownTexts(), QStringList{"Paste: 2 row(s) past the last row of the table were not pasted."});
        // The table never grows past its fixed 32 rows.
        QCOMPARE(m->rowCount(), 32);
        QCOMPARE(m->rows().at(29), QStringList({"1", "100", "3", "n1"}));
        QCOMPARE(m->rows().at(31), QStringList({"3", "100", "3", "n3"}));
        QCOMPARE(m->rows().at(28), QStringList({"", "", "", ""}));
        // One paste adds a single entry to the undo stack, however many rows it fills.
        QCOMPARE(w.undoStack()->count(), 1);
        w.reject();
    }

    // Each column of both SDO client tables must be at least as wide as its header text needs; a
    // failure names the header.
    void columnsFitTheirHeaders()
    {
        TFSet_SDO_Client_Access w(*m_ws, 8);
        w.show();
        for (int t = 0; t < 2; ++t) {
            EditorGrid *g = w.grid(t);
            for (int c = 0; c < g->gridModel()->columnCount(); ++c)
                QVERIFY2(g->columnWidth(c) >= g->horizontalHeader()->sectionSizeHint(c),
                         qPrintable(g->gridModel()->headerData(c, Qt::Horizontal, Qt::DisplayRole).toString()));
        }
        w.reject();
    }

    // Header tooltips show the hex format only on columns that accept hex; columns such as N Byte,
    // ID Device and Address Byte1 have none. The header columns here count N° as column 0.
    void hexColumnsSayHowToTypeThem()
    {
        const QString form = QStringLiteral("decimal, or hexadecimal with 0x or $ (8192 = 0x2000 = $2000)");
        auto tip = [](EditorGrid *g, int column) {
            return g->gridModel()->headerData(column, Qt::Horizontal, Qt::ToolTipRole).toString();
        };
        TFSet_SDO_Server_Access server(*m_ws, 8);
        QCOMPARE(tip(server.grid(0), 1), form);       // Index
        QCOMPARE(tip(server.grid(1), 2), form);       // SubIndex
        QCOMPARE(tip(server.grid(0), 3), QString());  // N Byte
        TFSet_SDO_Client_Access client(*m_ws, 8);
        QCOMPARE(tip(client.grid(1), 1), QString());  // ID Device
        QCOMPARE(tip(client.grid(1), 2), form);       // Index
        TFSet_PDO_Access pdo(*m_ws, 8);
        QCOMPARE(tip(pdo.grid(0), 1), form);          // COB-ID
        QCOMPARE(tip(pdo.grid(1), 1), form);
        QCOMPARE(tip(pdo.grid(1), 4), QString());     // Add B1
    }
};

// QTEST_MAIN creates the application object and runs each private slot as a test, with init()
// before each one.
QTEST_MAIN(TestEditorsWindows)
#include "tst_editors_windows.moc"
