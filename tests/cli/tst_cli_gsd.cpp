/*
 * Tests the gsd command of the command-line tool, and the check and compile commands on the same
 * general parameters, by running the tool as a child process under a temporary home. The helpers
 * build a project P whose ParGen.xml is the one "pargen init" writes, with chosen values put in.
 * Each slot then compares the exit code, stdout or stderr and the files left behind. The expected
 * GSD bytes come from GsdWriter::document in the test process, so the tool must write exactly what
 * that function returns for the same type and lengths.
 */
#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

#include "core/descriptors/GsdWriter.h"
#include "core/shell/LanguageTable.h"
#include "support/TestSupport.h"

using TestSupport::runCli;

namespace {

// Arguments shared by every run: the temporary home and the type as a decimal string, so type 23
// gives {"--home", <home>, "--type", "23"}. Callers append the command and its operands with <<.
QStringList base(const QTemporaryDir &home, int type)
{
    return {"--home", home.path(), "--type", QString::number(type)};
}

// A project P whose ParGen.xml is the new-project file with these values put in.
QString project(const QTemporaryDir &home, int type, const QList<QPair<QByteArray, QByteArray>> &values)
{
    // Both steps must exit 0. An empty string is the failure signal, and callers test it with
    // isEmpty.
    if (runCli(base(home, type) << "new" << "P").exitCode != 0
        || runCli(base(home, type) << "pargen" << "init" << "P").exitCode != 0)
        return {};
    const QString folder = home.filePath("PROJECTS/P");
    QByteArray xml = TestSupport::readFile(folder + "/ParGen.xml");
    for (const auto &v : values) {
        const QByteArray open = "<" + v.first + ">";
        // Only the first open tag and the first close tag count, and the open tag must be written
        // exactly as "<KEY>", without attributes. A missing tag returns empty so the test fails
        // rather than running on the default value.
        const qsizetype from = xml.indexOf(open);
        const qsizetype to = xml.indexOf("</" + v.first + ">");
        if (from < 0 || to < 0)
            return {};
        // Replaces only the text between the tags. For "<K>0</K>" and the value "64", from points
        // at '<', open.size() is 3, and the length to - from - 3 covers "0", giving "<K>64</K>".
        xml.replace(from + open.size(), to - from - open.size(), v.second);
    }
    TestSupport::writeFile(folder + "/ParGen.xml", xml);
    return folder;
}

} // namespace

class TestCliGsd : public QObject {
    Q_OBJECT
private slots:
    // Each row pairs the name given on the command line with the name the tool must write. ".gsd"
    // is appended to "station", an upper-case ".GSD" ending is kept as it is, and an inner ".gsd"
    // does not count, so "a.gsd.txt" becomes "a.gsd.txt.gsd".
    void writesWithTheNameRule_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<QString>("given");
        QTest::addColumn<QString>("written");
        QTest::newRow("no extension") << 23 << "station" << "station.gsd";
        QTest::newRow("upper case kept") << 3 << "STATION.GSD" << "STATION.GSD";
        QTest::newRow("inner .gsd") << 23 << "a.gsd.txt" << "a.gsd.txt.gsd";
    }
    void writesWithTheNameRule()
    {
        QFETCH(int, type);
        QFETCH(QString, given);
        QFETCH(QString, written);
        QTemporaryDir home;
        QVERIFY(!project(home, type, {{"PROFIBUS_SLAVE_NB_IN", "64"}, {"PROFIBUS_SLAVE_NB_OUT", "130"}}).isEmpty());
        QTemporaryDir out;
        const QString path = out.filePath(written);
        // Filling the target with 9000 bytes first makes the comparison below fail if the tool
        // overwrites in place and leaves a longer old tail.
        QVERIFY(TestSupport::writeFile(path, QByteArray(9000, 'x')));   // replaced whole
        const auto r = runCli(base(home, type) << "gsd" << "P" << out.filePath(given));
        QVERIFY2(r.exitCode == 0, r.err.constData());
        // stdout carries the path actually written, after the name rule.
        QCOMPARE(QString::fromUtf8(r.out).trimmed(), path);
        // With NB_IN 64 and NB_OUT 130 set above, type 3 expects the pair {64, 130}, and the other
        // types expect it swapped to {130, 64}.
        const GsdWriter::Lengths lengths = type == 3 ? GsdWriter::Lengths{64, 130} : GsdWriter::Lengths{130, 64};
        QCOMPARE(TestSupport::readFile(path), GsdWriter::document(type, lengths));
        // Exactly one file in the output folder: the replaced target, with no temporary or second
        // file beside it.
        QCOMPARE(QDir(out.path()).entryList(QDir::Files).size(), 1);
    }

    void refusals_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<bool>("parGen");
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<int>("exitCode");
        QTest::addColumn<QString>("message");
        // Columns: the type, whether a ParGen.xml is planted, the gsd operands with OUT as a
        // placeholder, the exit code, and the stderr text. Usage errors exit 2 and the other
        // refusals exit 1. An empty message, as for the unknown project, skips the stderr check.
        QTest::newRow("no ParGen.xml") << 23 << false << QStringList{"P", "OUT"} << 1 << Lang::text(335);
        QTest::newRow("length out of range") << 3 << true << QStringList{"P", "OUT"} << 1 << Lang::text(173);
        QTest::newRow("type without the step") << 31 << true << QStringList{"P", "OUT"} << 1
                                               << "Converter type 31 has no PROFIBUS slave side.";
        QTest::newRow("unknown project") << 3 << true << QStringList{"Q", "OUT"} << 1 << "";
        QTest::newRow("usage") << 3 << true << QStringList{"P"} << 2 << "usage: cormander-cli gsd PROJECT OUT";
    }
    void refusals()
    {
        QFETCH(int, type);
        QFETCH(bool, parGen);
        QFETCH(QStringList, args);
        QFETCH(int, exitCode);
        QFETCH(QString, message);
        QTemporaryDir home;
        // Only "new" runs, with no "pargen init", so a row without parGen has no ParGen.xml at
        // all.
        QVERIFY(runCli(base(home, type) << "new" << "P").exitCode == 0);
        // NB_IN -5 is the out-of-range value. The same file also serves the rows that are refused
        // before its values matter.
        if (parGen)
            TestSupport::writeFile(home.filePath("PROJECTS/P/ParGen.xml"),
                                   "<Par_Gen><PROFIBUS_SLAVE_NB_IN>-5</PROFIBUS_SLAVE_NB_IN></Par_Gen>");
        QTemporaryDir out;
        // Replaces the substring OUT in every operand with a path inside the empty output folder.
        // "P" and "Q" are left as they are.
        args.replaceInStrings("OUT", out.filePath("x"));
        const auto r = runCli(base(home, type) << "gsd" << args);
        QCOMPARE(r.exitCode, exitCode);
        if (!message.isEmpty())
            QCOMPARE(QString::fromUtf8(r.err).trimmed(), message);
        // Whatever the refusal, the output folder must still be empty.
        QVERIFY(QDir(out.path()).isEmpty());
    }

    // compile writes the one bank.bin of each type; check runs the Set Communication checks.
    void compileAndCheck_data()
    {
        // Each row names one key and a bad value for it. message is the number passed to
        // Lang::text for the expected stderr, and -1 checks only the exit code.
        QTest::addColumn<int>("type");
        QTest::addColumn<QByteArray>("key");
        QTest::addColumn<QByteArray>("badValue");
        QTest::addColumn<int>("message");
        QTest::newRow("3 slave address") << 3 << QByteArray("PROFIBUS_SLAVE_ID_DEV") << QByteArray("0") << 172;
        QTest::newRow("3 NB_IN") << 3 << QByteArray("PROFIBUS_SLAVE_NB_IN") << QByteArray("245") << 173;
        QTest::newRow("23 NB_OUT") << 23 << QByteArray("PROFIBUS_SLAVE_NB_OUT") << QByteArray("-1") << 174;
        QTest::newRow("31 IP") << 31 << QByteArray("PROFINET_IP1") << QByteArray("256") << -1;
    }
    void compileAndCheck()
    {
        QFETCH(int, type);
        QFETCH(QByteArray, key);
        QFETCH(QByteArray, badValue);
        QFETCH(int, message);
        QTemporaryDir home;
        // An empty value list leaves ParGen.xml as pargen init wrote it, and those defaults must
        // pass check and compile.
        const QString folder = project(home, type, {});
        QVERIFY(!folder.isEmpty());
        auto r = runCli(base(home, type) << "check" << "P");
        QVERIFY2(r.exitCode == 0, r.err.constData());
        r = runCli(base(home, type) << "compile" << "P");
        QVERIFY2(r.exitCode == 0, r.err.constData());
        // compile prints each file it writes with its size: here the single bank.bin of 2048
        // bytes, which the file on disk must match.
        QCOMPARE(r.out, QByteArray("bank.bin 2048\n"));
        QCOMPARE(QFileInfo(folder + "/bin/bank.bin").size(), 2048);

        QByteArray xml = TestSupport::readFile(folder + "/ParGen.xml");
        const QByteArray open = "<" + key + ">";
        const qsizetype from = xml.indexOf(open);
        QVERIFY(from >= 0);
        // The same splice as in project(). Only the open tag's position is verified, so the key
        // must exist in the initial file.
        xml.replace(from + open.size(), xml.indexOf("</" + key + ">") - from - open.size(), badValue);
        TestSupport::writeFile(folder + "/ParGen.xml", xml);
        r = runCli(base(home, type) << "check" << "P");
        QCOMPARE(r.exitCode, 1);
        // A bad value always exits 1. Only rows with a message number also compare stderr with
        // that language text.
        if (message >= 0)
            QCOMPARE(QString::fromUtf8(r.err).trimmed(), Lang::text(message));
    }
};

QTEST_GUILESS_MAIN(TestCliGsd)
#include "tst_cli_gsd.moc"
