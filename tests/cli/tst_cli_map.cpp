/*
 * Tests the map command and the overlap warnings of check on a Modbus master project built by
 * hand. It has three read rows, two of which write the same bytes of the PLC input area. check
 * must still pass while naming both rows. The map is checked as JSON, as CSV and ST exports, and
 * through refusals of an output path that cannot be written and of an unknown addressing value.
 */
#include <QDir>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <QtTest>

#include "support/TestSupport.h"

using TestSupport::runCli;

// The map command and the check's warnings: the Modbus rows that write the same PLC input
// bytes are named and the check still passes; the exports are written whole, or refused.
namespace {

// Builds one Modbus_Read row in which only Position, NPoint and Mnemonic vary. In the tests below
// each point covers two bytes: Position 4 with 4 points gives bytes 4..11, and Position 0 with 2
// points gives a 4-byte DWORD.
QByteArray readRow(int position, int points, const QByteArray &name)
{
    return "<row Enable=\"Y\" Slave_ID=\"1\" Type=\"Holding Register\" Address=\"0\" NPoint=\"" + QByteArray::number(points)
           + "\" PollTime=\"100\" MaxError=\"0\" Position=\"" + QByteArray::number(position)
           + "\" Bit=\"\" Swap=\"N\" Swap_Word=\"N\" Mnemonic=\"" + name + "\"/>";
}

// Read row 2 at Position 4 with 4 registers and row 3 at Position 8 share bytes 8..11.
QString modbusProject(const QTemporaryDir &home)
{
    // The project folder is made directly, without "new". ParGen.xml holds only the two 64-byte
    // Modbus area sizes.
    const QString folder = home.filePath("PROJECTS/P");
    QDir().mkpath(folder);
    TestSupport::writeFile(folder + "/ParGen.xml", "<Par_Gen><MODBUS_MASTER_NB_IN>64</MODBUS_MASTER_NB_IN>"
                                                   "<MODBUS_MASTER_NB_OUT>64</MODBUS_MASTER_NB_OUT></Par_Gen>");
    // The first row's mnemonic begins with '=', so the CSV export must keep a spreadsheet from
    // reading it as a formula.
    TestSupport::writeFile(folder + "/ModbusM_SetAccess.xml",
                           "<EtherNetIP_to_Modbus><Modbus_Read>" + readRow(0, 2, "=cmd|' /C calc'!A0") + readRow(4, 4, "second")
                               + readRow(8, 2, "third") + "</Modbus_Read><Modbus_Write/></EtherNetIP_to_Modbus>");
    return folder;
}

QStringList cli(const QTemporaryDir &home, const QStringList &args)
{
    return QStringList{"--home", home.path(), "--type", "4"} + args;
}

} // namespace

class TestCliMap : public QObject {
    Q_OBJECT

private slots:
    void checkWarnsOfCollisions()
    {
        QTemporaryDir home;
        modbusProject(home);
        auto r = runCli(cli(home, {"check", "P"}));
        QCOMPARE(r.exitCode, 0);
        // The overlap goes to stderr as a warning. stdout holds only "OK" and the exit code stays
        // 0.
        QCOMPARE(r.out, QByteArray("OK\n"));
        QVERIFY2(r.err.contains("bytes 8..11 of the PLC input area MODBUS_MASTER_NB_OUT is written by more than one row: "
                                "ModbusM_SetAccess.xml, Modbus_Read, row 2; ModbusM_SetAccess.xml, Modbus_Read, row 3"),
                 r.err);
        r = runCli(cli(home, {"check", "P", "--json"}));
        QCOMPARE(r.exitCode, 0);
        const QJsonObject o = QJsonDocument::fromJson(r.out).object();
        QCOMPARE(o.value("ok").toBool(), true);
        // The JSON form keeps ok true and carries the same single warning.
        QCOMPARE(o.value("warnings").toArray().size(), 1);
    }

    void mapJson()
    {
        QTemporaryDir home;
        modbusProject(home);
        const auto r = runCli(cli(home, {"map", "P", "--json"}));
        QCOMPARE(r.exitCode, 0);
        const QJsonObject o = QJsonDocument::fromJson(r.out).object();
        const QJsonArray areas = o.value("areas").toArray();
        QCOMPARE(areas.at(0).toObject().value("key").toString(), QStringLiteral("MODBUS_MASTER_NB_OUT"));
        QCOMPARE(areas.at(0).toObject().value("direction").toString(), QStringLiteral("%I"));
        QCOMPARE(areas.at(0).toObject().value("size").toInt(), 64);
        const QJsonObject second = o.value("entries").toArray().at(1).toObject();
        QCOMPARE(second.value("row").toInt(), 2);
        // Entry 1 is row 2. Its bytes are listed one by one from Position 4 through 11, and bits
        // is null because the row's Bit attribute is empty.
        QCOMPARE(second.value("bytes").toArray(), (QJsonArray{4, 5, 6, 7, 8, 9, 10, 11}));
        QVERIFY(second.value("bits").isNull());
        // Four collision entries, as many as the bytes 8..11 written by both rows. No entry is
        // reported as shared.
        QCOMPARE(o.value("collisions").toArray().size(), 4);
        QCOMPARE(o.value("shared").toArray().size(), 0);
    }

    void exportsAndRefusals()
    {
        QTemporaryDir home;
        modbusProject(home);
        QTemporaryDir out;
        const QString csv = out.filePath("map.csv");
        const QString st = out.filePath("map.st");
        // --in-base 256 moves the input addresses, so the first row's DWORD is placed at %ID256 in
        // the ST export.
        auto r = runCli(cli(home, {"map", "P", "--csv", csv, "--st", st, "--in-base", "256"}));
        QCOMPARE(r.exitCode, 0);
        // The name that a spreadsheet would run as a formula is written as text.
        QVERIFY2(TestSupport::readFile(csv).contains("\n'=cmd|' /C calc'!A0,%I,0,,4 bytes,DWORD,"), TestSupport::readFile(csv));
        QVERIFY(TestSupport::readFile(st).contains(" AT %ID256 : DWORD;"));
        // An output that cannot be written is refused with a message and leaves nothing.
        r = runCli(cli(home, {"map", "P", "--plcopen", out.filePath("no/such/folder/map.xml")}));
        QCOMPARE(r.exitCode, 1);
        QVERIFY(r.err.contains("cannot be written"));
        QVERIFY(!QFileInfo::exists(out.filePath("no/such/folder/map.xml")));
        // An addressing value the tool does not know is a usage error, exit 2.
        r = runCli(cli(home, {"map", "P", "--addressing", "nibble"}));
        QCOMPARE(r.exitCode, 2);
    }

    void snmpAgentHasNoMap()
    {
        QTemporaryDir home;
        QDir().mkpath(home.filePath("PROJECTS/P"));
        // Type 18 is refused with exit 1 and "no PROFINET side" before any ParGen.xml is read, so
        // an empty project folder is enough.
        const auto r = runCli({"--home", home.path(), "--type", "18", "map", "P"});
        QCOMPARE(r.exitCode, 1);
        QVERIFY(r.err.contains("no PROFINET side"));
    }
};

QTEST_GUILESS_MAIN(TestCliMap)
#include "tst_cli_map.moc"
