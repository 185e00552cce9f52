/*
 * Drives the Ethernet firmware-update dialog TFBootTCP through Qt Test, with MessageBox in
 * scripted mode so that messages are collected by takeShown instead of being shown. Each test
 * builds a Workspace in a temporary home folder, calls startUp, and then constructs the window for
 * a device number and shows it. The window reads the last address from ws.settings() and writes it
 * back there. The tests follow the dialog's two pages: first the address page, with four octet
 * boxes and a ping test, and then, after Next, the options page. There the Update button starts an
 * updater through window.launcher(), and the exit is reported as a message. The helpers find
 * controls by object name.
 */
#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QProgressDialog>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include "../../core/update/StandInUpdater.h"
#include "core/shell/LanguageTable.h"
#include "core/shell/Workspace.h"
#include "core/update/PingTest.h"
#include "core/update/UpdaterLaunch.h"
#include "gui/shell/LanguageRegistry.h"
#include "gui/shell/MessageBox.h"
#include "gui/update/TFBootTCP.h"
#include "gui/update/UpdateDeviceStep.h"
#include <QTimer>

namespace {

// Looks up a descendant by object name; when none has that name it logs a warning naming the
// control and returns nullptr.
template <typename T>
T *child(QWidget &w, const char *name)
{
    T *c = w.findChild<T *>(QLatin1String(name));
    if (!c)
        qWarning("no control %s", name);
    return c;
}

// Reads the boxes in the order E_IP1 to E_IP4, giving for example {"192", "168", "2", "205"} for
// the default address.
QStringList boxes(QWidget &w)
{
    QStringList list;
    for (const char *n : {"E_IP1", "E_IP2", "E_IP3", "E_IP4"})
        list << child<QLineEdit>(w, n)->text();
    return list;
}

// Replaces each box's text by selecting all and typing the octet, so the window gets real key
// events rather than a setText; octets must hold at least four entries.
void setBoxes(QWidget &w, const QStringList &octets)
{
    const char *names[4] = {"E_IP1", "E_IP2", "E_IP3", "E_IP4"};
    for (int i = 0; i < 4; ++i) {
        QLineEdit *e = child<QLineEdit>(w, names[i]);
        e->selectAll();
        QTest::keyClicks(e, octets.at(i));
    }
}

} // namespace

class TestUpdateWindow : public QObject {
    Q_OBJECT
private slots:
    // Runs before every test. Scripted mode keeps message boxes from blocking, and the takeShown
    // call discards messages left by the previous test, so each test's message counts start at
    // zero.
    void init()
    {
        MessageBox::setScripted(true);
        MessageBox::takeShown();
    }

    // Checks the captions and fixed size for device 8, which page is visible, the defaults, how a
    // language change is applied again, and how other device numbers change the address caption
    // and the code label's font size.
    void captionsAndPages()
    {
        QTemporaryDir home;
        Workspace ws(8, home.path());
        ws.startUp();
        TFBootTCP window(ws, 8);
        window.show();
        QCOMPARE(window.windowTitle(), QStringLiteral("Update Firmware from Etherner (UDP)"));
        QCOMPARE(child<QLabel>(window, "L_SW_Code")->text(), QStringLiteral("CFG5108"));
        QCOMPARE(child<QLabel>(window, "L_SW_Desc")->text(), QStringLiteral("Update Firmware from Etherner (UDP)"));
        QCOMPARE(child<QLabel>(window, "L_IP_Address")->text(), QStringLiteral("Insert the IP Address of GW5108"));
        QCOMPARE(child<QLabel>(window, "L_Ping")->text(), QStringLiteral("Check the Connection the device"));
        QCOMPARE(child<QPushButton>(window, "Btn_Ping")->text(), QStringLiteral("Ping"));
        QCOMPARE(child<QPushButton>(window, "Btn_Cancel")->text(), QStringLiteral("Cancel"));
        QCOMPARE(child<QPushButton>(window, "Btn_Next")->text(), QStringLiteral("Next"));
        QCOMPARE(child<QLabel>(window, "L_Options")->text(), QStringLiteral("Update Device Options"));
        QCOMPARE(child<QCheckBox>(window, "CB_Firmware")->text(), QStringLiteral("Firmware"));
        QCOMPARE(child<QCheckBox>(window, "CB_Read_Firm")->text(), QStringLiteral("Read Firmware when finish"));
        QCOMPARE(child<QCheckBox>(window, "CB_Conf")->text(), QStringLiteral("Project"));
        QCOMPARE(child<QCheckBox>(window, "CB_Read_Conf")->text(), QStringLiteral("Read Project when finish"));
        QCOMPARE(child<QPushButton>(window, "Btn_Update")->text(), QStringLiteral("Execute update firmware"));
        QCOMPARE(window.size(), QSize(350, 233));

        // The address page is shown, the options page hidden; all four boxes are ticked.
        for (const char *n : {"L_IP_Address", "E_IP1", "E_IP4", "Label2", "L_Ping", "Btn_Ping", "Btn_Cancel", "Btn_Next"})
            QVERIFY2(child<QWidget>(window, n)->isVisible(), n);
        for (const char *n : {"L_Options", "CB_Firmware", "CB_Read_Conf", "Btn_Update"})
            QVERIFY2(!child<QWidget>(window, n)->isVisible(), n);
        for (const char *n : {"CB_Firmware", "CB_Read_Firm", "CB_Conf", "CB_Read_Conf"})
            QVERIFY(child<QCheckBox>(window, n)->isChecked());
        // The default last address.
        QCOMPARE(boxes(window), QStringList({"192", "168", "2", "205"}));

        // A language switch re-applies the captions.
        Lang::active().setText(73, "Prova");
        // The edited table entry reaches the open window through Change_Language; the short
        // caption fits the button, so no tooltip is set.
        LanguageRegistry::Change_Language();
        QCOMPARE(child<QPushButton>(window, "Btn_Ping")->text(), QStringLiteral("Prova"));
        QCOMPARE(child<QPushButton>(window, "Btn_Ping")->toolTip(), QString());
        // A caption longer than its fixed-width button is cut at its end, whole in the tooltip.
        const QString longPing = QStringLiteral("Verbindung zum Gerät prüfen");
        Lang::active().setText(73, longPing);
        LanguageRegistry::Change_Language();
        const QPushButton *ping = child<QPushButton>(window, "Btn_Ping");
        // The cut caption ends with U+2026, its remaining text is a prefix of the full caption,
        // and more than four characters must remain, so a cut down to the ellipsis alone fails.
        QVERIFY2(ping->text().endsWith(QChar(0x2026)) && longPing.startsWith(ping->text().chopped(1)) && ping->text().size() > 4,
                 qPrintable(ping->text()));
        // The cut text must also fit inside the button's width, measured with the button's own
        // font.
        QVERIFY(ping->fontMetrics().horizontalAdvance(ping->text()) < ping->width());
        QCOMPARE(ping->toolTip(), longPing);
        // Lang::active() is shared by the whole process, so the caption is set back before the
        // remaining checks and the later tests.
        Lang::active().setText(73, "Ping");
        LanguageRegistry::Change_Language();

        // Devices 1018 and 2004 put their own names into the address caption, and device 2004 also
        // gets a smaller code font than device 8 (18 points against 24).
        TFBootTCP oem(ws, 1018);
        QCOMPARE(child<QLabel>(oem, "L_IP_Address")->text(), QStringLiteral("Insert the IP Address of QRM-410 Desktop"));
        TFBootTCP oem2(ws, 2004);
        QCOMPARE(child<QLabel>(oem2, "L_IP_Address")->text(), QStringLiteral("Insert the IP Address of PX-485PN-5191"));
        QCOMPARE(child<QLabel>(oem2, "L_SW_Code")->font().pointSize(), 18);
        QCOMPARE(child<QLabel>(window, "L_SW_Code")->font().pointSize(), 24);
    }

    // In these rows, any stored text that is not four dot-separated numbers from 0 to 255 fills
    // every box with "0"; blanks around the dots are accepted.
    void lastAddressFillsBoxes_data()
    {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QStringList>("expected");
        QTest::newRow("blanks around the dots") << "10 . 1 . 2 . 3" << QStringList{"10", "1", "2", "3"};
        QTest::newRow("three parts") << "10.1.2" << QStringList{"0", "0", "0", "0"};
        QTest::newRow("octet too big") << "10.1.2.300" << QStringList{"0", "0", "0", "0"};
        QTest::newRow("empty") << "" << QStringList{"0", "0", "0", "0"};
    }

    // The address is written into the settings before the window exists, so the boxes are filled
    // from the stored text.
    void lastAddressFillsBoxes()
    {
        QFETCH(QString, stored);
        QFETCH(QStringList, expected);
        QTemporaryDir home;
        Workspace ws(8, home.path());
        ws.startUp();
        ws.settings().ipAddress = stored;
        TFBootTCP window(ws, 8);
        window.show();
        QCOMPARE(boxes(window), expected);
    }

    // Typing "." in a box is swallowed and moves focus to the next box; the window must be active
    // for focusWidget to follow this, hence the wait for activation.
    void dotMovesToNextBox()
    {
        QTemporaryDir home;
        Workspace ws(8, home.path());
        ws.startUp();
        TFBootTCP window(ws, 8);
        window.show();
        QApplication::setActiveWindow(&window);
        QVERIFY(QTest::qWaitForWindowActive(&window));
        QLineEdit *e1 = child<QLineEdit>(window, "E_IP1");
        QLineEdit *e4 = child<QLineEdit>(window, "E_IP4");
        e1->setFocus();
        e1->clear();
        QTest::keyClicks(e1, "10.");
        QCOMPARE(e1->text(), QStringLiteral("10"));
        QCOMPARE(QApplication::focusWidget(), child<QWidget>(window, "E_IP2"));
        QTest::keyClicks(QApplication::focusWidget(), "1.");
        QCOMPARE(QApplication::focusWidget(), child<QWidget>(window, "E_IP3"));
        QTest::keyClicks(QApplication::focusWidget(), "2.");
        // The cast is there because QCOMPARE needs both operands of one type, and e4 is a
        // QLineEdit pointer.
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget *>(e4));
        // A "." after the last octet is not entered.
        e4->clear();
        // E_IP4 has no next box, so its dot is dropped and the text stays "3".
        QTest::keyClicks(e4, "3.");
        QCOMPARE(e4->text(), QStringLiteral("3"));
        QCOMPARE(boxes(window), QStringList({"10", "1", "2", "3"}));
    }

    // Next without a ping that succeeded shows exactly one Critical message and leaves the address
    // page in place.
    void nextNeedsASuccessfulTest()
    {
        QTemporaryDir home;
        Workspace ws(8, home.path());
        ws.startUp();
        TFBootTCP window(ws, 8);
        window.show();
        child<QPushButton>(window, "Btn_Next")->click();
        const auto shown = MessageBox::takeShown();
        QCOMPARE(shown.size(), 1);
        QCOMPARE(shown.first().icon, QMessageBox::Critical);
        QCOMPARE(shown.first().text, QStringLiteral("Device not found in network"));
        QVERIFY(child<QWidget>(window, "Btn_Ping")->isVisible());
        QVERIFY(!child<QWidget>(window, "Btn_Update")->isVisible());
    }

    // An octet of 300 makes the ping report an error in red; QTRY_COMPARE polls because the result
    // text is set later, through the event loop.
    void unusableAddress()
    {
        QTemporaryDir home;
        Workspace ws(8, home.path());
        ws.startUp();
        TFBootTCP window(ws, 8);
        window.show();
        setBoxes(window, {"127", "0", "0", "300"});
        child<QPushButton>(window, "Btn_Ping")->click();
        QLabel *result = child<QLabel>(window, "LPing");
        QTRY_COMPARE(result->text(), QStringLiteral("Error!!! Check the Ip Address"));
        QVERIFY(result->styleSheet().contains("red"));
        // Esegui_Ping stays false after the failed test.
        QVERIFY(!window.Esegui_Ping());
    }

    // A test of the loopback address: found, then an edit of a box resets it; the address
    // that answered is stored on Next; the updater is started with it.
    void pingThenUpdate()
    {
        QTemporaryDir home;
        Workspace ws(8, home.path());
        ws.startUp();
        // The update later in this test looks up its job and bank images under the project P1, so
        // that project must exist.
        QCOMPARE(ws.createProject("P1"), Workspace::CreateResult::Created);
        TFBootTCP window(ws, 8);
        window.show();
        setBoxes(window, {"127", "0", "0", "1"});
        QPushButton *ping = child<QPushButton>(window, "Btn_Ping");
        QLabel *result = child<QLabel>(window, "LPing");
        ping->click();
        // The button is disabled while a test runs and enabled again when the test ends;
        // QTRY_VERIFY waits for that.
        QVERIFY(!ping->isEnabled());   // one test at a time
        QTRY_VERIFY(ping->isEnabled());
        // When the ping test cannot open its socket, the test is skipped rather than failed, and
        // the skip message carries the result label's text.
        if (window.pingTest().socketUnavailable())
            QSKIP(qPrintable("SKIPPED: ICMP echo is not permitted here: " + result->text()));
        QCOMPARE(result->text(), QStringLiteral("Device Found!"));
        QVERIFY(result->styleSheet().contains("green"));
        QVERIFY(window.Esegui_Ping());

        // Editing a box drops the result.
        QLineEdit *e4 = child<QLineEdit>(window, "E_IP4");
        QTest::keyClicks(e4, "0");
        QVERIFY(!window.Esegui_Ping());
        QCOMPARE(result->text(), QString());
        child<QPushButton>(window, "Btn_Next")->click();
        // With no successful test for the new address, Next refuses with a single message.
        QCOMPARE(MessageBox::takeShown().size(), 1);
        e4->selectAll();
        QTest::keyClicks(e4, "1");

        ping->click();
        QTRY_VERIFY(window.Esegui_Ping());
        child<QPushButton>(window, "Btn_Next")->click();
        QVERIFY(MessageBox::takeShown().isEmpty());
        // Next stores the tested address in the settings and switches to the options page.
        QCOMPARE(ws.settings().ipAddress, QStringLiteral("127.0.0.1"));
        QVERIFY(!child<QWidget>(window, "Btn_Ping")->isVisible());
        for (const char *n : {"L_Options", "CB_Firmware", "CB_Read_Firm", "CB_Conf", "CB_Read_Conf", "Btn_Update"})
            QVERIFY2(child<QWidget>(window, n)->isVisible(), n);

        // Execute: the stand-in ends with code 3 after a while.
        QVERIFY(StandIn::install(home.path(), "Ethernet_Update"));
        // createImages puts four bank images into P1, the ones the update job refers to.
        QVERIFY(StandIn::configure(home.path(), 600, 3));
        StandIn::createImages(home.path(), "P1", {}, {"bank1.bin", "bank2.bin", "bank3.bin", "bank4.bin"});
        // Two of the four boxes are unticked; the checks below still expect four Operation entries
        // and four Ope_Read_Back of 0 in the job.
        child<QCheckBox>(window, "CB_Firmware")->setChecked(false);
        child<QCheckBox>(window, "CB_Read_Conf")->setChecked(false);
        // The spy is made before the first click, so no finished signal is missed; it serves every
        // later run, and each wait needs a new emission.
        QSignalSpy spy(&window.launcher(), &UpdaterLaunch::finished);
        QPushButton *update = child<QPushButton>(window, "Btn_Update");
        update->click();
        QVERIFY(MessageBox::takeShown().isEmpty());
        // Right after the click the launcher is waiting, Update is disabled and the progress
        // dialog named Update_Progress is visible; all three change when the run finishes.
        QVERIFY(window.launcher().isWaiting());
        QVERIFY(!update->isEnabled());
        auto *progress = window.findChild<QProgressDialog *>("Update_Progress");
        QVERIFY(progress && progress->isVisible());
        QVERIFY(spy.wait(10000));
        QVERIFY(!progress->isVisible());
        const auto shown = MessageBox::takeShown();
        QCOMPARE(shown.size(), 1);
        QCOMPARE(shown.first().text, QStringLiteral("The updater Ethernet_Update ended with exit code 3."));
        QVERIFY(window.isVisible());

        // Each updater run leaves one folder under home; read returns its job text, which must
        // carry the address stored by Next.
        const QStringList runs = StandIn::runFolders(home.path());
        QCOMPARE(runs.size(), 1);
        const StandIn::Run run = StandIn::read(runs.first());
        QVERIFY(run.job.contains("<IP_Address_Dev>127.0.0.1</IP_Address_Dev>"));
        QCOMPARE(run.job.count("<Operation>"), 4);
        QCOMPARE(run.job.count("<Ope_Read_Back>0</Ope_Read_Back>"), 4);

        // A press while an updater still runs after the wait ended starts nothing.
        QVERIFY(StandIn::configure(home.path(), 1500, 0));
        // The updater is now configured to run longer than the launcher's 200 ms limit, which the
        // message gives as 0.2 s. The wait gives up first, emits finished and enables Update
        // again, while the process keeps running.
        window.launcher().setLimitMs(200);
        update->click();
        QVERIFY(spy.wait(5000));
        QCOMPARE(MessageBox::takeShown().first().text,
                 QStringLiteral("The updater Ethernet_Update is still running after 0.2 s; it is left running."));
        QVERIFY(update->isEnabled());
        // A second press while that process still lives shows a refusal and starts no run, so only
        // the first two presses add run folders.
        update->click();
        QCOMPARE(MessageBox::takeShown().first().text,
                 QStringLiteral("The updater Ethernet_Update is still running: wait for it to end before starting another update."));
        // On a loaded machine the updater left running may not have recorded its start yet.
        QTRY_COMPARE_WITH_TIMEOUT(StandIn::runFolders(home.path()).size(), 2, 20000);
        // waitAllDone waits for the runs under home to end; the count is checked again, so a third
        // run started late would show up.
        QVERIFY(StandIn::waitAllDone(home.path()));
        QCOMPARE(StandIn::runFolders(home.path()).size(), 2);

        // Success is told too.
        QVERIFY(StandIn::configure(home.path(), 10, 0));
        // The limit goes back to 10 s. isBusy turns false only once the process left running has
        // been reaped; until then a press would be refused as above.
        window.launcher().setLimitMs(10000);
        QTRY_VERIFY_WITH_TIMEOUT(!window.launcher().isBusy(), 10000);   // the one left running is reaped
        update->click();
        QVERIFY(spy.wait(10000));
        const auto done = MessageBox::takeShown();
        QCOMPARE(done.size(), 1);
        // Exit code 0 is reported with an Information icon, and its text omits the updater's name,
        // unlike the text for exit code 3.
        QCOMPARE(done.first().icon, QMessageBox::Information);
        QCOMPARE(done.first().text, QStringLiteral("The updater ended with exit code 0."));

        // Reopening shows the address page again, with the address used last.
        window.hide();
        // Hiding and showing the same window object is enough: the page, the result and
        // Esegui_Ping are reset on show, and the boxes are refilled from the stored address.
        window.show();
        QVERIFY(child<QWidget>(window, "Btn_Ping")->isVisible());
        QVERIFY(!child<QWidget>(window, "Btn_Update")->isVisible());
        QCOMPARE(boxes(window), QStringList({"127", "0", "0", "1"}));
        QCOMPARE(result->text(), QString());
        QVERIFY(!window.Esegui_Ping());
        // The choices made stay.
        QVERIFY(!child<QCheckBox>(window, "CB_Firmware")->isChecked());
    }

    // "Update Device": the compile writes the bank files, then the window opens.
    void updateDeviceCompilesFirst()
    {
        // Update_Device compiles the current project and then opens the window, as this test's own
        // checks show.
        QTemporaryDir home;
        Workspace ws(8, home.path());
        ws.startUp();
        QCOMPARE(ws.createProject("P1"), Workspace::CreateResult::Created);
        TFBootTCP window(ws, 8);
        bool shown = false;
        // The zero-delay timer is queued before Update_Device and fires once the event loop runs.
        // It records whether the window is visible and rejects the window so that it closes.
        QTimer::singleShot(0, &window, [&] {
            shown = window.isVisible();
            window.reject();
        });
        // Update_Device returns true here even though the window was rejected.
        QVERIFY(Update_Device(nullptr, ws, window));
        QVERIFY(shown);
        QVERIFY(MessageBox::takeShown().isEmpty());
        // The compile must have written four non-empty bank files into the bin folder of P1.
        for (const char *f : {"bank1.bin", "bank2.bin", "bank3.bin", "bank4.bin"})
            QVERIFY(QFileInfo(home.filePath("PROJECTS/P1/bin/") + f).size() > 0);

        // A bin folder that cannot hold the bank files: the message, and no window.
        QCOMPARE(ws.createProject("P2"), Workspace::CreateResult::Created);
        // The folder of P2 is emptied and made again, and then a plain file named bin takes the
        // place of the bin folder, so no bank file can be written.
        QVERIFY(QDir(home.filePath("PROJECTS/P2")).removeRecursively() && QDir().mkpath(home.filePath("PROJECTS/P2")));
        QVERIFY(TestSupport::writeFile(home.filePath("PROJECTS/P2/bin"), "not a folder"));
        shown = false;
        QTimer::singleShot(0, &window, [&] {
            shown = window.isVisible();
            window.reject();
        });
        // With the failed compile, Update_Device returns false after a single non-empty message.
        QVERIFY(!Update_Device(nullptr, ws, window));
        const auto messages = MessageBox::takeShown();
        QCOMPARE(messages.size(), 1);
        QVERIFY(!messages.first().text.isEmpty());
        // The timer may still be pending after the failed call; qWait lets it run, and it finds
        // the window not visible.
        QTest::qWait(20);
        QVERIFY(!shown);
    }
};

// QTEST_MAIN creates a QApplication, which the widgets need.
QTEST_MAIN(TestUpdateWindow)
#include "tst_update_window.moc"
