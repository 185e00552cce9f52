/*
 * Builds throwaway project folders, compiles them with Compiler::compile for eleven type numbers,
 * and checks the resulting bank images byte by byte. newProject writes a ParGen.xml of key/value
 * pairs, plus optional trap and DMX files, into a temporary folder. Helpers turn expected values
 * into Field records holding a file name, an absolute offset and the little-endian bytes.
 * compileChecked also checks that the last 32-bit word of each 2048-byte parameter block is the
 * sum of its first 2044 bytes. Data-driven slots cover file sizes, reset images, single keys, trap
 * tables, DMX defaults, parse failures and repeat compiles through BankWriter.
 */
#include <QDir>
#include <functional>
#include <QTemporaryDir>
#include <QTest>

#include "core/compiler/BankWriter.h"
#include "core/compiler/Compiler.h"
#include "core/compiler/ImageBytes.h"
#include "support/TestSupport.h"

// The images of the types without an access table of their own: the Modbus slave family
// (5, 26, 16, 37), the DeviceNet slave (2), Serial (9), EtherNet/IP (13, 35), PROFINET slave /
// SNMP (20) and DMX (22, 29).
namespace {

// One field of a bank file: the bytes expected from `offset` on.
struct Field {
    // Name of the image as it appears in CompileResult::files, such as "bank.bin"; fileOf looks it
    // up by exact match.
    QString file;
    // Absolute byte offset in that file, not relative to a block; emptyProjectWholeImage subtracts
    // the block start itself.
    int offset;
    QByteArray bytes;
};
using Fields = QList<Field>;
using Keys = QList<QPair<QString, QString>>;
using Sizes = QList<QPair<QString, int>>;

// Encodes v little-endian, low byte first, into `width` bytes; bits above the width are dropped.
// For example, le(9600, 2) gives 0x80 0x25, because 9600 is 0x2580.
QByteArray le(quint32 v, int width)
{
    // The array starts zero-filled and each position is then overwritten, so its size is always
    // exactly `width`.
    QByteArray b(width, '\0');
    for (int i = 0; i < width; ++i)
        b[i] = char((v >> (8 * i)) & 0xFF);
    return b;
}
// These three wrappers differ only in width, so a value that is too wide is cut: u8(f, o, 0x140)
// expects the single byte 0x40.
Field u8(const QString &f, int o, quint32 v) { return {f, o, le(v, 1)}; }
Field u16(const QString &f, int o, quint32 v) { return {f, o, le(v, 2)}; }
Field u32(const QString &f, int o, quint32 v) { return {f, o, le(v, 4)}; }
// Each int becomes one byte through a char cast. The lists hold octets from 0 to 255, such as
// address, mask and gateway in that order.
Field octets(const QString &f, int o, std::initializer_list<int> v)
{
    QByteArray b;
    for (int x : v)
        b.append(char(x));
    return {f, o, b};
}
Field text(const QString &f, int o, int width, const QByteArray &t) { return {f, o, t.leftJustified(width, '\0', true)}; }
// Expects `width` zero bytes; used to prove that a field is left empty or that a longer text
// stopped at its limit.
Field zero(const QString &f, int o, int width) { return {f, o, QByteArray(width, '\0')}; }

// Image names, compared with CompileResult::files and also used as file names under the project's
// bin folder.
const QString B = QStringLiteral("bank.bin");
const QString B1 = QStringLiteral("bank1.bin");
const QString B2 = QStringLiteral("bank2.bin");
const QString K64 = QStringLiteral("bank_K64.bin");

// The reset image of the base block, as a list of the fields that are not zero.
Fields baseReset(const QString &f)
{
    // The fields are listed in offset order, but callers append more fields with << and may name
    // an offset again. emptyProjectWholeImage applies the list in order, so the later entry wins.
    return {u32(f, 0, 125000), u32(f, 12, 9600), u16(f, 16, 8),   u16(f, 52, 10000), u16(f, 54, 10001),
            u16(f, 56, 10001), u32(f, 60, 9600), u16(f, 64, 8), u8(f, 131, 255)};
}
// `at` shifts every offset, so the same layout can be placed at another block start. The last
// entry expects eight bytes that each hold 8, from offset 436.
Fields extendedReset(const QString &f, int at = 0)
{
    return {u32(f, at + 0, 250000),
            u32(f, at + 4, 250000),
            u32(f, at + 12, 9600),
            octets(f, at + 40, {192, 168, 2, 205, 255, 255, 255, 0, 255, 255, 255, 255}),
            u16(f, at + 52, 10000),
            u16(f, at + 54, 10001),
            u16(f, at + 56, 10001),
            {f, at + 436, QByteArray(8, char(8))}};
}

// Address, mask and gateway octets, gateway switch, port and station name. The name is a parameter
// so each row can look for its own text in the name fields.
Keys profinetKeys(const QString &name)
{
    return {{"PROFINET_IP1", "10"},   {"PROFINET_IP2", "1"},    {"PROFINET_IP3", "2"},  {"PROFINET_IP4", "3"},
            {"PROFINET_SM1", "255"},  {"PROFINET_SM2", "255"},  {"PROFINET_SM3", "0"},  {"PROFINET_SM4", "0"},
            {"PROFINET_GAT1", "10"},  {"PROFINET_GAT2", "1"},   {"PROFINET_GAT3", "2"}, {"PROFINET_GAT4", "254"},
            {"PROFINET_EN_GAT", "1"}, {"PROFINET_PORT", "2000"}, {"PROFINET_NAME_STA", name}};
}
Field profinetAddresses(const QString &f, int o) { return octets(f, o, {10, 1, 2, 3, 255, 255, 0, 0, 10, 1, 2, 254}); }

// Version 1 and 3, authentication by SHA and AES privacy given as hexadecimal digits.
Keys snmpKeys()
{
    // The values test the parsing, not just copying. The security level is padded with spaces, and
    // the modes use different letter cases. The user has 21 characters for a 20-byte field. The
    // privacy phrase "0A1bzz" mixes cases and ends in two non-hex letters; snmpFields expects 0x0A
    // 0x1B followed only by zeros.
    return {{"SNMP_VERSION1", "1"},
            {"SNMP_VERSION2", "0"},
            {"SNMP_VERSION3", "1"},
            {"SNMP_VER3_SECURITY_LEVEL", " auth priv "},
            {"SNMP_VER3_AUTHORITY_MODE", "sha"},
            {"SNMP_VER3_PRIVACY_MODE", "AES"},
            {"SNMP_VER3_PRIVACY_HEX", "1"},
            {"SNMP_VER3_USER", "operator-of-the-line-3"},
            {"SNMP_VER3_AUTHORITY", "authpass"},
            {"SNMP_VER3_PRIVACY", "0A1bzz"},
            {"SNMP_Contact", "plant office"},
            {"SNMP_Location", "hall 3, line 2, cabinet 7"}};
}
// Six separate bits, together 0x2B5 (0x001+0x004+0x010+0x020+0x080+0x200). It is the flag word
// expected for snmpKeys. A row with only SNMP_VERSION2 set expects 0x002 instead.
constexpr quint32 kSnmpFlags = 0x001 | 0x004 | 0x010 | 0x020 | 0x080 | 0x200;
// The SNMP fields of `snmpKeys()` at the offsets of one block.
Fields snmpFields(const QString &f, int flags, int contact, int location, int user, int auth, int priv)
{
    // Each argument is an absolute offset, so one helper serves the bank.bin layout (432, 456,
    // ...) and the bank1.bin layout of type 35 (1452, 1856, ...). The texts show the field limits:
    // contact 16, location 16, user 20, authentication 16, privacy 16 bytes.
    return {u32(f, flags, kSnmpFlags),
            text(f, contact, 16, "plant office"),
            text(f, location, 16, "hall 3, line 2, "),
            text(f, user, 20, "operator-of-the-line"),
            text(f, auth, 16, "authpass"),
            {f, priv, QByteArray("\x0a\x1b\x00", 3) + QByteArray(13, '\0')}};
}

// Creates the folder P with an empty bin subfolder. With keys set to nullopt no ParGen.xml is
// written at all. An empty Keys list writes a ParGen.xml holding only the root element. The rows
// treat these two cases differently: no file gives the reset image, an empty file gives the
// "defaults of an empty file".
QString newProject(const QTemporaryDir &dir, const std::optional<Keys> &keys,
                   const QList<QPair<QString, QByteArray>> &files = {})
{
    const QString folder = dir.filePath("P");
    // bin must exist before BankWriter::write runs, and compilingTwice places files of other types
    // there.
    QDir().mkpath(folder + "/bin");
    if (keys) {
        // Each key becomes one child element of Par_Gen, with its value inserted as the element
        // text.
        QByteArray xml = "<Par_Gen>\n";
        for (const auto &k : *keys)
            xml += "  <" + k.first.toUtf8() + ">" + k.second.toUtf8() + "</" + k.first.toUtf8() + ">\n";
        xml += "</Par_Gen>\n";
        TestSupport::writeFile(folder + "/ParGen.xml", xml);
    }
    // Extra files go to the project root beside ParGen.xml. The slot that tests unreadable files
    // also passes "ParGen.xml" here, so that file can exist even when keys is nullopt.
    for (const auto &[name, bytes] : files)
        TestSupport::writeFile(folder + "/" + name, bytes);
    return folder;
}

// Returns the first image with that name. When no image matches it returns an empty array, so the
// later mid and size checks fail as a plain comparison.
QByteArray fileOf(const CompileResult &r, const QString &name)
{
    for (const BankImage &f : r.files) {
        if (f.name == name)
            return f.bytes;
    }
    return {};
}

// Adds the 2044 bytes from `at` as unsigned values. The largest possible sum, 2044 × 255 = 521220,
// fits in 32 bits. The caller must have checked that the bytes reach at + 2044.
quint32 sumOf(const QByteArray &bytes, int at)
{
    quint32 s = 0;
    for (int i = at; i < at + 2044; ++i)
        s += quint8(bytes.at(i));
    return s;
}

// Where each type keeps its parameter blocks: file and offset.
QList<QPair<QString, int>> blocksOf(int type)
{
    // Every block listed here is 2048 bytes long: 2044 bytes of data and a 32-bit checksum at
    // 2044. Type 29 has no block in bank.bin, only in bank1.bin.
    switch (type) {
    case 9: return {{B, 0}, {K64, 0}};
    case 13:
    case 35: return {{B, 0}, {B1, 0}};
    case 29: return {{B1, 0}};
    default: return {{B, 0}};
    }
}

// A table section: the file it lives in, where it starts, and how many bytes it must have from
// there to the end of the file.
struct Table {
    QString file;
    int at;
    int size;
};
// Where each type keeps its table sections.
QList<Table> tablesOf(int type)
{
    // Trap sections are 24576 bytes and DMX default sections are 512. Types with no table return
    // an empty list, so emptyProjectWholeImage checks nothing more for them.
    switch (type) {
    case 16:
    case 37:
    case 20: return {{B, 2048, 24576}};
    case 35: return {{B2, 0, 24576}};
    case 22: return {{B, 2048, 512}};
    case 29: return {{B2, 0, 512}};
    default: return {};
    }
}

// Compiles; every block's checksum must equal the sum of its bytes.
CompileResult compileChecked(int type, const QString &project)
{
    // A failed compile is returned unchanged, so the caller's QVERIFY2 shows the compiler's own
    // message.
    const CompileResult r = Compiler::compile(type, project);
    if (!r.ok)
        return r;
    for (const auto &[file, at] : blocksOf(type)) {
        const QByteArray bytes = fileOf(r, file);
        // The size test comes first because || stops there. Without it, get32 and sumOf would read
        // past the end of a short or missing image.
        if (bytes.size() < at + 2048 || ImageBytes::get32(bytes, at + 2044) != sumOf(bytes, at)) {
            // A new CompileResult is built whose message names the file and offset of the failing
            // block; the images are not passed on.
            CompileResult bad;
            bad.message = QStringLiteral("the checksum of the block in %1 at %2 is not its byte sum").arg(file).arg(at);
            return bad;
        }
    }
    return r;
}

// Prints the actual bytes at the field's offset and the expected bytes, both as space-separated
// hex, so a failure shows every byte.
QString describe(const QByteArray &actual, const Field &f)
{
    return QStringLiteral("%1 offset %2: %3, expected %4")
        .arg(f.file)
        .arg(f.offset)
        .arg(QString::fromLatin1(actual.mid(f.offset, f.bytes.size()).toHex(' ')),
             QString::fromLatin1(f.bytes.toHex(' ')));
}

// Stops at the first field that differs and writes its description to *why; *why is left untouched
// when everything matches. A missing file yields empty bytes and so fails any non-empty field.
bool fieldsMatch(const CompileResult &r, const Fields &fields, QString *why)
{
    for (const Field &f : fields) {
        const QByteArray bytes = fileOf(r, f.file);
        if (bytes.mid(f.offset, f.bytes.size()) != f.bytes) {
            *why = describe(bytes, f);
            return false;
        }
    }
    return true;
}

// `count` Row elements whose Default_Value comes from value(i), each with an empty Mnemonic. A
// comment follows the root element.
QByteArray dmxRows(int count, const std::function<QByteArray(int)> &value)
{
    QByteArray xml = "<DMX_Default_Values>\n";
    for (int i = 0; i < count; ++i)
        xml += "  <Row Default_Value=\"" + value(i) + "\" Mnemonic=\"\"/>\n";
    return xml + "</DMX_Default_Values>\n<!--SW_VERSION = 1.002-->\n";
}

// Two read entries (positions 7 and 8; the first has NumBits and On_Command) and one write entry
// (position 9). trapTable expects position 7 at table offset 0, position 8 at offset 48, and
// position 9 at 12288, which is half of the 24576-byte table.
QByteArray oneTrap()
{
    return R"(<SNMP_Trap><SNMP_Trap_Read><row Enable="Y" Type="INT" Position="7" NumBits="1" On_Command="Y"/>)"
           R"(<row Enable="Y" Type="INT" Position="8"/></SNMP_Trap_Read>)"
           R"(<SNMP_Trap_Write><row Enable="Y" Type="INT" Position="9"/></SNMP_Trap_Write></SNMP_Trap>)";
}

} // namespace

// Registers Field with the meta-type system so QTest data columns can hold Fields lists.
Q_DECLARE_METATYPE(Field)

class TestCompilerSingleBlock : public QObject {
    Q_OBJECT
private slots:
    // Runs before any test. If the compiler reports missing parts for any of the eleven types, the
    // whole run stops and the missing parts are listed.
    void initTestCase()
    {
        for (int type : {5, 26, 16, 37, 2, 9, 13, 35, 20, 22, 29})
            QVERIFY2(Compiler::missingParts(type).isEmpty(), qPrintable(Compiler::missingParts(type).join(", ")));
    }

    // The bank files and their sizes, for a project without files and for a full one.
    void bankFiles_data()
    {
        // Each row lists the expected images in the order CompileResult::files must return them,
        // because bankFiles compares them by index.
        QTest::addColumn<int>("type");
        QTest::addColumn<Sizes>("sizes");
        // 26624 is 2048 + 24576, a parameter block followed by the trap section. Type 22's 2560 is
        // 2048 + 512, a block followed by the DMX table.
        const Sizes single{{B, 2048}};
        const Sizes withTraps{{B, 26624}};
        QTest::newRow("5") << 5 << single;
        QTest::newRow("26") << 26 << single;
        QTest::newRow("2") << 2 << single;
        QTest::newRow("16") << 16 << withTraps;
        QTest::newRow("37") << 37 << withTraps;
        QTest::newRow("20") << 20 << withTraps;
        QTest::newRow("9") << 9 << Sizes{{B, 2048}, {K64, 2048}};
        QTest::newRow("13") << 13 << Sizes{{B, 2048}, {B1, 2048}};
        QTest::newRow("35") << 35 << Sizes{{B, 2048}, {B1, 2048}, {B2, 24576}};
        QTest::newRow("22") << 22 << Sizes{{B, 2560}};
        QTest::newRow("29") << 29 << Sizes{{B1, 2048}, {B2, 512}};
    }
    // Each row is compiled twice: once with no ParGen.xml and no other files, and once with every
    // key and both extra files. The same sizes are expected both times, so image sizes must not
    // depend on the input.
    void bankFiles()
    {
        QFETCH(int, type);
        QFETCH(Sizes, sizes);
        // Joins the keys of all eleven types into one file. SNMP_MapType "1" makes type 16 read
        // the trap file; PROFINET_NB_IN and DMX_TYPE give the other types something to read.
        const Keys full = profinetKeys("full") + snmpKeys()
                          + Keys{{"SNMP_MapType", "1"}, {"PROFINET_NB_IN", "64"}, {"DMX_TYPE", "1"}};
        for (bool filled : {false, true}) {
            // A new QTemporaryDir for each pass, so files from the full project never leak into
            // the empty one.
            QTemporaryDir dir;
            const QString project =
                filled ? newProject(dir, full, {{"SNMP_Trap.xml", oneTrap()}, {"DMX_Default_Values.xml", dmxRows(64, [](int i) {
                                                                                   return QByteArray::number(i);
                                                                               })}})
                       : newProject(dir, std::nullopt);
            const CompileResult r = compileChecked(type, project);
            QVERIFY2(r.ok, qPrintable(r.message));
            // Comparing the count first keeps the index loop below inside the bounds of r.files.
            QCOMPARE(r.files.size(), sizes.size());
            for (int i = 0; i < sizes.size(); ++i) {
                QCOMPARE(r.files.at(i).name, sizes.at(i).first);
                QCOMPARE(r.files.at(i).bytes.size(), sizes.at(i).second);
            }
        }
    }

    // Without ParGen.xml only the constant fields are written: the blocks are compared whole
    // (every byte not named is zero).
    void emptyProjectWholeImage_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<Fields>("fields");
        // 5000 is appended after baseReset's 10000 at offset 52, and the later entry wins. Bytes
        // 96 and 97 are the only other additions.
        const Fields modbus = baseReset(B) << u16(B, 52, 5000) << u8(B, 96, 2) << u8(B, 97, 0x40);
        QTest::newRow("5") << 5 << modbus;
        QTest::newRow("26") << 26 << modbus;
        // The trap list addresses are stored: with no ParGen.xml type 16 reads the trap file.
        const Fields snmpModbus = baseReset(B) << u32(B, 424, 0x68800) << u32(B, 428, 0x6B800);
        QTest::newRow("16") << 16 << snmpModbus;
        QTest::newRow("37") << 37 << snmpModbus;
        // Type 2 also overrides offset 52 with 5000, and expects four bytes from 96 in place of
        // the Modbus byte pair.
        QTest::newRow("2") << 2 << (baseReset(B) << u16(B, 52, 5000) << octets(B, 96, {192, 0, 0, 4}));
        // Both images hold a full block: bank.bin has the base reset image and bank_K64.bin the
        // extended one. Each has its own bytes at 96, 97 and 430 to 434.
        QTest::newRow("9") << 9
                           << (baseReset(B) << u8(B, 96, 2) << u8(B, 97, 8) << extendedReset(K64) << u8(K64, 96, 2)
                                            << u8(K64, 97, 8) << u8(K64, 430, 1) << u8(K64, 433, 1) << u8(K64, 434, 1));
        // u32 at 54 writes four zero bytes, clearing both 16-bit fields of baseReset at 54 and 56
        // (10001 each). The same is done in bank1.bin over the extended reset image.
        QTest::newRow("13") << 13
                            << (baseReset(B) << u16(B, 52, 5000) << u32(B, 54, 0) << extendedReset(B1)
                                             << u16(B1, 52, 5000) << u32(B1, 54, 0));
        // Offset 52 is not overridden here, so bank.bin keeps 10000. The two trap-list addresses
        // sit in bank1.bin at 1444 and 1448, not in bank.bin.
        QTest::newRow("35") << 35
                            << (baseReset(B) << u32(B, 54, 0) << extendedReset(B1) << u32(B1, 54, 0)
                                             << u32(B1, 1444, 0x80000) << u32(B1, 1448, 0x83000));
        // 44818 replaces both 10001 values at 54 and 56, and the trap-list addresses are stored as
        // for type 16.
        QTest::newRow("20") << 20
                            << (baseReset(B) << u16(B, 52, 5000) << u16(B, 54, 44818) << u16(B, 56, 44818)
                                             << u32(B, 424, 0x68800) << u32(B, 428, 0x6B800));
        // Type 22's block starts from the extended reset image, not the base one. Type 29 expects
        // the same layout in bank1.bin.
        QTest::newRow("22") << 22 << (extendedReset(B) << u16(B, 52, 5000) << u32(B, 480, 0x68800));
        QTest::newRow("29") << 29 << (extendedReset(B1) << u16(B1, 52, 5000) << u32(B1, 480, 0x68800));
    }
    // Only constant fields are written here, so every byte the list does not name is expected to
    // be zero.
    void emptyProjectWholeImage()
    {
        QFETCH(int, type);
        QFETCH(Fields, fields);
        QTemporaryDir dir;
        const CompileResult r = compileChecked(type, newProject(dir, std::nullopt));
        QVERIFY2(r.ok, qPrintable(r.message));
        for (const auto &[file, at] : blocksOf(type)) {
            // Only the 2044 data bytes are built. The checksum word at 2044 was already checked by
            // compileChecked.
            QByteArray expected(2044, '\0');
            for (const Field &f : fields) {
                if (f.file == file)
                    expected.replace(f.offset - at, f.bytes.size(), f.bytes);
            }
            const QByteArray block = fileOf(r, file).mid(at, 2044);
            // Compares byte by byte rather than as a whole, so a failure names the exact byte and
            // both values.
            for (int i = 0; i < 2044; ++i)
                QVERIFY2(block.at(i) == expected.at(i),
                         qPrintable(QStringLiteral("%1 byte %2: %3, expected %4")
                                        .arg(file)
                                        .arg(i)
                                        .arg(quint8(block.at(i)))
                                        .arg(quint8(expected.at(i)))));
        }
        // The table sections are all zero.
        for (const auto &[file, at, size] : tablesOf(type))
            QCOMPARE(fileOf(r, file).mid(at), QByteArray(size, '\0'));
    }

    // Each rule of the image against a ParGen.xml holding only what the case needs (and, for
    // the full rows, every key of the type).
    void fields_data()
    {
        // Each row gives a type, the keys of its ParGen.xml and the fields to check. Only the
        // listed fields are compared, so a row proves only what it names.
        QTest::addColumn<int>("type");
        QTest::addColumn<Keys>("keys");
        QTest::addColumn<Fields>("fields");
        using K = Keys;
        using F = Fields;

        // Modbus slave family.
        const K modbusFull = profinetKeys("modbus-gw")
                             + K{{"MODBUS_SLAVE_BAUDRATE", "4"},  {"MODBUS_SLAVE_PARITY", "2"},
                                 {"MODBUS_SLAVE_STOPBITS", "1"},  {"MODBUS_SLAVE_IDDEVICE", "17"},
                                 {"MODBUS_SLAVE_SERIAL", "0"},    {"MODBUS_SLAVE_READ_INPUT_REG", "1"},
                                 {"MODBUS_SLAVE_SWAPBYTES", "1"}, {"MODBUS_SLAVE_NB_IN", "100"},
                                 {"MODBUS_SLAVE_NB_OUT", "200"}};
        // Baud index 4 gives 19200 at both 12 and 60. Stop bits "1" gives 2. Serial "0" sets byte
        // 97 to 0x41. The sizes are copied as 100 and 200. The name goes to 680. The 108 bytes
        // from 432, where type 16 keeps its agent name and SNMP fields, stay zero.
        QTest::newRow("5 every key")
            << 5 << modbusFull
            << F{u32(B, 12, 19200), u16(B, 18, 2),  u32(B, 20, 2),   u32(B, 24, 17), profinetAddresses(B, 40),
                 u16(B, 52, 5000),  u16(B, 58, 1),  u32(B, 60, 19200), u16(B, 66, 2), u32(B, 68, 2),
                 octets(B, 96, {2, 0x41, 0, 0}), u16(B, 104, 0), u32(B, 116, 100), u32(B, 120, 200),
                 text(B, 680, 32, "modbus-gw"), zero(B, 432, 108)};
        // With the same keys, type 16 ignores stop bits, input registers and sizes (always 1024),
        // keeps 10000 at 52, and puts the name in the 16 bytes at 440 while leaving 680 empty.
        // Byte 97 is 0x49, which is 0x40 | 0x08 | 0x01: swap bytes plus serial 0.
        QTest::newRow("16 every key")
            << 16 << modbusFull + snmpKeys()
            << (F{u32(B, 12, 19200), u16(B, 18, 2), u32(B, 20, 0), u32(B, 24, 17), profinetAddresses(B, 40),
                  u16(B, 52, 10000), u16(B, 58, 0), u32(B, 60, 19200), u16(B, 66, 2), u32(B, 68, 0),
                  octets(B, 96, {0, 0x49, 0, 0}), u16(B, 104, 0), u32(B, 116, 1024), u32(B, 120, 1024),
                  text(B, 440, 16, "modbus-gw"), zero(B, 680, 32), u16(B, 300, 0)}
                + snmpFields(B, 432, 456, 472, 488, 508, 524));
        // Type 37 is expected to match type 16 on the sizes, byte 97, the name position and the
        // SNMP fields.
        QTest::newRow("37 every key") << 37 << modbusFull + snmpKeys()
                                      << (F{octets(B, 96, {0, 0x49, 0, 0}), u32(B, 116, 1024), u32(B, 120, 1024),
                                            text(B, 440, 16, "modbus-gw"), zero(B, 680, 32)}
                                          + snmpFields(B, 432, 456, 472, 488, 508, 524));
        QTest::newRow("5 defaults of an empty file")
            << 5 << K{}
            << F{octets(B, 40, {192, 168, 0, 5, 255, 255, 255, 0, 255, 255, 255, 255}), u32(B, 12, 115200),
                 u32(B, 60, 115200), u16(B, 18, 0), u32(B, 20, 0), u32(B, 24, 1), u8(B, 97, 0x40), u32(B, 116, 512),
                 u32(B, 120, 512), text(B, 680, 32, "devicename1")};
        // With an empty file, version flags of 0 and no SNMP keys, everything from 456 to 539
        // stays zero.
        QTest::newRow("16 defaults of an empty file")
            << 16 << K{}
            << F{u8(B, 96, 0), u8(B, 97, 0x40), u32(B, 116, 1024), u32(B, 120, 1024), text(B, 440, 16, "devicename1"),
                 zero(B, 456, 84), zero(B, 680, 32), u32(B, 432, 0)};
        // Baud indexes checked for the Modbus family: 4 gives 19200, 8 gives 230400, 9 gives
        // 460800, and both 3 and 10 give 9600.
        QTest::newRow("5 baud index 9 is 460800") << 5 << K{{"MODBUS_SLAVE_BAUDRATE", "9"}}
                                                  << F{u32(B, 12, 460800), u32(B, 60, 460800)};
        QTest::newRow("26 baud index 3 is 9600") << 26 << K{{"MODBUS_SLAVE_BAUDRATE", "3"}} << F{u32(B, 12, 9600)};
        QTest::newRow("26 baud index 10 is 9600") << 26 << K{{"MODBUS_SLAVE_BAUDRATE", "10"}} << F{u32(B, 60, 9600)};
        QTest::newRow("5 baud index 8") << 5 << K{{"MODBUS_SLAVE_BAUDRATE", "8"}} << F{u32(B, 12, 230400)};
        // Byte 97 starts at 0x40. Only the exact string "0" adds 0x01, which is why "00" below
        // leaves 0x40.
        QTest::newRow("5 serial 0") << 5 << K{{"MODBUS_SLAVE_SERIAL", "0"}} << F{u8(B, 97, 0x41)};
        QTest::newRow("5 serial 1") << 5 << K{{"MODBUS_SLAVE_SERIAL", "1"}} << F{u8(B, 97, 0x40)};
        QTest::newRow("5 serial not exactly 0") << 5 << K{{"MODBUS_SLAVE_SERIAL", "00"}} << F{u8(B, 97, 0x40)};
        // Type 5 ignores the swap key; only types 16 and 37 add 0x08 for it.
        QTest::newRow("5 swap bytes not compiled") << 5 << K{{"MODBUS_SLAVE_SWAPBYTES", "1"}} << F{u8(B, 97, 0x40)};
        QTest::newRow("16 swap bytes and serial 0")
            << 16 << K{{"MODBUS_SLAVE_SWAPBYTES", "1"}, {"MODBUS_SLAVE_SERIAL", "0"}} << F{u8(B, 97, 0x49)};
        QTest::newRow("37 swap bytes only") << 37 << K{{"MODBUS_SLAVE_SWAPBYTES", "1"}} << F{u8(B, 97, 0x48)};
        // The stored value is expected at both 20 and 68. "1" becomes 2, while "3" is kept as
        // read.
        QTest::newRow("5 stop bits 1 stored as 2") << 5 << K{{"MODBUS_SLAVE_STOPBITS", "1"}}
                                                   << F{u32(B, 20, 2), u32(B, 68, 2)};
        QTest::newRow("26 stop bits 3 as read") << 26 << K{{"MODBUS_SLAVE_STOPBITS", "3"}}
                                                << F{u32(B, 20, 3), u32(B, 68, 3)};
        QTest::newRow("16 stop bits not compiled") << 16 << K{{"MODBUS_SLAVE_STOPBITS", "1"}}
                                                   << F{u32(B, 20, 0), u32(B, 68, 0)};
        QTest::newRow("5 read input registers") << 5 << K{{"MODBUS_SLAVE_READ_INPUT_REG", "1"}} << F{u16(B, 58, 1)};
        // Only the exact string "1" sets offset 58; "Y" leaves it 0.
        QTest::newRow("5 read input registers not exactly 1")
            << 5 << K{{"MODBUS_SLAVE_READ_INPUT_REG", "Y"}} << F{u16(B, 58, 0)};
        QTest::newRow("16 read input registers not compiled")
            << 16 << K{{"MODBUS_SLAVE_READ_INPUT_REG", "1"}} << F{u16(B, 58, 0)};
        // Type 16 keeps 1024 for both sizes, whichever size keys are present.
        QTest::newRow("16 sizes ignore the keys") << 16 << K{{"MODBUS_SLAVE_NB_IN", "10"}, {"PROFINET_NB_IN", "10"}}
                                                  << F{u32(B, 116, 1024), u32(B, 120, 1024)};
        // A size that is not a number, or is empty, falls back to 512, the same value an empty
        // file gives.
        QTest::newRow("5 sizes not numbers take 512") << 5 << K{{"MODBUS_SLAVE_NB_IN", "x"}, {"MODBUS_SLAVE_NB_OUT", ""}}
                                                      << F{u32(B, 116, 512), u32(B, 120, 512)};
        // 258 does not fit a byte, so it proves the parity is stored whole as 16 bits at both 18
        // and 66.
        QTest::newRow("5 parity copied") << 5 << K{{"MODBUS_SLAVE_PARITY", "258"}} << F{u16(B, 18, 258), u16(B, 66, 258)};
        // The 20-character name is cut to its 16-byte field at 440, and the contact at 456 still
        // holds "c". The two fields sit back to back, so an overrun would show up here.
        QTest::newRow("16 name of 20 characters cut at 16, contact after it kept")
            << 16 << K{{"PROFINET_NAME_STA", "abcdefghijklmnopqrst"}, {"SNMP_Contact", "c"}}
            << F{text(B, 440, 16, "abcdefghijklmnop"), text(B, 456, 16, "c")};
        // A 40-character name fills all 32 bytes at 680 with no terminator; the next 8 bytes, 712
        // to 719, stay zero.
        QTest::newRow("5 name of 40 characters fills 32 bytes")
            << 5 << K{{"PROFINET_NAME_STA", QString(40, 'n')}} << F{text(B, 680, 32, QByteArray(32, 'n')), zero(B, 712, 8)};
        QTest::newRow("5 empty name leaves the field zero") << 5 << K{{"PROFINET_NAME_STA", ""}} << F{zero(B, 680, 32)};
        // SNMP_VERSION2 alone gives the flag 0x002. The 52 bytes from 488 (user 20, authentication
        // 16, privacy 16) stay zero even though a user and phrase are given.
        QTest::newRow("16 version 3 off: no user, no phrases")
            << 16 << K{{"SNMP_VERSION2", "1"}, {"SNMP_VER3_USER", "u"}, {"SNMP_VER3_AUTHORITY", "a"}}
            << F{u32(B, 432, 0x002), zero(B, 488, 52)};
        // Gateway switch "0" writes 255 into all four gateway bytes from 48, even though GAT1 is
        // given.
        QTest::newRow("16 gateway off whatever its keys")
            << 16 << K{{"PROFINET_EN_GAT", "0"}, {"PROFINET_GAT1", "10"}} << F{octets(B, 48, {255, 255, 255, 255})};

        // DeviceNet slave.
        QTest::newRow("2 every key")
            << 2
            << profinetKeys("dnet") + K{{"DNETS_BAUDRATE", "0"}, {"DNETS_ID_DEV", "33"}, {"DNETS_NB_IN", "100"},
                                        {"DNETS_NB_OUT", "200"}}
            << F{u32(B, 0, 125000), u32(B, 28, 33), profinetAddresses(B, 40), u16(B, 52, 5000), u16(B, 58, 0),
                 octets(B, 96, {192, 0, 0, 4}), u16(B, 104, 0), u32(B, 116, 100), u32(B, 120, 200),
                 text(B, 680, 32, "dnet")};
        // Defaults for type 2: 500000 baud, ID 10, and sizes of 455.
        QTest::newRow("2 defaults of an empty file")
            << 2 << K{}
            << F{u32(B, 0, 500000), u32(B, 28, 10), u32(B, 116, 455), u32(B, 120, 455), text(B, 680, 32, "devicename1")};
        // Index 1 gives 250000. Index 7 gives 500000, the same as the default.
        QTest::newRow("2 baud 1") << 2 << K{{"DNETS_BAUDRATE", "1"}} << F{u32(B, 0, 250000)};
        QTest::newRow("2 baud 7") << 2 << K{{"DNETS_BAUDRATE", "7"}} << F{u32(B, 0, 500000)};
        // Type 2's name field is also 32 bytes at 680; the 4 bytes after it stay zero.
        QTest::newRow("2 name of 40 characters fills 32 bytes")
            << 2 << K{{"PROFINET_NAME_STA", QString(40, 'd')}} << F{text(B, 680, 32, QByteArray(32, 'd')), zero(B, 712, 4)};

        // Serial.
        QTest::newRow("9 every key")
            << 9
            << profinetKeys("serial") + K{{"SERIAL_SERIAL", "0"},   {"SERIAL_BAUDRATE", "5"}, {"SERIAL_PARITY", "2"},
                                          {"SERIAL_DATABITS", "1"}, {"PROFINET_NB_IN", "100"}, {"PROFINET_NB_OUT", "200"}}
            << F{u32(B, 12, 38400),   u16(B, 16, 7),       u16(B, 18, 2),       profinetAddresses(B, 40),
                 u16(B, 52, 10000),   u16(B, 58, 0),       u32(B, 60, 38400),   u16(B, 64, 7),
                 u16(B, 66, 2),       octets(B, 96, {2, 9, 0, 0}), u16(B, 104, 0), u32(B, 116, 100),
                 u32(B, 120, 200),    text(B, 680, 32, "serial"),  profinetAddresses(K64, 40), u16(K64, 52, 10000),
                 u8(K64, 96, 2),      u8(K64, 97, 9),      u8(K64, 99, 0),      u32(K64, 116, 100),
                 u32(K64, 120, 200),  u32(K64, 400, 38400), u32(K64, 412, 38400), u32(K64, 416, 38400),
                 octets(K64, 424, {2, 0, 0, 2, 2, 0, 1, 0, 0, 1, 1, 0, 7, 8, 8, 7, 7}), text(K64, 1012, 32, "serial")};
        QTest::newRow("9 defaults of an empty file")
            << 9 << K{}
            << F{u32(B, 12, 115200), u16(B, 16, 8), u16(B, 18, 0), u8(B, 97, 8), u32(B, 116, 500), u32(B, 120, 500),
                 u8(K64, 97, 8), u32(K64, 400, 115200), octets(K64, 436, {8, 8, 8, 8, 8}), u32(K64, 116, 500),
                 octets(K64, 40, {192, 168, 0, 5, 255, 255, 255, 0, 255, 255, 255, 255}),
                 text(K64, 1012, 32, "devicename1")};
        // Serial "1" leaves byte 97 at its default of 8 in both images.
        QTest::newRow("9 serial 1") << 9 << K{{"SERIAL_SERIAL", "1"}} << F{u8(B, 97, 8), u8(K64, 97, 8)};
        // For type 9, index 8 gives 9600 in all five baud fields, while the Modbus family maps
        // index 8 to 230400.
        QTest::newRow("9 baud index 8 is 9600")
            << 9 << K{{"SERIAL_BAUDRATE", "8"}}
            << F{u32(B, 12, 9600), u32(B, 60, 9600), u32(K64, 400, 9600), u32(K64, 412, 9600), u32(K64, 416, 9600)};
        QTest::newRow("9 baud index 3 is 9600") << 9 << K{{"SERIAL_BAUDRATE", "3"}} << F{u32(B, 12, 9600)};
        QTest::newRow("9 baud index 7") << 9 << K{{"SERIAL_BAUDRATE", "7"}} << F{u32(K64, 416, 115200)};
        // Data bits "0" gives 8 in bank.bin and five bytes of 8 from 436 in bank_K64.bin.
        QTest::newRow("9 data bits 0 is 8")
            << 9 << K{{"SERIAL_DATABITS", "0"}} << F{u16(B, 16, 8), u16(B, 64, 8), octets(K64, 436, {8, 8, 8, 8, 8})};
        // 258 is kept whole as 16 bits in bank.bin, but only its low byte, 2, appears at 424, 427
        // and 428 of bank_K64.bin.
        QTest::newRow("9 parity: low byte in the extended block")
            << 9 << K{{"SERIAL_PARITY", "258"}}
            << F{u16(B, 18, 258), u16(B, 66, 258), u8(K64, 424, 2), u8(K64, 427, 2), u8(K64, 428, 2)};

        // EtherNet/IP.
        const K eipAddresses{{"EtherNetIP_IP1", "172"}, {"EtherNetIP_IP2", "16"},  {"EtherNetIP_IP3", "0"},
                             {"EtherNetIP_IP4", "9"},   {"EtherNetIP_SM1", "255"}, {"EtherNetIP_SM2", "255"},
                             {"EtherNetIP_SM3", "255"}, {"EtherNetIP_SM4", "128"}, {"EtherNetIP_GAT1", "172"},
                             {"EtherNetIP_GAT2", "16"}, {"EtherNetIP_GAT3", "0"},  {"EtherNetIP_GAT4", "1"},
                             {"EtherNetIP_EN_GAT", "1"}, {"EtherNetIP_PORT", "1234"}};
        const auto eip = [](const QString &f, int o) { return octets(f, o, {172, 16, 0, 9, 255, 255, 255, 128, 172, 16, 0, 1}); };
        // The sizes are crossed: NB_IN 100 goes to 120 and NB_OUT 200 goes to 116, in both images.
        // The EtherNet/IP addresses sit at 304 in bank.bin and 388 in bank1.bin, and the PROFINET
        // ones at 40 in both.
        QTest::newRow("13 every key")
            << 13 << profinetKeys("eip") + eipAddresses + K{{"PROFINET_NB_IN", "100"}, {"PROFINET_NB_OUT", "200"}}
            << F{profinetAddresses(B, 40), u16(B, 52, 5000), u32(B, 54, 0), u16(B, 58, 0), u32(B, 96, 0),
                 u16(B, 104, 0), u32(B, 116, 200), u32(B, 120, 100), eip(B, 304), u32(B, 432, 0),
                 text(B, 680, 32, "eip"), profinetAddresses(B1, 40), u16(B1, 52, 5000), u32(B1, 54, 0),
                 u32(B1, 116, 200), u32(B1, 120, 100), eip(B1, 388), text(B1, 1012, 32, "eip"), zero(B1, 1396, 16),
                 u32(B1, 1452, 0)};
        // Type 35 takes its sizes from the EtherNetIP byte keys, crossed (Out 200 at 116, In 100
        // at 120). The 19-character station name appears only at 1396 of bank1.bin, cut to
        // "agent-name-of-20". The SNMP fields appear twice, in bank1.bin at a different layout
        // from 1452.
        QTest::newRow("35 every key")
            << 35
            << profinetKeys("agent-name-of-20-ch") + snmpKeys() + eipAddresses
                   + K{{"PROFINET_NB_IN", "1"}, {"PROFINET_NB_OUT", "2"}, {"EtherNetIP_Num_Byte_In", "100"},
                       {"EtherNetIP_Num_Byte_Out", "200"}}
            << (F{profinetAddresses(B, 40), u16(B, 52, 10000), u32(B, 54, 0), u32(B, 96, 0), u16(B, 104, 0),
                  u32(B, 116, 200), u32(B, 120, 100), eip(B, 304), zero(B, 440, 16), zero(B, 680, 32),
                  profinetAddresses(B1, 40), u16(B1, 52, 10000), u32(B1, 54, 0), u32(B1, 116, 200),
                  u32(B1, 120, 100), eip(B1, 388), text(B1, 1396, 16, "agent-name-of-20"), zero(B1, 1012, 32)}
                + snmpFields(B, 432, 456, 472, 488, 508, 524) + snmpFields(B1, 1452, 1856, 1872, 1456, 1476, 1492));
        QTest::newRow("13 sizes cross over") << 13 << K{{"PROFINET_NB_IN", "100"}, {"PROFINET_NB_OUT", "200"}}
                                             << F{u32(B, 116, 200), u32(B, 120, 100), u32(B1, 116, 200), u32(B1, 120, 100)};
        // Type 35 ignores the PROFINET size keys and keeps its default of 496.
        QTest::newRow("35 sizes from the EtherNet/IP keys only")
            << 35 << K{{"PROFINET_NB_IN", "100"}, {"PROFINET_NB_OUT", "200"}}
            << F{u32(B, 116, 496), u32(B, 120, 496), u32(B1, 116, 496), u32(B1, 120, 496)};
        QTest::newRow("13 defaults of an empty file")
            << 13 << K{}
            << F{octets(B, 304, {192, 168, 0, 10, 255, 255, 255, 0, 255, 255, 255, 255}),
                 octets(B1, 388, {192, 168, 0, 10, 255, 255, 255, 0, 255, 255, 255, 255}), u32(B, 116, 496),
                 u32(B, 120, 496), text(B, 680, 32, "devicename1"), text(B1, 1012, 32, "devicename1")};
        QTest::newRow("35 defaults of an empty file")
            << 35 << K{}
            << F{text(B1, 1396, 16, "devicename1"), zero(B, 440, 16), zero(B, 680, 32), zero(B1, 1012, 32),
                 u32(B, 432, 0), u32(B1, 1452, 0), zero(B1, 1856, 32)};
        // Only the first octet is given, so the rest take their defaults. A missing fourth octet
        // gives 10, but one that is not an integer or is empty gives 5, as the next two rows
        // expect.
        QTest::newRow("13 fourth octet missing is 10") << 13 << K{{"EtherNetIP_IP1", "1"}}
                                                       << F{octets(B, 304, {1, 168, 0, 10}), octets(B1, 388, {1, 168, 0, 10})};
        QTest::newRow("13 fourth octet not an integer is 5")
            << 13 << K{{"EtherNetIP_IP4", "x"}} << F{u8(B, 307, 5), u8(B1, 391, 5)};
        QTest::newRow("35 fourth octet empty is 5") << 35 << K{{"EtherNetIP_IP4", ""}} << F{u8(B, 307, 5), u8(B1, 391, 5)};
        QTest::newRow("13 fourth octet 7") << 13 << K{{"EtherNetIP_IP4", "7"}} << F{u8(B, 307, 7), u8(B1, 391, 7)};
        // A third octet that is not an integer falls back to its default of 0, unlike the fourth
        // octet.
        QTest::newRow("13 third octet not an integer takes its default")
            << 13 << K{{"EtherNetIP_IP3", "x"}} << F{u8(B, 306, 0)};
        // Gateway switch "1" with no gateway keys gives 192.168.0.1. Only the exact string "1"
        // turns it on: "true" keeps 255.255.255.255.
        QTest::newRow("13 gateway on with defaults")
            << 13 << K{{"EtherNetIP_EN_GAT", "1"}} << F{octets(B, 312, {192, 168, 0, 1}), octets(B1, 396, {192, 168, 0, 1})};
        QTest::newRow("13 gateway switch not exactly 1")
            << 13 << K{{"EtherNetIP_EN_GAT", "true"}, {"EtherNetIP_GAT1", "9"}} << F{octets(B, 312, {255, 255, 255, 255})};
        // Both 32-byte name fields fill completely; the 4 bytes after each stay zero.
        QTest::newRow("13 name of 40 characters fills 32 bytes in both blocks")
            << 13 << K{{"PROFINET_NAME_STA", QString(40, 'e')}}
            << F{text(B, 680, 32, QByteArray(32, 'e')), zero(B, 712, 4), text(B1, 1012, 32, QByteArray(32, 'e')),
                 u32(B1, 1044, 0)};

        // PROFINET slave / SNMP.
        const K snmpAddresses{{"SNMP_IP1", "10"},  {"SNMP_IP2", "9"},    {"SNMP_IP3", "8"},   {"SNMP_IP4", "7"},
                              {"SNMP_SM1", "255"}, {"SNMP_SM2", "255"},  {"SNMP_SM3", "0"},   {"SNMP_SM4", "0"},
                              {"SNMP_GAT1", "10"}, {"SNMP_GAT2", "9"},   {"SNMP_GAT3", "8"},  {"SNMP_GAT4", "1"},
                              {"SNMP_EN_GAT", "1"}, {"SNMP_Name_of_Station", "agent"}};
        // The agent's SNMP addresses go to 304 and its name to 440, while the PROFINET name stays
        // at 680. The sizes stay 1024, and the port key leaves offset 104 at 0.
        QTest::newRow("20 every key")
            << 20 << profinetKeys("pn-name") + snmpKeys() + snmpAddresses + K{{"PROFINET_NB_IN", "100"}, {"PROFINET_NB_OUT", "200"}}
            << (F{profinetAddresses(B, 40), u16(B, 52, 5000), u16(B, 54, 44818), u16(B, 56, 44818), u16(B, 58, 0),
                  u32(B, 96, 0), u16(B, 104, 0), u32(B, 116, 1024), u32(B, 120, 1024),
                  octets(B, 304, {10, 9, 8, 7, 255, 255, 0, 0, 10, 9, 8, 1}), text(B, 440, 16, "agent"),
                  text(B, 680, 32, "pn-name")}
                + snmpFields(B, 432, 456, 472, 488, 508, 524));
        QTest::newRow("20 defaults of an empty file")
            << 20 << K{}
            << F{octets(B, 304, {192, 168, 0, 10, 255, 255, 255, 0, 255, 255, 255, 255}), text(B, 440, 16, "snmpname1"),
                 text(B, 680, 32, "devicename1"), u32(B, 116, 1024), u32(B, 120, 1024), u32(B, 432, 0)};
        QTest::newRow("20 sizes ignore NB_IN") << 20 << K{{"PROFINET_NB_IN", "100"}} << F{u32(B, 116, 1024), u32(B, 120, 1024)};
        QTest::newRow("20 fourth octet not an integer is 5") << 20 << K{{"SNMP_IP4", "abc"}} << F{u8(B, 307, 5)};
        // The agent name at 440 keeps its default when only PROFINET_NAME_STA is set.
        QTest::newRow("20 PROFINET name does not reach the agent's")
            << 20 << K{{"PROFINET_NAME_STA", "pn"}} << F{text(B, 440, 16, "snmpname1"), text(B, 680, 32, "pn")};
        QTest::newRow("20 port key not compiled") << 20 << K{{"PROFINET_PORT", "2000"}} << F{u16(B, 104, 0)};

        // DMX.
        QTest::newRow("22 every key")
            << 22 << profinetKeys("dmx") + K{{"DMX_TYPE", "1"}, {"PROFINET_NB_IN", "24"}, {"PROFINET_NB_OUT", "99"}}
            << F{profinetAddresses(B, 40), u16(B, 52, 5000), u32(B, 96, 0), u16(B, 104, 0), u32(B, 116, 24),
                 u32(B, 120, 1), octets(B, 468, {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 24, 0}), u32(B, 480, 0x68800),
                 text(B, 1012, 32, "dmx")};
        // DMX_TYPE "0" receives: 116 is 1, and NB_OUT 99 goes to 120 and to the u16 at 476, while
        // 478 is 0.
        QTest::newRow("29 receiving")
            << 29 << K{{"DMX_TYPE", "0"}, {"PROFINET_NB_IN", "24"}, {"PROFINET_NB_OUT", "99"}}
            << F{u32(B1, 116, 1), u32(B1, 120, 99), u16(B1, 476, 99), u16(B1, 478, 0), u32(B1, 480, 0x68800)};
        // An empty file sends: 512 at 116 and at 478, 0 at 476.
        QTest::newRow("22 defaults of an empty file")
            << 22 << K{}
            << F{u32(B, 116, 512), u32(B, 120, 1), u16(B, 476, 0), u16(B, 478, 512), text(B, 1012, 32, "devicename1"),
                 octets(B, 40, {192, 168, 0, 5, 255, 255, 255, 0, 255, 255, 255, 255})};
        // When receiving without NB_OUT, the row expects 1 at both 120 and 476, not 512.
        QTest::newRow("29 receiving, NB_OUT missing") << 29 << K{{"DMX_TYPE", "0"}} << F{u32(B1, 120, 1), u16(B1, 476, 1)};
        // A DMX_TYPE that is not a number behaves like sending: NB_IN 7 lands at 116 and 478.
        QTest::newRow("22 type not a number sends") << 22 << K{{"DMX_TYPE", "x"}, {"PROFINET_NB_IN", "7"}}
                                                    << F{u32(B, 116, 7), u16(B, 478, 7)};
        QTest::newRow("22 name of 40 characters fills 32 bytes")
            << 22 << K{{"PROFINET_NAME_STA", QString(40, 'x')}} << F{text(B, 1012, 32, QByteArray(32, 'x')), u32(B, 1044, 0)};
    }
    // Each row gets its own temporary folder and a ParGen.xml holding only its keys, so defaults
    // fill everything else.
    void fields()
    {
        QFETCH(int, type);
        QFETCH(Keys, keys);
        QFETCH(Fields, fields);
        QTemporaryDir dir;
        const CompileResult r = compileChecked(type, newProject(dir, keys));
        QVERIFY2(r.ok, qPrintable(r.message));
        QString why;
        QVERIFY2(fieldsMatch(r, fields, &why), qPrintable(why));
    }

    // The trap table: its counts and list addresses, and map type 0 of type 16 that reads no
    // trap file.
    void trapTable_data()
    {
        // parGen false means no ParGen.xml. trapFile and trapAt give where the 24576-byte trap
        // section starts. readsTraps says whether the section should hold the entries of oneTrap.
        QTest::addColumn<int>("type");
        QTest::addColumn<bool>("parGen");
        QTest::addColumn<Keys>("keys");
        QTest::addColumn<Fields>("fields");
        QTest::addColumn<QString>("trapFile");
        QTest::addColumn<int>("trapAt");
        QTest::addColumn<bool>("readsTraps");
        // 2 read entries, 1 write entry, and the addresses of the two lists. Every row also writes
        // SNMP_Trap.xml, so a zero table means the file was not read.
        const Fields counted{u32(B, 416, 2), u32(B, 420, 1), u32(B, 424, 0x68800), u32(B, 428, 0x6B800)};
        QTest::newRow("16 map type 1") << 16 << true << Keys{{"SNMP_MapType", "1"}} << counted << B << 2048 << true;
        // Type 16 reads the trap file when SNMP_MapType is exactly 1, or when there is no
        // ParGen.xml at all. A value of 0, a missing value, or a value that is not an integer
        // leaves the counts and the table zero.
        QTest::newRow("16 without ParGen.xml") << 16 << false << Keys{} << counted << B << 2048 << true;
        QTest::newRow("16 map type 0") << 16 << true << Keys{{"SNMP_MapType", "0"}} << Fields{zero(B, 416, 16)} << B << 2048 << false;
        QTest::newRow("16 map type missing") << 16 << true << Keys{} << Fields{zero(B, 416, 16)} << B << 2048 << false;
        QTest::newRow("16 map type not an integer") << 16 << true << Keys{{"SNMP_MapType", "one"}} << Fields{zero(B, 416, 16)}
                                                    << B << 2048 << false;
        // Types 37 and 20 read the trap file even with map type 0.
        QTest::newRow("37 map type 0 still reads") << 37 << true << Keys{{"SNMP_MapType", "0"}} << counted << B << 2048 << true;
        QTest::newRow("20") << 20 << true << Keys{{"SNMP_MapType", "0"}} << counted << B << 2048 << true;
        // Type 35 counts the entries in bank.bin but leaves that file's list addresses at 0. Its
        // addresses sit in bank1.bin, and its table is all of bank2.bin.
        QTest::newRow("35")
            << 35 << true << Keys{{"SNMP_MapType", "0"}}
            << Fields{u32(B, 416, 2), u32(B, 420, 1), u32(B, 424, 0), u32(B, 428, 0), u32(B1, 1436, 2), u32(B1, 1440, 1),
                      u32(B1, 1444, 0x80000), u32(B1, 1448, 0x83000)}
            << B2 << 0 << true;
    }
    // Checks the fields, then the table size. A table expected to be unread must be all zero;
    // otherwise the three positions must sit at their offsets.
    void trapTable()
    {
        QFETCH(int, type);
        QFETCH(bool, parGen);
        QFETCH(Keys, keys);
        QFETCH(Fields, fields);
        QFETCH(QString, trapFile);
        QFETCH(int, trapAt);
        QFETCH(bool, readsTraps);
        QTemporaryDir dir;
        const CompileResult r = compileChecked(
            type, newProject(dir, parGen ? std::optional<Keys>(keys) : std::nullopt, {{"SNMP_Trap.xml", oneTrap()}}));
        QVERIFY2(r.ok, qPrintable(r.message));
        QString why;
        QVERIFY2(fieldsMatch(r, fields, &why), qPrintable(why));
        // mid(trapAt) runs to the end of the image, so the size check also proves the table ends
        // the file.
        const QByteArray traps = fileOf(r, trapFile).mid(trapAt);
        QCOMPARE(traps.size(), 24576);
        if (!readsTraps) {
            QCOMPARE(traps, QByteArray(24576, '\0'));
            return;
        }
        QCOMPARE(ImageBytes::get16(traps, 0), quint16(7));
        QCOMPARE(ImageBytes::get16(traps, 48), quint16(8));
        QCOMPARE(ImageBytes::get16(traps, 12288), quint16(9));
        // Types 20 and 35 never set the on-command flag.
        QCOMPARE(ImageBytes::get8(traps, 7), quint8(type == 20 || type == 35 ? 0x08 : 0x0A));
    }

    // The DMX default table: the first 512 children, the low eight bits of each value.
    void dmxDefaultTable_data()
    {
        // Type 22 keeps the DMX table after its block in bank.bin, type 29 in bank2.bin.
        QTest::addColumn<int>("type");
        QTest::newRow("22") << 22;
        QTest::newRow("29") << 29;
    }
    // Expected values, traced: "300" keeps its low eight bits, 300 - 256 = 44. "0x10" is read as
    // hex, 16. "x" and "" give 0. "-1" gives 255. A row with no Default_Value gives 0. The <other>
    // element is still a channel and gives 66. Channel 7 is 7 % 200 = 7, channel 210 is 10, and
    // channel 511 is 255. Children after 512 are dropped.
    void dmxDefaultTable()
    {
        QFETCH(int, type);
        QTemporaryDir dir;
        // Six hundred children: odd values, a row without the attribute and a child of another
        // name (every child is a channel).
        QByteArray xml = "<DMX_Default_Values>";
        const QList<QByteArray> first{"<Row Default_Value=\"300\"/>", "<Row Default_Value=\"0x10\"/>",
                                      "<Row Default_Value=\"x\"/>",   "<Row Default_Value=\"\"/>",
                                      "<Row Default_Value=\"-1\"/>",  "<Row Mnemonic=\"no value\"/>",
                                      "<other Default_Value=\"66\"/>"};
        for (const QByteArray &row : first)
            xml += row;
        // Starts at first.size(), which is 7, so i is also the channel index of each row written.
        for (int i = int(first.size()); i < 600; ++i)
            xml += "<Row Default_Value=\"" + QByteArray::number(i == 511 ? 255 : i % 200) + "\" Mnemonic=\"m\"/>";
        xml += "</DMX_Default_Values>";
        // Keys{} writes an empty ParGen.xml, so only the DMX file supplies values.
        const CompileResult r = compileChecked(type, newProject(dir, Keys{}, {{"DMX_Default_Values.xml", xml}}));
        QVERIFY2(r.ok, qPrintable(r.message));
        const QByteArray table = type == 22 ? fileOf(r, B).mid(2048) : fileOf(r, B2);
        QCOMPARE(table.size(), 512);
        QCOMPARE(quint8(table.at(0)), quint8(44));
        QCOMPARE(quint8(table.at(1)), quint8(16));
        QCOMPARE(quint8(table.at(2)), quint8(0));
        QCOMPARE(quint8(table.at(3)), quint8(0));
        QCOMPARE(quint8(table.at(4)), quint8(255));
        QCOMPARE(quint8(table.at(5)), quint8(0));
        QCOMPARE(quint8(table.at(6)), quint8(66));
        QCOMPARE(quint8(table.at(7)), quint8(7));
        QCOMPARE(quint8(table.at(210)), quint8(10));
        QCOMPARE(quint8(table.at(511)), quint8(255));

        // Fewer rows than channels: the rest stays 0.
        QTemporaryDir few;
        // Three rows of 9 are given with no ParGen.xml. The expected table has three bytes of 9
        // followed by 509 zero bytes.
        const CompileResult r2 = compileChecked(
            type, newProject(few, std::nullopt, {{"DMX_Default_Values.xml", dmxRows(3, [](int) { return QByteArray("9"); })}}));
        QVERIFY2(r2.ok, qPrintable(r2.message));
        const QByteArray table2 = type == 22 ? fileOf(r2, B).mid(2048) : fileOf(r2, B2);
        QCOMPARE(table2, QByteArray(3, char(9)) + QByteArray(509, '\0'));
    }

    // A file that exists but does not parse stops the compile, naming it; nothing is written.
    void unreadableFilesStopTheCompile_data()
    {
        // One row per type for ParGen.xml, plus the DMX files of types 22 and 29 and the trap file
        // of type 37.
        QTest::addColumn<int>("type");
        QTest::addColumn<QString>("file");
        for (int type : {5, 26, 16, 37, 2, 9, 13, 35, 20, 22, 29})
            QTest::addRow("%d ParGen.xml", type) << type << "ParGen.xml";
        QTest::newRow("22 DMX file") << 22 << "DMX_Default_Values.xml";
        QTest::newRow("29 DMX file") << 29 << "DMX_Default_Values.xml";
        QTest::newRow("37 trap file") << 37 << "SNMP_Trap.xml";
    }
    void unreadableFilesStopTheCompile()
    {
        QFETCH(int, type);
        QFETCH(QString, file);
        QTemporaryDir dir;
        // The content opens elements it never closes, so it does not parse whichever file name it
        // is given.
        const QString project = newProject(dir, std::nullopt, {{file, "<Root><Row Default_Value=\"1\">"}});
        // Calls Compiler::compile directly, not compileChecked, because a failure is expected
        // here. Any images returned would fail the isEmpty check.
        const CompileResult r = Compiler::compile(type, project);
        QVERIFY(!r.ok);
        QVERIFY(r.files.isEmpty());
        QVERIFY2(r.message.contains(file), qPrintable(r.message));
    }

    // Two compiles give the same files, and files of other types in bin are left alone.
    void compilingTwice_data()
    {
        QTest::addColumn<int>("type");
        for (int type : {5, 26, 16, 37, 2, 9, 13, 35, 20, 22, 29})
            QTest::addRow("%d", type) << type;
    }
    // Compiles and writes twice into the same project and compares the bytes read back from bin.
    // Four files named like other types' images are written first, holding "other", and must keep
    // that content after both writes.
    void compilingTwice()
    {
        QFETCH(int, type);
        QTemporaryDir dir;
        // Keys and files for every type are present at once, so each type reads whatever it uses.
        const QString project = newProject(dir, profinetKeys("twice") + snmpKeys(),
                                           {{"SNMP_Trap.xml", oneTrap()},
                                            {"DMX_Default_Values.xml", dmxRows(4, [](int) { return QByteArray("3"); })}});
        const QStringList others{"bank3.bin", "bank4.bin", "bank1_K64.bin", "bank2_K64.bin"};
        for (const QString &o : others)
            TestSupport::writeFile(project + "/bin/" + o, "other");
        QList<QByteArray> first;
        for (int pass = 0; pass < 2; ++pass) {
            const CompileResult r = compileChecked(type, project);
            QVERIFY2(r.ok, qPrintable(r.message));
            const BankWriteResult w = BankWriter::write(project, r.files);
            QVERIFY2(w.ok, qPrintable(w.message));
            // The bytes are read back from disk rather than taken from r.files, so the test also
            // covers what BankWriter::write stores.
            QList<QByteArray> bytes;
            for (const BankImage &f : r.files)
                bytes.append(TestSupport::readFile(project + "/bin/" + f.name));
            if (pass == 0)
                first = bytes;
            else
                QCOMPARE(bytes, first);
        }
        for (const QString &o : others)
            QCOMPARE(TestSupport::readFile(project + "/bin/" + o), QByteArray("other"));
    }
};

// Generates main(), which runs every private slot of the class, each data row in turn.
QTEST_MAIN(TestCompilerSingleBlock)
#include "tst_compiler_singleblock.moc"
