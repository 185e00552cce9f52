/*
 * Drives the program's gsdml and eds commands through runCli and checks the descriptor files they
 * write, the path they print and how they refuse bad input. Each slot builds a fresh program
 * folder in a QTemporaryDir. It fills that folder either with the new command or with project XML
 * written by hand. It also gets its own empty output folder, so an empty folder after a refused
 * run shows that no partial file was left behind. The two _data slots hold argument lists in which
 * the word OUT is swapped for the real output location just before the run. Each refused row pins
 * both the exit code (1 for refused input, 2 for bad usage) and a fragment of stderr.
 */
#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <QTest>

#include "support/TestSupport.h"

using TestSupport::runCli;

class TestCliDescriptors : public QObject {
    Q_OBJECT
private slots:
    void gsdml()
    {
        QTemporaryDir home;
        // The project must exist before ParGen.xml can be written into its folder.
        QVERIFY(runCli({"--home", home.path(), "--type", "24", "new", "P"}).exitCode == 0);
        const QString project = home.filePath("PROJECTS/P");
        TestSupport::writeFile(project + "/ParGen.xml",
                               "<Par_Gen><PROFINET_NB_IN>12</PROFINET_NB_IN><PROFINET_NB_OUT>34</PROFINET_NB_OUT>"
                               "<PROFINET_NAME_STA>plc-7</PROFINET_NAME_STA></Par_Gen>");
        QTemporaryDir out;
        auto r = runCli({"--home", home.path(), "--type", "24", "gsdml", "P", "--user", "PLC1", "--date", "20241223",
                         "--dir", out.path()});
        QCOMPARE(r.exitCode, 0);
        // The file name is built from the --user part (PLC1) and the --date part (20241223);
        // without --user the "_PLC1" piece disappears, as the second run shows.
        const QString path = out.filePath("GSDML-V2.31-Tornav-GW5124_PLC1-20241223.xml");
        QCOMPARE(QString::fromUtf8(r.out).trimmed(), path);
        const QByteArray bytes = TestSupport::readFile(path);
        // The file starts with the UTF-8 byte order mark, then an ISO-8859-1 XML declaration
        // ending in CRLF; the whole prefix is compared as bytes.
        QVERIFY(bytes.startsWith("\xEF\xBB\xBF<?xml version=\"1.0\" encoding=\"iso-8859-1\"?>\r\n"));
        QVERIFY(bytes.contains("DNS_CompatibleName=\"plc-7\""));
        // The Input DataItem length is expected to be 34, the PROFINET_NB_OUT value, not the
        // PROFINET_NB_IN value of 12.
        QVERIFY(bytes.contains("<Input><DataItem DataType=\"OctetString\" Length=\"34\" TextId=\"IDT_Input_1\"/></Input>"));

        // The project by path, JSON output, no user part.
        r = runCli({"--home", home.path(), "--type", "24", "gsdml", project, "--date", "20250105", "--dir", out.path(),
                    "--json"});
        QCOMPARE(r.exitCode, 0);
        // With --json the path comes back as the "path" field of a JSON object instead of a bare
        // line.
        QCOMPARE(QJsonDocument::fromJson(r.out).object()["path"].toString(),
                 out.filePath("GSDML-V2.31-Tornav-GW5124-20250105.xml"));
    }

    void gsdmlRefused_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<int>("exitCode");
        QTest::addColumn<QString>("message");
        // A user part of "../x" would leave the --dir folder, so gsdmlRefused also checks that
        // nothing named x appears in the program folder.
        QTest::newRow("user part leaves the folder") << QStringList{"--type", "8", "gsdml", "P", "--user", "../x", "--dir", "OUT"} << 1 << "user part";
        QTest::newRow("no PROFINET side") << QStringList{"--type", "33", "gsdml", "P", "--dir", "OUT"} << 1 << "PROFINET";
        // The shared fixture's station name "Bad Name" contains a space and is refused here.
        QTest::newRow("bad station name") << QStringList{"--type", "24", "gsdml", "P", "--dir", "OUT"} << 1 << "station name";
        QTest::newRow("no dir") << QStringList{"--type", "8", "gsdml", "P"} << 2 << "usage";
        // Month 13 makes the date impossible, which counts as bad usage (2) rather than refused
        // input.
        QTest::newRow("bad date") << QStringList{"--type", "8", "gsdml", "P", "--date", "20241332", "--dir", "OUT"} << 2 << "usage";
        // Only project P is created by the fixture, so Q is unknown.
        QTest::newRow("unknown project") << QStringList{"--type", "8", "gsdml", "Q", "--dir", "OUT"} << 1 << "not found";
    }

    // Every row runs against the same fixture: a project P holding only a ParGen.xml with the bad
    // station name.
    void gsdmlRefused()
    {
        QFETCH(QStringList, args);
        QFETCH(int, exitCode);
        QFETCH(QString, message);
        QTemporaryDir home;
        QDir(home.path()).mkpath("PROJECTS/P");
        TestSupport::writeFile(home.filePath("PROJECTS/P/ParGen.xml"),
                               "<Par_Gen><PROFINET_NAME_STA>Bad Name</PROFINET_NAME_STA></Par_Gen>");
        QTemporaryDir out;
        // The pattern is anchored, so only an argument that is exactly OUT is replaced and other
        // arguments stay as they are.
        args.replaceInStrings(QRegularExpression("^OUT$"), out.path());
        const auto r = runCli(QStringList{"--home", home.path()} + args);
        QCOMPARE(r.exitCode, exitCode);
        QVERIFY2(QString::fromUtf8(r.err).contains(message), r.err.constData());
        QVERIFY(QDir(out.path()).isEmpty());
        QVERIFY(!QFile::exists(home.filePath("x")));
    }

    // The fixed --now time makes the output reproducible, so the first file can be compared byte
    // for byte with the reference file.
    void eds()
    {
        QTemporaryDir home;
        QVERIFY(runCli({"--home", home.path(), "--type", "8", "new", "P"}).exitCode == 0);
        QTemporaryDir out;
        const QString path = out.filePath("a.eds");
        auto r = runCli({"--home", home.path(), "--type", "8", "eds", "P", path, "--now", "2024-12-23T14:05"});
        QCOMPARE(r.exitCode, 0);
        QCOMPARE(QString::fromUtf8(r.out).trimmed(), path);
        // The project without PDO and SDO files gives the reviewed reference file.
        QCOMPARE(TestSupport::readFile(path),
                 TestSupport::readFile(TestSupport::dataDir() + "/descriptors/eds_type8_empty.eds"));

        // More than 30 rows: written, with a warning on stderr.
        QByteArray pdo("<EtherNetIP_to_SDO_CANopen><Receive_PDO>");
        // There are 31 receive PDO rows, one more than the 30 the file keeps. The expected result
        // is exit 0, NrOfRXPDO=30 in the file and the count 31 named on stderr.
        for (int i = 0; i < 31; ++i)
            pdo += "<row COB-ID=\"1\" Dimension=\"1\"/>";
        pdo += "</Receive_PDO><Transmit_PDO/></EtherNetIP_to_SDO_CANopen>";
        TestSupport::writeFile(home.filePath("PROJECTS/P/PDO_CANopen.xml"), pdo);
        // The same project is now run as type 33, which changes the file name written inside the
        // EDS.
        r = runCli({"--home", home.path(), "--type", "33", "eds", "P", path, "--now", "2024-12-23T00:00"});
        QCOMPARE(r.exitCode, 0);
        QVERIFY(r.err.contains("31"));
        const QByteArray bytes = TestSupport::readFile(path);
        QVERIFY(bytes.contains("\r\nFileName=CANopen_SNMP_Agent.eds\r\n"));
        // Midnight is written in 12-hour form as 00:00AM.
        QVERIFY(bytes.contains("\r\nCreationTime=00:00AM\r\n"));
        QVERIFY(bytes.contains("\r\nNrOfRXPDO=30\r\n"));
    }

    void edsRefused_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<int>("exitCode");
        QTest::addColumn<QString>("message");
        // The fixture lists index 0x2000 subindex 1 under both SDO_Read and SDO_Write, with
        // different NByte values.
        QTest::newRow("duplicate server rows") << QStringList{"--type", "8", "eds", "P", "OUT"} << 1 << "0x2000";
        QTest::newRow("not a CANopen type") << QStringList{"--type", "11", "eds", "P", "OUT"} << 1 << "CANopen";
        // A space instead of the T between date and time is bad usage.
        QTest::newRow("bad --now") << QStringList{"--type", "8", "eds", "P", "OUT", "--now", "2024-12-23 14:05"} << 2 << "usage";
        QTest::newRow("missing output") << QStringList{"--type", "8", "eds", "P"} << 2 << "usage";
    }

    void edsRefused()
    {
        QFETCH(QStringList, args);
        QFETCH(int, exitCode);
        QFETCH(QString, message);
        QTemporaryDir home;
        QDir(home.path()).mkpath("PROJECTS/P");
        TestSupport::writeFile(home.filePath("PROJECTS/P/SDO_Server_CANopen.xml"),
                               "<EtherNetIP_to_SDO_CANopen><SDO_Read><row Index=\"0x2000\" SubIndex=\"1\" NByte=\"1\"/>"
                               "</SDO_Read><SDO_Write><row Index=\"0x2000\" SubIndex=\"1\" NByte=\"2\"/></SDO_Write>"
                               "</EtherNetIP_to_SDO_CANopen>");
        QTemporaryDir out;
        // OUT becomes a file path inside the empty output folder, so the emptiness check covers
        // the refused file.
        args.replaceInStrings(QRegularExpression("^OUT$"), out.filePath("x.eds"));
        const auto r = runCli(QStringList{"--home", home.path()} + args);
        QCOMPARE(r.exitCode, exitCode);
        QVERIFY2(QString::fromUtf8(r.err).contains(message), r.err.constData());
        QVERIFY(QDir(out.path()).isEmpty());
    }
};

QTEST_GUILESS_MAIN(TestCliDescriptors)
#include "tst_cli_descriptors.moc"
