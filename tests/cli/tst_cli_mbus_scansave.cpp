/*
 * Runs cormander-cli mbus-scan for type 10 against a simulator, saves the meters it finds into a
 * project, exports a CSV, then compiles the project. The project must first be made with new. The
 * two scans must run in this order, because the second one adds to the nodes the first one saved.
 */
#include <QProcessEnvironment>
#include <QTemporaryDir>
#include <QTest>

#include "core/mbus/MBusSimBus.h"
#include "support/MbusSimulator.h"
#include "support/TestSupport.h"

namespace {

QByteArray hex(const char *t)
{
    return QByteArray::fromHex(QByteArray(t).replace(' ', ""));
}

// Runs one scan for type 10 with time scale 20 and returns the program's exit code and its output.
TestSupport::CliResult scan(const QTemporaryDir &home, const QStringList &args)
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("CORMANDER_MBUS_TIME_SCALE", "20");
    return TestSupport::runProgram(TestSupport::binDir() + "/src/cli/cormander-cli",
                                   QStringList{"--home", home.path(), "--type", "10", "mbus-scan"} + args, env);
}

} // namespace

// `cormander-cli mbus-scan` over a range of primary addresses, saved into a project and
// exported as CSV, against the simulator on loopback.
class TestCliMbusScanSave : public QObject {
    Q_OBJECT
private slots:
    void rangeSavedAndCompiled()
    {
        MbusSimulator sim;
        QVERIFY(sim.start({MBusSimBus::makeMeter(1, 0x11111111, {hex("0C 13 78 56 34 12")}),
                           MBusSimBus::makeMeter(5, 0x12345678, {hex("04 06 10 00 00 00 02 5A 0A 01")})}));
        QTemporaryDir home;
        QCOMPARE(TestSupport::runCli({"--home", home.path(), "--type", "10", "new", "P"}).exitCode, 0);
        const QString project = home.filePath("PROJECTS/P");
        const QString csv = home.filePath("scan.csv");

        // The range 0 to 2 finds only the meter at 1, since the one at 5 lies outside it, so
        // --replace leaves exactly one Nodo element.
        auto r = scan(home, {"--udp", sim.address(), "--from", "0", "--to", "2", "--save", "P", "--replace", "--csv", csv});
        QVERIFY2(r.exitCode == 0, r.err.constData());
        // Without --json the progress lines go to stdout, and the scan stops at the --to address.
        QVERIFY(r.out.contains("primary 2: not found"));
        QVERIFY(!r.out.contains("primary 3"));
        QCOMPARE(TestSupport::readFile(project + "/M_Bus.xml").count("<Nodo "), 1);
        QVERIFY(TestSupport::readFile(csv).startsWith("Primary;Secondary;"));

        // --add keeps the saved node and appends the meter at 5, giving two nodes.
        r = scan(home, {"--udp", sim.address(), "--from", "5", "--to", "5", "--save", "P", "--add"});
        QVERIFY2(r.exitCode == 0, r.err.constData());
        QCOMPARE(TestSupport::readFile(project + "/M_Bus.xml").count("<Nodo "), 2);
        r = TestSupport::runCli({"--home", home.path(), "--type", "10", "compile", "P"});
        QVERIFY2(r.exitCode == 0, r.err.constData());
        // The expected size works out to 1 + 8 + 46 + 78 = 133 bytes once both meters are saved.
        QCOMPARE(TestSupport::readFile(project + "/bin/bank2.bin").size(), 1 + 8 + 2 * 23 + 3 * 26);

        // A reversed range is a usage error, and so is --save without --replace or --add; both
        // exit 2.
        QCOMPARE(scan(home, {"--udp", sim.address(), "--from", "9", "--to", "3"}).exitCode, 2);
        QCOMPARE(scan(home, {"--udp", sim.address(), "--save", "P"}).exitCode, 2);
    }
};

QTEST_GUILESS_MAIN(TestCliMbusScanSave)
#include "tst_cli_mbus_scansave.moc"
