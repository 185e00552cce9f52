/*
 * Checks the program's basic commands in-process through runCli: info for several --type values,
 * creating projects with new and the names it refuses, listing projects, list when the program
 * folder or PROJECTS is a file, and help and version. realProcess instead starts the program as a
 * separate process, to check what reaches the shell. Each slot uses a fresh temporary folder. The
 * exit codes expected are 0 on success, 1 when a request is refused, and 2 for bad usage such as
 * an unknown type or command.
 */
#include <QDir>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <QTest>

#include "support/TestSupport.h"

using TestSupport::runCli;

class TestCliFoundation : public QObject {
    Q_OBJECT
private slots:
    void infoJsonType8()
    {
        QTemporaryDir home;
        const auto r = runCli({"--home", home.path(), "--type", "8", "info", "--json"});
        QCOMPARE(r.exitCode, 0);
        const QJsonObject o = QJsonDocument::fromJson(r.out).object();
        // The title is compared exactly, including its trailing space.
        QCOMPARE(o["title"].toString(), QStringLiteral("Tornav - Cormander CFG5108 - PROFINET / CANopen "));
        QCOMPARE(o["type"].toInt(), 8);
        QCOMPARE(o["variantNumber"].toInt(), 5108);
        QCOMPARE(o["softwareCode"].toString(), QStringLiteral("CFG5108"));
        QCOMPARE(o["hardwareCode"].toString(), QStringLiteral("GW5108"));
        QCOMPARE(o["documentCode"].toString(), QStringLiteral("DOC5108"));
        QCOMPARE(o["brand"].toString(), QStringLiteral("Tornav"));
        QCOMPARE(o["firmwareVersion"].toString(), QStringLiteral("1.512"));
        QCOMPARE(o["webLinkRow"].toInt(), 9);
        // Each step is an array of the actions offered at that point, so the rows are rebuilt as
        // string lists and compared one by one.
        const QJsonArray steps = o["steps"].toArray();
        QCOMPARE(steps.size(), 9);
        const QList<QStringList> expected{{"New Configuration", "Open Configuration"},
                                          {"Set Communication"},
                                          {"Set SDO Server"},
                                          {"Set SDO Client"},
                                          {"Set PDO Access"},
                                          {"Set Node Guarding"},
                                          {"ReStart Devices"},
                                          {"PROFINET XML", "EDS File"},
                                          {"Update Device"}};
        for (int i = 0; i < steps.size(); ++i) {
            QStringList row;
            for (const auto &v : steps.at(i).toArray())
                row.append(v.toString());
            QCOMPARE(row, expected.at(i));
        }
        QCOMPARE(o["projectFiles"].toArray().size(), 7);
        QCOMPARE(o["setCommunicationGroups"].toArray().at(1).toString(), QStringLiteral("CANopen"));
    }

    void infoOtherTypes()
    {
        QTemporaryDir home;
        auto r = runCli({"--home", home.path(), "--type", "2004", "info", "--json"});
        QCOMPARE(r.exitCode, 0);
        QJsonObject o = QJsonDocument::fromJson(r.out).object();
        // For type 2004 the document code is empty, the first step has a single action, and
        // webLinkRow is 0.
        QCOMPARE(o["documentCode"].toString(), QString());
        QCOMPARE(o["steps"].toArray().at(0).toArray().size(), 1);
        QCOMPARE(o["webLinkRow"].toInt(), 0);
        // An unknown type and an unknown command are both bad usage.
        r = runCli({"--home", home.path(), "--type", "99", "info"});
        QCOMPARE(r.exitCode, 2);
        r = runCli({"--home", home.path(), "frobnicate"});
        QCOMPARE(r.exitCode, 2);
    }

    void newAndList()
    {
        QTemporaryDir home;
        auto r = runCli({"--home", home.path(), "new", "A"});
        QCOMPARE(r.exitCode, 0);
        // A new project folder starts with only a bin subfolder.
        QCOMPARE(QDir(home.filePath("PROJECTS/A")).entryList(QDir::AllEntries | QDir::NoDotAndDotDot),
                 QStringList{"bin"});

        // The blank names ("" and " ") get "Name Project" with a capital P, while the other names
        // get "Name project", and the text is compared exactly. Leading or trailing spaces are
        // refused, and a name already in use gets a longer message.
        const QList<QPair<QString, QByteArray>> refused{
            {"../x", "Error! Name project is not valid"},
            {"a/b", "Error! Name project is not valid"},
            {"", "Error! Name Project is not valid"},
            {" ", "Error! Name Project is not valid"},
            {"abc ", "Error! Name project is not valid"},
            {" abc", "Error! Name project is not valid"},
            {"A", "Error! Name project is not valid because directory already exists"}};
        for (const auto &[name, message] : refused) {
            r = runCli({"--home", home.path(), "new", name});
            QCOMPARE(r.exitCode, 1);
            QCOMPARE(r.err.trimmed(), message);
        }
        // After the refusals only A exists, and "../x" left no folder named x in the program
        // folder.
        QCOMPARE(QDir(home.filePath("PROJECTS")).entryList(QDir::AllEntries | QDir::NoDotAndDotDot),
                 QStringList{"A"});
        QVERIFY(!QFileInfo::exists(home.filePath("x")));

        runCli({"--home", home.path(), "new", "B"});
        r = runCli({"--home", home.path(), "list"});
        QCOMPARE(r.exitCode, 0);
        // list prints one name per line, here A and then B.
        QCOMPARE(r.out, QByteArray("A\nB\n"));
    }

    // A program folder or PROJECTS that is not a folder has no list to print: an error, not
    // an empty list.
    void listNeedsFolders_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<QString>("message");
        QTest::newRow("home a file") << "home" << "The program folder %1 is not a folder.";
        QTest::newRow("PROJECTS a file") << "home/PROJECTS" << "%1 is not a folder.";
    }

    void listNeedsFolders()
    {
        QFETCH(QString, file);
        QFETCH(QString, message);
        QTemporaryDir dir;
        // In the "home" row the program folder itself is written as a file; otherwise the folder
        // is created and PROJECTS inside it is the file.
        if (file != "home")
            QVERIFY(QDir().mkpath(dir.filePath("home")));
        QVERIFY(TestSupport::writeFile(dir.filePath(file), "x"));
        // The plain and --json forms must both fail with the same stderr and print nothing on
        // stdout.
        for (const QStringList &json : {QStringList(), QStringList{"--json"}}) {
            const auto r = runCli(QStringList{"--home", dir.filePath("home"), "list"} + json);
            QCOMPARE(r.exitCode, 1);
            QCOMPARE(QString::fromUtf8(r.err.trimmed()), message.arg(dir.filePath(file)));
            QCOMPARE(r.out, QByteArray());
        }
    }

    void helpAndVersion()
    {
        auto r = runCli({"--help"});
        QCOMPARE(r.exitCode, 0);
        QVERIFY(r.out.contains("info [--json]"));
        r = runCli({"--version"});
        QCOMPARE(r.exitCode, 0);
        QVERIFY(r.out.startsWith("cormander-cli "));
    }

    // The program itself, started as a process: each exit code reaches the shell with its
    // message on the right stream, and help or version create no program folder.
    void realProcess_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<int>("exitCode");
        QTest::addColumn<QByteArray>("out");
        QTest::addColumn<QByteArray>("err");
        QTest::newRow("version") << QStringList{"--version"} << 0 << QByteArray("cormander-cli ") << QByteArray();
        QTest::newRow("help") << QStringList{"--help"} << 0 << QByteArray("Commands:") << QByteArray();
        QTest::newRow("refused") << QStringList{"check", "NoSuchProject"} << 1 << QByteArray()
                                 << QByteArray("Project not found: NoSuchProject");
        QTest::newRow("bad usage") << QStringList{"frobnicate"} << 2 << QByteArray()
                                   << QByteArray("Unknown command: frobnicate");
    }
    void realProcess()
    {
        QFETCH(QStringList, args);
        QFETCH(int, exitCode);
        QFETCH(QByteArray, out);
        QFETCH(QByteArray, err);
        QTemporaryDir dir;
        const QString home = dir.filePath("home");
        // The program folder is not created beforehand; in the version, help and bad usage rows it
        // must still not exist after the run.
        const auto r = TestSupport::runCliProcess(QStringList{"--home", home} + args);
        QCOMPARE(r.exitCode, exitCode);
        // An empty expected value means the stream must be empty; otherwise it must contain the
        // given text.
        if (out.isEmpty())
            QVERIFY2(r.out.isEmpty(), r.out.constData());
        else
            QVERIFY2(r.out.contains(out), r.out.constData());
        if (err.isEmpty())
            QVERIFY2(r.err.isEmpty(), r.err.constData());
        else
            QVERIFY2(r.err.contains(err), r.err.constData());
        // The check is skipped for the refused row, which exits with 1.
        if (exitCode != 1)
            QVERIFY(!QFileInfo::exists(home));
    }
};

QTEST_GUILESS_MAIN(TestCliFoundation)
#include "tst_cli_foundation.moc"
