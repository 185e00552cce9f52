/*
 * Tests the SNMP trap table: how read and write rows in SNMP_Trap.xml become 48-byte records in
 * bank1.bin for type 33, and how SnmpTrapTable::build treats other types depending on ParGen.xml.
 * Helpers create throwaway projects in a QTemporaryDir, either empty or holding a hand-edited
 * file, or use the sample project from the test data. type33Fields runs a full Compiler::compile
 * and reads one field per data row at its offset. otherTypes drives the builder through a
 * CompileContext and inspects the base and extended blocks and the table section. Further tests
 * cover text cutting, conversion codes, a malformed file and repeatable output.
 */
#include <QDir>
#include <QTemporaryDir>
#include <QTest>

#include "core/compiler/CompileContext.h"
#include "core/compiler/Compiler.h"
#include "core/compiler/ImageBytes.h"
#include "core/compiler/ParamBlock.h"
#include "core/compiler/SnmpTrapTable.h"
#include "support/TestSupport.h"

namespace {

QString sample()
{
    return TestSupport::dataDir() + QStringLiteral("/compiler/snmp33_sample");
}

// Creates the folder and its bin subfolder before writing, so a project with no files still
// exists. Returns the path that the compiler is given.
QString project(QTemporaryDir &dir, const QString &name, const QList<QPair<QString, QByteArray>> &files)
{
    const QString folder = dir.filePath(name);
    QDir().mkpath(folder + QStringLiteral("/bin"));
    for (const auto &[file, bytes] : files)
        TestSupport::writeFile(folder + QLatin1Char('/') + file, bytes);
    return folder;
}

// A hand-edited file: lower-case enable, texts of 17 characters, numbers that do not convert,
// a short address, missing attributes and 300 enabled read rows.
QByteArray handEdited()
{
    // Four hand-made rows come first. One has every attribute odd, one lacks Enable, one is a
    // minimal INT row, and one has a negative position, an out-of-range octet and a Type with a
    // trailing blank.
    QByteArray read = R"(<row Enable="y" Community_Name="abcdefghijklmnopq" Type="string" On_Change="y" On_Command="Y" )"
                      R"(On_Timer="n" Time="zz" Position="x" Bit="2" NumBits="abc" Description="ABCDEFGHIJKLMNOPQ" )"
                      R"(IP_Address="1.2.3" Conversion=" FLOAT * 1000 "/>)"
                      R"(<row Community_Name="noenable" Type="Int"/>)"
                      R"(<row Enable="Y" Type="INT"/>)"
                      R"(<row Enable="Y" Type="Int " Position="-1" NumBits="7" IP_Address="300.2.3.4"/>)";
    // Rows 0, 2 and 3 are enabled, so with these 300 rows there are 303 enabled rows. Only 256
    // fit, so record 255 comes from generated row 252 and has position 252.
    for (int i = 0; i < 300; ++i)
        read += R"(<row Enable="Y" Type="INT" Position=")" + QByteArray::number(i) + R"(" NumBits="1"/>)";
    return "<SNMP_Trap><SNMP_Trap_Read>" + read
           + R"(</SNMP_Trap_Read><SNMP_Trap_Write><row Enable="Y" Type="Int" On_Change="Y" Time="5" )"
             R"(IP_Address="1.2.3.4" Conversion="int * 100"/></SNMP_Trap_Write></SNMP_Trap>)";
}

// A missing file gives an empty array, so it shows up as a size mismatch in the checks.
QByteArray fileOf(const CompileResult &r, const QString &name)
{
    for (const BankImage &f : r.files) {
        if (f.name == name)
            return f.bytes;
    }
    return {};
}

// Any width other than 1 or 2 is read as 32 bits, which the table uses for counts, time and whole
// addresses.
quint32 field(const QByteArray &bytes, int offset, int width)
{
    switch (width) {
    case 1: return ImageBytes::get8(bytes, offset);
    case 2: return ImageBytes::get16(bytes, offset);
    default: return ImageBytes::get32(bytes, offset);
    }
}

constexpr int kBase = 0;            // offsets of the sections in type 33's bank1.bin
// The trap table starts after the 2048-byte base block and 512 further bytes, and the write list
// lies at WriteListOffset inside it.
constexpr int kTraps = 2048 + 512;
constexpr int kWrite = kTraps + SnmpTrapTable::WriteListOffset;

QByteArray text16(const QByteArray &text)
{
    return text.left(16) + QByteArray(qMax(0, 16 - int(text.size())), '\0');
}

} // namespace

class TestCompilerSnmpTrap : public QObject {
    Q_OBJECT
private slots:
    // Type 33 compiles completely: an empty project, the sample with rows in both lists and a
    // hand-edited file, each field checked at its offset in bank1.bin.
    void type33Fields_data()
    {
        QTest::addColumn<QString>("projectName");
        QTest::addColumn<int>("offset");
        QTest::addColumn<int>("width");
        QTest::addColumn<quint32>("expected");
        struct F { const char *project; int off; int w; quint32 v; const char *what; };
        // Records are 48 bytes apart, so r1 and r2 are the second and third read records and w1 is
        // the second write record. Each record holds a 16-bit position, bit and bit count at 0, 2
        // and 4. The conversion code is at 6, the flags at 7, the time at 8, the texts at 12 and
        // 28 and the address at 44.
        const int r0 = kTraps, r1 = kTraps + 48, r2 = kTraps + 96, w0 = kWrite, w1 = kWrite + 48;
        const F fields[] = {
            {"empty", kBase + 416, 4, 0, "read count"},
            {"empty", kBase + 420, 4, 0, "write count"},
            {"empty", kBase + 424, 4, 0x68A00, "read list address"},
            {"empty", kBase + 428, 4, 0x6BA00, "write list address"},
            {"sample", kBase + 416, 4, 2, "read count, disabled row skipped"},
            {"sample", kBase + 420, 4, 2, "write count"},
            {"sample", kBase + 424, 4, 0x68A00, "read list address"},
            {"sample", r0 + 0, 2, 10, "position"},
            {"sample", r0 + 2, 2, 3, "bit"},
            {"sample", r0 + 4, 2, 2, "INT NumBits 2 stays 2"},
            {"sample", r0 + 6, 1, 4, "float / 10 in lower case"},
            {"sample", r0 + 7, 1, 0x0F, "all flags"},
            {"sample", r0 + 8, 4, 1000, "time"},
            {"sample", r0 + 44, 1, 3, "10.1.2.3: fourth octet first"},
            {"sample", r0 + 45, 1, 2, "third octet"},
            {"sample", r0 + 46, 1, 1, "second octet"},
            {"sample", r0 + 47, 1, 10, "first octet"},
            {"sample", r1 + 0, 2, 20, "lower-case y taken, next record"},
            {"sample", r1 + 4, 2, 16, "string NumBits 2 becomes 16"},
            {"sample", r1 + 7, 1, 0, "no flags"},
            {"sample", r1 + 44, 4, 0xC0A8017D, "192.168.1.125"},
            {"sample", r2 + 0, 4, 0, "no third record"},
            {"sample", w0 + 0, 2, 5, "write position"},
            {"sample", w0 + 2, 2, 1, "write bit"},
            {"sample", w0 + 4, 2, 8, "write INT bits"},
            {"sample", w0 + 6, 1, 10, "Int * 10"},
            {"sample", w0 + 7, 1, 0x08, "write INT flag only"},
            {"sample", w1 + 4, 2, 32, "write string bytes x 8"},
            {"sample", w1 + 6, 1, 1, "Float"},
            {"hand", kBase + 416, 4, 256, "at most 256 records"},
            {"hand", kBase + 420, 4, 1, "write count"},
            {"hand", r0 + 0, 2, 0, "position not an integer"},
            {"hand", r0 + 2, 2, 2, "bit"},
            {"hand", r0 + 4, 2, 8, "NumBits not an integer counts 1, x 8"},
            {"hand", r0 + 6, 1, 6, "conversion trimmed"},
            {"hand", r0 + 7, 1, 0x03, "on change and on command, lower-case y"},
            {"hand", r0 + 8, 4, 0, "time not an integer"},
            {"hand", r0 + 44, 4, 0x01020300, "short address: the missing octet is 0"},
            {"hand", r1 + 4, 2, 0, "missing NumBits is 0, INT"},
            {"hand", r1 + 7, 1, 0x08, "row without Enable skipped"},
            {"hand", r1 + 44, 4, 0, "missing address"},
            {"hand", r2 + 0, 2, 0xFFFF, "negative position as int16"},
            {"hand", r2 + 4, 2, 56, "Type \"Int \" is not INT: not trimmed"},
            {"hand", r2 + 7, 1, 0, "no INT flag"},
            {"hand", r2 + 44, 4, 0x00020304, "octet outside 0..255 gives 0"},
            {"hand", kTraps + 255 * 48, 2, 252, "the 256th record"},
            {"hand", w0 + 6, 1, 9, "int * 100"},
            {"hand", w0 + 7, 1, 0x08, "write list has no timer flags"},
            {"hand", w0 + 8, 4, 0, "write list has no time"},
            {"hand", w0 + 44, 4, 0, "write list has no address"},
        };
        // Row names join the project and the description, for example "sample: time".
        for (const F &f : fields)
            QTest::addRow("%s: %s", f.project, f.what) << QString::fromLatin1(f.project) << f.off << f.w << f.v;
    }
    void type33Fields()
    {
        QFETCH(QString, projectName);
        QFETCH(int, offset);
        QFETCH(int, width);
        QFETCH(quint32, expected);
        QTemporaryDir dir;
        QString folder = sample();
        // Any other name compiles the sample folder as it stands; the empty project has no files
        // and the hand project has only SNMP_Trap.xml.
        if (projectName == QLatin1String("empty"))
            folder = project(dir, "P", {});
        else if (projectName == QLatin1String("hand"))
            folder = project(dir, "P", {{"SNMP_Trap.xml", handEdited()}});
        const CompileResult r = Compiler::compile(33, folder);
        QVERIFY2(r.ok, qPrintable(r.message));
        const QByteArray bank1 = fileOf(r, "bank1.bin");
        // Whatever the rows, bank1 ends 24576 bytes after the trap table start, and bank2 is a
        // fixed 57344 bytes.
        QCOMPARE(bank1.size(), 2048 + 512 + 24576);
        QCOMPARE(fileOf(r, "bank2.bin").size(), 57344);
        QCOMPARE(field(bank1, offset, width), expected);
        // The word at 2044 must equal ParamBlock::checksum of the first 2048 bytes, and that range
        // includes the counts and list addresses written at 416 to 431.
        QCOMPARE(ImageBytes::get32(bank1, 2044), ParamBlock::checksum(bank1.left(2048)));
    }

    // Texts are the low byte of each character, cut at 16 bytes.
    void texts()
    {
        QTemporaryDir dir;
        const CompileResult r = Compiler::compile(33, project(dir, "P", {{"SNMP_Trap.xml", handEdited()}}));
        QVERIFY(r.ok);
        const QByteArray bank1 = fileOf(r, "bank1.bin");
        // The 17-character texts of the hand-edited row keep their first 16 bytes, with no
        // terminator.
        QCOMPARE(bank1.mid(kTraps + 12, 16), QByteArray("abcdefghijklmnop"));
        QCOMPARE(bank1.mid(kTraps + 28, 16), QByteArray("ABCDEFGHIJKLMNOP"));
        const CompileResult s = Compiler::compile(33, sample());
        const QByteArray sampleBank = fileOf(s, "bank1.bin");
        // Shorter sample texts are zero-filled to 16 bytes, and the second write record holds
        // texts of its own.
        QCOMPARE(sampleBank.mid(kTraps + 12, 16), text16("Zenith"));
        QCOMPARE(sampleBank.mid(kTraps + 28, 16), text16("temp"));
        QCOMPARE(sampleBank.mid(kWrite + 48 + 12, 16), text16("Harbour"));
        QCOMPARE(sampleBank.mid(kWrite + 48 + 28, 16), text16("wr2"));
    }

    void conversionCodes_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("code");
        const char *texts[] = {"Float", "Float * 10", "Float * 100", "Float / 10", "Float / 100", "Float * 1000",
                               "Float / 1000", "Int * 1000", "Int * 100", "Int * 10"};
        // Codes run from 1 to 10 in list order, so "Float" is 1 and "Int * 10" is 10.
        for (int i = 0; i < 10; ++i)
            QTest::newRow(texts[i]) << QString::fromLatin1(texts[i]) << i + 1;
        QTest::newRow("none") << "None" << 0;
        // Without blanks around the operator the text matches no code and gives 0, the same as
        // "None".
        QTest::newRow("no blanks") << "FLOAT*10" << 0;
        // Surrounding blanks are trimmed and case is ignored before matching.
        QTest::newRow("trimmed, lower case") << "  int * 10 " << 10;
    }
    void conversionCodes()
    {
        QFETCH(QString, text);
        QFETCH(int, code);
        QCOMPARE(int(SnmpTrapTable::conversionCode(text)), code);
    }

    // The builder for the other trap types: map type, extended fields, conversion and
    // on-command rules.
    void otherTypes_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<QByteArray>("parGen");
        QTest::addColumn<QList<quint32>>("base");      // 416, 420, 424, 428
        QTest::addColumn<QList<quint32>>("extended");  // 1436..1448, empty: not written
        QTest::addColumn<int>("conversion");
        QTest::addColumn<int>("flags");
        const QByteArray map0 = "<Par_Gen><SNMP_MapType>0</SNMP_MapType></Par_Gen>";
        const QByteArray map1 = "<Par_Gen><SNMP_MapType>1</SNMP_MapType></Par_Gen>";
        const QByteArray noKey = "<Par_Gen/>";
        QTest::newRow("16 map type 0") << 16 << map0 << QList<quint32>{0, 0, 0, 0} << QList<quint32>{} << 0 << 0;
        // Without ParGen.xml, type 16 behaves as map type 1. For type 17, a ParGen.xml that lacks
        // the key gives map type 0.
        QTest::newRow("16 no ParGen.xml: map type 1")
            << 16 << QByteArray() << QList<quint32>{2, 2, 0x68800, 0x6B800} << QList<quint32>{} << 0 << 0x0F;
        QTest::newRow("17 key missing: map type 0") << 17 << noKey << QList<quint32>{0, 0, 0, 0}
                                                    << QList<quint32>{0, 0, 0, 0} << 0 << 0;
        QTest::newRow("17 map type 1") << 17 << map1 << QList<quint32>{2, 2, 0x68800, 0x6B800}
                                       << QList<quint32>{2, 2, 0x80000, 0x83000} << 4 << 0x0F;
        // Type 18 writes the same extended address for both lists.
        QTest::newRow("18 same extended addresses") << 18 << map1 << QList<quint32>{2, 2, 0x62000, 0x65000}
                                                    << QList<quint32>{2, 2, 0x80000, 0x80000} << 4 << 0x0F;
        QTest::newRow("19") << 19 << map1 << QList<quint32>{2, 2, 0x62000, 0x65000} << QList<quint32>{} << 4 << 0x0F;
        // Types 20, 35 and 32 fill the table even with map type 0. Types 20 and 35 clear bit 0x02
        // from the sample's 0x0F, which gives 0x0D.
        QTest::newRow("20 no on-command flag") << 20 << map0 << QList<quint32>{2, 2, 0x68800, 0x6B800} << QList<quint32>{}
                                               << 0 << 0x0D;
        QTest::newRow("35 no on-command flag, extended") << 35 << map0 << QList<quint32>{2, 2, 0, 0}
                                                         << QList<quint32>{2, 2, 0x80000, 0x83000} << 4 << 0x0D;
        // Type 1018 fills the table as map type 1 even though the key says 0.
        QTest::newRow("1018 always map type 1") << 1018 << map0 << QList<quint32>{2, 2, 0x62000, 0x65000}
                                                << QList<quint32>{} << 4 << 0x0F;
        QTest::newRow("32") << 32 << map0 << QList<quint32>{2, 2, 0x68800, 0x6B800} << QList<quint32>{} << 0 << 0x0F;
    }
    void otherTypes()
    {
        QFETCH(int, type);
        QFETCH(QByteArray, parGen);
        QFETCH(QList<quint32>, base);
        QFETCH(QList<quint32>, extended);
        QFETCH(int, conversion);
        QFETCH(int, flags);
        QTemporaryDir dir;
        QList<QPair<QString, QByteArray>> files{{"SNMP_Trap.xml", TestSupport::readFile(sample() + "/SNMP_Trap.xml")}};
        // An empty parGen column means the project has no ParGen.xml at all.
        if (!parGen.isEmpty())
            files.append({"ParGen.xml", parGen});
        CompileContext context(type, project(dir, "P", files));
        // This copy is taken before build so written extended words can be told from untouched
        // ones.
        const ParamBlock extendedBefore = context.block(BlockId::Extended);
        QString error;
        QVERIFY(SnmpTrapTable::build(context, &error));
        const QByteArray section = context.section(BankSection::SnmpTrapTable);
        QCOMPARE(section.size(), SnmpTrapTable::Size);
        for (int i = 0; i < 4; ++i)
            QCOMPARE(context.block(BlockId::Base).get32(416 + 4 * i), base.at(i));
        for (int i = 0; i < 4; ++i) {
            // An empty expected list means all four extended words must keep the values they had
            // before the build.
            const quint32 want = extended.isEmpty() ? extendedBefore.get32(1436 + 4 * i) : extended.at(i);
            QCOMPARE(context.block(BlockId::Extended).get32(1436 + 4 * i), want);
        }
        // A read count of zero means no records were written, so the whole section must stay zero.
        if (base.at(0) == 0) {
            QCOMPARE(section, QByteArray(SnmpTrapTable::Size, '\0'));
        } else {
            QCOMPARE(int(ImageBytes::get8(section, 6)), conversion);
            QCOMPARE(int(ImageBytes::get8(section, 7)), flags);
            // The first write row's conversion is 10, the code of "Int * 10", where conversions
            // are written and 0 where they are not.
            QCOMPARE(int(ImageBytes::get8(section, SnmpTrapTable::WriteListOffset + 6)), conversion ? 10 : 0);
        }
    }

    // A file that exists but is not well-formed stops the compile, naming the file.
    void unreadableFile()
    {
        QTemporaryDir dir;
        // The XML breaks off inside a row, so parsing fails.
        const CompileResult r = Compiler::compile(33, project(dir, "P", {{"SNMP_Trap.xml", "<SNMP_Trap><row"}}));
        QVERIFY(!r.ok);
        QVERIFY2(r.message.contains("SNMP_Trap.xml"), qPrintable(r.message));
        // A failed compile returns no files at all.
        QVERIFY(r.files.isEmpty());
    }

    void compileTwiceIsIdentical()
    {
        // Two compiles of the sample must give byte-identical bank1.bin files, and type 33 must
        // list no missing parts.
        const CompileResult a = Compiler::compile(33, sample());
        const CompileResult b = Compiler::compile(33, sample());
        QVERIFY(a.ok && b.ok);
        QCOMPARE(fileOf(a, "bank1.bin"), fileOf(b, "bank1.bin"));
        QCOMPARE(Compiler::missingParts(33), QStringList());
    }
};

// Runs the slots without creating a GUI application.
QTEST_GUILESS_MAIN(TestCompilerSnmpTrap)
#include "tst_compiler_snmptrap.moc"
