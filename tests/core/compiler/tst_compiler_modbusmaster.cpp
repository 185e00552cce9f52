/*
 * Tests the compiler for the serial Modbus master family of target types by building temporary
 * project folders, compiling them with Compiler::compile and checking the bank files byte by byte.
 * Helpers in the anonymous namespace write a project folder with a bin subfolder, copy files from
 * the modbusmaster_full fixture, wrap read and write rows into an access file, and cut the
 * parameter blocks out of bank.bin and bank1.bin. Each test builds its own QTemporaryDir, so no
 * state is shared between them. Data-driven tests pair a _data function with QFETCH columns
 * declared in the same order.
 */
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include "core/compiler/Compiler.h"
#include "core/compiler/ImageBytes.h"
#include "core/compiler/ModbusMasterCompileRule.h"
#include "core/compiler/ParamBlock.h"
#include "core/compiler/SnmpTrapTable.h"
#include "support/TestSupport.h"

// The images of the serial Modbus master family: file sizes, the block fields from ParGen.xml,
// the access records and the SNMP trap section of the SNMP agent types.
namespace {

// Returns the bytes of the first compiled file with this name. An absent file yields the seven
// bytes "missing", so it cannot pass for a file that is present but empty, such as type 4's empty
// bank2.bin.
QByteArray fileOf(const CompileResult &r, const QString &name)
{
    for (const BankImage &f : r.files) {
        if (f.name == name)
            return f.bytes;
    }
    return QByteArray("missing");
}

// Widths 1 and 2 read through get8 and get16; every other width, 4 included, reads 32 bits.
quint32 field(const QByteArray &bytes, int offset, int width)
{
    switch (width) {
    case 1: return ImageBytes::get8(bytes, offset);
    case 2: return ImageBytes::get16(bytes, offset);
    default: return ImageBytes::get32(bytes, offset);
    }
}

QString fixture()
{
    return TestSupport::dataDir() + QStringLiteral("/compiler/modbusmaster_full");
}

// Creates the folder "P" with its bin subfolder inside dir and writes each name and bytes pair
// there; an empty list gives a project holding only the empty bin folder. A second call on the
// same dir reuses the same folder, so each compile here gets its own QTemporaryDir.
QString project(QTemporaryDir &dir, const QList<QPair<QString, QByteArray>> &files)
{
    const QString folder = dir.filePath(QStringLiteral("P"));
    QDir().mkpath(folder + QStringLiteral("/bin"));
    for (const auto &[name, bytes] : files)
        TestSupport::writeFile(folder + QLatin1Char('/') + name, bytes);
    return folder;
}

// Copies the named fixture files into the project unchanged.
QString fullProject(QTemporaryDir &dir, const QStringList &names)
{
    QList<QPair<QString, QByteArray>> files;
    for (const QString &n : names)
        files.append({n, TestSupport::readFile(fixture() + QLatin1Char('/') + n)});
    return project(dir, files);
}

// Builds the ModbusM_SetAccess.xml text; an empty argument leaves that section without rows.
QByteArray accessFile(const QByteArray &read, const QByteArray &write)
{
    return "<EtherNetIP_to_Modbus><Modbus_Read>" + read + "</Modbus_Read><Modbus_Write>" + write
           + "</Modbus_Write></EtherNetIP_to_Modbus>";
}

// The base and extended blocks of a compile of type 4 or 18.
struct Blocks {
    // base is one parameter block cut from bank.bin; ext is the whole of bank1.bin, unsliced.
    QByteArray base, ext;
};

Blocks blocks(const CompileResult &r, int type)
{
    // Type 18's bank.bin opens with the SNMP trap section.
    const int baseAt = type == 18 ? SnmpTrapTable::Size : 0;
    // For every other type the block starts at byte 0 of bank.bin.
    return {fileOf(r, QStringLiteral("bank.bin")).mid(baseAt, ParamBlock::Size), fileOf(r, QStringLiteral("bank1.bin"))};
}

// The access records of a compile of type 4 (bank2.bin holds the table alone).
QByteArray records(const CompileResult &r)
{
    // For an empty project this file has 0 bytes, so its size is 32 bytes times the number of
    // taken requests.
    return fileOf(r, QStringLiteral("bank2.bin"));
}

// Cuts s to width bytes and pads the rest with NULs. For example, text("loc1", 16) is the four
// letters and 12 zeros, and the 26-character station name at width 16 keeps only
// "station-a-with-a".
QByteArray text(const char *s, int width)
{
    QByteArray b(s);
    b = b.left(width);
    b.append(QByteArray(width - b.size(), '\0'));
    return b;
}

} // namespace

// Each private slot is a Qt Test function; a slot with a _data twin runs once for each row that
// twin adds.
class TestCompilerModbusMaster : public QObject {
    Q_OBJECT

private slots:
    // Rows give the type, the expected file names in order, and their sizes for an empty project.
    void emptySizes_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<QStringList>("names");
        QTest::addColumn<QList<int>>("sizes");
        // Type 4's bank2.bin is present but empty; types 25 and 30 yield bank.bin only, and type
        // 1018 yields empty bank1.bin and bank2.bin.
        QTest::newRow("4") << 4 << QStringList{"bank.bin", "bank1.bin", "bank2.bin"} << QList<int>{2048, 2048, 0};
        QTest::newRow("2004") << 2004 << QStringList{"bank.bin", "bank1.bin", "bank2.bin"} << QList<int>{2048, 2048, 0};
        QTest::newRow("25") << 25 << QStringList{"bank.bin"} << QList<int>{2048};
        // The empty bank2.bin of type 18 is 24576 bytes, bank.bin's 26624 less one 2048-byte
        // block; trapSection checks that it begins with the same trap section as bank.bin.
        QTest::newRow("18") << 18 << QStringList{"bank.bin", "bank1.bin", "bank2.bin"} << QList<int>{26624, 2048, 24576};
        QTest::newRow("30") << 30 << QStringList{"bank.bin"} << QList<int>{26624};
        QTest::newRow("1018") << 1018 << QStringList{"bank.bin", "bank1.bin", "bank2.bin"} << QList<int>{26624, 0, 0};
    }

    // Empty and full projects: the files, 32 bytes per taken request, every block's checksum,
    // the same bytes on a second compile.
    void emptySizes()
    {
        QFETCH(int, type);
        QFETCH(QStringList, names);
        QFETCH(QList<int>, sizes);
        QTemporaryDir dir;
        // Even a project with no input files must compile.
        const CompileResult empty = Compiler::compile(type, project(dir, {}));
        QVERIFY2(empty.ok, qPrintable(empty.message));
        QStringList got;
        for (const BankImage &f : empty.files)
            got << f.name;
        QCOMPARE(got, names);
        // Sizes are matched by position, which relies on the name order checked just above.
        for (int i = 0; i < names.size(); ++i)
            QCOMPARE(int(empty.files.at(i).bytes.size()), sizes.at(i));

        QTemporaryDir full;
        // The full project adds the three fixture files to the same set of outputs.
        const QString folder = fullProject(full, {"ParGen.xml", "ModbusM_SetAccess.xml", "SNMP_Trap.xml"});
        const CompileResult r = Compiler::compile(type, folder);
        QVERIFY2(r.ok, qPrintable(r.message));
        QCOMPARE(r.files.size(), empty.files.size());
        // Four requests are taken (one read row is disabled); the table sits in bank.bin and,
        // where the type has it, in bank2.bin.
        const QByteArray bank = fileOf(r, QStringLiteral("bank.bin"));
        // For type 4 this is 2048 + 4 × 32 = 2176 bytes; the records are appended after the empty
        // image.
        QCOMPARE(int(bank.size()), sizes.at(0) + 4 * ModbusMasterCompileRule::RecordSize);
        // Every parameter block: its last four bytes hold the sum of the first 2044.
        const int blockAt = sizes.at(0) - ParamBlock::Size;
        const QByteArray base = bank.mid(blockAt, ParamBlock::Size);
        QCOMPARE(field(base, ParamBlock::ChecksumOffset, 4), ParamBlock::checksum(base));
        // Offset 72 holds the number of taken requests; takenRequests and cap check it with other
        // counts.
        QCOMPARE(field(base, 72, 4), 4u);
        // Only types 4, 2004 and 18 have a full 2048-byte bank1.bin. Type 1018's is empty, and
        // types 25 and 30 have none.
        if (names.size() > 1 && sizes.at(1) == ParamBlock::Size) {
            const QByteArray ext = fileOf(r, QStringLiteral("bank1.bin"));
            QCOMPARE(field(ext, ParamBlock::ChecksumOffset, 4), ParamBlock::checksum(ext));
            QCOMPARE(field(ext, 72, 4), 4u);
        }
        // Compiling the same folder again must give identical bytes in every file.
        const CompileResult again = Compiler::compile(type, folder);
        QCOMPARE(again.files.size(), r.files.size());
        for (int i = 0; i < r.files.size(); ++i)
            QCOMPARE(again.files.at(i).bytes, r.files.at(i).bytes);
    }

    // Every block field of the family from a ParGen.xml that holds every key.
    void blockFields_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<bool>("extended");
        QTest::addColumn<int>("offset");
        QTest::addColumn<int>("width");
        QTest::addColumn<quint32>("value");
        // ext picks bank1.bin instead of the base block; width must be 1, 2 or 4, as field reads
        // it.
        struct F {
            bool ext;
            int offset, width;
            quint32 value;
        };
        // Expected values for the fixture ParGen.xml compiled as type 4.
        const QList<F> type4{
            {false, 40, 4, 0x0302010Au}, {false, 44, 4, 0x0000FFFFu}, {false, 48, 4, 0xFE02010Au},
            {false, 52, 2, 5000}, {false, 58, 2, 0x0408}, {false, 96, 1, 2}, {false, 97, 1, 17}, {false, 98, 1, 0x40},
            {false, 99, 1, 0}, {false, 104, 2, 10001}, {false, 12, 4, 38400}, {false, 60, 4, 38400},
            {false, 18, 2, 2}, {false, 66, 2, 2}, {false, 20, 4, 2}, {false, 68, 4, 2}, {false, 32, 4, 2500},
            {false, 36, 4, 50}, {false, 116, 4, 300}, {false, 120, 4, 400}, {false, 300, 2, 21}, {false, 436, 4, 31},
            {false, 72, 4, 4}, {false, 432, 4, 0}, {false, 440, 4, 0},
            {true, 40, 4, 0x0302010Au}, {true, 44, 4, 0x0000FFFFu}, {true, 48, 4, 0xFE02010Au}, {true, 52, 2, 5000},
            {true, 96, 1, 2}, {true, 97, 1, 0x90}, {true, 98, 1, 0x40}, {true, 99, 1, 0}, {true, 104, 2, 10001},
            {true, 400, 4, 38400}, {true, 412, 4, 38400}, {true, 416, 4, 38400}, {true, 424, 1, 2}, {true, 427, 1, 2},
            {true, 428, 1, 2}, {true, 430, 1, 2}, {true, 433, 1, 2}, {true, 434, 1, 2}, {true, 32, 4, 2500},
            {true, 36, 4, 50}, {true, 116, 4, 300}, {true, 120, 4, 400}, {true, 384, 2, 21}, {true, 1696, 4, 31},
            {true, 1520, 4, 0x21}, {true, 72, 4, 4}, {true, 196, 4, 0x80000}, {true, 1452, 4, 0}, {true, 1396, 4, 0}};
        // The same fixture compiled as type 18 gives other values in many fields. For example,
        // base offset 52 reads 10000 instead of 5000, and offsets 116 and 120 read 1024 in both
        // blocks.
        const QList<F> type18{
            {false, 40, 4, 0x0302010Au}, {false, 44, 4, 0x0000FFFFu}, {false, 48, 4, 0xFE02010Au},
            {false, 52, 2, 10000}, {false, 58, 2, 0}, {false, 96, 1, 0}, {false, 97, 1, 1}, {false, 98, 1, 0},
            {false, 99, 1, 0}, {false, 104, 2, 0}, {false, 12, 4, 38400}, {false, 60, 4, 38400}, {false, 18, 2, 2},
            {false, 66, 2, 2}, {false, 20, 4, 0}, {false, 68, 4, 0}, {false, 32, 4, 2500}, {false, 36, 4, 50},
            {false, 116, 4, 1024}, {false, 120, 4, 1024}, {false, 300, 2, 0}, {false, 436, 4, 0}, {false, 72, 4, 4},
            {false, 432, 4, 0x2B5}, {false, 680, 4, 0},
            {true, 52, 2, 10000}, {true, 96, 1, 0}, {true, 97, 1, 0}, {true, 98, 1, 0}, {true, 99, 1, 0},
            {true, 104, 2, 0}, {true, 400, 4, 38400}, {true, 424, 1, 2}, {true, 430, 1, 0}, {true, 116, 4, 1024},
            {true, 120, 4, 1024}, {true, 384, 2, 0}, {true, 1696, 4, 0}, {true, 1520, 4, 1}, {true, 72, 4, 4},
            {true, 196, 4, 0x86000}, {true, 1452, 4, 0x2B5}, {true, 1012, 4, 0}};
        // Row tags join type, block and offset, e.g. "4 base 40" or "18 ext 1452".
        for (const auto &[type, list] : {std::pair{4, type4}, std::pair{18, type18}}) {
            for (const F &f : list)
                QTest::addRow("%d %s %d", type, f.ext ? "ext" : "base", f.offset)
                    << type << f.ext << f.offset << f.width << f.value;
        }
    }

    void blockFields()
    {
        QFETCH(int, type);
        QFETCH(bool, extended);
        QFETCH(int, offset);
        QFETCH(int, width);
        QFETCH(quint32, value);
        QTemporaryDir dir;
        // Every row compiles afresh from the three fixture files.
        const CompileResult r =
            Compiler::compile(type, fullProject(dir, {"ParGen.xml", "ModbusM_SetAccess.xml", "SNMP_Trap.xml"}));
        QVERIFY2(r.ok, qPrintable(r.message));
        const Blocks b = blocks(r, type);
        QCOMPARE(field(extended ? b.ext : b.base, offset, width), value);
    }

    // The texts: the PROFINET station name for the PROFINET types, the SNMP agent's fields
    // for the others.
    void blockTexts()
    {
        QTemporaryDir dir;
        // No SNMP_Trap.xml here; only ParGen.xml and the access file are copied.
        const QStringList files{"ParGen.xml", "ModbusM_SetAccess.xml"};
        const CompileResult r4 = Compiler::compile(4, fullProject(dir, files));
        const Blocks b4 = blocks(r4, 4);
        // The type 4 station name field is 32 bytes wide, so the whole 26-character name fits,
        // followed by six NULs.
        QCOMPARE(b4.base.mid(680, 32), text("station-a-with-a-long-name", 32));
        QCOMPARE(b4.ext.mid(1012, 32), text("station-a-with-a-long-name", 32));
        // Type 4 leaves bytes 440 to 539 of the base block, where type 18 keeps its SNMP texts,
        // all zero.
        QCOMPARE(b4.base.mid(440, 100), QByteArray(100, '\0'));

        QTemporaryDir dir18;
        const CompileResult r18 = Compiler::compile(18, fullProject(dir18, files));
        const Blocks b = blocks(r18, 18);
        // In type 18 the same name goes into a 16-byte field and is cut to its first 16
        // characters.
        QCOMPARE(b.base.mid(440, 16), text("station-a-with-a-long-name", 16));
        QCOMPARE(b.base.mid(456, 16), text("contact1", 16));
        QCOMPARE(b.base.mid(472, 16), text("loc1", 16));
        QCOMPARE(b.base.mid(488, 20), text("user1", 20));
        QCOMPARE(b.base.mid(508, 16), text("authpass", 16));
        QCOMPARE(b.base.mid(524, 16), text("privpass", 16));
        QCOMPARE(b.ext.mid(1396, 16), text("station-a-with-a-long-name", 16));
        QCOMPARE(b.ext.mid(1456, 20), text("user1", 20));
        QCOMPARE(b.ext.mid(1476, 16), text("authpass", 16));
        QCOMPARE(b.ext.mid(1492, 16), text("privpass", 16));
        QCOMPARE(b.ext.mid(1856, 16), text("contact1", 16));
        QCOMPARE(b.ext.mid(1872, 16), text("loc1", 16));
        // Type 18 leaves type 4's station name field at base offset 680 zero.
        QCOMPARE(b.base.mid(680, 32), QByteArray(32, '\0'));

        // A hexadecimal privacy key longer than its field is cut to 16 bytes.
        QByteArray parGen = TestSupport::readFile(fixture() + QStringLiteral("/ParGen.xml"));
        // Both replacements rely on these exact substrings being in the fixture; if one is absent
        // the text is left unchanged.
        parGen.replace("<SNMP_VER3_PRIVACY_HEX>0<", "<SNMP_VER3_PRIVACY_HEX>1<");
        // Twenty copies of "A1" are 40 hex digits, i.e. 20 bytes, four more than the 16-byte
        // field.
        parGen.replace(">privpass<", ">" + QByteArray("A1").repeated(20) + "<");
        QTemporaryDir hex;
        const Blocks h = blocks(Compiler::compile(18, project(hex, {{"ParGen.xml", parGen}})), 18);
        QCOMPARE(h.base.mid(524, 16), QByteArray(16, char(0xA1)));
        // The four bytes after the field stay zero, so the cut key does not run into the next
        // field.
        QCOMPARE(h.base.mid(540, 4), QByteArray(4, '\0'));
    }

    // Without ParGen.xml: the constants of the rule and the reset values.
    void withoutParGen()
    {
        QTemporaryDir dir;
        // An empty project compiles with the rule's built-in values.
        const CompileResult r4 = Compiler::compile(4, project(dir, {}));
        const Blocks b4 = blocks(r4, 4);
        QCOMPARE(field(b4.base, 52, 2), 5000u);
        // Offset 97 reads 16 in both blocks here, while the fixture's ParGen.xml gives 17 in the
        // base block and 0x90 in the extended one.
        QCOMPARE(field(b4.base, 97, 1), 16u);
        QCOMPARE(field(b4.ext, 97, 1), 16u);
        QCOMPARE(field(b4.ext, 1520, 4), 0u);
        QCOMPARE(field(b4.base, 12, 4), 9600u);     // the reset value
        QCOMPARE(field(b4.base, 116, 4), 0u);
        QCOMPARE(field(b4.ext, 196, 4), 0x80000u);
        QTemporaryDir dir18;
        const Blocks b18 = blocks(Compiler::compile(18, project(dir18, {})), 18);
        // Type 18 puts 1024 at offsets 116 and 120 of both blocks even without ParGen.xml, as it
        // does with the fixture.
        QCOMPARE(field(b18.base, 116, 4), 1024u);
        QCOMPARE(field(b18.base, 120, 4), 1024u);
        QCOMPARE(field(b18.ext, 116, 4), 1024u);
        QCOMPARE(field(b18.ext, 120, 4), 1024u);
        QCOMPARE(field(b18.base, 432, 4), 0u);
    }

    void bitRates_data()
    {
        QTest::addColumn<int>("index");
        QTest::addColumn<quint32>("rate");
        // Indexes 0 to 10 map to the listed rates; an out-of-range index, here 11 or -1, gives
        // 9600, the rate of index 3.
        const QList<std::pair<int, quint32>> rates{{0, 1200},  {1, 2400},   {2, 4800},   {3, 9600},   {4, 19200},
                                                   {5, 38400}, {6, 57600},  {7, 115200}, {8, 230400}, {9, 500000},
                                                   {10, 625000}, {11, 9600}, {-1, 9600}};
        for (const auto &[i, rate] : rates)
            QTest::addRow("%d", i) << i << rate;
    }

    void bitRates()
    {
        QFETCH(int, index);
        QFETCH(quint32, rate);
        QCOMPARE(ModbusMasterCompileRule::bitRate(index), rate);
    }

    // One request per case, compiled for type 4: every field of its record.
    void record_data()
    {
        QTest::addColumn<bool>("write");
        QTest::addColumn<QByteArray>("attributes");
        QTest::addColumn<QList<quint32>>("fields");     // position, bit, poll, slave, code, address, npoint, maxerror, format, bytes, flags
        // Every row shares Slave_ID 7, Address 513, PollTime 100000, MaxError 70000 and Position
        // 300. The format is expected to be 0; each case supplies its type, point count, extra
        // attributes, and the expected code, bit, byte count and flags.
        auto row = [](const char *name, bool write, const char *type, int nPoint, const char *extra, quint32 code,
                      quint32 bit, quint32 bytes, quint32 flags) {
            const QByteArray a = QByteArray("Slave_ID=\"7\" Type=\"") + type + "\" Address=\"513\" NPoint=\""
                                 + QByteArray::number(nPoint) + "\" PollTime=\"100000\" MaxError=\"70000\" Position=\"300\" "
                                 + extra;
            QTest::newRow(name) << write << a
                                << QList<quint32>{300, bit, 100000, 7, code, 513, quint32(nPoint), 70000, 0, bytes, flags};
        };
        // Coil and input status reads take one byte per eight points, rounded up: 10 or 16 points
        // give 2 bytes. Only coil rows keep their Bit value.
        row("read coil", false, "Coil Status", 10, "Bit=\"3\"", 1, 3, 2, 0);
        // The type name is matched ignoring case and surrounding spaces, so " input status " gives
        // code 2 and "HOLDING REGISTER" gives code 3.
        row("read input status", false, " input status ", 16, "Bit=\"0\"", 2, 0, 2, 0);
        row("read holding", false, "HOLDING REGISTER", 10, "Bit=\"5\"", 3, 0, 20, 0);
        // Register reads take two bytes per point, e.g. 125 points give 250 bytes; an empty Bit
        // attribute gives bit 0.
        row("read input register", false, "Input Register", 125, "Bit=\"\"", 4, 0, 250, 0);
        // An unknown type gives code 4. 200 points need 400 bytes, and the one-byte field keeps
        // 400 − 256 = 144.
        row("read other", false, "Something", 200, "", 4, 0, 144, 0);
        // All three flags set on a read give 0x0C.
        row("read swaps", false, "Holding Register", 2, "Swap=\"Y\" Swap_Word=\"Y\" OnChange=\"Y\"", 3, 0, 4, 0x0C);
        // Swap and Swap_Word count only as exactly "Y", so "y" and " Y" set no flag.
        row("read swap lower case", false, "Holding Register", 2, "Swap=\"y\" Swap_Word=\" Y\"", 3, 0, 4, 0);
        // One coil is written with code 5, unless Force_F16 is "Y"; nine coils take code 15 and 2
        // bytes.
        row("write coil single", true, "Coil Status", 1, "Bit=\"6\"", 5, 6, 1, 0);
        row("write coil forced", true, "Coil Status", 1, "Bit=\"6\" Force_F16=\"Y\"", 15, 6, 1, 0);
        row("write coils", true, "Coil Status", 9, "Bit=\"0\"", 15, 0, 2, 0);
        // One register is written with code 6, unless Force_F16 is exactly "Y", which gives 16;
        // lower-case "y" keeps 6.
        row("write holding single", true, "Holding Register", 1, "", 6, 0, 2, 0);
        row("write holding forced", true, "Holding Register", 1, "Force_F16=\"Y\"", 16, 0, 2, 0);
        row("write force lower case", true, "Holding Register", 1, "Force_F16=\"y\"", 6, 0, 2, 0);
        // OnChange accepts " y " with spaces and lower case; on this write the three flags give
        // 0x0D.
        row("write holdings", true, "Holding Register", 4, "OnChange=\" y \" Swap=\"Y\" Swap_Word=\"Y\"", 16, 0, 8, 0x0D);
        // Writing input status is handled like a register write: code 16, two bytes per point, and
        // bit 0 although Bit is 2.
        row("write input status", true, "Input Status", 3, "Bit=\"2\"", 16, 0, 6, 0);
    }

    void record()
    {
        QFETCH(bool, write);
        QFETCH(QByteArray, attributes);
        QFETCH(QList<quint32>, fields);
        const QByteArray r = "<row " + attributes + "/>";
        QTemporaryDir dir;
        const CompileResult c =
            Compiler::compile(4, project(dir, {{"ModbusM_SetAccess.xml", write ? accessFile(QByteArray(), r) : accessFile(r, QByteArray())}}));
        QVERIFY2(c.ok, qPrintable(c.message));
        const QByteArray rec = records(c);
        QCOMPARE(rec.size(), 32);
        // Offsets and widths of the eleven fields, in the order of the fields column. Together
        // with bytes 14 to 23 and byte 29, checked below, they cover all 32 bytes of a record.
        const int at[] = {0, 2, 4, 8, 9, 10, 12, 24, 28, 30, 31};
        const int width[] = {2, 2, 4, 1, 1, 2, 2, 4, 1, 1, 1};
        for (int i = 0; i < 11; ++i)
            QVERIFY2(field(rec, at[i], width[i]) == fields.at(i),
                     qPrintable(QStringLiteral("offset %1: %2").arg(at[i]).arg(field(rec, at[i], width[i]))));
        QCOMPARE(rec.mid(14, 10), QByteArray(10, '\0'));
        QCOMPARE(field(rec, 29, 1), 0u);
    }

    // "Format_SNMP" is compiled for type 18 with map type 0 only.
    void formatCodes_data()
    {
        // Read code 7 and write code 5 are the formatCodeTable codes for "Float to Int 2 bytes"
        // and "Octet String".
        QTest::addColumn<int>("type");
        QTest::addColumn<QByteArray>("mapType");
        QTest::addColumn<quint32>("readCode");
        QTest::addColumn<quint32>("writeCode");
        QTest::newRow("18 map 0") << 18 << QByteArray("0") << 7u << 5u;
        // A ParGen.xml without SNMP_MapType acts like map type 0 for type 18.
        QTest::newRow("18 map missing") << 18 << QByteArray() << 7u << 5u;
        QTest::newRow("18 map 1") << 18 << QByteArray("1") << 0u << 0u;
        QTest::newRow("30") << 30 << QByteArray("0") << 0u << 0u;
        QTest::newRow("1018") << 1018 << QByteArray("0") << 0u << 0u;
        QTest::newRow("4") << 4 << QByteArray("0") << 0u << 0u;
    }

    void formatCodes()
    {
        QFETCH(int, type);
        QFETCH(QByteArray, mapType);
        QFETCH(quint32, readCode);
        QFETCH(quint32, writeCode);
        const QByteArray common = R"(Slave_ID="1" Address="0" NPoint="1" PollTime="1" MaxError="0" Position="0" Bit="0" )";
        // The read format is written in mixed case; getting 7 shows that formats are matched
        // ignoring case.
        const QByteArray file = accessFile("<row Type=\"Input Register\" " + common + "Format_SNMP=\"float to int 2 BYTES\"/>",
                                       "<row Type=\"Coil Status\" OnChange=\"N\" " + common + "Format_SNMP=\"Octet String\"/>");
        // An empty mapType leaves the SNMP_MapType element out entirely.
        const QByteArray parGen = mapType.isEmpty() ? QByteArray("<Par_Gen/>")
                                                    : "<Par_Gen><SNMP_MapType>" + mapType + "</SNMP_MapType></Par_Gen>";
        QTemporaryDir dir;
        const CompileResult c = Compiler::compile(type, project(dir, {{"ModbusM_SetAccess.xml", file}, {"ParGen.xml", parGen}}));
        QVERIFY2(c.ok, qPrintable(c.message));
        const QByteArray bank = fileOf(c, QStringLiteral("bank.bin"));
        // The last 64 bytes of bank.bin are the two 32-byte records, read first; byte 28 of each
        // is its format.
        const QByteArray table = bank.right(64);
        QCOMPARE(field(table, 28, 1), readCode);
        QCOMPARE(field(table, 32 + 28, 1), writeCode);
    }

    void formatCodeTable()
    {
        // Each name maps to its index in this list, 0 to 9.
        const char *names[] = {"Byte", "Int 1 byte", "Int 2 bytes", "Int 4 bytes", "Int 8 bytes", "Octet String",
                               "Float to Int 1 byte", "Float to Int 2 bytes", "Float to Int 4 bytes",
                               "Float to Int 8 bytes"};
        for (int i = 0; i < 10; ++i)
            QCOMPARE(int(ModbusMasterCompileRule::formatCode(QString::fromLatin1(names[i]))), i);
        // A leading space gives 0, the code of "Byte", rather than the 1 of "Int 1 byte".
        QCOMPARE(int(ModbusMasterCompileRule::formatCode(QStringLiteral(" Int 1 byte"))), 0);
    }

    // Taken requests: Enable exactly "Y" or missing; records follow each other, reads first.
    void takenRequests()
    {
        const QByteArray common = R"(Type="Holding Register" Address="0" NPoint="1" PollTime="1" MaxError="0" Position="0")";
        // Read rows with Enable "N", with no Enable, and with "y", plus one write with Enable "Y";
        // only the second and fourth rows are taken.
        const QByteArray file = accessFile("<row Enable=\"N\" Slave_ID=\"1\" " + common + "/><row Slave_ID=\"2\" " + common
                                           + "/><row Enable=\"y\" Slave_ID=\"3\" " + common + "/>",
                                       "<row Enable=\"Y\" Slave_ID=\"4\" " + common + "/>");
        QTemporaryDir dir;
        const CompileResult c = Compiler::compile(4, project(dir, {{"ModbusM_SetAccess.xml", file}}));
        QVERIFY2(c.ok, qPrintable(c.message));
        const QByteArray rec = records(c);
        QCOMPARE(rec.size(), 64);
        // The first record is the read with Slave_ID 2, and the write with Slave_ID 4 follows it.
        QCOMPARE(field(rec, 8, 1), 2u);
        QCOMPARE(field(rec, 32 + 8, 1), 4u);
        // Code 6 is a single holding register write.
        QCOMPARE(field(rec, 32 + 9, 1), 6u);
        // The base block's count at offset 72 matches the two records.
        QCOMPARE(field(blocks(c, 4).base, 72, 4), 2u);
    }

    // At most 1024 requests, reads and writes together.
    void cap()
    {
        // 1000 reads and 30 writes make 1030 requests; the table stops at 1024.
        QByteArray reads;
        for (int i = 0; i < 1000; ++i)
            reads += R"(<row Slave_ID="1" Type="Holding Register" Address="0" NPoint="1" PollTime="1" MaxError="0" Position="0"/>)";
        QByteArray writes;
        for (int i = 0; i < 30; ++i)
            writes += R"(<row Slave_ID="9" Type="Holding Register" Address="0" NPoint="1" PollTime="1" MaxError="0" Position="0" OnChange="N"/>)";
        QTemporaryDir dir;
        const CompileResult c = Compiler::compile(4, project(dir, {{"ModbusM_SetAccess.xml", accessFile(reads, writes)}}));
        QVERIFY2(c.ok, qPrintable(c.message));
        QCOMPARE(records(c).size(), 1024 * 32);
        // All 1000 reads are kept, so records 1000 to 1023 come from the write section, whose rows
        // have Slave_ID 9.
        QCOMPARE(field(records(c), 1023 * 32 + 8, 1), 9u);
        QCOMPARE(field(blocks(c, 4).ext, 72, 4), 1024u);
    }

    // A taken request with a required value missing or not an integer stops the compile.
    void requiredValues_data()
    {
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<QString>("message");     // empty: compiles
        // A complete coil read row; each drop below removes one attribute from it.
        const QByteArray ok = R"(Slave_ID="1" Type="Coil Status" Address="0" NPoint="1" PollTime="1" MaxError="0" Position="0" Bit="0")";
        // Finds name=" and then the closing quote after the opening one, and removes that span
        // with both quotes. For example, dropping "Bit" leaves the row with its trailing space.
        // The attribute must appear in ok.
        auto drop = [&ok](const char *attribute) {
            QByteArray a = ok;
            const qsizetype at = a.indexOf(QByteArray(attribute) + "=\"");
            const qsizetype end = a.indexOf('"', a.indexOf('"', at) + 1);
            a.remove(at, end - at + 1);
            return a;
        };
        QTest::newRow("complete") << accessFile("<row " + ok + "/>", QByteArray()) << QString();
        // Each of the eight attributes is required for a coil read, Bit included, and the message
        // names row 1 of Modbus_Read.
        for (const char *a : {"Slave_ID", "Type", "Address", "NPoint", "PollTime", "MaxError", "Position", "Bit"})
            QTest::addRow("read without %s", a)
                << accessFile("<row " + drop(a) + "/>", QByteArray())
                << QStringLiteral("ModbusM_SetAccess.xml, section Modbus_Read, row 1: the attribute \"%1\" is missing.")
                       .arg(QLatin1String(a));
        // The disabled first row still counts when rows are numbered, so the bad value is reported
        // in row 2.
        QTest::newRow("write NPoint text")
            << accessFile(QByteArray(), "<row Enable=\"N\"/><row " + QByteArray(ok).replace("NPoint=\"1\"", "NPoint=\"ten\"") + "/>")
            << QStringLiteral("ModbusM_SetAccess.xml, section Modbus_Write, row 2: the attribute \"NPoint\" is not an integer: \"ten\".");
        // A register read needs no Bit.
        QTest::newRow("register without Bit")
            << accessFile("<row " + QByteArray(drop("Bit")).replace("Coil Status", "Input Register") + "/>", QByteArray()) << QString();
        // A disabled row is not checked for values.
        QTest::newRow("disabled row without values") << accessFile("<row Enable=\"N\"/>", QByteArray()) << QString();
        // Truncated XML; only the file name is required in this message.
        QTest::newRow("unreadable") << QByteArray("<EtherNetIP_to_Modbus><row") << QStringLiteral("ModbusM_SetAccess.xml");
    }

    void requiredValues()
    {
        QFETCH(QByteArray, file);
        QFETCH(QString, message);
        QTemporaryDir dir;
        const CompileResult c = Compiler::compile(4, project(dir, {{"ModbusM_SetAccess.xml", file}}));
        // An empty message means the compile must succeed.
        if (message.isEmpty()) {
            QVERIFY2(c.ok, qPrintable(c.message));
            return;
        }
        QVERIFY(!c.ok);
        // A failed compile returns no files.
        QVERIFY(c.files.isEmpty());
        // Only the unreadable case is matched by substring; every other failure must give exactly
        // the expected message.
        if (QTest::currentDataTag() == QByteArray("unreadable"))
            QVERIFY2(c.message.contains(message), qPrintable(c.message));
        else
            QCOMPARE(c.message, message);
    }

    // The SNMP trap section of the SNMP agent types, with the map type.
    void trapSection_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<QByteArray>("mapType");
        // The number of read traps expected from the fixture SNMP_Trap.xml; 0 means the section
        // stays empty.
        QTest::addColumn<int>("reads");
        // Type 18 fills the trap section only with map type 1, while types 30 and 1018 fill it
        // with map type 0. This is the reverse of formatCodes, where type 18 uses Format_SNMP only
        // with map type 0.
        QTest::newRow("18 map 1") << 18 << QByteArray("1") << 2;
        QTest::newRow("18 map 0") << 18 << QByteArray("0") << 0;
        QTest::newRow("30") << 30 << QByteArray("0") << 2;
        QTest::newRow("1018") << 1018 << QByteArray("0") << 2;
    }

    void trapSection()
    {
        QFETCH(int, type);
        QFETCH(QByteArray, mapType);
        QFETCH(int, reads);
        QByteArray parGen = TestSupport::readFile(fixture() + QStringLiteral("/ParGen.xml"));
        // This relies on the fixture holding "<SNMP_MapType>0<".
        parGen.replace("<SNMP_MapType>0<", "<SNMP_MapType>" + mapType + "<");
        QTemporaryDir dir;
        const CompileResult c = Compiler::compile(
            type, project(dir, {{"ParGen.xml", parGen},
                                {"SNMP_Trap.xml", TestSupport::readFile(fixture() + QStringLiteral("/SNMP_Trap.xml"))}}));
        QVERIFY2(c.ok, qPrintable(c.message));
        const QByteArray bank = fileOf(c, QStringLiteral("bank.bin"));
        const QByteArray base = bank.mid(SnmpTrapTable::Size, ParamBlock::Size);
        // Offset 416 of the base block holds the read trap count, and offset 420 holds 1 when
        // there is any trap.
        QCOMPARE(int(field(base, 416, 4)), reads);
        QCOMPARE(int(field(base, 420, 4)), reads ? 1 : 0);
        // Offsets 424 and 428 hold fixed values when traps exist, and 0 otherwise.
        QCOMPARE(field(base, 424, 4), reads ? 0x62000u : 0u);
        QCOMPARE(field(base, 428, 4), reads ? 0x65000u : 0u);
        // The first read trap: Position 10.
        QCOMPARE(field(bank, 0, 2), reads ? 10u : 0u);
        // Of these types only type 18 has a filled bank1.bin and a bank2.bin; type 1018's are
        // empty.
        if (type == 18) {
            const QByteArray ext = fileOf(c, QStringLiteral("bank1.bin"));
            QCOMPARE(int(field(ext, 1436, 4)), reads);
            QCOMPARE(int(field(ext, 1440, 4)), reads ? 1 : 0);
            QCOMPARE(field(ext, 1444, 4), reads ? 0x80000u : 0u);
            QCOMPARE(field(ext, 1448, 4), reads ? 0x80000u : 0u);
            // bank2.bin begins with a copy of the trap section that opens bank.bin.
            QCOMPARE(fileOf(c, QStringLiteral("bank2.bin")).left(SnmpTrapTable::Size), bank.left(SnmpTrapTable::Size));
        }
    }
};

// Runs the tests without a GUI application; the .moc include is needed because the Q_OBJECT class
// is declared in this source file.
QTEST_GUILESS_MAIN(TestCompilerModbusMaster)
#include "tst_compiler_modbusmaster.moc"
