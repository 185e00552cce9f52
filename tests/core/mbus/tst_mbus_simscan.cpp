// Scans against the simulator program on loopback (UDP) and on a pseudo-terminal, with the
// engine's worker thread and a clock running many times faster than the wall clock.
#include <QMutex>
#include <QProcess>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTest>

#include "core/mbus/MBusFrames.h"
#include "core/mbus/MBusSimBus.h"
#include "core/mbus/TMBusScanDecode.h"
#include "support/MbusSimulator.h"
#include "support/TestSupport.h"

namespace {

// Spaces are stripped before fromHex, so telegram bytes can be written in readable groups.
QByteArray hex(const char *t)
{
    return QByteArray::fromHex(QByteArray(t).replace(' ', ""));
}


// Runs one scan engine on a clock sped up by speedUp. Construction starts the worker thread and
// opens the gate; destruction aborts any scan, waits up to 20 s for it to end, and only then stops
// the thread.
struct Scan {
    explicit Scan(int speedUp) : engine(std::make_shared<MBusRealClock>(speedUp))
    {
        engine.startThread();
        engine.setGate(true);
    }
    ~Scan()
    {
        engine.Abort_Scan();
        (void)QTest::qWaitFor([this] { return !engine.inScan(); }, 20000);
        engine.stopThread();
    }
    // Stops the scan once `stopAfter` was reported found (-1: scan to the end).
    bool start(TMBusScanDecode::TScanType type, TMBusScanDecode::TSelectHardware hw, const QString &address,
               int stopAfter = -1, int cutAfter = 0)
    {
        // The report callback runs on the engine's worker thread, so the mutex guards the lists
        // and counter the test reads afterwards.
        return engine.Start_Scan(
            type, hw,
            [this, stopAfter](int kind, int value, int found, int) {
                QMutexLocker lock(&mutex);
                if (kind == TMBusScanDecode::ReportAddress) {
                    (found ? foundList : notFound).append(value);
                    // Calling Stop_Scan from inside the report ends the scan right after the
                    // wanted address, so later addresses are never reported.
                    if (found && value == stopAfter)
                        engine.Stop_Scan();
                }
                // The end report is counted, so a test can check it arrives exactly once.
                if (kind == TMBusScanDecode::ReportEnd)
                    ++ends;
            },
            false, 0, false, cutAfter, false, false, 1, 2400, address);
    }
    // Polls until the engine leaves the scan; returns false if ms runs out first.
    bool wait(int ms) { return QTest::qWaitFor([this] { return !engine.inScan(); }, ms); }

    TMBusScanDecode engine;
    QMutex mutex;
    QList<int> foundList, notFound;
    int ends = 0;
};

QList<MBusSimBus::Meter> metersAt1And5()
{
    return {MBusSimBus::makeMeter(1, 0x11111111, {hex("0C 13 78 56 34 12")}),
            MBusSimBus::makeMeter(5, 0x12345678, {hex("04 06 10 00 00 00 02 5A 0A 01")})};
}

} // namespace

class TestMbusScanSim : public QObject {
    Q_OBJECT
private slots:
    // An empty bus must report every primary address from 0 to 250 as not found, in ascending
    // order.
    void emptyBusPrimary()
    {
        MbusSimulator sim;
        QVERIFY(sim.start({}));
        Scan scan(40);
        QVERIFY(scan.start(TMBusScanDecode::saPrimaryAddress, TMBusScanDecode::shEthernet, sim.address()));
        QVERIFY(scan.wait(120000));
        QCOMPARE(scan.engine.result(), int(TMBusScanDecode::ResultOk));
        QList<int> all;
        for (int a = 0; a <= 250; ++a)
            all.append(a);
        QCOMPARE(scan.notFound, all);
        QVERIFY(scan.foundList.isEmpty());
        QCOMPARE(scan.ends, 1);
        const QList<QByteArray> rx = sim.received();
        // The analyzer is enabled before the first request and disabled after the last.
        QCOMPARE(rx.first(), MBusFrames::enableAnalyzer());
        QCOMPARE(rx.last(), MBusFrames::disableAnalyzer());
        // The request to the last address is sent exactly once.
        QCOMPARE(rx.count(MBusFrames::reqUd2(250, 0x7B)), 1);
    }

    void metersFoundWithRecords_data()
    {
        QTest::addColumn<bool>("serial");
        QTest::newRow("udp") << false;
        QTest::newRow("pty") << true;
    }
    void metersFoundWithRecords()
    {
        QFETCH(bool, serial);
        MbusSimulator sim;
        QVERIFY(sim.start(metersAt1And5()));
        Scan scan(10);
        QVERIFY(scan.start(TMBusScanDecode::saPrimaryAddress,
                           serial ? TMBusScanDecode::shSerial : TMBusScanDecode::shEthernet,
                           serial ? sim.pty() : sim.address(), 5));
        QVERIFY(scan.wait(60000));
        QCOMPARE(scan.engine.result(), int(TMBusScanDecode::ResultOk));
        QCOMPARE(scan.foundList, (QList<int>{1, 5}));
        QCOMPARE(scan.notFound, (QList<int>{0, 2, 3, 4}));
        const QList<TSlave_MBus> meters = scan.engine.foundMeters();
        QCOMPARE(meters.size(), 2);
        QCOMPARE(meters.at(0).List_Var.size(), 1);
        QCOMPARE(meters.at(0).List_Var.at(0).ValueStr, QStringLiteral("12345.678"));
        QCOMPARE(meters.at(1).Secondary_Addresss, QStringLiteral("12345678"));
        QCOMPARE(meters.at(1).descManufacture, QStringLiteral("ABB"));
        QCOMPARE(meters.at(1).List_Var.size(), 2);
        const QList<QByteArray> rx = sim.received();
        // The enable-analyzer frame goes out only over UDP, never on the pseudo-terminal.
        QCOMPARE(rx.contains(MBusFrames::enableAnalyzer()), !serial);
    }

    // With a gateway that never answers, the scan ends once with ResultNoAnalyzer and reports no
    // address. The only traffic is one enable followed by three disables.
    void silentGateway()
    {
        MbusSimulator sim;
        QVERIFY(sim.start(metersAt1And5(), {"--fault", "silent"}));
        Scan scan(20);
        QVERIFY(scan.start(TMBusScanDecode::saPrimaryAddress, TMBusScanDecode::shEthernet, sim.address()));
        QVERIFY(scan.wait(30000));
        QCOMPARE(scan.engine.result(), int(TMBusScanDecode::ResultNoAnalyzer));
        QCOMPARE(scan.ends, 1);
        QVERIFY(scan.foundList.isEmpty() && scan.notFound.isEmpty());
        const QList<QByteArray> rx = sim.received();
        QCOMPARE(rx, (QList<QByteArray>{MBusFrames::enableAnalyzer(), MBusFrames::disableAnalyzer(),
                                         MBusFrames::disableAnalyzer(), MBusFrames::disableAnalyzer()}));
    }

    // Answers from another port or longer than 2051 bytes are not answers.
    void foreignDatagramsIgnored_data()
    {
        QTest::addColumn<QString>("fault");
        QTest::addColumn<int>("result");
        QTest::newRow("other port") << "other-port" << int(TMBusScanDecode::ResultNoAnalyzer);
        QTest::newRow("3000 bytes") << "oversize" << int(TMBusScanDecode::ResultNoAnalyzer);
        QTest::newRow("wrong text") << "wrong" << int(TMBusScanDecode::ResultNoAnalyzer);
        // Noise before each answer still lets the scan find the meter at address 1 and stop there.
        QTest::newRow("noise before each answer") << "noise" << int(TMBusScanDecode::ResultOk);
    }
    void foreignDatagramsIgnored()
    {
        QFETCH(QString, fault);
        QFETCH(int, result);
        MbusSimulator sim;
        QVERIFY(sim.start(metersAt1And5(), {"--fault", fault}));
        Scan scan(10);
        QVERIFY(scan.start(TMBusScanDecode::saPrimaryAddress, TMBusScanDecode::shEthernet, sim.address(), 1));
        QVERIFY(scan.wait(60000));
        QCOMPARE(scan.engine.result(), result);
        if (result == TMBusScanDecode::ResultOk) {
            QCOMPARE(scan.foundList, QList<int>{1});
            QCOMPARE(scan.engine.foundMeters().size(), 1);
        } else {
            QVERIFY(scan.foundList.isEmpty());
        }
    }

    // Both meters sit at primary address 0, so only the secondary search tells them apart; found
    // values are their secondary numbers, in ascending order.
    void secondarySearch()
    {
        MbusSimulator sim;
        QVERIFY(sim.start({MBusSimBus::makeMeter(0, 0x12345678, {hex("0C 13 78 56 34 12")}),
                           MBusSimBus::makeMeter(0, 0x12349999, {hex("0C 13 99 99 00 00")})}));
        Scan scan(20);
        QVERIFY(scan.start(TMBusScanDecode::saSecondaryAddress, TMBusScanDecode::shEthernet, sim.address()));
        QVERIFY(scan.wait(120000));
        QCOMPARE(scan.engine.result(), int(TMBusScanDecode::ResultOk));
        QCOMPARE(scan.foundList, (QList<int>{0x12345678, 0x12349999}));
        const QList<TSlave_MBus> meters = scan.engine.foundMeters();
        QCOMPARE(meters.size(), 2);
        QCOMPARE(meters.at(1).List_Var.at(0).value, 9.999);
    }

    // With cutAfter 3 and a meter holding four telegrams, exactly three short requests go to
    // address 2. The meter's more flag stays set because its fourth telegram is never read.
    void multiTelegramCutAfter3()
    {
        MbusSimulator sim;
        QVERIFY(sim.start({MBusSimBus::makeMeter(
            2, 0x22222222,
            {hex("04 13 01 00 00 00"), hex("04 13 02 00 00 00"), hex("04 13 03 00 00 00"), hex("04 13 04 00 00 00")})}));
        Scan scan(10);
        QVERIFY(scan.start(TMBusScanDecode::saPrimaryAddress, TMBusScanDecode::shEthernet, sim.address(), 2, 3));
        QVERIFY(scan.wait(60000));
        QList<quint8> cFields;
        // Keeps only 5-byte short frames starting 0x10 whose address byte is 2, and collects their
        // C fields.
        for (const QByteArray &f : sim.received())
            if (f.size() == 5 && quint8(f.at(0)) == 0x10 && quint8(f.at(2)) == 2)
                cFields.append(quint8(f.at(1)));
        QCOMPARE(cFields, (QList<quint8>{0x7B, 0x5B, 0x7B}));
        const QList<TSlave_MBus> meters = scan.engine.foundMeters();
        QCOMPARE(meters.size(), 1);
        QCOMPARE(meters.first().List_Var.size(), 6);
        QVERIFY(meters.first().more);
    }
};

QTEST_GUILESS_MAIN(TestMbusScanSim)
#include "tst_mbus_simscan.moc"
