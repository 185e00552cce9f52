/*
 * Checks the communication-parameter dialog TFParGen for many device types against the core form
 * model ParGenForm and the type catalogue. Each test builds a Project (a temporary home folder
 * holding a Workspace with one created project), opens the window for a type, and works through
 * named child widgets: group titles, captions, new-project values, tab order, collapse and expand,
 * dot handling in address boxes, validation messages, the bytes OK writes, the cancel question,
 * handling of an unreadable file, SNMP and M-Bus dependencies, per-type layouts and language
 * changes. Message boxes are scripted: init() clears their record before each test, queueAnswer
 * supplies the next answer, and takeShown drains what was shown. Whether ParGen.xml exists in the
 * project folder tells whether a save happened.
 */
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

#include <memory>

#include "core/params/ParGenForm.h"
#include "core/shell/LanguageTable.h"
#include "gui/shell/LanguageRegistry.h"
#include "core/shell/VariantCatalogue.h"
#include "core/shell/Workspace.h"
#include "gui/params/TFParGen.h"
#include "gui/shell/MessageBox.h"
#include "support/TestSupport.h"

namespace {

// A program folder with one active project.
struct Project {
    // The initializer uses home.path(); home is declared before ws, so the temporary folder is
    // built first and outlives the workspace. startUp runs before createProject, which makes "P"
    // the project whose folder the window uses.
    explicit Project(int type)
        : ws(type, home.path())
    {
        ws.startUp();
        ws.createProject(QStringLiteral("P"));
    }
    // The file the window reads on show and writes on a successful OK.
    QString parGen() const { return QDir(ws.projectFolder()).filePath(QStringLiteral("ParGen.xml")); }
    QTemporaryDir home;
    Workspace ws;
};

// W defaults to QWidget, so untyped lookups serve focus and ancestor comparisons; the result is
// null when the name is missing or has another type.
template <typename W = QWidget>
W *child(const QWidget &window, const QString &name)
{
    return window.findChild<W *>(name);
}

// Uses isVisibleTo(&window), so a row hidden by its own state, by a collapsed group or by a
// dependent control counts as not shown; a missing widget also gives false.
bool shown(const QWidget &window, const QString &name)
{
    const QWidget *w = window.findChild<QWidget *>(name);
    return w && w->isVisibleTo(&window);
}

// selectAll first, so the keystrokes replace the old value instead of being inserted. Real key
// clicks go through the box's validator, maximum length and letter folding, which setText would
// bypass.
void type(QLineEdit *edit, const QString &text)
{
    edit->setFocus();
    edit->selectAll();
    QTest::keyClicks(edit, text);
}

// Matches the whole label text exactly and only among labels visible in the window, so a hidden
// label with the same caption does not count.
bool hasLabel(const QWidget &window, const QString &text)
{
    for (const QLabel *l : window.findChildren<QLabel *>()) {
        if (l->text() == text && l->isVisibleTo(&window))
            return true;
    }
    return false;
}

} // namespace

class TestParGenWindow : public QObject {
    Q_OBJECT
private slots:
    // Qt Test runs init() before every test function: scripted mode keeps modal boxes from
    // blocking, and takeShown discards boxes left by the previous test.
    void init()
    {
        MessageBox::setScripted(true);
        MessageBox::takeShown();
    }

    // Every control of the type-8 window, in its group, with its caption and new-project value.
    void type8Window()
    {
        // The project and the window get the same type, so the window works on the folder of that
        // type's project.
        Project p(8);
        TFParGen window(p.ws, 8);
        window.show();
        QCOMPARE(window.windowTitle(), QStringLiteral("Set Communication"));
        QVERIFY(hasLabel(window, QStringLiteral("Set Communication Setting")));
        QCOMPARE(window.firstGroup()->title(), QStringLiteral(" PROFINET "));
        QVERIFY(window.secondGroup());
        QCOMPARE(window.secondGroup()->title(), QStringLiteral(" CANopen "));

        QStringList first{"CB_EN_GAT", "E_PORT", "E_Profinet_Name_Station", "E_NB_IN_PROFINET", "E_NB_OUT_PROFINET",
                          "CB_PROFINET_En_Diagnostic", "E_PROFINET_Diagnostic_Address", "E_PROFINET_Node_Not_Present",
                          "CB_PROFINET_CANopen_CMD", "E_PROFINET_CANopen_CMD", "CB_PROFINET_En_Status_Byte",
                          "E_PROFINET_En_Status_Byte", "CB_PROFINET_En_TimeOut_Sync", "E_PROFINET_TimeOut_Sync"};
        // Adds the twelve address boxes E_IP1..4, E_SM1..4 and E_GAT1..4 to the first group's
        // list.
        for (int i = 1; i <= 4; ++i)
            first << QStringLiteral("E_IP%1").arg(i) << QStringLiteral("E_SM%1").arg(i) << QStringLiteral("E_GAT%1").arg(i);
        const QStringList second{"E_ID_CANopen", "CB_Baud_CANopen", "CB_Set_Ope_CANopen", "CB_Net_Ope_CANopen",
                                 "E_NO_Delay_CANopen", "E_SDO_TO_CANopen", "CB_CANopen_En_Sync", "E_CANopen_Sync_Time",
                                 "CB_CANopen_En_Restart", "CB_CANopen_En_Reset_Data", "CB_CANopen_En_TSDO",
                                 "E_CANopen_TSDO_Add_In", "E_CANopen_TSDO_Add_Out", "E_CANopen_HeartBeatTime",
                                 "CB_CANopen_Reset_Data_PROFINET_Fault", "CB_CANopen_ID_BAUD_Profinet",
                                 "E_CANopen_ID_BAUD_Profinet"};
        // Every name must be visible and lie inside its own group box, not merely somewhere in the
        // window.
        for (const QString &name : first) {
            QVERIFY2(shown(window, name), qPrintable(name));
            QVERIFY2(window.firstGroup()->isAncestorOf(child(window, name)), qPrintable(name));
        }
        for (const QString &name : second) {
            QVERIFY2(shown(window, name), qPrintable(name));
            QVERIFY2(window.secondGroup()->isAncestorOf(child(window, name)), qPrintable(name));
        }
        // The kind of control follows the name's prefix.
        for (const QString &name : first + second) {
            // Prefixes decide the expected class: E_ means a line edit, and among the CB_ names in
            // these lists only CB_Baud_CANopen is a combo box.
            if (name.startsWith("E_"))
                QVERIFY2(child<QLineEdit>(window, name), qPrintable(name));
            else if (name == "CB_Baud_CANopen")
                QVERIFY(child<QComboBox>(window, name));
            else
                QVERIFY2(child<QCheckBox>(window, name), qPrintable(name));
        }

        // Captions from the language table.
        for (const char *caption : {"IP ADDRESS", "SUBNET Mask", "Tunneling Port", "PROFINET Name of Station",
                                    "Number Byte IN", "Number Byte Out", "When Node is not present", "Device ID",
                                    "Baudrate", "SDO Client TimeOut (1/10 ms)", "Address Input Data TSDO",
                                    "Address Output Data TSDO", "Heartbeat Time (ms)"})
            QVERIFY2(hasLabel(window, caption), caption);
        QCOMPARE(child<QCheckBox>(window, "CB_EN_GAT")->text(), QStringLiteral("GATEWAY"));
        QCOMPARE(child<QCheckBox>(window, "CB_PROFINET_En_Diagnostic")->text(), QStringLiteral("Diagnostic"));
        QCOMPARE(child<QCheckBox>(window, "CB_Net_Ope_CANopen")->text(), QStringLiteral("Network Start at Start-up. Delay (s)"));
        QCOMPARE(child<QCheckBox>(window, "CB_CANopen_ID_BAUD_Profinet")->text(), QStringLiteral("ID and Baudrate from ProfiNet"));
        QCOMPARE(child<QPushButton>(window, "Btn_OK")->text(), QStringLiteral("OK"));
        QCOMPARE(child<QPushButton>(window, "Btn_Cancel")->text(), QStringLiteral("Cancel"));

        // New project values.
        const QList<QPair<const char *, const char *>> values{
            {"E_IP1", "192"}, {"E_IP2", "168"}, {"E_IP3", "0"}, {"E_IP4", "5"}, {"E_SM1", "255"}, {"E_SM4", "0"},
            {"E_GAT1", "192"}, {"E_GAT4", "1"}, {"E_PORT", "2000"}, {"E_Profinet_Name_Station", "devicename1"},
            {"E_NB_IN_PROFINET", "1439"}, {"E_NB_OUT_PROFINET", "1439"}, {"E_ID_CANopen", "1"},
            {"E_SDO_TO_CANopen", "10000"}, {"E_CANopen_HeartBeatTime", "1000"}};
        // Structured bindings unpack each QPair into a name and its expected text.
        for (const auto &[name, value] : values)
            QCOMPARE(child<QLineEdit>(window, name)->text(), QString::fromLatin1(value));
        // The gateway box starts unticked, while the port box is editable for type 8.
        QVERIFY(!child<QCheckBox>(window, "CB_EN_GAT")->isChecked());
        QCOMPARE(child<QComboBox>(window, "CB_Baud_CANopen")->currentText(), QStringLiteral("250K"));
        QVERIFY(child<QLineEdit>(window, "E_PORT")->isEnabled());
        QCOMPARE(child<QLineEdit>(window, "E_Profinet_Name_Station")->maxLength(), 31);
        // Showing a new project raises no message at all.
        QVERIFY(MessageBox::takeShown().isEmpty());
    }

    // Tab order follows the reading order: the address rows, then down the first group.
    void tabOrderFollowsRows()
    {
        Project p(8);
        TFParGen window(p.ws, 8);
        window.show();
        QStringList seen;
        QWidget *w = child(window, "E_IP1");
        // Walks the focus chain from E_IP1 for at most 80 steps. Unnamed container widgets in the
        // chain are skipped, and duplicates are removed because the chain wraps round; only the
        // first 14 names are compared.
        for (int i = 0; i < 80 && w; ++i) {
            if (!w->objectName().isEmpty())
                seen << w->objectName();
            w = w->nextInFocusChain();
        }
        const QStringList expected{"E_IP1", "E_IP2", "E_IP3", "E_IP4", "E_SM1", "E_SM2", "E_SM3", "E_SM4",
                                   "CB_EN_GAT", "E_GAT1", "E_GAT2", "E_GAT3", "E_GAT4", "E_PORT"};
        seen.removeDuplicates();
        QCOMPARE(seen.mid(0, expected.size()), expected);
    }

    // Collapsing a group hides its rows; expanding brings them back.
    void collapseAndExpand()
    {
        Project p(8);
        TFParGen window(p.ws, 8);
        window.show();
        // Both tool buttons live inside the second group; while the group is open only the
        // collapse button is visible.
        auto *collapse = window.secondGroup()->findChild<QToolButton *>("Btn_GB_Collapse");
        auto *expand = window.secondGroup()->findChild<QToolButton *>("Btn_GB_Expande");
        QVERIFY(collapse && expand);
        QVERIFY(collapse->isVisibleTo(&window) && !expand->isVisibleTo(&window));
        collapse->click();
        // Collapsing the second group leaves the first group's rows untouched.
        QVERIFY(!shown(window, "E_ID_CANopen"));
        QVERIFY(shown(window, "E_IP1"));
        QVERIFY(expand->isVisibleTo(&window) && !collapse->isVisibleTo(&window));
        expand->click();
        QVERIFY(shown(window, "E_ID_CANopen"));
    }

    // Typing an address with its dots fills the four boxes one by one; the dots are not entered.
    void dotMovesToNextOctet()
    {
        Project p(8);
        TFParGen window(p.ws, 8);
        window.show();
        auto *ip1 = child<QLineEdit>(window, "E_IP1");
        ip1->setFocus();
        ip1->selectAll();
        // Each key goes to whichever widget holds focus, so the test follows the focus moves.
        // "10.1.22.7.255" fills E_IP1..E_IP4, and the dot after E_IP4 moves on into E_SM1, which
        // receives "255".
        for (const QChar c : QStringLiteral("10.1.22.7.255"))
            QTest::keyClick(window.focusWidget(), c.toLatin1());
        QCOMPARE(ip1->text(), QStringLiteral("10"));
        QCOMPARE(child<QLineEdit>(window, "E_IP2")->text(), QStringLiteral("1"));
        QCOMPARE(child<QLineEdit>(window, "E_IP3")->text(), QStringLiteral("22"));
        QCOMPARE(child<QLineEdit>(window, "E_IP4")->text(), QStringLiteral("7"));
        QCOMPARE(child<QLineEdit>(window, "E_SM1")->text(), QStringLiteral("255"));
        // The last box of the block takes no dot either.
        auto *gat4 = child<QLineEdit>(window, "E_GAT4");
        gat4->setFocus();
        gat4->setText("1");
        // The cursor is put at the end, so an accepted dot would be appended; the text staying "1"
        // shows it was dropped.
        gat4->end(false);
        QTest::keyClick(gat4, '.');
        QCOMPARE(gat4->text(), QStringLiteral("1"));
        // Other boxes take the dot as typed.
        auto *name = child<QLineEdit>(window, "E_Profinet_Name_Station");
        // A box outside the address blocks keeps the dot.
        type(name, "a.b");
        QCOMPARE(name->text(), QStringLiteral("a.b"));
    }

    void badValueShowsMessageAndWritesNothing_data()
    {
        // Each row gives edits as "name=value" strings, check boxes to tick after the edits, the
        // exact expected message, and the name of the widget that must hold focus afterwards.
        QTest::addColumn<QStringList>("edits");   // name=value
        QTest::addColumn<QStringList>("ticks");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("focus");
        QTest::newRow("octet 256") << QStringList{"E_IP1=256"} << QStringList{}
                                   << "Error PROFINET!! IP Address 1 must be between 0 and 255" << "E_IP1";
        // 34964 is one of the ports the message lists as refused.
        QTest::newRow("port 34964") << QStringList{"E_PORT=34964"} << QStringList{}
                                    << "Error PROFINET!! Tunneling PORT must be different to 0 or 34962 or 34963 or 34964 or 10000 or 10001 or 5000"
                                    << "E_PORT";
        QTest::newRow("command index") << QStringList{"E_NB_OUT_PROFINET=20", "E_PROFINET_CANopen_CMD=7"}
                                       << QStringList{"CB_PROFINET_CANopen_CMD"}
                                       << "Error PROFINET!! CANopen CMD Index must be between 0 and 6"
                                       << "E_PROFINET_CANopen_CMD";
        QTest::newRow("heartbeat 9") << QStringList{"E_CANopen_HeartBeatTime=9"} << QStringList{}
                                     << "Error PROFINET!! HeartBeat Time must be between 10 and 30000 ms"
                                     << "E_CANopen_HeartBeatTime";
        // With the gateway box ticked, letters typed into E_GAT2 produce the gateway message.
        QTest::newRow("gateway ticked") << QStringList{"E_GAT2=abc"} << QStringList{"CB_EN_GAT"}
                                        << "Error PROFINET!! GATEWAY IP 2 must be between 0 and 255" << "E_GAT2";
        // Refused as typed (the box folds letters only), never saved altered.
        QTest::newRow("station name") << QStringList{"E_Profinet_Name_Station=Bad Name_!"} << QStringList{}
                                      << "Error PROFINET!! PROFINET Name of Station \"bad name_!\" is not valid: use "
                                         "lower-case letters a-z, digits 0-9 and \"-\", in labels separated by \".\" "
                                         "(each label 1 to 63 characters, not beginning or ending with \"-\"), 240 "
                                         "characters at most; no blanks, capitals or other signs."
                                      << "E_Profinet_Name_Station";
    }

    // An octet box reached by Tab or by a click has its text selected: typing replaces it.
    void octetBoxesSelectTheirText()
    {
        Project p(8);
        TFParGen window(p.ws, 8);
        window.show();
        // The window must be active for Tab and mouse focus to work; E_IP1 holds focus right after
        // show.
        QVERIFY(QTest::qWaitForWindowActive(&window));
        auto *ip1 = child<QLineEdit>(window, "E_IP1");
        auto *ip2 = child<QLineEdit>(window, "E_IP2");
        auto *ip3 = child<QLineEdit>(window, "E_IP3");
        QCOMPARE(QApplication::focusWidget(), ip1);
        QTest::keyClick(ip1, Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), ip2);
        QCoreApplication::processEvents();
        QTest::keyClicks(ip2, "99");
        QCOMPARE(ip2->text(), QStringLiteral("99"));
        // The click lands near the left edge at mid-height; the box must still select its whole
        // text, so "7" replaces the old value.
        QTest::mouseClick(ip3, Qt::LeftButton, {}, QPoint(2, ip3->height() / 2));
        QCoreApplication::processEvents();
        QTest::keyClicks(ip3, "7");
        QCOMPARE(ip3->text(), QStringLiteral("7"));
        // Closes the window without saving.
        window.reject();
    }

    void badValueShowsMessageAndWritesNothing()
    {
        QFETCH(QStringList, edits);
        QFETCH(QStringList, ticks);
        QFETCH(QString, message);
        QFETCH(QString, focus);
        Project p(8);
        TFParGen window(p.ws, 8);
        window.show();
        for (const QString &e : edits) {
            // The name is the part before the first '=' and the value is the field after it.
            const QString name = e.section('=', 0, 0);
            type(child<QLineEdit>(window, name), e.section('=', 1));
        }
        for (const QString &t : ticks)
            child<QCheckBox>(window, t)->click();
        // A refused OK shows exactly one Critical box, keeps the window open, writes no file and
        // moves focus to the offending box.
        child<QPushButton>(window, "Btn_OK")->click();
        const auto boxes = MessageBox::takeShown();
        QCOMPARE(boxes.size(), 1);
        QCOMPARE(boxes.first().icon, QMessageBox::Critical);
        QCOMPARE(boxes.first().text, message);
        QVERIFY(window.isVisible());
        QVERIFY(!QFile::exists(p.parGen()));
        QCOMPARE(window.focusWidget(), child(window, focus));
    }

    // What OK writes is exactly the core writer's document for the same entries.
    void okWritesCoreBytes()
    {
        Project p(8);
        TFParGen window(p.ws, 8);
        window.show();
        type(child<QLineEdit>(window, "E_IP1"), "10");
        type(child<QLineEdit>(window, "E_IP4"), "77");
        type(child<QLineEdit>(window, "E_Profinet_Name_Station"), "My-Station");
        // The station-name box lower-cases as the user types.
        QCOMPARE(child<QLineEdit>(window, "E_Profinet_Name_Station")->text(), QStringLiteral("my-station"));
        child<QCheckBox>(window, "CB_PROFINET_En_Diagnostic")->click();
        type(child<QLineEdit>(window, "E_PROFINET_Diagnostic_Address"), "8");
        type(child<QLineEdit>(window, "E_PROFINET_Node_Not_Present"), "x12");  // digits only
        // Index 6 of the baud list reads back as "500K" after the second show.
        child<QComboBox>(window, "CB_Baud_CANopen")->setCurrentIndex(6);
        child<QCheckBox>(window, "CB_CANopen_En_Sync")->click();
        type(child<QLineEdit>(window, "E_CANopen_Sync_Time"), "250");
        child<QPushButton>(window, "Btn_OK")->click();
        QVERIFY(MessageBox::takeShown().isEmpty());
        QCOMPARE(window.result(), int(QDialog::Accepted));
        QVERIFY(!window.isVisible());

        // The expected document is built by the core form from the same entries, starting from its
        // type-8 defaults. The byte comparison therefore also covers every control the test left
        // unchanged.
        ParGenForm expected(8);
        expected.setText("E_IP1", "10");
        expected.setText("E_IP4", "77");
        expected.setText("E_Profinet_Name_Station", "my-station");
        expected.setChecked("CB_PROFINET_En_Diagnostic", true);
        expected.setText("E_PROFINET_Diagnostic_Address", "8");
        expected.setText("E_PROFINET_Node_Not_Present", "12");
        expected.setIndex("CB_Baud_CANopen", 6);
        expected.setChecked("CB_CANopen_En_Sync", true);
        expected.setText("E_CANopen_Sync_Time", "250");
        QCOMPARE(TestSupport::readFile(p.parGen()), expected.toXml());

        // The next show reads the file back.
        window.show();
        QCOMPARE(child<QLineEdit>(window, "E_IP4")->text(), QStringLiteral("77"));
        QCOMPARE(child<QComboBox>(window, "CB_Baud_CANopen")->currentText(), QStringLiteral("500K"));
        QVERIFY(child<QCheckBox>(window, "CB_CANopen_En_Sync")->isChecked());
    }

    // Cancel writes nothing; with changes it asks first, and "No" keeps every entry.
    void cancel()
    {
        Project p(8);
        TFParGen window(p.ws, 8);
        window.show();
        // With nothing changed, Cancel closes at once with Rejected and asks nothing.
        child<QPushButton>(window, "Btn_Cancel")->click();
        QVERIFY(MessageBox::takeShown().isEmpty());
        QVERIFY(!window.isVisible());
        QCOMPARE(window.result(), int(QDialog::Rejected));

        window.show();
        type(child<QLineEdit>(window, "E_IP3"), "9");
        // After a change, Cancel asks; No keeps the window open with the typed value.
        MessageBox::queueAnswer(QMessageBox::No);
        child<QPushButton>(window, "Btn_Cancel")->click();
        auto boxes = MessageBox::takeShown();
        QCOMPARE(boxes.size(), 1);
        QCOMPARE(boxes.first().text, QStringLiteral("Do you want to exit without saving changes?"));
        QVERIFY(window.isVisible());
        QCOMPARE(child<QLineEdit>(window, "E_IP3")->text(), QStringLiteral("9"));
        // Yes closes the window; the question is the single box, and no file is written.
        MessageBox::queueAnswer(QMessageBox::Yes);
        child<QPushButton>(window, "Btn_Cancel")->click();
        QCOMPARE(MessageBox::takeShown().size(), 1);
        QVERIFY(!window.isVisible());
        QVERIFY(!QFile::exists(p.parGen()));

        // Nothing of the abandoned entries survives the next show.
        window.show();
        // With no file, the next show starts again from the new-project value "0".
        QCOMPARE(child<QLineEdit>(window, "E_IP3")->text(), QStringLiteral("0"));
    }

    // An existing file that cannot be read is named at show time and replaced only when the
    // user agrees.
    void unreadableFileIsNotOverwrittenSilently()
    {
        Project p(8);
        // XML cut off inside a closing tag, so it cannot be parsed.
        const QByteArray broken("<Par_Gen><PROFINET_IP1>10</PROFINET_IP1");
        QVERIFY(TestSupport::writeFile(p.parGen(), broken));
        TFParGen window(p.ws, 8);
        // Show reports the file by name and falls back to the new-project values, so E_IP1 shows
        // "192" rather than the file's "10".
        window.show();
        auto boxes = MessageBox::takeShown();
        QCOMPARE(boxes.size(), 1);
        QVERIFY2(boxes.first().text.contains("ParGen.xml"), qPrintable(boxes.first().text));
        QCOMPARE(child<QLineEdit>(window, "E_IP1")->text(), QStringLiteral("192"));

        // OK asks before overwriting; No keeps the window open and leaves the broken bytes
        // untouched.
        MessageBox::queueAnswer(QMessageBox::No);
        child<QPushButton>(window, "Btn_OK")->click();
        boxes = MessageBox::takeShown();
        QCOMPARE(boxes.size(), 1);
        QVERIFY(boxes.first().text.contains("ParGen.xml"));
        QVERIFY(boxes.first().text.endsWith("File already exists! Do you want to overwrite the file?"));
        QVERIFY(window.isVisible());
        QCOMPARE(TestSupport::readFile(p.parGen()), broken);

        // Yes writes the current entries; nothing was edited, so the result equals the type-8
        // defaults.
        MessageBox::queueAnswer(QMessageBox::Yes);
        child<QPushButton>(window, "Btn_OK")->click();
        QCOMPARE(MessageBox::takeShown().size(), 1);
        QVERIFY(!window.isVisible());
        QCOMPARE(TestSupport::readFile(p.parGen()), ParGenForm(8).toXml());
    }

    // The SNMP agent's map type hides or shows the whole version-3 block, and the window
    // shrinks with it; the block discloses itself row by row.
    void snmpDisclosure()
    {
        // Type 18 puts the SNMP group first.
        Project p(18);
        TFParGen window(p.ws, 18);
        window.show();
        QCOMPARE(window.firstGroup()->title(), QStringLiteral(" SNMP "));
        QVERIFY(hasLabel(window, "SNMP Name of Station"));
        auto *map = child<QComboBox>(window, "CB_SNMP_PROFINET_Map_Type");
        QCOMPARE(map->currentText(), QStringLiteral("Dynamic Map (Recommended)"));
        QVERIFY(shown(window, "CB_PROFI_SNMP_Version"));
        // The size hint is kept to show that hiding the version-3 block makes the window shorter.
        const int tall = window.sizeHint().height();

        // Map index 0 hides the version-3 block together with its captions, and index 1 shows it
        // again.
        map->setCurrentIndex(0);
        for (const char *n : {"CB_PROFI_SNMP_Version", "E_PROFI_SNMP_User", "CB_PROFI_SNMP_Secure_Lev"})
            QVERIFY2(!shown(window, n), n);
        QVERIFY(!hasLabel(window, "Version"));
        QVERIFY(window.sizeHint().height() < tall);
        map->setCurrentIndex(1);
        QVERIFY(shown(window, "CB_PROFI_SNMP_Version"));

        auto *version = child<QComboBox>(window, "CB_PROFI_SNMP_Version");
        auto *level = child<QComboBox>(window, "CB_PROFI_SNMP_Secure_Lev");
        auto *privMode = child<QComboBox>(window, "CB_PROFI_SNMP_Priv_Mode");
        // Each choice discloses the next rows. Version index 1 shows no user; index 2 shows the
        // user and the security level. Level 1 adds the authority pass and mode, level 2 also adds
        // the privacy pass and mode, and privacy mode 1 adds the Hex box.
        version->setCurrentIndex(1);
        QVERIFY(!shown(window, "E_PROFI_SNMP_User"));
        version->setCurrentIndex(2);
        QVERIFY(shown(window, "E_PROFI_SNMP_User") && shown(window, "CB_PROFI_SNMP_Secure_Lev"));
        QVERIFY(!shown(window, "E_PROFI_SNMP_Auth_Pass"));
        level->setCurrentIndex(1);
        QVERIFY(shown(window, "E_PROFI_SNMP_Auth_Pass") && shown(window, "CB_PROFI_SNMP_Auth_Mode"));
        QVERIFY(!shown(window, "E_PROFI_SNMP_Priv_Pass"));
        level->setCurrentIndex(2);
        QVERIFY(shown(window, "E_PROFI_SNMP_Priv_Pass") && shown(window, "CB_PROFI_SNMP_Priv_Mode"));
        QVERIFY(!shown(window, "CB_PROFI_SNMP_Priv_Pass_Hex"));
        privMode->setCurrentIndex(1);
        QVERIFY(shown(window, "CB_PROFI_SNMP_Priv_Pass_Hex"));
        QCOMPARE(child<QCheckBox>(window, "CB_PROFI_SNMP_Priv_Pass_Hex")->text(), QStringLiteral("Hex"));

        // Pass phrases are never echoed.
        QCOMPARE(child<QLineEdit>(window, "E_PROFI_SNMP_Auth_Pass")->echoMode(), QLineEdit::Password);
        QCOMPARE(child<QLineEdit>(window, "E_PROFI_SNMP_Priv_Pass")->echoMode(), QLineEdit::Password);
        QCOMPARE(child<QLineEdit>(window, "E_PROFI_SNMP_User")->echoMode(), QLineEdit::Normal);

        // Authority too short, at version 3: the message of the check; the file stays unwritten.
        type(child<QLineEdit>(window, "E_PROFI_SNMP_Auth_Pass"), "1234567");
        child<QPushButton>(window, "Btn_OK")->click();
        const auto boxes = MessageBox::takeShown();
        QCOMPARE(boxes.size(), 1);
        QCOMPARE(boxes.first().text, QStringLiteral("Authority must have at least 8 characters"));
        QVERIFY(!QFile::exists(p.parGen()));
    }

    // The "Hex" box doubles the privacy limit; typing stops at the limit.
    void privacyLimit()
    {
        // Type 15 already shows these combos, so they are set directly. Twenty typed characters
        // are cut to 15 by the box's maximum length, and ticking Hex raises the limit to 30, so 40
        // characters are cut to 30.
        Project p(15);
        TFParGen window(p.ws, 15);
        window.show();
        child<QComboBox>(window, "CB_PROFI_SNMP_Version")->setCurrentIndex(2);
        child<QComboBox>(window, "CB_PROFI_SNMP_Secure_Lev")->setCurrentIndex(2);
        child<QComboBox>(window, "CB_PROFI_SNMP_Priv_Mode")->setCurrentIndex(1);
        auto *priv = child<QLineEdit>(window, "E_PROFI_SNMP_Priv_Pass");
        type(priv, QString(20, 'a'));
        QCOMPARE(priv->text().size(), 15);
        child<QCheckBox>(window, "CB_PROFI_SNMP_Priv_Pass_Hex")->click();
        QCOMPARE(priv->maxLength(), 30);
        type(priv, QString(40, 'b'));
        QCOMPARE(priv->text().size(), 30);
        // Unticking keeps the typed text (the check reports it) instead of cutting it short.
        child<QCheckBox>(window, "CB_PROFI_SNMP_Priv_Pass_Hex")->click();
        QCOMPARE(priv->text().size(), 30);
        // An 8-character authority passes its own check, so the privacy length is the check that
        // reports.
        type(child<QLineEdit>(window, "E_PROFI_SNMP_Auth_Pass"), "12345678");
        child<QPushButton>(window, "Btn_OK")->click();
        const auto boxes = MessageBox::takeShown();
        QCOMPARE(boxes.size(), 1);
        QCOMPARE(boxes.first().text, QStringLiteral("Error SNMP!! Privacy Password must have at max 16 characters"));
    }

    // Type 10: the automatic byte count and the single slave mode exclude each other.
    void mbusAutoCalculation()
    {
        Project p(10);
        TFParGen window(p.ws, 10);
        window.show();
        auto *normal = child<QRadioButton>(window, "RB_WM_Normal_Mbus");
        auto *single = child<QRadioButton>(window, "RB_WM_Single_Slave_Mbus");
        auto *autoCalc = child<QCheckBox>(window, "CB_Auto_Calc_Bytes");
        auto *nbOut = child<QLineEdit>(window, "E_NB_OUT_PROFINET");
        QVERIFY(normal && single && autoCalc && nbOut);
        QCOMPARE(normal->text(), QStringLiteral("Normal Mode"));
        QCOMPARE(single->text(), QStringLiteral("Single Slave Mode"));
        // Normal mode is the starting choice.
        QVERIFY(normal->isChecked());

        // In single-slave mode, ticking the automatic byte count is refused: one message, and the
        // box stays unticked.
        single->click();
        QVERIFY(single->isChecked());
        autoCalc->click();
        auto boxes = MessageBox::takeShown();
        QCOMPARE(boxes.size(), 1);
        QCOMPARE(boxes.first().text, QStringLiteral("Error!! The Auto Calculation of Bytes Used can be used only in Normal Mode"));
        QVERIFY(!autoCalc->isChecked());

        normal->click();
        // The M-Bus file is written into the project folder before ticking, since the automatic
        // count is taken from it. It holds one enabled node with one enabled and one disabled
        // variable, both Dim="3".
        const QByteArray mbus = "<M-Bus_Network><Nodo Enable_Node=\"1\" Node_State=\"1\" Ident_Num=\"1\">"
                                "<Variabile Enable=\"1\" Type=\"0\" Fun_Field=\"0\" Dim=\"3\"/>"
                                "<Variabile Enable=\"0\" Type=\"0\" Fun_Field=\"0\" Dim=\"3\"/></Nodo></M-Bus_Network>";
        QVERIFY(TestSupport::writeFile(QDir(p.ws.projectFolder()).filePath("M_Bus.xml"), mbus));
        autoCalc->click();
        QVERIFY(MessageBox::takeShown().isEmpty());
        QVERIFY(autoCalc->isChecked());
        QCOMPARE(nbOut->text(), QStringLiteral("13"));  // 1 + 4 + 8
        // While the count is automatic, the byte box cannot be edited.
        QVERIFY(!nbOut->isEnabled());

        // The reverse is refused too: choosing single-slave mode with the automatic count ticked
        // shows one message and puts the radio buttons back on normal mode.
        single->click();
        boxes = MessageBox::takeShown();
        QCOMPARE(boxes.size(), 1);
        QCOMPARE(boxes.first().text,
                 QStringLiteral("Error!! The Single Slave Mode can be enable only if The Auto Calculation of Bytes Used is disable"));
        QVERIFY(normal->isChecked() && !single->isChecked());

        // Unticking the automatic count makes the byte box editable again.
        autoCalc->click();
        QVERIFY(nbOut->isEnabled());
    }

    // Which groups and rows each type shows, as the layout of the window prescribes it.
    void layoutPerType_data()
    {
        // Each row gives the type, the expected titles of both groups (an empty second title means
        // the type has no second group), and names that must be shown and must be hidden.
        QTest::addColumn<int>("type");
        QTest::addColumn<QString>("first");
        QTest::addColumn<QString>("second");
        QTest::addColumn<QStringList>("visible");
        QTest::addColumn<QStringList>("hidden");
        QTest::newRow("8") << 8 << " PROFINET " << " CANopen "
                           << QStringList{"E_PORT", "E_NB_IN_PROFINET", "CB_PROFINET_En_Diagnostic",
                                          "E_PROFINET_Node_Not_Present", "E_ID_CANopen", "CB_CANopen_ID_BAUD_Profinet"}
                           << QStringList{"CB_PROFI_SNMP_Version", "E_SNMP_PROFINET_Contact", "RB_WM_Normal_Mbus",
                                          "CB_SendBack_CAN_Mess", "CB_PROFINET_En_Modbus_Poll"};
        QTest::newRow("10") << 10 << " PROFINET " << " M-Bus "
                            << QStringList{"RB_WM_Normal_Mbus", "RB_WM_Single_Slave_Mbus", "CB_Auto_Calc_Bytes",
                                           "E_NB_OUT_PROFINET", "CB_Baud_Mbus", "CB_Parity_Mbus", "E_CD_Mbus",
                                           "E_NSE_MBus", "E_PORT"}
                            << QStringList{"E_NB_IN_PROFINET", "CB_PROFINET_En_Diagnostic", "CB_Aux_Int_Dim"};
        QTest::newRow("18") << 18 << " SNMP " << " Modbus Master "
                            << QStringList{"E_SNMP_PROFINET_Contact", "E_SNMP_PROFINET_Location",
                                           "CB_SNMP_PROFINET_Map_Type", "CB_PROFI_SNMP_Version",
                                           "CB_Serial_Modbus_Master", "CB_Baud_Modbus_Master", "CB_Par_Modbus_Master",
                                           "E_TO_Modbus_Master", "E_CD_Modbus_Master"}
                            << QStringList{"E_PORT", "CB_Stop_Modbus_Master", "CB_ModMaster_EnableMode",
                                           "CB_En_Poll_PROFI_OK_Modbus_Master", "E_NB_IN_PROFINET", "CB_PROFI_SNMP_Map"};
        QTest::newRow("20") << 20 << " PROFINET " << " SNMP "
                            << QStringList{"E_NB_IN_PROFINET", "E_NB_OUT_PROFINET", "E_PORT", "E_SNMP_IP1",
                                           "E_SNMP_GAT4", "CB_SNMP_En_Gat", "E_SNMP_Name_Of_Station",
                                           "E_SNMP_Contact", "E_SNMP_Location", "CB_SNMP_Version", "E_SNMP_User",
                                           "CB_SNMP_Secure_Lev"}
                            << QStringList{"E_SNMP_Auth_Pass", "E_SNMP_Priv_Pass", "CB_SNMP_Priv_Pass_Hex",
                                           "CB_PROFI_SNMP_Version", "E_SNMP_PROFINET_Contact"};
        QTest::newRow("21") << 21 << " SNMP " << " M-Bus "
                            << QStringList{"CB_Aux_Int_Dim", "E_SNMP_PROFINET_Contact", "E_SNMP_PROFINET_Location",
                                           "CB_PROFI_SNMP_Version", "CB_PROFI_SNMP_Map", "CB_Baud_Mbus",
                                           "CB_Parity_Mbus", "E_CD_Mbus", "E_NSE_MBus"}
                            << QStringList{"E_PORT", "RB_WM_Normal_Mbus", "CB_Auto_Calc_Bytes", "E_NB_OUT_PROFINET",
                                           "CB_SNMP_PROFINET_Map_Type"};
        // Type 2004 has only the first group.
        QTest::newRow("2004") << 2004 << " PROFINET " << ""
                              << QStringList{"E_IP1", "E_SM4", "CB_EN_GAT", "E_GAT4", "E_Profinet_Name_Station"}
                              << QStringList{"E_PORT", "CB_Serial_Modbus_Master", "E_NB_IN_PROFINET",
                                             "CB_PROFINET_En_Modbus_Poll", "CB_PROFINET_En_Diagnostic"};
        QTest::newRow("31") << 31 << " PROFINET " << " Ethernet "
                            << QStringList{"E_NB_IN_PROFINET", "E_NB_OUT_PROFINET", "E_PORT", "E_Ethernet_IP1",
                                           "E_Ethernet_SM2", "CB_Ethernet_En_GAT", "E_Ethernet_TCP_Port",
                                           "E_Ethernet_UDP_Port"}
                            << QStringList{"CB_PROFINET_En_Diagnostic", "CB_SendBack_CAN_Mess"};
        QTest::newRow("3") << 3 << " PROFINET " << " PROFIBUS Slave "
                           << QStringList{"E_ID_DEV_PROFI_Slave", "CB_Baud_PROFI_Slave", "E_B_IN_PROFI_Slave",
                                          "E_B_OUT_PROFI_Slave", "CB_PROFI_Slave_Reset_Data", "E_PORT"}
                           << QStringList{"E_NB_IN_PROFINET", "E_NB_OUT_PROFINET", "CB_PROFI_SNMP_Version"};
        QTest::newRow("0") << 0 << " PROFINET " << " CAN "
                           << QStringList{"CB_SendBack_CAN_Mess", "CB_Reply_Tunnel_Port", "CB_PROFINET_En_Modbus_Poll",
                                          "E_PROFINET_ModPolls_Address", "CAN_Baud", "CB_PROFINET_En_Diagnostic"}
                           << QStringList{"E_PROFINET_Node_Not_Present", "CB_PROFI_SNMP_Version"};
        QTest::newRow("33") << 33 << " SNMP " << " CANopen "
                            << QStringList{"E_SNMP_PROFINET_Contact", "CB_PROFI_SNMP_Version", "E_CANopen_HeartBeatTime",
                                           "CB_CANopen_En_Restart"}
                            << QStringList{"CB_CANopen_Reset_Data_PROFINET_Fault", "CB_CANopen_ID_BAUD_Profinet",
                                           "CB_SNMP_PROFINET_Map_Type", "E_NB_IN_PROFINET", "E_PORT"};
    }

    void layoutPerType()
    {
        QFETCH(int, type);
        QFETCH(QString, first);
        QFETCH(QString, second);
        QFETCH(QStringList, visible);
        QFETCH(QStringList, hidden);
        Project p(type);
        TFParGen window(p.ws, type);
        window.show();
        QCOMPARE(window.firstGroup()->title(), first);
        // An empty expected title means secondGroup() must return null.
        if (second.isEmpty()) {
            QVERIFY(!window.secondGroup());
        } else {
            QVERIFY(window.secondGroup());
            QCOMPARE(window.secondGroup()->title(), second);
        }
        for (const QString &name : visible)
            QVERIFY2(shown(window, name), qPrintable(name));
        for (const QString &name : hidden)
            QVERIFY2(!shown(window, name), qPrintable(name));
    }

    // The port caption and whether it can be edited.
    void portRow_data()
    {
        // Each row gives the type, the port caption, and whether E_PORT accepts input.
        QTest::addColumn<int>("type");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<bool>("editable");
        QTest::newRow("8") << 8 << "Tunneling Port" << true;
        QTest::newRow("0") << 0 << "Tunneling Port" << true;
        QTest::newRow("15") << 15 << "Tunneling Port" << true;
        QTest::newRow("1") << 1 << "Port" << false;
        QTest::newRow("31") << 31 << "Port" << false;
    }

    void portRow()
    {
        QFETCH(int, type);
        QFETCH(QString, caption);
        QFETCH(bool, editable);
        Project p(type);
        TFParGen window(p.ws, type);
        window.show();
        QVERIFY(hasLabel(window, caption));
        QCOMPARE(child(window, "E_PORT")->isEnabled(), editable);
        // A port the user cannot edit must hold the fixed value 34964.
        if (!editable)
            QCOMPARE(child<QLineEdit>(window, "E_PORT")->text(), QStringLiteral("34964"));
    }

    // Every type: one widget per control of the form, in the group the model gives it, a
    // caption on every shown row, and a window that fits a 1366x768 screen.
    void everyType_data()
    {
        QTest::addColumn<int>("type");
        // One row per type from the catalogue, each named by its number.
        for (int t : VariantCatalogue::allTypes())
            QTest::newRow(qPrintable(QString::number(t))) << t;
    }

    void everyType()
    {
        QFETCH(int, type);
        Project p(type);
        TFParGen window(p.ws, type);
        window.show();
        // The window has a second group exactly when the catalogue lists two group names for the
        // type.
        const QStringList groups = VariantCatalogue::setCommunicationGroups(type);
        QCOMPARE(window.secondGroup() != nullptr, groups.size() == 2);
        // Titles carry padding spaces, as in " PROFINET ", so they are compared trimmed.
        QVERIFY(!window.firstGroup()->title().trimmed().isEmpty());
        QCOMPARE(window.firstGroup()->title().trimmed(), groups.first());
        if (window.secondGroup())
            QCOMPARE(window.secondGroup()->title().trimmed(), groups.at(1));

        const ParGenForm form(type);
        for (const QString &name : form.controlNames()) {
            QWidget *w = child(window, name);
            // Group index 0 maps to the first box and any other index to the second, which can be
            // null.
            QGroupBox *box = form.group(name) == 0 ? window.firstGroup() : window.secondGroup();
            if (!box) {
                // The values of a group the type does not show stay in the model alone.
                QVERIFY2(!w && !form.visible(name), qPrintable(name));
                continue;
            }
            QVERIFY2(w, qPrintable(name));
            QVERIFY2(box->isAncestorOf(w), qPrintable(name));
            // Visibility must match the model both ways, so a widget shown against the model fails
            // as well.
            QCOMPARE(w->isVisibleTo(&window), form.visible(name));
            switch (form.kind(name)) {
            case ParGenControlKind::Edit:
                QVERIFY2(qobject_cast<QLineEdit *>(w), qPrintable(name));
                break;
            case ParGenControlKind::List:
                QVERIFY2(qobject_cast<QComboBox *>(w), qPrintable(name));
                // A list control must offer exactly the model's items.
                QCOMPARE(qobject_cast<QComboBox *>(w)->count(), form.items(name).size());
                break;
            case ParGenControlKind::Check:
                // A check control may be any button, so radio buttons also pass.
                QVERIFY2(qobject_cast<QAbstractButton *>(w), qPrintable(name));
                break;
            }
        }
        // No shown label or check box without a caption.
        for (const QLabel *l : window.findChildren<QLabel *>()) {
            if (l->isVisibleTo(&window))
                QVERIFY2(!l->text().trimmed().isEmpty(), qPrintable(l->objectName()));
        }
        for (const QAbstractButton *b : window.findChildren<QAbstractButton *>()) {
            // Tool buttons are left out of the caption check.
            if (b->isVisibleTo(&window) && !qobject_cast<const QToolButton *>(b))
                QVERIFY2(!b->text().trimmed().isEmpty(), qPrintable(b->objectName()));
        }
        // The whole panel of groups fits a 1366x768 screen without scrolling.
        const QSize panel = window.findChild<QWidget *>("GroupsPanel")->sizeHint();
        QVERIFY2(panel.width() <= 1300 && panel.height() <= 640,
                 qPrintable(QStringLiteral("%1x%2").arg(panel.width()).arg(panel.height())));
        QVERIFY(MessageBox::takeShown().isEmpty());
    }

    // A change of language re-applies every caption of the window, the type-dependent ones too.
    void changeLanguage()
    {
        Project p(0);
        TFParGen window(p.ws, 0);
        window.show();
        // The overlay replaces the listed STR entries of the active language table, and
        // Change_Language re-applies the captions of open windows. The window title, both group
        // titles, labels and check boxes are all expected to pick up the new texts.
        Lang::active().overlay(QStringLiteral("STR86 = Comunicazione\n"
                                              "STR88 = PROFINET (it)\n"
                                              "STR89 = INDIRIZZO IP\n"
                                              "STR91 = GATEWAY (it)\n"
                                              "STR108 = Abil. poll CAN\n"
                                              "STR118 = CAN (it)\n"
                                              "STR151 = Porta tunnel\n"));
        LanguageRegistry::Change_Language();
        QCOMPARE(window.windowTitle(), QStringLiteral("Comunicazione"));
        QCOMPARE(window.firstGroup()->title(), QStringLiteral("PROFINET (it)"));
        QCOMPARE(window.secondGroup()->title(), QStringLiteral("CAN (it)"));
        QVERIFY(hasLabel(window, "INDIRIZZO IP"));
        QVERIFY(hasLabel(window, "Porta tunnel"));
        QCOMPARE(child<QCheckBox>(window, "CB_EN_GAT")->text(), QStringLiteral("GATEWAY (it)"));
        QCOMPARE(child<QCheckBox>(window, "CB_PROFINET_En_Modbus_Poll")->text(), QStringLiteral("Abil. poll CAN"));
        // The shared table is put back to English so later tests see the English captions; the
        // check confirms the caption returns.
        Lang::active().resetToEnglish();
        LanguageRegistry::Change_Language();
        QCOMPARE(child<QCheckBox>(window, "CB_PROFINET_En_Modbus_Poll")->text(), QStringLiteral("En. CAN Polls"));
    }

    // Pictures of a few layouts for a look by eye; only when a folder is named.
    void screenshots()
    {
        const QString folder = qEnvironmentVariable("CORMANDER_SCREENSHOT_DIR");
        // Without the variable the test is reported as skipped, not failed.
        if (folder.isEmpty())
            QSKIP("CORMANDER_SCREENSHOT_DIR not set");
        for (int t : {8, 18, 10, 15, 20, 4, 2004, 33}) {
            Project p(t);
            TFParGen window(p.ws, t);
            window.show();
            QVERIFY(QTest::qWaitForWindowExposed(&window));
            // For type 15 the security level and privacy mode are raised so the picture shows the
            // full SNMP block.
            if (t == 15) {
                child<QComboBox>(window, "CB_PROFI_SNMP_Secure_Lev")->setCurrentIndex(2);
                child<QComboBox>(window, "CB_PROFI_SNMP_Priv_Mode")->setCurrentIndex(1);
            }
            QTest::qWait(50);
            // The save result is verified, so an unwritable folder fails the test.
            QVERIFY(window.grab().save(QDir(folder).filePath(QStringLiteral("pargen_%1.png").arg(t))));
        }
    }
};

QTEST_MAIN(TestParGenWindow)
#include "tst_pargen_window.moc"
