/*
 * Tests that Compiler turns a project folder, with or without a ParGen.xml of keys, into exactly
 * one 2048-byte bank.bin for types 3, 23 and 31. Each test builds a temporary project with
 * newProject and compiles it, through compileBlock or Compiler::compile directly. It then compares
 * byte ranges of the block against Field values that the little-endian helpers build. The first
 * 2044 bytes hold the parameters and the last four hold their byte sum, which each block check
 * recomputes with sumOf. Further cases write the result twice with BankWriter and feed in a broken
 * ParGen.xml.
 */
#include <QDir>
#include <QTemporaryDir>
#include <QTest>

#include "core/compiler/BankWriter.h"
#include "core/compiler/Compiler.h"
#include "core/compiler/ImageBytes.h"
#include "support/TestSupport.h"

// The single-block images of the PROFIBUS slave and Ethernet converters: type 3 (the PROFIBUS
// parameter block), type 31 (the Ethernet parameter block) and type 23 (the base block).
namespace {

// The bytes a block must hold starting at offset. Tables list several of these, and wholeBlock
// lays them over a zeroed block in list order, so a later entry at the same offset wins.
struct Field {
    int offset;
    QByteArray bytes;
};
using Fields = QList<Field>;
using Keys = QList<QPair<QString, QString>>;

// Encodes v low byte first into width bytes, and bits above the width are dropped; for example,
// le(125000, 4) gives 48 e8 01 00.
QByteArray le(quint32 v, int width)
{
    QByteArray b(width, '\0');
    for (int i = 0; i < width; ++i)
        b[i] = char((v >> (8 * i)) & 0xFF);
    return b;
}
Field u8(int o, quint32 v) { return {o, le(v, 1)}; }
Field u16(int o, quint32 v) { return {o, le(v, 2)}; }
Field u32(int o, quint32 v) { return {o, le(v, 4)}; }
// Each int is narrowed to char, so only its low byte is kept.
Field octets(int o, std::initializer_list<int> v)
{
    QByteArray b;
    for (int x : v)
        b.append(char(x));
    return {o, b};
}
// Pads t with zero bytes to width, or cuts it to width: "eth-gw-name-20-char" at width 16 becomes
// "eth-gw-name-20-c".
Field text(int o, int width, const QByteArray &t) { return {o, t.leftJustified(width, '\0', true)}; }

// Reset values of the PROFIBUS block that no key touches.
Fields profibusConstants()
{
    return {u32(0, 125000), u32(4, 125000), u32(8, 9600), u16(52, 10000), u16(54, 10001), u16(56, 10001),
            u8(59, 192),    u32(60, 9600),  u32(64, 2)};
}
Fields ethernetConstants()
{
    return {u32(0, 250000), u32(12, 9600), u16(52, 5000), u16(56, 10001), u32(60, 9600)};
}
// The base block's reset values that type 23 leaves as they are.
Fields baseConstants()
{
    return {u32(0, 125000), u32(12, 9600), u16(16, 8), u16(54, 10001), u16(56, 10001),
            u32(60, 9600),  u16(64, 8),    u8(131, 255)};
}

Keys profinetKeys(const QString &name)
{
    return {{"PROFINET_IP1", "10"},   {"PROFINET_IP2", "1"},   {"PROFINET_IP3", "2"},   {"PROFINET_IP4", "3"},
            {"PROFINET_SM1", "255"},  {"PROFINET_SM2", "255"}, {"PROFINET_SM3", "0"},   {"PROFINET_SM4", "0"},
            {"PROFINET_GAT1", "10"},  {"PROFINET_GAT2", "1"},  {"PROFINET_GAT3", "2"},  {"PROFINET_GAT4", "254"},
            {"PROFINET_EN_GAT", "1"}, {"PROFINET_PORT", "2000"}, {"PROFINET_NAME_STA", name}};
}
Field profinetAddresses(int o) { return octets(o, {10, 1, 2, 3, 255, 255, 0, 0, 10, 1, 2, 254}); }

// Creates P and P/bin inside dir. ParGen.xml is written only when keys is set, one element per key
// under Par_Gen, so an empty Keys still gives a file holding only the root element.
QString newProject(const QTemporaryDir &dir, const std::optional<Keys> &keys)
{
    const QString folder = dir.filePath("P");
    QDir().mkpath(folder + "/bin");
    if (keys) {
        QByteArray xml = "<Par_Gen>\n";
        for (const auto &k : *keys)
            xml += "  <" + k.first.toUtf8() + ">" + k.second.toUtf8() + "</" + k.first.toUtf8() + ">\n";
        xml += "</Par_Gen>\n";
        TestSupport::writeFile(folder + "/ParGen.xml", xml);
    }
    return folder;
}

// The one bank file of the type.
QByteArray compileBlock(int type, const std::optional<Keys> &keys)
{
    QTemporaryDir dir;
    const CompileResult r = Compiler::compile(type, newProject(dir, keys));
    if (!r.ok || r.files.size() != 1 || r.files.first().name != QLatin1String("bank.bin"))
        return {};
    return r.files.first().bytes;
}

// Sums the 2044 parameter bytes as unsigned values, so a byte of 192 adds 192 rather than a
// negative number; at most 2044 × 255 = 521220, well inside 32 bits.
quint32 sumOf(const QByteArray &block)
{
    quint32 s = 0;
    for (int i = 0; i < 2044; ++i)
        s += quint8(block.at(i));
    return s;
}

} // namespace

// Makes Field a metatype so that Fields can be a QTest data column.
Q_DECLARE_METATYPE(Field)

class TestCompilerProfibus : public QObject {
    Q_OBJECT
private slots:
    void initTestCase()
    {
        // Fails early, naming what Compiler::missingParts reports, if any of the three types
        // cannot be compiled at all.
        for (int type : {3, 23, 31})
            QVERIFY2(Compiler::missingParts(type).isEmpty(), qPrintable(Compiler::missingParts(type).join(", ")));
    }

    // Every field at its offset, and every byte not named zero: the whole block is rebuilt
    // from the fields of the table and compared.
    void wholeBlock_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<bool>("parGen");
        QTest::addColumn<Keys>("keys");
        QTest::addColumn<Fields>("fields");
        QTest::addColumn<quint32>("checksum");   // 0: only the sum is checked

        // Without ParGen.xml only the constants and 0x20 at offset 80 are set, and their bytes sum
        // to 1333: 305 + 305 for the two 125000 values, 165 for each 9600, 55 for 10000, 56 for
        // each 10001, 192, 2 and 32.
        QTest::newRow("3 without ParGen.xml") << 3 << false << Keys{} << (profibusConstants() << u32(80, 0x20))
                                              << 1333u;
        QTest::newRow("31 without ParGen.xml")
            << 31 << false << Keys{}
            << (ethernetConstants() << octets(40, {192, 168, 2, 205, 255, 255, 255, 0, 255, 255, 255, 255})
                                    << u16(54, 10001))
            << 3304u;
        // Offset 52 is added here because baseConstants leaves it out; the sum is not pinned, only
        // checked against sumOf.
        QTest::newRow("23 without ParGen.xml") << 23 << false << Keys{} << (baseConstants() << u16(52, 10000)) << 0u;

        Keys k3 = profinetKeys("plc-gw");
        k3 << QPair<QString, QString>{"PROFIBUS_SLAVE_ID_DEV", "17"} << QPair<QString, QString>{"PROFIBUS_SLAVE_BAUDRATE", "3"}
           << QPair<QString, QString>{"PROFIBUS_SLAVE_RESET_DATA", "1"} << QPair<QString, QString>{"PROFIBUS_SLAVE_NB_IN", "100"}
           << QPair<QString, QString>{"PROFIBUS_SLAVE_NB_OUT", "200"};
        // The PROFINET keys fill offsets 40–51. The two sizes land at 368 and 372, and RESET_DATA
        // set to 1 turns offset 80 into 0x60.
        QTest::newRow("3 every key") << 3 << true << k3
                                     << (profibusConstants() << profinetAddresses(40) << u8(58, 17) << u32(80, 0x60)
                                                             << u32(368, 100) << u32(372, 200) << text(976, 32, "plc-gw"))
                                     << 0u;

        Keys k31 = profinetKeys("eth-gw-name-20-char");
        k31 << QPair<QString, QString>{"PROFINET_NB_IN", "100"} << QPair<QString, QString>{"PROFINET_NB_OUT", "200"}
            << QPair<QString, QString>{"Ethernet_IP1", "172"} << QPair<QString, QString>{"Ethernet_IP2", "16"}
            << QPair<QString, QString>{"Ethernet_IP3", "0"} << QPair<QString, QString>{"Ethernet_IP4", "9"}
            << QPair<QString, QString>{"Ethernet_SM1", "255"} << QPair<QString, QString>{"Ethernet_SM2", "255"}
            << QPair<QString, QString>{"Ethernet_SM3", "255"} << QPair<QString, QString>{"Ethernet_SM4", "128"}
            << QPair<QString, QString>{"Ethernet_GAT1", "172"} << QPair<QString, QString>{"Ethernet_GAT2", "16"}
            << QPair<QString, QString>{"Ethernet_GAT3", "0"} << QPair<QString, QString>{"Ethernet_GAT4", "1"}
            << QPair<QString, QString>{"Ethernet_EN_GAT", "1"} << QPair<QString, QString>{"Ethernet_TCP_Port", "502"}
            << QPair<QString, QString>{"Ethernet_UDP_Port", "503"};
        QTest::newRow("31 every key")
            << 31 << true << k31
            << (ethernetConstants() << profinetAddresses(40) << u16(54, 502) << text(80, 16, "eth-gw-name-20-c")
                                    << u16(104, 503) << u32(116, 200) << u32(120, 100)
                                    << octets(304, {172, 16, 0, 9, 255, 255, 255, 128, 172, 16, 0, 1}))
            << 0u;

        Keys k23 = profinetKeys("a-twenty-char-name!");
        k23 << QPair<QString, QString>{"PROFIBUS_SLAVE_ID_DEV", "5"} << QPair<QString, QString>{"PROFIBUS_SLAVE_NB_IN", "32"}
            << QPair<QString, QString>{"PROFIBUS_SLAVE_NB_OUT", "100"} << QPair<QString, QString>{"PROFIBUS_SLAVE_RESET_DATA", "1"}
            << QPair<QString, QString>{"SNMP_VER3_USER", "user"} << QPair<QString, QString>{"SNMP_Contact", "me"};
        // The SNMP keys have no field in the table, so any byte they wrote would break the
        // whole-block comparison.
        QTest::newRow("23 every key, SNMP keys not compiled")
            << 23 << true << k23
            << (baseConstants() << u16(52, 10000) << profinetAddresses(40) << text(80, 16, "a-twenty-char-na")
                                << u32(116, 100) << u32(120, 32) << u8(129, 5))
            << 0u;
    }
    void wholeBlock()
    {
        QFETCH(int, type);
        QFETCH(bool, parGen);
        QFETCH(Keys, keys);
        QFETCH(Fields, fields);
        QFETCH(quint32, checksum);
        // The parGen flag decides between no file at all and a file of the given keys; these two
        // give different blocks, as the empty-file defaults in edgeCases show.
        const QByteArray block = compileBlock(type, parGen ? std::optional<Keys>(keys) : std::nullopt);
        QCOMPARE(block.size(), 2048);
        QByteArray expected(2044, '\0');
        // Builds the expected block; every byte that no field names must be zero.
        for (const Field &f : fields)
            expected.replace(f.offset, f.bytes.size(), f.bytes);
        // Checks each field on its own first, so a mismatch reports its offset and both hex values
        // before the whole-block comparison.
        for (const Field &f : fields)
            QVERIFY2(block.mid(f.offset, f.bytes.size()) == f.bytes,
                     qPrintable(QStringLiteral("offset %1: %2, expected %3")
                                    .arg(f.offset)
                                    .arg(QString::fromLatin1(block.mid(f.offset, f.bytes.size()).toHex(' ')),
                                         QString::fromLatin1(f.bytes.toHex(' ')))));
        QCOMPARE(block.left(2044), expected);
        // The trailing word must equal the recomputed byte sum; the table's checksum is compared
        // only when it is nonzero.
        QCOMPARE(ImageBytes::get32(block, 2044), sumOf(block));
        if (checksum)
            QCOMPARE(ImageBytes::get32(block, 2044), checksum);
    }

    // Single rules, each against a ParGen.xml holding only what the case needs.
    void edgeCases_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<Keys>("keys");
        QTest::addColumn<Fields>("fields");
        using K = Keys;
        // Offset 80 becomes 0x60 only for the exact text "1"; "0", " 1" with a leading space, or
        // no key all leave 0x20.
        QTest::newRow("3 reset data on") << 3 << K{{"PROFIBUS_SLAVE_RESET_DATA", "1"}} << Fields{u32(80, 0x60)};
        QTest::newRow("3 reset data off") << 3 << K{{"PROFIBUS_SLAVE_RESET_DATA", "0"}} << Fields{u32(80, 0x20)};
        QTest::newRow("3 reset data not exactly 1") << 3 << K{{"PROFIBUS_SLAVE_RESET_DATA", " 1"}} << Fields{u32(80, 0x20)};
        QTest::newRow("3 reset data missing") << 3 << K{} << Fields{u32(80, 0x20)};
        QTest::newRow("3 defaults of an empty file")
            << 3 << K{}
            << Fields{octets(40, {192, 168, 0, 5, 255, 255, 255, 0, 255, 255, 255, 255}), u8(58, 0), u8(59, 192),
                      u32(368, 0), u32(372, 0), text(976, 32, "devicename1")};
        // The 40-character name is cut at 32, and the zero at 1008 shows nothing spills past the
        // field.
        QTest::newRow("3 name cut at 32") << 3 << K{{"PROFINET_NAME_STA", QString(40, 'n')}}
                                          << Fields{text(976, 32, QByteArray(32, 'n')), u32(1008, 0)};
        QTest::newRow("3 empty name leaves the field zero") << 3 << K{{"PROFINET_NAME_STA", ""}}
                                                            << Fields{text(976, 32, "")};
        QTest::newRow("3 sizes not numbers read 0") << 3 << K{{"PROFIBUS_SLAVE_NB_IN", "x"}, {"PROFIBUS_SLAVE_NB_OUT", ""}}
                                                    << Fields{u32(368, 0), u32(372, 0)};
        QTest::newRow("3 gateway off whatever its keys")
            << 3 << K{{"PROFINET_EN_GAT", "0"}, {"PROFINET_GAT1", "10"}} << Fields{octets(48, {255, 255, 255, 255})};
        QTest::newRow("31 sizes cross over") << 31 << K{{"PROFINET_NB_IN", "100"}, {"PROFINET_NB_OUT", "200"}}
                                             << Fields{u32(116, 200), u32(120, 100)};
        QTest::newRow("31 defaults of an empty file")
            << 31 << K{}
            << Fields{octets(40, {192, 168, 0, 5, 255, 255, 255, 0, 255, 255, 255, 255}), u16(52, 5000), u16(54, 10001),
                      u16(56, 10001), text(80, 16, "devicename1"), u16(104, 10001), u32(116, 1438), u32(120, 1438),
                      octets(304, {192, 168, 0, 10, 255, 255, 255, 0, 255, 255, 255, 255})};
        QTest::newRow("31 Ethernet gateway off")
            << 31 << K{{"Ethernet_EN_GAT", "0"}, {"Ethernet_GAT1", "10"}, {"Ethernet_GAT4", "7"}, {"PROFINET_EN_GAT", "1"}}
            << Fields{octets(312, {255, 255, 255, 255}), octets(48, {192, 168, 0, 1})};
        QTest::newRow("31 Ethernet gateway on") << 31 << K{{"Ethernet_EN_GAT", "1"}, {"Ethernet_GAT1", "10"}}
                                                << Fields{octets(312, {10, 168, 0, 1}), octets(48, {255, 255, 255, 255})};
        QTest::newRow("31 name cut at 16, port after it kept")
            << 31 << K{{"PROFINET_NAME_STA", QString(20, 'e')}, {"Ethernet_UDP_Port", "7"}}
            << Fields{text(80, 16, QByteArray(16, 'e')), u32(96, 0), u16(104, 7)};
        // NB_IN goes to 120, and the absent NB_OUT leaves its default 244 at 116.
        QTest::newRow("23 NB_IN 32, no NB_OUT") << 23 << K{{"PROFIBUS_SLAVE_NB_IN", "32"}}
                                                << Fields{u32(116, 244), u32(120, 32)};
        QTest::newRow("23 20-character name, mode bytes stay 0")
            << 23 << K{{"PROFINET_NAME_STA", "abcdefghijklmnopqrst"}}
            << Fields{text(80, 16, "abcdefghijklmnop"), u32(96, 0), u16(58, 0), text(680, 32, "")};
        QTest::newRow("23 defaults of an empty file")
            << 23 << K{}
            << Fields{octets(40, {192, 168, 0, 5, 255, 255, 255, 0, 255, 255, 255, 255}), text(80, 16, "devicename1"),
                      u16(104, 0), u32(116, 244), u32(120, 244), u8(129, 10), u8(131, 255)};
    }
    void edgeCases()
    {
        QFETCH(int, type);
        QFETCH(Keys, keys);
        QFETCH(Fields, fields);
        // Unlike wholeBlock, each case always writes a ParGen.xml, and only the listed fields are
        // checked; the other bytes count only through the sum.
        const QByteArray block = compileBlock(type, keys);
        QCOMPARE(block.size(), 2048);
        for (const Field &f : fields)
            QVERIFY2(block.mid(f.offset, f.bytes.size()) == f.bytes,
                     qPrintable(QStringLiteral("offset %1: %2, expected %3")
                                    .arg(f.offset)
                                    .arg(QString::fromLatin1(block.mid(f.offset, f.bytes.size()).toHex(' ')),
                                         QString::fromLatin1(f.bytes.toHex(' ')))));
        QCOMPARE(ImageBytes::get32(block, 2044), sumOf(block));
    }

    // Two compiles give the same 2048 bytes, and only bank.bin is written.
    void compilingTwice_data()
    {
        QTest::addColumn<int>("type");
        QTest::newRow("3") << 3;
        QTest::newRow("23") << 23;
        QTest::newRow("31") << 31;
    }
    // Writes two passes into the same project. The second must leave bank.bin byte-identical, and
    // the unrelated bank1.bin created beforehand must survive untouched.
    void compilingTwice()
    {
        QFETCH(int, type);
        QTemporaryDir dir;
        Keys keys = profinetKeys("twice");
        keys << QPair<QString, QString>{"PROFIBUS_SLAVE_NB_IN", "12"};
        const QString project = newProject(dir, keys);
        TestSupport::writeFile(project + "/bin/bank1.bin", "other");
        QByteArray first;
        for (int pass = 0; pass < 2; ++pass) {
            const CompileResult r = Compiler::compile(type, project);
            QVERIFY2(r.ok, qPrintable(r.message));
            const BankWriteResult w = BankWriter::write(project, r.files);
            QVERIFY2(w.ok, qPrintable(w.message));
            // Only bank.bin is reported as written, even though bank1.bin already exists in bin.
            QCOMPARE(w.written, QStringList{project + "/bin/bank.bin"});
            const QByteArray bytes = TestSupport::readFile(project + "/bin/bank.bin");
            QCOMPARE(bytes.size(), 2048);
            if (pass == 0)
                first = bytes;
            else
                QCOMPARE(bytes, first);
        }
        // bin ends up with just these two files in this order, so no other output is left behind.
        QCOMPARE(QDir(project + "/bin").entryList(QDir::Files), QStringList({"bank.bin", "bank1.bin"}));
        QCOMPARE(TestSupport::readFile(project + "/bin/bank1.bin"), QByteArray("other"));
    }

    void unreadableParGenStopsTheCompile()
    {
        QTemporaryDir dir;
        const QString project = newProject(dir, std::nullopt);
        // The file stops inside an open element, so it is not well-formed XML.
        TestSupport::writeFile(project + "/ParGen.xml", "<Par_Gen><PROFINET_IP1>");
        for (int type : {3, 23, 31}) {
            const CompileResult r = Compiler::compile(type, project);
            // The compile must report failure, hand back no files and give a message naming
            // ParGen.xml, for each type in turn.
            QVERIFY(!r.ok);
            QVERIFY(r.files.isEmpty());
            QVERIFY2(r.message.startsWith("The file ParGen.xml cannot be read"), qPrintable(r.message));
        }
    }
};

QTEST_MAIN(TestCompilerProfibus)
#include "tst_compiler_profibus.moc"
