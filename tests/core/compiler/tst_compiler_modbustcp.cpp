/*
 * Checks the binary images that Compiler::compile builds for the Modbus TCP types 11, 19, 12 and
 * 17 from a temporary project folder. Each test writes the inputs it needs (ParGen.xml,
 * ModbusTCPM_SetAccess.xml, SNMP_Trap.xml) through project() and compiles. blocks() then splits
 * the result files into a base parameter block, an extended block and an access table, and field()
 * reads values from them. The data-driven tests pair an X_data slot, which declares the columns
 * and adds the rows, with a slot X that fetches the same columns by name and type. Every compile
 * uses its own QTemporaryDir, so no state carries over between rows.
 */
#include <QDir>
#include <QTemporaryDir>
#include <QTest>

#include "core/compiler/Compiler.h"
#include "core/compiler/ImageBytes.h"
#include "core/compiler/ModbusTcpCompileRule.h"
#include "core/compiler/ParamBlock.h"
#include "core/compiler/SnmpTrapTable.h"
#include "support/TestSupport.h"

// The images of the Modbus TCP master and slave families: file sizes, every block field, the
// access records, the required values and the SNMP trap section.
namespace {

// Finds a result file by name. An absent file gives the 7-byte text "missing" rather than an empty
// array, so a comparison against an expected image still fails.
QByteArray fileOf(const CompileResult &r, const QString &name)
{
    for (const BankImage &f : r.files) {
        if (f.name == name)
            return f.bytes;
    }
    return QByteArray("missing");
}

// Reads an unsigned field of 1, 2 or 4 bytes through ImageBytes. Any width other than 1 or 2 reads
// 4 bytes. The 4-byte read is little-endian: addressBytes expects the raw bytes 02 00 00 0A at
// table offset 16, and record() reads 0x0A000002 there.
quint32 field(const QByteArray &bytes, int offset, int width)
{
    switch (width) {
    case 1: return ImageBytes::get8(bytes, offset);
    case 2: return ImageBytes::get16(bytes, offset);
    default: return ImageBytes::get32(bytes, offset);
    }
}

// Builds the path of a file in the shared modbustcp_full fixture folder under the test data
// directory.
QString fixture(const char *name)
{
    return TestSupport::dataDir() + QStringLiteral("/compiler/modbustcp_full/") + QLatin1String(name);
}

// Creates a folder named P inside dir, with an empty bin subfolder, and writes each (name, bytes)
// pair into it. Called twice on the same dir, it returns the same folder. An empty list gives a
// project with no input files, which the compiler still accepts (see sizes and withoutParGen).
QString project(QTemporaryDir &dir, const QList<QPair<QString, QByteArray>> &files)
{
    const QString folder = dir.filePath(QStringLiteral("P"));
    QDir().mkpath(folder + QStringLiteral("/bin"));
    for (const auto &[name, bytes] : files)
        TestSupport::writeFile(folder + QLatin1Char('/') + name, bytes);
    return folder;
}

QByteArray trapFile()
{
    // The trap definitions come from the Modbus master fixture folder, not from modbustcp_full.
    return TestSupport::readFile(TestSupport::dataDir() + QStringLiteral("/compiler/modbusmaster_full/SNMP_Trap.xml"));
}

// The fixture project: ParGen.xml with every key of the four types, a few requests per table.
QString fullProject(QTemporaryDir &dir, bool traps = false)
{
    // Holds only ParGen.xml and the access file. The trap file is added when traps is set; sizes()
    // uses this so that the 19 and 17 images contain a trap section.
    QList<QPair<QString, QByteArray>> files{
        {QStringLiteral("ParGen.xml"), TestSupport::readFile(fixture("ParGen.xml"))},
        {QStringLiteral("ModbusTCPM_SetAccess.xml"), TestSupport::readFile(fixture("ModbusTCPM_SetAccess.xml"))}};
    if (traps)
        files.append({QStringLiteral("SNMP_Trap.xml"), trapFile()});
    return project(dir, files);
}

// Wraps raw row XML in the read and write sections of the access file. Either argument may be
// empty, which gives a section with no rows.
QByteArray accessFile(const QByteArray &read, const QByteArray &write)
{
    return "<PROFINET_Master_to_Modbus_TCP_Master><Modbus_Read>" + read + "</Modbus_Read><Modbus_Write>" + write
           + "</Modbus_Write></PROFINET_Master_to_Modbus_TCP_Master>";
}

// base and ext are the two parameter blocks of one compile, and table holds the access records. A
// type that lacks one of these parts leaves it empty.
struct Blocks {
    QByteArray base, ext, table;
};

// Where each type keeps its blocks and its access table.
Blocks blocks(const CompileResult &r, int type)
{
    switch (type) {
    // Type 11 spreads its three parts over three files. The table is bank2.bin, the 30720-byte
    // file in sizes_data.
    case 11:
        return {fileOf(r, QStringLiteral("bank1.bin")), fileOf(r, QStringLiteral("bank3.bin")),
                fileOf(r, QStringLiteral("bank2.bin"))};
    // Type 19 packs everything into bank.bin: the SNMP trap table first, then one ParamBlock, then
    // the access table up to the end of the file. It has no extended block.
    case 19: {
        const QByteArray bank = fileOf(r, QStringLiteral("bank.bin"));
        return {bank.mid(SnmpTrapTable::Size, ParamBlock::Size), {},
                bank.mid(SnmpTrapTable::Size + ParamBlock::Size)};
    }
    // Type 12 has no access table, so table stays empty.
    case 12:
        return {fileOf(r, QStringLiteral("bank.bin")), fileOf(r, QStringLiteral("bank1.bin")), {}};
    // Type 17: bank.bin holds the base block followed by the trap table, which trapSection reads
    // from ParamBlock::Size on. So only the first ParamBlock::Size bytes are taken as the base
    // block.
    default:
        return {fileOf(r, QStringLiteral("bank.bin")).left(ParamBlock::Size), fileOf(r, QStringLiteral("bank1.bin")), {}};
    }
}

// Builds the expected fixed-width text field: the string is cut to width and padded with zero
// bytes. For example, the 26-character "station-a-with-a-long-name" becomes "station-a-with-a" at
// width 16 and gains 6 zero bytes at width 32.
QByteArray text(const char *s, int width)
{
    QByteArray b(s);
    b = b.left(width);
    b.append(QByteArray(width - b.size(), '\0'));
    return b;
}

// One expected field. ext picks the extended block over the base one; then come the byte offset,
// the width in bytes and the value as field() reads it.
struct F {
    bool ext;
    int offset, width;
    quint32 value;
};

// Adds one row per field, tagged by type, block and offset, for example "11 base 40". The pushed
// values follow the five columns shared by blockFields_data and withoutParGen_data.
void addFields(int type, const QList<F> &list)
{
    for (const F &f : list)
        QTest::addRow("%d %s %d", type, f.ext ? "ext" : "base", f.offset) << type << f.ext << f.offset << f.width << f.value;
}

// The record fields in order: position, bit, poll, slave, code, address, npoint, port, ip,
// max error, format, data bytes, flags.
const int kAt[] = {0, 2, 4, 8, 9, 10, 12, 14, 16, 24, 28, 30, 31};
// kAt and kWidth pair up by index and cover 27 of the 32 bytes of a record. The bytes left over,
// 20..23 and 29, are the ones record() checks are zero.
const int kWidth[] = {2, 2, 4, 1, 1, 2, 2, 2, 4, 4, 1, 1, 1};

} // namespace

// Qt Test runs each private slot as one test function. A slot named X_data supplies the rows for
// slot X, which reads them with QFETCH.
class TestCompilerModbusTcp : public QObject {
    Q_OBJECT

private slots:
    // Gives the expected file names, in output order, and their byte sizes for each type. Type 17
    // writes four files, and sizes() checks that bank1_K64.bin is a byte copy of bank1.bin.
    void sizes_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<QStringList>("names");
        QTest::addColumn<QList<int>>("sizes");
        QTest::newRow("11") << 11 << QStringList{"bank1.bin", "bank2.bin", "bank3.bin"} << QList<int>{2048, 30720, 2048};
        QTest::newRow("19") << 19 << QStringList{"bank.bin"} << QList<int>{57344};
        QTest::newRow("12") << 12 << QStringList{"bank.bin", "bank1.bin"} << QList<int>{2048, 2048};
        QTest::newRow("17") << 17 << QStringList{"bank.bin", "bank1.bin", "bank1_K64.bin", "bank2_K64.bin"}
                            << QList<int>{26624, 2048, 2048, 24576};
    }

    // Empty and fixture projects: the files and their sizes, every block's checksum, the
    // same bytes on a second compile.
    void sizes()
    {
        QFETCH(int, type);
        QFETCH(QStringList, names);
        QFETCH(QList<int>, sizes);
        // The empty and full projects need separate directories, because project() always uses the
        // same P subfolder.
        QTemporaryDir emptyDir, fullDir;
        const QString full = fullProject(fullDir, true);
        // The full project includes SNMP_Trap.xml. Both this project and the one with no inputs
        // must give the same file list and sizes.
        for (const QString &folder : {project(emptyDir, {}), full}) {
            const CompileResult r = Compiler::compile(type, folder);
            QVERIFY2(r.ok, qPrintable(r.message));
            QStringList got;
            for (const BankImage &f : r.files)
                got << f.name;
            // Order matters, because the sizes list is matched by index.
            QCOMPARE(got, names);
            for (int i = 0; i < names.size(); ++i)
                QCOMPARE(int(r.files.at(i).bytes.size()), sizes.at(i));
            const Blocks b = blocks(r, type);
            // Each block keeps its checksum in a 4-byte field at ParamBlock::ChecksumOffset. Type
            // 19 has no extended block and skips it as empty.
            for (const QByteArray &block : {b.base, b.ext}) {
                if (!block.isEmpty())
                    QCOMPARE(field(block, ParamBlock::ChecksumOffset, 4), ParamBlock::checksum(block));
            }
            if (type == 17)
                QCOMPARE(fileOf(r, QStringLiteral("bank1_K64.bin")), fileOf(r, QStringLiteral("bank1.bin")));
            // A second compile of the same folder must give byte-identical files.
            const CompileResult again = Compiler::compile(type, folder);
            QCOMPARE(again.files.size(), r.files.size());
            for (int i = 0; i < r.files.size(); ++i)
                QCOMPARE(again.files.at(i).bytes, r.files.at(i).bytes);
        }
    }

    // Every block field of each type from the fixture's ParGen.xml.
    void blockFields_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<bool>("extended");
        QTest::addColumn<int>("offset");
        QTest::addColumn<int>("width");
        QTest::addColumn<quint32>("value");
        // PROFINET 10.1.2.3 / 255.255.0.0 / 10.1.2.254; master side 172.16.1.9 /
        // 255.255.255.128 / 172.16.1.1; slave side 172.20.0.7 / 255.255.0.0 / no gateway.
        const quint32 pnIp = 0x0302010A, pnMask = 0x0000FFFF, pnGat = 0xFE02010A;
        const quint32 mIp = 0x090110AC, mMask = 0x80FFFFFF, mGat = 0x010110AC;
        // A gateway of all ones stands for the slave side having no gateway.
        const quint32 sIp = 0x070014AC, sMask = 0x0000FFFF, sGat = 0xFFFFFFFF;
        // Type 11: the extended block repeats the PROFINET settings at the same offsets, but it
        // keeps the master-side address at 388 instead of 304 and the value 21 at 384 instead of
        // 300. The fields 76 and 196 hold 0x58000 in the base block and 0x80000 in the extended
        // one.
        addFields(11, {{false, 40, 4, pnIp}, {false, 44, 4, pnMask}, {false, 48, 4, pnGat}, {false, 52, 2, 5000},
                       {false, 96, 1, 0}, {false, 97, 1, 0}, {false, 98, 1, 0}, {false, 99, 1, 0},
                       {false, 76, 4, 0x58000}, {false, 196, 4, 0x58000}, {false, 104, 2, 0},
                       {false, 304, 4, mIp}, {false, 308, 4, mMask}, {false, 312, 4, mGat}, {false, 32, 4, 2500},
                       {false, 36, 4, 50}, {false, 116, 4, 300}, {false, 120, 4, 400}, {false, 300, 2, 21},
                       {false, 72, 4, 5}, {false, 432, 4, 0}, {false, 440, 4, 0},
                       {true, 40, 4, pnIp}, {true, 44, 4, pnMask}, {true, 48, 4, pnGat}, {true, 52, 2, 5000},
                       {true, 96, 1, 0}, {true, 97, 1, 0}, {true, 99, 1, 0}, {true, 76, 4, 0x80000},
                       {true, 196, 4, 0x80000}, {true, 104, 2, 0}, {true, 388, 4, mIp}, {true, 392, 4, mMask},
                       {true, 396, 4, mGat}, {true, 32, 4, 2500}, {true, 36, 4, 50}, {true, 116, 4, 300},
                       {true, 120, 4, 400}, {true, 384, 2, 21}, {true, 72, 4, 5}, {true, 1452, 4, 0}, {true, 80, 4, 0}});
        // Type 19 has only a base block. Fields 116 and 120 are 1024 here whatever ParGen.xml says
        // (see areaSizes), and field 96 is 3.
        addFields(19, {{false, 40, 4, pnIp}, {false, 44, 4, pnMask}, {false, 48, 4, pnGat}, {false, 52, 2, 10000},
                       {false, 96, 1, 3}, {false, 97, 1, 0}, {false, 98, 1, 0}, {false, 99, 1, 0},
                       {false, 76, 4, 0x68800}, {false, 196, 4, 0x68800}, {false, 104, 2, 0},
                       {false, 304, 4, mIp}, {false, 308, 4, mMask}, {false, 312, 4, mGat}, {false, 32, 4, 2500},
                       {false, 36, 4, 50}, {false, 116, 4, 1024}, {false, 120, 4, 1024}, {false, 300, 2, 0},
                       {false, 72, 4, 5}, {false, 432, 4, 0x2B5}, {false, 680, 4, 0}});
        // Type 12 (slave side): field 96 is 66 in both blocks. Extended 97 holds 0x40, the bit
        // that slaveOptions shows being cleared by reading input registers.
        addFields(12, {{false, 40, 4, pnIp}, {false, 44, 4, pnMask}, {false, 48, 4, pnGat}, {false, 52, 2, 5000},
                       {false, 96, 1, 66}, {false, 97, 1, 0}, {false, 98, 1, 0}, {false, 99, 1, 0},
                       {false, 104, 2, 0}, {false, 304, 4, sIp}, {false, 308, 4, sMask}, {false, 312, 4, sGat},
                       {false, 54, 2, 1502}, {false, 58, 2, 0}, {false, 116, 4, 200}, {false, 120, 4, 100},
                       {false, 300, 2, 0}, {false, 72, 4, 0}, {false, 76, 4, 0}, {false, 432, 4, 0},
                       {true, 40, 4, pnIp}, {true, 52, 2, 5000}, {true, 96, 1, 66}, {true, 97, 1, 0x40},
                       {true, 99, 1, 0}, {true, 104, 2, 0}, {true, 388, 4, sIp}, {true, 392, 4, sMask},
                       {true, 396, 4, sGat}, {true, 54, 2, 1502}, {true, 116, 4, 200}, {true, 120, 4, 100},
                       {true, 384, 2, 0}, {true, 1452, 4, 0}});
        // Type 17: base 97 and extended 97 carry the 0x08 that slaveOptions ties to
        // Modbus_TCP_Slave_SWAPBYTES, and extended 97 also keeps 0x40. The value 0x2B5 appears at
        // both base 432 and extended 1452.
        addFields(17, {{false, 40, 4, pnIp}, {false, 44, 4, pnMask}, {false, 48, 4, pnGat}, {false, 52, 2, 10000},
                       {false, 96, 1, 0}, {false, 97, 1, 0x08}, {false, 98, 1, 0}, {false, 99, 1, 0},
                       {false, 104, 2, 0}, {false, 304, 4, sIp}, {false, 308, 4, sMask}, {false, 312, 4, sGat},
                       {false, 54, 2, 1502}, {false, 58, 2, 0}, {false, 116, 4, 1024}, {false, 120, 4, 1024},
                       {false, 300, 2, 0}, {false, 432, 4, 0x2B5}, {false, 680, 4, 0},
                       {true, 40, 4, pnIp}, {true, 52, 2, 10000}, {true, 96, 1, 0}, {true, 97, 1, 0x48},
                       {true, 99, 1, 0}, {true, 104, 2, 0}, {true, 388, 4, sIp}, {true, 392, 4, sMask},
                       {true, 396, 4, sGat}, {true, 54, 2, 1502}, {true, 116, 4, 1024}, {true, 120, 4, 1024},
                       {true, 384, 2, 0}, {true, 1452, 4, 0x2B5}, {true, 1396, 4, 0}, {true, 1012, 4, 0}});
    }

    void blockFields()
    {
        QFETCH(int, type);
        QFETCH(bool, extended);
        QFETCH(int, offset);
        QFETCH(int, width);
        QFETCH(quint32, value);
        QTemporaryDir dir;
        // Compiles the fixture without SNMP_Trap.xml, once per row.
        const CompileResult r = Compiler::compile(type, fullProject(dir));
        QVERIFY2(r.ok, qPrintable(r.message));
        const Blocks b = blocks(r, type);
        // Rows only name the block; the test picks it here.
        QCOMPARE(field(extended ? b.ext : b.base, offset, width), value);
    }

    // The texts: the PROFINET station name on 11 and 12, the SNMP agent's fields on 19 and 17
    // (17 also in its extended block, its name of station at 80..95).
    void blockTexts()
    {
        for (int type : {11, 12}) {
            QTemporaryDir dir;
            const Blocks b = blocks(Compiler::compile(type, fullProject(dir)), type);
            // Types 11 and 12 keep the station name in 32-byte fields at base 680 and extended
            // 1012. They leave base 432..539, where 19 and 17 keep their SNMP texts, all zero.
            QCOMPARE(b.base.mid(680, 32), text("station-a-with-a-long-name", 32));
            QCOMPARE(b.ext.mid(1012, 32), text("station-a-with-a-long-name", 32));
            QCOMPARE(b.base.mid(432, 108), QByteArray(108, '\0'));
        }
        for (int type : {19, 17}) {
            QTemporaryDir dir;
            const Blocks b = blocks(Compiler::compile(type, fullProject(dir)), type);
            // On 19 and 17 the name field is 16 bytes, so the long name is cut to
            // "station-a-with-a". The six fields run without gaps from 440 to 539: 16, 16, 16, 20,
            // 16 and 16 bytes.
            QCOMPARE(b.base.mid(440, 16), text("station-a-with-a-long-name", 16));
            QCOMPARE(b.base.mid(456, 16), text("contact1", 16));
            QCOMPARE(b.base.mid(472, 16), text("loc1", 16));
            QCOMPARE(b.base.mid(488, 20), text("user1", 20));
            QCOMPARE(b.base.mid(508, 16), text("authpass", 16));
            QCOMPARE(b.base.mid(524, 16), text("privpass", 16));
            // These types leave the 32-byte name field at base 680 unused.
            QCOMPARE(b.base.mid(680, 32), QByteArray(32, '\0'));
        }
        QTemporaryDir dir;
        // Type 17 also copies the SNMP texts into its extended block, at other offsets, while
        // extended 1396 stays zero.
        const Blocks b = blocks(Compiler::compile(17, fullProject(dir)), 17);
        QCOMPARE(b.ext.mid(80, 16), text("station-a-with-a-long-name", 16));
        QCOMPARE(b.ext.mid(1396, 16), QByteArray(16, '\0'));
        QCOMPARE(b.ext.mid(1456, 20), text("user1", 20));
        QCOMPARE(b.ext.mid(1476, 16), text("authpass", 16));
        QCOMPARE(b.ext.mid(1492, 16), text("privpass", 16));
        QCOMPARE(b.ext.mid(1856, 16), text("contact1", 16));
        QCOMPARE(b.ext.mid(1872, 16), text("loc1", 16));

        // A hexadecimal privacy key longer than its field is cut to 16 bytes.
        QByteArray parGen = TestSupport::readFile(fixture("ParGen.xml"));
        // Sets the hex flag for the privacy key. Both replace patterns rely on the fixture holding
        // 0 and "privpass".
        parGen.replace("<SNMP_VER3_PRIVACY_HEX>0<", "<SNMP_VER3_PRIVACY_HEX>1<");
        // Forty hexadecimal digits make twenty bytes of 0xA1, four more than the field holds.
        parGen.replace(">privpass<", ">" + QByteArray("A1").repeated(20) + "<");
        for (int type : {19, 17}) {
            QTemporaryDir hex;
            // This project holds only ParGen.xml, with no access file.
            const Blocks h = blocks(Compiler::compile(type, project(hex, {{"ParGen.xml", parGen}})), type);
            QCOMPARE(h.base.mid(524, 16), QByteArray(16, char(0xA1)));
            // The four bytes after the field stay zero, so the cut key does not spill into base
            // 540.
            QCOMPARE(h.base.mid(540, 4), QByteArray(4, '\0'));
            if (type == 17)
                QCOMPARE(h.ext.mid(1492, 16), QByteArray(16, char(0xA1)));
        }
    }

    // Without ParGen.xml: the constants of the rules.
    void withoutParGen_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<bool>("extended");
        QTest::addColumn<int>("offset");
        QTest::addColumn<int>("width");
        QTest::addColumn<quint32>("value");
        // With no access file either, the record count at base 72 is 0.
        addFields(11, {{false, 52, 2, 5000}, {false, 96, 1, 0}, {false, 76, 4, 0x58000}, {false, 196, 4, 0x58000},
                       {true, 76, 4, 0x80000}, {true, 196, 4, 0x80000}, {false, 104, 2, 0}, {false, 72, 4, 0}});
        // With no trap file, the read trap count at 416 (see trapSection) is 0.
        addFields(19, {{false, 52, 2, 10000}, {false, 96, 1, 3}, {false, 76, 4, 0x68800}, {false, 196, 4, 0x68800},
                       {false, 116, 4, 1024}, {false, 120, 4, 1024}, {false, 432, 4, 0}, {false, 416, 4, 0}});
        // Without ParGen.xml, type 12 stores 10001 at 54. slaveOptions, whose ParGen.xml exists
        // but lacks the port key, gets 502 instead. So a missing file and a missing key give
        // different defaults.
        addFields(12, {{false, 96, 1, 66}, {true, 96, 1, 66}, {true, 97, 1, 0x40}, {false, 54, 2, 10001}});
        // Type 17 without ParGen.xml: base 97 is 0 while extended 97 holds 0x40. Both blocks store
        // 1024 at 116 and 120, and extended 80 is zero.
        addFields(17, {{false, 96, 1, 0}, {true, 97, 1, 0x40}, {false, 97, 1, 0}, {false, 116, 4, 1024},
                       {false, 120, 4, 1024}, {true, 116, 4, 1024}, {true, 120, 4, 1024}, {true, 80, 4, 0}});
    }

    void withoutParGen()
    {
        QFETCH(int, type);
        QFETCH(bool, extended);
        QFETCH(int, offset);
        QFETCH(int, width);
        QFETCH(quint32, value);
        QTemporaryDir dir;
        // Uses an empty project. The compile must still succeed and fill in the rule's constants.
        const CompileResult r = Compiler::compile(type, project(dir, {}));
        QVERIFY2(r.ok, qPrintable(r.message));
        const Blocks b = blocks(r, type);
        QCOMPARE(field(extended ? b.ext : b.base, offset, width), value);
    }

    // The slave options: read input registers clears extended 0x40 and sets base 58 bit 0;
    // swapping bytes adds 0x08 on the SNMP agent type only.
    void slaveOptions_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<QByteArray>("inputRegisters");
        QTest::addColumn<QByteArray>("swap");
        QTest::addColumn<quint32>("base58");
        QTest::addColumn<quint32>("base97");
        QTest::addColumn<quint32>("ext97");
        // The rows for type 12 show that swapping has no effect there: base 97 stays 0 even with
        // swap set to 1.
        QTest::newRow("12 input registers") << 12 << QByteArray("1") << QByteArray("1") << 1u << 0u << 0u;
        QTest::newRow("12 none") << 12 << QByteArray("0") << QByteArray("1") << 0u << 0u << 0x40u;
        QTest::newRow("17 both") << 17 << QByteArray("1") << QByteArray("1") << 1u << 8u << 8u;
        QTest::newRow("17 swap only") << 17 << QByteArray("0") << QByteArray("1") << 0u << 8u << 0x48u;
        // " 1" with a leading space is not taken as set, so neither option shows. Compare
        // OnChange=" y " in record_data, which is accepted.
        QTest::newRow("17 neither") << 17 << QByteArray("0") << QByteArray(" 1") << 0u << 0u << 0x40u;
    }

    void slaveOptions()
    {
        QFETCH(int, type);
        QFETCH(QByteArray, inputRegisters);
        QFETCH(QByteArray, swap);
        QFETCH(quint32, base58);
        QFETCH(quint32, base97);
        QFETCH(quint32, ext97);
        // A minimal ParGen.xml with only the two slave keys, so every other value takes its
        // default.
        const QByteArray parGen = "<Par_Gen><Modbus_TCP_Slave_READ_INPUT_REG>" + inputRegisters
                                  + "</Modbus_TCP_Slave_READ_INPUT_REG><Modbus_TCP_Slave_SWAPBYTES>" + swap
                                  + "</Modbus_TCP_Slave_SWAPBYTES></Par_Gen>";
        QTemporaryDir dir;
        const CompileResult r = Compiler::compile(type, project(dir, {{"ParGen.xml", parGen}}));
        QVERIFY2(r.ok, qPrintable(r.message));
        const Blocks b = blocks(r, type);
        QCOMPARE(field(b.base, 58, 2), base58);
        QCOMPARE(field(b.base, 97, 1), base97);
        QCOMPARE(field(b.ext, 97, 1), ext97);
        // The defaults of the missing keys: port 502, Modbus TCP side 192.168.0.5 / 255.255.255.0,
        // no gateway.
        QCOMPARE(field(b.base, 54, 2), 502u);
        QCOMPARE(field(b.base, 304, 4), 0x0500A8C0u);
        QCOMPARE(field(b.base, 308, 4), 0x00FFFFFFu);
        QCOMPARE(field(b.base, 312, 4), 0xFFFFFFFFu);
    }

    // Area sizes of the PROFINET types: outside 1..1439 or not a number they count as missing.
    void areaSizes_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<QByteArray>("in");
        QTest::addColumn<QByteArray>("out");
        QTest::addColumn<quint32>("size116");
        QTest::addColumn<quint32>("size120");
        // 1 and 1439 are the ends of the accepted range and are stored as given.
        QTest::newRow("11 set") << 11 << QByteArray("1") << QByteArray("1439") << 1u << 1439u;
        // 1440 and 0 lie outside the range, so both fall back to 512.
        QTest::newRow("11 outside") << 11 << QByteArray("1440") << QByteArray("0") << 512u << 512u;
        // A non-numeric value and an empty value also fall back to 512.
        QTest::newRow("11 text") << 11 << QByteArray("abc") << QByteArray("") << 512u << 512u;
        // Each size falls back on its own: 100 is kept while -5 becomes 512.
        QTest::newRow("12 set") << 12 << QByteArray("100") << QByteArray("-5") << 100u << 512u;
        // Type 19 ignores both keys and always stores 1024.
        QTest::newRow("19 fixed") << 19 << QByteArray("100") << QByteArray("100") << 1024u << 1024u;
    }

    void areaSizes()
    {
        QFETCH(int, type);
        QFETCH(QByteArray, in);
        QFETCH(QByteArray, out);
        QFETCH(quint32, size116);
        QFETCH(quint32, size120);
        // The key prefix depends on the side: slave keys for 12 and master keys otherwise,
        // including 19, where the keys are ignored.
        const QByteArray prefix = type == 12 ? "MODBUS_TCP_Slave_NB_" : "MODBUS_TCP_MASTER_NB_";
        const QByteArray parGen = "<Par_Gen><" + prefix + "IN>" + in + "</" + prefix + "IN><" + prefix + "OUT>" + out
                                  + "</" + prefix + "OUT></Par_Gen>";
        QTemporaryDir dir;
        const Blocks b = blocks(Compiler::compile(type, project(dir, {{"ParGen.xml", parGen}})), type);
        QCOMPARE(field(b.base, 116, 4), size116);
        QCOMPARE(field(b.base, 120, 4), size120);
    }

    // One request per case, compiled for type 11: every field of its record.
    void record_data()
    {
        QTest::addColumn<bool>("write");
        QTest::addColumn<QByteArray>("attributes");
        QTest::addColumn<QList<quint32>>("fields");
        // Builds a row from fixed values (Slave_ID 7, Address 513, PollTime 100000, MaxError
        // 70000, Position 300) plus the varying parts. The expected fields follow the order of
        // kAt, and the format at index 10 is always 0 on type 11.
        auto row = [](const char *name, bool write, const char *type, int nPoint, const char *extra, quint32 code,
                      quint32 bit, quint32 port, quint32 ip, quint32 bytes, quint32 flags) {
            const QByteArray a = QByteArray("Slave_ID=\"7\" Type=\"") + type + "\" Address=\"513\" NPoint=\""
                                 + QByteArray::number(nPoint) + "\" PollTime=\"100000\" MaxError=\"70000\" Position=\"300\" "
                                 + extra;
            QTest::newRow(name) << write << a
                                << QList<quint32>{300, bit, 100000, 7, code, 513, quint32(nPoint), port, ip, 70000, 0,
                                                  bytes, flags};
        };
        const quint32 ipValue = 0xC0A80014;
        // Read codes are: coil 1, input status 2, holding register 3, input register 4. Type names
        // match regardless of case and surrounding spaces. Registers take 2 bytes per point, so 3
        // points give 6 bytes. A missing Port gives 502.
        row("read without port", false, "INPUT REGISTER", 3, "IP_Address=\"10.0.0.2\"", 4, 0, 502, 0x0A000002, 6, 0);
        // An empty Port also gives 502.
        row("read empty port", false, "Input Register", 3, "IP_Address=\"10.0.0.2\" Port=\"\"", 4, 0, 502, 0x0A000002, 6, 0);
        // A non-numeric Port also gives 502.
        row("read port text", false, "Input Register", 3, "IP_Address=\"10.0.0.2\" Port=\"http\"", 4, 0, 502, 0x0A000002, 6, 0);
        // Coils pack 8 points per byte, rounded up, so 10 points need 2 bytes. Bit is stored as
        // given.
        row("read coil", false, "Coil Status", 10, "IP_Address=\"192.168.0.20\" Port=\"1502\" Bit=\"3\"", 1, 3, 1502, ipValue, 2, 0);
        // Port 0 is kept as 0 rather than replaced by 502, and 16 status points fill exactly 2
        // bytes.
        row("read input status", false, " input status ", 16, "IP_Address=\"255.255.255.255\" Port=\"0\" Bit=\"0\"", 2, 0, 0,
            0xFFFFFFFF, 2, 0);
        row("read holding", false, "HOLDING REGISTER", 10, "IP_Address=\"192.168.0.20\" Port=\"1502\" Bit=\"5\"", 3, 5, 1502,
            ipValue, 20, 0);
        // An empty Bit on a register is stored as 0.
        row("read holding empty bit", false, "Holding Register", 10, "IP_Address=\"192.168.0.20\" Port=\"1502\" Bit=\"\"",
            3, 0, 1502, ipValue, 20, 0);
        // A non-numeric Bit on a register is also stored as 0.
        row("read holding bit text", false, "Holding Register", 10, "IP_Address=\"192.168.0.20\" Port=\"1502\" Bit=\"x\"",
            3, 0, 1502, ipValue, 20, 0);
        // An unknown type gets code 0 and 2 bytes per point. 200 points give 400 bytes, and the
        // 1-byte field keeps the low byte: 400 - 256 = 144.
        row("read unknown type", false, "Something", 200, "IP_Address=\"192.168.0.20\" Port=\"1502\"", 0, 0, 1502, ipValue,
            144, 0);
        // On a read, Swap and Swap_Word together set 0x0C, and OnChange adds nothing.
        row("read swaps", false, "Holding Register", 2,
            "IP_Address=\"192.168.0.20\" Port=\"1502\" Swap=\"Y\" Swap_Word=\"Y\" OnChange=\"Y\"", 3, 0, 1502, ipValue, 4, 0x0C);
        // Write codes are: one coil 5, several coils or Force_F16="Y" 15; one register 6, several
        // registers or forced 16.
        row("write coil single", true, "Coil Status", 1, "IP_Address=\"192.168.0.20\" Port=\"1502\" Bit=\"6\"", 5, 6, 1502,
            ipValue, 1, 0);
        // The lower-case type name still matches, and forcing turns the single coil's 5 into 15.
        row("write coil forced", true, "coil status", 1,
            "IP_Address=\"192.168.0.20\" Port=\"1502\" Bit=\"6\" Force_F16=\"Y\"", 15, 6, 1502, ipValue, 1, 0);
        // 9 coils need 2 bytes and take code 15.
        row("write coils", true, "Coil Status", 9, "IP_Address=\"192.168.0.20\" Port=\"1502\" Bit=\"0\"", 15, 0, 1502,
            ipValue, 2, 0);
        row("write holding single", true, "Holding Register", 1, "IP_Address=\"192.168.0.20\" Port=\"1502\"", 6, 0, 1502,
            ipValue, 2, 0);
        row("write holding forced", true, "Holding Register", 1,
            "IP_Address=\"192.168.0.20\" Port=\"1502\" Force_F16=\"Y\"", 16, 0, 1502, ipValue, 2, 0);
        // On a write, OnChange (here " y ", trimmed and lower case) adds 0x01 to the swap flags,
        // giving 0x0D.
        row("write holdings on change", true, "Holding Register", 4,
            "IP_Address=\"192.168.0.20\" Port=\"1502\" OnChange=\" y \" Swap=\"Y\" Swap_Word=\"Y\"", 16, 0, 1502, ipValue, 8,
            0x0D);
        // Input status has no write code, so the code is 0, and its 3 points count 2 bytes each, 6
        // in all.
        row("write input status", true, "Input Status", 3, "IP_Address=\"192.168.0.20\" Port=\"1502\" Bit=\"2\"", 0, 2,
            1502, ipValue, 6, 0);
    }

    void record()
    {
        QFETCH(bool, write);
        QFETCH(QByteArray, attributes);
        QFETCH(QList<quint32>, fields);
        // Each row is one self-closing row element.
        const QByteArray r = "<row " + attributes + "/>";
        QTemporaryDir dir;
        const CompileResult c = Compiler::compile(
            11, project(dir, {{"ModbusTCPM_SetAccess.xml", write ? accessFile(QByteArray(), r) : accessFile(r, QByteArray())}}));
        QVERIFY2(c.ok, qPrintable(c.message));
        const QByteArray table = blocks(c, 11).table;
        QCOMPARE(table.size(), ModbusTcpCompileRule::TableSize);
        // On a mismatch, the message names the offset and the value read.
        for (int i = 0; i < 13; ++i)
            QVERIFY2(field(table, kAt[i], kWidth[i]) == fields.at(i),
                     qPrintable(QStringLiteral("offset %1: %2").arg(kAt[i]).arg(field(table, kAt[i], kWidth[i]))));
        // The unused bytes 20..23 and 29 stay zero.
        QCOMPARE(table.mid(20, 4), QByteArray(4, '\0'));
        QCOMPARE(field(table, 29, 1), 0u);
        // The rest of the table is zero.
        QCOMPARE(table.mid(32), QByteArray(ModbusTcpCompileRule::TableSize - 32, '\0'));
        // Base 72 holds the record count, here 1.
        QCOMPARE(field(blocks(c, 11).base, 72, 4), 1u);
    }

    // The edge case of the read row: 10.0.0.2 stored as the bytes 2, 0, 0, 10.
    void addressBytes()
    {
        QTemporaryDir dir;
        // An input register with an empty Bit and no Port.
        const QByteArray row =
            R"(<row IP_Address="10.0.0.2" Slave_ID="1" Type="INPUT REGISTER" Address="0" NPoint="3" PollTime="1" MaxError="0" Position="0" Bit=""/>)";
        const CompileResult c = Compiler::compile(11, project(dir, {{"ModbusTCPM_SetAccess.xml", accessFile(row, {})}}));
        QVERIFY2(c.ok, qPrintable(c.message));
        const QByteArray table = blocks(c, 11).table;
        // The raw bytes show the address stored with its last octet first.
        QCOMPARE(table.mid(16, 4), QByteArray("\x02\x00\x00\x0A", 4));
        // Port falls back to 502, the code is 4 and 3 registers take 6 bytes.
        QCOMPARE(field(table, 14, 2), 502u);
        QCOMPARE(field(table, 9, 1), 4u);
        QCOMPARE(field(table, 30, 1), 6u);
    }

    // The fixture's requests on type 19: the format codes with map type 0 only.
    void formatCodes_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<QByteArray>("mapType");     // empty: the key is missing
        QTest::addColumn<QList<quint32>>("codes");
        // With map type 0, type 19 gives the five fixture records the formats 2, 0, 8, 3, 0.
        QTest::newRow("19 map 0") << 19 << QByteArray("0") << QList<quint32>{2, 0, 8, 3, 0};
        // Removing the map type key gives the same formats as map type 0.
        QTest::newRow("19 map missing") << 19 << QByteArray() << QList<quint32>{2, 0, 8, 3, 0};
        // Map type 1 leaves every format 0, and type 11 never writes them.
        QTest::newRow("19 map 1") << 19 << QByteArray("1") << QList<quint32>{0, 0, 0, 0, 0};
        QTest::newRow("11") << 11 << QByteArray("0") << QList<quint32>{0, 0, 0, 0, 0};
    }

    void formatCodes()
    {
        QFETCH(int, type);
        QFETCH(QByteArray, mapType);
        QFETCH(QList<quint32>, codes);
        QByteArray parGen = TestSupport::readFile(fixture("ParGen.xml"));
        // When mapType is empty, the whole element is removed, which tests the default of the
        // missing key.
        parGen.replace("<SNMP_MapType>0</SNMP_MapType>", mapType.isEmpty() ? QByteArray() : "<SNMP_MapType>" + mapType + "</SNMP_MapType>");
        QTemporaryDir dir;
        const CompileResult c = Compiler::compile(
            type, project(dir, {{"ParGen.xml", parGen},
                                {"ModbusTCPM_SetAccess.xml", TestSupport::readFile(fixture("ModbusTCPM_SetAccess.xml"))}}));
        QVERIFY2(c.ok, qPrintable(c.message));
        const QByteArray table = blocks(c, type).table;
        for (int i = 0; i < codes.size(); ++i)
            QCOMPARE(field(table, i * 32 + 28, 1), codes.at(i));
        // The fixture's records in order: reads then writes, by their slave IDs and codes.
        const quint32 slaves[] = {1, 255, 0, 1, 9};
        const quint32 functions[] = {3, 1, 4, 16, 5};
        for (int i = 0; i < 5; ++i) {
            // Slave_ID at byte 8 and code at byte 9 identify each record, showing the fixture's
            // order.
            QCOMPARE(field(table, i * 32 + 8, 1), slaves[i]);
            QCOMPARE(field(table, i * 32 + 9, 1), functions[i]);
        }
        // The fifth record, a single-coil write (code 5), has Bit 5 at byte 2.
        QCOMPARE(field(table, 4 * 32 + 2, 2), 5u);      // the write coil's Bit
        QCOMPARE(field(table, 1 * 32 + 14, 2), 1502u);
    }

    // At most 960 records, reads and writes together.
    void cap()
    {
        QByteArray reads, writes;
        const QByteArray common = R"(Type="Holding Register" Address="0" NPoint="1" PollTime="1" MaxError="0" Position="0")";
        // 950 reads and 20 writes make 970 rows, more than the 960 allowed.
        for (int i = 0; i < 950; ++i)
            reads += "<row IP_Address=\"1.2.3.4\" Slave_ID=\"1\" " + common + "/>";
        for (int i = 0; i < 20; ++i)
            writes += "<row IP_Address=\"1.2.3.5\" Slave_ID=\"9\" OnChange=\"N\" " + common + "/>";
        QTemporaryDir dir;
        const CompileResult c = Compiler::compile(11, project(dir, {{"ModbusTCPM_SetAccess.xml", accessFile(reads, writes)}}));
        QVERIFY2(c.ok, qPrintable(c.message));
        const Blocks b = blocks(c, 11);
        QCOMPARE(b.table.size(), ModbusTcpCompileRule::TableSize);
        // Record 959, the last one kept, has Slave_ID 9. So reads come first, and only the first
        // 10 writes fit.
        QCOMPARE(field(b.table, 959 * 32 + 8, 1), 9u);
        // Both blocks store the capped count, 960, not 970.
        QCOMPARE(field(b.base, 72, 4), 960u);
        QCOMPARE(field(b.ext, 72, 4), 960u);
    }

    // A row with a required value missing or unusable stops the compile: no file.
    void requiredValues_data()
    {
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<QString>("message");     // empty: compiles
        const QByteArray ok =
            R"(IP_Address="192.168.0.20" Slave_ID="1" Type="Coil Status" Address="0" NPoint="1" PollTime="1" MaxError="0" Position="0" Bit="0")";
        // Removes one attribute with its value. It finds ' name="', then the closing quote after
        // the opening one, and cuts up to and including it. The added leading space lets the first
        // attribute, IP_Address, be found the same way. For example, drop("Slave_ID") removes '
        // Slave_ID="1"'.
        auto drop = [&ok](const char *attribute) {
            QByteArray a = " " + ok;
            const qsizetype at = a.indexOf(" " + QByteArray(attribute) + "=\"");
            const qsizetype end = a.indexOf('"', a.indexOf('"', at) + 1);
            a.remove(at, end - at + 1);
            return a;
        };
        // Messages name the file, the section and the row's 1-based number within that section.
        const QString where = QStringLiteral("ModbusTCPM_SetAccess.xml, section Modbus_Read, row 1: ");
        QTest::newRow("complete") << accessFile("<row " + ok + "/>", QByteArray()) << QString();
        for (const char *a : {"IP_Address", "Slave_ID", "Type", "Address", "NPoint", "PollTime", "MaxError", "Position", "Bit"})
            QTest::addRow("read without %s", a) << accessFile("<row " + drop(a) + "/>", QByteArray())
                                                << where + QStringLiteral("the attribute \"%1\" is missing.").arg(QLatin1String(a));
        // An octet above 255, three or five parts, empty text and letters are all rejected as not
        // an IPv4 address.
        for (const char *ip : {"192.168.0.300", "10.0.0", "1.2.3.4.5", "", "a.b.c.d"})
            QTest::addRow("ip %s", ip)
                << accessFile("<row " + QByteArray(ok).replace("192.168.0.20", ip) + "/>", QByteArray())
                << where + QStringLiteral("the attribute \"IP_Address\" is not an IPv4 address: \"%1\".").arg(QLatin1String(ip));
        // The first write row is valid, so the message gives the failing row's own number, 2.
        QTest::newRow("write NPoint text")
            << accessFile(QByteArray(), "<row " + ok + "/><row " + QByteArray(ok).replace("NPoint=\"1\"", "NPoint=\"ten\"") + "/>")
            << QStringLiteral("ModbusTCPM_SetAccess.xml, section Modbus_Write, row 2: the attribute \"NPoint\" is not an integer: \"ten\".");
        // A coil needs a numeric Bit, while registers compile with Bit absent or empty.
        QTest::newRow("coil with empty Bit")
            << accessFile("<row " + QByteArray(ok).replace("Bit=\"0\"", "Bit=\"\"") + "/>", QByteArray())
            << where + QStringLiteral("the attribute \"Bit\" is not an integer: \"\".");
        QTest::newRow("register without Bit")
            << accessFile("<row " + QByteArray(drop("Bit")).replace("Coil Status", "Input Register") + "/>", QByteArray()) << QString();
        QTest::newRow("register with empty Bit")
            << accessFile("<row " + QByteArray(ok).replace("Bit=\"0\"", "Bit=\"\"").replace("Coil Status", "Holding Register") + "/>",
                          QByteArray())
            << QString();
        // For truncated XML, only the file name is checked; the rest of the message comes from the
        // failed parse.
        QTest::newRow("unreadable") << QByteArray("<PROFINET_Master_to_Modbus_TCP_Master><row") << QStringLiteral("ModbusTCPM_SetAccess.xml");
    }

    void requiredValues()
    {
        QFETCH(QByteArray, file);
        QFETCH(QString, message);
        // Each row is checked for both a table-in-its-own-file type (11) and a single-bank type
        // (19).
        for (int type : {11, 19}) {
            QTemporaryDir dir;
            const CompileResult c = Compiler::compile(type, project(dir, {{"ModbusTCPM_SetAccess.xml", file}}));
            if (message.isEmpty()) {
                QVERIFY2(c.ok, qPrintable(c.message));
                continue;
            }
            QVERIFY(!c.ok);
            // A failed compile must return no files at all.
            QVERIFY(c.files.isEmpty());
            if (QTest::currentDataTag() == QByteArray("unreadable"))
                QVERIFY2(c.message.contains(message), qPrintable(c.message));
            else
                QCOMPARE(c.message, message);
        }
    }

    // The SNMP trap section with the map type: its counts and addresses in the blocks.
    void trapSection_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<QByteArray>("mapType");    // "none": no ParGen.xml
        QTest::addColumn<int>("reads");
        // Map type 1 gives two read traps from SNMP_Trap.xml.
        QTest::newRow("19 map 1") << 19 << QByteArray("1") << 2;
        // Map type 0 stores no traps.
        QTest::newRow("19 map 0") << 19 << QByteArray("0") << 0;
        // Without ParGen.xml, the result matches map type 1.
        QTest::newRow("19 no ParGen") << 19 << QByteArray("none") << 2;
        QTest::newRow("17 map 1") << 17 << QByteArray("1") << 2;
        QTest::newRow("17 map 0") << 17 << QByteArray("0") << 0;
        QTest::newRow("17 no ParGen") << 17 << QByteArray("none") << 2;
    }

    void trapSection()
    {
        QFETCH(int, type);
        QFETCH(QByteArray, mapType);
        QFETCH(int, reads);
        QByteArray parGen = TestSupport::readFile(fixture("ParGen.xml"));
        // With "none" the edited text is never used, because ParGen.xml is left out.
        parGen.replace("<SNMP_MapType>0<", "<SNMP_MapType>" + mapType + "<");
        QList<QPair<QString, QByteArray>> files{{QStringLiteral("SNMP_Trap.xml"), trapFile()}};
        if (mapType != "none")
            files.append({QStringLiteral("ParGen.xml"), parGen});
        QTemporaryDir dir;
        const CompileResult c = Compiler::compile(type, project(dir, files));
        QVERIFY2(c.ok, qPrintable(c.message));
        const Blocks b = blocks(c, type);
        const QByteArray bank = fileOf(c, QStringLiteral("bank.bin"));
        // The trap table comes first in bank.bin on 19 and follows the base block on 17.
        const QByteArray traps = type == 19 ? bank.left(SnmpTrapTable::Size) : bank.mid(ParamBlock::Size);
        // Base 416 holds the read trap count and 420 is 1 when there are traps. Fields 424 and 428
        // hold fixed values per type when there are traps, and 0 when there are none.
        QCOMPARE(int(field(b.base, 416, 4)), reads);
        QCOMPARE(int(field(b.base, 420, 4)), reads ? 1 : 0);
        const quint32 readAt = type == 19 ? 0x62000 : 0x68800;
        const quint32 writeAt = type == 19 ? 0x65000 : 0x6B800;
        QCOMPARE(field(b.base, 424, 4), reads ? readAt : 0u);
        QCOMPARE(field(b.base, 428, 4), reads ? writeAt : 0u);
        // The first read trap: Position 10.
        QCOMPARE(field(traps, 0, 2), reads ? 10u : 0u);
        // Type 17 repeats the count and the three values in extended 1436..1448, and its
        // bank2_K64.bin is a byte copy of the trap section.
        if (type == 17) {
            QCOMPARE(int(field(b.ext, 1436, 4)), reads);
            QCOMPARE(int(field(b.ext, 1440, 4)), reads ? 1 : 0);
            QCOMPARE(field(b.ext, 1444, 4), reads ? 0x80000u : 0u);
            QCOMPARE(field(b.ext, 1448, 4), reads ? 0x83000u : 0u);
            QCOMPARE(fileOf(c, QStringLiteral("bank2_K64.bin")), traps);
        }
    }
};

// The test entry point runs the slots under a QCoreApplication, with no GUI.
QTEST_GUILESS_MAIN(TestCompilerModbusTcp)
#include "tst_compiler_modbustcp.moc"
