/*
 * Qt Test cases for the Modbus TCP master tables: the row check, the XML file the tables are
 * written to and read from, the area sizes taken from ParGen.xml for types 11 and 19, and the
 * project check of ModbusTCPM_SetAccess.xml. Helpers build a good read row and a good write row,
 * replace one cell, and write files into a temporary project folder. Each case changes one input
 * and compares the message, table, row, column or bytes that come back. The rows lead with Slave
 * IP Address and Port cells, and the rows in use end at the first blank IP address.
 */
#include <QDir>
#include <QTemporaryDir>
#include <QTest>

#include "core/editors/ModbusTcpMasterChecks.h"
#include "core/editors/ModbusTcpMasterFiles.h"
#include "core/params/ParGenKeys.h"
#include "core/project/ProjectAreaSizes.h"
#include "core/project/ProjectChecks.h"
#include "support/TestSupport.h"

using namespace ModbusTcpMasterFiles;

namespace {

// A read row that passes: Slave IP Address, Port, Slave ID, Type, Address, NPoint, Poll Time,
// Max Error, Position, Start Bit, Swap, Swap Word, Format SNMP, Mnemonic.
GridRows::Row goodRead()
{
    // Holding Register NPoint 10 from Position 0 ends at byte 19, inside the 100-byte read area
    // used in check. Start Bit is empty and passes for a register type.
    return {"192.168.0.10", "502", "1", "Holding Register", "0", "10", "100", "3", "0", "", "N", "N", "Byte", "M1"};
}

// A write row that passes: ... Poll Time, On Change, Max Error, Position, Start Bit, Swap,
// Swap Word, Format SNMP, Force F16, Mnemonic.
GridRows::Row goodWrite()
{
    // Port 0, Slave ID 0 and Poll Time 0 are all accepted in the write table. Coil Status NPoint 8
    // from bit 0 fills byte 0 only.
    return {"10.0.0.2", "0", "0", "Coil Status", "0", "8", "0", "N", "0", "0", "0", "N", "N", "Byte", "N", "W1"};
}

// At most one row per table; an empty argument leaves that table empty.
Tables tables(const GridRows::Row &read, const GridRows::Row &write)
{
    Tables t;
    if (!read.isEmpty())
        t.read.append(read);
    if (!write.isEmpty())
        t.write.append(write);
    return t;
}

// Copies the row and replaces one cell. The cell must be a valid index, because operator[] does
// not grow the list.
GridRows::Row with(GridRows::Row row, int cell, const QString &text)
{
    row[cell] = text;
    return row;
}

// Files go into a P subfolder of dir, which must outlive the check that reads the folder.
QString project(QTemporaryDir &dir, const QList<QPair<QString, QByteArray>> &files)
{
    const QString folder = dir.filePath(QStringLiteral("P"));
    QDir().mkpath(folder);
    for (const auto &[name, bytes] : files)
        TestSupport::writeFile(folder + QLatin1Char('/') + name, bytes);
    return folder;
}

// Wraps the read and write rows in the root and table elements without indentation. The default
// write leaves Modbus_Write empty.
QByteArray accessFile(const QByteArray &read, const QByteArray &write = {})
{
    return "<PROFINET_Master_to_Modbus_TCP_Master><Modbus_Read>" + read + "</Modbus_Read><Modbus_Write>" + write
           + "</Modbus_Write></PROFINET_Master_to_Modbus_TCP_Master>";
}

} // namespace

class TestEditorsModbusTcp : public QObject {
    Q_OBJECT

private slots:
    // Every message of both tables, and the passes at their limits.
    void check_data()
    {
        QTest::addColumn<int>("table");     // 0 read, 1 write
        QTest::addColumn<int>("cell");
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("formatShown");
        QTest::addColumn<QString>("message");   // empty: passes

        auto rd = [](const char *name, int cell, const char *text, const char *message, bool format = false) {
            QTest::newRow(name) << 0 << cell << QString::fromUtf8(text) << format << QString::fromUtf8(message);
        };
        auto wr = [](const char *name, int cell, const char *text, const char *message, bool format = false) {
            QTest::newRow(name) << 1 << cell << QString::fromUtf8(text) << format << QString::fromUtf8(message);
        };
        // Every IP failure in a table has the same text, so it is held once per table.
        const char *readIp =
            "Error row 1!! [Modbus Read] Slave IP Address must be a valid TCP IP Address (Ex. 192.168.1.125)";
        rd("read passes", ReadCell::Mnemonic, "x", "");
        rd("read ip 300", ReadCell::IpAddress, "192.168.0.300", readIp);
        rd("read ip three parts", ReadCell::IpAddress, "192.168.0", readIp);
        rd("read ip five parts", ReadCell::IpAddress, "192.168.0.1.5", readIp);
        rd("read ip letters", ReadCell::IpAddress, "host.a.b.c", readIp);
        rd("read ip limits", ReadCell::IpAddress, "0.0.0.255", "");
        rd("read port 65536", ReadCell::Port, "65536", "Error row 1!! [Modbus Read] Port must be between 0 and 65535");
        // An empty port fails rather than being taken as 0.
        rd("read port empty", ReadCell::Port, "", "Error row 1!! [Modbus Read] Port must be between 0 and 65535");
        rd("read port 65535", ReadCell::Port, "65535", "");
        rd("read port 0", ReadCell::Port, "0", "");
        // Slave ID runs from 0 to 255 in both tables.
        rd("read slave 255", ReadCell::SlaveId, "255", "");
        rd("read slave 0", ReadCell::SlaveId, "0", "");
        rd("read slave 256", ReadCell::SlaveId, "256", "Error row 1!! [Modbus Read] Slave ID must be between 0 and 255");
        rd("read type blank", ReadCell::Type, "  ",
           "Error row 1!! [Modbus Read] Type must be Coil Status or Input Status or Holding Register or Input Register");
        rd("read address", ReadCell::Address, "65536", "Error row 1!! [Modbus Read] Address must be between 0 and 65535");
        rd("read npoint 126", ReadCell::NPoint, "126", "Error row 1!! [Modbus Read] NPoint must be between 1 and 125");
        rd("read poll 0", ReadCell::PollTime, "0", "Error row 1!! [Modbus Read] Poll Time must be between 1 and 100000000");
        rd("read max error", ReadCell::MaxError, "-1",
           "Error row 1!! [Modbus Read] Max Error must be between 0 and 100000000");
        // The read area is 100 bytes, so Position 100 is outside it. With NPoint 10 holding
        // registers, Position 90 ends at byte 109, while 80 ends at 99.
        rd("read position 100", ReadCell::Position, "100", "Error row 1!! [Modbus Read] Position must be between 0 and 99");
        rd("read last byte", ReadCell::Position, "90",
           "Error row 1!! [Modbus Read] Too many bytes to save starting from the Position indicate");
        rd("read last byte fits", ReadCell::Position, "80", "");
        rd("read format empty", ReadCell::FormatSnmp, " ",
           "Error row 1!! [Modbus Read] Select a Format SNMP from the list", true);
        // With the format column hidden, a blank Format SNMP is not checked.
        rd("read format hidden", ReadCell::FormatSnmp, " ", "", false);
        const char *writeIp =
            "Error row 1!! [Modbus Write] Slave IP Address must be a valid TCP IP Address (Ex. 192.168.1.125)";
        wr("write passes", WriteCell::Mnemonic, "", "");
        wr("write ip 256", WriteCell::IpAddress, "256.1.1.1", writeIp);
        // A minus sign makes the part invalid.
        wr("write ip negative", WriteCell::IpAddress, "1.-1.1.1", writeIp);
        wr("write port", WriteCell::Port, "70000", "Error row 1!! [Modbus Write] Port must be between 0 and 65535");
        // A port that is not a number fails the range check.
        wr("write port text", WriteCell::Port, "http", "Error row 1!! [Modbus Write] Port must be between 0 and 65535");
        wr("write slave 255", WriteCell::SlaveId, "255", "");
        wr("write slave 256", WriteCell::SlaveId, "256", "Error row 1!! [Modbus Write] Slave ID must be between 0 and 255");
        wr("write type", WriteCell::Type, "", "Error row 1!! [Modbus Write] Type must be Coil Status or Holding Register");
        wr("write address", WriteCell::Address, "-1", "Error row 1!! [Modbus Write] Address must be between 0 and 65535");
        wr("write npoint 1969", WriteCell::NPoint, "1969",
           "Error row 1!! [Modbus Write] NPoint must be between 1 and 1968");
        wr("write poll", WriteCell::PollTime, "x", "Error row 1!! [Modbus Write] Poll Time must be between 0 and 100000000");
        wr("write max error", WriteCell::MaxError, "100000001",
           "Error row 1!! [Modbus Write] Max Error must be between 0 and 100000000");
        // The write area is 50 bytes, so Position runs from 0 to 49.
        wr("write position 50", WriteCell::Position, "50", "Error row 1!! [Modbus Write] Position must be between 0 and 49");
        wr("write bit empty", WriteCell::Bit, "", "Error row 1!! [Modbus Write] Bit must be between 0 and 7");
        // Coils from byte 0 bit 0: 401 points end in byte 50, 400 in byte 49.
        wr("write last byte", WriteCell::NPoint, "401",
           "Error row 1!! [Modbus Write] Too many bytes to read starting from the Position indicate");
        // (0 + 400 − 1) / 8 = 49 is the last byte of the write area. The write table's overflow
        // message says read where the read table's says save.
        wr("write last byte fits", WriteCell::NPoint, "400", "");
        wr("write format empty", WriteCell::FormatSnmp, "",
           "Error row 1!! [Modbus Write] Select a Format SNMP from the list", true);
    }

    void check()
    {
        QFETCH(int, table);
        QFETCH(int, cell);
        QFETCH(QString, text);
        QFETCH(bool, formatShown);
        QFETCH(QString, message);
        // A read area of 100 bytes and a write area of 50.
        const AreaSizes areas{100, 50};
        const Tables t = table == 0 ? tables(with(goodRead(), cell, text), goodWrite())
                                    : tables(goodRead(), with(goodWrite(), cell, text));
        // Only the first fault comes back, so one bad cell per case must show up in its own table
        // at row 1. On a pass, only the empty message is compared.
        const CheckFault f = ModbusTcpMasterChecks::check(t, areas, formatShown);
        QCOMPARE(f.message, message);
        if (!message.isEmpty()) {
            QCOMPARE(f.table, table);
            QCOMPARE(f.row, 1);
        }
    }

    // The rows in use end at the first Slave IP Address that is empty or blanks; later rows
    // are not checked. The read table comes first.
    void rowsInUse()
    {
        const AreaSizes big{1024, 1024};
        Tables t;
        // Row 2's blank IP ends the rows in use, so row 3's Port -1 is never checked and the
        // tables pass.
        t.read = {goodRead(), with(goodRead(), ReadCell::IpAddress, "   "), with(goodRead(), ReadCell::Port, "-1")};
        QCOMPARE(ModbusTcpMasterChecks::check(t, big, false).message, QString());
        // Giving row 2 an IP brings row 3 into use. The fault is numbered by the row's place in
        // the whole table.
        t.read[1][ReadCell::IpAddress] = QStringLiteral("1.2.3.4");
        QCOMPARE(ModbusTcpMasterChecks::check(t, big, false).message,
                 QStringLiteral("Error row 3!! [Modbus Read] Port must be between 0 and 65535"));
        // The three-part write IP fails too, but the read fault at row 3 still comes first, so the
        // table is 0.
        t.write = {with(goodWrite(), WriteCell::IpAddress, "1.2.3")};
        QCOMPARE(ModbusTcpMasterChecks::check(t, big, false).table, 0);
        // With no read rows, the write fault is reported, with the IP cell as its column.
        t.read.clear();
        QCOMPARE(ModbusTcpMasterChecks::check(t, big, false).table, 1);
        QCOMPARE(ModbusTcpMasterChecks::check(t, big, false).column, int(WriteCell::IpAddress));
    }

    // The file, byte for byte, per type: Format_SNMP only on the SNMP agent type, its version.
    void fileBytes_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<QByteArray>("bytes");
        const QByteArray read =
            R"(<row IP_Address="192.168.0.10" Port="502" Slave_ID="1" Type="Holding Register" Address="0" NPoint="10" PollTime="100" MaxError="3" Position="0" Bit="" Swap="N" Swap_Word="N" )";
        const QByteArray write =
            R"(<row IP_Address="10.0.0.2" Port="0" Slave_ID="0" Type="Coil Status" Address="0" NPoint="8" PollTime="0" OnChange="N" MaxError="0" Position="0" Bit="0" Swap="N" Swap_Word="N" )";
        // doc always ends with an SW_VERSION comment. format inserts Format_SNMP before Mnemonic
        // on read rows and before Force_F16 on write rows.
        auto doc = [&](bool format, const QByteArray &version) {
            const QByteArray f = format ? "Format_SNMP=\"Byte\" " : "";
            return "<PROFINET_Master_to_Modbus_TCP_Master>\n  <Modbus_Read>\n    " + read + f
                   + "Mnemonic=\"M1\"/>\n  </Modbus_Read>\n  <Modbus_Write>\n    " + write + f
                   + "Force_F16=\"N\" Mnemonic=\"W1\"/>\n  </Modbus_Write>\n</PROFINET_Master_to_Modbus_TCP_Master>\n"
                   + "<!--SW_VERSION = " + version + "-->\n";
        };
        // Type 11 writes no Format_SNMP; type 19 does.
        QTest::newRow("11") << 11 << doc(false, "1.205");
        QTest::newRow("19") << 19 << doc(true, "1.505");
    }

    void fileBytes()
    {
        QFETCH(int, type);
        QFETCH(QByteArray, bytes);
        const QByteArray xml = ModbusTcpMasterFiles::toXml(tables(goodRead(), goodWrite()), type);
        QCOMPARE(xml, bytes);
        // Reading back gives the good rows even for type 11, whose file has no Format_SNMP,
        // because the reader fills Byte into that cell.
        const ReadResult back = ModbusTcpMasterFiles::fromXml(xml);
        QVERIFY(back.ok());
        QCOMPARE(back.tables.read, GridRows::Rows{goodRead()});
        QCOMPARE(back.tables.write, GridRows::Rows{goodWrite()});
        // Written through the file model, the same bytes.
        QTemporaryDir dir;
        const QString path = dir.filePath(fileName());
        // write must return true, and the file on disk must hold exactly the bytes toXml produced.
        QVERIFY(ModbusTcpMasterFiles::write(path, tables(goodRead(), goodWrite()), type));
        QCOMPARE(TestSupport::readFile(path), bytes);
    }

    // A file without "Swap", "Swap_Word", "Force_F16" and "Format_SNMP" loads with the boxes
    // unchecked and Format SNMP "Byte"; without "Port" the row is incomplete.
    void loadDefaults()
    {
        const ReadResult r = ModbusTcpMasterFiles::fromXml(accessFile(
            R"(<row IP_Address="1.2.3.4" Port="1" Slave_ID="1" Type="t" Address="2" NPoint="3" PollTime="4" MaxError="5" Position="6" Bit="7" Mnemonic="m"/>)",
            R"(<row IP_Address="1.2.3.5" Port="2" Slave_ID="1" Type="t" Address="2" NPoint="3" PollTime="4" OnChange="Y" MaxError="5" Position="6" Bit="7" Mnemonic="m"/>)"));
        // ok() only says the XML was read; completeness is a separate flag on file.
        QVERIFY(r.ok());
        QVERIFY(r.file.complete());
        QCOMPARE(r.tables.read.value(0),
                 (GridRows::Row{"1.2.3.4", "1", "1", "t", "2", "3", "4", "5", "6", "7", "N", "N", "Byte", "m"}));
        QCOMPARE(r.tables.write.value(0),
                 (GridRows::Row{"1.2.3.5", "2", "1", "t", "2", "3", "4", "Y", "5", "6", "7", "N", "N", "Byte", "N", "m"}));
        const ReadResult noPort = ModbusTcpMasterFiles::fromXml(accessFile(
            R"(<row IP_Address="1.2.3.4" Slave_ID="1" Type="t" Address="2" NPoint="3" PollTime="4" MaxError="5" Position="6" Bit="7" Mnemonic="m"/>)"));
        // A missing Port still parses, but file reports incomplete and names the attribute.
        QVERIFY(noPort.ok());
        QVERIFY(!noPort.file.complete());
        QCOMPARE(noPort.file.incompleteAttribute, QStringLiteral("Port"));
    }

    void areaSizes_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<QByteArray>("parGen");     // empty: no file
        QTest::addColumn<int>("read");
        QTest::addColumn<int>("write");
        // Type 11 reads the TCP keys: NB_OUT sizes the read area (in) and NB_IN the write area
        // (out).
        QTest::newRow("11 set") << 11
                                << QByteArray("<MODBUS_TCP_MASTER_NB_IN>100</MODBUS_TCP_MASTER_NB_IN><MODBUS_TCP_MASTER_NB_OUT>200</MODBUS_TCP_MASTER_NB_OUT>")
                                << 200 << 100;
        // The serial master's keys do not count for type 11, so both areas stay at the 512
        // default.
        QTest::newRow("11 serial keys ignored") << 11 << QByteArray("<MODBUS_MASTER_NB_IN>100</MODBUS_MASTER_NB_IN>") << 512 << 512;
        QTest::newRow("11 no file") << 11 << QByteArray() << 512 << 512;
        // 1440 and 0 are outside the accepted range, so both areas fall back to 512; a value that
        // is not a number does the same.
        QTest::newRow("11 outside") << 11
                                    << QByteArray("<MODBUS_TCP_MASTER_NB_IN>1440</MODBUS_TCP_MASTER_NB_IN><MODBUS_TCP_MASTER_NB_OUT>0</MODBUS_TCP_MASTER_NB_OUT>")
                                    << 512 << 512;
        QTest::newRow("11 text") << 11 << QByteArray("<MODBUS_TCP_MASTER_NB_OUT>abc</MODBUS_TCP_MASTER_NB_OUT>") << 512 << 512;
        // Type 19 uses a fixed 1024 bytes for both areas, whatever ParGen holds.
        QTest::newRow("19 fixed") << 19 << QByteArray("<MODBUS_TCP_MASTER_NB_IN>100</MODBUS_TCP_MASTER_NB_IN>") << 1024 << 1024;
    }

    void areaSizes()
    {
        QFETCH(int, type);
        QFETCH(QByteArray, parGen);
        QFETCH(int, read);
        QFETCH(int, write);
        QTemporaryDir dir;
        QList<QPair<QString, QByteArray>> files;
        if (!parGen.isEmpty())
            files.append({QStringLiteral("ParGen.xml"), "<Par_Gen>" + parGen + "</Par_Gen>"});
        const AreaSizes a = ProjectAreaSizes::modbusMaster(type, project(dir, files));
        QCOMPARE(a.in, read);
        QCOMPARE(a.out, write);
    }

    // The project check of the file with the project's areas and map type, and what a
    // hand-edited file can hold.
    void checkFile_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<QByteArray>("parGen");
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<QString>("message");
        // Builds a Coil Status row of one point at bit 0 with the given Position, so its last byte
        // equals the Position.
        auto row = [](const char *position) {
            const QByteArray r =
                R"(<row IP_Address="192.168.0.20" Port="502" Slave_ID="1" Type="Coil Status" Address="0" NPoint="1" PollTime="1" MaxError="0" Position="@" Bit="0" Mnemonic=""/>)";
            return QByteArray(r).replace("@", position);
        };
        const QByteArray out100 = "<MODBUS_TCP_MASTER_NB_OUT>100</MODBUS_TCP_MASTER_NB_OUT>";
        // NB_OUT 100 makes the read area 100 bytes, so 99 is the last valid Position.
        QTest::newRow("11 position 99") << 11 << out100 << accessFile(row("99")) << QString();
        QTest::newRow("11 position 100") << 11 << out100 << accessFile(row("100"))
                                         << "Error row 1!! [Modbus Read] Position must be between 0 and 99";
        // Type 19 ignores NB_OUT, and its 1024-byte area takes Position 1023.
        QTest::newRow("19 fixed areas") << 19 << out100 << accessFile(row("1023")) << QString();
        // With no ParGen.xml, an empty Format SNMP passes. Map type 0, or a ParGen without
        // SNMP_MapType, makes the same blank format fail.
        QTest::newRow("19 no ParGen: map type 1") << 19 << QByteArray()
                                                  << accessFile(QByteArray(row("0")).replace("Bit=\"0\"", "Bit=\"0\" Format_SNMP=\"\""))
                                                  << QString();
        QTest::newRow("19 map type 0") << 19 << QByteArray("<SNMP_MapType>0</SNMP_MapType>")
                                       << accessFile(QByteArray(row("0")).replace("Bit=\"0\"", "Bit=\"0\" Format_SNMP=\"\""))
                                       << "Error row 1!! [Modbus Read] Select a Format SNMP from the list";
        QTest::newRow("19 map type missing") << 19 << QByteArray("<X/>")
                                             << accessFile(QByteArray(row("0")).replace("Bit=\"0\"", "Bit=\"0\" Format_SNMP=\" \""))
                                             << "Error row 1!! [Modbus Read] Select a Format SNMP from the list";
        // On type 11 the format is not checked, even with map type 0.
        QTest::newRow("11 format ignored") << 11 << QByteArray("<SNMP_MapType>0</SNMP_MapType>")
                                           << accessFile(QByteArray(row("0")).replace("Bit=\"0\"", "Bit=\"0\" Format_SNMP=\"\""))
                                           << QString();
        // For the hand-edited cases, the message column lists the parts the message must contain,
        // separated by |.
        QTest::newRow("incomplete") << 11 << QByteArray() << accessFile(QByteArray(row("0")).replace("NPoint=\"1\" ", ""))
                                    << QStringLiteral("NPoint|row 1");
        // A blank IP_Address before another row is reported by the file check, rather than ending
        // the rows as it does in the grid check.
        QTest::newRow("blank IP before a row") << 11 << QByteArray()
                                               << accessFile(QByteArray(row("0")).replace("192.168.0.20", "  ") + row("0"))
                                               << QStringLiteral("IP_Address|row 1");
        QByteArray many;
        for (int i = 0; i < 481; ++i)
            many += row("0");
        // 481 rows, one over 480; the message must name both counts.
        QTest::newRow("too many rows") << 11 << QByteArray() << accessFile(many) << QStringLiteral("481|480");
        // Truncated XML; the message must name the file.
        QTest::newRow("unreadable") << 11 << QByteArray() << QByteArray("<PROFINET_Master_to_Modbus_TCP_Master><row")
                                    << QStringLiteral("ModbusTCPM_SetAccess.xml");
    }

    void checkFile()
    {
        QFETCH(int, type);
        QFETCH(QByteArray, parGen);
        QFETCH(QByteArray, file);
        QFETCH(QString, message);
        QTemporaryDir dir;
        QList<QPair<QString, QByteArray>> files{{QStringLiteral("ModbusTCPM_SetAccess.xml"), file}};
        if (!parGen.isEmpty())
            files.append({QStringLiteral("ParGen.xml"), "<Par_Gen>" + parGen + "</Par_Gen>"});
        const ProjectCheckResult r =
            ProjectChecks::checkTableFile(type, project(dir, files), QStringLiteral("ModbusTCPM_SetAccess.xml"));
        QCOMPARE(r.file, QStringLiteral("ModbusTCPM_SetAccess.xml"));
        QCOMPARE(r.ok, r.message.isEmpty());
        // A message of the hand-edited cases is checked by the parts it must name.
        if (message.startsWith(QLatin1String("Error row")) || message.isEmpty()) {
            QCOMPARE(r.message, message);
            return;
        }
        for (const QString &part : message.split(QLatin1Char('|')))
            QVERIFY2(r.message.contains(part), qPrintable(r.message));
    }

    // `check` covers the file on both types, in the "Set Access" step.
    void projectSteps()
    {
        for (int type : {11, 19}) {
            bool listed = false;
            for (const ProjectCheckStep &s : ProjectChecks::steps(type))
                listed = listed || (s.file == fileName() && s.step == Step::SetAccess);
            QVERIFY2(listed, qPrintable(QString::number(type)));
        }
        QTemporaryDir dir;
        // A write row with a three-part IP and no other attributes makes the run for type 11 fail,
        // and its result names this file.
        const QString folder = project(dir, {{fileName(), accessFile(QByteArray(), R"(<row IP_Address="1.2.3"/>)")}});
        const ProjectCheckResult r = ProjectChecks::run(11, folder);
        QCOMPARE(r.file, fileName());
        QVERIFY(!r.ok);
    }
};

// The moc include supplies the Q_OBJECT code for a class defined in a .cpp file.
QTEST_GUILESS_MAIN(TestEditorsModbusTcp)
#include "tst_editors_modbustcp.moc"
