/*
 * Tests the parts the converter compiler is built from. ParamBlock serialises 2048-byte blocks
 * with a 32-bit checksum at 2044. Compiler::compile returns bank images for empty projects of
 * types 8 and 24. CompositionTable lists each type's bank files and their sections, and BankWriter
 * writes compiled images into a project's bin folder. sumOf recomputes the checksum on its own as
 * the plain byte sum, and newProject makes an empty project with its bin folder.
 */
#include <QDir>
#include <QFile>
#include <QSet>
#include <QTemporaryDir>
#include <QTest>

#include "core/compiler/BankWriter.h"
#include "core/compiler/CanopenTableImage.h"
#include "core/compiler/Compiler.h"
#include "core/compiler/Composition.h"
#include "core/compiler/ImageBytes.h"
#include "core/compiler/ParamBlock.h"
#include "core/shell/VariantCatalogue.h"
#include "support/CompileTestSupport.h"
#include "support/TestSupport.h"

using namespace CompileTestSupport;

namespace {

quint32 sumOf(const QByteArray &block)
{
    // The sum is a quint32, so it wraps modulo 2^32; bytes are read unsigned, so 0xFF counts as
    // 255.
    quint32 s = 0;
    for (int i = 0; i < 2044; ++i)
        s += quint8(block.at(i));
    return s;
}

QString newProject(QTemporaryDir &dir, const QString &name = QStringLiteral("P"))
{
    const QString folder = dir.filePath(name);
    QDir().mkpath(folder + QStringLiteral("/bin"));
    return folder;
}

} // namespace

class TestCompilerFramework : public QObject {
    Q_OBJECT
private slots:
    void checksumFollowsEveryByte_data()
    {
        QTest::addColumn<int>("offset");
        QTest::addColumn<int>("delta");
        QTest::newRow("first byte") << 0 << 1;
        QTest::newRow("mid byte, large step") << 1000 << 200;
        QTest::newRow("last summed byte") << 2043 << 17;
    }
    void checksumFollowsEveryByte()
    {
        QFETCH(int, offset);
        QFETCH(int, delta);
        ParamBlock block = ParamBlock::extendedReset();
        const QByteArray before = block.serialise();
        QCOMPARE(ImageBytes::get32(before, 2044), sumOf(before));
        // The checksum rises by exactly delta only while the changed byte stays within 255.
        block.put8(offset, block.get8(offset) + delta);
        const QByteArray after = block.serialise();
        QCOMPARE(ImageBytes::get32(after, 2044), ImageBytes::get32(before, 2044) + quint32(delta));
        QCOMPARE(ParamBlock::checksum(after), ImageBytes::get32(after, 2044));
    }

    void baseBlockGapStaysZero()
    {
        ParamBlock block = ParamBlock::baseReset();
        // These two writes cover 708..711 and 1912..1915, the bytes on either side of the range
        // 712..1911.
        block.put32(708, 0xFFFFFFFF);
        block.put32(1912, 0xFFFFFFFF);
        const QByteArray bytes = block.serialise();
        QCOMPARE(bytes.size(), 2048);
        // The 1200 bytes between them stay zero, yet the checksum still counts the 0xFF bytes
        // around them.
        QCOMPARE(bytes.mid(712, 1200), QByteArray(1200, '\0'));
        QCOMPARE(ImageBytes::get32(bytes, 2044), sumOf(bytes));
    }

    void emptyType8Project()
    {
        QTemporaryDir dir;
        const QString project = newProject(dir);
        const CompileResult r = Compiler::compile(8, project);
        QVERIFY2(r.ok, qPrintable(r.message));
        QStringList names;
        for (const BankImage &f : r.files)
            names << f.name;
        QCOMPARE(names, QStringList({"bank1.bin", "bank2.bin", "bank3.bin", "bank4.bin"}));
        const QByteArray bank1 = fileOf(r, "bank1.bin"), bank2 = fileOf(r, "bank2.bin"),
                         bank3 = fileOf(r, "bank3.bin"), bank4 = fileOf(r, "bank4.bin");
        // 2560 is the 2048-byte base block plus a 512-byte tail; 57856 is 57344 plus that same
        // tail.
        QCOMPARE(bank1.size(), 2560);
        QCOMPARE(bank2.size(), 57344);
        QCOMPARE(bank3.size(), 2048);
        QCOMPARE(bank4.size(), 57856);

        const QByteArray base = bank1.left(2048);
        const QByteArray &ext = bank3;
        QCOMPARE(ImageBytes::get32(base, 2044), sumOf(base));
        QCOMPARE(ImageBytes::get32(ext, 2044), sumOf(ext));
        QCOMPARE(bank4, bank2 + bank1.mid(2048));
        QCOMPARE(bank1.mid(2048), QByteArray(512, '\0'));
        // 57344 / 32 gives 1792 copies of the 32-byte empty CANopen record.
        QCOMPARE(bank2, CanopenTableImage::emptyRecord().repeated(57344 / 32));

        // Reset values, constant mode bytes and table addresses.
        QCOMPARE(ImageBytes::get32(base, 0), 125000u);
        QCOMPARE(base.mid(40, 12), QByteArray(12, '\0'));
        // Type 8 writes 10000 here, where type 1 writes 5000.
        QCOMPARE(ImageBytes::get16(base, 52), 10000);
        QCOMPARE(base.mid(96, 4), QByteArray("\x02\x00\x00\x02", 4));
        QCOMPARE(ImageBytes::get8(base, 131), 0);
        QCOMPARE(ImageBytes::get32(base, 560), 0x68800u);
        QCOMPARE(base.mid(680, 32), QByteArray(32, '\0'));
        QCOMPARE(ImageBytes::get32(ext, 0), 250000u);
        QCOMPARE(ImageBytes::get32(ext, 4), 250000u);
        QCOMPARE(ext.mid(40, 12), QByteArray("\xC0\xA8\x02\xCD\xFF\xFF\xFF\x00\xFF\xFF\xFF\xFF", 12));
        QCOMPARE(ImageBytes::get16(ext, 52), 10000);
        QCOMPARE(ext.mid(96, 4), QByteArray("\x02\x00\x00\x02", 4));
        QCOMPARE(ext.mid(436, 8), QByteArray(8, '\x08'));
        // The six table addresses appear only in the extended block (bank3); the base block holds
        // zeros at 224..247.
        const quint32 addresses[6] = {0x80000, 0x84000, 0x88000, 0x8A000, 0x8C000, 0x8D000};
        for (int i = 0; i < 6; ++i) {
            QCOMPARE(ImageBytes::get32(ext, 224 + 4 * i), addresses[i]);
            QCOMPARE(ImageBytes::get32(base, 224 + 4 * i), 0u);
        }
        QCOMPARE(ImageBytes::get32(ext, 1744), 0x8E000u);

        // A second compile gives the same bytes.
        const CompileResult again = Compiler::compile(8, project);
        QVERIFY(again.ok);
        // The loop follows r.files, so the second result must have at least as many files, in the
        // same order.
        for (int i = 0; i < r.files.size(); ++i)
            QCOMPARE(again.files.at(i).bytes, r.files.at(i).bytes);
    }

    void emptyType24Project()
    {
        QTemporaryDir dir;
        const CompileResult r = Compiler::compile(24, newProject(dir));
        QVERIFY2(r.ok, qPrintable(r.message));
        QCOMPARE(r.files.size(), 2);
        QCOMPARE(r.files.at(0).name, QStringLiteral("bank1.bin"));
        QCOMPARE(r.files.at(0).bytes.size(), 2048);
        QCOMPARE(r.files.at(1).name, QStringLiteral("bank2.bin"));
        QCOMPARE(r.files.at(1).bytes.size(), 57344);
        const QByteArray base = r.files.at(0).bytes;
        // Type 24 leaves these table addresses at zero.
        QCOMPARE(ImageBytes::get32(base, 560), 0u);
        QCOMPARE(ImageBytes::get32(base, 556), 0u);
        QCOMPARE(base.mid(224, 24), QByteArray(24, '\0'));
        QCOMPARE(ImageBytes::get32(base, 2044), sumOf(base));
    }

    // Every type either compiles, has no compile rule, or names what it still lacks.
    void everyTypeCompilesOrNamesWhatIsMissing()
    {
        QTemporaryDir dir;
        const QString project = newProject(dir);
        const QSet<QString> bankNames{"bank.bin", "bank1.bin", "bank2.bin", "bank3.bin", "bank4.bin",
                                      "bank_K64.bin", "bank1_K64.bin", "bank2_K64.bin"};
        // Whatever the later families add, the first ones compile.
        for (int type : {8, 24, 1, 33})
            QVERIFY2(Compiler::missingParts(type).isEmpty(), qPrintable(QString::number(type)));
        // Every file a type names must be one of the known bank names and appear only once.
        for (int type : VariantCatalogue::allTypes()) {
            const Composition c = CompositionTable::forType(type);
            QSet<QString> seen;
            for (const BankFileSpec &f : c.files) {
                QVERIFY2(bankNames.contains(f.name), qPrintable(QString::number(type)));
                QVERIFY2(!seen.contains(f.name), qPrintable(QString::number(type)));
                seen.insert(f.name);
            }
            const CompileResult r = Compiler::compile(type, project);
            const QString label = QStringLiteral("type %1: %2").arg(type).arg(r.message);
            // Type 36 has no files, and compiling it succeeds with nothing to write.
            if (type == 36) {
                QVERIFY2(r.ok && r.files.isEmpty() && c.files.isEmpty(), qPrintable(label));
            } else if (Compiler::missingParts(type).isEmpty()) {
                QVERIFY2(r.ok && r.files.size() == c.files.size(), qPrintable(label));
            } else {
                QVERIFY2(!r.ok && r.files.isEmpty(), qPrintable(label));
                // A type that is refused must name what it lacks, after this fixed prefix.
                QVERIFY2(r.message.startsWith(QStringLiteral("Converter type %1 cannot be compiled yet: ").arg(type)),
                         qPrintable(label));
            }
        }
    }

    // Every family's rule and sections are in: no type is refused as not compilable yet.
    void noTypeLacksAPart()
    {
        // This holds for every catalogue type, so the refusal branch of the previous test is never
        // taken.
        for (int type : VariantCatalogue::allTypes())
            QVERIFY2(Compiler::missingParts(type).isEmpty(), qPrintable(Compiler::missingParts(type).join(", ")));
    }

    void compositionOfSharedRows()
    {
        // Sections appear in the order written; type 1018 writes two empty files.
        Composition c = CompositionTable::forType(1018);
        QCOMPARE(c.files.size(), 3);
        QCOMPARE(c.files.at(0).sections,
                 QList<BankSection>({BankSection::SnmpTrapTable, BankSection::BaseBlock, BankSection::ModbusAccessTable}));
        QVERIFY(c.files.at(1).sections.isEmpty() && c.files.at(2).sections.isEmpty());
        // Type 21's fourth file holds only the M-Bus SNMP section, and the type has two addresses.
        c = CompositionTable::forType(21);
        QCOMPARE(c.files.at(3).sections, QList<BankSection>{BankSection::MBusSnmpSection});
        QCOMPARE(c.addresses.size(), 2);
        // Type 10 also has a fourth file, but with no sections and no addresses.
        QVERIFY(CompositionTable::forType(10).files.at(3).sections.isEmpty());
        QVERIFY(CompositionTable::forType(10).addresses.isEmpty());
    }

    void writerCreatesBinAndLeavesOtherFiles()
    {
        QTemporaryDir dir;
        const QString project = dir.filePath("P");
        QVERIFY(QDir().mkpath(project));
        const CompileResult r = Compiler::compile(24, project);
        QVERIFY(r.ok);
        // No bin folder yet: the writer creates it.
        BankWriteResult w = BankWriter::write(project, r.files);
        QVERIFY2(w.ok, qPrintable(w.message));
        QCOMPARE(w.written.size(), 2);
        QCOMPARE(TestSupport::readFile(project + "/bin/bank1.bin"), r.files.at(0).bytes);
        QCOMPARE(TestSupport::readFile(project + "/bin/bank2.bin"), r.files.at(1).bytes);

        // Files of other types stay; the type's files are replaced whole, never appended to.
        TestSupport::writeFile(project + "/bin/bank3.bin", "stale");
        // The 9000-byte file must come back as exactly the new bank1 bytes, so it is truncated
        // rather than written over in place.
        TestSupport::writeFile(project + "/bin/bank1.bin", QByteArray(9000, 'x'));
        w = BankWriter::write(project, r.files);
        QVERIFY(w.ok);
        QCOMPARE(TestSupport::readFile(project + "/bin/bank3.bin"), QByteArray("stale"));
        QCOMPARE(TestSupport::readFile(project + "/bin/bank1.bin"), r.files.at(0).bytes);
    }

    void writerReportsFilesItCannotWrite()
    {
        QTemporaryDir dir;
        const QString project = dir.filePath("P");
        // mkpath makes bank2.bin a folder, so the file cannot be created.
        QVERIFY(QDir().mkpath(project + "/bin/bank2.bin")); // a folder where a bank file belongs
        const CompileResult r = Compiler::compile(24, project);
        QVERIFY(r.ok);
        BankWriteResult w = BankWriter::write(project, r.files);
        QVERIFY(!w.ok);
        QVERIFY2(w.message.contains("bank2.bin"), qPrintable(w.message));
        // bank1.bin, written before the failure, stays on disk and is the only path reported.
        QCOMPARE(w.written, QStringList{project + "/bin/bank1.bin"});

        // A bin that cannot be a folder.
        const QString other = dir.filePath("Q");
        QVERIFY(QDir().mkpath(other));
        // bin exists as a file, so the folder cannot be made and nothing is written.
        TestSupport::writeFile(other + "/bin", "not a folder");
        w = BankWriter::write(other, r.files);
        QVERIFY(!w.ok);
        QVERIFY(w.written.isEmpty());
        QVERIFY(!w.message.isEmpty());

        // No project folder at all.
        QVERIFY(!BankWriter::write(dir.filePath("none"), r.files).ok);
        // Compiling a folder that does not exist is refused as well.
        QVERIFY(!Compiler::compile(8, dir.filePath("none")).ok);
    }
};

QTEST_GUILESS_MAIN(TestCompilerFramework)
#include "tst_compiler_framework.moc"
