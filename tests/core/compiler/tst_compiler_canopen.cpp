#include <QDir>
#include <QTemporaryDir>
#include <QTest>

#include "core/compiler/BankWriter.h"
#include "core/compiler/CanopenCompileRule.h"
#include "core/compiler/CanopenTableImage.h"
#include "core/compiler/CompileContext.h"
#include "core/compiler/Compiler.h"
#include "core/compiler/ImageBytes.h"
#include "core/editors/CanopenFiles.h"
#include "support/TestSupport.h"

namespace {

// Path of the shared type-8 project whose files all the fixture tests compile; the expected values
// in those tests were worked out from its files.
QString fixture()
{
    return TestSupport::dataDir() + QStringLiteral("/compiler/type8_full");
}

// Returns the bytes of the first image with this exact name. If the compile produced no such file,
// it returns an empty array, and any mid() or field() read on that array then fails the comparison
// rather than crashing.
QByteArray fileOf(const CompileResult &r, const QString &name)
{
    for (const BankImage &f : r.files) {
        if (f.name == name)
            return f.bytes;
    }
    return {};
}

// Reads one field of the given width. Any width other than 1 or 2 reads 32 bits, so the data
// tables only use 1, 2 and 4.
quint32 field(const QByteArray &bytes, int offset, int width)
{
    switch (width) {
    case 1: return ImageBytes::get8(bytes, offset);
    case 2: return ImageBytes::get16(bytes, offset);
    default: return ImageBytes::get32(bytes, offset);
    }
}

// A project folder holding the given files.
QString project(QTemporaryDir &dir, const QList<QPair<QString, QByteArray>> &files)
{
    // The project always sits in a subfolder "P" of the temporary directory, so the directory's
    // lifetime bounds the project's lifetime.
    const QString folder = dir.filePath(QStringLiteral("P"));
    // The bin folder is created empty up front, so the failure test can check that a failed
    // compile leaves nothing in it.
    QDir().mkpath(folder + QStringLiteral("/bin"));
    // Names are relative to the project folder. An empty list gives a project with no input files,
    // and the compile then falls back to defaults for everything.
    for (const auto &[name, bytes] : files)
        TestSupport::writeFile(folder + QLatin1Char('/') + name, bytes);
    return folder;
}

QByteArray parGen(const QByteArray &keys)
{
    // Wraps raw key elements in the root element of ParGen.xml. An empty argument gives a file
    // with no keys, so every parameter takes its default.
    return "<Par_Gen>" + keys + "</Par_Gen>";
}

QByteArray canopenFile(const QByteArray &sections)
{
    // Wraps table sections in the root element shared by the SDO server, SDO client and PDO files.
    return "<EtherNetIP_to_SDO_CANopen>" + sections + "</EtherNetIP_to_SDO_CANopen>";
}

QByteArray repeatRows(const QByteArray &row, int n)
{
    // Concatenates n copies of one row element; n of 0 or less gives an empty array.
    QByteArray out;
    for (int i = 0; i < n; ++i)
        out += row;
    return out;
}

} // namespace

// Qt Test case whose private slots run in declaration order. Each slot whose name ends in _data
// supplies rows for the slot of the same name without the suffix.
class TestCompilerCanopen : public QObject {
    Q_OBJECT
private slots:
    // Every field of both blocks from the fixture project, worked out by hand from its files.
    void fixtureBlocks_data()
    {
        QTest::addColumn<bool>("extended");
        QTest::addColumn<int>("offset");
        QTest::addColumn<int>("width");
        QTest::addColumn<quint32>("expected");
        // One expected field: which block, byte offset, width in bytes, value, and a description
        // used only in the row name.
        struct F { bool ext; int off; int w; quint32 v; const char *what; };
        const F fields[] = {
            {false, 0, 4, 500000, "bit rate from index 6"},
            {false, 12, 4, 9600, "reset value"},
            {false, 16, 2, 8, "reset value"},
            {false, 40, 4, 0x0302010A, "IP 10.1.2.3"},
            {false, 44, 4, 0x0000FFFF, "mask 255.255.0.0"},
            {false, 48, 4, 0xFE02010A, "gateway 10.1.2.254"},
            {false, 52, 2, 10000, "application port"},
            {false, 54, 4, 0x27112711, "reset values 10001, 10001"},
            {false, 58, 2, 0x0400, "reset data on PROFINET fault"},
            {false, 60, 4, 9600, "reset value"},
            {false, 64, 2, 8, "reset value"},
            {false, 96, 4, 0x02000002, "mode bytes 2, 0, 0, 2"},
            {false, 104, 2, 2000, "PROFINET port"},
            {false, 116, 4, 200, "input size"},
            {false, 120, 4, 100, "output size"},
            {false, 131, 1, 7, "node not present"},
            {false, 156, 4, 16, "node ID 0x10"},
            {false, 160, 4, 0x2F, "option bits"},
            {false, 164, 4, 4000, "delay 4 s"},
            {false, 168, 4, 20000, "SDO time-out"},
            {false, 172, 4, 2, "SDO server read rows"},
            {false, 176, 4, 1, "SDO server write rows"},
            {false, 180, 4, 1, "SDO client read rows"},
            {false, 184, 4, 2, "SDO client write rows"},
            {false, 188, 4, 1, "receive PDO rows"},
            {false, 192, 4, 2, "transmit PDO rows"},
            {false, 224, 4, 0, "no table address in the base block of type 8"},
            {false, 300, 2, 151, "diagnostic address + 1"},
            {false, 302, 2, 171, "status byte + 1"},
            {false, 356, 4, 2500, "sync time-out"},
            {false, 360, 4, 50000, "SYNC cycle 50 ms"},
            {false, 436, 4, 161, "command index + 1"},
            {false, 540, 4, 0x0201, "restart rows 1 and 10"},
            {false, 544, 4, 0, "restart bitmap"},
            {false, 556, 4, 3, "node-guard rows"},
            {false, 560, 4, 0x68800, "node-guard table address"},
            {false, 580, 4, 180, "triggered SDO input"},
            {false, 584, 4, 90, "triggered SDO output"},
            {false, 668, 2, 500, "heartbeat"},
            {false, 676, 4, 191, "ID/baud address + 1"},
            {true, 0, 4, 500000, "bit rate"},
            {true, 4, 4, 500000, "bit rate copy"},
            {true, 12, 4, 9600, "reset value"},
            {true, 40, 4, 0x0302010A, "IP"},
            {true, 44, 4, 0x0000FFFF, "mask"},
            {true, 48, 4, 0xFE02010A, "gateway"},
            {true, 52, 2, 10000, "copy of base 52"},
            {true, 54, 4, 0x27112711, "reset values"},
            {true, 96, 4, 0x02000002, "mode bytes"},
            {true, 104, 2, 2000, "port"},
            {true, 116, 4, 200, "input size"},
            {true, 120, 4, 100, "output size"},
            {true, 156, 4, 16, "node ID"},
            {true, 160, 4, 0x2F, "option bits"},
            {true, 164, 4, 4000, "delay"},
            {true, 168, 4, 20000, "SDO time-out"},
            {true, 172, 4, 2, "count"},
            {true, 192, 4, 2, "count"},
            {true, 224, 4, 0x80000, "SDO server read table"},
            {true, 228, 4, 0x84000, "SDO server write table"},
            {true, 232, 4, 0x88000, "SDO client read table"},
            {true, 236, 4, 0x8A000, "SDO client write table"},
            {true, 240, 4, 0x8C000, "receive PDO table"},
            {true, 244, 4, 0x8D000, "transmit PDO table"},
            {true, 280, 4, 2500, "sync time-out"},
            {true, 384, 2, 151, "diagnostic address + 1"},
            {true, 386, 2, 171, "status byte + 1"},
            {true, 436, 4, 0x08080808, "reset values"},
            {true, 440, 4, 0x08080808, "reset values"},
            {true, 1520, 4, 0x20, "reset data on PROFINET fault"},
            {true, 1696, 4, 161, "command index + 1"},
            {true, 1708, 4, 50000, "SYNC cycle"},
            {true, 1712, 4, 180, "triggered SDO input"},
            {true, 1716, 4, 90, "triggered SDO output"},
            {true, 1724, 4, 0x0201, "restart bitmap"},
            {true, 1740, 4, 3, "node-guard rows"},
            {true, 1744, 4, 0x8E000, "node-guard table address"},
            {true, 1752, 4, 191, "ID/baud address + 1"},
            {true, 1789, 1, 7, "node not present"},
            {true, 1790, 2, 500, "heartbeat"},
        };
        // Row names join block, offset and description, for example "base 0 bit rate from index
        // 6", so a failing field is named in the output.
        for (const F &f : fields)
            QTest::addRow("%s %d %s", f.ext ? "ext" : "base", f.off, f.what) << f.ext << f.off << f.w << f.v;
    }
    void fixtureBlocks()
    {
        QFETCH(bool, extended);
        QFETCH(int, offset);
        QFETCH(int, width);
        QFETCH(quint32, expected);
        // Each row compiles the fixture again, so every field check stands on its own and none
        // depends on another row's result.
        const CompileResult r = Compiler::compile(8, fixture());
        QVERIFY2(r.ok, qPrintable(r.message));
        // The extended block is the whole of bank3.bin. The base block is cut from bank1.bin at
        // 2048 bytes because the node-guard table follows it in the same file.
        const QByteArray block = extended ? fileOf(r, "bank3.bin") : fileOf(r, "bank1.bin").left(2048);
        QCOMPARE(field(block, offset, width), expected);
    }

    void fixtureTextAndChecksums()
    {
        const CompileResult r = Compiler::compile(8, fixture());
        QVERIFY2(r.ok, qPrintable(r.message));
        const QByteArray base = fileOf(r, "bank1.bin").left(2048);
        const QByteArray ext = fileOf(r, "bank3.bin");
        // The station name fills a fixed 32-byte field padded with zero bytes: 10 characters plus
        // 22 zeros.
        const QByteArray name = QByteArray("gw-canopen") + QByteArray(22, '\0');
        QCOMPARE(base.mid(680, 32), name);
        QCOMPARE(ext.mid(1012, 32), name);
        // For type 8 the 16 bytes at 80 stay zero. Type 33 writes the name there instead, as
        // checked further down.
        QCOMPARE(base.mid(80, 16), QByteArray(16, '\0'));
        // The last word of each 2048-byte block, at 2044, must equal ParamBlock::checksum of that
        // same block, for both base and extended.
        QCOMPARE(ImageBytes::get32(base, 2044), ParamBlock::checksum(base));
        QCOMPARE(ImageBytes::get32(ext, 2044), ParamBlock::checksum(ext));
    }

    void fixtureRecords_data()
    {
        QTest::addColumn<int>("table");
        QTest::addColumn<int>("index");
        QTest::addColumn<QByteArray>("hex");
        using T = CanopenTableImage;
        // COB-ID | index | sub | node | time | slots 1..4 | slots 5..8 | bytes | mode | 0
        QTest::newRow("server read, 4 bytes")
            << int(T::SdoServerRead) << 0
            << QByteArray("00000000" "0020" "01" "00" "00000000" "0000000000000000" "0000010002000300" "04" "00" "0000");
        // With NByte 1 only the first address, 0x0a = 10, is written; the remaining slot values
        // stay zero.
        QTest::newRow("server read, 1 byte ignores the other slots")
            << int(T::SdoServerRead) << 1
            << QByteArray("00000000" "0021" "00" "00" "00000000" "0000000000000000" "0a00000000000000" "01" "00" "0000");
        QTest::newRow("server write, 2 bytes")
            << int(T::SdoServerWrite) << 0
            << QByteArray("00000000" "0021" "02" "00" "00000000" "0000000000000000" "1400150000000000" "02" "01" "0000");
        QTest::newRow("client read")
            << int(T::SdoClientRead) << 0
            << QByteArray("00000000" "0060" "01" "05" "64000000" "0000000000000000" "0400050000000000" "02" "00" "0000");
        // The mode byte differs by table and row options: 03 here, 01 for the cyclic row below,
        // and 07 and 09 for the two transmit PDO rows.
        QTest::newRow("client write on change")
            << int(T::SdoClientWrite) << 0
            << QByteArray("00000000" "0062" "01" "06" "00000000" "0000000000000000" "1e00000000000000" "01" "03" "0000");
        QTest::newRow("client write cyclic")
            << int(T::SdoClientWrite) << 1
            << QByteArray("00000000" "0162" "02" "07" "fa000000" "0000000000000000" "1f00200021002200" "04" "01" "0000");
        QTest::newRow("receive PDO, 3 bytes")
            << int(T::ReceivePdo) << 0
            << QByteArray("81010000" "0000" "00" "00" "e8030000" "280029002a000000" "0000000000000000" "03" "00" "0000");
        QTest::newRow("transmit PDO on change with node ID")
            << int(T::TransmitPdo) << 0
            << QByteArray("00020000" "0000" "00" "00" "64000000" "3200330034003500" "3600370038003900" "08" "07" "0000");
        QTest::newRow("transmit PDO by SYNC")
            << int(T::TransmitPdo) << 1
            << QByteArray("00030000" "0000" "00" "00" "05000000" "3c003d0000000000" "0000000000000000" "02" "09" "0000");
        // Slots past the last row of a table must hold the empty record. Index 511 is the last
        // slot of the 512-record server table, and index 127 the last slot of the 128-record PDO
        // table.
        const QByteArray empty = CanopenTableImage::emptyRecord().toHex();
        QTest::newRow("server read after the rows") << int(T::SdoServerRead) << 2 << empty;
        QTest::newRow("server write last") << int(T::SdoServerWrite) << 511 << empty;
        QTest::newRow("client write after the rows") << int(T::SdoClientWrite) << 2 << empty;
        QTest::newRow("receive PDO after the rows") << int(T::ReceivePdo) << 1 << empty;
        QTest::newRow("transmit PDO last") << int(T::TransmitPdo) << 127 << empty;
    }
    void fixtureRecords()
    {
        QFETCH(int, table);
        QFETCH(int, index);
        QFETCH(QByteArray, hex);
        const CompileResult r = Compiler::compile(8, fixture());
        QVERIFY2(r.ok, qPrintable(r.message));
        const QByteArray image = fileOf(r, "bank2.bin");
        // A record's place is its table's offset in bank2.bin plus 32 bytes per index.
        const int at = CanopenTableImage::offset(CanopenTableImage::Table(table)) + index * 32;
        QCOMPARE(image.mid(at, 32).toHex(), hex);
    }

    void fixtureNodeGuardTable()
    {
        const CompileResult r = Compiler::compile(8, fixture());
        QVERIFY2(r.ok, qPrintable(r.message));
        // The node-guard table starts right after the 2048-byte base block in bank1.bin.
        const QByteArray table = fileOf(r, "bank1.bin").mid(2048);
        // Guard time, node, life time factor; an attribute that does not convert gives 0.
        QCOMPARE(table.left(12).toHex(), QByteArray("e8030503" "00000604" "00000700"));
        // Three 4-byte entries plus 500 zero bytes makes a 512-byte table, which is 128 entries.
        QCOMPARE(table.mid(12), QByteArray(500, '\0'));
        // bank4.bin is exactly the record tables followed by the node-guard table.
        QCOMPARE(fileOf(r, "bank4.bin"), fileOf(r, "bank2.bin") + table);
    }

    // Type 24 reads the same files but leaves the type-8 fields, node guarding and restart out.
    void fixtureAsType24()
    {
        const CompileResult r = Compiler::compile(24, fixture());
        QVERIFY2(r.ok, qPrintable(r.message));
        // Type 24 yields only two images: the 2048-byte base block with nothing appended, and the
        // record tables.
        QCOMPARE(r.files.size(), 2);
        const QByteArray base = r.files.at(0).bytes;
        QCOMPARE(base.size(), 2048);
        // The reset value at 58 is kept for type 24, while the node-not-present byte, diagnostic,
        // sync, command, restart, node-guard and heartbeat fields stay zero.
        QCOMPARE(field(base, 58, 2), 0x0400u);
        QCOMPARE(field(base, 131, 1), 0u);
        // Option bits read 0x27 instead of type 8's 0x2F; the 0x08 bit is absent for this type.
        QCOMPARE(field(base, 160, 4), 0x27u);
        QCOMPARE(field(base, 300, 2), 0u);
        QCOMPARE(field(base, 356, 4), 0u);
        QCOMPARE(field(base, 436, 4), 0u);
        QCOMPARE(base.mid(540, 16), QByteArray(16, '\0'));
        QCOMPARE(field(base, 556, 4), 0u);
        QCOMPARE(field(base, 560, 4), 0u);
        QCOMPARE(field(base, 668, 2), 0u);
        // The ID/baud address at 676 is still written, 191, and the client write count at 184 is
        // still 2.
        QCOMPARE(field(base, 676, 4), 191u);
        QCOMPARE(field(base, 184, 4), 2u);
        // The second image must match type 8's bank2.bin byte for byte, so both types lay out the
        // record tables the same way.
        QCOMPARE(r.files.at(1).bytes, fileOf(Compiler::compile(8, fixture()), "bank2.bin"));
    }

    // Type 33's rule on its own: the name at 80..95 before the mode bytes, no type-8 fields.
    void fixtureAsType33Blocks()
    {
        // Calls the rule directly on a context instead of going through Compiler::compile, so the
        // base block can be inspected before any bank file is produced.
        CompileContext context(33, fixture());
        QString error;
        QVERIFY2(CanopenCompileRule::fill(context, &error), qPrintable(error));
        const ParamBlock &base = context.block(BlockId::Base);
        // Type 33 moves the name to 80..95 and shortens it to 16 bytes; the 32-byte field at 680
        // stays zero.
        QCOMPARE(base.serialise().mid(80, 16), QByteArray("gw-canopen") + QByteArray(6, '\0'));
        QCOMPARE(base.serialise().mid(680, 32), QByteArray(32, '\0'));
        QCOMPARE(base.get32(96), 0x02000002u);
        QCOMPARE(base.get32(160), 0x27u);
        // Unlike type 24, type 33 keeps the restart bitmap at 540 and the node-guard count at 556.
        // It leaves the reset value at 58, the node-not-present byte, the heartbeat and the
        // ID/baud address at zero.
        QCOMPARE(base.get16(58), 0);
        QCOMPARE(base.get8(131), 0);
        QCOMPARE(base.get16(668), 0);
        QCOMPARE(base.get32(676), 0u);
        QCOMPARE(base.get32(556), 3u);
        QCOMPARE(base.get32(540), 0x0201u);
        // Type 33 still places a node-guard table section in the context.
        QVERIFY(context.hasSection(BankSection::NodeGuardTable));

        // A 40-character name stops at the mode bytes.
        QTemporaryDir dir;
        // A project that holds only ParGen.xml with a 40-character name, to show where the 16-byte
        // name field ends.
        CompileContext longName(33, project(dir, {{"ParGen.xml", parGen("<PROFINET_NAME_STA>" + QByteArray(40, 'n')
                                                                          + "</PROFINET_NAME_STA>")}}));
        QVERIFY(CanopenCompileRule::fill(longName, &error));
        // The 20 bytes read from 80 show 16 name characters followed at once by the unchanged mode
        // bytes 2, 0, 0, 2, so the name cannot overflow into them.
        QCOMPARE(longName.block(BlockId::Base).serialise().mid(80, 20), QByteArray(16, 'n') + QByteArray("\x02\x00\x00\x02", 4));
    }

    void parGenKeys_data()
    {
        QTest::addColumn<QByteArray>("keys");
        QTest::addColumn<bool>("extended");
        QTest::addColumn<int>("offset");
        QTest::addColumn<int>("width");
        QTest::addColumn<quint32>("expected");
        // Port 34964, 34962, 10000 or a missing key all give 10002; 10001 is the only value in
        // these rows that is kept.
        QTest::newRow("port 34964 becomes 10002") << QByteArray("<PROFINET_PORT>34964</PROFINET_PORT>") << false << 104 << 2 << 10002u;
        QTest::newRow("port 34962 becomes 10002") << QByteArray("<PROFINET_PORT>34962</PROFINET_PORT>") << true << 104 << 2 << 10002u;
        QTest::newRow("port 10000 becomes 10002") << QByteArray("<PROFINET_PORT>10000</PROFINET_PORT>") << false << 104 << 2 << 10002u;
        QTest::newRow("port 10001 stays") << QByteArray("<PROFINET_PORT>10001</PROFINET_PORT>") << false << 104 << 2 << 10001u;
        QTest::newRow("port missing") << QByteArray() << false << 104 << 2 << 10002u;
        // The rate is picked by index: 0 gives 10000, 5 gives 250000, 6 gives 500000 and 8 gives
        // 1000000. Index 9 and a value that is not a number both give 250000.
        QTest::newRow("rate index 5") << QByteArray("<CANopen_BAUDRATE>5</CANopen_BAUDRATE>") << false << 0 << 4 << 250000u;
        // This row reads offset 4 of the extended block, the copy of the bit rate.
        QTest::newRow("rate index 9") << QByteArray("<CANopen_BAUDRATE>9</CANopen_BAUDRATE>") << true << 4 << 4 << 250000u;
        QTest::newRow("rate index 8") << QByteArray("<CANopen_BAUDRATE>8</CANopen_BAUDRATE>") << false << 0 << 4 << 1000000u;
        QTest::newRow("rate index 0") << QByteArray("<CANopen_BAUDRATE>0</CANopen_BAUDRATE>") << true << 0 << 4 << 10000u;
        QTest::newRow("rate not a number") << QByteArray("<CANopen_BAUDRATE>fast</CANopen_BAUDRATE>") << false << 0 << 4 << 250000u;
        // With the gateway switch off, or missing, the gateway field is 0xFFFFFFFF whatever the
        // four gateway parts say.
        QTest::newRow("gateway off") << QByteArray("<PROFINET_EN_GAT>0</PROFINET_EN_GAT><PROFINET_GAT1>10</PROFINET_GAT1>"
                                                   "<PROFINET_GAT2>0</PROFINET_GAT2><PROFINET_GAT3>0</PROFINET_GAT3><PROFINET_GAT4>1</PROFINET_GAT4>")
                                     << false << 48 << 4 << 0xFFFFFFFFu;
        QTest::newRow("gateway off, extended") << QByteArray("<PROFINET_GAT1>10</PROFINET_GAT1>") << true << 48 << 4 << 0xFFFFFFFFu;
        QTest::newRow("gateway on, defaults") << QByteArray("<PROFINET_EN_GAT>1</PROFINET_EN_GAT>") << true << 48 << 4 << 0x0100A8C0u;
        QTest::newRow("address defaults") << QByteArray() << false << 40 << 4 << 0x0500A8C0u;
        // The diagnostic field stores the address plus one, so address 0 gives 1. With the switch
        // on but no address the field stays 0, which matches the switch being off.
        QTest::newRow("diagnostic address 0") << QByteArray("<PROFINET_ENABLE_DIAGNOSTIC>1</PROFINET_ENABLE_DIAGNOSTIC>"
                                                            "<PROFINET_DIAGNOSTIC_ADDRESS>0</PROFINET_DIAGNOSTIC_ADDRESS>")
                                              << false << 300 << 2 << 1u;
        QTest::newRow("diagnostic address 0, extended") << QByteArray("<PROFINET_ENABLE_DIAGNOSTIC>1</PROFINET_ENABLE_DIAGNOSTIC>"
                                                                      "<PROFINET_DIAGNOSTIC_ADDRESS>0</PROFINET_DIAGNOSTIC_ADDRESS>")
                                                        << true << 384 << 2 << 1u;
        QTest::newRow("diagnostic on, address missing") << QByteArray("<PROFINET_ENABLE_DIAGNOSTIC>1</PROFINET_ENABLE_DIAGNOSTIC>")
                                                        << false << 300 << 2 << 0u;
        QTest::newRow("diagnostic off") << QByteArray("<PROFINET_DIAGNOSTIC_ADDRESS>5</PROFINET_DIAGNOSTIC_ADDRESS>"
                                                      "<PROFINET_WHEN_NODE_IS_NOT_PRESENT>9</PROFINET_WHEN_NODE_IS_NOT_PRESENT>")
                                        << false << 300 << 2 << 0u;
        // The node-not-present value 9 is only written when the diagnostic switch is on; without
        // it the byte stays 0.
        QTest::newRow("node absent needs the diagnostic switch")
            << QByteArray("<PROFINET_WHEN_NODE_IS_NOT_PRESENT>9</PROFINET_WHEN_NODE_IS_NOT_PRESENT>") << false << 131 << 1 << 0u;
        // " 1" with a leading blank does not count as on, so only the sync switch's 0x04 bit is
        // set.
        QTest::newRow("switch with a blank is off")
            << QByteArray("<CANopen_Set_Operational> 1</CANopen_Set_Operational><CANopen_Sync_Enable>1</CANopen_Sync_Enable>")
            << false << 160 << 4 << 0x04u;
        // The delay is given in seconds and stored in milliseconds: 3 gives 3000, and the
        // fixture's 4 gives 4000.
        QTest::newRow("delay 3") << QByteArray("<CANopen_Delay>3</CANopen_Delay>") << false << 164 << 4 << 3000u;
        QTest::newRow("sync time missing") << QByteArray() << false << 360 << 4 << 1000000u;
        QTest::newRow("sync time missing, extended") << QByteArray() << true << 1708 << 4 << 1000000u;
        QTest::newRow("sizes default to 1440") << QByteArray() << false << 116 << 4 << 1440u;
        // Turning on the sync time-out without giving a value stores 0.
        QTest::newRow("sync time-out default 0") << QByteArray("<PROFINET_ENABLE_CANOPEN_TIMEOUT_SYNC>1</PROFINET_ENABLE_CANOPEN_TIMEOUT_SYNC>")
                                                 << false << 356 << 4 << 0u;
        QTest::newRow("heartbeat default") << QByteArray() << true << 1790 << 2 << 1000u;
        QTest::newRow("node ID default") << QByteArray() << false << 156 << 4 << 1u;
        QTest::newRow("SDO time-out default") << QByteArray() << false << 168 << 4 << 10000u;
    }
    // Each row compiles a project with only ParGen.xml. With no table files the compile must still
    // succeed, so only the one keyed field is checked.
    void parGenKeys()
    {
        QFETCH(QByteArray, keys);
        QFETCH(bool, extended);
        QFETCH(int, offset);
        QFETCH(int, width);
        QFETCH(quint32, expected);
        QTemporaryDir dir;
        const CompileResult r = Compiler::compile(8, project(dir, {{"ParGen.xml", parGen(keys)}}));
        QVERIFY2(r.ok, qPrintable(r.message));
        const QByteArray block = extended ? fileOf(r, "bank3.bin") : fileOf(r, "bank1.bin").left(2048);
        QCOMPARE(field(block, offset, width), expected);
    }

    void stationName_data()
    {
        QTest::addColumn<QByteArray>("keys");
        QTest::addColumn<QByteArray>("field");
        // A missing key gives the default name "devicename1", while an empty key gives an all-zero
        // field, so the two cases must stay distinct.
        QTest::newRow("missing") << QByteArray() << QByteArray("devicename1") + QByteArray(21, '\0');
        QTest::newRow("empty") << QByteArray("<PROFINET_NAME_STA></PROFINET_NAME_STA>") << QByteArray(32, '\0');
        QTest::newRow("40 characters") << "<PROFINET_NAME_STA>" + QByteArray(40, 'a') + "</PROFINET_NAME_STA>" << QByteArray(32, 'a');
        // Each character is stored as one byte, the low byte of its code point: é becomes 0xE9 and
        // U+0100 becomes 0x00.
        QTest::newRow("low byte of each character") << QByteArray("<PROFINET_NAME_STA>a\xc3\xa9\xc4\x80</PROFINET_NAME_STA>")
                                                    << QByteArray("a\xe9\x00", 3) + QByteArray(29, '\0');
    }
    void stationName()
    {
        QFETCH(QByteArray, keys);
        QFETCH(QByteArray, field);
        QTemporaryDir dir;
        const CompileResult r = Compiler::compile(8, project(dir, {{"ParGen.xml", parGen(keys)}}));
        QVERIFY2(r.ok, qPrintable(r.message));
        const QByteArray base = fileOf(r, "bank1.bin");
        QCOMPARE(base.mid(680, 32), field);
        // The 4 bytes after each 32-byte name field stay zero, even for a 40-character name, so
        // nothing spills past the field.
        QCOMPARE(base.mid(712, 4), QByteArray(4, '\0'));
        const QByteArray ext = fileOf(r, "bank3.bin");
        QCOMPARE(ext.mid(1012, 32), field);
        QCOMPARE(ext.mid(1044, 4), QByteArray(4, '\0'));
    }

    void tableRows_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<int>("table");
        QTest::addColumn<QByteArray>("hex");
        using T = CanopenTableImage;
        QTest::newRow("SDO server write, 2 bytes")
            << "SDO_Server_CANopen.xml"
            << canopenFile("<SDO_Write><row Index=\"0x2001\" SubIndex=\"3\" NByte=\"2\" Address_B1=\"10\" Address_B2=\"11\"/></SDO_Write>")
            << int(T::SdoServerWrite)
            << QByteArray("00000000" "0120" "03" "00" "00000000" "0000000000000000" "0a000b0000000000" "02" "01" "0000");
        // NByte 3 writes only addresses 1 and 2; the third and fourth slots stay zero even though
        // B3 and B4 are given.
        QTest::newRow("SDO server, 3 bytes keep slot 3 empty")
            << "SDO_Server_CANopen.xml"
            << canopenFile("<SDO_Read><row Index=\"0x2001\" SubIndex=\"0\" NByte=\"3\" Address_B1=\"1\" Address_B2=\"2\" Address_B3=\"3\" Address_B4=\"4\"/></SDO_Read>")
            << int(T::SdoServerRead)
            << QByteArray("00000000" "0120" "00" "00" "00000000" "0000000000000000" "0100020000000000" "03" "00" "0000");
        // For a transmit PDO with SYNC on, the time field holds NumSync (5) instead of Send_Time
        // (99), and the mode byte is 0x0d.
        QTest::newRow("transmit PDO: change, SYNC, node ID")
            << "PDO_CANopen.xml"
            << canopenFile("<Transmit_PDO><row COB-ID=\"0x181\" ADD_ID=\"Y\" Dimension=\"1\" Address_B1=\"7\" Send_Time=\"99\" "
                           "On_Change=\"Y\" EnableSync=\"Y\" NumSync=\"5\"/></Transmit_PDO>")
            << int(T::TransmitPdo)
            << QByteArray("81010000" "0000" "00" "00" "05000000" "0700000000000000" "0000000000000000" "01" "0d" "0000");
        // SYNC without NumSync gives time 0, and a row with no ADD_ID attribute is accepted,
        // giving mode 09.
        QTest::newRow("transmit PDO: SYNC without a count, old file without ADD_ID")
            << "PDO_CANopen.xml"
            << canopenFile("<Transmit_PDO><row COB-ID=\"1\" Dimension=\"1\" Address_B1=\"7\" Send_Time=\"99\" On_Change=\"N\" EnableSync=\"Y\"/></Transmit_PDO>")
            << int(T::TransmitPdo)
            << QByteArray("01000000" "0000" "00" "00" "00000000" "0700000000000000" "0000000000000000" "01" "09" "0000");
        // A COB-ID wider than 32 bits keeps its lower 32 bits. Address_B4 "x" is never read
        // because Dimension 3 only uses three addresses.
        QTest::newRow("receive PDO: 3 bytes, lower 32 bits of the COB-ID")
            << "PDO_CANopen.xml"
            << canopenFile("<Receive_PDO><row COB-ID=\"0x1FFFFFFFF\" ADD_ID=\"y\" Dimension=\"3\" Address_B1=\"1\" Address_B2=\"2\" "
                           "Address_B3=\"3\" Address_B4=\"x\" TimeOut=\"5\"/></Receive_PDO>")
            << int(T::ReceivePdo)
            << QByteArray("ffffffff" "0000" "00" "00" "05000000" "0100020003000000" "0000000000000000" "03" "00" "0000");
        // The element name is not checked, so "item" counts as a row. Large values land unchanged,
        // for example Poll_Time 100000000 as 00e1f505.
        QTest::newRow("any child element is a record")
            << "SDO_Client_CANopen.xml"
            << canopenFile("<SDO_Read><item Device_ID=\"127\" Index=\"0xFFFF\" SubIndex=\"255\" NByte=\"1\" Poll_Time=\"100000000\" Address_B1=\"1439\"/></SDO_Read>")
            << int(T::SdoClientRead)
            << QByteArray("00000000" "ffff" "ff" "7f" "00e1f505" "0000000000000000" "9f05000000000000" "01" "00" "0000");
    }
    void tableRows()
    {
        QFETCH(QString, file);
        QFETCH(QByteArray, content);
        QFETCH(int, table);
        QFETCH(QByteArray, hex);
        QTemporaryDir dir;
        const CompileResult r = Compiler::compile(8, project(dir, {{file, content}}));
        QVERIFY2(r.ok, qPrintable(r.message));
        const QByteArray image = fileOf(r, "bank2.bin");
        const int at = CanopenTableImage::offset(CanopenTableImage::Table(table));
        QCOMPARE(image.mid(at, 32).toHex(), hex);
        // Only one row was given, so the next record of the same table must be empty.
        QCOMPARE(image.mid(at + 32, 32), CanopenTableImage::emptyRecord());
        // The row counts sit at 172 + 4 × table value. This assumes the Table values run in the
        // same order as the counts, from server read at 172 to transmit PDO at 192.
        QCOMPARE(field(fileOf(r, "bank1.bin"), 172 + 4 * table, 4), 1u);
    }

    void rowsBeyondCapacityAreIgnored()
    {
        QTemporaryDir dir;
        const QByteArray serverRow("<row Index=\"0x2000\" SubIndex=\"1\" NByte=\"1\" Address_B1=\"1\"/>");
        const QByteArray pdoRow("<row COB-ID=\"1\" Dimension=\"1\" Address_B1=\"1\" TimeOut=\"1\"/>");
        const QByteArray guardRow("<row NodeID=\"1\" GuardTime=\"100\" LifeTimeFactor=\"2\"/>");
        const QByteArray restartRow("<row Enable_ReStart=\"Y\"/>");
        const QString folder = project(
            dir, {{"SDO_Server_CANopen.xml", canopenFile("<SDO_Read>" + repeatRows(serverRow, 512) + "<row Index=\"bad\"/></SDO_Read>")},
                  {"PDO_CANopen.xml", canopenFile("<Receive_PDO>" + repeatRows(pdoRow, 130) + "</Receive_PDO>")},
                  {"NodeGuard.xml", "<Node_Guarding>" + repeatRows(guardRow, 130) + "</Node_Guarding>"},
                  {"ReStart_CANopen.xml", "<Enable_ReStart_CANopen>" + repeatRows(restartRow, 130) + "</Enable_ReStart_CANopen>"}});
        const CompileResult r = Compiler::compile(8, folder);
        QVERIFY2(r.ok, qPrintable(r.message));
        const QByteArray base = fileOf(r, "bank1.bin");
        // Counts stop at capacity: 512 server rows, while 130 PDO, node-guard and restart rows are
        // each cut to 128.
        QCOMPARE(field(base, 172, 4), 512u);
        QCOMPARE(field(base, 188, 4), 128u);
        QCOMPARE(field(base, 556, 4), 128u);
        // 128 restart rows all set give 16 bytes of 0xFF, one bit per row.
        QCOMPARE(base.mid(540, 16), QByteArray(16, '\xFF'));
        // The last node-guard entry, index 127, holds guard time 100, node 1, factor 2.
        QCOMPARE(base.mid(2048 + 127 * 4, 4).toHex(), QByteArray("64000102"));
        // The receive table ends where the transmit table, still empty, begins.
        const QByteArray image = fileOf(r, "bank2.bin");
        QCOMPARE(image.mid(CanopenTableImage::offset(CanopenTableImage::TransmitPdo), 32), CanopenTableImage::emptyRecord());
    }

    void restartTenthRow()
    {
        QTemporaryDir dir;
        QByteArray rows;
        for (int i = 1; i <= 127; ++i)
            rows += i == 10 ? "<row Enable_ReStart=\"Y\"/>" : "<row Enable_ReStart=\"y\"/>";
        const CompileResult r = Compiler::compile(8, project(dir, {{"ReStart_CANopen.xml", "<Enable_ReStart_CANopen>" + rows + "</Enable_ReStart_CANopen>"}}));
        QVERIFY2(r.ok, qPrintable(r.message));
        // Row n sets bit (n−1) mod 8 of byte (n−1)/8: row 10 gives bit 1 of byte 1, so 0x02. The
        // same bitmap appears at 1724 in the extended block.
        QCOMPARE(fileOf(r, "bank1.bin").mid(540, 16), QByteArray("\x00\x02", 2) + QByteArray(14, '\0'));
        QCOMPARE(fileOf(r, "bank3.bin").mid(1724, 16), QByteArray("\x00\x02", 2) + QByteArray(14, '\0'));
    }

    // A faulty row stops the compile with a message naming file, row and attribute, and
    // nothing reaches the bin folder.
    void faultyRowsStopTheCompile_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<QString>("file");
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<QString>("message");
        // The bad row is the second of SDO_Write. Its number counts within the section, so the
        // message says row 2 even though it is the third row in the file.
        QTest::newRow("server NByte not a number")
            << 24 << "SDO_Server_CANopen.xml"
            << canopenFile("<SDO_Read><row Index=\"0x2000\" SubIndex=\"1\" NByte=\"1\" Address_B1=\"1\"/></SDO_Read>"
                           "<SDO_Write><row Index=\"0x2000\" SubIndex=\"1\" NByte=\"1\" Address_B1=\"1\"/>"
                           "<row Index=\"0x2000\" SubIndex=\"1\" NByte=\"two\" Address_B1=\"1\"/></SDO_Write>")
            << "SDO_Server_CANopen.xml, section SDO_Write, row 2: the attribute \"NByte\" is not an integer: \"two\".";
        QTest::newRow("client Device_ID missing")
            << 8 << "SDO_Client_CANopen.xml"
            << canopenFile("<SDO_Read><row Index=\"0x2000\" SubIndex=\"1\" NByte=\"1\" Poll_Time=\"1\" Address_B1=\"1\"/></SDO_Read>")
            << "SDO_Client_CANopen.xml, section SDO_Read, row 1: the attribute \"Device_ID\" is missing.";
        // An address that NByte uses must be an integer, and an empty string fails. Addresses past
        // NByte are skipped, as the "x" row above shows.
        QTest::newRow("server address used by NByte 2 missing")
            << 24 << "SDO_Server_CANopen.xml"
            << canopenFile("<SDO_Read><row Index=\"0x2000\" SubIndex=\"1\" NByte=\"2\" Address_B1=\"1\" Address_B2=\"\"/></SDO_Read>")
            << "SDO_Server_CANopen.xml, section SDO_Read, row 1: the attribute \"Address_B2\" is not an integer: \"\".";
        QTest::newRow("PDO COB-ID missing")
            << 8 << "PDO_CANopen.xml"
            << canopenFile("<Receive_PDO><row Dimension=\"1\" Address_B1=\"1\" TimeOut=\"1\"/></Receive_PDO>")
            << "PDO_CANopen.xml, section Receive_PDO, row 1: the attribute \"COB-ID\" is missing.";
        QTest::newRow("transmit PDO Send_Time bad")
            << 24 << "PDO_CANopen.xml"
            << canopenFile("<Transmit_PDO><row COB-ID=\"1\" Dimension=\"1\" Address_B1=\"1\" Send_Time=\"1s\" EnableSync=\"Y\" NumSync=\"3\"/></Transmit_PDO>")
            << "PDO_CANopen.xml, section Transmit_PDO, row 1: the attribute \"Send_Time\" is not an integer: \"1s\".";
        // Node-guard messages name the file and row but no section.
        QTest::newRow("node-guard row without its node")
            << 8 << "NodeGuard.xml"
            << QByteArray("<Node_Guarding><row NodeID=\"5\" GuardTime=\"100\" LifeTimeFactor=\"2\"/>"
                          "<row NodeID=\" \" GuardTime=\"100\" LifeTimeFactor=\"2\"/></Node_Guarding>")
            << "NodeGuard.xml, row 2: the attribute \"NodeID\" is not an integer: \" \".";
        // Parse errors end with text from the XML reader, so the expected text is only a prefix.
        QTest::newRow("table file that does not parse")
            << 8 << "PDO_CANopen.xml" << QByteArray("<EtherNetIP_to_SDO_CANopen><Receive_PDO>")
            << "The file PDO_CANopen.xml cannot be read: ";
        QTest::newRow("node-guard file that does not parse")
            << 8 << "NodeGuard.xml" << QByteArray("<Node_Guarding><row")
            << "The file NodeGuard.xml cannot be read: ";
        QTest::newRow("general parameters that do not parse")
            << 24 << "ParGen.xml" << QByteArray("<Par_Gen><PROFINET_IP1>1</Par_Gen>")
            << "The file ParGen.xml cannot be read: ";
    }
    void faultyRowsStopTheCompile()
    {
        QFETCH(int, type);
        QFETCH(QString, file);
        QFETCH(QByteArray, content);
        QFETCH(QString, message);
        QTemporaryDir dir;
        const QString folder = project(dir, {{file, content}});
        const CompileResult r = Compiler::compile(type, folder);
        // A failed compile must return no images and leave the bin folder empty.
        QVERIFY(!r.ok);
        QVERIFY(r.files.isEmpty());
        // startsWith allows the reader's own detail after the fixed prefix; on a mismatch the
        // actual message is printed.
        QVERIFY2(r.message.startsWith(message), qPrintable(r.message));
        QCOMPARE(QDir(folder + "/bin").entryList(QDir::Files), QStringList());
    }

    // What the table editors write is what the compile reads.
    void filesWrittenByTheEditors()
    {
        QTemporaryDir dir;
        const QString folder = project(dir, {});
        // Server and client rows are written as the second of two lists with the first empty; the
        // compile places them in the write tables.
        SdoServerRow server{"0x2000", "1", "2", {"10", "11", "", ""}, "m"};
        QVERIFY(CanopenFiles::writeSdoServer(folder + "/SDO_Server_CANopen.xml", {{}, {server}}, "1.512"));
        SdoClientRow client{"9", "0x1018", "4", "4", "500", "Y", {"1", "2", "3", "4"}, "m"};
        QVERIFY(CanopenFiles::writeSdoClient(folder + "/SDO_Client_CANopen.xml", {{}, {client}}, "1.512"));
        PdoRow tx;
        tx.cobId = "0x280";
        tx.addId = "Y";
        tx.dimension = "2";
        tx.address = {"7", "8", "", "", "", "", "", ""};
        tx.sendTime = "10";
        tx.onChange = "Y";
        tx.enableSync = "N";
        QVERIFY(CanopenFiles::writePdo(folder + "/PDO_CANopen.xml", {{}, {tx}}, "1.512"));
        QVERIFY(CanopenFiles::writeNodeGuard(folder + "/NodeGuard.xml", {{"3", "250", "2", "m"}}, "1.512"));
        // One entry per node up to 127; only the last, index 126, is enabled.
        QList<ReStartRow> restart(127);
        restart[126].enableReStart = "Y";
        QVERIFY(CanopenFiles::writeReStart(folder + "/ReStart_CANopen.xml", restart, "1.512"));

        const CompileResult r = Compiler::compile(8, folder);
        QVERIFY2(r.ok, qPrintable(r.message));
        const QByteArray image = fileOf(r, "bank2.bin");
        QCOMPARE(image.mid(CanopenTableImage::offset(CanopenTableImage::SdoServerWrite), 32).toHex(),
                 QByteArray("00000000" "0020" "01" "00" "00000000" "0000000000000000" "0a000b0000000000" "02" "01" "0000"));
        QCOMPARE(image.mid(CanopenTableImage::offset(CanopenTableImage::SdoClientWrite), 32).toHex(),
                 QByteArray("00000000" "1810" "04" "09" "f4010000" "0000000000000000" "0100020003000400" "04" "03" "0000"));
        QCOMPARE(image.mid(CanopenTableImage::offset(CanopenTableImage::TransmitPdo), 32).toHex(),
                 QByteArray("80020000" "0000" "00" "00" "0a000000" "0700080000000000" "0000000000000000" "02" "07" "0000"));
        const QByteArray bank1 = fileOf(r, "bank1.bin");
        // The single node-guard entry holds guard time 250 (fa00), node 3 and factor 2.
        QCOMPARE(bank1.mid(2048, 4).toHex(), QByteArray("fa000302"));
        QCOMPARE(field(bank1, 552, 4), 0x40000000u); // row 127 is bit 6 of byte 15
    }

    void projectFilesInAnotherLetterCase()
    {
        QTemporaryDir dir;
        // The file name differs from ParGen.xml only in letter case, yet its node ID 42 must still
        // be read.
        const QString folder = project(dir, {{"pargen.XML", parGen("<CANopen_IDDev>42</CANopen_IDDev>")}});
        const CompileResult r = Compiler::compile(8, folder);
        QVERIFY(r.ok);
        QCOMPARE(field(fileOf(r, "bank1.bin"), 156, 4), 42u);
    }
};

// Runs the tests without a GUI application object, since nothing here needs widgets.
QTEST_GUILESS_MAIN(TestCompilerCanopen)
#include "tst_compiler_canopen.moc"
