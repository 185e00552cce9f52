/*
 * Tests the M-Bus network commands on a fixed two-node network written to M_Bus.xml: check,
 * compile, mbus-map, mbus-import and update --job-only. Projects come from "new" and "pargen init"
 * for a given type. Each slot then rewrites M_Bus.xml, ParGen.xml or a file to import, and
 * compares exit codes, messages and the files produced.
 */
#include <QDir>
#include <QTemporaryDir>
#include <QTest>

#include "support/TestSupport.h"

using TestSupport::runCli;

namespace {

// Node 5 is addressed by primary ID with Node_State set. The second node is addressed by a
// secondary ID with Ident_Num set. The address map below shows how each of these adds bytes. The
// file ends with a version comment after the root.
const QByteArray kNetwork =
    "<M-Bus_Network>"
    "<Nodo Enable_Node=\"1\" ID_Primary=\"5\" Descrizione=\"hall\" Node_State=\"1\">"
    "<Variabile Enable=\"1\" Desc=\"energy\" Type=\"0\" Fun_Field=\"0\" Dim=\"1\" Scale=\"1\"/>"
    "<Variabile Enable=\"1\" Desc=\"volume\" Type=\"2\" Fun_Field=\"0\" Dim=\"2\"/>"
    "</Nodo>"
    "<Nodo Enable_Node=\"1\" ID_Secondary=\"12345678\" Node_ID_Type=\"1\" Descrizione=\"roof\" Ident_Num=\"1\">"
    "<Variabile Enable=\"1\" Desc=\"flow\" Type=\"8\" Fun_Field=\"0\" Dim=\"0\"/>"
    "</Nodo>"
    "</M-Bus_Network>\n<!--SW_VERSION = 1.310-->\n";

// Returns the project folder, or an empty string if either step fails. Callers check that with
// isEmpty.
QString newProject(const QTemporaryDir &home, int type)
{
    const QString t = QString::number(type);
    if (runCli({"--home", home.path(), "--type", t, "new", "P"}).exitCode != 0
        || runCli({"--home", home.path(), "--type", t, "pargen", "init", "P"}).exitCode != 0)
        return {};
    return home.filePath("PROJECTS/P");
}

} // namespace

class TestCliMbusNetwork : public QObject {
    Q_OBJECT
private slots:
    void checkNamesTheNetworkFault()
    {
        QTemporaryDir home;
        const QString project = newProject(home, 10);
        QVERIFY(!project.isEmpty());
        QVERIFY(TestSupport::writeFile(project + "/M_Bus.xml", kNetwork));
        auto r = runCli({"--home", home.path(), "--type", "10", "check", "P"});
        // The network as written passes check.
        QCOMPARE(r.exitCode, 0);
        QByteArray broken = kNetwork;
        // Dim="0" occurs only on the flow variable, so only that variable gets the out-of-range
        // Position 101.
        broken.replace("Dim=\"0\"", "Dim=\"0\" Position=\"101\"");
        QVERIFY(TestSupport::writeFile(project + "/M_Bus.xml", broken));
        r = runCli({"--home", home.path(), "--type", "10", "check", "P"});
        QCOMPARE(r.exitCode, 1);
        // The expected stderr is exact, including the blank before the newline.
        QCOMPARE(r.err, QByteArray("Error!! Variable position must be between 1 and 100 \n"));
        r = runCli({"--home", home.path(), "--type", "10", "check", "P", "--json"});
        // The JSON report names M_Bus.xml as the file at fault.
        QVERIFY2(r.out.contains("\"file\": \"M_Bus.xml\""), r.out.constData());
    }

    void compileWritesTheFourBankFiles_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<int>("bank3");
        // Expected bank3.bin size: 0 bytes for type 10, and 5 * 48 = 240 bytes for type 21.
        QTest::newRow("PROFINET / M-Bus") << 10 << 0;
        QTest::newRow("M-Bus / SNMP agent, fixed map") << 21 << 5 * 48;
    }
    void compileWritesTheFourBankFiles()
    {
        QFETCH(int, type);
        QFETCH(int, bank3);
        QTemporaryDir home;
        const QString project = newProject(home, type);
        QVERIFY(!project.isEmpty());
        QVERIFY(TestSupport::writeFile(project + "/M_Bus.xml", kNetwork));
        const QString t = QString::number(type);
        const auto r = runCli({"--home", home.path(), "--type", t, "compile", "P"});
        QVERIFY2(r.exitCode == 0, r.err.constData());
        // Type 10 gives 8 + 46 + 78 + 26 = 158 and type 21 gives 8 + 46 + 81 + 26 = 161. So
        // bank2.bin is 159 or 162 bytes and bank.bin is 2207 or 2210 bytes, while bank1.bin is
        // always 2048.
        const int records = 8 + 2 * 23 + 3 * (type == 21 ? 27 : 26) + 26;
        QCOMPARE(QFileInfo(project + "/bin/bank2.bin").size(), qint64(1 + records));
        QCOMPARE(QFileInfo(project + "/bin/bank.bin").size(), qint64(2049 + records));
        QCOMPARE(QFileInfo(project + "/bin/bank1.bin").size(), qint64(2048));
        QCOMPARE(QFileInfo(project + "/bin/bank3.bin").size(), qint64(bank3));
    }

    void addressMap()
    {
        QTemporaryDir home;
        const QString project = newProject(home, 10);
        QVERIFY(TestSupport::writeFile(project + "/M_Bus.xml", kNetwork));
        const QString out = home.filePath("map");
        auto r = runCli({"--home", home.path(), "--type", "10", "mbus-map", "P", out});
        QVERIFY2(r.exitCode == 0, r.err.constData());
        // In the layout below, node 5 takes bytes 0..7 (state 1, energy 2, scale 1, volume 4) and
        // the second node takes 8..12 (identification 4, flow 1). The last byte is 12, so 13 bytes
        // are used. CSV lines use "; " separators and CRLF endings.
        QCOMPARE(r.out.trimmed(), QByteArray("Bytes Used : 13"));
        QCOMPARE(TestSupport::readFile(out + ".csv"),
                 QByteArray("ID Node; Node Description; Variable Description; Position; Length;\r\n"
                            "5; hall; Node State; 0; 1;\r\n"
                            "5; hall; energy; 1; 2;\r\n"
                            "5; hall; Scale - energy; 3; 1;\r\n"
                            "5; hall; volume; 4; 4;\r\n"
                            "12345678; roof; Identification Number; 8; 4;\r\n"
                            "12345678; roof; flow; 12; 1;\r\n"));
        // With the per-node restart every node starts at 4 and the count is the highest end.
        QByteArray parGen = TestSupport::readFile(project + "/ParGen.xml");
        // Working_mode 1 makes each node restart at 4. Node 5 then ends at 12, after volume at
        // 8..11, and the second node has identification at 4..7 and flow at 8. The highest end,
        // 12, is the count.
        parGen.replace("<Working_mode>0</Working_mode>", "<Working_mode>1</Working_mode>");
        QVERIFY(TestSupport::writeFile(project + "/ParGen.xml", parGen));
        // The first run got ".csv" appended to a bare name, while a name already ending in ".CSV"
        // is used as given.
        r = runCli({"--home", home.path(), "--type", "10", "mbus-map", "P", out + ".CSV", "--json"});
        QVERIFY2(r.exitCode == 0, r.err.constData());
        QVERIFY2(r.out.contains("\"bytesUsed\": 12"), r.out.constData());
        QVERIFY(TestSupport::readFile(out + ".CSV").contains("12345678; roof; flow; 8; 1;\r\n"));
    }

    void importKeepsTheOldNetwork()
    {
        QTemporaryDir home;
        const QString project = newProject(home, 21);
        QVERIFY(TestSupport::writeFile(project + "/M_Bus.xml", kNetwork));
        const QString other = home.filePath("other.xml");

        // A file that is not a network leaves the project as it was.
        QVERIFY(TestSupport::writeFile(other, TestSupport::readFile(project + "/ParGen.xml")));
        auto r = runCli({"--home", home.path(), "--type", "21", "mbus-import", "P", other});
        QCOMPARE(r.exitCode, 1);
        QVERIFY2(r.err.contains("M-Bus_Network"), r.err.constData());
        // A variable without Fun_Field is refused, and the error names the missing attribute.
        QVERIFY(TestSupport::writeFile(other, "<M-Bus_Network><Nodo><Variabile Type=\"0\" Dim=\"0\"/></Nodo></M-Bus_Network>"));
        r = runCli({"--home", home.path(), "--type", "21", "mbus-import", "P", other});
        QCOMPARE(r.exitCode, 1);
        QVERIFY2(r.err.contains("Fun_Field"), r.err.constData());
        // Neither failed import touched M_Bus.xml or left a backup.
        QCOMPARE(TestSupport::readFile(project + "/M_Bus.xml"), kNetwork);
        QVERIFY(!QFileInfo::exists(project + "/M_Bus.xml.bak"));

        const QByteArray replacement = "<M-Bus_Network><Nodo ID_Primary=\"9\"/></M-Bus_Network>\n";
        QVERIFY(TestSupport::writeFile(other, replacement));
        r = runCli({"--home", home.path(), "--type", "21", "mbus-import", "P", other});
        QVERIFY2(r.exitCode == 0, r.err.constData());
        QCOMPARE(TestSupport::readFile(project + "/M_Bus.xml"), replacement);
        // A successful import writes the new file as given and keeps the previous network in
        // M_Bus.xml.bak.
        QCOMPARE(TestSupport::readFile(project + "/M_Bus.xml.bak"), kNetwork);
    }

    void updateJobOfTheMBusGateways_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<QStringList>("files");
        // The files the job must name for each type, in order. Only the Sim images are planted in
        // MASTER below.
        QTest::newRow("10") << 10 << QStringList{"Sim5110.sim", "Sim5110_B244.sim", "bank.bin", "bank1.bin", "bank2.bin"};
        QTest::newRow("21") << 21
                            << QStringList{"Sim5121.sim", "Sim5121_B244.sim", "bank.bin", "bank1.bin", "bank2.bin", "bank3.bin"};
    }
    void updateJobOfTheMBusGateways()
    {
        QFETCH(int, type);
        QFETCH(QStringList, files);
        QTemporaryDir home;
        const QString project = newProject(home, type);
        QVERIFY(TestSupport::writeFile(project + "/M_Bus.xml", kNetwork));
        QDir().mkpath(home.filePath("MASTER"));
        for (const QString &f : files) {
            if (f.startsWith("Sim"))
                QVERIFY(TestSupport::writeFile(home.filePath("MASTER/" + f), "image"));
        }
        // --job-only makes the tool write the job to Ethernet_Update.xml in the home, which is
        // read back below.
        const auto r = runCli({"--home", home.path(), "--type", QString::number(type), "update", "P", "--ip", "127.0.0.1",
                               "--firmware", "--project", "--job-only"});
        QVERIFY2(r.exitCode == 0, r.err.constData());
        const QByteArray job = TestSupport::readFile(home.filePath("Ethernet_Update.xml"));
        // One Operation element for each expected file.
        QCOMPARE(job.count("<Operation>"), files.size());
        qsizetype at = 0;
        for (const QString &f : files) {
            // Each search starts where the previous name was found, so the names must appear in
            // the listed order.
            at = job.indexOf(f.toLatin1(), at);
            QVERIFY2(at >= 0, qPrintable(f));
        }
    }
};

QTEST_GUILESS_MAIN(TestCliMbusNetwork)
#include "tst_cli_mbus_network.moc"
