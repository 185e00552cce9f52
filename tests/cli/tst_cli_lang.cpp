/*
 * Tests the lang command: texts built into the tool, texts read from LANGUAGE/<name>.lng under the
 * home, the full dump, and the argument forms refused as usage errors. Each slot uses a fresh
 * temporary home, so language files written by one slot never reach another.
 */
#include <QTemporaryDir>
#include <QTest>

#include "support/TestSupport.h"

using TestSupport::runCli;

class TestCliLang : public QObject {
    Q_OBJECT
private slots:
    void getBuiltInEnglish()
    {
        QTemporaryDir home;
        const auto r = runCli({"--home", home.path(), "lang", "get", "45"});
        QCOMPARE(r.exitCode, 0);
        // An empty home has no LANGUAGE folder, so the built-in English text is printed with a
        // newline and nothing goes to stderr.
        QCOMPARE(r.out, QByteArray("Error! Name Project is not valid\n"));
        QVERIFY(r.err.isEmpty());
        // Trailing blanks are part of the text.
        QCOMPARE(runCli({"--home", home.path(), "lang", "get", "88"}).out, QByteArray(" PROFINET \n"));
    }

    void getFromALanguageFile()
    {
        QTemporaryDir home;
        // A language file line has the form "STR<n> = text". The CRLF ending is dropped from the
        // printed value.
        QVERIFY(TestSupport::writeFile(home.filePath("LANGUAGE/Test.lng"), "STR45 = Nome non valido\r\n"));
        const auto r = runCli({"--home", home.path(), "lang", "get", "45", "--lang", "Test"});
        QCOMPARE(r.exitCode, 0);
        QCOMPARE(r.out, QByteArray("Nome non valido\n"));

        // Without a file for the language the English text stays, and stderr says so.
        const auto missing = runCli({"--home", home.path(), "lang", "get", "45", "--lang", "Nessuna"});
        QCOMPARE(missing.exitCode, 0);
        QCOMPARE(missing.out, QByteArray("Error! Name Project is not valid\n"));
        QVERIFY(!missing.err.isEmpty());
    }

    void dumpAll()
    {
        QTemporaryDir home;
        // The UTF-8 byte order mark before the first entry must not hide STR2099, and the
        // non-ASCII bytes after "Fine " pass through unchanged.
        QVERIFY(TestSupport::writeFile(home.filePath("LANGUAGE/Test.lng"),
                                       QByteArray("\xEF\xBB\xBF") + "STR2099 = Fine \xC3\xA8\n"));
        const auto r = runCli({"--home", home.path(), "lang", "dump", "--lang=Test"});
        QCOMPARE(r.exitCode, 0);
        const QList<QByteArray> lines = r.out.split('\n');
        // The dump prints one "index\ttext" line for each index from 0 to 2099. Index 15 is a
        // single blank, which shows that texts are not trimmed.
        QCOMPARE(lines.size(), 2101);  // 2100 lines and the empty tail after the last break
        QVERIFY(lines.last().isEmpty());
        QCOMPARE(lines.at(0), QByteArray("0\tBegin"));
        QCOMPARE(lines.at(15), QByteArray("15\t "));
        QCOMPARE(lines.at(2099), QByteArray("2099\tFine \xC3\xA8"));
    }

    void usageErrors_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::newRow("no action") << QStringList{"lang"};
        QTest::newRow("get without N") << QStringList{"lang", "get"};
        // 2100 is one past the last valid index, 2099.
        QTest::newRow("index 2100") << QStringList{"lang", "get", "2100"};
        QTest::newRow("negative index") << QStringList{"lang", "get", "-1"};
        QTest::newRow("not a number") << QStringList{"lang", "get", "abc"};
        QTest::newRow("dump with extra") << QStringList{"lang", "dump", "5"};
    }

    void usageErrors()
    {
        QFETCH(QStringList, args);
        QTemporaryDir home;
        const auto r = runCli(QStringList{"--home", home.path()} + args);
        // Every usage error exits 2 and writes nothing to stdout.
        QCOMPARE(r.exitCode, 2);
        QVERIFY(r.out.isEmpty());
    }
};

QTEST_GUILESS_MAIN(TestCliLang)
#include "tst_cli_lang.moc"
