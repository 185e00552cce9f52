/*
 * Exercises the main window as a GUI test. Each test builds the window in a fresh temporary home
 * folder, finds its buttons, labels and timers by object name, and compares geometry, captions and
 * enabled states with fixed expectations. Message boxes and the browser run scripted: answers are
 * queued before a click, and the boxes shown or links opened are read back afterwards. A loopback
 * server answers update checks by pointing an environment variable at itself for its lifetime. The
 * test executable also serves as the child program that Start_Program launches, with main choosing
 * that role from its first argument.
 */
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QProcess>
#include <QProgressDialog>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QTabWidget>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>
#include <QTimer>

#include "core/shell/LanguageTable.h"
#include "core/shell/Settings.h"
#include "core/shell/VariantCatalogue.h"
#include "gui/shell/Browser.h"
#include "gui/shell/LanguageRegistry.h"
#include "gui/shell/MessageBox.h"
#include "gui/shell/StartProgram.h"
#include "gui/shell/TFMain.h"
#include "support/TestSupport.h"

namespace {

// Creates any missing parent folders first, so callers can write deep paths such as
// PROJECTS/P/ParGen.xml into an empty home. A failed QVERIFY here returns only from this helper,
// but the calling test is still recorded as failed.
void writeFile(const QString &path, const QByteArray &bytes)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

// A program folder with one project "P" remembered in the settings.
void makeHomeWithProject(const QString &home, const QByteArray &parGen = QByteArray(), bool internet = false)
{
    // Creating PROJECTS/P/bin also creates PROJECTS/P, the folder that the saved project name
    // refers to.
    QDir(home).mkpath(QStringLiteral("PROJECTS/P/bin"));
    Settings s;
    s.projectName = QStringLiteral("P");
    // The one flag sets both internet use and the periodic update check; updateTimer and
    // updateCheckShowsTheLink depend on that pairing.
    s.internetEnabled = internet;
    s.updateCheck = internet;
    QVERIFY(s.save(home + QStringLiteral("/Cormander.xml")));
    // A null array skips the file. A default-constructed QByteArray is null, while an empty
    // literal such as QByteArray("") is not, and would write an empty file.
    if (!parGen.isNull())
        writeFile(home + QStringLiteral("/PROJECTS/P/ParGen.xml"), parGen);
}

// findChild searches all descendants, so step buttons are found even when they are hidden or
// inside the scroll area.
QPushButton *button(QWidget &w, const char *name)
{
    return w.findChild<QPushButton *>(QString::fromLatin1(name));
}

// Returns the marker "<missing>" instead of failing when the label is absent, so a wrong name
// shows up as a readable QCOMPARE mismatch.
QString text(QWidget &w, const char *name)
{
    auto *l = w.findChild<QLabel *>(QString::fromLatin1(name));
    return l ? l->text() : QStringLiteral("<missing>");
}

// A loopback web server answering every request with one body.
class OneAnswerServer : public QObject {
public:
    // Listens on a loopback port chosen by the system (port 0) and publishes that address through
    // the web-base environment variable, so requests built from it reach this server while the
    // object lives.
    explicit OneAnswerServer(const QByteArray &body)
    {
        connect(&m_server, &QTcpServer::newConnection, this, [this, body] {
            // Drains every pending connection, because one newConnection signal can cover several
            // queued sockets. Parenting each socket to this object deletes it together with the
            // server.
            while (QTcpSocket *s = m_server.nextPendingConnection()) {
                s->setParent(this);
                connect(s, &QTcpSocket::readyRead, s, [s, body] {
                    // The done property makes each socket answer only once: a request that arrives
                    // in several reads still gets a single reply, written after the first
                    // non-empty read.
                    if (!s->readAll().isEmpty() && !s->property("done").toBool()) {
                        s->setProperty("done", true);
                        // An HTTP/1.0 status line and an empty header block come before the body,
                        // so the client receives the body verbatim, e.g. VER. 1.513.
                        s->write("HTTP/1.0 200 OK\r\n\r\n" + body);
                        s->disconnectFromHost();
                    }
                });
            }
        });
        m_server.listen(QHostAddress::LocalHost, 0);
        qputenv("CORMANDER_WEB_BASE", QStringLiteral("http://127.0.0.1:%1").arg(m_server.serverPort()).toUtf8());
    }
    // Clearing the variable stops later tests from contacting a port that nothing listens on any
    // more.
    ~OneAnswerServer() override { qunsetenv("CORMANDER_WEB_BASE"); }

private:
    QTcpServer m_server;
};

} // namespace

class TestMainWin : public QObject {
    Q_OBJECT
private slots:
    // Runs before every test. Each test starts with a scripted message box and browser, whose
    // records are read back through takeShown and takeOpened, and with a default language table,
    // so a text change in one test does not leak into the next.
    void init()
    {
        MessageBox::setScripted(true);
        Browser::setScripted(true);
        Lang::active() = LanguageTable();
    }

    // One data row per type reported by the catalogue, named by its number, so a failure message
    // names the type.
    void rowsPerType_data()
    {
        QTest::addColumn<int>("type");
        for (int type : VariantCatalogue::allTypes())
            QTest::newRow(qPrintable(QString::number(type))) << type;
    }
    // Checks the step grid against the catalogue. The b-th button of row k sits at x 80 for the
    // first column or 258 for the second, at y 112 + 44k, and is 170 by 36 pixels. For example,
    // row k = 2, column 1 gives (258, 200, 170, 36).
    void rowsPerType()
    {
        QFETCH(int, type);
        QTemporaryDir home;
        TFMain w(type, home.path());
        w.show();
        const QList<QList<Step>> rows = VariantCatalogue::stepRows(type);
        QSet<QString> shown;
        for (int k = 0; k < rows.size(); ++k) {
            for (int b = 0; b < rows.at(k).size(); ++b) {
                const QString name = QString::fromLatin1(VariantCatalogue::stepInfo(rows.at(k).at(b)).objectName);
                auto *btn = w.findChild<QPushButton *>(name);
                QVERIFY2(btn && btn->isVisible(), qPrintable(name));
                QCOMPARE(btn->geometry(), QRect(b == 0 ? 80 : 258, 112 + 44 * k, 170, 36));
                shown.insert(name);
            }
            // Every row has a visible step label numbered from 1, and no label exists one past the
            // last row.
            QVERIFY(w.findChild<QLabel *>(QStringLiteral("L_Step_%1").arg(k + 1))->isVisible());
        }
        QVERIFY(!w.findChild<QLabel *>(QStringLiteral("L_Step_%1").arg(rows.size() + 1)));
        // Buttons of steps that are not placed in this type's rows must still exist, but hidden.
        for (const StepInfo &info : VariantCatalogue::allSteps()) {
            if (!shown.contains(QString::fromLatin1(info.objectName)))
                QVERIFY2(!button(w, info.objectName)->isVisible(), info.objectName);
        }
        // "Update Device" closes the last row; the client area ends 152 pixels below its top.
        QCOMPARE(rows.last(), QList<Step>{Step::UpdateDevice});
        // The drawn client area is the step page; the window shows it whole when the screen
        // holds it, else as much as the screen holds, the page scrolling.
        const QWidget *page = w.findChild<QWidget *>("Steps_Page");
        // The page height is the top of the last row plus 152. With nine rows that is 112 + 44 * 8
        // + 152 = 616, the value that type8 checks.
        QCOMPARE(page->height(), 112 + 44 * (int(rows.size()) - 1) + 152);
        QCOMPARE(page->width(), 694);
        const QRect avail = w.screen()->availableGeometry();
        // The window never exceeds the available screen area. It matches the page size exactly
        // only when the page height plus 48 pixels fits the screen height.
        QVERIFY(w.height() <= avail.height() && w.width() <= avail.width());
        if (page->height() + 48 <= avail.height())
            QCOMPARE(w.size(), page->size());
        auto *web = w.findChild<QLabel *>("L_Tornav");
        // A row number of 0 or less means no web link. Otherwise the link sits 8 pixels below that
        // row's top; row 9, for example, gives 112 + 44 * 8 + 8 = 472.
        const int linkRow = VariantCatalogue::webLinkRow(type);
        QCOMPARE(web->isVisible(), linkRow > 0);
        if (linkRow > 0)
            QCOMPARE(web->y(), 112 + 44 * (linkRow - 1) + 8);
        // Only types 10 and 21 show the scan-and-decode button. Type 2004 uses an 18-point
        // software-code label where every other type uses 24.
        QCOMPARE(button(w, "Btn_ScanDecode")->isVisible(), type == 10 || type == 21);
        QCOMPARE(w.windowTitle(), VariantCatalogue::record(type).title());
        QCOMPARE(w.findChild<QLabel *>("L_SW_Code")->font().pointSize(), type == 2004 ? 18 : 24);
    }

    // Pins type 8 to literal texts, including the trailing space of the title and of the
    // no-configuration label.
    void type8()
    {
        QTemporaryDir home;
        TFMain w(8, home.path());
        w.show();
        QCOMPARE(w.windowTitle(), QStringLiteral("Tornav - Cormander CFG5108 - PROFINET / CANopen "));
        QCOMPARE(text(w, "L_SW_Code"), QStringLiteral("CFG5108"));
        QCOMPARE(text(w, "L_SW_Desc"), QStringLiteral("PROFINET / CANopen - Converter"));
        QCOMPARE(w.findChild<QWidget *>("Steps_Page")->height(), 464 + 152);
        const QList<QStringList> rows{{"New Configuration", "Open Configuration"},
                                      {"Set Communication"},
                                      {"Set SDO Server"},
                                      {"Set SDO Client"},
                                      {"Set PDO Access"},
                                      {"Set Node Guarding"},
                                      {"ReStart Devices"},
                                      {"PROFINET XML", "EDS File"},
                                      {"Update Device"}};
        // Rebuilds the rows from positions. For each row, visible buttons whose top-left corner is
        // (80, y) come before those at (258, y), which gives the captions in left-to-right order.
        QList<QPushButton *> buttons = w.findChildren<QPushButton *>();
        for (int k = 0; k < rows.size(); ++k) {
            QStringList onRow;
            for (int x : {80, 258}) {
                for (QPushButton *b : buttons) {
                    if (b->isVisible() && b->geometry().topLeft() == QPoint(x, 112 + 44 * k))
                        onRow.append(b->text());
                }
            }
            QCOMPARE(onRow, rows.at(k));
            QCOMPARE(text(w, qPrintable(QStringLiteral("L_Step_%1").arg(k + 1))), QStringLiteral("Step %1").arg(k + 1));
        }
        QCOMPARE(w.findChild<QLabel *>("L_Tornav")->y(), 112 + 44 * 8 + 8);
        QCOMPARE(text(w, "L_Begin"), QStringLiteral("Begin"));
        QCOMPARE(text(w, "L_Name_Conf"), QStringLiteral("None Configuration Opened "));
        QCOMPARE(text(w, "L_Name_Conf_L2"), QStringLiteral("Use Step1 to open or create new configuration"));
        QCOMPARE(button(w, "Btn_Info")->toolTip(), QStringLiteral("Information"));
        QCOMPARE(button(w, "Btn_Opz")->toolTip(), QStringLiteral("Options"));
        QCOMPARE(button(w, "Btn_Close")->toolTip(), QStringLiteral("Close Configurator"));
        QVERIFY(!w.findChild<QLabel *>("LL_Update")->isVisible());
        // Start-up made the three folders.
        for (const char *folder : {"MASTER", "PROJECTS", "LANGUAGE"})
            QVERIFY(QFileInfo(home.filePath(folder)).isDir());
        // Start-up creates folders only. The settings file appears only once settings are saved,
        // as closingSavesTheSettings checks.
        QVERIFY(!QFile::exists(home.filePath("Cormander.xml")));

        // Drains any links recorded earlier, so the next takeOpened holds only the link opened by
        // the click.
        Browser::takeOpened();
        QTest::mouseClick(w.findChild<QLabel *>("L_Tornav"), Qt::LeftButton);
        const QList<QUrl> opened = Browser::takeOpened();
        QCOMPARE(opened.size(), 1);
        // The click opens the home page with the software code as the frompg query.
        QCOMPARE(opened.first().path(), QStringLiteral("/HOME/default.asp"));
        QCOMPARE(opened.first().query(), QStringLiteral("frompg=CFG5108"));
    }

    // Type 2004 has no New step. Open takes the first slot, and the create-binary step lands on
    // the third row at y = 112 + 88.
    void type2004OpensFirst()
    {
        QTemporaryDir home;
        TFMain w(2004, home.path());
        w.show();
        QVERIFY(!button(w, "Btn_New")->isVisible());
        QCOMPARE(button(w, "Btn_Open")->geometry(), QRect(80, 112, 170, 36));
        QCOMPARE(button(w, "Btn_CreateBin")->y(), 112 + 88);
        QVERIFY(!w.findChild<QLabel *>("L_Tornav")->isVisible());
    }

    // No show() is needed: the project name from the saved settings is already on the labels after
    // construction, and the workspace resolves project files inside PROJECTS/P.
    void rememberedProjectIsShown()
    {
        QTemporaryDir home;
        makeHomeWithProject(home.path());
        TFMain w(8, home.path());
        QCOMPARE(text(w, "L_Name_Conf"), QStringLiteral("Opened Configuration of the Converter : "));
        QCOMPARE(text(w, "L_Name_Conf_L2"), QStringLiteral("P"));
        QCOMPARE(w.workspace().projectFile("ParGen.xml"), home.filePath("PROJECTS/P/ParGen.xml"));
    }

    // A step without an action is disabled and carries an explanatory tooltip. Setting an action
    // enables it and clears the tooltip, and passing nullptr disables it again. New and Open are
    // enabled without any action set.
    void unwiredStepsStayDisabled()
    {
        QTemporaryDir home;
        TFMain w(8, home.path());
        w.show();
        for (const char *name : {"Btn_Prm_Gen", "Btn_SDO_Server_CANopen", "Btn_CreateBin", "Btn_CANopen_EDS"}) {
            QVERIFY2(!button(w, name)->isEnabled(), name);
            QCOMPARE(button(w, name)->toolTip(), QStringLiteral("This step is not available in this build yet."));
        }
        QVERIFY(button(w, "Btn_New")->isEnabled());
        QVERIFY(button(w, "Btn_Open")->isEnabled());
        int runs = 0;
        w.setStepAction(Step::SdoServer, [&runs] { ++runs; });
        QVERIFY(button(w, "Btn_SDO_Server_CANopen")->isEnabled());
        QVERIFY(button(w, "Btn_SDO_Server_CANopen")->toolTip().isEmpty());
        w.setStepAction(Step::SdoServer, nullptr);
        QVERIFY(!button(w, "Btn_SDO_Server_CANopen")->isEnabled());
    }

    // With no open project, the Set Communication button (Btn_Prm_Gen) shows a critical box and
    // never runs the action. Once a project folder exists and is opened, the same click runs the
    // action with no box.
    void projectCheckComesFirst()
    {
        QTemporaryDir home;
        TFMain w(8, home.path());
        w.show();
        int runs = 0;
        w.setStepAction(Step::SetCommunication, [&runs] { ++runs; });
        button(w, "Btn_Prm_Gen")->click();
        const auto shown = MessageBox::takeShown();
        QCOMPARE(shown.size(), 1);
        QCOMPARE(shown.first().text, QStringLiteral("Error! Project not Valid"));
        QCOMPARE(shown.first().icon, QMessageBox::Critical);
        // A box is titled as the main window, not after the executable.
        QCOMPARE(shown.first().title, QStringLiteral("Tornav - Cormander CFG5108 - PROFINET / CANopen "));
        QCOMPARE(runs, 0);

        // Only the folder is created; an empty project folder is enough for the check to pass.
        QDir(home.path()).mkpath("PROJECTS/Q");
        w.workspace().openProject("Q");
        button(w, "Btn_Prm_Gen")->click();
        QVERIFY(MessageBox::takeShown().isEmpty());
        QCOMPARE(runs, 1);
    }

    // Each row gives the expected enabled state of both SNMP buttons for one type and one ParGen
    // content.
    void snmpButtons_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<QByteArray>("parGen");  // null: no file
        QTest::addColumn<bool>("enabled");
        const QByteArray none;
        // For type 18 the value of a top-level SNMP_MapType decides. The values 1 and $1 enable
        // the buttons, while 0 and non-numeric text disable them. A missing or nested tag disables
        // them, but no file at all, or XML that cannot be parsed, leaves them enabled.
        QTest::newRow("18 no file") << 18 << none << true;
        QTest::newRow("18 map type 0") << 18 << QByteArray("<ParGen><SNMP_MapType>0</SNMP_MapType></ParGen>") << false;
        QTest::newRow("18 map type 1") << 18 << QByteArray("<ParGen><SNMP_MapType>1</SNMP_MapType></ParGen>") << true;
        QTest::newRow("18 map type $1") << 18 << QByteArray("<ParGen><SNMP_MapType>$1</SNMP_MapType></ParGen>") << true;
        QTest::newRow("18 map type text") << 18 << QByteArray("<ParGen><SNMP_MapType>one</SNMP_MapType></ParGen>") << false;
        QTest::newRow("18 no map type") << 18 << QByteArray("<ParGen><Other>1</Other></ParGen>") << false;
        QTest::newRow("18 nested map type") << 18 << QByteArray("<ParGen><G><SNMP_MapType>1</SNMP_MapType></G></ParGen>") << false;
        QTest::newRow("18 unreadable") << 18 << QByteArray("<ParGen><SNMP_MapType>0</Snmp") << true;
        // Type 19 follows the same rule as 18, while types 30, 1018 and 16 keep the buttons
        // enabled whatever the file says.
        QTest::newRow("19 map type 0") << 19 << QByteArray("<ParGen><SNMP_MapType>0</SNMP_MapType></ParGen>") << false;
        QTest::newRow("30 map type 0") << 30 << QByteArray("<ParGen><SNMP_MapType>0</SNMP_MapType></ParGen>") << true;
        QTest::newRow("1018 map type 0") << 1018 << QByteArray("<ParGen><SNMP_MapType>0</SNMP_MapType></ParGen>") << true;
        // Type 21 reads SNMP_MAP instead, and enables the buttons only for Variable, matched
        // regardless of case and surrounding spaces. No file, no tag, or XML that cannot be parsed
        // all disable them.
        QTest::newRow("21 no file") << 21 << none << false;
        QTest::newRow("21 variable") << 21 << QByteArray("<ParGen><SNMP_MAP> variable </SNMP_MAP></ParGen>") << true;
        QTest::newRow("21 fixed") << 21 << QByteArray("<ParGen><SNMP_MAP>Fixed</SNMP_MAP></ParGen>") << false;
        QTest::newRow("21 no map") << 21 << QByteArray("<ParGen/>") << false;
        QTest::newRow("21 unreadable") << 21 << QByteArray("<ParGen><SNMP_MAP>Variable") << false;
        QTest::newRow("16 not governed") << 16 << QByteArray("<ParGen><SNMP_MapType>0</SNMP_MapType></ParGen>") << true;
    }
    void snmpButtons()
    {
        QFETCH(int, type);
        QFETCH(QByteArray, parGen);
        QFETCH(bool, enabled);
        QTemporaryDir home;
        makeHomeWithProject(home.path(), parGen);
        TFMain w(type, home.path());
        // The actions are set first, so a disabled button can only come from the ParGen rule and
        // not from a missing action.
        w.setStepAction(Step::SnmpTrap, [] {});
        w.setStepAction(Step::SnmpMib, [] {});
        w.show();
        QCOMPARE(button(w, "Btn_SNMP_Trap")->isEnabled(), enabled);
        QCOMPARE(button(w, "Btn_SNMP_MIB")->isEnabled(), enabled);
    }

    // The SNMP state follows the Set Communication step. Its action rewrites ParGen to map type 1,
    // and after the click both buttons are enabled.
    void snmpButtonsFollowSetCommunication()
    {
        QTemporaryDir home;
        makeHomeWithProject(home.path(), "<ParGen><SNMP_MapType>0</SNMP_MapType></ParGen>");
        TFMain w(18, home.path());
        w.setStepAction(Step::SnmpTrap, [] {});
        w.setStepAction(Step::SnmpMib, [] {});
        const QString parGen = home.filePath("PROJECTS/P/ParGen.xml");
        w.setStepAction(Step::SetCommunication, [parGen] {
            writeFile(parGen, "<ParGen><SNMP_MapType>1</SNMP_MapType></ParGen>");
        });
        w.show();
        QVERIFY(!button(w, "Btn_SNMP_Trap")->isEnabled());
        button(w, "Btn_Prm_Gen")->click();
        QVERIFY(button(w, "Btn_SNMP_Trap")->isEnabled());
        QVERIFY(button(w, "Btn_SNMP_MIB")->isEnabled());
    }

    // expectedCode is the code passed to the scan action, or -1 when the action is never called.
    void scanDecode_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<bool>("mbusExists");
        QTest::addColumn<int>("answer");
        QTest::addColumn<int>("expectedCode");  // -1: not opened
        // Without an existing M_Bus.xml no box is shown, so the queued answer plays no part and
        // the action still runs.
        QTest::newRow("10 new") << 10 << false << int(QMessageBox::No) << 11;
        QTest::newRow("10 exists, yes") << 10 << true << int(QMessageBox::Yes) << 11;
        QTest::newRow("10 exists, no") << 10 << true << int(QMessageBox::No) << -1;
        QTest::newRow("21 exists, yes") << 21 << true << int(QMessageBox::Yes) << 20;
    }
    void scanDecode()
    {
        QFETCH(int, type);
        QFETCH(bool, mbusExists);
        QFETCH(int, answer);
        QFETCH(int, expectedCode);
        QTemporaryDir home;
        makeHomeWithProject(home.path());
        const QString mbus = home.filePath("PROJECTS/P/M_Bus.xml");
        if (mbusExists)
            writeFile(mbus, "<M_Bus/>");
        TFMain w(type, home.path());
        w.show();
        // Disabled until setScanDecodeAction is called, like the steps that have no action.
        QVERIFY(!button(w, "Btn_ScanDecode")->isEnabled());
        // The "&" of the caption is shown, not taken as a keyboard accelerator.
        QCOMPARE(button(w, "Btn_ScanDecode")->text(), QStringLiteral("Scan && Decode"));
        int code = -1;
        QString path;
        w.setScanDecodeAction([&](int c, const QString &p) {
            code = c;
            path = p;
        });
        // Queued before the click, because the box, if one is shown, appears inside click().
        MessageBox::queueAnswer(QMessageBox::StandardButton(answer));
        button(w, "Btn_ScanDecode")->click();
        const auto shown = MessageBox::takeShown();
        QCOMPARE(shown.size(), mbusExists ? 1 : 0);
        if (mbusExists)
            QCOMPARE(shown.first().text, QStringLiteral("M-Bus network configuration already exists for this "
                                                        "configuration. Do you want to continue?"));
        // Answering No to the question about the existing file leaves code at -1. Otherwise the
        // action receives the type's code and the M_Bus.xml path of the open project.
        QCOMPARE(code, expectedCode);
        if (expectedCode >= 0)
            QCOMPARE(path, mbus);
    }

    // Change_Language must reach three kinds of target: callbacks registered from other windows,
    // each called once; the texts of the main window itself; and dialogs the window owns, even if
    // they were never shown.
    void changeLanguageReachesEveryWindow()
    {
        QTemporaryDir home;
        TFMain w(8, home.path());
        // A window of another area registers itself when it is created.
        QObject later;
        int laterCalls = 0;
        // Registered against a plain QObject that outlives the Change_Language call.
        LanguageRegistry::add(&later, [&laterCalls] { ++laterCalls; });
        int wiredCalls = 0;
        w.registerLanguageWindow(QStringLiteral("Set Communication"), [&wiredCalls] { ++wiredCalls; });
        // Text 19 is the Set Communication caption, 40 the OK caption of the new-project dialog,
        // and 53 the first options tab, as the comparisons below confirm.
        Lang::active().setText(19, QStringLiteral("Imposta comunicazione"));
        Lang::active().setText(40, QStringLiteral("Va bene"));
        Lang::active().setText(53, QStringLiteral("Lingua"));
        w.Change_Language();
        QCOMPARE(laterCalls, 1);
        QCOMPARE(wiredCalls, 1);
        QCOMPARE(button(w, "Btn_Prm_Gen")->text(), QStringLiteral("Imposta comunicazione"));
        // Windows never shown changed too.
        auto *newProject = w.findChild<QDialog *>("TFNew_Project");
        QVERIFY(newProject);
        QCOMPARE(newProject->findChild<QPushButton *>("Btn_OK")->text(), QStringLiteral("Va bene"));
        auto *options = w.findChild<QDialog *>("TFSoftOptions");
        QVERIFY(options);
        QCOMPARE(options->findChild<QTabWidget *>("PageControl1")->tabText(0), QStringLiteral("Lingua"));
    }

    // The inner scope destroys the window before the settings file is read back. Clicking Close
    // must hide the window and write the changed IP address.
    void closingSavesTheSettings()
    {
        QTemporaryDir home;
        {
            TFMain w(8, home.path());
            w.show();
            w.workspace().settings().ipAddress = QStringLiteral("10.0.0.7");
            button(w, "Btn_Close")->click();
            QVERIFY(!w.isVisible());
        }
        QCOMPARE(Settings::load(home.filePath("Cormander.xml")).ipAddress, QStringLiteral("10.0.0.7"));
    }

    // The timer runs only for type 8 with internet and update check switched on. Types 1018 and
    // 2004 keep it stopped even when both are switched on.
    void updateTimer_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<bool>("switches");
        QTest::addColumn<bool>("running");
        QTest::newRow("8 on") << 8 << true << true;
        QTest::newRow("8 off") << 8 << false << false;
        QTest::newRow("1018 on") << 1018 << true << false;
        QTest::newRow("2004 on") << 2004 << true << false;
    }
    void updateTimer()
    {
        QFETCH(int, type);
        QFETCH(bool, switches);
        QFETCH(bool, running);
        QTemporaryDir home;
        makeHomeWithProject(home.path(), QByteArray(), switches);
        TFMain w(type, home.path());
        QCOMPARE(w.updateTimer()->objectName(), QStringLiteral("Timer_Update"));
        QCOMPARE(w.updateTimer()->isActive(), running);
        // 60000 ms is a one-minute interval, and it is checked whether or not the timer runs.
        QCOMPARE(w.updateTimer()->interval(), 60000);
    }

    // Each server lives only in its own block, so runUpdateCheck has to finish before the block
    // closes; after that the environment variable is gone.
    void updateCheckShowsTheLink()
    {
        QTemporaryDir home;
        makeHomeWithProject(home.path(), QByteArray(), true);
        TFMain w(8, home.path());
        w.show();
        auto *link = w.findChild<QLabel *>("LL_Update");
        {
            // An answer with a newer version shows the link and slows the timer to 7200000 ms,
            // which is two hours.
            OneAnswerServer server("VER. 1.513");
            w.runUpdateCheck();
        }
        QVERIFY(link->isVisible());
        QCOMPARE(link->text(), QStringLiteral("New Version Available. Click Here for more Details"));
        QVERIFY(w.updateTimer()->isActive());
        QCOMPARE(w.updateTimer()->interval(), 7200000);
        QTest::mouseClick(link, Qt::LeftButton);
        const QList<QUrl> opened = Browser::takeOpened();
        QCOMPARE(opened.size(), 1);
        QCOMPARE(opened.first().fragment(), QStringLiteral("GW5108"));
        QCOMPARE(opened.first().path(), QStringLiteral("/Home/download/download.asp"));
        {
            // An answer with an older version hides the link again.
            OneAnswerServer server("VER. 0.000");
            w.runUpdateCheck();
        }
        QVERIFY(!link->isVisible());
    }

    // A probe timer checks every 20 ms for a modal progress dialog while Start_Program waits. The
    // probe can only fire if the wait keeps the event loop running.
    void startProgramWaitsBehindAProgressBox()
    {
        QTemporaryDir home;
        TFMain w(8, home.path());
        w.show();
        bool sawProgress = false;
        QTimer probe;
        QObject::connect(&probe, &QTimer::timeout, [&] {
            if (qobject_cast<QProgressDialog *>(QApplication::activeModalWidget()))
                sawProgress = true;
        });
        probe.start(20);
        // Runs this test binary in child mode: it sleeps 400 ms and exits with code 3, with up to
        // 20000 ms allowed for the wait.
        const auto outcome = Start_Program(&w, QCoreApplication::applicationFilePath(),
                                           {"--child", "sleep-exit", "400", "3"}, true, 20000);
        QCOMPARE(int(outcome.kind), int(ProgramRunner::Outcome::Kind::Exited));
        QCOMPARE(outcome.exitCode, 3);
        QVERIFY(sawProgress);
        // No modal widget remains once Start_Program returns.
        QVERIFY(!QApplication::activeModalWidget());

        // A child that sleeps 3000 ms, against a 200 ms wait, reports StillRunning. A path that
        // does not exist reports FailedToStart.
        const auto late = Start_Program(&w, QCoreApplication::applicationFilePath(),
                                        {"--child", "sleep-exit", "3000", "0"}, true, 200);
        QCOMPARE(int(late.kind), int(ProgramRunner::Outcome::Kind::StillRunning));
        const auto missing = Start_Program(&w, home.filePath("no-updater"), {}, false, 200);
        QCOMPARE(int(missing.kind), int(ProgramRunner::Outcome::Kind::FailedToStart));
    }

    // --help and --version answer on the terminal and create nothing, not even beside the
    // program (a copy run from an empty folder), and need no display.
    void helpAndVersionCreateNothing_data()
    {
        QTest::addColumn<QString>("option");
        QTest::addColumn<QString>("says");
        QTest::newRow("--help") << "--help" << "Usage: cormander [--home DIR]";
        QTest::newRow("-h") << "-h" << "Usage: cormander [--home DIR]";
        QTest::newRow("--version") << "--version" << "(CFG5108, converter type 8, firmware 1.512)";
    }

    // Copies the built program into an empty folder and runs it with its home variable and the
    // display variables removed, so it cannot fall back on them.
    void helpAndVersionCreateNothing()
    {
        QFETCH(QString, option);
        QFETCH(QString, says);
        QTemporaryDir folder;
        const QString program = folder.filePath("cormander");
        QVERIFY(QFile::copy(TestSupport::binDir() + "/src/app/cormander", program));
        QProcess p;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.remove("CORMANDER_HOME");
        env.remove("QT_QPA_PLATFORM");
        env.remove("DISPLAY");
        p.setProcessEnvironment(env);
        p.start(program, {option});
        // Allows up to a minute for the program to finish when it starts without a display.
        QVERIFY(p.waitForFinished(60000));
        QCOMPARE(p.exitStatus(), QProcess::NormalExit);
        QCOMPARE(p.exitCode(), 0);
        const QString out = QString::fromUtf8(p.readAllStandardOutput());
        QVERIFY2(out.contains(says), qPrintable(out));
        // Afterwards the folder must still hold only the copied program.
        QCOMPARE(QDir(folder.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), QStringList{"cormander"});
    }

    // A caption longer than its fixed-width step button is cut at its end, whole in the tooltip.
    void longCaptionsAreCutAtTheirEnd()
    {
        // Keeps the original caption of text 19 so it can be restored, which also checks that a
        // caption that fits drops both the ellipsis and the tooltip.
        QTemporaryDir home;
        TFMain w(8, home.path());
        w.setStepAction(Step::SetCommunication, [] {});
        const QString saved = Lang::text(19);
        const QString longText = QStringLiteral("Impostare la comunicazione dei parametri generali");
        Lang::active().setText(19, longText);
        w.Set_Lang();
        QPushButton *b = button(w, "Btn_Prm_Gen");
        // The shortened text keeps its start and ends in U+2026, the horizontal ellipsis, and its
        // rendered width stays below the button width.
        QVERIFY2(b->text().startsWith(QStringLiteral("Impostare")) && b->text().endsWith(QChar(0x2026)), qPrintable(b->text()));
        QVERIFY(b->fontMetrics().horizontalAdvance(b->text()) < b->width());
        QCOMPARE(b->toolTip(), longText);
        Lang::active().setText(19, saved);
        w.Set_Lang();
        QCOMPARE(b->text(), saved);
        QCOMPARE(b->toolTip(), QString());
    }

    // On a screen lower than the step page the window fits the screen and the page scrolls.
    void aLowScreenScrollsTheSteps()
    {
        QTemporaryDir home;
        TFMain w(8, home.path());
        w.show();
        const QRect avail = w.screen()->availableGeometry();
        auto *scroll = w.findChild<QScrollArea *>("Steps_Scroll");
        QVERIFY(scroll);
        QVERIFY(w.height() <= avail.height());
        // The scroll bar needs a range only when the page is taller than the window; on a tall
        // screen this check is skipped.
        if (w.findChild<QWidget *>("Steps_Page")->height() > w.height())
            QVERIFY(scroll->verticalScrollBar()->maximum() > 0);
        // The last row stays reachable.
        QPushButton *update = button(w, "Btn_CreateBin");
        // After scrolling to the create-binary button, its top-left corner, mapped into viewport
        // coordinates, must lie inside the viewport.
        scroll->ensureWidgetVisible(update);
        QVERIFY(scroll->viewport()->rect().contains(update->mapTo(scroll->viewport(), QPoint(0, 0))));
    }
};

// Child mode runs before QApplication is built, so it needs no display. argv[3] is the sleep in
// milliseconds and argv[4] the exit code; argv[2] is not inspected. For example, --child
// sleep-exit 400 3 sleeps 400 ms and returns 3.
int main(int argc, char **argv)
{
    // The test program doubles as the external program of Start_Program.
    if (argc > 4 && QByteArray(argv[1]) == "--child") {
        QThread::msleep(QByteArray(argv[3]).toULong());
        return QByteArray(argv[4]).toInt();
    }
    // In every other case, runs the test object with the full command line.
    QApplication app(argc, argv);
    TestMainWin test;
    return QTest::qExec(&test, argc, argv);
}
#include "tst_mainwin.moc"
