#include <QDir>
#include <QStringDecoder>
#include <QTemporaryDir>
#include <QTest>

#include "core/editors/ModbusMasterFiles.h"
#include "core/project/ModbusAccessCsv.h"
#include "support/TestSupport.h"

namespace {

const int kType = 4;

// A project of type 4 holding the access table of the fixture.
bool makeProject(const QTemporaryDir &dir)
{
    return TestSupport::writeFile(dir.filePath("ModbusM_SetAccess.xml"),
                                  TestSupport::readFile(TestSupport::dataDir()
                                                        + "/compiler/modbusmaster_full/ModbusM_SetAccess.xml"));
}

QString accessPath(const QTemporaryDir &dir)
{
    return dir.filePath(ModbusMasterFiles::fileName());
}

// Puts `text` into the Mnemonic of read row 1.
bool setMnemonic(const QTemporaryDir &dir, const QString &text)
{
    ModbusMasterFiles::ReadResult r = ModbusMasterFiles::read(accessPath(dir));
    if (!r.ok())
        return false;
    r.tables.read[0][ModbusMasterFiles::ReadCell::Mnemonic] = text;
    return ModbusMasterFiles::write(accessPath(dir), r.tables, kType);
}

QString mnemonic(const QTemporaryDir &dir)
{
    return ModbusMasterFiles::read(accessPath(dir)).tables.read.value(0).value(ModbusMasterFiles::ReadCell::Mnemonic);
}

QByteArray windows1252(const QString &text)
{
    QStringEncoder encoder("windows-1252");
    return encoder.encode(text);
}

const QByteArray kHeaders =
    "Enable;Slave ID;Type;Address;NPoint;Poll Time;Max Error;Position;Start Bit;Swap;Swap Word;Mnemonic;\r\n";

} // namespace

// The CSV exchange of the access tables survives a spreadsheet: no cell is taken for a
// formula, 8-bit and UTF-8 files are read, nothing is lost to the code page, and the import
// replaces the table only when the whole project still passes its check.
class TestModbusAccessCsv : public QObject {
    Q_OBJECT
private slots:
    void roundTrip_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QByteArray>("cell");    // as the CSV file holds it
        QTest::newRow("=cmd") << "=cmd" << QByteArray("'=cmd");
        QTest::newRow("+1") << "+1" << QByteArray("+1");
        QTest::newRow("-2") << "-2" << QByteArray("-2");
        QTest::newRow("@x") << "@x" << QByteArray("'@x");
        QTest::newRow("=1+2;3") << "=1+2;3" << QByteArray("\"'=1+2;3\"");
        QTest::newRow("'=cmd") << "'=cmd" << QByteArray("''=cmd");
        QTest::newRow("Gr\u00f6\u00dfe") << QStringLiteral("Gr\u00f6\u00dfe") << windows1252(QStringLiteral("Gr\u00f6\u00dfe"));
    }

    void roundTrip()
    {
        QFETCH(QString, text);
        QFETCH(QByteArray, cell);
        QTemporaryDir dir;
        QVERIFY(makeProject(dir));
        QVERIFY(setMnemonic(dir, text));
        QByteArray csv;
        QString error;
        QVERIFY2(ModbusAccessCsv::exportTable(kType, dir.path(), 0, &csv, &error), qPrintable(error));
        QVERIFY2(csv.contains("\r\nY;1;Holding Register;100;10;250;3;0;;Y;N;" + cell + ";\r\n"), csv.constData());
        QVERIFY(setMnemonic(dir, "changed"));
        QVERIFY2(ModbusAccessCsv::importTable(kType, dir.path(), 0, csv, &error), qPrintable(error));
        QCOMPARE(mnemonic(dir), text);
    }

    // The export keeps the 8-bit code page: a text it cannot hold is refused with its row and
    // column, and nothing is produced.
    void textOutsideTheCodePage()
    {
        QTemporaryDir dir;
        QVERIFY(makeProject(dir));
        QVERIFY(setMnemonic(dir, QStringLiteral("\u6e29\u5ea6")));
        QByteArray csv;
        QString error;
        QVERIFY(!ModbusAccessCsv::exportTable(kType, dir.path(), 0, &csv, &error));
        QCOMPARE(error, QStringLiteral("Error! Row 1, column \"Mnemonic\": the text \"\u6e29\u5ea6\" holds characters that "
                                       "the CSV file's code page (Windows-1252) cannot hold. Nothing has been written."));
        QCOMPARE(csv, QByteArray());
    }

    // The import reads the file as UTF-8 when it is UTF-8 (with or without the byte-order mark
    // a spreadsheet writes), else as Windows-1252.
    void importEncodings_data()
    {
        QTest::addColumn<QByteArray>("prefix");
        QTest::addColumn<QByteArray>("cell");
        QTest::addColumn<QString>("text");
        const QString groesse = QStringLiteral("Gr\u00f6\u00dfe");
        QTest::newRow("UTF-8") << QByteArray() << groesse.toUtf8() << groesse;
        QTest::newRow("UTF-8 with BOM") << QByteArray("\xef\xbb\xbf") << groesse.toUtf8() << groesse;
        QTest::newRow("Windows-1252") << QByteArray() << windows1252(groesse) << groesse;
        QTest::newRow("UTF-8 beyond the code page") << QByteArray("\xef\xbb\xbf") << QStringLiteral("\u6e29\u5ea6").toUtf8()
                                                    << QStringLiteral("\u6e29\u5ea6");
    }

    void importEncodings()
    {
        QFETCH(QByteArray, prefix);
        QFETCH(QByteArray, cell);
        QFETCH(QString, text);
        QTemporaryDir dir;
        QVERIFY(makeProject(dir));
        const QByteArray csv = prefix + kHeaders + "Y;1;Holding Register;100;10;250;3;0;;Y;N;" + cell + ";\r\n";
        QString error;
        QVERIFY2(ModbusAccessCsv::importTable(kType, dir.path(), 0, csv, &error), qPrintable(error));
        QCOMPARE(mnemonic(dir), text);
    }

    // A ParGen.xml that cannot be read would change the columns (Format SNMP follows its map
    // type): export and import stop instead, and the table is left alone.
    void unreadableParGen_data()
    {
        QTest::addColumn<int>("type");
        QTest::newRow("4") << 4;
        QTest::newRow("18") << 18;
    }

    void unreadableParGen()
    {
        QFETCH(int, type);
        QTemporaryDir dir;
        QVERIFY(makeProject(dir));
        QVERIFY(TestSupport::writeFile(dir.filePath("ParGen.xml"), "<Par_Gen><SNMP_MapType>0</SNMP_MapType>"));
        const QByteArray before = TestSupport::readFile(accessPath(dir));
        QByteArray csv;
        QString error;
        QVERIFY(!ModbusAccessCsv::exportTable(type, dir.path(), 0, &csv, &error));
        QVERIFY2(error.startsWith("Error! The file ParGen.xml cannot be read ("), qPrintable(error));
        error.clear();
        QVERIFY(!ModbusAccessCsv::importTable(type, dir.path(), 0, kHeaders + "Y;1;Coil Status;0;1;1;0;0;0;N;N;m;\r\n", &error));
        QVERIFY2(error.startsWith("Error! The file ParGen.xml cannot be read ("), qPrintable(error));
        QCOMPARE(TestSupport::readFile(accessPath(dir)), before);
    }

    // The import replaces the table only when the whole project passes its check with it: 512
    // requests fit the table, but their polls do not fit the PROFINET input area, which the
    // general parameters' check finds first. No message shows a negative bound.
    void importRunsTheProjectCheck_data()
    {
        QTest::addColumn<int>("nbIn");
        QTest::addColumn<QString>("message");
        QTest::newRow("polls do not fit") << 20
                                          << "Error PROFINET!! To use the Modbus Polls Address the Profinet needs in Input at "
                                             "least 65 bytes";
        QTest::newRow("polls fit, the address does not") << 100
                                                         << "Error PROFINET!! Modbus Polls Address must be between 0 and 35";
        QTest::newRow("room") << 1439 << "";
    }

    void importRunsTheProjectCheck()
    {
        QFETCH(int, nbIn);
        QFETCH(QString, message);
        QTemporaryDir dir;
        QVERIFY(makeProject(dir));
        QVERIFY(TestSupport::writeFile(dir.filePath("ParGen.xml"),
                                       "<Par_Gen><MODBUS_MASTER_NB_IN>" + QByteArray::number(nbIn)
                                           + "</MODBUS_MASTER_NB_IN><MODBUS_MASTER_NB_OUT>512</MODBUS_MASTER_NB_OUT>"
                                             "<PROFINET_ENABLE_MODBUS_POLLS>1</PROFINET_ENABLE_MODBUS_POLLS>"
                                             "<PROFINET_MODBUS_POLLS_ADDRESS>99</PROFINET_MODBUS_POLLS_ADDRESS></Par_Gen>"));
        const QByteArray before = TestSupport::readFile(accessPath(dir));
        QByteArray csv = kHeaders;
        for (int i = 0; i < ModbusMasterFiles::Rows; ++i)
            csv += "Y;1;Coil Status;" + QByteArray::number(i) + ";1;1000;0;0;0;N;N;m;\r\n";
        QString error;
        const bool imported = ModbusAccessCsv::importTable(kType, dir.path(), 0, csv, &error);
        QCOMPARE(error, message);
        QCOMPARE(imported, message.isEmpty());
        if (imported) {
            QCOMPARE(ModbusMasterFiles::read(accessPath(dir)).tables.read.size(), ModbusMasterFiles::Rows);
        } else {
            QCOMPARE(TestSupport::readFile(accessPath(dir)), before);
        }
        QVERIFY(!error.contains(" -"));
        // Nothing of the check is left beside the project's files.
        QCOMPARE(QDir(dir.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
                 (QStringList{"ModbusM_SetAccess.xml", "ParGen.xml"}));
    }
};

QTEST_GUILESS_MAIN(TestModbusAccessCsv)
#include "tst_modbus_access_csv.moc"
