/*
 * Drives the PROFIBUS GSD step of the main window through its button, with message boxes and the
 * save dialog scripted so each press runs without a user. A project is created in a temporary
 * home. Presses are then made without and with the project's ParGen.xml, against an existing file
 * of the same name, and with no save path queued. The written file must equal GsdWriter::document
 * byte for byte, so the step and the core writer must agree. A type without the step is checked to
 * have no step action.
 */
#include <QDir>
#include <QFileInfo>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

#include "core/descriptors/GsdWriter.h"
#include "core/shell/LanguageTable.h"
#include "gui/shell/FileDialogs.h"
#include "gui/shell/MessageBox.h"
#include "gui/steps/StepWiring.h"
#include "gui/shell/TFMain.h"
#include "support/TestSupport.h"

// The "PROFIBUS GSD" step of the main window, driven as a user would: message boxes and the
// save dialog are scripted.
class TestGsdStep : public QObject {
    Q_OBJECT
private slots:
    void init()
    {
        // Turned on before every test, since cleanup turns file dialogs back off.
        MessageBox::setScripted(true);
        FileDialogs::setScripted(true);
    }
    void cleanup()
    {
        // Unread boxes are dropped so they do not count in the next test.
        MessageBox::takeShown();
        FileDialogs::setScripted(false);
    }

    void stepOfTheProfibusSlaves_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<QByteArray>("inputLength");
        // The same ParGen.xml (20 in, 30 out) gives Max_Input_Len 20 for type 3 and 30 for type
        // 23, because the two types pass the lengths to GsdWriter in swapped order.
        QTest::newRow("3") << 3 << QByteArray("Max_Input_Len=20\r\n");
        QTest::newRow("23") << 23 << QByteArray("Max_Input_Len=30\r\n");
    }
    void stepOfTheProfibusSlaves()
    {
        QFETCH(int, type);
        QFETCH(QByteArray, inputLength);
        QTemporaryDir home;
        TFMain main(type, home.path());
        wireSteps(main);
        main.show();
        auto *button = main.findChild<QPushButton *>(QStringLiteral("Btn_PROFIBUS_GSD"));
        QVERIFY(button);
        QVERIFY(button->isVisible());
        QVERIFY(button->isEnabled());
        // The step needs an open project; ParGen.xml is looked for in its folder.
        QCOMPARE(main.workspace().createProject("P"), Workspace::CreateResult::Created);
        const QString project = main.workspace().projectFolder();

        // No ParGen.xml: the message alone, and the dialog does not open (the path queued
        // for it stays queued and is taken by the next press).
        FileDialogs::queueSavePath(home.filePath("station"));
        button->click();
        auto shown = MessageBox::takeShown();
        QCOMPARE(shown.size(), 1);
        QCOMPARE(shown.first().icon, QMessageBox::Critical);
        // Compared with the language table entry rather than a literal, so the check follows the
        // loaded table.
        QCOMPARE(shown.first().text, Lang::text(335));
        QVERIFY(!QFileInfo::exists(home.filePath("station.gsd")));

        QVERIFY(TestSupport::writeFile(project + "/ParGen.xml",
                                       "<Par_Gen><PROFIBUS_SLAVE_NB_IN>20</PROFIBUS_SLAVE_NB_IN>"
                                       "<PROFIBUS_SLAVE_NB_OUT>30</PROFIBUS_SLAVE_NB_OUT></Par_Gen>"));
        // This press takes the path queued before the failed press, so the file lands at
        // station.gsd.
        button->click();
        QVERIFY(MessageBox::takeShown().isEmpty());
        const QByteArray file = TestSupport::readFile(home.filePath("station.gsd"));
        QCOMPARE(file, GsdWriter::document(type, type == 3 ? GsdWriter::Lengths{20, 30} : GsdWriter::Lengths{30, 20}));
        QVERIFY(file.contains(inputLength));

        // The same name again: asked first; No keeps the file, Yes replaces it.
        QVERIFY(TestSupport::writeFile(home.filePath("STATION.GSD"), "mine"));
        FileDialogs::queueSavePath(home.filePath("STATION.GSD"));
        // A file already at the chosen path makes the step ask before writing; the queued No keeps
        // the old content.
        MessageBox::queueAnswer(QMessageBox::No);
        button->click();
        shown = MessageBox::takeShown();
        QCOMPARE(shown.size(), 1);
        QCOMPARE(shown.first().text, Lang::text(336));
        QCOMPARE(TestSupport::readFile(home.filePath("STATION.GSD")), QByteArray("mine"));
        FileDialogs::queueSavePath(home.filePath("STATION.GSD"));
        MessageBox::queueAnswer(QMessageBox::Yes);
        button->click();
        // Yes still shows exactly one box, the question, and the file then holds the same document
        // as before.
        QCOMPARE(MessageBox::takeShown().size(), 1);
        QCOMPARE(TestSupport::readFile(home.filePath("STATION.GSD")), file);

        // Cancelled dialog: nothing written, nothing said.
        button->click();
        // Nothing is queued now, so the scripted dialog acts as cancelled and the step stops
        // without a message.
        QVERIFY(MessageBox::takeShown().isEmpty());
    }

    void lengthsOutOfRangeAreRefusedBeforeTheDialog()
    {
        QTemporaryDir home;
        TFMain main(23, home.path());
        wireSteps(main);
        QCOMPARE(main.workspace().createProject("P"), Workspace::CreateResult::Created);
        QVERIFY(TestSupport::writeFile(main.workspace().projectFolder() + "/ParGen.xml",
                                       "<Par_Gen><PROFIBUS_SLAVE_NB_OUT>300</PROFIBUS_SLAVE_NB_OUT></Par_Gen>"));
        // A path is queued so the test shows the refusal comes first: had the dialog run, x.gsd
        // would exist.
        FileDialogs::queueSavePath(home.filePath("x.gsd"));
        main.findChild<QPushButton *>(QStringLiteral("Btn_PROFIBUS_GSD"))->click();
        const auto shown = MessageBox::takeShown();
        QCOMPARE(shown.size(), 1);
        QCOMPARE(shown.first().text, Lang::text(174));
        QVERIFY(!QFileInfo::exists(home.filePath("x.gsd")));
    }

    // Pictures of the main windows with the step, for a look by eye; only when a folder is named.
    void screenshots()
    {
        const QString folder = qEnvironmentVariable("CORMANDER_SCREENSHOT_DIR");
        // An empty or unset variable skips the test, so normal runs write no images.
        if (folder.isEmpty())
            QSKIP("CORMANDER_SCREENSHOT_DIR not set");
        for (int type : {3, 23}) {
            QTemporaryDir home;
            TFMain main(type, home.path());
            wireSteps(main);
            QCOMPARE(main.workspace().createProject("Line" + QString::number(type)), Workspace::CreateResult::Created);
            main.show();
            QVERIFY(QTest::qWaitForWindowExposed(&main));
            // Waits until the window is drawn, then a short pause lets pending paints finish
            // before grabbing.
            QTest::qWait(50);
            QVERIFY(main.grab().save(QDir(folder).filePath(QStringLiteral("gsd_step_%1.png").arg(type))));
        }
    }

    void otherTypesHaveNoGsdStep()
    {
        QTemporaryDir home;
        TFMain main(8, home.path());
        wireSteps(main);
        // Type 8 has no PROFIBUS GSD step, so wiring adds no action for it.
        QVERIFY(!main.hasStepAction(Step::ProfibusGsd));
    }
};

QTEST_MAIN(TestGsdStep)
#include "tst_descriptors_gsdstep.moc"
