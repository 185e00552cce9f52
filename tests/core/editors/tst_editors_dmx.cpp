/*
 * Tests for the DMX default-values table. DmxDefaultFile::channels turns a NB_IN count into a
 * channel count, and every load returns exactly that many rows: a longer file is cut, a shorter
 * one is padded with open rows, and a missing or unreadable file gives only open rows. The tests
 * also check the exact saved bytes for each type, the value rule of the data check, and the
 * project check, which takes the count from ParGen.xml.
 */
#include <QDir>
#include <QTemporaryDir>
#include <QTest>

#include "core/editors/DmxDefaultFile.h"
#include "core/editors/TableRegistration.h"
#include "core/project/ProjectChecks.h"
#include "support/TestSupport.h"

// DMX_Default_Values.xml: channel count, loading, the data check and saving.
namespace {

// count rows, each holding value and the mnemonic "m".
TableFile::Rows valueRows(int count, const QString &value = QStringLiteral("1"))
{
    return TableFile::Rows(count, TableFile::Row{value, QStringLiteral("m")});
}

// Row i holds value i % 256 and mnemonic ch(i+1), so row 99 holds 99 and ch100, the last row kept
// when the count is 100.
QByteArray rowsXml(int count)
{
    QByteArray xml = "<DMX_Default_Values>\n";
    for (int i = 0; i < count; ++i)
        xml += "  <Row Default_Value=\"" + QByteArray::number(i % 256) + "\" Mnemonic=\"ch" + QByteArray::number(i + 1)
               + "\"/>\n";
    return xml + "</DMX_Default_Values>\n<!--SW_VERSION = 1.002-->\n";
}

} // namespace

class TestEditorsDmx : public QObject {
    Q_OBJECT
private slots:
    // Counts 1..512 are kept. Zero, negative values and anything above 512, including 1440, which
    // the test names as the project default for a missing key, give 512.
    void channelCount_data()
    {
        QTest::addColumn<int>("nbIn");
        QTest::addColumn<int>("channels");
        QTest::newRow("100") << 100 << 100;
        QTest::newRow("1") << 1 << 1;
        QTest::newRow("512") << 512 << 512;
        QTest::newRow("0") << 0 << 512;
        QTest::newRow("513") << 513 << 512;
        QTest::newRow("negative") << -5 << 512;
        QTest::newRow("the project default for a missing key") << 1440 << 512;
    }
    void channelCount()
    {
        QFETCH(int, nbIn);
        QFETCH(int, channels);
        QCOMPARE(DmxDefaultFile::channels(nbIn), channels);
        QTemporaryDir dir;
        // A missing file loads as that many open rows, so the table size follows the same rule.
        QCOMPARE(DmxDefaultFile::load(dir.filePath("missing.xml"), nbIn).rows, TableFile::Rows(channels, DmxDefaultFile::openRow()));
    }

    // The whole file as written: root first, one "Row" per channel, the version comment after it.
    void savedFile_data()
    {
        // The type passed to save chooses the version in the comment: 22 gives 1.002 and 29 gives
        // 1.000.
        QTest::addColumn<int>("type");
        QTest::addColumn<QByteArray>("version");
        QTest::newRow("22") << 22 << QByteArray("1.002");
        QTest::newRow("29") << 29 << QByteArray("1.000");
    }
    void savedFile()
    {
        QFETCH(int, type);
        QFETCH(QByteArray, version);
        QTemporaryDir dir;
        const QString path = dir.filePath(DmxDefaultFile::fileName());
        // The angle brackets are written as entities and read back as text; an empty mnemonic is
        // still written as an empty attribute.
        QVERIFY(DmxDefaultFile::save(path, type, {{"0x10", "lamp <1>"}, {"255", ""}}));
        QCOMPARE(TestSupport::readFile(path),
                 "<DMX_Default_Values>\n  <Row Default_Value=\"0x10\" Mnemonic=\"lamp &lt;1&gt;\"/>\n"
                 "  <Row Default_Value=\"255\" Mnemonic=\"\"/>\n</DMX_Default_Values>\n<!--SW_VERSION = "
                     + version + "-->\n");
        const DmxDefaultFile::Loaded back = DmxDefaultFile::load(path, 2);
        QCOMPARE(back.rows, (TableFile::Rows{{"0x10", "lamp <1>"}, {"255", ""}}));
        QVERIFY(DmxDefaultFile::check(back.rows).ok());
    }

    // With no file, status is Missing and there are 100 open rows; saving writes 100 rows with
    // value 0 and an empty mnemonic, which is what an open row holds.
    void hundredChannelsSaveHundredRows()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(DmxDefaultFile::fileName());
        const DmxDefaultFile::Loaded fresh = DmxDefaultFile::load(path, 100);
        QCOMPARE(fresh.status, TableFile::Status::Missing);
        QCOMPARE(fresh.rows.size(), 100);
        QVERIFY(DmxDefaultFile::save(path, 22, fresh.rows));
        QCOMPARE(TestSupport::readFile(path).count("<Row "), 100);
        QCOMPARE(TestSupport::readFile(path).count("<Row Default_Value=\"0\" Mnemonic=\"\"/>"), 100);
    }

    // A file written for 512 channels, loaded after the count dropped to 100: the first 100
    // rows, and the next save writes 100.
    void longerFileLoadsTheFirstChannels()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(DmxDefaultFile::fileName());
        TestSupport::writeFile(path, rowsXml(512));
        // fileRows reports the 512 rows in the file while rows holds only 100, so channels
        // 101..512 are lost on the next save.
        const DmxDefaultFile::Loaded loaded = DmxDefaultFile::load(path, 100);
        QCOMPARE(loaded.status, TableFile::Status::Ok);
        QCOMPARE(loaded.fileRows, 512);
        QCOMPARE(loaded.rows.size(), 100);
        QCOMPARE(loaded.rows.first(), (TableFile::Row{"0", "ch1"}));
        QCOMPARE(loaded.rows.last(), (TableFile::Row{"99", "ch100"}));
        QVERIFY(DmxDefaultFile::save(path, 22, loaded.rows));
        QCOMPARE(TestSupport::readFile(path).count("<Row "), 100);
    }

    // A missing Default_Value reads as "0" and a missing Mnemonic as empty; the file's 2 rows are
    // padded to 4 with open rows.
    void shorterFileAndMissingAttributes()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(DmxDefaultFile::fileName());
        TestSupport::writeFile(path, "<DMX_Default_Values><Row Mnemonic=\"a\"/><Row Default_Value=\"7\"/></DMX_Default_Values>");
        const DmxDefaultFile::Loaded loaded = DmxDefaultFile::load(path, 4);
        QCOMPARE(loaded.fileRows, 2);
        QCOMPARE(loaded.rows, (TableFile::Rows{{"0", "a"}, {"7", ""}, {"0", ""}, {"0", ""}}));
    }

    // A truncated tag sets status Unreadable and an error text, and the rows fall back to 3 open
    // rows, as for a missing file.
    void unreadableFile()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(DmxDefaultFile::fileName());
        TestSupport::writeFile(path, "<DMX_Default_Values><Row");
        const DmxDefaultFile::Loaded loaded = DmxDefaultFile::load(path, 3);
        QCOMPARE(loaded.status, TableFile::Status::Unreadable);
        QVERIFY(!loaded.error.isEmpty());
        QCOMPARE(loaded.rows, TableFile::Rows(3, DmxDefaultFile::openRow()));
    }

    // Decimal, 0x and $ hex, and leading blanks pass. Trailing blanks, empty text, other text and
    // values outside 0..255 fail; for example 0x100 is 256.
    void check_data()
    {
        QTest::addColumn<QString>("value");
        QTest::addColumn<bool>("passes");
        QTest::newRow("0") << "0" << true;
        QTest::newRow("255") << "255" << true;
        QTest::newRow("0x10 by the integer rule") << "0x10" << true;
        QTest::newRow("$FF") << "$FF" << true;
        QTest::newRow("leading blanks") << "  12" << true;
        QTest::newRow("256") << "256" << false;
        QTest::newRow("-1") << "-1" << false;
        QTest::newRow("empty") << "" << false;
        QTest::newRow("trailing blank") << "12 " << false;
        QTest::newRow("0x100") << "0x100" << false;
        QTest::newRow("text") << "abc" << false;
    }
    void check()
    {
        QFETCH(QString, value);
        QFETCH(bool, passes);
        // Index 2 holds the value under test and index 4 holds 300, so the fault is at row 3 when
        // the value fails and at row 5 when it passes; rows count from 1, and checking stops at
        // the first bad row.
        TableFile::Rows rows = valueRows(5);
        rows[2][0] = value;
        rows[4][0] = QStringLiteral("300");
        const CheckFault fault = DmxDefaultFile::check(rows);
        QCOMPARE(fault.row, passes ? 5 : 3);
        QCOMPARE(fault.column, DmxDefaultFile::ValueColumn);
        QCOMPARE(fault.message, QStringLiteral("Error row %1!! Default Value must be between 0 and 255").arg(passes ? 5 : 3));
    }

    // The project check reads the channel count from ParGen.xml and checks only those channels.
    void projectCheck_data()
    {
        // The file holds 1, 2 and 256, so only row 3 is bad. Three or more channels find it and
        // two channels pass; no ParGen.xml or a count that is not a number means 512 channels.
        QTest::addColumn<QByteArray>("parGen");
        QTest::addColumn<QString>("message");
        const QString row3 = QStringLiteral("Error row 3!! Default Value must be between 0 and 255");
        QTest::newRow("no ParGen.xml: 512 channels") << QByteArray() << row3;
        QTest::newRow("3 channels") << QByteArray("<Par_Gen><PROFINET_NB_IN>3</PROFINET_NB_IN></Par_Gen>") << row3;
        QTest::newRow("2 channels") << QByteArray("<Par_Gen><PROFINET_NB_IN>2</PROFINET_NB_IN></Par_Gen>") << QString();
        QTest::newRow("not a number: 512 channels")
            << QByteArray("<Par_Gen><PROFINET_NB_IN>many</PROFINET_NB_IN></Par_Gen>") << row3;
    }
    void projectCheck()
    {
        QFETCH(QByteArray, parGen);
        QFETCH(QString, message);
        QTemporaryDir dir;
        if (!parGen.isEmpty())
            TestSupport::writeFile(dir.filePath("ParGen.xml"), parGen);
        TestSupport::writeFile(dir.filePath(DmxDefaultFile::fileName()),
                               "<DMX_Default_Values><Row Default_Value=\"1\"/><Row Default_Value=\"2\"/>"
                               "<Row Default_Value=\"256\"/></DMX_Default_Values>");
        // Types 22 and 29 must give the same result for the same files.
        for (int type : {22, 29}) {
            const ProjectCheckResult r = ProjectChecks::checkTableFile(type, dir.path(), DmxDefaultFile::fileName());
            QCOMPARE(r.message, message);
            QCOMPARE(r.ok, message.isEmpty());
        }
        // Type 29's step list must include the DMX default step for this file name.
        bool listed = false;
        for (const ProjectCheckStep &s : ProjectChecks::steps(29))
            listed = listed || (s.step == Step::DmxDefault && s.file == DmxDefaultFile::fileName());
        QVERIFY(listed);
    }
};

QTEST_GUILESS_MAIN(TestEditorsDmx)
#include "tst_editors_dmx.moc"
