/*
 * Runs the cormander-cli mbus-scan command as a child process against an M-Bus simulator reached
 * over UDP or a pseudo-terminal, and checks its exit code, stdout and stderr. Each test starts an
 * MbusSimulator with meters made by MBusSimBus::makeMeter. It then starts the command through Cli,
 * passing the simulator's address and a time scale in the environment. Cli gives every run its own
 * temporary home folder. The interrupt test also reads back the frames the simulator received, to
 * see which frame was sent last.
 */
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTest>

#include <csignal>

#include "core/mbus/MBusFrames.h"
#include "core/mbus/MBusSimBus.h"
#include "support/MbusSimulator.h"
#include "support/TestSupport.h"

namespace {

// Turns hex written with spaces between the bytes into raw bytes; the spaces are removed before
// decoding.
QByteArray hex(const char *t)
{
    return QByteArray::fromHex(QByteArray(t).replace(' ', ""));
}


// One run of the command. The home folder is created with the struct and lives as long as it does,
// so the --home path exists for the whole run and is removed afterwards.
struct Cli {
    QProcess process;
    QTemporaryDir home;
    void start(const QStringList &args, int timeScale)
    {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        // Each test picks its own scale; the refusal tests pass 1, since they end before any bus
        // traffic.
        env.insert("CORMANDER_MBUS_TIME_SCALE", QString::number(timeScale));
        process.setProcessEnvironment(env);
        process.start(TestSupport::binDir() + QStringLiteral("/src/cli/cormander-cli"),
                      QStringList{"--home", home.path(), "mbus-scan"} + args);
    }
    // Returns false when the program did not end within ms milliseconds.
    bool finish(int ms)
    {
        if (!process.waitForFinished(ms)) {
            // The killed child is waited for again, so the QProcess is not destroyed while its
            // process still runs.
            process.kill();
            process.waitForFinished();
            return false;
        }
        return true;
    }
};

// Both meters share primary address 0, since the first makeMeter argument is the primary address,
// so only a secondary scan can tell them apart.
QList<MBusSimBus::Meter> twoMeters()
{
    return {MBusSimBus::makeMeter(0, 0x12345678, {hex("0C 13 78 56 34 12")}),
            MBusSimBus::makeMeter(0, 0x12349999, {hex("0C 13 99 99 00 00")})};
}

} // namespace

class TestCliMbusScan : public QObject {
    Q_OBJECT
private slots:
    void secondaryText()
    {
        MbusSimulator sim;
        QVERIFY(sim.start(twoMeters()));
        Cli cli;
        cli.start({"--udp", sim.address(), "--secondary"}, 20);
        QVERIFY(cli.finish(120000));
        const QByteArray out = cli.process.readAllStandardOutput();
        QCOMPARE(cli.process.exitCode(), 0);
        // Both secondary ids are reported, in ascending order, before any readout text.
        QVERIFY2(out.startsWith("secondary 12345678: found\nsecondary 12349999: found\n"), out.constData());
        QVERIFY(out.contains("Identification:  12349999"));
        QVERIFY(out.contains("Volume m3 = 9.999"));
    }

    void primaryJsonOverPty()
    {
        MbusSimulator sim;
        QVERIFY(sim.start({MBusSimBus::makeMeter(1, 0x11111111, {hex("0C 13 78 56 34 12")}),
                           MBusSimBus::makeMeter(5, 0x12345678, {hex("04 06 10 00 00 00")})}));
        Cli cli;
        // The simulator is reached through its pseudo-terminal here, with the serial settings
        // given explicitly.
        cli.start({"--serial", sim.pty(), "--json", "--baud", "9600", "--parity", "none"}, 40);
        QVERIFY(cli.finish(180000));
        QCOMPARE(cli.process.exitCode(), 0);
        const QByteArray err = cli.process.readAllStandardError();
        // With --json the progress lines go to stderr, which keeps stdout a single JSON document;
        // the primary scan walks every address from 0 up to 250.
        QVERIFY(err.startsWith("primary 0: not found\nprimary 1: found\nprimary 2: not found\n"));
        QVERIFY(err.contains("primary 5: found\n"));
        QVERIFY(err.contains("primary 250: not found\n"));
        const QJsonObject o = QJsonDocument::fromJson(cli.process.readAllStandardOutput()).object();
        QCOMPARE(o.value("result").toInt(), 1);
        const QJsonArray meters = o.value("meters").toArray();
        QCOMPARE(meters.size(), 2);
        // Index 1 is the meter at primary 5, listed after the one at 1.
        QCOMPARE(meters.at(1).toObject().value("id").toString(), QStringLiteral("12345678"));
        QCOMPARE(meters.at(1).toObject().value("records").toArray().at(0).toObject().value("value").toDouble(), 16000.0);
    }

    // Ctrl+C aborts: the gateway leaves analyzer mode before the program ends.
    void interruptLeavesAnalyzerMode()
    {
        MbusSimulator sim;
        QVERIFY(sim.start({}));
        Cli cli;
        cli.start({"--udp", sim.address()}, 1);
        // Wait until the scan is on the bus.
        QVERIFY(QTest::qWaitFor([&] { return sim.received().contains(MBusFrames::sndNke(0xFF)); }, 20000));
        ::kill(pid_t(cli.process.processId()), SIGINT);
        QVERIFY(cli.finish(20000));
        // A normal exit with code 1 shows the program caught SIGINT itself rather than being ended
        // by it.
        QCOMPARE(cli.process.exitStatus(), QProcess::NormalExit);
        QCOMPARE(cli.process.exitCode(), 1);
        QVERIFY(cli.process.readAllStandardError().contains("Scan aborted."));
        const QList<QByteArray> rx = sim.received();
        // The last frame must switch analyzer mode off, and fewer than ten frames show the scan
        // stopped soon after the first broadcast.
        QCOMPARE(rx.last(), MBusFrames::disableAnalyzer());
        QVERIFY(rx.size() < 10);
    }

    void silentGateway()
    {
        MbusSimulator sim;
        // The silent fault makes the gateway never answer.
        QVERIFY(sim.start({}, {"--fault", "silent"}));
        Cli cli;
        cli.start({"--udp", sim.address(), "--json"}, 20);
        QVERIFY(cli.finish(60000));
        QCOMPARE(cli.process.exitCode(), 1);
        QVERIFY(cli.process.readAllStandardError().contains("Error! Device Analyzer not found"));
        const QJsonObject o = QJsonDocument::fromJson(cli.process.readAllStandardOutput()).object();
        // A gateway that never answers gives result 2 with an empty meter list, alongside exit
        // code 1.
        QCOMPARE(o.value("result").toInt(), 2);
        QVERIFY(o.value("meters").toArray().isEmpty());
    }

    void refused_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<int>("exitCode");
        // Argument errors exit 2. Only the missing serial port, whose arguments parse, exits 1.
        QTest::newRow("no hardware") << QStringList{} << 2;
        QTest::newRow("both") << QStringList{"--udp", "127.0.0.1", "--serial", "/dev/null"} << 2;
        QTest::newRow("not an address") << QStringList{"--udp", "gateway.example"} << 2;
        QTest::newRow("IPv6") << QStringList{"--udp", "::1"} << 2;
        QTest::newRow("parity") << QStringList{"--udp", "127.0.0.1", "--parity", "mark"} << 2;
        QTest::newRow("baud") << QStringList{"--udp", "127.0.0.1", "--baud", "fast"} << 2;
        QTest::newRow("cut after") << QStringList{"--udp", "127.0.0.1", "--cut-after", "251"} << 2;
        QTest::newRow("extra argument") << QStringList{"--udp", "127.0.0.1", "x"} << 2;
        QTest::newRow("no such port") << QStringList{"--serial", "/nonexistent/ttyX"} << 1;
    }
    void refused()
    {
        QFETCH(QStringList, args);
        QFETCH(int, exitCode);
        Cli cli;
        // No simulator runs here, so every row must fail on its arguments or on opening the port.
        cli.start(args, 1);
        QVERIFY(cli.finish(30000));
        QCOMPARE(cli.process.exitCode(), exitCode);
        QVERIFY(!cli.process.readAllStandardError().isEmpty());
    }
};

QTEST_GUILESS_MAIN(TestCliMbusScan)
#include "tst_cli_mbus_scan.moc"
