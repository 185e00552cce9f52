/*
 * Qt Test cases for the serial Modbus master tables: the row check, the XML file the tables are
 * written to and read back from, the area sizes taken from ParGen.xml, and the project check of
 * ModbusM_SetAccess.xml. Helpers build a good read row and a good write row, replace a single
 * cell, and write files into a temporary project folder. Each case changes one input and compares
 * the message, table, row, column or bytes that come back. Each _data slot feeds the slot of the
 * same name row by row, following the QTest data-driven convention. Rows in use end at the first
 * blank Slave ID, and rows whose Enable is not exactly Y are skipped but still counted in the row
 * numbers.
 */
#include <QDir>
#include <QTemporaryDir>
#include <QTest>

#include "core/editors/ModbusMasterChecks.h"
#include "core/editors/ModbusMasterFiles.h"
#include "core/params/ParGenKeys.h"
#include "core/project/ProjectAreaSizes.h"
#include "core/project/ProjectChecks.h"
#include "support/TestSupport.h"

using namespace ModbusMasterFiles;

namespace {

// A read row that passes: Enable, Slave ID, Type, Address, NPoint, Poll Time, Max Error,
// Position, Start Bit, Swap, Swap Word, Format SNMP, Mnemonic.
GridRows::Row goodRead()
{
    // Holding Register NPoint 10 from Position 0 fills bytes 0 to 19, inside every area the tests
    // use, so the one replaced cell decides each case. An empty Start Bit passes for this register
    // type, while a Coil Status row with an empty bit fails in checkRows.
    return {"Y", "1", "Holding Register", "0", "10", "100", "3", "0", "", "N", "N", "Byte", "M1"};
}

// A write row that passes: ... Poll Time, On Change, Max Error, Position, Start Bit, Swap,
// Swap Word, Format SNMP, Force F16, Mnemonic.
GridRows::Row goodWrite()
{
    // Slave ID 0 and Poll Time 0 pass here, though the read table rejects both. Coil Status NPoint
    // 8 from byte 0 bit 0 ends in byte 0.
    return {"Y", "0", "Coil Status", "0", "8", "0", "N", "0", "0", "0", "N", "N", "Byte", "N", "W1"};
}

// Builds tables with at most one row each. An empty row argument leaves that table empty, which is
// how checkRows tests one table on its own.
Tables tables(const GridRows::Row &read, const GridRows::Row &write)
{
    Tables t;
    if (!read.isEmpty())
        t.read.append(read);
    if (!write.isEmpty())
        t.write.append(write);
    return t;
}

// Takes the row by value, so the good row it came from is untouched. The cell must be a valid
// index, because operator[] does not add cells.
GridRows::Row with(GridRows::Row row, int cell, const QString &text)
{
    row[cell] = text;
    return row;
}

// Writes each named file into a P subfolder of the temporary directory and returns that folder.
// The folder lives only as long as dir, so the caller keeps dir alive until the check has read it.
QString project(QTemporaryDir &dir, const QList<QPair<QString, QByteArray>> &files)
{
    const QString folder = dir.filePath(QStringLiteral("P"));
    QDir().mkpath(folder);
    for (const auto &[name, bytes] : files)
        TestSupport::writeFile(folder + QLatin1Char('/') + name, bytes);
    return folder;
}

} // namespace

class TestEditorsModbusMaster : public QObject {
    Q_OBJECT

private slots:
    // Every message of the check, and the passes at its limits.
    void check_data()
    {
        QTest::addColumn<int>("table");     // 0 read, 1 write
        QTest::addColumn<int>("cell");
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("formatShown");
        QTest::addColumn<QString>("message");   // empty: passes

        // The row name is the data tag. formatShown defaults to false, so Format SNMP is checked
        // only in the rows that pass true.
        auto rd = [](const char *name, int cell, const char *text, const char *message, bool format = false) {
            QTest::newRow(name) << 0 << cell << QString::fromUtf8(text) << format << QString::fromUtf8(message);
        };
        auto wr = [](const char *name, int cell, const char *text, const char *message, bool format = false) {
            QTest::newRow(name) << 1 << cell << QString::fromUtf8(text) << format << QString::fromUtf8(message);
        };
        rd("read passes", ReadCell::Mnemonic, "x", "");
        rd("read slave 0", ReadCell::SlaveId, "0", "Error row 1!! [Modbus Read] Slave ID must be between 1 and 247");
        rd("read slave 248", ReadCell::SlaveId, "248", "Error row 1!! [Modbus Read] Slave ID must be between 1 and 247");
        rd("read slave 247", ReadCell::SlaveId, "247", "");
        rd("read type other text", ReadCell::Type, "Something",
           "Error row 1!! [Modbus Read] Type must be Coil Status or Input Status or Holding Register or Input Register");
        // Type is matched ignoring case and surrounding blanks.
        rd("read type case and blanks", ReadCell::Type, " input REGISTER ", "");
        rd("read slave text", ReadCell::SlaveId, "1a", "Error row 1!! [Modbus Read] Slave ID must be between 1 and 247");
        rd("read type blank", ReadCell::Type, "  ",
           "Error row 1!! [Modbus Read] Type must be Coil Status or Input Status or Holding Register or Input Register");
        rd("read address 65536", ReadCell::Address, "65536",
           "Error row 1!! [Modbus Read] Address must be between 0 and 65535");
        // Address also accepts a $ hexadecimal form. $FFFF is 65535, the top of the range.
        rd("read address $FFFF", ReadCell::Address, "$FFFF", "");
        rd("read npoint 126", ReadCell::NPoint, "126", "Error row 1!! [Modbus Read] NPoint must be between 1 and 125");
        rd("read npoint 0", ReadCell::NPoint, "0", "Error row 1!! [Modbus Read] NPoint must be between 1 and 125");
        rd("read poll 0", ReadCell::PollTime, "0", "Error row 1!! [Modbus Read] Poll Time must be between 1 and 100000000");
        rd("read poll big", ReadCell::PollTime, "100000001",
           "Error row 1!! [Modbus Read] Poll Time must be between 1 and 100000000");
        rd("read max error", ReadCell::MaxError, "-1",
           "Error row 1!! [Modbus Read] Max Error must be between 0 and 100000000");
        rd("read position", ReadCell::Position, "200", "Error row 1!! [Modbus Read] Position must be between 0 and 199");
        // With NPoint 10 holding registers at two bytes each, Position 190 ends at byte 209 (190 +
        // 20 − 1), past byte 199, the last of the 200-byte read area. Position 180 ends exactly at
        // 199.
        rd("read last byte", ReadCell::Position, "190",
           "Error row 1!! [Modbus Read] Too many bytes to save starting from the Position indicate");
        rd("read last byte fits", ReadCell::Position, "180", "");
        rd("read format empty", ReadCell::FormatSnmp, " ",
           "Error row 1!! [Modbus Read] Select a Format SNMP from the list", true);
        // The same blank Format SNMP passes when the column is hidden.
        rd("read format hidden", ReadCell::FormatSnmp, " ", "", false);
        rd("read format other text", ReadCell::FormatSnmp, "Double",
           "Error row 1!! [Modbus Read] Select a Format SNMP from the list", true);
        // The list entry is matched ignoring case.
        rd("read format 8 bytes, other case", ReadCell::FormatSnmp, "float TO int 8 BYTES", "", true);
        wr("write passes", WriteCell::Mnemonic, "", "");
        // The write table's Slave ID range starts at 0, unlike the read table's.
        wr("write slave 248", WriteCell::SlaveId, "248", "Error row 1!! [Modbus Write] Slave ID must be between 0 and 247");
        wr("write type", WriteCell::Type, "", "Error row 1!! [Modbus Write] Type must be Coil Status or Holding Register");
        wr("write address", WriteCell::Address, "-1", "Error row 1!! [Modbus Write] Address must be between 0 and 65535");
        wr("write npoint 1969", WriteCell::NPoint, "1969",
           "Error row 1!! [Modbus Write] NPoint must be between 1 and 1968");
        wr("write poll", WriteCell::PollTime, "x", "Error row 1!! [Modbus Write] Poll Time must be between 0 and 100000000");
        wr("write max error", WriteCell::MaxError, "100000001",
           "Error row 1!! [Modbus Write] Max Error must be between 0 and 100000000");
        wr("write position 150", WriteCell::Position, "150",
           "Error row 1!! [Modbus Write] Position must be between 0 and 99");
        wr("write bit empty", WriteCell::Bit, "", "Error row 1!! [Modbus Write] Bit must be between 0 and 7");
        // Input Status is valid in the read table but fails here, because the write table accepts
        // only two types.
        wr("write type input status", WriteCell::Type, "Input Status",
           "Error row 1!! [Modbus Write] Type must be Coil Status or Holding Register");
        wr("write type case and blanks", WriteCell::Type, " coil STATUS ", "");
        // A Bit that is not a number fails the check, although lastByte still computes a byte for
        // such a row.
        wr("write bit not a number", WriteCell::Bit, "n/a", "Error row 1!! [Modbus Write] Bit must be between 0 and 7");
        wr("write bit 8", WriteCell::Bit, "8", "Error row 1!! [Modbus Write] Bit must be between 0 and 7");
        // A leading blank around the bit is accepted.
        wr("write bit 7", WriteCell::Bit, " 7", "");
        // The write area is 100 bytes. Coil Status NPoint 8 from Position 99 bit 0 ends in byte 99
        // and fits.
        wr("write last byte", WriteCell::Position, "99", "");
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
        // Type 4 with "MODBUS_MASTER_NB_OUT" 200 (read area) and "MODBUS_MASTER_NB_IN" 100.
        const AreaSizes areas{200, 100};
        // Only the selected table gets the changed cell. The other keeps its good row, so any
        // fault must come from the change.
        const Tables t = table == 0 ? tables(with(goodRead(), cell, text), goodWrite())
                                    : tables(goodRead(), with(goodWrite(), cell, text));
        // Only the first fault is returned. With one bad cell per case, that fault must be in the
        // changed table at row 1. On a pass, only the empty message is compared.
        const CheckFault f = ModbusMasterChecks::check(t, areas, formatShown);
        QCOMPARE(f.message, message);
        if (!message.isEmpty()) {
            QCOMPARE(f.table, table);
            QCOMPARE(f.row, 1);
        }
    }

    // Read bits and the remaining limits, the order of the tables and the rows not checked.
    void checkRows()
    {
        // Areas of 1024 bytes keep the area limit out of the way, except where a case aims at it.
        const AreaSizes big{1024, 1024};
        // "Coil Status" with NPoint 2000 from Position 0: last byte 249.
        GridRows::Row coils{"Y", "1", "Coil Status", "0", "2000", "1", "0", "0", "0", "N", "N", "", ""};
        QCOMPARE(ModbusMasterChecks::check(tables(coils, {}), big, false).message, QString());
        // Coil and input-status reads allow up to 2000 points, against 125 for registers in
        // check_data.
        QCOMPARE(ModbusMasterChecks::check(tables(with(coils, ReadCell::NPoint, "2001"), {}), big, false).message,
                 QStringLiteral("Error row 1!! [Modbus Read] NPoint must be between 1 and 2000"));
        // For a bit type the Start Bit is required, unlike the register row from goodRead.
        QCOMPARE(ModbusMasterChecks::check(tables(with(coils, ReadCell::Bit, ""), {}), big, false).message,
                 QStringLiteral("Error row 1!! [Modbus Read] Bit must be between 0 and 7"));
        // The last bit of an input-status request from byte 1023 bit 7 spills into byte 1024.
        GridRows::Row inputs{"Y", "1", "input status", "0", "2", "1", "0", "1023", "7", "N", "N", "", ""};
        QCOMPARE(ModbusMasterChecks::check(tables(inputs, {}), big, false).message,
                 QStringLiteral("Error row 1!! [Modbus Read] Too many bytes to save starting from the Position indicate"));
        // Starting at bit 6, the two bits are bits 6 and 7 of byte 1023, the last byte of the
        // area, so the row passes.
        QCOMPARE(ModbusMasterChecks::check(tables(with(inputs, ReadCell::Bit, "6"), {}), big, false).message, QString());
        // Holding registers: NPoint 100 from 900 ends at 1099.
        GridRows::Row regs = with(with(goodRead(), ReadCell::NPoint, "100"), ReadCell::Position, "900");
        // At two bytes per register: 900 + 100 × 2 − 1 = 1099, beyond byte 1023.
        QCOMPARE(ModbusMasterChecks::check(tables(regs, {}), big, false).message,
                 QStringLiteral("Error row 1!! [Modbus Read] Too many bytes to save starting from the Position indicate"));
        // Write "Coil Status" 1968 passes; "Holding Register" 124 fails with 123.
        GridRows::Row wcoils = with(goodWrite(), WriteCell::NPoint, "1968");
        QCOMPARE(ModbusMasterChecks::check(tables({}, wcoils), big, false).message, QString());
        GridRows::Row wregs = with(with(goodWrite(), WriteCell::Type, "Holding Register"), WriteCell::NPoint, "124");
        QCOMPARE(ModbusMasterChecks::check(tables({}, wregs), big, false).message,
                 QStringLiteral("Error row 1!! [Modbus Write] NPoint must be between 1 and 123"));
        // The fault's column is the index of the NPoint cell in the write row.
        QCOMPARE(ModbusMasterChecks::check(tables({}, wregs), big, false).column, int(WriteCell::NPoint));
        // A row with Enable "N" and Slave ID 999 is not checked; the next row is row 2.
        Tables t;
        t.read = {with(goodRead(), ReadCell::Enable, "N"), with(goodRead(), ReadCell::Address, "70000")};
        // Row 1 would fail on Slave ID if it were checked. The error at row 2 shows that it is
        // skipped but still counted in the numbering.
        t.read[0][ReadCell::SlaveId] = QStringLiteral("999");
        QCOMPARE(ModbusMasterChecks::check(t, big, false).message,
                 QStringLiteral("Error row 2!! [Modbus Read] Address must be between 0 and 65535"));
        // Enable is exactly "Y": "y" is not checked.
        t.read[1][ReadCell::Enable] = QStringLiteral("y");
        QCOMPARE(ModbusMasterChecks::check(t, big, false).message, QString());
        // Rows after the first row without a Slave ID are not in use.
        t.read = {with(goodRead(), ReadCell::SlaveId, " "), with(goodRead(), ReadCell::SlaveId, "0")};
        // The first row's blank Slave ID ends the rows in use, so the second row's out-of-range 0
        // is never reached.
        QCOMPARE(ModbusMasterChecks::check(t, big, false).message, QString());
        // The read table is checked first.
        t.read = {with(goodRead(), ReadCell::SlaveId, "0")};
        t.write = {with(goodWrite(), WriteCell::SlaveId, "300")};
        QCOMPARE(ModbusMasterChecks::check(t, big, false).table, 0);
    }

    void lastByte_data()
    {
        QTest::addColumn<GridRows::Row>("row");
        QTest::addColumn<bool>("write");
        QTest::addColumn<qint64>("last");
        // Registers take two bytes each: 10 + 3 × 2 − 1 = 15.
        QTest::newRow("registers") << GridRows::Row{"Y", "1", "Input Register", "0", "3", "1", "0", "10", ""} << false
                                   << qint64(15);
        // The bits run from bit 7 of byte 10. The last bit is 7 + 10 − 1 = 16 bits past bit 0, so
        // it falls in 10 + 16 / 8 = 12. The padded lowercase type still counts as Coil Status.
        QTest::newRow("coils") << GridRows::Row{"Y", "1", " coil status ", "0", "10", "1", "0", "10", "7"} << false
                               << qint64(12);
        // A bit that is not a number still yields a last byte: nine bits from byte 10 end in byte
        // 11.
        QTest::newRow("bit not a number") << GridRows::Row{"Y", "1", "Coil Status", "0", "9", "1", "0", "10", "x"}
                                          << false << qint64(11);
        // "Input Status" is a register type in the write table.
        QTest::newRow("write input status")
            << GridRows::Row{"Y", "1", "Input Status", "0", "3", "1", "N", "0", "10", "0"} << true << qint64(15);
    }

    void lastByte()
    {
        QFETCH(GridRows::Row, row);
        QFETCH(bool, write);
        QFETCH(qint64, last);
        // write selects the write table's cell layout, where Position and Bit come after On Change
        // and Max Error. In that row, Position 10 and NPoint 3 give 10 + 3 × 2 − 1 = 15.
        QCOMPARE(ModbusMasterFiles::lastByte(row, write), last);
    }

    // The file, byte for byte, per type: Format_SNMP only with the SNMP agent, the version comment.
    void fileBytes_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<QByteArray>("bytes");
        // The expected rows are the good rows written as attributes in grid order. Format_SNMP
        // appears only in the format variants.
        const QByteArray readNoFormat =
            R"(<row Enable="Y" Slave_ID="1" Type="Holding Register" Address="0" NPoint="10" PollTime="100" MaxError="3" Position="0" Bit="" Swap="N" Swap_Word="N" Mnemonic="M1"/>)";
        const QByteArray writeNoFormat =
            R"(<row Enable="Y" Slave_ID="0" Type="Coil Status" Address="0" NPoint="8" PollTime="0" OnChange="N" MaxError="0" Position="0" Bit="0" Swap="N" Swap_Word="N" Force_F16="N" Mnemonic="W1"/>)";
        const QByteArray readFormat =
            R"(<row Enable="Y" Slave_ID="1" Type="Holding Register" Address="0" NPoint="10" PollTime="100" MaxError="3" Position="0" Bit="" Swap="N" Swap_Word="N" Format_SNMP="Byte" Mnemonic="M1"/>)";
        const QByteArray writeFormat =
            R"(<row Enable="Y" Slave_ID="0" Type="Coil Status" Address="0" NPoint="8" PollTime="0" OnChange="N" MaxError="0" Position="0" Bit="0" Swap="N" Swap_Word="N" Format_SNMP="Byte" Force_F16="N" Mnemonic="W1"/>)";
        // doc lays out the two-space indented document the writer produces. An SW_VERSION comment
        // follows the root only when a version is given.
        auto doc = [](const QByteArray &read, const QByteArray &write, const QByteArray &version) {
            QByteArray d = "<EtherNetIP_to_Modbus>\n  <Modbus_Read>\n    " + read + "\n  </Modbus_Read>\n  <Modbus_Write>\n    "
                           + write + "\n  </Modbus_Write>\n</EtherNetIP_to_Modbus>\n";
            if (!version.isEmpty())
                d += "<!--SW_VERSION = " + version + "-->\n";
            return d;
        };
        // Types 4, 25 and 2004 write no Format_SNMP attribute, and 2004 writes no version comment.
        QTest::newRow("4") << 4 << doc(readNoFormat, writeNoFormat, "1.817");
        QTest::newRow("25") << 25 << doc(readNoFormat, writeNoFormat, "1.003");
        QTest::newRow("2004") << 2004 << doc(readNoFormat, writeNoFormat, "");
        // Types 18, 30 and 1018 write Format_SNMP between Swap_Word and the next attribute.
        QTest::newRow("18") << 18 << doc(readFormat, writeFormat, "1.700");
        QTest::newRow("30") << 30 << doc(readFormat, writeFormat, "1.002");
        QTest::newRow("1018") << 1018 << doc(readFormat, writeFormat, "1.700");
    }

    void fileBytes()
    {
        QFETCH(int, type);
        QFETCH(QByteArray, bytes);
        const QByteArray xml = ModbusMasterFiles::toXml(tables(goodRead(), goodWrite()), type);
        QCOMPARE(xml, bytes);
        // Read back: every cell, Format SNMP "Byte" when the file has none.
        const ReadResult back = ModbusMasterFiles::fromXml(xml);
        // ok() holds even for the types whose file omits Format_SNMP, so the read-back comparison
        // below covers both layouts.
        QVERIFY(back.ok());
        QCOMPARE(back.tables.read, GridRows::Rows{goodRead()});
        QCOMPARE(back.tables.write, GridRows::Rows{goodWrite()});
    }

    void loadDefaults()
    {
        // Enable, Swap, Swap_Word, Format_SNMP and Force_F16 are absent. The reader fills them
        // with Y, N, N, Byte and N and still counts the file complete. Type t is kept as written,
        // because loading does not check values.
        const ReadResult r = ModbusMasterFiles::fromXml(
            R"(<EtherNetIP_to_Modbus><Modbus_Read><row Slave_ID="1" Type="t" Address="2" NPoint="3" PollTime="4" MaxError="5" Position="6" Bit="7" Mnemonic="m"/></Modbus_Read>)"
            R"(<Modbus_Write><row Slave_ID="1" Type="t" Address="2" NPoint="3" PollTime="4" OnChange="Y" MaxError="5" Position="6" Bit="7" Mnemonic="m"/></Modbus_Write></EtherNetIP_to_Modbus>)");
        QVERIFY(r.ok());
        QVERIFY(r.file.complete());
        QCOMPARE(r.tables.read.value(0),
                 (GridRows::Row{"Y", "1", "t", "2", "3", "4", "5", "6", "7", "N", "N", "Byte", "m"}));
        QCOMPARE(r.tables.write.value(0),
                 (GridRows::Row{"Y", "1", "t", "2", "3", "4", "Y", "5", "6", "7", "N", "N", "Byte", "N", "m"}));
    }

    void areaSizes_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<QByteArray>("parGen");     // empty: no file
        QTest::addColumn<int>("read");
        QTest::addColumn<int>("write");
        // NB_OUT sizes the read area (in) and NB_IN the write area (out), so 200 and 100 come out
        // in the opposite order to the file.
        QTest::newRow("4 set") << 4 << QByteArray("<MODBUS_MASTER_NB_IN>100</MODBUS_MASTER_NB_IN><MODBUS_MASTER_NB_OUT>200</MODBUS_MASTER_NB_OUT>")
                               << 200 << 100;
        // Without ParGen.xml, without the keys, or with a value outside the range, both areas fall
        // back to 512.
        QTest::newRow("4 no file") << 4 << QByteArray() << 512 << 512;
        QTest::newRow("25 missing") << 25 << QByteArray("<X>1</X>") << 512 << 512;
        QTest::newRow("2004 outside") << 2004 << QByteArray("<MODBUS_MASTER_NB_IN>1440</MODBUS_MASTER_NB_IN><MODBUS_MASTER_NB_OUT>0</MODBUS_MASTER_NB_OUT>")
                                      << 512 << 512;
        // 1 and 1439 are accepted, while 1440 and 0 in the row above are not.
        QTest::newRow("4 limits") << 4 << QByteArray("<MODBUS_MASTER_NB_IN>1</MODBUS_MASTER_NB_IN><MODBUS_MASTER_NB_OUT>1439</MODBUS_MASTER_NB_OUT>")
                                  << 1439 << 1;
        // A value too large, or one that is not a number, also falls back to 512.
        QTest::newRow("4 huge") << 4 << QByteArray("<MODBUS_MASTER_NB_IN>99999999</MODBUS_MASTER_NB_IN><MODBUS_MASTER_NB_OUT>abc</MODBUS_MASTER_NB_OUT>")
                                << 512 << 512;
        // Types 18 and 30 ignore ParGen and use 1024 bytes for both areas.
        QTest::newRow("18 fixed") << 18 << QByteArray("<MODBUS_MASTER_NB_IN>100</MODBUS_MASTER_NB_IN>") << 1024 << 1024;
        QTest::newRow("30 fixed") << 30 << QByteArray() << 1024 << 1024;
    }

    void areaSizes()
    {
        QFETCH(int, type);
        QFETCH(QByteArray, parGen);
        QFETCH(int, read);
        QFETCH(int, write);
        QTemporaryDir dir;
        QList<QPair<QString, QByteArray>> files;
        // An empty parGen writes no ParGen.xml at all, which is the no-file case. Otherwise the
        // keys are wrapped in a Par_Gen root.
        if (!parGen.isEmpty())
            files.append({QStringLiteral("ParGen.xml"), "<Par_Gen>" + parGen + "</Par_Gen>"});
        const AreaSizes a = ProjectAreaSizes::modbusMaster(type, project(dir, files));
        QCOMPARE(a.in, read);
        QCOMPARE(a.out, write);
    }

    // The project check of the file: what a hand-edited file can hold, and the project's
    // areas and map type.
    void checkFile_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<QByteArray>("parGen");
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<QString>("message");
        // Holding Register NPoint 10 at Position 150 ends at byte 169 (150 + 20 − 1). That is
        // inside the 512-byte default area but outside a 160-byte area. The row has no Enable
        // attribute, so it loads as enabled and is checked.
        const QByteArray row =
            R"(<row Slave_ID="1" Type="Holding Register" Address="0" NPoint="10" PollTime="1" MaxError="0" Position="150" Bit="" Mnemonic=""/>)";
        auto file = [](const QByteArray &read) {
            return "<EtherNetIP_to_Modbus><Modbus_Read>" + read + "</Modbus_Read><Modbus_Write/></EtherNetIP_to_Modbus>";
        };
        const QByteArray small = "<MODBUS_MASTER_NB_OUT>160</MODBUS_MASTER_NB_OUT>";
        QTest::newRow("passes") << 4 << QByteArray() << file(row) << QString();
        // NB_OUT 160 makes the read area 160 bytes, with last byte 159.
        QTest::newRow("area from ParGen") << 4 << small << file(row)
                                          << "Error row 1!! [Modbus Read] Too many bytes to save starting from the Position indicate";
        QTest::newRow("18 fixed areas") << 18 << small << file(row) << QString();
        // SNMP_MapType 0 makes the Format SNMP column count, so the blank format fails. Map type 1
        // leaves it unchecked.
        QTest::newRow("18 map type 0") << 18 << QByteArray("<SNMP_MapType>0</SNMP_MapType>")
                                       << file(QByteArray(row).replace("Bit=\"\"", "Bit=\"\" Format_SNMP=\" \""))
                                       << "Error row 1!! [Modbus Read] Select a Format SNMP from the list";
        QTest::newRow("18 map type 1") << 18 << QByteArray("<SNMP_MapType>1</SNMP_MapType>")
                                       << file(QByteArray(row).replace("Bit=\"\"", "Bit=\"\" Format_SNMP=\" \""))
                                       << QString();
        // Removing NPoint makes the file incomplete. This case and the three after it are matched
        // by parts in checkFile, not by the empty message column.
        QTest::newRow("incomplete") << 4 << QByteArray() << file(QByteArray(row).replace("NPoint=\"10\" ", ""))
                                    << QString();
        // A blank Slave_ID ahead of another row is reported by the file check, although the grid
        // check treats it as the end of the rows in use.
        QTest::newRow("empty Slave ID") << 4 << QByteArray()
                                        << file(QByteArray(row).replace("Slave_ID=\"1\"", "Slave_ID=\" \"") + row)
                                        << QString();
        QByteArray many;
        // 513 rows, one more than 512; the message must name both counts.
        for (int i = 0; i < 513; ++i)
            many += row;
        QTest::newRow("too many rows") << 4 << QByteArray() << file(many) << QString();
        // Truncated XML that cannot be parsed; the message must name the file.
        QTest::newRow("unreadable") << 4 << QByteArray() << QByteArray("<EtherNetIP_to_Modbus><row") << QString();
    }

    void checkFile()
    {
        QFETCH(int, type);
        QFETCH(QByteArray, parGen);
        QFETCH(QByteArray, file);
        QFETCH(QString, message);
        QTemporaryDir dir;
        QList<QPair<QString, QByteArray>> files{{QStringLiteral("ModbusM_SetAccess.xml"), file}};
        if (!parGen.isEmpty())
            files.append({QStringLiteral("ParGen.xml"), "<Par_Gen>" + parGen + "</Par_Gen>"});
        const QString folder = project(dir, files);
        const ProjectCheckResult r = ProjectChecks::checkTableFile(type, folder, QStringLiteral("ModbusM_SetAccess.xml"));
        QCOMPARE(r.file, QStringLiteral("ModbusM_SetAccess.xml"));
        const QString tag = QString::fromLatin1(QTest::currentDataTag());
        // The hand-edited cases have no fixed text. Each message must name the attribute and row,
        // the two counts, or the file.
        if (tag == QLatin1String("incomplete"))
            QVERIFY2(r.message.contains(QLatin1String("NPoint")) && r.message.contains(QLatin1String("row 1")), qPrintable(r.message));
        else if (tag == QLatin1String("empty Slave ID"))
            QVERIFY2(r.message.contains(QLatin1String("Slave_ID")) && r.message.contains(QLatin1String("row 1")), qPrintable(r.message));
        else if (tag == QLatin1String("too many rows"))
            QVERIFY2(r.message.contains(QLatin1String("513")) && r.message.contains(QLatin1String("512")), qPrintable(r.message));
        else if (tag == QLatin1String("unreadable"))
            QVERIFY2(r.message.contains(QLatin1String("ModbusM_SetAccess.xml")), qPrintable(r.message));
        else
            QCOMPARE(r.message, message);
        // A result passes exactly when its message is empty.
        QCOMPARE(r.ok, r.message.isEmpty());
    }

    // The project check covers the file on every type of the family, the type without the
    // editor step included.
    void projectSteps()
    {
        for (int type : {4, 18, 25, 30, 1018, 2004}) {
            bool listed = false;
            // Steps are matched by file name only; the step they belong to is not asserted here.
            for (const ProjectCheckStep &s : ProjectChecks::steps(type))
                listed = listed || s.file == QLatin1String("ModbusM_SetAccess.xml");
            QVERIFY2(listed, qPrintable(QString::number(type)));
        }
    }
};

// QTEST_GUILESS_MAIN runs the slots without a GUI application. The moc include supplies the
// Q_OBJECT code for a class defined in a .cpp file.
QTEST_GUILESS_MAIN(TestEditorsModbusMaster)
#include "tst_editors_modbusmaster.moc"
