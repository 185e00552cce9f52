#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include "support/TestSupport.h"

using TestSupport::runCli;

// The serial Modbus master types from the command line: the check of ModbusM_SetAccess.xml,
// the compile into the bin folder, and the CSV export and import of the access tables.
namespace {

QString fixture(const char *name)
{
    return TestSupport::dataDir() + QStringLiteral("/compiler/modbusmaster_full/") + QLatin1String(name);
}

// A project folder under the home's PROJECTS holding the fixture files given.
QString project(const QTemporaryDir &home, const QString &name, const QList<const char *> &files)
{
    const QString folder = home.filePath(QStringLiteral("PROJECTS/") + name);
    QDir().mkpath(folder);
    for (const char *f : files)
        TestSupport::writeFile(folder + QLatin1Char('/') + QLatin1String(f), TestSupport::readFile(fixture(f)));
    return folder;
}

QStringList cli(const QTemporaryDir &home, int type, const QStringList &args)
{
    return QStringList{"--home", home.path(), "--type", QString::number(type)} + args;
}

} // namespace

class TestCliModbusMaster : public QObject {
    Q_OBJECT
private slots:
    void checkAndCompile_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<QStringList>("files");
        QTest::newRow("4") << 4 << QStringList{"bank.bin", "bank1.bin", "bank2.bin"};
        QTest::newRow("25") << 25 << QStringList{"bank.bin"};
        QTest::newRow("2004") << 2004 << QStringList{"bank.bin", "bank1.bin", "bank2.bin"};
        QTest::newRow("18") << 18 << QStringList{"bank.bin", "bank1.bin", "bank2.bin"};
        QTest::newRow("30") << 30 << QStringList{"bank.bin"};
        QTest::newRow("1018") << 1018 << QStringList{"bank.bin", "bank1.bin", "bank2.bin"};
    }

    void checkAndCompile()
    {
        QFETCH(int, type);
        QFETCH(QStringList, files);
        QTemporaryDir home;
        const QString folder = project(home, "P", {"ModbusM_SetAccess.xml"});
        QDir().mkpath(folder + "/bin");
        auto r = runCli(cli(home, type, {"check", "P"}));
        QVERIFY2(r.exitCode == 0, r.err.constData());
        r = runCli(cli(home, type, {"compile", "P"}));
        QVERIFY2(r.exitCode == 0, r.err.constData());
        for (const QString &f : files)
            QVERIFY2(QFile::exists(folder + "/bin/" + f), qPrintable(f));

        // A hand-edited row breaks the check; a required value missing stops the compile
        // before any bank file is written (one type of each group).
        if (type != 4 && type != 18)
            return;
        for (const QString &f : files)
            QFile::remove(folder + "/bin/" + f);
        QByteArray access = TestSupport::readFile(folder + "/ModbusM_SetAccess.xml");
        access.replace(R"(Slave_ID="2" Type="Coil Status" Address="7" NPoint="10")", R"(Slave_ID="2" Type="Coil Status" Address="7")");
        TestSupport::writeFile(folder + "/ModbusM_SetAccess.xml", access);
        r = runCli(cli(home, type, {"check", "P"}));
        QCOMPARE(r.exitCode, 1);
        QVERIFY2(r.err.contains("ModbusM_SetAccess.xml") && r.err.contains("NPoint"), r.err.constData());
        r = runCli(cli(home, type, {"compile", "P"}));
        QCOMPARE(r.exitCode, 1);
        QVERIFY2(r.err.contains("ModbusM_SetAccess.xml, section Modbus_Read, row 3: the attribute \"NPoint\" is missing."),
                 r.err.constData());
        QCOMPARE(QDir(folder + "/bin").entryList(QDir::Files), QStringList());
    }

    // A check failure names the row and the area of the project.
    void checkMessage()
    {
        QTemporaryDir home;
        const QString folder = project(home, "P", {"ModbusM_SetAccess.xml"});
        TestSupport::writeFile(folder + "/ParGen.xml",
                               "<Par_Gen><MODBUS_MASTER_NB_IN>35</MODBUS_MASTER_NB_IN></Par_Gen>");
        const auto r = runCli(cli(home, 4, {"check", "P"}));
        QCOMPARE(r.exitCode, 1);
        QVERIFY2(r.err.contains("Error row 2!! [Modbus Write] Position must be between 0 and 34"), r.err.constData());
    }

    // export-csv writes what the window writes; import-csv reads it back, refuses what the
    // check refuses and leaves the file alone then.
    void csvExportImport()
    {
        QTemporaryDir home;
        const QString folder = project(home, "P", {"ModbusM_SetAccess.xml"});
        const QString csv = home.filePath("read.csv");
        auto r = runCli(cli(home, 4, {"export-csv", "P", "read", csv}));
        QVERIFY2(r.exitCode == 0, r.err.constData());
        const QByteArray bytes = TestSupport::readFile(csv);
        QCOMPARE(bytes.left(bytes.indexOf("\r\n")),
                 QByteArray("Enable;Slave ID;Type;Address;NPoint;Poll Time;Max Error;Position;Start Bit;Swap;Swap Word;Mnemonic;"));
        QCOMPARE(bytes.count("\r\n"), 4);
        QVERIFY(bytes.contains("\r\nN;999;Coil Status;0;1;1;0;0;0;N;N;off;\r\n"));

        // A file that cannot be written is reported.
        r = runCli(cli(home, 4, {"export-csv", "P", "read", home.filePath("no/such/folder/read.csv")}));
        QCOMPARE(r.exitCode, 1);
        QVERIFY2(r.err.contains("Error! The file read.csv could not be written"), r.err.constData());

        // Type 18 with map type 0 shows, so exports, Format SNMP.
        TestSupport::writeFile(folder + "/ParGen.xml", "<Par_Gen><SNMP_MapType>0</SNMP_MapType></Par_Gen>");
        const QString csv18 = home.filePath("write18.csv");
        r = runCli(cli(home, 18, {"export-csv", "P", "write", csv18}));
        QVERIFY2(r.exitCode == 0, r.err.constData());
        QVERIFY(TestSupport::readFile(csv18).contains(";Format SNMP;Force F16;Mnemonic;\r\n"));
        QFile::remove(folder + "/ParGen.xml");

        // Round trip: the read table's CSV imported into the read table gives the same file
        // (written for type 4: without Format_SNMP, with its version).
        const QByteArray before = TestSupport::readFile(folder + "/ModbusM_SetAccess.xml");
        r = runCli(cli(home, 4, {"import-csv", "P", "read", csv}));
        QVERIFY2(r.exitCode == 0, r.err.constData());
        QCOMPARE(TestSupport::readFile(folder + "/ModbusM_SetAccess.xml"),
                 QByteArray(before).replace(R"( Format_SNMP="Int 2 bytes")", "")
                     .replace(R"( Format_SNMP="Byte")", "")
                     .replace(R"( Format_SNMP="Octet String")", "")
                     .replace(R"( Format_SNMP="Float to Int 4 bytes")", "")
                     .replace("1.700", "1.817"));

        // A row the check refuses: exit 1, the message, the file unchanged.
        const QByteArray saved = TestSupport::readFile(folder + "/ModbusM_SetAccess.xml");
        QByteArray bad = bytes;
        bad.replace("Y;1;Holding Register;100;10;", "Y;1;Holding Register;100;126;");
        TestSupport::writeFile(csv, bad);
        r = runCli(cli(home, 4, {"import-csv", "P", "read", csv}));
        QCOMPARE(r.exitCode, 1);
        QVERIFY2(r.err.contains("Error row 1!! [Modbus Read] NPoint must be between 1 and 125"), r.err.constData());
        QCOMPARE(TestSupport::readFile(folder + "/ModbusM_SetAccess.xml"), saved);
        // Headers of the other table.
        r = runCli(cli(home, 4, {"import-csv", "P", "write", home.filePath("read.csv")}));
        QCOMPARE(r.exitCode, 1);
        QVERIFY2(r.err.contains("Line 1 of the CSV file must hold the headers"), r.err.constData());
        // A missing input, a type without the file, a bad table word.
        QCOMPARE(runCli(cli(home, 4, {"import-csv", "P", "read", home.filePath("none.csv")})).exitCode, 1);
        QCOMPARE(runCli(cli(home, 8, {"export-csv", "P", "read", csv})).exitCode, 1);
        QCOMPARE(runCli(cli(home, 4, {"export-csv", "P", "both", csv})).exitCode, 2);
        QCOMPARE(TestSupport::readFile(folder + "/ModbusM_SetAccess.xml"), saved);
    }
};

QTEST_GUILESS_MAIN(TestCliModbusMaster)
#include "tst_cli_modbusmaster.moc"
