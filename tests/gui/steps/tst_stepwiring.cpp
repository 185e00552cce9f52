/*
 * Builds the main window for a device type over a temporary home folder, applies wireSteps to
 * connect its step buttons, and checks what each click does. A modal window is caught by a
 * zero-delay QTimer::singleShot queued before the click. It fires inside that window's own event
 * loop, records which widget is modal and rejects it so click() can return. Message and file
 * dialogs run scripted: their answers are queued beforehand and their shown texts are taken back
 * afterwards.
 */
#include <QApplication>
#include <QDir>
#include <QDialog>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include "core/shell/VariantCatalogue.h"
#include "gui/shell/FileDialogs.h"
#include "gui/shell/MessageBox.h"
#include "support/TestSupport.h"
#include "gui/steps/StepWiring.h"
#include "gui/shell/TFMain.h"

// The program's own wiring: every step whose window is part of this build opens it.
class TestStepWiring : public QObject {
    Q_OBJECT
private slots:
    // The file dialogs are scripted only in the slots that need them and switched back off at the
    // end of those slots.
    void init() { MessageBox::setScripted(true); }

    // Each row pairs a device type number with a button object name and the name of the window it
    // should open. The same button can open different windows under different types, as the
    // set-access rows for 4, 11 and 19 show.
    void wiredStepsOpenTheirWindows_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<QString>("button");
        QTest::addColumn<QString>("window");
        QTest::newRow("8 communication") << 8 << "Btn_Prm_Gen" << "TFParGen";
        QTest::newRow("8 sdo server") << 8 << "Btn_SDO_Server_CANopen" << "TFSet_SDO_Server_Access";
        QTest::newRow("8 sdo client") << 8 << "Btn_SDO_Client_CANopen" << "TFSet_SDO_Client_Access";
        QTest::newRow("8 pdo") << 8 << "Btn_PDO_CANopen" << "TFSet_PDO_Access";
        QTest::newRow("8 node guard") << 8 << "Btn_NodeGuard_CANopen" << "TFNodeGuard";
        QTest::newRow("8 restart") << 8 << "Btn_ReStart_Devices_CANopen" << "TFReStart_Devices";
        QTest::newRow("8 profinet xml") << 8 << "Btn_PROFINET_XML" << "TFProfinetFileName";
        QTest::newRow("24 sdo server") << 24 << "Btn_SDO_Server_CANopen" << "TFSet_SDO_Server_Access";
        QTest::newRow("8 update device") << 8 << "Btn_CreateBin" << "TFBootTCP";
        QTest::newRow("24 update device") << 24 << "Btn_CreateBin" << "TFBootTCP";
        QTest::newRow("2004 communication") << 2004 << "Btn_Prm_Gen" << "TFParGen";
        QTest::newRow("1 network") << 1 << "Btn_DNet_Net" << "TFDNet";
        QTest::newRow("1 offsets") << 1 << "Btn_DNet_Offset" << "TFDefOffset";
        QTest::newRow("1 update device") << 1 << "Btn_CreateBin" << "TFBootTCP";
        QTest::newRow("6 j1939 receive") << 6 << "Btn_J1939_Rec_Frame" << "TFReceiveJ1939";
        QTest::newRow("14 j1939 send") << 14 << "Btn_J1939_Send_Frame" << "TFTransmitJ1939";
        QTest::newRow("32 j1939 send") << 32 << "Btn_J1939_Send_Frame" << "TFTransmitJ1939";
        QTest::newRow("7 nmea receive") << 7 << "Btn_NMEA_Rec_Frame" << "TFReceiveNMEA";
        QTest::newRow("28 nmea send") << 28 << "Btn_NMEA_Send_Frame" << "TFTransmitNMEA";
        QTest::newRow("33 snmp access") << 33 << "Btn_SNMP_Trap" << "TFSNMP_Trap_Access";
        QTest::newRow("15 snmp access") << 15 << "Btn_SNMP_Trap" << "TFSNMP_Trap_Access";
        QTest::newRow("22 dmx default values") << 22 << "Btn_DMX_Default" << "TFDMXDefVal";
        QTest::newRow("29 dmx default values") << 29 << "Btn_DMX_Default" << "TFDMXDefVal";
        QTest::newRow("4 set access") << 4 << "Btn_ModM_SetAccess" << "TFSetAccess";
        QTest::newRow("11 set access") << 11 << "Btn_ModM_SetAccess" << "TFModbus_TCP_Master_Set_Access";
        QTest::newRow("19 set access") << 19 << "Btn_ModM_SetAccess" << "TFModbus_TCP_Master_Set_Access";
    }
    void wiredStepsOpenTheirWindows()
    {
        QFETCH(int, type);
        QFETCH(QString, button);
        QFETCH(QString, window);
        QTemporaryDir home;
        TFMain main(type, home.path());
        wireSteps(main);
        // show comes before the visibility check, since a child widget reports isVisible only once
        // its window is shown.
        main.show();
        auto *btn = main.findChild<QPushButton *>(button);
        QVERIFY(btn);
        QVERIFY(btn->isVisible());
        QVERIFY(btn->isEnabled());

        // Without a project nothing opens.
        btn->click();
        auto shown = MessageBox::takeShown();
        QCOMPARE(shown.size(), 1);
        // The Workspace has no project yet, so the click shows only this one error box and opens
        // no window.
        QCOMPARE(shown.first().text, QStringLiteral("Error! Project not Valid"));

        // The project is made through the window's own Workspace, so the step sees it on the next
        // click.
        QCOMPARE(main.workspace().createProject("P"), Workspace::CreateResult::Created);
        QString opened;
        // The catcher is queued before the click and fires while the opened window runs its modal
        // loop. If the click opens nothing, opened stays empty and the comparison fails.
        QTimer::singleShot(0, this, [&opened] {
            if (QWidget *w = QApplication::activeModalWidget()) {
                // The window is named by its objectName. It falls back to the class name when that
                // is empty or when the modal widget is not a QDialog.
                opened = w->objectName().isEmpty() ? QString::fromLatin1(w->metaObject()->className())
                                                   : w->objectName();
                if (opened.isEmpty() || !w->inherits("QDialog"))
                    opened = QString::fromLatin1(w->metaObject()->className());
                // Rejecting ends the modal loop, so btn->click() returns to the test.
                static_cast<QDialog *>(w)->reject();
            }
        });
        btn->click();
        QCOMPARE(opened, window);
    }

    // A step's window is made once and opened again on each click (what it was left with is
    // reloaded as it shows).
    void aStepOpensTheSameWindowEachTime()
    {
        QTemporaryDir home;
        TFMain main(8, home.path());
        wireSteps(main);
        QCOMPARE(main.workspace().createProject("P"), Workspace::CreateResult::Created);
        QList<QWidget *> opened;
        for (int i = 0; i < 2; ++i) {
            // A fresh catcher is queued before each of the two clicks, and each one must find a
            // modal QDialog.
            QTimer::singleShot(0, this, [&opened] {
                if (auto *w = qobject_cast<QDialog *>(QApplication::activeModalWidget())) {
                    opened << w;
                    w->reject();
                }
            });
            main.stepButton(Step::SdoServer)->click();
        }
        QCOMPARE(opened.size(), 2);
        // The second click yields the same pointer as the first, so the window is reused rather
        // than rebuilt.
        QCOMPARE(opened.at(1), opened.at(0));
        // Only one child of that name exists under main, confirming no second copy was made.
        QCOMPARE(main.findChildren<QDialog *>(QStringLiteral("TFSet_SDO_Server_Access")).size(), 1);
    }

    void edsStepWritesThePickedFile()
    {
        QTemporaryDir home;
        TFMain main(8, home.path());
        wireSteps(main);
        QCOMPARE(main.workspace().createProject("P"), Workspace::CreateResult::Created);
        // In scripted mode the save dialog returns the queued path instead of asking.
        FileDialogs::setScripted(true);
        FileDialogs::queueSavePath(home.filePath("out.eds"));
        main.findChild<QPushButton *>("Btn_CANopen_EDS")->click();
        QVERIFY(MessageBox::takeShown().isEmpty());
        // The dialog suggests the name the file carries.
        QCOMPARE(FileDialogs::lastSuggestedName(), QStringLiteral("PROFINET_CANopen.eds"));
        const QByteArray eds = TestSupport::readFile(home.filePath("out.eds"));
        // The written EDS uses CRLF line ends, as its section header shows.
        QVERIFY(eds.contains("[FileInfo]\r\n"));

        // Cancelled dialog: nothing written, nothing said.
        FileDialogs::queueSavePath(QString());
        main.findChild<QPushButton *>("Btn_CANopen_EDS")->click();
        QVERIFY(MessageBox::takeShown().isEmpty());
        FileDialogs::setScripted(false);
    }

    // "SNMP MIB": the picked file is written; an existing one is replaced only after Yes.
    void mibStepWritesThePickedFile()
    {
        QTemporaryDir home;
        TFMain main(33, home.path());
        wireSteps(main);
        QCOMPARE(main.workspace().createProject("P"), Workspace::CreateResult::Created);
        FileDialogs::setScripted(true);
        const QString path = home.filePath("out.mib");
        FileDialogs::queueSavePath(path);
        main.findChild<QPushButton *>("Btn_SNMP_MIB")->click();
        QVERIFY(MessageBox::takeShown().isEmpty());
        // The new file starts with the MIB header line, again with CRLF endings.
        QVERIFY(TestSupport::readFile(path).startsWith("TORNAV-GATEWAY-MIB DEFINITIONS ::= BEGIN\r\n"));

        // The file is overwritten with known bytes so that a refused overwrite can be seen to
        // leave them.
        TestSupport::writeFile(path, "old");
        FileDialogs::queueSavePath(path);
        // No is queued for the overwrite question, so the file must still hold "old".
        MessageBox::queueAnswer(QMessageBox::No);
        main.findChild<QPushButton *>("Btn_SNMP_MIB")->click();
        const auto shown = MessageBox::takeShown();
        QCOMPARE(shown.size(), 1);
        QCOMPARE(shown.first().text, QStringLiteral("File already exists. Do you want to overwrite?"));
        QCOMPARE(TestSupport::readFile(path), QByteArray("old"));

        // A Description the MIB cannot name is refused with its message; nothing is written.
        TestSupport::writeFile(main.workspace().projectFile("SNMP_Trap.xml"),
                               R"(<SNMP_Trap><SNMP_Trap_Read><row Enable="Y" Description="data"/></SNMP_Trap_Read></SNMP_Trap>)");
        FileDialogs::queueSavePath(path);
        // Yes is queued here so the file is left untouched by the row check, not by the overwrite
        // answer.
        MessageBox::queueAnswer(QMessageBox::Yes);
        main.findChild<QPushButton *>("Btn_SNMP_MIB")->click();
        // last() skips the overwrite question shown before the refusal; the refusal names the
        // table and the row number.
        QVERIFY(MessageBox::takeShown().last().text.startsWith("SNMP Read row 1: "));
        QCOMPARE(TestSupport::readFile(path), QByteArray("old"));
        FileDialogs::setScripted(false);
    }

    void updateDeviceAfterAFailedCompileOpensNothing()
    {
        // A variable without its data size stops the compile: the message names it and no window opens.
        QTemporaryDir home;
        // Type 10 is used with an M_Bus.xml holding one enabled variable that has no Dim
        // attribute.
        TFMain main(10, home.path());
        wireSteps(main);
        QCOMPARE(main.workspace().createProject("P"), Workspace::CreateResult::Created);
        QVERIFY(TestSupport::writeFile(home.filePath("PROJECTS/P/M_Bus.xml"),
                                       "<M-Bus_Network><Nodo><Variabile Enable=\"1\" Type=\"0\" Fun_Field=\"0\"/></Nodo></M-Bus_Network>"));
        bool opened = false;
        // If no modal window runs an event loop during the click, this catcher cannot run before
        // opened is checked.
        QTimer::singleShot(0, this, [&opened] {
            if (QWidget *w = QApplication::activeModalWidget()) {
                opened = true;
                static_cast<QDialog *>(w)->reject();
            }
        });
        main.findChild<QPushButton *>("Btn_CreateBin")->click();
        QVERIFY(!opened);
        const auto shown = MessageBox::takeShown();
        QCOMPARE(shown.size(), 1);
        QVERIFY2(shown.first().text.contains("\"Dim\""), qPrintable(shown.first().text));
        // The project's bin folder stays empty, so the failed compile wrote no output.
        QVERIFY(QDir(home.filePath("PROJECTS/P/bin")).isEmpty());
    }

    void type24HasNoNodeGuardWindow()
    {
        QTemporaryDir home;
        TFMain main(24, home.path());
        wireSteps(main);
        // hasStepAction reports whether wireSteps gave a step an action. Under type 24, node guard
        // and restart have none, while PDO access does.
        QVERIFY(!main.hasStepAction(Step::NodeGuard));
        QVERIFY(!main.hasStepAction(Step::ReStart));
        QVERIFY(main.hasStepAction(Step::PdoAccess));
    }
};

QTEST_MAIN(TestStepWiring)
#include "tst_stepwiring.moc"
