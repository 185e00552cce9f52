#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include "support/TestSupport.h"

using TestSupport::runCli;

// The Modbus TCP types from the command line: the check of ModbusTCPM_SetAccess.xml on the
// master types and the compile of all four into the bin folder.
namespace {

QString fixture(const char *name)
{
    return TestSupport::dataDir() + QStringLiteral("/compiler/modbustcp_full/") + QLatin1String(name);
}

// A project folder under the home's PROJECTS holding the fixture files given.
QString project(const QTemporaryDir &home, const QList<const char *> &files)
{
    const QString folder = home.filePath(QStringLiteral("PROJECTS/P"));
    QDir().mkpath(folder + QStringLiteral("/bin"));
    for (const char *f : files) {
        QByteArray bytes = TestSupport::readFile(fixture(f));
        // The SNMP agent types hold a station name of 15 characters at most, which the
        // check enforces; the fixture's long name suits the PROFINET types only.
        if (QByteArray(f) == "ParGen.xml")
            bytes.replace("station-a-with-a-long-name", "station-a");
        TestSupport::writeFile(folder + QLatin1Char('/') + QLatin1String(f), bytes);
    }
    return folder;
}

QStringList cli(const QTemporaryDir &home, int type, const QStringList &args)
{
    return QStringList{"--home", home.path(), "--type", QString::number(type)} + args;
}

QStringList binFiles(const QString &folder)
{
    return QDir(folder + QStringLiteral("/bin")).entryList(QDir::Files, QDir::Name);
}

} // namespace

class TestCliModbusTcp : public QObject {
    Q_OBJECT
private slots:
    void checkAndCompile_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<QStringList>("files");
        QTest::newRow("11") << 11 << QStringList{"bank1.bin", "bank2.bin", "bank3.bin"};
        QTest::newRow("19") << 19 << QStringList{"bank.bin"};
        QTest::newRow("12") << 12 << QStringList{"bank.bin", "bank1.bin"};
        QTest::newRow("17") << 17 << QStringList{"bank.bin", "bank1.bin", "bank1_K64.bin", "bank2_K64.bin"};
    }

    void checkAndCompile()
    {
        QFETCH(int, type);
        QFETCH(QStringList, files);
        QTemporaryDir home;
        const QString folder = project(home, {"ParGen.xml", "ModbusTCPM_SetAccess.xml"});
        auto r = runCli(cli(home, type, {"check", "P"}));
        QVERIFY2(r.exitCode == 0, r.err.constData());
        r = runCli(cli(home, type, {"compile", "P"}));
        QVERIFY2(r.exitCode == 0, r.err.constData());
        QCOMPARE(binFiles(folder), files);
    }

    // The check names the first fault of the access file; the compile of a coil request
    // without its Start Bit stops before any bank file is written.
    void faults_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<QByteArray>("from");
        QTest::addColumn<QByteArray>("to");
        QTest::addColumn<QByteArray>("checkMessage");
        QTest::addColumn<QByteArray>("compileMessage");     // empty: compiles
        QTest::newRow("11 address 300") << 11 << QByteArray("192.168.0.22") << QByteArray("192.168.0.300")
                                        << QByteArray("Error row 2!! [Modbus Write] Slave IP Address must be a valid TCP IP Address (Ex. 192.168.1.125)")
                                        << QByteArray("ModbusTCPM_SetAccess.xml, section Modbus_Write, row 2: the attribute \"IP_Address\" is not an IPv4 address: \"192.168.0.300\".");
        QTest::newRow("19 coil without bit") << 19 << QByteArray("Position=\"20\" Bit=\"3\"") << QByteArray("Position=\"20\" Bit=\"\"")
                                             << QByteArray("Error row 2!! [Modbus Read] Bit must be between 0 and 7")
                                             << QByteArray("ModbusTCPM_SetAccess.xml, section Modbus_Read, row 2: the attribute \"Bit\" is not an integer: \"\".");
        QTest::newRow("11 port 65536") << 11 << QByteArray("Port=\"503\"") << QByteArray("Port=\"65536\"")
                                       << QByteArray("Error row 2!! [Modbus Write] Port must be between 0 and 65535") << QByteArray();
    }

    void faults()
    {
        QFETCH(int, type);
        QFETCH(QByteArray, from);
        QFETCH(QByteArray, to);
        QFETCH(QByteArray, checkMessage);
        QFETCH(QByteArray, compileMessage);
        QTemporaryDir home;
        const QString folder = project(home, {"ParGen.xml", "ModbusTCPM_SetAccess.xml"});
        QByteArray access = TestSupport::readFile(folder + "/ModbusTCPM_SetAccess.xml");
        QVERIFY(access.contains(from));
        access.replace(from, to);
        TestSupport::writeFile(folder + "/ModbusTCPM_SetAccess.xml", access);
        auto r = runCli(cli(home, type, {"check", "P"}));
        QCOMPARE(r.exitCode, 1);
        QVERIFY2(r.err.contains(checkMessage), r.err.constData());
        r = runCli(cli(home, type, {"compile", "P"}));
        if (compileMessage.isEmpty()) {
            QVERIFY2(r.exitCode == 0, r.err.constData());
            return;
        }
        QCOMPARE(r.exitCode, 1);
        QVERIFY2(r.err.contains(compileMessage), r.err.constData());
        QCOMPARE(binFiles(folder), QStringList());
    }
};

QTEST_GUILESS_MAIN(TestCliModbusTcp)
#include "tst_cli_modbustcp.moc"
