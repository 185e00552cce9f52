/*
 * For each listed type a fresh project is made with "new" and compiled, and the tool's standard
 * output, one "name size" line per bank file, must match the row exactly and then agree with the
 * files actually present in bin. Two more tests cover DMX_Default_Values.xml: a table that cannot
 * be parsed stops the compile before bank.bin is written, and check names the first row whose
 * value is out of range. Every test works in its own temporary home.
 */
#include <QDir>
#include <QTemporaryDir>
#include <QTest>

#include "support/TestSupport.h"

using TestSupport::runCli;

// cormander-cli on the types without an access table of their own: the compile writes each
// type's bank files.
class TestCliSingleBlock : public QObject {
    Q_OBJECT
private slots:
    void compileWritesTheBankFiles_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<QByteArray>("out");
        // Each row's expected output lists the files in the order the compiler prints them; type
        // 29 prints no bank.bin at all, and type 35 prints three files of differing sizes.
        QTest::newRow("5") << 5 << QByteArray("bank.bin 2048\n");
        QTest::newRow("26") << 26 << QByteArray("bank.bin 2048\n");
        QTest::newRow("2") << 2 << QByteArray("bank.bin 2048\n");
        QTest::newRow("16") << 16 << QByteArray("bank.bin 26624\n");
        QTest::newRow("37") << 37 << QByteArray("bank.bin 26624\n");
        QTest::newRow("20") << 20 << QByteArray("bank.bin 26624\n");
        QTest::newRow("9") << 9 << QByteArray("bank.bin 2048\nbank_K64.bin 2048\n");
        QTest::newRow("13") << 13 << QByteArray("bank.bin 2048\nbank1.bin 2048\n");
        QTest::newRow("35") << 35 << QByteArray("bank.bin 2048\nbank1.bin 2048\nbank2.bin 24576\n");
        QTest::newRow("22") << 22 << QByteArray("bank.bin 2560\n");
        QTest::newRow("29") << 29 << QByteArray("bank1.bin 2048\nbank2.bin 512\n");
    }
    void compileWritesTheBankFiles()
    {
        QFETCH(int, type);
        QFETCH(QByteArray, out);
        QTemporaryDir home;
        const QString t = QString::number(type);
        QCOMPARE(runCli({"--home", home.path(), "--type", t, "new", "P"}).exitCode, 0);
        const auto r = runCli({"--home", home.path(), "--type", t, "compile", "P"});
        QVERIFY2(r.exitCode == 0, r.err.constData());
        QCOMPARE(r.out, out);
        // Splitting the expected text on newlines leaves an empty last element, which is skipped;
        // every other line is split into name and size, and the file of that name in bin must have
        // exactly that many bytes.
        for (const QByteArray &line : out.split('\n')) {
            if (line.isEmpty())
                continue;
            const QList<QByteArray> parts = line.split(' ');
            QCOMPARE(TestSupport::readFile(home.filePath("PROJECTS/P/bin/" + QString::fromLatin1(parts.at(0)))).size(),
                     parts.at(1).toInt());
        }
    }

    void compileNamesAnUnreadableDefaultTable()
    {
        QTemporaryDir home;
        QCOMPARE(runCli({"--home", home.path(), "--type", "22", "new", "P"}).exitCode, 0);
        // The table is cut off inside an unclosed Row element, so it cannot be parsed; the compile
        // must exit 1, name the file, and leave bank.bin unwritten.
        TestSupport::writeFile(home.filePath("PROJECTS/P/DMX_Default_Values.xml"), "<DMX_Default_Values><Row");
        const auto r = runCli({"--home", home.path(), "--type", "22", "compile", "P"});
        QCOMPARE(r.exitCode, 1);
        QVERIFY2(r.err.contains("DMX_Default_Values.xml"), r.err.constData());
        QVERIFY(!QFileInfo::exists(home.filePath("PROJECTS/P/bin/bank.bin")));
    }

    // The check covers DMX_Default_Values.xml on the DMX types: exit 1 with the message.
    void checkNamesTheFirstFaultyChannel_data()
    {
        QTest::addColumn<int>("type");
        QTest::newRow("22") << 22;
        QTest::newRow("29") << 29;
    }
    void checkNamesTheFirstFaultyChannel()
    {
        QFETCH(int, type);
        QTemporaryDir home;
        const QString t = QString::number(type);
        QCOMPARE(runCli({"--home", home.path(), "--type", t, "new", "P"}).exitCode, 0);
        // The project also gets its default ParGen.xml before the DMX table is written.
        QCOMPARE(runCli({"--home", home.path(), "--type", t, "pargen", "init", "P"}).exitCode, 0);
        const QString file = home.filePath("PROJECTS/P/DMX_Default_Values.xml");
        // Row 1 is hex 0x10 (16) and accepted, row 2 is empty, row 3 is 256; the message names row
        // 2, so the check stops at the first bad row and treats an empty value as out of range.
        TestSupport::writeFile(file, "<DMX_Default_Values><Row Default_Value=\"0x10\"/><Row Default_Value=\"\"/>"
                                     "<Row Default_Value=\"256\"/></DMX_Default_Values>");
        auto r = runCli({"--home", home.path(), "--type", t, "check", "P"});
        QCOMPARE(r.exitCode, 1);
        QVERIFY2(r.err.contains("Error row 2!! Default Value must be between 0 and 255"), r.err.constData());
        // With only the hex row left the check passes, so hexadecimal notation is accepted.
        TestSupport::writeFile(file, "<DMX_Default_Values><Row Default_Value=\"0x10\"/></DMX_Default_Values>");
        r = runCli({"--home", home.path(), "--type", t, "check", "P"});
        QVERIFY2(r.exitCode == 0, r.err.constData());
    }
};

QTEST_MAIN(TestCliSingleBlock)
#include "tst_cli_singleblock.moc"
