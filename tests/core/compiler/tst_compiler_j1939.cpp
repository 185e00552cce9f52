/*
 * Checks the images the compiler builds for types 6, 14, 32, 7 and 28. Each test writes XML
 * project files into a temporary folder, compiles it, and reads 1-, 2- or 4-byte fields back from
 * the named bank files. Data-driven slots pair a type and its input files with expected offsets
 * and values. Every block check also confirms that the word at 2044 equals ParamBlock::checksum of
 * that block. Further slots cover refused inputs, the 512-record cap, agreement with GsdmlSizes
 * and byte-identical repeated compiles.
 */
#include <QDir>
#include <QTemporaryDir>
#include <QTest>

#include "core/compiler/Compiler.h"
#include "core/compiler/ImageBytes.h"
#include "core/compiler/ParamBlock.h"
#include "core/descriptors/GsdmlSizes.h"
#include "support/TestSupport.h"

// The images of the J1939 types (6, 14, 32) and the NMEA 2000 types (7, 28): the block fields,
// the 32768-byte frame table of 512 receive then 512 send records, and the refusals.
namespace {

// Each frame-table record is 32 bytes, so receive record n starts at n * 32 in bank2.bin.
constexpr int kRecord = 32;
// Start of the send half: 512 receive records of 32 bytes give 16384, where send record 0 begins.
constexpr int kSendTable = 512 * kRecord;

// Returns an empty array when the compile produced no file of that name, so a missing file
// surfaces as a size or value mismatch instead of a crash.
QByteArray fileOf(const CompileResult &r, const QString &name)
{
    for (const BankImage &f : r.files) {
        if (f.name == name)
            return f.bytes;
    }
    return {};
}

// Keeps the order the compiler returned the files in; the expected lists are compared in order.
QStringList names(const CompileResult &r)
{
    QStringList list;
    for (const BankImage &f : r.files)
        list << f.name;
    return list;
}

// Any width other than 1 or 2 reads 32 bits.
quint32 field(const QByteArray &bytes, int offset, int width)
{
    switch (width) {
    case 1: return ImageBytes::get8(bytes, offset);
    case 2: return ImageBytes::get16(bytes, offset);
    default: return ImageBytes::get32(bytes, offset);
    }
}

using Files = QList<QPair<QString, QByteArray>>;

// The folder "P" and its empty bin subfolder live inside dir, so the compile must run before dir
// is destroyed.
QString project(QTemporaryDir &dir, const Files &files)
{
    const QString folder = dir.filePath(QStringLiteral("P"));
    QDir().mkpath(folder + QStringLiteral("/bin"));
    for (const auto &[name, bytes] : files)
        TestSupport::writeFile(folder + QLatin1Char('/') + name, bytes);
    return folder;
}

// Even with empty keys this yields an existing ParGen.xml, which is not the same as having none:
// compare the 125000 bit rate of emptyProject with the 250000 of the "bit rate default" row.
QByteArray parGen(const QByteArray &keys)
{
    return "<Par_Gen>" + keys + "</Par_Gen>";
}

// Types 6, 14 and 32 select the J1939 file names and root element; every other type selects the
// NMEA ones.
bool j1939(int type)
{
    return type == 6 || type == 14 || type == 32;
}

QString recFile(int type)
{
    return j1939(type) ? "J1939_Rec_Frames.xml" : "NMEA_Rec_Frames.xml";
}

QString sendFile(int type)
{
    return j1939(type) ? "J1939_Send_Frames.xml" : "NMEA_Send_Frames.xml";
}

// The root element must match the type, and the version comment follows it as in the frame files.
QByteArray frames(int type, const QByteArray &rows)
{
    const QByteArray root = j1939(type) ? "Receive_J1939" : "Receive_NMEA_2000";
    return "<" + root + ">" + rows + "</" + root + "><!--SW_VERSION = 1.000-->";
}

// The empty records, written out byte by byte.
QByteArray emptyReceive()
{
    // 12 bytes of 0xFF fill the three 32-bit fields at 0, 4 and 8; the other 20 bytes are zero.
    return QByteArray(12, char(0xFF)) + QByteArray(20, '\0');
}

QByteArray emptySend()
{
    // Same as the receive pattern except byte 30 is 1; every send row these tests check also has
    // bit 0x01 set at offset 30.
    return QByteArray(12, char(0xFF)) + QByteArray(18, '\0') + QByteArray("\x01\x00", 2);
}

// One field of the frame table: 'r' receive or 's' send record, its index, offset and width.
struct RecordField {
    // 'r' selects the receive half, 's' the send half starting at kSendTable.
    char table;
    // Zero-based index within its half, 0 to 511.
    int record;
    // Byte offset inside the 32-byte record.
    int offset;
    // 1, 2 or 4, passed on to field().
    int width;
    quint32 value;
};
using RecordFields = QList<RecordField>;

// Example: {'s', 2, 30} gives 16384 + 2 * 32 + 30 = 16478.
int at(const RecordField &f)
{
    return (f.table == 's' ? kSendTable : 0) + f.record * kRecord + f.offset;
}

// The temporary folder is removed when dir goes out of scope, which happens only after
// Compiler::compile has returned.
CompileResult compile(int type, const Files &files)
{
    QTemporaryDir dir;
    return Compiler::compile(type, project(dir, files));
}

} // namespace

// Needed so RecordFields can be a QTest data column.
Q_DECLARE_METATYPE(RecordFields)

class TestCompilerJ1939 : public QObject {
    Q_OBJECT

private slots:
    // The 32-bit value at offset 96 separates the J1939 types from the NMEA types, and only type 6
    // adds bank3.bin.
    void emptyProject_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<QStringList>("files");
        QTest::addColumn<quint32>("modeBytes");
        QTest::newRow("6") << 6 << QStringList{"bank1.bin", "bank2.bin", "bank3.bin"} << 0x10000002u;
        QTest::newRow("14") << 14 << QStringList{"bank1.bin", "bank2.bin"} << 0x10000002u;
        QTest::newRow("7") << 7 << QStringList{"bank1.bin", "bank2.bin"} << 0x30000002u;
        QTest::newRow("28") << 28 << QStringList{"bank1.bin", "bank2.bin"} << 0x30000002u;
    }
    // Without any file every key-driven field keeps its reset value; the constants, the sizes
    // of at least 1 and the table addresses are written, and the table is all empty records.
    void emptyProject()
    {
        QFETCH(int, type);
        QFETCH(QStringList, files);
        QFETCH(quint32, modeBytes);
        // No files at all, not even ParGen.xml.
        const CompileResult r = compile(type, {});
        QVERIFY2(r.ok, qPrintable(r.message));
        QCOMPARE(names(r), files);
        const QByteArray base = fileOf(r, "bank1.bin");
        QCOMPARE(base.size(), 2048);
        // With no frame files the table is 512 empty receive records followed by 512 empty send
        // records, 32768 bytes.
        QCOMPARE(fileOf(r, "bank2.bin"), emptyReceive().repeated(512) + emptySend().repeated(512));
        // Reset bit rate with no ParGen.xml; an empty ParGen.xml gives 250000 instead.
        QCOMPARE(field(base, 0, 4), 125000u);
        QCOMPARE(field(base, 28, 4), 0u);
        QCOMPARE(field(base, 40, 4), 0u);
        QCOMPARE(field(base, 52, 2), 5000u);
        QCOMPARE(field(base, 58, 2), 0u);
        QCOMPARE(field(base, 96, 4), modeBytes);
        QCOMPARE(field(base, 104, 2), 0u);
        // The input and output sizes at 116 and 120 are at least 1 even with no rows.
        QCOMPARE(field(base, 116, 4), 1u);
        QCOMPARE(field(base, 120, 4), 1u);
        // Offset 131 stays 255 unless cancel data is enabled and given a value.
        QCOMPARE(field(base, 131, 1), 255u);
        QCOMPARE(field(base, 144, 4), 0u);
        QCOMPARE(field(base, 148, 4), 0u);
        QCOMPARE(field(base, 152, 4), 0u);
        QCOMPARE(field(base, 204, 4), 0u);
        QCOMPARE(field(base, 208, 4), 0u);
        QCOMPARE(field(base, 680, 4), 0u);
        // Any field written without recomputing the checksum would fail here.
        QCOMPARE(field(base, 2044, 4), ParamBlock::checksum(base));
        // Only type 6 emits the extended block, with its own constants and the table addresses
        // 0x80000 and 0x84000.
        if (type == 6) {
            const QByteArray ext = fileOf(r, "bank3.bin");
            QCOMPARE(ext.size(), 2048);
            QCOMPARE(field(ext, 0, 4), 250000u);
            QCOMPARE(field(ext, 4, 4), 250000u);
            QCOMPARE(field(ext, 40, 4), 0xCD02A8C0u);
            QCOMPARE(field(ext, 52, 2), 5000u);
            QCOMPARE(field(ext, 96, 4), 0x10000002u);
            QCOMPARE(field(ext, 116, 4), 1u);
            QCOMPARE(field(ext, 120, 4), 1u);
            QCOMPARE(field(ext, 204, 4), 0x80000u);
            QCOMPARE(field(ext, 208, 4), 0x84000u);
            // 0 with no files, but 255 as soon as ParGen.xml exists (row "ext 1789 with file").
            QCOMPARE(field(ext, 1789, 1), 0u);
            QCOMPARE(field(ext, 2044, 4), ParamBlock::checksum(ext));
        }
    }

    // J1939 / SNMP agent: the base block, then the SNMP trap table, in bank1; no PROFINET areas,
    // the mode bytes all 0, the application port 10000, the table addresses in the base block.
    void snmpAgentType()
    {
        // For type 32, bank1.bin carries a 24576-byte trap table after the 2048-byte block, 26624
        // bytes in all.
        const CompileResult empty = compile(32, {});
        QVERIFY2(empty.ok, qPrintable(empty.message));
        QCOMPARE(names(empty), (QStringList{"bank1.bin", "bank2.bin"}));
        QByteArray bank1 = fileOf(empty, "bank1.bin");
        QCOMPARE(bank1.size(), 2048 + 24576);
        QCOMPARE(fileOf(empty, "bank2.bin"), emptyReceive().repeated(512) + emptySend().repeated(512));
        // Only the first 2048 bytes form the checksummed block.
        QByteArray base = bank1.left(2048);
        QCOMPARE(field(base, 52, 2), 10000u);
        // The mode bytes and both sizes are 0 for type 32, instead of the minimum of 1 the other
        // types write.
        QCOMPARE(field(base, 96, 4), 0u);
        QCOMPARE(field(base, 116, 4), 0u);
        QCOMPARE(field(base, 120, 4), 0u);
        QCOMPARE(field(base, 131, 1), 255u);
        QCOMPARE(field(base, 204, 4), 0x58000u);
        QCOMPARE(field(base, 208, 4), 0x5C000u);
        QCOMPARE(field(base, 424, 4), 0x68800u);
        QCOMPARE(field(base, 428, 4), 0x6B800u);
        QCOMPARE(field(base, 2044, 4), ParamBlock::checksum(base));

        // The name has 20 characters, more than the SNMP name field holds, and the receive row is
        // a TP row of 20 bytes with SA 3.
        const CompileResult r = compile(
            32, {{"ParGen.xml", parGen("<PROFINET_NAME_STA>agent-name-of-20ch</PROFINET_NAME_STA><SNMP_Contact>me</SNMP_Contact>"
                                       "<J1939_ID>9</J1939_ID><J1939_PEER_TO_PEER>1</J1939_PEER_TO_PEER>")},
                 {"J1939_Rec_Frames.xml", frames(32, "<row DP=\"0\" PGN=\"65262\" SA=\"3\" TP=\"Y\" TP_NByte=\"20\"/>")}});
        QVERIFY2(r.ok, qPrintable(r.message));
        base = fileOf(r, "bank1.bin").left(2048);
        // The name goes to the SNMP station name only, at most 16 bytes.
        QCOMPARE(base.mid(440, 16), QByteArray("agent-name-of-20"));
        // The 32-byte PROFINET name field stays zero for type 32.
        QCOMPARE(base.mid(680, 32), QByteArray(32, '\0'));
        // The contact is stored with its terminating zero.
        QCOMPARE(base.mid(456, 3), QByteArray("me\0", 3));
        QCOMPARE(field(base, 28, 4), 9u);
        // The input total is the single TP row's 20 bytes; the output stays 0 with no send rows.
        QCOMPARE(field(base, 116, 4), 20u);
        QCOMPARE(field(base, 120, 4), 0u);
        // Offset 144 counts receive rows; offset 152 holds the peer-to-peer switch.
        QCOMPARE(field(base, 144, 4), 1u);
        QCOMPARE(field(base, 152, 4), 1u);
        // With peer to peer on, the receive identifier drops SA: DP 0 and PGN 65262 give 65262 <<
        // 8 = 16707072, and SA 3 is not added.
        QCOMPARE(field(fileOf(r, "bank2.bin"), 0, 4), 65262u * 256);
        QCOMPARE(field(base, 2044, 4), ParamBlock::checksum(base));
    }

    // Each row compiles one type with one ParGen.xml and reads one field from bank1.bin, or from
    // bank3.bin when extended is true.
    void parGenKeys_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<QByteArray>("keys");
        QTest::addColumn<bool>("extended");
        QTest::addColumn<int>("offset");
        QTest::addColumn<int>("width");
        QTest::addColumn<quint32>("expected");
        QTest::newRow("bit rate default") << 6 << QByteArray() << false << 0 << 4 << 250000u;
        QTest::newRow("bit rate 8") << 6 << QByteArray("<J1939_BAUDRATE>8</J1939_BAUDRATE>") << false << 0 << 4 << 1000000u;
        // Index 3 is written to the extended block at 0 and copied to 4, as the next row checks.
        QTest::newRow("bit rate 3 ext") << 6 << QByteArray("<J1939_BAUDRATE>3</J1939_BAUDRATE>") << true << 0 << 4 << 100000u;
        QTest::newRow("bit rate 3 ext copy") << 6 << QByteArray("<J1939_BAUDRATE>3</J1939_BAUDRATE>") << true << 4 << 4 << 100000u;
        // Index 9 has no rate, so 250000 is used.
        QTest::newRow("bit rate 9") << 14 << QByteArray("<J1939_BAUDRATE>9</J1939_BAUDRATE>") << false << 0 << 4 << 250000u;
        QTest::newRow("nmea bit rate 0") << 7 << QByteArray("<NMEA2000_BAUDRATE>0</NMEA2000_BAUDRATE>") << false << 0 << 4 << 10000u;
        // NMEA types read only NMEA2000_BAUDRATE, so the J1939 key leaves the 250000 default.
        QTest::newRow("nmea ignores j1939 rate") << 28 << QByteArray("<J1939_BAUDRATE>0</J1939_BAUDRATE>") << false << 0 << 4 << 250000u;
        QTest::newRow("device id") << 6 << QByteArray("<J1939_ID>77</J1939_ID>") << false << 28 << 4 << 77u;
        QTest::newRow("device id ext") << 6 << QByteArray("<J1939_ID>77</J1939_ID>") << true << 28 << 4 << 77u;
        QTest::newRow("nmea has no device id") << 7 << QByteArray("<J1939_ID>77</J1939_ID>") << false << 28 << 4 << 0u;
        // Both keys are required: the enable flag alone, or the value alone, leaves 255.
        const QByteArray cancel = "<J1939_EN_NOT_STANDARD_CANCEL_DATA>1</J1939_EN_NOT_STANDARD_CANCEL_DATA>"
                                  "<J1939_NOT_STANDARD_CANCEL_DATA_VALUE>7</J1939_NOT_STANDARD_CANCEL_DATA_VALUE>";
        QTest::newRow("cancel value") << 6 << cancel << false << 131 << 1 << 7u;
        QTest::newRow("cancel value ext") << 6 << cancel << true << 1789 << 1 << 7u;
        QTest::newRow("cancel off") << 6 << QByteArray("<J1939_NOT_STANDARD_CANCEL_DATA_VALUE>7</J1939_NOT_STANDARD_CANCEL_DATA_VALUE>")
                                    << true << 1789 << 1 << 255u;
        QTest::newRow("cancel value missing") << 14 << QByteArray("<J1939_EN_NOT_STANDARD_CANCEL_DATA>1</J1939_EN_NOT_STANDARD_CANCEL_DATA>")
                                              << false << 131 << 1 << 255u;
        QTest::newRow("peer to peer") << 6 << QByteArray("<J1939_PEER_TO_PEER>1</J1939_PEER_TO_PEER>") << true << 152 << 4 << 1u;
        QTest::newRow("nmea peer to peer") << 28 << QByteArray("<NMEA2000_PEER_TO_PEER>1</NMEA2000_PEER_TO_PEER>") << false << 152 << 4 << 1u;
        // Only the value 1 switches peer to peer on.
        QTest::newRow("peer to peer not 1") << 7 << QByteArray("<NMEA2000_PEER_TO_PEER>2</NMEA2000_PEER_TO_PEER>") << false << 152 << 4 << 0u;
        // The fourth octet lands in the most significant byte: key 9 turns the default top byte
        // 0x05 into 0x09.
        QTest::newRow("IP default") << 14 << QByteArray() << false << 40 << 4 << 0x0500A8C0u;
        QTest::newRow("IP ext") << 6 << QByteArray("<PROFINET_IP4>9</PROFINET_IP4>") << true << 40 << 4 << 0x0900A8C0u;
        // The gateway is written only when PROFINET_EN_GAT is 1; GAT1 10 replaces the lowest byte
        // and the other octets keep their defaults. Otherwise the field is 0xFFFFFFFF.
        QTest::newRow("gateway on") << 7 << QByteArray("<PROFINET_EN_GAT>1</PROFINET_EN_GAT><PROFINET_GAT1>10</PROFINET_GAT1>")
                                    << false << 48 << 4 << 0x0100A80Au;
        QTest::newRow("gateway off") << 6 << QByteArray("<PROFINET_GAT1>10</PROFINET_GAT1>") << true << 48 << 4 << 0xFFFFFFFFu;
        // These types write no PROFINET port, whatever the key says.
        QTest::newRow("no PROFINET port") << 6 << QByteArray("<PROFINET_PORT>3000</PROFINET_PORT>") << true << 104 << 2 << 0u;
        QTest::newRow("application port") << 7 << QByteArray() << false << 52 << 2 << 5000u;
        QTest::newRow("option word") << 28 << QByteArray() << false << 58 << 2 << 0u;
        QTest::newRow("131 keeps 255") << 7 << QByteArray() << false << 131 << 1 << 255u;
        // Becomes 255 once ParGen.xml exists, against 0 in emptyProject.
        QTest::newRow("ext 1789 with file") << 6 << QByteArray() << true << 1789 << 1 << 255u;
    }
    void parGenKeys()
    {
        QFETCH(int, type);
        QFETCH(QByteArray, keys);
        QFETCH(bool, extended);
        QFETCH(int, offset);
        QFETCH(int, width);
        QFETCH(quint32, expected);
        // ParGen.xml is written even for empty keys, so defaults apply instead of reset values.
        const CompileResult r = compile(type, {{"ParGen.xml", parGen(keys)}});
        QVERIFY2(r.ok, qPrintable(r.message));
        const QByteArray block = fileOf(r, extended ? "bank3.bin" : "bank1.bin");
        QCOMPARE(field(block, offset, width), expected);
        QCOMPARE(field(block, 2044, 4), ParamBlock::checksum(block));
    }

    void stationName_data()
    {
        QTest::addColumn<int>("type");
        QTest::newRow("6") << 6;
        QTest::newRow("14") << 14;
        QTest::newRow("7") << 7;
        QTest::newRow("28") << 28;
    }
    void stationName()
    {
        QFETCH(int, type);
        // A 40-character name is cut to 32 bytes followed by a zero byte, at 680 in the base block
        // and at 1012 in type 6's extended block.
        const QByteArray name(40, 'n');
        const CompileResult r = compile(type, {{"ParGen.xml", parGen("<PROFINET_NAME_STA>" + name + "</PROFINET_NAME_STA>")}});
        QVERIFY2(r.ok, qPrintable(r.message));
        QCOMPARE(fileOf(r, "bank1.bin").mid(680, 33), QByteArray(32, 'n') + QByteArray(1, '\0'));
        if (type == 6)
            QCOMPARE(fileOf(r, "bank3.bin").mid(1012, 33), QByteArray(32, 'n') + QByteArray(1, '\0'));
    }

    // Each row gives the type, optional ParGen keys, receive and send rows, the record fields to
    // check, and the expected input and output totals at 116 and 120.
    void records_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<QByteArray>("keys");
        QTest::addColumn<QByteArray>("rec");
        QTest::addColumn<QByteArray>("send");
        QTest::addColumn<RecordFields>("fields");
        QTest::addColumn<quint32>("input");
        QTest::addColumn<quint32>("output");

        // DP 0, PGN 65262 and SA 0 give 65262 * 256 = 16707072. A non-TP row counts 8 bytes, so
        // input is 8 and output stays at the minimum of 1. Record 1 keeps the empty 0xFFFFFFFF.
        QTest::newRow("j1939 first receive row") << 6 << QByteArray() << QByteArray("<row DP=\"0\" PGN=\"65262\" SA=\"0\"/>") << QByteArray()
                                                 << RecordFields{{'r', 0, 0, 4, 16707072u}, {'r', 0, 4, 4, 0u}, {'r', 0, 8, 4, 0u},
                                                                 {'r', 0, 12, 2, 0u}, {'r', 0, 14, 2, 0u}, {'r', 0, 16, 2, 8u},
                                                                 {'r', 0, 28, 2, 0u}, {'r', 0, 30, 1, 0u}, {'r', 1, 0, 4, 0xFFFFFFFFu}}
                                                 << 8u << 1u;
        // Identifier (6 << 26) + (65262 << 8) + 5 = 419360261; SendTimer 100 goes to offset 4 and
        // On_Timer gives 0x11 at offset 30.
        QTest::newRow("j1939 send identifier") << 14 << QByteArray() << QByteArray()
                                               << QByteArray("<row Priority=\"6\" DP=\"0\" PGN=\"65262\" SA=\"5\" TP_NByte=\"8\" On_Timer=\"Y\" SendTimer=\"100\"/>")
                                               << RecordFields{{'s', 0, 0, 4, 419360261u}, {'s', 0, 4, 4, 100u}, {'s', 0, 8, 4, 0xFFFFFFFFu},
                                                               {'s', 0, 12, 2, 0u}, {'s', 0, 14, 2, 0u}, {'s', 0, 16, 2, 8u},
                                                               {'s', 0, 28, 2, 0u}, {'s', 0, 30, 1, 0x11u}}
                                               << 1u << 8u;
        // The data offsets at 12 run across rows. The 100-byte TP row sits at 0. PGN "x" gives
        // identifier 0 and 8 bytes at 100. The TP_Start row takes its 3 bytes at 108. The last
        // row, without TP or TP_Start, ignores TP_NByte and takes 8 bytes at 111. Input is 100 + 8
        // + 3 + 8 = 119.
        QTest::newRow("j1939 data page and running offsets")
            << 6 << QByteArray()
            << QByteArray("<row DP=\"1\" PGN=\"0xFEF1\" SA=\"3\" TP=\"Y\" TP_Start=\"10\" TP_NByte=\"100\"/>"
                          "<row PGN=\"x\"/><row PGN=\"1\" TP_Start=\"2\" TP_NByte=\"3\"/><row PGN=\"2\" TP_NByte=\"3\"/>")
            << QByteArray()
            << RecordFields{{'r', 0, 0, 4, 0x01FEF103u}, {'r', 0, 12, 2, 0u}, {'r', 0, 14, 2, 10u}, {'r', 0, 16, 2, 100u},
                            {'r', 0, 28, 2, 1u}, {'r', 0, 30, 1, 0u},
                            {'r', 1, 0, 4, 0u}, {'r', 1, 12, 2, 100u}, {'r', 1, 16, 2, 8u},
                            {'r', 2, 12, 2, 108u}, {'r', 2, 14, 2, 2u}, {'r', 2, 16, 2, 3u},
                            {'r', 3, 12, 2, 111u}, {'r', 3, 14, 2, 0u}, {'r', 3, 16, 2, 8u}}
            << 119u << 1u;
        // A TP row without TP_NByte counts 0 bytes. Lowercase "y" is not read as TP, so the second
        // row is an 8-byte row at 0 with offset 28 cleared.
        QTest::newRow("j1939 TP without bytes")
            << 6 << QByteArray() << QByteArray("<row PGN=\"1\" TP=\"Y\"/><row PGN=\"2\" TP=\"y\"/>") << QByteArray()
            << RecordFields{{'r', 0, 16, 2, 0u}, {'r', 0, 28, 2, 1u}, {'r', 1, 12, 2, 0u}, {'r', 1, 16, 2, 8u}, {'r', 1, 28, 2, 0u}}
            << 8u << 1u;
        // J1939_TIMEOUT 5 gives 5000 at offset 8 only for Delete="Y". Lowercase "y" on OnRequest
        // still sets 0x80. A non-number OnReq_Time stores 0. Three 8-byte rows give input 24.
        QTest::newRow("j1939 delete and request")
            << 14 << QByteArray("<J1939_TIMEOUT>5</J1939_TIMEOUT>")
            << QByteArray("<row PGN=\"1\" Delete=\"Y\" OnRequest=\"y\" OnReq_Time=\"250\"/>"
                          "<row PGN=\"2\" Delete=\"N\" OnRequest=\"N\" OnReq_Time=\"300\"/><row PGN=\"3\" OnReq_Time=\"z\"/>")
            << QByteArray()
            << RecordFields{{'r', 0, 8, 4, 5000u}, {'r', 0, 20, 4, 250u}, {'r', 0, 30, 1, 0x80u},
                            {'r', 1, 8, 4, 0u}, {'r', 1, 20, 4, 300u}, {'r', 1, 30, 1, 0u}, {'r', 2, 20, 4, 0u}}
            << 24u << 1u;
        // Peer to peer clears SA in receive identifiers (DP 1, PGN 65262, SA 9 give 0x01FEEE00),
        // while the send row keeps SA 5.
        QTest::newRow("j1939 peer to peer")
            << 6 << QByteArray("<J1939_PEER_TO_PEER>1</J1939_PEER_TO_PEER>") << QByteArray("<row DP=\"1\" PGN=\"65262\" SA=\"9\"/>")
            << QByteArray("<row Priority=\"6\" DP=\"0\" PGN=\"65262\" SA=\"5\"/>")
            << RecordFields{{'r', 0, 0, 4, 0x01FEEE00u}, {'s', 0, 0, 4, 419360261u}} << 8u << 8u;
        // Row 0 has 9 bytes, so 28 is set, and takes 0x61 from request and data change. Lowercase
        // "on data change" gives 0x21 with no timer. Any other T_Type gives 0x11 with timer 70 and
        // ignores On_Request. Uppercase T_Type also counts as 0x11 with no timer. "q" bytes count
        // 8 and a timer "x" stores 0. Offsets run 0, 9, 17, 25, 33, so output is 33 + 8 = 41.
        QTest::newRow("j1939 send modes and lengths")
            << 6 << QByteArray() << QByteArray()
            << QByteArray("<row Priority=\"0\" DP=\"0\" PGN=\"1\" SA=\"0\" TP_NByte=\"9\" On_Request=\"Y\" On_Data_Change=\"Y\"/>"
                          "<row Priority=\"0\" DP=\"0\" PGN=\"2\" SA=\"0\" T_Type=\"on data change\" SendTimer=\"70\"/>"
                          "<row Priority=\"0\" DP=\"0\" PGN=\"3\" SA=\"0\" T_Type=\"whatever\" SendTimer=\"70\" On_Request=\"Y\"/>"
                          "<row Priority=\"0\" DP=\"0\" PGN=\"4\" SA=\"0\" T_Type=\"ON DATA CHANGE\" On_Timer=\"Y\" TP_NByte=\"q\"/>"
                          "<row Priority=\"0\" DP=\"0\" PGN=\"5\" SA=\"0\" T_Type=\"On Timer\" SendTimer=\"x\"/>")
            << RecordFields{{'s', 0, 28, 2, 1u}, {'s', 0, 30, 1, 0x61u}, {'s', 0, 16, 2, 9u},
                            {'s', 1, 4, 4, 0u}, {'s', 1, 30, 1, 0x21u}, {'s', 1, 12, 2, 9u},
                            {'s', 2, 4, 4, 70u}, {'s', 2, 30, 1, 0x11u}, {'s', 2, 12, 2, 17u},
                            {'s', 3, 4, 4, 0u}, {'s', 3, 30, 1, 0x11u}, {'s', 3, 16, 2, 8u}, {'s', 3, 28, 2, 0u},
                            {'s', 4, 4, 4, 0u}, {'s', 4, 30, 1, 0x11u}, {'s', 4, 12, 2, 33u}}
            << 1u << 41u;
        // NMEA identifiers are PGN * 256 + SA. NMEA2000_TIMEOUT 2 gives 2000 and OnReq_Time is not
        // stored. TP sets 0x02, FP 0x04 and both 0x06, and an FP row sets 28 too. Offsets 0, 20,
        // 50 give input 20 + 30 + 1 = 51.
        QTest::newRow("nmea receive")
            << 7 << QByteArray("<NMEA2000_TIMEOUT>2</NMEA2000_TIMEOUT>")
            << QByteArray("<row PGN=\"127488\" SA=\"4\" TP=\"Y\" TP_NByte=\"20\" Delete=\"Y\" OnReq_Time=\"9\"/>"
                          "<row PGN=\"1\" FP=\"Y\" TP_Start=\"3\" TP_NByte=\"30\"/><row PGN=\"2\" TP=\"Y\" FP=\"Y\" TP_NByte=\"1\"/>")
            << QByteArray()
            << RecordFields{{'r', 0, 0, 4, 127488u * 256 + 4}, {'r', 0, 8, 4, 2000u}, {'r', 0, 20, 4, 0u}, {'r', 0, 28, 2, 1u},
                            {'r', 0, 30, 1, 0x02u}, {'r', 1, 12, 2, 20u}, {'r', 1, 14, 2, 3u}, {'r', 1, 28, 2, 1u},
                            {'r', 1, 30, 1, 0x04u}, {'r', 2, 12, 2, 50u}, {'r', 2, 30, 1, 0x06u}}
            << 51u << 1u;
        // Row 0 gives identifier (3 << 26) + 130306 * 256 + 1 and flags 0x17. Row 1 sits at 240
        // with 0x25. Row 2 has 9 bytes with an uppercase T_Type, giving 0x03 and no timer. Row 3
        // is on request (0x41) at 240 + 233 + 9 = 482, so output is 490.
        QTest::newRow("nmea send fast packet")
            << 28 << QByteArray() << QByteArray()
            << QByteArray("<row Priority=\"3\" PGN=\"130306\" SA=\"1\" FP=\"Y\" TP_NByte=\"240\" On_Timer=\"Y\" SendTimer=\"500\"/>"
                          "<row Priority=\"0\" PGN=\"1\" SA=\"0\" FP=\"Y\" TP_NByte=\"233\" On_Data_Change=\"Y\"/>"
                          "<row Priority=\"0\" PGN=\"2\" SA=\"0\" TP_NByte=\"9\" T_Type=\"ON DATA CHANGE\" SendTimer=\"5\"/>"
                          "<row Priority=\"0\" PGN=\"3\" SA=\"0\" TP_NByte=\"8\" On_Request=\"Y\"/>")
            << RecordFields{{'s', 0, 0, 4, (3u << 26) + 130306u * 256 + 1}, {'s', 0, 4, 4, 500u}, {'s', 0, 28, 2, 1u},
                            {'s', 0, 30, 1, 0x17u}, {'s', 1, 12, 2, 240u}, {'s', 1, 28, 2, 1u}, {'s', 1, 30, 1, 0x25u},
                            {'s', 2, 4, 4, 0u}, {'s', 2, 28, 2, 1u}, {'s', 2, 30, 1, 0x03u}, {'s', 3, 28, 2, 0u},
                            {'s', 3, 30, 1, 0x41u}, {'s', 3, 12, 2, 482u}}
            << 1u << 490u;
    }
    // An empty column means the file is not written at all.
    void records()
    {
        QFETCH(int, type);
        QFETCH(QByteArray, keys);
        QFETCH(QByteArray, rec);
        QFETCH(QByteArray, send);
        QFETCH(RecordFields, fields);
        QFETCH(quint32, input);
        QFETCH(quint32, output);
        Files files;
        if (!keys.isEmpty())
            files.append({"ParGen.xml", parGen(keys)});
        if (!rec.isEmpty())
            files.append({recFile(type), frames(type, rec)});
        if (!send.isEmpty())
            files.append({sendFile(type), frames(type, send)});
        const CompileResult r = compile(type, files);
        QVERIFY2(r.ok, qPrintable(r.message));
        const QByteArray table = fileOf(r, "bank2.bin");
        // The table size is fixed whatever the row count.
        QCOMPARE(table.size(), 32768);
        for (const RecordField &f : fields)
            QVERIFY2(field(table, at(f), f.width) == f.value,
                     qPrintable(QStringLiteral("%1 record %2 offset %3: %4, expected %5")
                                    .arg(f.table).arg(f.record).arg(f.offset).arg(field(table, at(f), f.width)).arg(f.value)));
        const QByteArray base = fileOf(r, "bank1.bin");
        QCOMPARE(field(base, 116, 4), input);
        QCOMPARE(field(base, 120, 4), output);
        // The row counts at 144 and 148 equal the number of "<row" elements, since no row here
        // exceeds 512 or is refused.
        QCOMPARE(field(base, 144, 4), quint32(rec.count("<row")));
        QCOMPARE(field(base, 148, 4), quint32(send.count("<row")));
        QCOMPARE(field(base, 2044, 4), ParamBlock::checksum(base));
        // Type 6 mirrors the input size and the send count into its extended block.
        if (type == 6) {
            const QByteArray ext = fileOf(r, "bank3.bin");
            QCOMPARE(field(ext, 116, 4), input);
            QCOMPARE(field(ext, 148, 4), quint32(send.count("<row")));
        }
        // Records after the rows keep the empty patterns.
        const int receiveRows = int(rec.count("<row")), sendRows = int(send.count("<row"));
        // After the last written receive row, everything up to 16384 must be empty receive
        // records; after the last send row, empty send records up to the end.
        QCOMPARE(table.mid(receiveRows * kRecord, kSendTable - receiveRows * kRecord),
                 emptyReceive().repeated(512 - receiveRows));
        QCOMPARE(table.mid(kSendTable + sendRows * kRecord), emptySend().repeated(512 - sendRows));
    }

    // A whole record, byte for byte.
    void recordBytes()
    {
        // Priority 2, PGN 0x1F010 and SA 7 give 0x08000000 + 0x01F01000 + 7 = 0x09F01007, stored
        // as 07 10 f0 09. Then 240 lands at 16, 1 at 28 and 0x07 at 30.
        const CompileResult r = compile(7, {{"NMEA_Send_Frames.xml",
                                             frames(7, "<row Priority=\"2\" PGN=\"0x1F010\" SA=\"7\" FP=\"Y\" TP_NByte=\"240\"/>")}});
        QVERIFY2(r.ok, qPrintable(r.message));
        QCOMPARE(fileOf(r, "bank2.bin").mid(kSendTable, kRecord).toHex(),
                 QByteArray("0710f009" "00000000" "ffffffff" "0000" "0000" "f000" "0000" "0000000000000000" "0100" "07" "00"));
    }

    void refusals_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<QByteArray>("rec");
        QTest::addColumn<QByteArray>("send");
        QTest::addColumn<QString>("message");
        // Send rows require Priority; the message names the file and the 1-based row.
        QTest::newRow("send priority missing")
            << 6 << QByteArray() << QByteArray("<row DP=\"0\" PGN=\"1\" SA=\"0\"/>")
            << "J1939_Send_Frames.xml, row 1: the attribute \"Priority\" is missing.";
        QTest::newRow("send DP not an integer")
            << 14 << QByteArray() << QByteArray("<row Priority=\"1\" DP=\"0\" PGN=\"1\" SA=\"0\"/><row Priority=\"1\" DP=\"a\" PGN=\"1\" SA=\"0\"/>")
            << "J1939_Send_Frames.xml, row 2: the attribute \"DP\" is not an integer: \"a\".";
        QTest::newRow("nmea send SA missing")
            << 7 << QByteArray() << QByteArray("<row Priority=\"1\" PGN=\"1\"/>")
            << "NMEA_Send_Frames.xml, row 1: the attribute \"SA\" is missing.";
        // 1430 + 7 + 2 = 1439 bytes, one over 1438; the TP_Start row counts its 7 bytes.
        QTest::newRow("receive above the budget")
            << 6 << QByteArray("<row TP=\"Y\" TP_NByte=\"1430\"/><row TP_Start=\"1\" TP_NByte=\"7\"/><row TP=\"Y\" TP_NByte=\"2\"/>")
            << QByteArray() << "The file J1939_Rec_Frames.xml holds 1439 data bytes; the device takes at most 1438.";
        // 505 bytes plus the 8 of the row without TP_NByte give 513, one over 512.
        QTest::newRow("send above the budget")
            << 28 << QByteArray() << QByteArray("<row Priority=\"1\" PGN=\"1\" SA=\"0\" TP_NByte=\"505\"/><row Priority=\"1\" PGN=\"1\" SA=\"0\"/>")
            << "The file NMEA_Send_Frames.xml holds 513 data bytes; the device takes at most 512.";
        QTest::newRow("negative bytes")
            << 14 << QByteArray("<row TP=\"Y\" TP_NByte=\"100\"/><row TP=\"Y\" TP_NByte=\"-50\"/>") << QByteArray()
            << "J1939_Rec_Frames.xml, row 2: the number of data bytes \"TP_NByte\" is negative (-50).";
        // An unterminated "<row" makes the frame file unreadable.
        QTest::newRow("unreadable") << 7 << QByteArray("<row") << QByteArray() << "The file NMEA_Rec_Frames.xml cannot be read";
    }
    void refusals()
    {
        QFETCH(int, type);
        QFETCH(QByteArray, rec);
        QFETCH(QByteArray, send);
        QFETCH(QString, message);
        Files files;
        if (!rec.isEmpty())
            files.append({recFile(type), frames(type, rec)});
        if (!send.isEmpty())
            files.append({sendFile(type), frames(type, send)});
        const CompileResult r = compile(type, files);
        QVERIFY(!r.ok);
        QVERIFY2(r.message.startsWith(message), qPrintable(r.message));
        // A refused compile yields no files at all.
        QVERIFY(r.files.isEmpty());
    }

    // Receive rows are read softly: a missing or non-integer DP, PGN or SA counts 0.
    void softReceiveRows()
    {
        // DP "x" and the missing PGN both count 0, so the identifier holds SA 7 alone.
        const CompileResult r = compile(6, {{"J1939_Rec_Frames.xml", frames(6, "<row DP=\"x\" SA=\"7\"/>")}});
        QVERIFY2(r.ok, qPrintable(r.message));
        QCOMPARE(field(fileOf(r, "bank2.bin"), 0, 4), 7u);
    }

    // At most 512 records of each direction are taken.
    void recordLimit()
    {
        // 513 TP rows of 1 byte each.
        const QByteArray rows = QByteArray("<row PGN=\"1\" TP=\"Y\" TP_NByte=\"1\"/>").repeated(513);
        const CompileResult r = compile(28, {{"NMEA_Rec_Frames.xml", frames(28, rows)}});
        QVERIFY2(r.ok, qPrintable(r.message));
        // The 513th row is dropped rather than refused, so the count and the input total stop at
        // 512.
        QCOMPARE(field(fileOf(r, "bank1.bin"), 144, 4), 512u);
        QCOMPARE(field(fileOf(r, "bank1.bin"), 116, 4), 512u);
        QCOMPARE(fileOf(r, "bank2.bin").size(), 32768);
    }

    // The GSDML lengths are the compile's totals.
    void gsdmlSizesAreTheTotals_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<QByteArray>("rec");
        QTest::addColumn<QByteArray>("send");
        QTest::newRow("6") << 6 << QByteArray("<row PGN=\"1\" TP_NByte=\"3\"/><row PGN=\"1\" TP_Start=\"1\" TP_NByte=\"3\"/><row TP=\"Y\" TP_NByte=\"40\"/>")
                           << QByteArray("<row Priority=\"1\" DP=\"0\" PGN=\"1\" SA=\"0\" TP_NByte=\"q\"/><row Priority=\"1\" DP=\"0\" PGN=\"1\" SA=\"0\" TP_NByte=\"20\"/>");
        QTest::newRow("14 empty") << 14 << QByteArray() << QByteArray();
        QTest::newRow("7") << 7 << QByteArray("<row FP=\"Y\" TP_NByte=\"100\"/><row/>") << QByteArray("<row Priority=\"1\" PGN=\"1\" SA=\"0\" TP_NByte=\"0\"/>");
        QTest::newRow("28") << 28 << QByteArray("<row FP=\"y\" TP_NByte=\"100\"/>") << QByteArray("<row Priority=\"1\" PGN=\"1\" SA=\"0\" TP_NByte=\"12\"/>");
    }
    void gsdmlSizesAreTheTotals()
    {
        QFETCH(int, type);
        QFETCH(QByteArray, rec);
        QFETCH(QByteArray, send);
        QTemporaryDir dir;
        // Both frame files are written even when a row string is empty.
        const QString folder = project(dir, {{recFile(type), frames(type, rec)}, {sendFile(type), frames(type, send)}});
        const CompileResult r = Compiler::compile(type, folder);
        QVERIFY2(r.ok, qPrintable(r.message));
        GsdmlSizes sizes;
        // gather reads the same folder independently, so its sizes must match what the compile
        // stored at 116 and 120.
        const DescriptorResult g = GsdmlSizes::gather(type, folder, &sizes);
        QVERIFY2(g.ok, qPrintable(g.message));
        QCOMPARE(quint32(sizes.input), field(fileOf(r, "bank1.bin"), 116, 4));
        QCOMPARE(quint32(sizes.output), field(fileOf(r, "bank1.bin"), 120, 4));
    }

    void twiceTheSame()
    {
        QTemporaryDir dir;
        const QString folder = project(dir, {{"J1939_Rec_Frames.xml", frames(6, "<row PGN=\"1\"/>")},
                                             {"ParGen.xml", parGen("<J1939_ID>3</J1939_ID>")}});
        // Two compiles of one folder must give byte-identical files.
        const CompileResult a = Compiler::compile(6, folder);
        const CompileResult b = Compiler::compile(6, folder);
        QVERIFY(a.ok && b.ok);
        QCOMPARE(a.files.size(), b.files.size());
        for (int i = 0; i < a.files.size(); ++i)
            QCOMPARE(a.files.at(i).bytes, b.files.at(i).bytes);
    }
};

QTEST_GUILESS_MAIN(TestCompilerJ1939)
#include "tst_compiler_j1939.moc"
