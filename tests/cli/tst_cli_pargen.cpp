/*
 * Drives the command-line tool as a child process against a throwaway home folder to cover
 * ParGen.xml: pargen init writing a type's default document and refusing to overwrite without
 * --force, the permissions of the file it writes for type 21, check reporting its first failure in
 * plain and JSON form, pargen show hiding pass phrases, and the exit codes of bad usage. Each slot
 * makes its own QTemporaryDir, so no test sees another's files. As the assertions read them, exit
 * 0 is success, 1 a refused or failing command, and 2 a usage error.
 */
#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <QTest>

#include "core/shell/LanguageTable.h"
#include "support/TestSupport.h"

using TestSupport::runCli;

class TestCliParGen : public QObject {
    Q_OBJECT

    static QString fixture(const QString &name) { return TestSupport::dataDir() + "/pargen/" + name; }

private slots:
    void initWritesTheTypeDefaults()
    {
        QTemporaryDir home;
        // "new" creates the project folder that init writes into; initSnmpTypeIsPrivate shows that
        // a bare folder made with mkpath is also enough.
        QCOMPARE(runCli({"--home", home.path(), "--type", "8", "new", "A"}).exitCode, 0);
        auto r = runCli({"--home", home.path(), "--type", "8", "pargen", "init", "A"});
        QCOMPARE(r.exitCode, 0);
        const QString path = home.filePath("PROJECTS/A/ParGen.xml");
        const QByteArray written = TestSupport::readFile(path);
        QVERIFY(written.startsWith("<Par_Gen>\n  <PROFINET_IP1>192</PROFINET_IP1>\n"));
        QVERIFY(written.endsWith("  <CANopen_ID_Baud_ProfiNet>0</CANopen_ID_Baud_ProfiNet>\n</Par_Gen>\n<!--SW_VERSION = 1.512-->\n"));
        QCOMPARE(written.count("</"), 44); // 43 keys and the root
        // The fixture is the same document with one value changed.
        QByteArray expected = TestSupport::readFile(fixture("heartbeat9/ParGen.xml"));
        // The defaults hold a heartbeat of 1000 where the fixture holds 9, so this one swap turns
        // the fixture into the exact expected document; the trailing "<" keeps the match from
        // catching a longer number that starts with 9.
        expected.replace("<CANopen_HeartBeat_Time>9<", "<CANopen_HeartBeat_Time>1000<");
        QCOMPARE(written, expected);

        // An existing file is kept unless replacing is asked for.
        QVERIFY(TestSupport::writeFile(path, "<Par_Gen/>"));
        // Without --force the second init exits 1 and leaves the placeholder byte for byte.
        r = runCli({"--home", home.path(), "--type", "8", "pargen", "init", "A"});
        QCOMPARE(r.exitCode, 1);
        QCOMPARE(TestSupport::readFile(path), QByteArray("<Par_Gen/>"));
        // Here the project is given as an absolute folder path rather than a name; with --force
        // the placeholder is replaced by the full defaults again.
        r = runCli({"--home", home.path(), "--type", "8", "pargen", "init", home.filePath("PROJECTS/A"), "--force"});
        QCOMPARE(r.exitCode, 0);
        QCOMPARE(TestSupport::readFile(path), expected);
    }

    void initSnmpTypeIsPrivate()
    {
        QTemporaryDir home;
        QVERIFY(QDir(home.path()).mkpath("PROJECTS/S"));
        QCOMPARE(runCli({"--home", home.path(), "--type", "21", "pargen", "init", "S"}).exitCode, 0);
        const auto perms = QFile::permissions(home.filePath("PROJECTS/S/ParGen.xml"));
        // Masking out the user and owner read and write bits must leave nothing, so group, others
        // and execute get no permission at all.
        QCOMPARE(perms & ~(QFileDevice::ReadUser | QFileDevice::WriteUser | QFileDevice::ReadOwner | QFileDevice::WriteOwner),
                 QFileDevice::Permissions());
        QVERIFY(TestSupport::readFile(home.filePath("PROJECTS/S/ParGen.xml")).contains("<!--SW_VERSION = "));
    }

    void checkReportsTheFirstFailure()
    {
        QTemporaryDir home;
        // check also takes a folder path; the fixture's heartbeat of 9 is below 10, so it fails
        // with exit 1 and prints nothing on standard output.
        auto r = runCli({"--home", home.path(), "--type", "8", "check", fixture("heartbeat9")});
        QCOMPARE(r.exitCode, 1);
        QVERIFY(r.out.isEmpty());
        // The message text comes from the language table; when that entry is blank, the exact
        // comparison is marked as an expected failure and the test goes on to the JSON part.
        if (Lang::text(1832).trimmed().isEmpty())
            QEXPECT_FAIL("", "language entry 1832 not filled yet", Continue);
        QCOMPARE(r.err, QByteArray("Error PROFINET!! HeartBeat Time must be between 10 and 30000 ms\n"));

        // With --json the failure goes to standard output as an object naming the file and the
        // control tied to the bad value, and the exit code stays 1.
        r = runCli({"--home", home.path(), "--type", "8", "check", fixture("heartbeat9"), "--json"});
        QCOMPARE(r.exitCode, 1);
        const QJsonObject o = QJsonDocument::fromJson(r.out).object();
        QCOMPARE(o["ok"].toBool(), false);
        QCOMPARE(o["file"].toString(), QStringLiteral("ParGen.xml"));
        QCOMPARE(o["control"].toString(), QStringLiteral("E_CANopen_HeartBeatTime"));
    }

    void checkPasses()
    {
        QTemporaryDir home;
        QVERIFY(QDir(home.path()).mkpath("PROJECTS/P"));
        // No ParGen.xml yet: the new-project values, which pass.
        auto r = runCli({"--home", home.path(), "--type", "8", "check", "P"});
        QCOMPARE(r.exitCode, 0);
        QCOMPARE(r.out, QByteArray("OK\n"));
        r = runCli({"--home", home.path(), "--type", "15", "check", fixture("snmp15")});
        QCOMPARE(r.exitCode, 0);
        QCOMPARE(r.out, QByteArray("OK\n"));
    }

    void unreadableFileIsNamed()
    {
        QTemporaryDir home;
        // A malformed ParGen.xml must be reported with its folder and file name in the error.
        const auto r = runCli({"--home", home.path(), "--type", "8", "check", fixture("broken")});
        QCOMPARE(r.exitCode, 1);
        QVERIFY2(r.err.contains("broken/ParGen.xml"), r.err.constData());
    }

    void showMasksPassPhrases()
    {
        QTemporaryDir home;
        // Checked in both plain and JSON output: the fixture's pass phrases never appear,
        // asterisks stand in their place, and the security level is still shown.
        for (const QStringList &extra : {QStringList{}, QStringList{"--json"}}) {
            const auto r = runCli(QStringList{"--home", home.path(), "--type", "15", "pargen", "show", fixture("snmp15")} + extra);
            QCOMPARE(r.exitCode, 0);
            QVERIFY(!r.out.contains("authsecret1"));
            QVERIFY(!r.out.contains("privsecret2"));
            QVERIFY(r.out.contains("****"));
            QVERIFY(r.out.contains("Auth Priv"));
        }
    }

    void usage()
    {
        QTemporaryDir home;
        // A missing project argument and an unknown pargen subcommand are usage errors (exit 2).
        QCOMPARE(runCli({"--home", home.path(), "check"}).exitCode, 2);
        QCOMPARE(runCli({"--home", home.path(), "pargen", "frob", "x"}).exitCode, 2);
        // A project that does not exist is refused like every other command's.
        QCOMPARE(runCli({"--home", home.path(), "check", "nope"}).exitCode, 1);
        // A name that climbs out of PROJECTS is refused with exit 1, like an unknown project, not
        // as a usage error.
        QCOMPARE(runCli({"--home", home.path(), "pargen", "init", "../x"}).exitCode, 1);
    }
};

QTEST_GUILESS_MAIN(TestCliParGen)
#include "tst_cli_pargen.moc"
