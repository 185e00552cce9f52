/*
 * Exercises the CAN frame editors and the windows that map each frame byte into a PROFINET or SNMP
 * area, working on files in a project made fresh for each test. init scripts message boxes and
 * opens a type-0 project. Helpers write ParGen.xml and a receive-frame file through CanFrameFiles,
 * so the windows read what the core writes, and saved results are read back with the same
 * functions. The info-window tests type into byte fields, leave them through EditExit and check
 * refusals by the shown texts. They also cover switching frames, undo and what OK writes, then
 * SNMP area sizes, an empty frame list and which main-window steps exist.
 */
#include <QApplication>
#include <QDir>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QUndoStack>

#include "core/editors/CanFrameFiles.h"
#include "core/shell/LanguageTable.h"
#include "core/shell/Workspace.h"
#include "gui/editors/TFCAN_Rec_Frames.h"
#include "gui/editors/TFCAN_Send_Frame.h"
#include "gui/editors/TF_Rec_Info.h"
#include "gui/editors/TF_Sen_Info.h"
#include "gui/shell/MessageBox.h"
#include "gui/steps/StepWiring.h"
#include "gui/shell/TFMain.h"
#include "support/TestSupport.h"
#include "support/WindowTestSupport.h"

using namespace WindowTestSupport;

namespace {

QLineEdit *edit(QWidget *w, int byte)
{
    // Byte fields are named Edit1 to Edit8, so byte counts from 1.
    return w->findChild<QLineEdit *>(QStringLiteral("Edit%1").arg(byte));
}

// The standard-frame item of the frame-type column, used in every row written here.
const QString A = QStringLiteral("2.0A (11 bits)");

// Types the text into field `byte` as a user would, then leaves the field.
bool typeInto(CanInfoWindow &w, int byte, const QString &text)
{
    QLineEdit *e = edit(&w, byte);
    e->setText(text);
    // setText alone leaves the field unmodified, so it is flagged as typing would; EditExit stands
    // in for leaving the field, and its result says whether the value was taken.
    e->setModified(true);
    return w.EditExit(byte);
}

} // namespace

// Keeps one temporary home for the whole run and a Workspace rebuilt per project, so each test
// gets a new project folder inside the same home.
class TestEditorsCanWindows : public QObject {
    Q_OBJECT

    QTemporaryDir m_home;
    // Rebuilt by project(); file() reads the current one.
    std::unique_ptr<Workspace> m_ws;

    QString file(const QString &name) const { return m_ws->projectFile(name); }

    void project(int type)
    {
        m_ws = std::make_unique<Workspace>(type, m_home.path());
        m_ws->startUp();
        // Project names combine the test function and the type, so folders never clash inside the
        // shared home.
        const QString name = QStringLiteral("P%1_%2").arg(QTest::currentTestFunction()).arg(type);
        QCOMPARE(m_ws->createProject(name), Workspace::CreateResult::Created);
    }

    // Two receive frames (0x100 of three bytes, 0x200 of one) and a 1440-byte output area.
    void twoReceiveFrames()
    {
        // 1440 output bytes sets the receive area, so byte positions 0 to 1439 are allowed.
        QVERIFY(TestSupport::writeFile(file("ParGen.xml"), "<Par_Gen><PROFINET_NB_OUT>1440</PROFINET_NB_OUT></Par_Gen>"));
        QVERIFY(CanFrameFiles::writeRecFrames(file("CAN_Rec_Frames.xml"),
                                              {{"0x100", A, "3", "0", "a"}, {"0x200", A, "1", "0", "b"}}, "1.115"));
    }

private slots:
    void init()
    {
        MessageBox::setScripted(true);
        // Every test starts on a type-0 project; project(34) replaces it where another type is
        // needed.
        project(0);
    }

    void frameWindowsLayout()
    {
        TFCAN_Rec_Frames r(*m_ws, 0);
        QCOMPARE(r.objectName(), QStringLiteral("TFCAN_Rec_Frames"));
        QCOMPARE(r.windowTitle(), QStringLiteral("Receive CAN Frames"));
        GridModel *m = r.grid(0)->gridModel();
        // The receive grid offers 500 rows even when the file is empty.
        QCOMPARE(m->rowCount(), 500);
        QCOMPARE(m->headerText(0), QStringLiteral("Cob-ID"));
        QCOMPARE(m->headerText(3), QStringLiteral("TimeOut"));
        QCOMPARE(m->columns().at(1).items, QStringList({"2.0A (11 bits)", "2.0B (29 bits)"}));

        TFCAN_Send_Frame s(*m_ws, 0);
        QCOMPARE(s.objectName(), QStringLiteral("TFCAN_Send_Frame"));
        QCOMPARE(s.windowTitle(), QStringLiteral("Send CAN Frames"));
        m = s.grid(0)->gridModel();
        QCOMPARE(m->headerText(3), QStringLiteral("RTR"));
        // The RTR column is a check box whose cells read Y or N.
        QCOMPARE(m->columns().at(3).kind, GridColumn::CheckBox);
        QCOMPARE(m->headerText(4), QStringLiteral("Send Frame Type"));
        QCOMPARE(m->columns().at(4).items, QStringList({"On Data Change", "On Timer"}));
        QCOMPARE(m->headerText(5), QStringLiteral("Timer Send"));
    }

    void frameWindowChecksAndSaves()
    {
        TFCAN_Send_Frame w(*m_ws, 27);
        w.show();
        // One blank is a Cob-ID in use, and not a number.
        setRows(w.grid(0), {{"0x10", A, "0", "Y", "On Timer", "100", "m"}, {" ", A, "1", "N", "On Timer", "1", ""}});
        // Row 2's Cob-ID is a single blank, which counts as filled, so OK refuses it instead of
        // treating the row as empty; nothing is written and the window stays open.
        button(&w, "Btn_OK")->click();
        QCOMPARE(shownTexts(), QStringList{"Error row 2!! CAN Cob-Id must be between 0x000 and 0x7FF"});
        QVERIFY(w.isVisible());
        QVERIFY(!QFile::exists(file("CAN_Send_Frames.xml")));

        // 0x7FF is the top of the range in the message, so it passes.
        w.grid(0)->gridModel()->setCell(1, 0, "0x7FF");
        button(&w, "Btn_OK")->click();
        QCOMPARE(shownTexts(), QStringList());
        QCOMPARE(w.result(), int(QDialog::Accepted));
        const auto saved = CanFrameFiles::readSendFrames(file("CAN_Send_Frames.xml"));
        QCOMPARE(saved.rows.size(), 2);
        QCOMPARE(saved.rows.at(0).rtr, QStringLiteral("Y"));
        QCOMPARE(saved.rows.at(1).cobId, QStringLiteral("0x7FF"));
        // The file ends with the version comment the window writes for this type.
        QVERIFY(TestSupport::readFile(file("CAN_Send_Frames.xml")).endsWith("<!--SW_VERSION = 1.000-->\n"));

        // A new row starts as a data frame.
        w.show();
        // Reopened, the row below the two saved ones starts with N in the RTR column.
        QCOMPARE(w.grid(0)->gridModel()->cell(2, 3), QStringLiteral("N"));
    }

    void rowsAfterAnEmptyCobIdAreAskedAbout()
    {
        TFCAN_Rec_Frames w(*m_ws, 0);
        w.show();
        setRows(w.grid(0), {{"1", A, "1", "0", ""}, {"", A, "1", "0", ""}, {"3", A, "1", "0", ""}});
        // Row 2 has an empty Cob-ID between filled rows. No keeps the window open; Yes then saves
        // only the rows before the gap, which is one.
        MessageBox::queueAnswer(QMessageBox::No);
        button(&w, "Btn_OK")->click();
        const QStringList shown = shownTexts();
        QCOMPARE(shown.size(), 1);
        QVERIFY2(shown.first().contains("Row 2"), qPrintable(shown.first()));
        QVERIFY(w.isVisible());
        MessageBox::queueAnswer(QMessageBox::Yes);
        button(&w, "Btn_OK")->click();
        QCOMPARE(CanFrameFiles::readRecFrames(file("CAN_Rec_Frames.xml")).rows.size(), 1);
    }

    void movingRowsWarnsAboutTheMappings()
    {
        twoReceiveFrames();
        // No CAN_Rec_Info.xml exists yet, so changing the row order has no byte mappings to warn
        // about.
        TFCAN_Rec_Frames w(*m_ws, 0);
        // Without an info file nothing is said.
        w.show();
        w.grid(0)->selectCell(1, 0);
        button(&w, "Btn_InsRow")->click();
        w.grid(0)->gridModel()->setCell(0, 0, "0x50");
        w.grid(0)->gridModel()->setCell(0, 1, A);
        w.grid(0)->gridModel()->setCell(0, 2, "1");
        w.grid(0)->gridModel()->setCell(0, 3, "0");
        button(&w, "Btn_OK")->click();
        QCOMPARE(shownTexts(), QStringList());

        // An empty info file now exists, so later row moves concern it.
        QVERIFY(CanFrameFiles::writeInfo(file("CAN_Rec_Info.xml"), true, {}, "1.115"));
        // Values changed in place keep the rows: nothing to say.
        w.show();
        w.grid(0)->gridModel()->setCell(0, 4, "renamed");
        button(&w, "Btn_OK")->click();
        QCOMPARE(shownTexts(), QStringList());

        w.show();
        w.grid(0)->selectCell(1, 0);
        // Deleting asks first; Yes confirms it.
        MessageBox::queueAnswer(QMessageBox::Yes);
        button(&w, "Btn_DelRow")->click();
        // Drops the delete question so only the warning from OK is counted below.
        shownTexts();
        button(&w, "Btn_OK")->click();
        const QStringList shown = shownTexts();
        QCOMPARE(shown.size(), 1);
        // The warning names the info file but does not stop the save.
        QVERIFY2(shown.first().contains("CAN_Rec_Info.xml") && shown.first().contains("review"), qPrintable(shown.first()));
        QCOMPARE(w.result(), int(QDialog::Accepted));
    }

    void infoWindowShowsTheSelectedFrame()
    {
        twoReceiveFrames();
        TF_Rec_Info w(*m_ws, 0);
        w.show();
        QCOMPARE(shownTexts(), QStringList());
        auto *list = w.findChild<QListWidget *>("ListBox1");
        QCOMPARE(list->count(), 2);
        QCOMPARE(list->item(0)->text(), QStringLiteral("0x100"));
        QCOMPARE(list->currentRow(), 0);
        QCOMPARE(w.areaSize(), 1440);
        // Frame 0x100 has three bytes: panels 1 to 3 are enabled, the rest show the not-in-use
        // label, and every field starts as none.
        for (int k = 1; k <= 8; ++k) {
            auto *panel = w.findChild<QWidget *>(QStringLiteral("Panel%1").arg(k));
            auto *notInUse = w.findChild<QLabel *>(QStringLiteral("L_Not_In_Use%1").arg(k));
            QCOMPARE(panel->isEnabled(), k <= 3);
            QCOMPARE(notInUse->isVisible(), k > 3);
            QCOMPARE(edit(&w, k)->text(), QStringLiteral("none"));
        }
        QCOMPARE(w.findChild<QLabel *>("L_Of1")->text(), QStringLiteral("of PROFINET"));
        QCOMPARE(w.findChild<QLabel *>("L_Byte2")->text(), QStringLiteral("Byte 2 of frame CAN go to byte"));

        // A value outside the area is refused and the stored value stays.
        QVERIFY(!typeInto(w, 1, "1440"));
        QCOMPARE(shownTexts(), QStringList{"Error Byte 1!! Value have to be between 0 to 1439 or none"});
        // An unset position is stored as 65535 and shown as none; the refused 1440 did not change
        // it.
        QCOMPARE(w.frames().at(0).position[0], 65535);
        QVERIFY(typeInto(w, 1, "1439"));
        // Blanks around a number are trimmed; None is accepted in any letter case.
        QVERIFY(typeInto(w, 2, " 7 "));
        QCOMPARE(edit(&w, 2)->text(), QStringLiteral("7"));
        QVERIFY(typeInto(w, 3, "None"));
        QCOMPARE(shownTexts(), QStringList());

        // Switching frames keeps what was entered.
        list->setCurrentRow(1);
        // Frame 0x200 has one byte, so panel 2 is off.
        QVERIFY(!w.findChild<QWidget *>("Panel2")->isEnabled());
        QVERIFY(typeInto(w, 1, "3"));
        list->setCurrentRow(0);
        QCOMPARE(edit(&w, 1)->text(), QStringLiteral("1439"));

        // A refused field holds the frame until it passes: the refusal is not shown twice.
        edit(&w, 2)->setText("x");
        edit(&w, 2)->setModified(true);
        QVERIFY(!w.EditExit(2));
        QCOMPARE(shownTexts().size(), 1);
        list->setCurrentRow(1);
        // While a field is refused the list does not move to another frame, and no second box
        // appears.
        QCOMPARE(list->currentRow(), 0);
        QCOMPARE(shownTexts(), QStringList());
        // An empty field is accepted and clears byte 2.
        QVERIFY(typeInto(w, 2, ""));

        // Undo goes back one stored value, showing its frame.
        QVERIFY(w.undoStack()->canUndo());
        // One undo reverts only the last stored change, the cleared byte 2, back to 7.
        w.undoStack()->undo();
        QCOMPARE(w.frames().at(0).position[1], 7);
        QCOMPARE(edit(&w, 2)->text(), QStringLiteral("7"));

        button(&w, "Btn_OK")->click();
        QCOMPARE(shownTexts(), QStringList());
        QCOMPARE(w.result(), int(QDialog::Accepted));
        // Saved: 1439 and 7 stay, byte 3 went to none as 65535, and frame 0x200 keeps the 3 typed
        // before the switches.
        const CanInfoLoad saved = CanFrameFiles::loadInfo(file("CAN_Rec_Frames.xml"), file("CAN_Rec_Info.xml"), true);
        QCOMPARE(saved.frames.at(0).position[0], 1439);
        QCOMPARE(saved.frames.at(0).position[1], 7);
        QCOMPARE(saved.frames.at(0).position[2], 65535);
        QCOMPARE(saved.frames.at(1).position[0], 3);
    }

    // A value typed and refused, then a click on another frame: the click takes the keyboard
    // from the field (the refusal is shown), and the list stays on the frame the fields show,
    // highlight and all, with the refused text kept for correcting. Once mended, the click moves
    // and the fields follow.
    void infoDetailAlwaysShowsTheSelectedFrame()
    {
        twoReceiveFrames();
        TF_Rec_Info w(*m_ws, 0);
        w.show();
        QApplication::setActiveWindow(&w);
        QVERIFY(QTest::qWaitForWindowActive(&w));
        auto *list = w.findChild<QListWidget *>("ListBox1");
        auto clickFrame = [list](int row) {
            // A real click in the list viewport, so focus leaves the field as it would for a user;
            // processEvents lets the refusal and selection handling run.
            QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(list->item(row)).center());
            QCoreApplication::processEvents();
        };
        auto selectedRows = [list] {
            QList<int> rows;
            for (const QListWidgetItem *item : list->selectedItems())
                rows << list->row(item);
            return rows;
        };
        QLineEdit *first = edit(&w, 1);
        first->setFocus();
        first->selectAll();
        QTest::keyClicks(first, "2000");
        clickFrame(1);
        QCOMPARE(shownTexts(), QStringList{"Error Byte 1!! Value have to be between 0 to 1439 or none"});
        QCOMPARE(list->currentRow(), 0);
        QCOMPARE(selectedRows(), QList<int>{0});
        QCOMPARE(first->text(), QStringLiteral("2000"));
        // The refused text stays in the field and keeps the keyboard, so it can be corrected in
        // place.
        QVERIFY(w.findChild<QWidget *>("Panel3")->isEnabled());   // still the three-byte frame
        QCOMPARE(QApplication::focusWidget(), first);

        first->selectAll();
        QTest::keyClicks(first, "12");
        clickFrame(1);
        QCOMPARE(shownTexts(), QStringList());
        QCOMPARE(list->currentRow(), 1);
        QCOMPARE(selectedRows(), QList<int>{1});
        QVERIFY(!w.findChild<QWidget *>("Panel2")->isEnabled());   // the one-byte frame
        // Once 12 is accepted the click moves; the one-byte frame shows none in byte 1 while frame
        // 0 keeps 12.
        QCOMPARE(first->text(), QStringLiteral("none"));
        QCOMPARE(w.frames().at(0).position[0], 12);
        w.reject();
    }

    void infoReceiveRefusesOverlapsAndOutOfAreaPositions()
    {
        twoReceiveFrames();
        // What a hand edit or a smaller area leaves behind is shown, and OK refuses it.
        QVERIFY(CanFrameFiles::writeInfo(file("CAN_Rec_Info.xml"), true,
                                         {{"0x100", 3, {1, 2, 3}}, {"0x200", 1, {1500}}}, "1.115"));
        const QByteArray before = TestSupport::readFile(file("CAN_Rec_Info.xml"));
        TF_Rec_Info w(*m_ws, 0);
        w.show();
        // Frame 0 is selected first; OK finds 1500 in frame 1, outside 0 to 1439, and moves the
        // selection there to show it.
        w.selectFrame(0);
        button(&w, "Btn_OK")->click();
        QCOMPARE(shownTexts(), QStringList{"Error Byte 1!! Value have to be between 0 to 1439 or none"});
        QCOMPARE(w.selectedFrame(), 1);
        QCOMPARE(edit(&w, 1)->text(), QStringLiteral("1500"));
        QVERIFY(w.isVisible());

        // 3 is inside the area, but 0x100 already uses position 3 in its byte 3, so OK reports the
        // clash naming both frames.
        QVERIFY(typeInto(w, 1, "3"));
        button(&w, "Btn_OK")->click();
        QCOMPARE(shownTexts(),
                 QStringList{"Error!! The Byte 3 is used in COB ID 0x200 in Byte 1 and in COB ID 0x100 in Byte 3"});
        QVERIFY(w.isVisible());
        // A refused OK leaves the file as it was, and so does Cancel.
        QCOMPARE(TestSupport::readFile(file("CAN_Rec_Info.xml")), before);

        button(&w, "Btn_Cancel")->click();
        QCOMPARE(w.result(), int(QDialog::Rejected));
        QCOMPARE(TestSupport::readFile(file("CAN_Rec_Info.xml")), before);
    }

    void infoSendAllowsOneSourceForSeveralBytes()
    {
        QVERIFY(CanFrameFiles::writeSendFrames(file("CAN_Send_Frames.xml"),
                                               {CanSendFrameRow::fromCells({"1", A, "2", "N", "On Timer", "1", ""}),
                                                CanSendFrameRow::fromCells({"2", A, "0", "N", "On Timer", "1", ""})},
                                               "1.115"));
        TF_Sen_Info w(*m_ws, 0);
        w.show();
        QCOMPARE(w.windowTitle(), QStringLiteral("Send CAN Frames Info"));
        QCOMPARE(w.areaSize(), 1439);  // no ParGen.xml
        // Bytes 1 and 2 both take position 4; the send side accepts this where the receive side
        // reports a clash.
        QVERIFY(typeInto(w, 1, "4"));
        QVERIFY(typeInto(w, 2, "4"));
        // Dimension 0: all eight bytes not in use.
        w.selectFrame(1);
        QVERIFY(!w.findChild<QWidget *>("Panel1")->isEnabled());
        QVERIFY(w.findChild<QLabel *>("L_Not_In_Use1")->isVisible());
        button(&w, "Btn_OK")->click();
        QCOMPARE(shownTexts(), QStringList());
        QCOMPARE(w.result(), int(QDialog::Accepted));
        const QByteArray saved = TestSupport::readFile(file("CAN_Send_Info.xml"));
        // Both frames are written, the dimension-0 one too; unused bytes are stored as 65535.
        QCOMPARE(saved.count("<row "), 2);
        QVERIFY(saved.contains("<row B1=\"4\" B2=\"4\" B3=\"65535\""));
    }

    void infoWindowReportsAFrameFileItCannotUse()
    {
        QVERIFY(TestSupport::writeFile(file("CAN_Rec_Frames.xml"),
                                       "<PROFINET_to_Receive_CAN><Receive_Frames><row Cob_Id=\"0x1\" Dimension=\"9\"/>"
                                       "<row Cob_Id=\"0x2\" Dimension=\"2\"/></Receive_Frames></PROFINET_to_Receive_CAN>"));
        // Frame 0x1 has dimension 9, more than eight bytes, so the window reports its row and
        // disables every panel while it is selected; frame 0x2 with two bytes still works.
        TF_Rec_Info w(*m_ws, 0);
        w.show();
        const QStringList shown = shownTexts();
        QCOMPARE(shown.size(), 1);
        QVERIFY2(shown.first().contains("CAN_Rec_Frames.xml: row 1"), qPrintable(shown.first()));
        QCOMPARE(w.selectedFrame(), 0);
        for (int k = 1; k <= 8; ++k)
            QVERIFY(!w.findChild<QWidget *>(QStringLiteral("Panel%1").arg(k))->isEnabled());
        w.selectFrame(1);
        QVERIFY(w.findChild<QWidget *>("Panel2")->isEnabled());
    }

    void snmpTypesMapIntoTheSnmpArea()
    {
        // Type 34 maps into an SNMP area of 1024 bytes, so 1024 is one past the end.
        project(34);
        QVERIFY(CanFrameFiles::writeRecFrames(file("CAN_Rec_Frames.xml"), {{"0x1", A, "1", "0", ""}}, "1.000"));
        TF_Rec_Info w(*m_ws, 34);
        w.show();
        QCOMPARE(w.areaSize(), 1024);
        QCOMPARE(w.findChild<QLabel *>("L_Of1")->text(), QStringLiteral("of SNMP"));
        QVERIFY(!typeInto(w, 1, "1024"));
        QCOMPARE(shownTexts(), QStringList{"Error Byte 1!! Value have to be between 0 to 1023 or none"});
        TF_Sen_Info s(*m_ws, 15);
        // Type 15's send window also labels its bytes as SNMP.
        QCOMPARE(s.findChild<QLabel *>("L_Of8")->text(), QStringLiteral("of SNMP"));
    }

    void emptyFrameListDisablesEveryByte()
    {
        TF_Sen_Info w(*m_ws, 0);
        w.show();
        QCOMPARE(w.findChild<QListWidget *>("ListBox1")->count(), 0);
        for (int k = 1; k <= 8; ++k)
            QVERIFY(!w.findChild<QWidget *>(QStringLiteral("Panel%1").arg(k))->isEnabled());
        button(&w, "Btn_OK")->click();
        // With no frames OK still writes an info file: an empty root and the version comment.
        QCOMPARE(TestSupport::readFile(file("CAN_Send_Info.xml")), QByteArray("<Send_Frames_Info/>\n<!--SW_VERSION = 1.115-->\n"));
    }

    void stepsOfTheCanTypes()
    {
        for (int type : {0, 15}) {
            QTemporaryDir home;
            TFMain main(type, home.path());
            wireSteps(main);
            // Both CAN types must expose all four CAN steps after wiring.
            for (Step s : {Step::CanRecFrame, Step::CanRecInfo, Step::CanSendFrame, Step::CanSendInfo})
                QVERIFY(main.hasStepAction(s));
        }
    }
};

QTEST_MAIN(TestEditorsCanWindows)
#include "tst_editors_can_windows.moc"
