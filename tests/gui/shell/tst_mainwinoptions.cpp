/*
 * Tests the software-options dialog, the about box, and the options flow started from the main
 * window. Tests build a Workspace or main window in a temporary home, fill its language folder
 * with generated .lng files and bitmap flags, then check tiles, paging, tab visibility, checkbox
 * rules and what gets saved. Modal dialogs opened by a click are driven through whenOpen, which
 * must be armed before that click, and message box answers are queued ahead of time. A loopback
 * server answers update checks through an environment variable.
 */
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QPushButton>
#include <QTabWidget>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include "core/shell/LanguageTable.h"
#include "core/shell/Settings.h"
#include "gui/shell/Browser.h"
#include "gui/shell/MessageBox.h"
#include "gui/shell/TFAbout.h"
#include "gui/shell/TFMain.h"
#include "gui/shell/TFSoftOptions.h"

namespace {

// Replaces the active table with a default one. init calls this so a language switched in one test
// does not carry into the next.
void useEnglishTexts()
{
    Lang::active() = LanguageTable();
}

// Creates no folders, so the parent folder must already exist, e.g. after Workspace::startUp or an
// explicit mkpath.
void writeFile(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

// Writes a 30 by 20 BMP in a single colour; any colour is enough to give a non-null pixmap.
void writeFlag(const QString &path, const QColor &colour)
{
    QImage image(30, 20, QImage::Format_RGB32);
    image.fill(colour);
    QVERIFY(image.save(path, "BMP"));
}

QString labelText(QWidget &w, const QString &name)
{
    auto *l = w.findChild<QLabel *>(name);
    return l ? l->text() : QStringLiteral("<missing>");
}

// Typed lookup by object name, returning null when no child of type T has that name.
template <typename T>
T *child(QWidget &w, const char *name)
{
    return w.findChild<T *>(QString::fromLatin1(name));
}

// Runs `inside` once the modal window `name` is open, then leaves it with `button`.
void whenOpen(const QString &name, std::function<void(QWidget &)> inside, const char *button)
{
    // A zero-delay timer fires once the modal dialog's own event loop is running, so the caller
    // arms this first and then makes the click that opens the dialog. The lambda finds the visible
    // top-level window by name, runs inside, then clicks the named button to close it. If no such
    // window is found, QFAIL records the failure and returns from the lambda only.
    QTimer::singleShot(0, [=] {
        for (QWidget *top : QApplication::topLevelWidgets()) {
            if (top->objectName() == name && top->isVisible()) {
                inside(*top);
                top->findChild<QPushButton *>(QString::fromLatin1(button))->click();
                return;
            }
        }
        QFAIL("window not open");
    });
}

class OneAnswerServer {
public:
    // The same single-answer server as in the main-window tests, but without a QObject base.
    // Sockets stay children of the QTcpServer, as returned by nextPendingConnection, and are
    // deleted with it.
    explicit OneAnswerServer(const QByteArray &body)
    {
        QObject::connect(&m_server, &QTcpServer::newConnection, [this, body] {
            while (QTcpSocket *s = m_server.nextPendingConnection()) {
                QObject::connect(s, &QTcpSocket::readyRead, s, [s, body] {
                    if (!s->readAll().isEmpty() && !s->property("done").toBool()) {
                        s->setProperty("done", true);
                        s->write("HTTP/1.0 200 OK\r\n\r\n" + body);
                        s->disconnectFromHost();
                    }
                });
            }
        });
        m_server.listen(QHostAddress::LocalHost, 0);
        // Requests built from the web-base variable reach this port until the destructor clears
        // it.
        qputenv("CORMANDER_WEB_BASE", QStringLiteral("http://127.0.0.1:%1").arg(m_server.serverPort()).toUtf8());
    }
    ~OneAnswerServer() { qunsetenv("CORMANDER_WEB_BASE"); }

private:
    QTcpServer m_server;
};

} // namespace

class TestMainWinOptions : public QObject {
    Q_OBJECT
private slots:
    void init()
    {
        MessageBox::setScripted(true);
        Browser::setScripted(true);
        useEnglishTexts();
    }

    // Seven languages at six tiles a page give two pages: six on page 1 and Zulu alone on page 2.
    void sevenLanguagesGiveTwoPages()
    {
        QTemporaryDir home;
        Workspace ws(8, home.path());
        ws.startUp();
        const QString lang = ws.languageFolder() + QLatin1Char('/');
        for (const char *name : {"Deutsch", "English", "Espanol", "Francais", "Italiano", "Polski", "Zulu"})
            writeFile(lang + name + ".lng", "STR0 = x\n");
        // Entries the list must skip: an empty .lng file readable only by its owner, a folder
        // named like a language file, and a file that is not .lng.
        writeFile(lang + "ReadOnly.lng", "");
        QFile::setPermissions(lang + "ReadOnly.lng", QFile::ReadOwner);
        QDir(lang).mkdir("Folder.lng");
        writeFile(lang + "notes.txt", "");
        // Only Italiano gets a flag. It is the fifth name in sorted order, so tile I_L5 shows it.
        writeFlag(lang + "Italiano.bmp", Qt::green);

        TFSoftOptions w(8, ws);
        w.show();
        QCOMPARE(w.languages(), (QStringList{"Deutsch.lng", "English.lng", "Espanol.lng", "Francais.lng",
                                             "Italiano.lng", "Polski.lng", "Zulu.lng"}));
        QCOMPARE(w.pageCount(), 2);
        QCOMPARE(labelText(w, "L_Page_Lang"), QStringLiteral("Page 1 / 2"));
        QVERIFY(!child<QPushButton>(w, "Btn_Prev")->isVisible());
        QVERIFY(child<QPushButton>(w, "Btn_Next")->isVisible());
        QCOMPARE(labelText(w, "L_L1"), QStringLiteral("Deutsch"));
        QCOMPARE(labelText(w, "L_L4"), QStringLiteral("Francais"));
        for (int i = 1; i <= 6; ++i)
            QVERIFY(w.findChild<QLabel *>(QStringLiteral("L_L%1").arg(i))->isVisible());
        // Tile 5 has its own flag; the others have neither their flag nor a default.
        QVERIFY(!child<QLabel>(w, "I_L5")->pixmap().isNull());
        QVERIFY(child<QLabel>(w, "I_L1")->pixmap().isNull());

        // Next is hidden on the last page and Prev on the first. On page 2, tile 2 hides both its
        // label and its picture.
        child<QPushButton>(w, "Btn_Next")->click();
        QCOMPARE(w.page(), 2);
        QCOMPARE(labelText(w, "L_Page_Lang"), QStringLiteral("Page 2 / 2"));
        QCOMPARE(labelText(w, "L_L1"), QStringLiteral("Zulu"));
        QVERIFY(!child<QLabel>(w, "L_L2")->isVisible());
        QVERIFY(!child<QLabel>(w, "I_L2")->isVisible());
        QVERIFY(child<QPushButton>(w, "Btn_Prev")->isVisible());
        QVERIFY(!child<QPushButton>(w, "Btn_Next")->isVisible());
        child<QPushButton>(w, "Btn_Prev")->click();
        QCOMPARE(w.page(), 1);

        // With a default flag every tile shows a picture.
        writeFlag(lang + "DefaultFlag.bmp", Qt::gray);
        // reload rescans the folder, so the new DefaultFlag.bmp fills every tile that has no flag
        // of its own.
        w.reload();
        QVERIFY(!child<QLabel>(w, "I_L1")->pixmap().isNull());
    }

    // English is built in: it is offered without a file, so a user can always go back to it.
    void noLanguageFilesStillOfferEnglish()
    {
        QTemporaryDir home;
        Workspace ws(8, home.path());
        ws.startUp();
        TFSoftOptions w(8, ws);
        w.show();
        // Only the built-in English is offered, on one page, with one visible tile.
        QCOMPARE(w.languages(), QStringList{"English.lng"});
        QCOMPARE(w.pageCount(), 1);
        QCOMPARE(labelText(w, "L_Page_Lang"), QStringLiteral("Page 1 / 1"));
        QCOMPARE(labelText(w, "L_L1"), QStringLiteral("English"));
        QVERIFY(!child<QLabel>(w, "L_L2")->isVisible());
        QVERIFY(!child<QPushButton>(w, "Btn_Next")->isVisible());
        // Choosing an empty tile does nothing, not even a message box.
        w.chooseTile(2);  // nothing there
        QVERIFY(MessageBox::takeShown().isEmpty());
    }

    // Choosing a language asks first. No keeps English; Yes switches every window at once, yet
    // Cancel then takes the switch back, both on screen and in the settings.
    void chooseThenCancelRestoresTheLanguage()
    {
        QTemporaryDir home;
        QDir(home.path()).mkpath("LANGUAGE");
        // The file sets texts 19 and 55; text 55 supplies the selected-language label.
        writeFile(home.filePath("LANGUAGE/Italiano.lng"),
                  "STR19 = Imposta comunicazione\nSTR55 = \xb6Lingua scelta : \xb6\n");
        {
            TFMain w(8, home.path());
            w.show();
            whenOpen("TFSoftOptions", [&w](QWidget &options) {
                // Tile 1 is the built-in English, tile 2 the file's language.
                QCOMPARE(labelText(options, "L_L1"), QStringLiteral("English"));
                // Each answer is queued before its click, because the confirmation box appears
                // during that click.
                MessageBox::queueAnswer(QMessageBox::No);
                QTest::mouseClick(child<QLabel>(options, "L_L2"), Qt::LeftButton);
                QCOMPARE(labelText(options, "L_Sel_Lang"), QStringLiteral("Selected Language : English"));
                MessageBox::queueAnswer(QMessageBox::Yes);
                // Clicking the flag picture selects the language just as clicking the name does.
                QTest::mouseClick(child<QLabel>(options, "I_L2"), Qt::LeftButton);
                QCOMPARE(labelText(options, "L_Sel_Lang"), QStringLiteral("Lingua scelta : Italiano"));
                // The switch shows at once, in every window.
                QCOMPARE(child<QPushButton>(w, "Btn_Prm_Gen")->text(), QStringLiteral("Imposta comunicazione"));
            }, "Btn_Cancel");
            // whenOpen is armed above, so this click opens the modal options dialog and returns
            // once Cancel closes it.
            child<QPushButton>(w, "Btn_Opz")->click();
            const auto shown = MessageBox::takeShown();
            // Two boxes were shown, one per click; the second is the question answered Yes.
            QCOMPARE(shown.size(), 2);
            QCOMPARE(shown.at(1).text, QStringLiteral("Do you want to change the Language from English to Italiano?"));
            QCOMPARE(shown.at(1).icon, QMessageBox::Question);
            // Cancel takes the switch back: the texts on screen match the setting kept.
            QCOMPARE(child<QPushButton>(w, "Btn_Prm_Gen")->text(), QStringLiteral("Set Communication"));
            QCOMPARE(w.workspace().settings().language, QStringLiteral("English"));
            w.close();
        }
        // After closing, the settings file still names English.
        QCOMPARE(Settings::load(home.filePath("Cormander.xml")).language, QStringLiteral("English"));

        // The same choice with OK is kept for the next start.
        {
            TFMain w(8, home.path());
            w.show();
            // No answer is queued here, yet OK still saves the choice, as the file check below
            // shows.
            whenOpen("TFSoftOptions", [](QWidget &options) {
                QTest::mouseClick(child<QLabel>(options, "L_L2"), Qt::LeftButton);
            }, "Btn_OK");
            child<QPushButton>(w, "Btn_Opz")->click();
            QCOMPARE(Settings::load(home.filePath("Cormander.xml")).language, QStringLiteral("Italiano"));
        }
        // The next start builds the table for the saved language.
        {
            // A fresh window that was never shown already carries the saved language's captions.
            TFMain w(8, home.path());
            QCOMPARE(child<QPushButton>(w, "Btn_Prm_Gen")->text(), QStringLiteral("Imposta comunicazione"));
        }
    }

    // A saved language that has no file falls back to English in the settings.
    void missingLanguageFallsBackToEnglish()
    {
        QTemporaryDir home;
        Settings s;
        s.language = QStringLiteral("Klingon");
        QVERIFY(s.save(home.filePath("Cormander.xml")));
        TFMain w(8, home.path());
        QCOMPARE(w.workspace().settings().language, QStringLiteral("English"));
    }

    void pagesPerType_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<QList<bool>>("visible");  // language, connection, advanced, software
        // Each list gives the visibility of the four tabs in order. All four tabs exist for every
        // type, and types 1018 and 2004 show only the language tab.
        QTest::newRow("8") << 8 << QList<bool>{true, true, false, false};
        QTest::newRow("4") << 4 << QList<bool>{true, true, true, false};
        QTest::newRow("25") << 25 << QList<bool>{true, true, true, false};
        QTest::newRow("15") << 15 << QList<bool>{true, true, false, true};
        QTest::newRow("34") << 34 << QList<bool>{true, true, false, true};
        QTest::newRow("1018") << 1018 << QList<bool>{true, false, false, false};
        QTest::newRow("2004") << 2004 << QList<bool>{true, false, false, false};
    }
    void pagesPerType()
    {
        QFETCH(int, type);
        QFETCH(QList<bool>, visible);
        QTemporaryDir home;
        Workspace ws(type, home.path());
        ws.startUp();
        TFSoftOptions w(type, ws);
        w.show();
        auto *pages = child<QTabWidget>(w, "PageControl1");
        QCOMPARE(pages->count(), 4);
        for (int i = 0; i < 4; ++i)
            QCOMPARE(pages->isTabVisible(i), visible.at(i));
        QCOMPARE(pages->tabText(0), QStringLiteral("Language"));
        QCOMPARE(pages->tabText(1), QStringLiteral("Connection Options"));
        QCOMPARE(pages->tabText(2), QStringLiteral("Advanced Functions"));
        QCOMPARE(pages->currentIndex(), 0);
        QCOMPARE(w.windowTitle(), QStringLiteral("Software Options"));
        // The advanced functions window is not part of this build yet.
        QVERIFY(!child<QPushButton>(w, "Btn_Advance_Functions")->isEnabled());
        // Setting an action enables the button, and one click calls the action once.
        int opened = 0;
        w.setAdvancedFunctionsAction([&opened] { ++opened; });
        child<QPushButton>(w, "Btn_Advance_Functions")->click();
        QCOMPARE(opened, 1);
    }

    // The update checkbox is usable only with internet switched on, and the check button only with
    // both switched on. Switching internet off disables both again.
    void connectionRulesAndOk()
    {
        QTemporaryDir home;
        Workspace ws(15, home.path());
        ws.startUp();
        TFSoftOptions w(15, ws);
        w.show();
        auto *net = child<QCheckBox>(w, "CB_En_Con");
        auto *update = child<QCheckBox>(w, "CB_Update");
        auto *check = child<QPushButton>(w, "Btn_Check_Update");
        QCOMPARE(net->text(), QStringLiteral("Enable Internet Connection"));
        QVERIFY(!net->isChecked());
        QVERIFY(!update->isEnabled());
        QVERIFY(!check->isEnabled());
        net->setChecked(true);
        QVERIFY(update->isEnabled());
        QVERIFY(!check->isEnabled());
        update->setChecked(true);
        QVERIFY(check->isEnabled());
        net->setChecked(false);
        QVERIFY(!update->isEnabled());
        QVERIFY(!check->isEnabled());
        // Internet is switched back on with update still ticked. OK then stores both, plus the
        // jump-table option as enterJumpsToNextField, and leaves doubleClickAutoSize unset.
        net->setChecked(true);
        child<QCheckBox>(w, "CB_Soft_Set_Jump_Table")->setChecked(true);
        child<QPushButton>(w, "Btn_OK")->click();
        QCOMPARE(w.result(), int(QDialog::Accepted));
        QVERIFY(ws.settings().internetEnabled);
        QVERIFY(ws.settings().updateCheck);
        QVERIFY(ws.settings().enterJumpsToNextField);
        QVERIFY(!ws.settings().doubleClickAutoSize);

        // Cancel leaves the settings alone; the next show reloads them.
        w.show();
        // Showing the dialog again reloads the checkboxes from the settings. After unticking
        // internet, Cancel leaves internetEnabled true.
        QVERIFY(net->isChecked());
        net->setChecked(false);
        child<QPushButton>(w, "Btn_Cancel")->click();
        QVERIFY(ws.settings().internetEnabled);
    }

    // OK in the options dialog applies the timer state at once and writes both switches to the
    // settings file.
    void okSwitchesTheUpdateTimer()
    {
        QTemporaryDir home;
        TFMain w(8, home.path());
        w.show();
        QVERIFY(!w.updateTimer()->isActive());
        whenOpen("TFSoftOptions", [](QWidget &options) {
            child<QCheckBox>(options, "CB_En_Con")->setChecked(true);
            child<QCheckBox>(options, "CB_Update")->setChecked(true);
        }, "Btn_OK");
        child<QPushButton>(w, "Btn_Opz")->click();
        QVERIFY(w.updateTimer()->isActive());
        const Settings saved = Settings::load(home.filePath("Cormander.xml"));
        QVERIFY(saved.internetEnabled && saved.updateCheck);
        // Unticking only the update check stops the timer.
        whenOpen("TFSoftOptions", [](QWidget &options) {
            child<QCheckBox>(options, "CB_Update")->setChecked(false);
        }, "Btn_OK");
        child<QPushButton>(w, "Btn_Opz")->click();
        QVERIFY(!w.updateTimer()->isActive());
    }

    // 1.512 is the version the about box shows for type 8, so 1.513 counts as newer and 1.512 as
    // no update.
    void checkAvailableUpdate_data()
    {
        QTest::addColumn<QByteArray>("answer");
        QTest::addColumn<bool>("newer");
        QTest::newRow("newer") << QByteArray("VER. 1.513") << true;
        QTest::newRow("same") << QByteArray("VER. 1.512") << false;
    }
    void checkAvailableUpdate()
    {
        QFETCH(QByteArray, answer);
        QFETCH(bool, newer);
        QTemporaryDir home;
        Workspace ws(8, home.path());
        ws.startUp();
        // Both switches are set so that the check button is enabled.
        ws.settings().internetEnabled = ws.settings().updateCheck = true;
        TFSoftOptions w(8, ws);
        w.show();
        auto *link = child<QLabel>(w, "LL_Check_Update");
        QVERIFY(!link->isVisible());
        {
            OneAnswerServer server(answer);
            // Switches to the connection tab before clicking. The server lives only through this
            // block, so the check has to finish inside it.
            child<QTabWidget>(w, "PageControl1")->setCurrentIndex(1);
            child<QPushButton>(w, "Btn_Check_Update")->click();
        }
        QVERIFY(link->isVisible());
        QCOMPARE(link->text(), newer ? QStringLiteral("New Version Available. Click Here for more Details")
                                     : QStringLiteral("No Update Available"));
        // Clicking the no-update text opens nothing; clicking the newer-version link opens one
        // page.
        QTest::mouseClick(link, Qt::LeftButton);
        const QList<QUrl> opened = Browser::takeOpened();
        QCOMPARE(opened.size(), newer ? 1 : 0);
        if (newer)
            QCOMPARE(opened.first().fragment(), QStringLiteral("GW5108"));
    }

    // texts holds Label2, Label9, Label10 and Label12, and logo names the one picture expected to
    // be visible. Types 1018 and 2004 have an empty document code.
    void about_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<QStringList>("texts");  // Label2, Label9, Label10, Label12
        QTest::addColumn<QString>("logo");
        QTest::newRow("8") << 8 << QStringList{"PROFINET / CANopen - Converter", "CFG5108", "1.512", "DOC5108"}
                           << "Image2";
        QTest::newRow("1018") << 1018 << QStringList{"Modbus Master / SNMP - Converter", "QRM-410 Desktop", "1.700", ""}
                              << "I_OV";
        QTest::newRow("2004") << 2004 << QStringList{"PROFINET / Modbus Master - Converter", "PX-485PN-5191", "1.817", ""}
                              << "I_TVX";
    }
    void about()
    {
        QFETCH(int, type);
        QFETCH(QStringList, texts);
        QFETCH(QString, logo);
        TFAbout w(type);
        w.show();
        QCOMPARE(w.windowTitle(), QStringLiteral("About..."));
        QCOMPARE(labelText(w, "Label1"), QStringLiteral("Software Cormander "));
        QCOMPARE(labelText(w, "Label6"), QStringLiteral("Software Code : "));
        QCOMPARE(labelText(w, "Label3"), QStringLiteral("Version :"));
        QCOMPARE(labelText(w, "Label8"), QStringLiteral("Document Code :"));
        QCOMPARE((QStringList{labelText(w, "Label2"), labelText(w, "Label9"), labelText(w, "Label10"),
                              labelText(w, "Label12")}),
                 texts);
        // Exactly the named logo is visible, and Label4 appears only together with Image2.
        for (const char *name : {"Image2", "I_OV", "I_TVX"})
            QCOMPARE(child<QLabel>(w, name)->isVisible(), logo == QLatin1String(name));
        QCOMPARE(child<QLabel>(w, "Label4")->isVisible(), logo == QLatin1String("Image2"));
        // Label4 and Image2 open the same link, with the software code as frompg.
        if (logo == QLatin1String("Image2")) {
            QTest::mouseClick(child<QLabel>(w, "Label4"), Qt::LeftButton);
            QTest::mouseClick(child<QLabel>(w, "Image2"), Qt::LeftButton);
            const QList<QUrl> opened = Browser::takeOpened();
            QCOMPARE(opened.size(), 2);
            QCOMPARE(opened.at(0).query(), QStringLiteral("frompg=CFG5108"));
            QCOMPARE(opened.at(1), opened.at(0));
        }
        // OK closes the box.
        child<QPushButton>(w, "Btn_OK")->click();
        QVERIFY(!w.isVisible());
    }
};

// QTEST_MAIN builds the application object and runs every private slot as a test.
QTEST_MAIN(TestMainWinOptions)
#include "tst_mainwinoptions.moc"
