/*
 * Drives the M-Bus scan dialog TFScanDecode against an in-process bus simulator, working through
 * the dialog's named child widgets the way a user would. ScanWindow builds the dialog on a sped-up
 * real clock, switches message boxes and file dialogs to scripted mode, gives the dialog its
 * target path and fills the four address boxes. Its scan() then sets the range, clicks start and
 * waits until the state leaves 2. The tests check the result list, the decoded tree, saving into
 * M_Bus.xml with its replace or add question, export, a refused second start and closing during a
 * scan. MessageBox::takeShown drains the record of shown boxes, so each check sees only the boxes
 * shown since the previous drain.
 */
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QElapsedTimer>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeWidget>

#include "core/compiler/Compiler.h"
#include "core/mbus/MBusClock.h"
#include "core/mbus/MBusSimBus.h"
#include "core/mbus/TMBusScanDecode.h"
#include "core/shell/LanguageTable.h"
#include "gui/mbus/TFScanDecode.h"
#include "gui/shell/FileDialogs.h"
#include "gui/shell/MessageBox.h"
#include "support/MbusSimulator.h"
#include "support/TestSupport.h"
#include "support/TypeKeys.h"

namespace {

// Spaces are removed before parsing, so frames can be written in readable byte groups.
QByteArray hex(const char *t)
{
    return QByteArray::fromHex(QByteArray(t).replace(' ', ""));
}

// Two meters, at primary addresses 1 and 5, each answering with one fixed data record. A scan of
// 0..5 is therefore expected to find these two and report the other four addresses as not found.
QList<MBusSimBus::Meter> metersAt1And5()
{
    return {MBusSimBus::makeMeter(1, 0x11111111, {hex("0C 13 78 56 34 12")}),
            MBusSimBus::makeMeter(5, 0x12345678, {hex("04 06 10 00 00 00 02 5A 0A 01")})};
}

// Drains the scripted message-box record and keeps only the texts; a second call straight after
// returns an empty list.
QStringList shownTexts()
{
    QStringList out;
    for (const auto &s : MessageBox::takeShown())
        out << s.text;
    return out;
}

// Looks up a child by object name and type, returning null when no such child exists; callers
// dereference the result directly.
template <typename T>
T *child(QWidget *w, const char *name)
{
    return w->findChild<T *>(QString::fromLatin1(name));
}

// A window on the simulator's address with its engine's clock `speedUp` times the wall clock.
struct ScanWindow {
    // Scripted mode is switched on before anything can pop up, and the following takeShown
    // discards boxes left by earlier tests so that counts start at zero. The address must have
    // four dot-separated parts, because parts.at(i) is read for i up to 3.
    ScanWindow(const QString &address, const QString &mbusPath, int speedUp = 20)
        : w(nullptr, std::make_shared<MBusRealClock>(speedUp))
    {
        MessageBox::setScripted(true);
        FileDialogs::setScripted(true);
        MessageBox::takeShown();
        w.setTarget(11, mbusPath);
        w.show();
        const QStringList parts = address.split('.');
        const char *names[] = {"E_IP1", "E_IP2", "E_IP3", "E_IP4"};
        for (int i = 0; i < 4; ++i)
            child<QLineEdit>(&w, names[i])->setText(parts.at(i));
    }
    // The range is typed into the boxes before the click, because the dialog reads them at start.
    // Returns false if the state is still 2 after 90 s; qWaitFor keeps the event loop running so
    // the engine's results can reach the widgets.
    bool scan(const QString &from, const QString &to)
    {
        child<QLineEdit>(&w, "E_From")->setText(from);
        child<QLineEdit>(&w, "E_To")->setText(to);
        child<QPushButton>(&w, "Btn_StartScan")->click();
        return QTest::qWaitFor([this] { return w.scanState() != 2; }, 90000);
    }
    QStringList lines() const
    {
        QStringList out;
        // The const_cast is needed only because child() takes a non-const widget; the list is
        // read, never changed.
        auto *list = child<QListWidget>(const_cast<TFScanDecode *>(&w), "LB_AvailableDevice");
        for (int i = 0; i < list->count(); ++i)
            out << list->item(i)->text();
        return out;
    }
    TFScanDecode w;
};

} // namespace

class TestMBusScanWindow : public QObject {
    Q_OBJECT
private slots:
    // Two ranges on an empty bus: a short one and the full 0..250.
    void emptyBusRange_data()
    {
        QTest::addColumn<QString>("from");
        QTest::addColumn<QString>("to");
        QTest::newRow("0..2") << "0" << "2";
        QTest::newRow("0..250") << "0" << "250";
    }
    void emptyBusRange()
    {
        QFETCH(QString, from);
        QFETCH(QString, to);
        MbusSimulator sim;
        // An empty meter list, so every scanned address must end up NOT FOUND.
        QVERIFY(sim.start({}));
        QTemporaryDir dir;
        ScanWindow s(sim.address(), dir.filePath("M_Bus.xml"), 40);
        // State 1 is the setup state before any scan; state 3 after the scan is the finished
        // state.
        QCOMPARE(s.w.scanState(), 1);
        QVERIFY(child<QPushButton>(&s.w, "Btn_StartScan")->isVisible());
        QVERIFY(s.scan(from, to));
        QCOMPARE(s.w.scanState(), 3);
        QStringList expected;
        // One line per address, both ends included; for "0".."2" that gives three lines, "ID = 0",
        // "ID = 1" and "ID = 2", each followed by a tab and [NOT FOUND].
        for (int a = from.toInt(); a <= to.toInt(); ++a)
            expected << QStringLiteral("ID = %1\t[NOT FOUND]").arg(a);
        // QTRY lets the list catch up if it is filled after the state change.
        QTRY_COMPARE(s.lines(), expected);
        QCOMPARE(child<QTreeWidget>(&s.w, "VST")->topLevelItemCount(), 0);
        QCOMPARE(child<QLabel>(&s.w, "L_Num_Slave")->text(), QString("Number of Slaves : 0"));
        QVERIFY(child<QPushButton>(&s.w, "Btn_NewScan")->isVisible() && child<QPushButton>(&s.w, "Btn_SaveConf")->isVisible());
        // Nothing found: Save Conf. writes and shows nothing.
        child<QPushButton>(&s.w, "Btn_SaveConf")->click();
        QVERIFY(shownTexts().isEmpty());
        QVERIFY(!QFile::exists(dir.filePath("M_Bus.xml")));
    }

    // The address is typed as a user types it: "." moves to the next box, and the scan runs
    // against the address typed.
    void dotsMoveBetweenTheAddressBoxes()
    {
        MbusSimulator sim;
        QVERIFY(sim.start(metersAt1And5()));
        QTemporaryDir dir;
        ScanWindow s("192.168.2.205", dir.filePath("M_Bus.xml"));
        // The window must be active and E_IP1 focused, so that the keys TypeKeys sends land in the
        // address boxes.
        QApplication::setActiveWindow(&s.w);
        QVERIFY(QTest::qWaitForWindowActive(&s.w));
        auto *first = child<QLineEdit>(&s.w, "E_IP1");
        first->setFocus(Qt::TabFocusReason);
        QCoreApplication::processEvents();
        // The whole dotted address is typed, dots included; each dot moves focus to the next box,
        // so each box ends up holding one part without a dot.
        QVERIFY(TypeKeys::type(sim.address()));
        QStringList boxes;
        for (const char *name : {"E_IP1", "E_IP2", "E_IP3", "E_IP4"})
            boxes << child<QLineEdit>(&s.w, name)->text();
        QCOMPARE(boxes, sim.address().split('.'));
        QVERIFY(s.scan("0", "5"));
        QTRY_COMPARE(s.lines().size(), 6);
        QCOMPARE(s.lines().at(1), QString("ID = 1\t"));   // found at the address typed
    }

    // No simulator is started: a "from" greater than "to" is refused with one message, and the
    // state stays 1.
    void badRangeIsRefused()
    {
        QTemporaryDir dir;
        ScanWindow s("127.0.0.1", dir.filePath("M_Bus.xml"));
        child<QLineEdit>(&s.w, "E_From")->setText("5");
        child<QLineEdit>(&s.w, "E_To")->setText("4");
        child<QPushButton>(&s.w, "Btn_StartScan")->click();
        QCOMPARE(shownTexts().size(), 1);
        QCOMPARE(s.w.scanState(), 1);
    }

    void saveReplaceAndAdd()
    {
        MbusSimulator sim;
        QVERIFY(sim.start(metersAt1And5()));
        QTemporaryDir dir;
        const QString path = dir.filePath("M_Bus.xml");
        ScanWindow s(sim.address(), path);
        QVERIFY(s.scan("0", "5"));
        QCOMPARE(s.w.scanState(), 3);
        QTRY_COMPARE(s.lines().size(), 6);
        QCOMPARE(s.lines().at(1), QString("ID = 1\t"));
        auto *tree = child<QTreeWidget>(&s.w, "VST");
        // One top-level item per found meter, in address order, so item 1 is the meter at address
        // 5.
        QCOMPARE(tree->topLevelItemCount(), 2);
        QVERIFY2(tree->topLevelItem(1)->text(0).startsWith("Primary Address = 5 - Secondary Address = 12345678 - Manufacturer = ABB("),
                 qPrintable(tree->topLevelItem(1)->text(0)));
        QCOMPARE(tree->topLevelItem(1)->childCount(), 2);
        QCOMPARE(tree->topLevelItem(1)->child(0)->childCount(), 12);
        // Found meters start checked.
        QCOMPARE(tree->topLevelItem(0)->checkState(0), Qt::Checked);
        QCOMPARE(child<QLabel>(&s.w, "L_Num_Slave")->text(), QString("Number of Slaves : 2"));

        // Start while a scan runs is refused.
        // (Replace: no file yet, no question.)
        tree->topLevelItem(0)->setCheckState(0, Qt::Unchecked);
        tree->topLevelItem(1)->child(1)->setCheckState(0, Qt::Unchecked);
        child<QPushButton>(&s.w, "Btn_SaveConf")->click();
        QCOMPARE(shownTexts(), QStringList{Lang::text(1223)});
        QByteArray file = TestSupport::readFile(path);
        QCOMPARE(file.count("<Nodo "), 2);
        QVERIFY(file.contains("Enable_Node=\"0\" ID_Primary=\"1\""));
        QVERIFY(file.contains("Enable_Node=\"1\" ID_Primary=\"5\""));

        // The saved project compiles with its enabled node.
        const CompileResult compiled = Compiler::compile(10, dir.path());
        QVERIFY2(compiled.ok, qPrintable(compiled.message));
        QCOMPARE(compiled.files.at(2).bytes.size(), 1 + 8 + 23 + 26);   // one node, one enabled value

        // The file now exists, so saving asks first; Cancel leaves the file byte-for-byte as it
        // was.
        MessageBox::queueAnswer(QMessageBox::Cancel);
        child<QPushButton>(&s.w, "Btn_SaveConf")->click();
        QCOMPARE(shownTexts(), QStringList{Lang::text(1222)});
        QCOMPARE(TestSupport::readFile(path), file);
        // Yes adds the two nodes to the two already in the file, giving 4; the later No replaces
        // them, bringing the count back to 2.
        MessageBox::queueAnswer(QMessageBox::Yes);
        child<QPushButton>(&s.w, "Btn_SaveConf")->click();
        QCOMPARE(shownTexts(), (QStringList{Lang::text(1222), Lang::text(1223)}));
        QCOMPARE(TestSupport::readFile(path).count("<Nodo "), 4);
        MessageBox::queueAnswer(QMessageBox::No);
        child<QPushButton>(&s.w, "Btn_SaveConf")->click();
        // Drained so the boxes of this save do not reach later checks.
        shownTexts();
        QCOMPARE(TestSupport::readFile(path).count("<Nodo "), 2);

        // Export of the decoded meters.
        FileDialogs::queueSavePath(dir.filePath("scan.json"));
        child<QPushButton>(&s.w, "Btn_Export")->click();
        const QByteArray json = TestSupport::readFile(dir.filePath("scan.json"));
        QVERIFY(json.contains("\"meters\"") && json.contains("12345678"));
        FileDialogs::queueSavePath(dir.filePath("scan.csv"));
        child<QPushButton>(&s.w, "Btn_Export")->click();
        const QByteArray csv = TestSupport::readFile(dir.filePath("scan.csv"));
        QCOMPARE(csv.count("\r\n"), 1 + 3);

        // Pictures are taken only when the variable names a folder.
        const QString pictures = qEnvironmentVariable("CORMANDER_SCREENSHOT_DIR");
        if (!pictures.isEmpty()) {
            tree->expandAll();
            QTest::qWait(50);
            s.w.grab().save(pictures + "/scan_results.png");
        }
        // New Scan returns to state 1 and empties the tree.
        child<QPushButton>(&s.w, "Btn_NewScan")->click();
        QCOMPARE(s.w.scanState(), 1);
        QCOMPARE(tree->topLevelItemCount(), 0);
        if (!pictures.isEmpty())
            s.w.grab().save(pictures + "/scan_setup.png");
    }

    void closingAbortsAndWaits()
    {
        MbusSimulator sim;
        QVERIFY(sim.start({}));
        QTemporaryDir dir;
        // Range 0..250 on an empty bus at speed-up 20 keeps the engine busy long enough to still
        // be scanning at the checks.
        ScanWindow s(sim.address(), dir.filePath("M_Bus.xml"), 20);
        child<QLineEdit>(&s.w, "E_From")->setText("0");
        child<QLineEdit>(&s.w, "E_To")->setText("250");
        child<QPushButton>(&s.w, "Btn_StartScan")->click();
        // Start returns at once with the scan running in state 2.
        QCOMPARE(s.w.scanState(), 2);
        QVERIFY(child<QPushButton>(&s.w, "Btn_AbortScan")->isVisible());
        child<QPushButton>(&s.w, "Btn_StartScan")->click();   // hidden, but a second start is refused
        QCOMPARE(shownTexts(), QStringList{Lang::text(1220)});
        const QString pictures = qEnvironmentVariable("CORMANDER_SCREENSHOT_DIR");
        if (!pictures.isEmpty()) {
            QTest::qWait(300);
            s.w.grab().save(pictures + "/scan_in_progress.png");
        }
        // Closing asks for the abort and waits a bounded time; the engine ends by itself.
        QElapsedTimer closing;
        closing.start();
        // Reject must return within 4 s and hide the window; the engine keeps running, is polled
        // for up to 15 s, and must still end with ResultOk.
        s.w.reject();
        QVERIFY(closing.elapsed() < 4000);
        QVERIFY(!s.w.isVisible());
        QTRY_VERIFY_WITH_TIMEOUT(!s.w.engine().inScan(), 15000);
        QCOMPARE(s.w.engine().result(), int(TMBusScanDecode::ResultOk));
    }
};

QTEST_MAIN(TestMBusScanWindow)
#include "tst_mbus_scan_window.moc"
