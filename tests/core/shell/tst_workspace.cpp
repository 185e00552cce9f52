/*
 * Tests the workspace and its settings file. The cases cover startup in an empty program folder,
 * the fixed XML form of the settings, and the per-key defaults when keys are missing. They also
 * cover replacing an unreadable settings file, reopening a remembered project, the checks made
 * before creating a project, and building the project list. Every case uses a fresh temporary
 * folder as the program folder and type 8. Settings is exercised both through Workspace and
 * directly through toXml, fromXml, save and load.
 */
#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

#include "core/shell/Settings.h"
#include "core/shell/Workspace.h"
#include "support/TestSupport.h"

class TestWorkspace : public QObject {
    Q_OBJECT
private slots:
    void firstStartCreatesFoldersAndNoSettings()
    {
        // startUp creates the three folders but writes no settings file, and with no file the
        // defaults apply.
        QTemporaryDir home;
        Workspace ws(8, home.path());
        ws.startUp();
        for (const char *f : {"MASTER", "PROJECTS", "LANGUAGE"})
            QVERIFY(QFileInfo(home.filePath(QString::fromLatin1(f))).isDir());
        QVERIFY(!QFileInfo::exists(home.filePath("Cormander.xml")));
        QVERIFY(!ws.hasProject());
        QCOMPARE(ws.settings().ipAddress, QStringLiteral("192.168.2.205"));
        QCOMPARE(ws.settings().language, QStringLiteral("English"));
    }

    void settingsRoundTripKeepsOrder()
    {
        Settings s;
        s.projectName = "Plant";
        s.ipAddress = "10.0.0.7";
        s.language = "Italiano";
        s.internetEnabled = true;
        s.updateCheck = false;
        s.enterJumpsToNextField = true;
        s.doubleClickAutoSize = true;
        const QByteArray xml = s.toXml();
        // Keys are written in this fixed order, indented by two spaces, one element per line, with
        // switches as 1 or 0 and a final newline.
        const QByteArray expected = "<Conf_Settings>\n"
                                    "  <lastproj>\n    <projectname>Plant</projectname>\n  </lastproj>\n"
                                    "  <lastipadd>\n    <ipaddress>10.0.0.7</ipaddress>\n  </lastipadd>\n"
                                    "  <lastlang>\n    <language>Italiano</language>\n  </lastlang>\n"
                                    "  <lastinternet>\n"
                                    "    <enable_internet>1</enable_internet>\n"
                                    "    <enable_update>0</enable_update>\n"
                                    "    <enable_jump_field_tables>1</enable_jump_field_tables>\n"
                                    "    <Double_Click_Auto_Size>1</Double_Click_Auto_Size>\n"
                                    "  </lastinternet>\n"
                                    "</Conf_Settings>\n";
        QCOMPARE(xml, expected);
        const Settings back = Settings::fromXml(xml);
        QCOMPARE(back.projectName, s.projectName);
        QCOMPARE(back.ipAddress, s.ipAddress);
        QCOMPARE(back.language, s.language);
        QCOMPARE(back.internetEnabled, true);
        QCOMPARE(back.updateCheck, false);
        QCOMPARE(back.enterJumpsToNextField, true);
        QCOMPARE(back.doubleClickAutoSize, true);
    }

    void settingsPerKeyDefaults_data()
    {
        QTest::addColumn<QByteArray>("xml");
        QTest::addColumn<QString>("project");
        QTest::addColumn<QString>("ip");
        QTest::addColumn<bool>("internet");
        QTest::addColumn<bool>("update");
        // Each key missing from the input keeps its own default, so empty, partial and non-XML
        // input all load without failing.
        QTest::newRow("empty") << QByteArray() << "" << "192.168.2.205" << false << false;
        QTest::newRow("not xml") << QByteArray("\x01\x02garbage<<") << "" << "192.168.2.205" << false << false;
        QTest::newRow("no enable_update")
            << QByteArray("<Conf_Settings><lastproj><projectname>P</projectname></lastproj>"
                          "<lastinternet><enable_internet>1</enable_internet></lastinternet></Conf_Settings>")
            << "P" << "192.168.2.205" << true << false;
        QTest::newRow("no lastinternet")
            << QByteArray("<Conf_Settings><lastipadd><ipaddress>1.2.3.4</ipaddress></lastipadd></Conf_Settings>")
            << "" << "1.2.3.4" << false << false;
        // A switch counts as on only for the text 1, so "yes" reads as off. A comment before the
        // root element is accepted.
        QTest::newRow("switch text other than 1")
            << QByteArray("<!-- x --><Conf_Settings><lastinternet><enable_internet>yes</enable_internet>"
                          "<enable_update>1</enable_update></lastinternet></Conf_Settings>")
            << "" << "192.168.2.205" << false << true;
    }
    void settingsPerKeyDefaults()
    {
        QFETCH(QByteArray, xml);
        const Settings s = Settings::fromXml(xml);
        QTEST(s.projectName, "project");
        QTEST(s.ipAddress, "ip");
        QTEST(s.internetEnabled, "internet");
        QTEST(s.updateCheck, "update");
        // No row stores a language, so it stays English.
        QCOMPARE(s.language, QStringLiteral("English"));
    }

    void nextSaveWritesWholeFile()
    {
        QTemporaryDir home;
        // A settings file that cannot be parsed gives defaults at startup, and the next save
        // replaces it with a complete file.
        QVERIFY(TestSupport::writeFile(home.filePath("Cormander.xml"), "not xml at all"));
        Workspace ws(8, home.path());
        ws.startUp();
        QVERIFY(ws.saveSettings());
        const Settings back = Settings::load(home.filePath("Cormander.xml"));
        QCOMPARE(back.ipAddress, QStringLiteral("192.168.2.205"));
        QVERIFY(TestSupport::readFile(home.filePath("Cormander.xml")).startsWith("<Conf_Settings>"));
    }

    void rememberedProject()
    {
        QTemporaryDir home;
        QDir(home.path()).mkpath("PROJECTS/Plant");
        Settings s;
        s.projectName = "Plant";
        QVERIFY(s.save(home.filePath("Cormander.xml")));
        Workspace ws(8, home.path());
        ws.startUp();
        QVERIFY(ws.hasProject());
        // projectFile gives a path inside the open project for files type 8 uses, such as
        // NodeGuard.xml, and an empty string for a file it does not use, such as M_Bus.xml.
        QCOMPARE(ws.projectFile("ParGen.xml"), home.filePath("PROJECTS/Plant/ParGen.xml"));
        QCOMPARE(ws.projectFile("NodeGuard.xml"), home.filePath("PROJECTS/Plant/NodeGuard.xml"));
        QVERIFY(ws.projectFile("M_Bus.xml").isEmpty());

        // A remembered name whose folder is gone (or that escapes PROJECTS) opens nothing
        // but is kept and saved again.
        for (const QString &name : {QStringLiteral("Gone"), QStringLiteral("../Plant")}) {
            s.projectName = name;
            QVERIFY(s.save(home.filePath("Cormander.xml")));
            Workspace again(8, home.path());
            again.startUp();
            QVERIFY(!again.hasProject());
            // projectName still reports the remembered name although no project is open.
            QCOMPARE(again.projectName(), name);
            QVERIFY(again.saveSettings());
            QCOMPARE(Settings::load(home.filePath("Cormander.xml")).projectName, name);
        }
    }

    void createProject_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("message");
        // The rows expect 45 for an empty or blank-only name and 44 for a name already in
        // PROJECTS. Every other refused name expects 43: blanks at either end (no-break space
        // included), dot names, separators, control characters and the reserved characters.
        QTest::newRow("empty") << "" << 45;
        QTest::newRow("blank") << " " << 45;
        QTest::newRow("blanks") << "   " << 45;
        QTest::newRow("trailing blank") << "abc " << 43;
        QTest::newRow("leading blank") << " abc" << 43;
        QTest::newRow("no-break space") << QString("abc\u00a0") << 43;
        QTest::newRow("parent") << ".." << 43;
        QTest::newRow("dot") << "." << 43;
        QTest::newRow("escape") << "../x" << 43;
        QTest::newRow("nested") << "a/b" << 43;
        QTest::newRow("backslash") << "a\\b" << 43;
        QTest::newRow("control") << QString("a\nb") << 43;
        QTest::newRow("existing") << "Existing" << 44;
        // Characters other file systems of the family's computers refuse.
        for (const char *c : {":", "*", "?", "\"", "<", ">", "|"})
            QTest::addRow("reserved %s", c) << QStringLiteral("a%1b").arg(QLatin1String(c)) << 43;
    }
    void createProject()
    {
        QFETCH(QString, name);
        QFETCH(int, message);
        QTemporaryDir home;
        Workspace ws(8, home.path());
        ws.startUp();
        // The existing project is made after startUp, so the listing taken next already includes
        // it.
        QDir(home.path()).mkpath("PROJECTS/Existing");
        const QStringList before = QDir(home.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot);
        const Workspace::CreateResult r = ws.createProject(name);
        QCOMPARE(Workspace::messageIndex(r), message);
        QVERIFY(!ws.hasProject());
        // A refused name must leave the program folder and PROJECTS exactly as they were, and must
        // open no project.
        QCOMPARE(QDir(home.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), before);
        QCOMPARE(QDir(home.filePath("PROJECTS")).entryList(QDir::AllEntries | QDir::NoDotAndDotDot),
                 QStringList{"Existing"});
    }

    void createProjectMakesFolderAndBinOnly()
    {
        QTemporaryDir home;
        Workspace ws(8, home.path());
        ws.startUp();
        QCOMPARE(ws.createProject("A"), Workspace::CreateResult::Created);
        QVERIFY(ws.hasProject());
        // Creating a project makes only its folder with an empty bin folder inside, and opens it.
        QCOMPARE(QDir(home.filePath("PROJECTS/A")).entryList(QDir::AllEntries | QDir::NoDotAndDotDot),
                 QStringList{"bin"});
        QVERIFY(QDir(home.filePath("PROJECTS/A/bin")).isEmpty());
        QCOMPARE(ws.projectName(), QStringLiteral("A"));
    }

    void listIsSorted()
    {
        QTemporaryDir home;
        // No startUp is called, so the folders made here are the whole tree. Plain files in
        // PROJECTS are left out of the list.
        for (const char *n : {"zeta", "Alpha", "beta"})
            QDir(home.path()).mkpath(QStringLiteral("PROJECTS/") + n);
        TestSupport::writeFile(home.filePath("PROJECTS/file.txt"), "x");
        Workspace ws(8, home.path());
        // On success the error text is set to a null string, even though it held text before.
        QString error("stale");
        QCOMPARE(ws.listProjects(&error), QStringList({"Alpha", "beta", "zeta"}));
        QCOMPARE(error, QString());
    }

    // A program folder or PROJECTS that is there but is not a folder has no list: that is an
    // error, not an empty list. A missing one holds no projects.
    void listNeedsFolders_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<QString>("message");
        QTest::newRow("program folder a file") << "home" << "The program folder %1 is not a folder.";
        QTest::newRow("PROJECTS a file") << "home/PROJECTS" << "%1 is not a folder.";
        QTest::newRow("no PROJECTS") << "" << "";
        QTest::newRow("no program folder") << "-" << "";
    }

    void listNeedsFolders()
    {
        QFETCH(QString, file);
        QFETCH(QString, message);
        QTemporaryDir dir;
        // A file value of "-" selects a program folder named missing that is never created;
        // otherwise the folder is called home.
        const QString home = dir.filePath(file == "-" ? "missing" : "home");
        // The program folder is created unless it is to be a plain file or is missing.
        if (file != "-" && file != "home")
            QVERIFY(QDir().mkpath(home));
        // Then the named path, home itself or home/PROJECTS, is written as a plain file.
        if (!file.isEmpty() && file != "-")
            QVERIFY(TestSupport::writeFile(dir.filePath(file), "x"));
        Workspace ws(8, home);
        QString error;
        QCOMPARE(ws.listProjects(&error), QStringList());
        // The message is filled with the path that is not a folder; missing folders give no error.
        QCOMPARE(error, message.isEmpty() ? QString() : message.arg(dir.filePath(file)));
    }
};

QTEST_GUILESS_MAIN(TestWorkspace)
#include "tst_workspace.moc"
