// The scan state machine, stepped by hand on a clock that only moves when the engine pauses,
// against the simulated line and gateway.
#include <QSignalSpy>
#include <QTest>

#include <optional>

#include "core/mbus/MBusFrames.h"
#include "core/mbus/MBusSimBus.h"
#include "core/mbus/TMBusScanDecode.h"

namespace {

// Time moves only when the engine calls sleep, because tick returns `now` unchanged. Every gap a
// test measures between logged frames is therefore time the engine chose to wait.
class FakeClock : public MBusClock {
public:
    // 0xFFFFF000 is 4096 ms short of 2^32. Timestamps are quint32, so the differences the tests
    // take between `at` values stay correct modulo 2^32 even after `now` wraps.
    quint32 now = 0xFFFFF000u;  // close to the wrap, so every wait crosses it
    quint32 tick() override { return now; }
    void sleep(int ms) override { now += quint32(ms); }
};

// One frame as the engine handed it to the transport, stamped with the fake clock at that moment;
// the timing tests subtract consecutive `at` values.
struct Sent {
    quint32 at;
    QByteArray frame;
};

// The simulated gateway (Ethernet) or line (serial), answering at once or never.
class SimTransport : public MBusTransport {
public:
    // Each transport builds its own gateway over the shared bus, so the gateway state (analyzer
    // mode, serial setting) starts fresh whenever the engine opens a new transport.
    SimTransport(MBusSimBus *bus, bool ethernet, FakeClock *clock, QList<Sent> *log)
        : m_bus(bus), m_gateway(bus), m_ethernet(ethernet), m_clock(clock), m_log(log)
    {
    }
    // The engine drops its transport when a scan ends; the gateway's last state stays
    // readable through `closedGateway`, and `self` is cleared.
    ~SimTransport() override
    {
        // Copy the final gateway into the Rig before the member dies, so checks made after the
        // scan still see analyzer mode and the serial setting.
        if (closedGateway)
            *closedGateway = m_gateway;
        // Clear the Rig's pointer so Rig::gateway falls back to the saved copy instead of
        // following a destroyed transport.
        if (self)
            *self = nullptr;
    }
    std::optional<MBusSimGateway> *closedGateway = nullptr;
    SimTransport **self = nullptr;
    // Opening always succeeds and never fills the error text, so the scans under test never fail
    // at open.
    bool open(QString *) override { return true; }
    void close() override {}
    // Every frame is logged first, even when silent, so tests can count tries and their timing. An
    // Ethernet gateway may answer nothing (handle gives an empty optional); on serial the bus
    // decides. Replies wait in m_pending until the next poll.
    bool send(const QByteArray &frame) override
    {
        m_log->append({m_clock->now, frame});
        if (silent)
            return true;
        if (m_ethernet) {
            if (const auto reply = m_gateway.handle(frame))
                m_pending.append(*reply);
        } else {
            const MBusSimBus::Reply r = m_bus->answer(frame);
            if (r.outcome != MBusSimBus::Silent)
                m_pending.append(r.bytes);
        }
        return true;
    }
    // Hands over every queued reply and clears the queue, so each reply reaches the engine once,
    // on the first poll after its request.
    void poll(QList<QByteArray> &answers) override
    {
        answers += m_pending;
        m_pending.clear();
    }
    bool isEthernet() const override { return m_ethernet; }

    // When set, frames are still logged but never answered, so the engine sees only timeouts.
    bool silent = false;
    // Public so the Rig can read the gateway of the live transport.
    MBusSimBus *m_bus;
    MBusSimGateway m_gateway;

private:
    bool m_ethernet;
    FakeClock *m_clock;
    QList<Sent> *m_log;
    QList<QByteArray> m_pending;
};

// The four ints of one report callback, in the order the callback receives them: kind, value,
// found, scanType.
struct Report {
    int kind, value, found, scanType;
};

// One engine over a simulated bus, stepped in the test's thread.
struct Rig {
    // Shared between the engine and every transport the factory creates, so all of them read and
    // advance the same clock.
    std::shared_ptr<FakeClock> clock = std::make_shared<FakeClock>();
    MBusSimBus bus;
    QList<Sent> sent;
    QList<Report> reports;
    SimTransport *transport = nullptr;
    std::optional<MBusSimGateway> closedGateway;
    bool silentGateway = false;
    // Declared last, so it is destroyed first; a transport the engine still holds then writes into
    // closedGateway and transport while those members still exist.
    std::unique_ptr<TMBusScanDecode> engine;

    // The factory runs when the engine opens a transport. It picks serial or Ethernet from hw and
    // reads silentGateway at that moment, so silentGateway must be set before start. The lambda
    // captures this, so the Rig must stay where it was built.
    Rig()
    {
        engine = std::make_unique<TMBusScanDecode>(
            clock, [this](TMBusScanDecode::TSelectHardware hw, const QString &, int, int) {
                auto t = std::make_unique<SimTransport>(&bus, hw == TMBusScanDecode::shEthernet, clock.get(), &sent);
                t->silent = silentGateway;
                t->closedGateway = &closedGateway;
                t->self = &transport;
                transport = t.get();
                return std::unique_ptr<MBusTransport>(std::move(t));
            });
    }
    // Start_Scan takes, in order, type, hardware, report callback, remote, fix value, fixed-C
    // flag, cutAfter, SND_NKE per address, application reset per address, parity code, baud and
    // address. Parity 1 at 2400 Bd is what the primary scan test sees sent as serialSetting(2400,
    // 1). Returns false when the engine refuses, for example while a scan runs.
    bool start(TMBusScanDecode::TScanType type, TMBusScanDecode::TSelectHardware hw = TMBusScanDecode::shEthernet,
               int cutAfter = 0, bool sndNke = false, bool appReset = false, bool remote = false)
    {
        return engine->Start_Scan(type, hw, [this](int k, int v, int f, int s) { reports.append({k, v, f, s}); },
                                  remote, 0, false, cutAfter, sndNke, appReset, 1, 2400,
                                  QStringLiteral("127.0.0.1"));
    }
    // Steps the engine until it leaves the scan; maxPasses bounds the loop so an engine that never
    // ends cannot hang the test.
    void run(int maxPasses = 1000000)
    {
        for (int i = 0; i < maxPasses && engine->inScan(); ++i)
            engine->runPass();
    }
    // The simulated gateway: the live one, or its state when the engine dropped it.
    const MBusSimGateway &gateway() const { return transport ? transport->m_gateway : *closedGateway; }
    // Reads the live gateway if the transport still exists, otherwise the state saved when it was
    // dropped.
    bool analyzerMode() const { return gateway().analyzerMode(); }
    QList<QByteArray> busFrames() const  // what went onto the M-Bus (no gateway texts)
    {
        QList<QByteArray> list;
        // Gateway texts are recognised only by their "Tornav_" prefix; everything else counts as a
        // bus frame.
        for (const Sent &s : sent)
            if (!s.frame.startsWith("Tornav_"))
                list.append(s.frame);
        return list;
    }
    // Collects `value` from reports of the given kind whose found flag is nonzero, in report
    // order. For address reports that is the primary address in a primary scan and the numeric id
    // in a secondary scan.
    QList<int> found(int kind = TMBusScanDecode::ReportAddress) const
    {
        QList<int> list;
        for (const Report &r : reports)
            if (r.kind == kind && r.found)
                list.append(r.value);
        return list;
    }
};

// Spaces are removed before fromHex so expected frames can be written byte by byte.
QByteArray hex(const char *t)
{
    return QByteArray::fromHex(QByteArray(t).replace(' ', ""));
}

} // namespace

class TestMbusScan : public QObject {
    Q_OBJECT
private slots:
    // Each row pairs a frame builder with the exact bytes it must produce. In the digit arrays, -1
    // marks a position the selection leaves as a wildcard.
    void frames_data()
    {
        QTest::addColumn<QByteArray>("frame");
        QTest::addColumn<QByteArray>("expected");
        const int wanted[8] = {1, 2, 3, 4, 5, 6, 7, 8};
        const int partial[8] = {1, 2, -1, -1, -1, -1, -1, -1};
        QTest::newRow("SND_NKE to FF") << MBusFrames::sndNke(0xFF) << hex("10 40 FF 3F 16");
        QTest::newRow("SND_NKE to FD") << MBusFrames::sndNke(0xFD) << hex("10 40 FD 3D 16");
        QTest::newRow("REQ_UD2 7B to 1") << MBusFrames::reqUd2(1, 0x7B) << hex("10 7B 01 7C 16");
        QTest::newRow("REQ_UD2 5B to FD") << MBusFrames::reqUd2(0xFD, 0x5B) << hex("10 5B FD 58 16");
        QTest::newRow("application reset") << MBusFrames::applicationReset(5, 0x73) << hex("68 03 03 68 73 05 50 C8 16");
        QTest::newRow("select 12345678") << MBusFrames::selectSecondary(wanted, 0x73)
                                         << hex("68 0B 0B 68 73 FD 52 78 56 34 12 FF FF FF FF D2 16");
        QTest::newRow("select 12 and wildcards, C 53") << MBusFrames::selectSecondary(partial, 0x53)
                                                        << hex("68 0B 0B 68 53 FD 52 FF FF FF 12 FF FF FF FF AD 16");
        // The serial-setting rows are a gateway text: the prefix, then bytes; only the bytes vary
        // with baud and parity.
        QTest::newRow("serial setting 2400 even") << MBusFrames::serialSetting(2400, 1)
                                                  << QByteArray("Tornav_S_M:") + hex("00 00 09 60 2C 02");
        QTest::newRow("serial setting 9600 odd") << MBusFrames::serialSetting(9600, 2)
                                                 << QByteArray("Tornav_S_M:") + hex("00 00 25 80 2C 01");
        QTest::newRow("serial setting 300 none") << MBusFrames::serialSetting(300, 0)
                                                 << QByteArray("Tornav_S_M:") + hex("00 00 01 2C 2C 00");
    }
    void frames()
    {
        QFETCH(QByteArray, frame);
        QFETCH(QByteArray, expected);
        // Comparing hex strings makes a failure print readable bytes instead of raw binary.
        QCOMPARE(frame.toHex(' '), expected.toHex(' '));
    }

    void answerTimesAndCFields()
    {
        // A remote scan adds 10000 ms to each answer time, e.g. 587 becomes 10587 and 1802 becomes
        // 11802; the text answer time is 1000 ms plus the same extra.
        QCOMPARE(MBusFrames::shortAnswerTime(2400, 0), 587);
        QCOMPARE(MBusFrames::reqUd2AnswerTime(2400, 0), 1802);
        QCOMPARE(MBusFrames::shortAnswerTime(2400, 10000), 10587);
        QCOMPARE(MBusFrames::reqUd2AnswerTime(2400, 10000), 11802);
        QCOMPARE(MBusFrames::textAnswerTime(0), 1000);
        QCOMPARE(MBusFrames::textAnswerTime(10000), 11000);
        // Without a fixed C field, the REQ_UD2 C field follows the parity of the first argument: 0
        // and 2 give 7B, 1 gives 5B. With it fixed, the first argument is ignored and the fix
        // value picks 5B for 0 or 7B for 1.
        QCOMPARE(MBusFrames::reqUd2CField(0, false, 0), quint8(0x7B));
        QCOMPARE(MBusFrames::reqUd2CField(1, false, 0), quint8(0x5B));
        QCOMPARE(MBusFrames::reqUd2CField(2, false, 0), quint8(0x7B));
        QCOMPARE(MBusFrames::reqUd2CField(1, true, 1), quint8(0x7B));
        QCOMPARE(MBusFrames::reqUd2CField(0, true, 0), quint8(0x5B));
        QCOMPARE(MBusFrames::sendCField(false, 0), quint8(0x73));
        QCOMPARE(MBusFrames::sendCField(true, 0), quint8(0x53));
        QCOMPARE(MBusFrames::sendCField(true, 1), quint8(0x73));
    }

    // Bytes from a serial line become answers by their frame shape, else by a pause.
    void serialAssembler()
    {
        // The assembler works with a 20 ms gap; add takes the bytes, their arrival time and the
        // list that receives complete answers.
        MBusFrameAssembler a(20);
        QList<QByteArray> out;
        // A single E5 is complete by its shape and is emitted at once.
        a.add(hex("E5"), 0, out);
        QCOMPARE(out, QList<QByteArray>{hex("E5")});
        out.clear();
        a.add(hex("10 40"), 1, out);
        a.add(hex("05 45 16 E5"), 2, out);  // a short frame, then an E5 right behind it
        QCOMPARE(out, (QList<QByteArray>{hex("10 40 05 45 16"), hex("E5")}));
        out.clear();
        const QByteArray longFrame = MBusSimBus::makeMeter(1, 0x12345678, {hex("0C 13 78 56 34 12")}).telegrams.first();
        // Ten bytes of a long frame at t=10 are not enough, and idle at t=25 is only 15 ms later,
        // below the 20 ms gap, so nothing is emitted until the rest arrives at t=26.
        a.add(longFrame.left(10), 10, out);
        QVERIFY(out.isEmpty());
        a.idle(25, out);  // still within the gap
        QVERIFY(out.isEmpty());
        a.add(longFrame.mid(10), 26, out);
        QCOMPARE(out, QList<QByteArray>{longFrame});
        out.clear();
        a.add(hex("12 34"), 100, out);  // no known shape: the pause ends it
        // At t=110 only 10 ms have passed since the bytes at t=100; at t=121 it is 21 ms, more
        // than 20, so the unshaped bytes are flushed as one answer.
        a.idle(110, out);
        QVERIFY(out.isEmpty());
        a.idle(121, out);
        QCOMPARE(out, QList<QByteArray>{hex("12 34")});
        out.clear();
        // 3000 bytes in one call give a single 2051-byte answer; the other 949 bytes are not
        // emitted by this call.
        a.add(QByteArray(3000, char(0x55)), 200, out);  // never more than 2051 bytes at once
        QCOMPARE(out.size(), 1);
        QCOMPARE(out.first().size(), 2051);
        // The gap grows as the baud falls: 20 ms at 2400 Bd, over 100 ms at 300 Bd.
        QCOMPARE(MBusFrameAssembler::gapFor(2400), 20);
        QVERIFY(MBusFrameAssembler::gapFor(300) > 100);
    }

    void primaryScanFindsMeters()
    {
        Rig rig;
        rig.bus.addMeter(MBusSimBus::makeMeter(1, 0x11111111, {hex("0C 13 78 56 34 12")}));
        rig.bus.addMeter(MBusSimBus::makeMeter(5, 0x12345678, {hex("04 06 10 00 00 00 02 5A 0A 01")}));
        QVERIFY(rig.start(TMBusScanDecode::saPrimaryAddress));
        QVERIFY(!rig.start(TMBusScanDecode::saPrimaryAddress));  // refused while running
        rig.run();
        QVERIFY(!rig.engine->inScan());
        QCOMPARE(rig.engine->result(), int(TMBusScanDecode::ResultOk));

        // Gateway first: analyzer mode, serial settings; analyzer mode off at the end.
        QCOMPARE(rig.sent.first().frame, MBusFrames::enableAnalyzer());
        // The setting is sent with parity code 1, and the gateway afterwards reports its own code
        // 2 for it; the test pins both numberings.
        QCOMPARE(rig.sent.at(1).frame, MBusFrames::serialSetting(2400, 1));
        QCOMPARE(rig.sent.last().frame, MBusFrames::disableAnalyzer());
        QVERIFY(!rig.analyzerMode());
        QCOMPARE(rig.gateway().baud(), quint32(2400));
        QCOMPARE(rig.gateway().parityCode(), 2);

        const QList<QByteArray> bus = rig.busFrames();
        // One SND_NKE to FF, then one REQ_UD2 for each of the 251 addresses 0..250, all with C 7B
        // because no meter here sends a second telegram.
        QCOMPARE(bus.size(), 1 + 251);
        QCOMPARE(bus.first(), MBusFrames::sndNke(0xFF));
        for (int a = 0; a <= 250; ++a)
            QCOMPARE(bus.at(1 + a), MBusFrames::reqUd2(quint8(a), 0x7B));

        // One report per address, the start first and the end last, once each.
        QCOMPARE(rig.reports.first().kind, int(TMBusScanDecode::ReportStart));
        // Primary scans report scanType 1; the secondary test expects 2.
        QCOMPARE(rig.reports.first().scanType, 1);
        QCOMPARE(rig.reports.last().kind, int(TMBusScanDecode::ReportEnd));
        int ends = 0, addresses = 0;
        for (const Report &r : rig.reports) {
            ends += r.kind == TMBusScanDecode::ReportEnd;
            // `addresses` counts up with each address report, so they must arrive as 0, 1, … 250
            // with none skipped or doubled.
            if (r.kind == TMBusScanDecode::ReportAddress)
                QCOMPARE(r.value, addresses++);
        }
        QCOMPARE(ends, 1);
        QCOMPARE(addresses, 251);
        QCOMPARE(rig.found(), (QList<int>{1, 5}));

        // Meters come in address order; the meter at address 5 was built with id 0x12345678 and
        // reports it as the string "12345678".
        const QList<TSlave_MBus> meters = rig.engine->foundMeters();
        QCOMPARE(meters.size(), 2);
        QCOMPARE(meters.at(0).Primary_Addresss, quint16(1));
        QCOMPARE(meters.at(0).List_Var.size(), 1);
        QCOMPARE(meters.at(0).List_Var.at(0).value, 12345.678);
        QCOMPARE(meters.at(1).Secondary_Addresss, QStringLiteral("12345678"));
        QCOMPARE(meters.at(1).List_Var.size(), 2);
        QCOMPARE(meters.at(1).List_Var.at(1).value, 26.6);
    }

    // A silent address costs the 500 ms pause and the REQ_UD2 answer time (1802 ms at
    // 2400 Bd; 10000 ms more for a remote scan), within one pass of 40 ms.
    void answerTimeOfSilentAddress_data()
    {
        QTest::addColumn<bool>("remote");
        QTest::addColumn<int>("answerTime");
        QTest::newRow("local") << false << 1802;
        QTest::newRow("remote") << true << 11802;
    }
    void answerTimeOfSilentAddress()
    {
        QFETCH(bool, remote);
        QFETCH(int, answerTime);
        Rig rig;
        QVERIFY(rig.start(TMBusScanDecode::saPrimaryAddress, TMBusScanDecode::shEthernet, 0, false, false, remote));
        // Step until six frames are logged, enough to measure two gaps between REQ_UD2 frames.
        for (int i = 0; i < 100000 && rig.sent.size() < 6; ++i)
            rig.engine->runPass();
        // sent: enable, setting, SND_NKE FF, REQ_UD2 0, REQ_UD2 1, REQ_UD2 2
        QCOMPARE(rig.sent.at(3).frame, MBusFrames::reqUd2(0, 0x7B));
        for (int i = 4; i <= 5; ++i) {
            // The gap must exceed answer time plus 500 ms and be at most three 40 ms passes later;
            // locally that is 2302 < gap <= 2422.
            const quint32 gap = rig.sent.at(i).at - rig.sent.at(i - 1).at;
            QVERIFY2(gap > quint32(answerTime + 500) && gap <= quint32(answerTime + 500 + 3 * 40),
                     qPrintable(QString::number(gap)));
        }
        // SND_NKE to FF waits the short answer time (587 ms, or 10587 ms) before address 0.
        const quint32 first = rig.sent.at(3).at - rig.sent.at(2).at;
        const int shortTime = remote ? 10587 : 587;
        QVERIFY2(first > quint32(shortTime + 500) && first <= quint32(shortTime + 500 + 3 * 40),
                 qPrintable(QString::number(first)));
        // Abort and run to the end so the engine drops its transport before the Rig is destroyed.
        rig.engine->Abort_Scan();
        rig.run();
    }

    void silentGatewayEndsWithResult2()
    {
        Rig rig;
        rig.silentGateway = true;
        rig.bus.addMeter(MBusSimBus::makeMeter(1, 0x11111111, {hex("0C 13 78 56 34 12")}));
        QVERIFY(rig.start(TMBusScanDecode::saPrimaryAddress));
        rig.run();
        // No answer to the enable text ends the scan with ResultNoAnalyzer and without touching
        // the bus.
        QCOMPARE(rig.engine->result(), int(TMBusScanDecode::ResultNoAnalyzer));
        QVERIFY(rig.busFrames().isEmpty());
        // One try to enable, then three to disable, each after the 1000 ms answer time.
        QCOMPARE(rig.sent.size(), 4);
        QCOMPARE(rig.sent.at(0).frame, MBusFrames::enableAnalyzer());
        for (int i = 1; i < 4; ++i) {
            QCOMPARE(rig.sent.at(i).frame, MBusFrames::disableAnalyzer());
            // Each retry comes more than textAnswerTime(0) = 1000 ms after the previous text.
            QVERIFY(rig.sent.at(i).at - rig.sent.at(i - 1).at > 1000u);
        }
        QCOMPARE(rig.found(), QList<int>());
        // Only the end report arrives: a scan whose gateway never answered sends no start report.
        QCOMPARE(rig.reports.size(), 1);
        QCOMPARE(rig.reports.first().kind, int(TMBusScanDecode::ReportEnd));
        QVERIFY(rig.engine->foundMeters().isEmpty());
    }

    // A 1F telegram asks for the next one with the frame count bit toggled, up to Cut_After.
    void multiTelegramMeter_data()
    {
        QTest::addColumn<int>("cutAfter");
        QTest::addColumn<QList<quint8>>("cFields");
        QTest::addColumn<int>("records");
        // With cut after 3, three telegrams are read with the count bit toggling 7B, 5B, 7B; each
        // gives its data record plus its 1F record, 3 * 2 = 6.
        QTest::newRow("cut after 3") << 3 << QList<quint8>{0x7B, 0x5B, 0x7B} << 3 * 2;
        // Cut after 0 behaves like cut after 1: only the first telegram is read, giving one data
        // record and one 1F record.
        QTest::newRow("cut after 0") << 0 << QList<quint8>{0x7B} << 1 + 1;
        QTest::newRow("cut after 1") << 1 << QList<quint8>{0x7B} << 1 + 1;
        // With all four telegrams read, there are four data records and only three 1F records, so
        // the last telegram carries no 1F.
        QTest::newRow("cut after 10, 4 telegrams") << 10 << QList<quint8>{0x7B, 0x5B, 0x7B, 0x5B} << 4 + 3;
    }
    void multiTelegramMeter()
    {
        QFETCH(int, cutAfter);
        QFETCH(QList<quint8>, cFields);
        QFETCH(int, records);
        Rig rig;
        rig.bus.addMeter(MBusSimBus::makeMeter(
            3, 0x33333333, {hex("04 13 01 00 00 00"), hex("04 13 02 00 00 00"), hex("04 13 03 00 00 00"), hex("04 13 04 00 00 00")}));
        // Serial, so the frames go to the bus directly, without gateway texts.
        QVERIFY(rig.start(TMBusScanDecode::saPrimaryAddress, TMBusScanDecode::shSerial, cutAfter));
        rig.run();
        QList<quint8> seen;
        // Five-byte frames addressed to 3 are the REQ_UD2 requests to the meter (no per-address
        // SND_NKE here); byte 1 holds their C field.
        for (const QByteArray &f : rig.busFrames())
            if (f.size() == 5 && quint8(f.at(2)) == 3)
                seen.append(quint8(f.at(1)));
        QCOMPARE(seen, cFields);
        const QList<TSlave_MBus> meters = rig.engine->foundMeters();
        QCOMPARE(meters.size(), 1);
        QCOMPARE(meters.first().List_Var.size(), records);  // every 1F stays as a record
        // numdato of the last record equals the record count, so records are numbered
        // consecutively across telegrams.
        QCOMPARE(meters.first().List_Var.last().numdato, records);
        QCOMPARE(rig.found(), QList<int>{3});
    }

    // A fixed C field "0x5X" / "0x7X" replaces the frame count bit and the 73 of the
    // application reset and the selection.
    void fixedCField_data()
    {
        QTest::addColumn<int>("fixValue");
        QTest::addColumn<quint8>("reqC");
        QTest::addColumn<quint8>("sendC");
        QTest::newRow("0x5X") << 0 << quint8(0x5B) << quint8(0x53);
        QTest::newRow("0x7X") << 1 << quint8(0x7B) << quint8(0x73);
    }
    void fixedCField()
    {
        QFETCH(int, fixValue);
        QFETCH(quint8, reqC);
        QFETCH(quint8, sendC);
        Rig rig;
        rig.bus.addMeter(MBusSimBus::makeMeter(0, 0x11111111, {hex("04 13 01 00 00 00"), hex("04 13 02 00 00 00")}));
        // Called directly to pass the fix value, the fixed-C flag (true), cutAfter 2 and
        // application reset on. The callback is null, so no reports are collected; the factory
        // ignores the port text.
        QVERIFY(rig.engine->Start_Scan(TMBusScanDecode::saPrimaryAddress, TMBusScanDecode::shSerial, nullptr, false,
                                       fixValue, true, 2, false, true, 1, 2400, QStringLiteral("/dev/null")));
        // Stop after six frames; the test needs only the first meter's exchange.
        for (int i = 0; i < 1000000 && rig.engine->inScan() && rig.sent.size() < 6; ++i)
            rig.engine->runPass();
        rig.engine->Abort_Scan();
        rig.run();
        // SND_NKE FF, reset 0, REQ_UD2 0 (1F), REQ_UD2 0, reset 1, REQ_UD2 1
        QCOMPARE(rig.sent.at(1).frame, MBusFrames::applicationReset(0, sendC));
        QCOMPARE(rig.sent.at(2).frame, MBusFrames::reqUd2(0, reqC));
        // The second REQ_UD2 follows a 1F telegram, yet keeps the same C field because the fixed
        // value replaces the count bit.
        QCOMPARE(rig.sent.at(3).frame, MBusFrames::reqUd2(0, reqC));
        // Two telegrams give two data records plus the one 1F record.
        QCOMPARE(rig.engine->foundMeters().first().List_Var.size(), 3);
    }

    void serialHasNoGatewayTexts()
    {
        Rig rig;
        QVERIFY(rig.start(TMBusScanDecode::saPrimaryAddress, TMBusScanDecode::shSerial, 0, true, true));
        rig.run();
        QCOMPARE(rig.engine->result(), int(TMBusScanDecode::ResultOk));
        for (const Sent &s : rig.sent)
            QVERIFY(!s.frame.startsWith("Tornav_"));
        // Per address: application reset, SND_NKE, REQ_UD2.
        QCOMPARE(rig.sent.at(0).frame, MBusFrames::sndNke(0xFF));
        QCOMPARE(rig.sent.at(1).frame, MBusFrames::applicationReset(0, 0x73));
        QCOMPARE(rig.sent.at(2).frame, MBusFrames::sndNke(0));
        QCOMPARE(rig.sent.at(3).frame, MBusFrames::reqUd2(0, 0x7B));
        // With no meters the bus never answers: one SND_NKE to FF, then three frames for each of
        // 251 addresses, 754 in all.
        QCOMPARE(rig.sent.size(), 1 + 3 * 251);
    }

    void secondarySearchDescends()
    {
        Rig rig;
        rig.bus.addMeter(MBusSimBus::makeMeter(0, 0x12345678, {hex("0C 13 78 56 34 12")}));
        rig.bus.addMeter(MBusSimBus::makeMeter(0, 0x12349999, {hex("0C 13 99 99 00 00")}));
        QVERIFY(rig.start(TMBusScanDecode::saSecondaryAddress));
        rig.run();
        QCOMPARE(rig.engine->result(), int(TMBusScanDecode::ResultOk));
        QCOMPARE(rig.found(), (QList<int>{0x12345678, 0x12349999}));
        QCOMPARE(rig.reports.first().scanType, 2);
        const QList<TSlave_MBus> meters = rig.engine->foundMeters();
        QCOMPARE(meters.size(), 2);
        QCOMPARE(meters.at(0).Secondary_Addresss, QStringLiteral("12345678"));
        QCOMPARE(meters.at(1).Secondary_Addresss, QStringLiteral("12349999"));

        // Digits 1..4 collide, so the search went down to the fifth digit.
        QStringList patterns;
        // Selection frames are the 17-byte long frames; bytes 10 down to 7 hold the id pattern,
        // read back as eight hex digits.
        for (const QByteArray &f : rig.busFrames())
            if (f.size() == 17 && quint8(f.at(0)) == 0x68) {
                QByteArray id;
                for (int k = 10; k >= 7; --k)
                    id.append(f.at(k));
                patterns << QString::fromLatin1(id.toHex()).toUpper();
            }
        QVERIFY(patterns.contains("1FFFFFFF"));
        QVERIFY(patterns.contains("1234FFFF"));
        QVERIFY(patterns.contains("12345FFF"));
        QVERIFY(patterns.contains("12349FFF"));
        // No sixth-digit pattern is sent: the search stops descending at the fifth digit, where
        // the two ids differ (5 and 9).
        QVERIFY(!patterns.contains("123456FF"));
        // The first digit is tried from 0 to 9, and the descent under digit 1 completes before
        // 2..9 are tried, so 9FFFFFFF comes last.
        QCOMPARE(patterns.first(), QStringLiteral("0FFFFFFF"));
        QCOMPARE(patterns.last(), QStringLiteral("9FFFFFFF"));
        // Each found meter was read through FD.
        QCOMPARE(rig.busFrames().count(MBusFrames::reqUd2(0xFD, 0x7B)), 2);
    }

    // "NO_SLAVE" answers a selection at once: the next digit value follows without the wait.
    void noSlaveSkipsTheWait()
    {
        Rig rig;
        QVERIFY(rig.start(TMBusScanDecode::saSecondaryAddress));
        rig.run();
        QList<quint32> selections;
        for (const Sent &s : rig.sent)
            if (s.frame.size() == 17 && quint8(s.frame.at(0)) == 0x68)
                selections.append(s.at);
        // With an empty bus, only the ten first-digit selections are sent.
        QCOMPARE(selections.size(), 10);  // digit A 0..9, each answered "NO_SLAVE"
        for (int i = 1; i < selections.size(); ++i)
            QVERIFY2(selections.at(i) - selections.at(i - 1) < 800u + 587u,
                     qPrintable(QString::number(selections.at(i) - selections.at(i - 1))));
    }

    void abortLeavesAnalyzerMode()
    {
        Rig rig;
        QVERIFY(rig.start(TMBusScanDecode::saPrimaryAddress));
        for (int i = 0; i < 200; ++i)
            rig.engine->runPass();
        // After 200 passes the scan is under way with analyzer mode on.
        QVERIFY(rig.analyzerMode());
        rig.engine->Abort_Scan();
        // The bounded run proves that an abort ends the scan within 500 passes.
        rig.run(500);
        QVERIFY(!rig.engine->inScan());
        QVERIFY(!rig.analyzerMode());
        QCOMPARE(rig.sent.last().frame, MBusFrames::disableAnalyzer());
        QCOMPARE(rig.reports.last().kind, int(TMBusScanDecode::ReportEnd));
        // Fewer than 50 reports shows the abort cut the scan short of its 251 addresses.
        QVERIFY(rig.reports.size() < 50);
        // A new scan can start afterwards.
        QVERIFY(rig.start(TMBusScanDecode::saPrimaryAddress));
        rig.engine->Abort_Scan();
        rig.run(500);
        QVERIFY(!rig.engine->inScan());
    }

    void stopEndsAfterTheCurrentMeter()
    {
        Rig rig;
        QVERIFY(rig.start(TMBusScanDecode::saPrimaryAddress));
        for (int i = 0; i < 200; ++i)
            rig.engine->runPass();
        rig.engine->Stop_Scan();
        const int reportsBefore = int(rig.reports.size());
        rig.run(500);
        QVERIFY(!rig.engine->inScan());
        // At most two more reports: the meter being handled, then the end.
        QVERIFY(rig.reports.size() <= reportsBefore + 2);  // the meter in hand, then the end
        QCOMPARE(rig.reports.last().kind, int(TMBusScanDecode::ReportEnd));
        QCOMPARE(rig.sent.last().frame, MBusFrames::disableAnalyzer());
    }

    void invalidAnswerIsNotFound()
    {
        Rig rig;
        MBusSimBus::Meter m = MBusSimBus::makeMeter(2, 0x22222222, {hex("0C 13 78 56 34 12")});
        // Increments the byte before the stop byte, which in an M-Bus long frame is the checksum,
        // so the answer fails validation.
        m.telegrams[0][m.telegrams[0].size() - 2] = char(m.telegrams[0].at(m.telegrams[0].size() - 2) + 1);
        rig.bus.addMeter(m);
        QVERIFY(rig.start(TMBusScanDecode::saPrimaryAddress, TMBusScanDecode::shSerial));
        rig.run();
        QVERIFY(rig.found().isEmpty());
        QVERIFY(rig.engine->foundMeters().isEmpty());
    }

    void reportsReachTheWindowThreadAsSignals()
    {
        // Registers int for queued signal arguments, so the spy can record scanReport emissions.
        qRegisterMetaType<int>();
        Rig rig;
        rig.bus.addMeter(MBusSimBus::makeMeter(0, 0x11111111, {hex("0C 13 78 56 34 12")}));
        QSignalSpy spy(rig.engine.get(), &TMBusScanDecode::scanReport);
        QVERIFY(rig.start(TMBusScanDecode::saPrimaryAddress, TMBusScanDecode::shSerial));
        rig.run();
        // One signal per report: the start, one per address, then the end.
        QCOMPARE(spy.size(), 1 + 251 + 1);
        QCOMPARE(spy.at(1).at(0).toInt(), int(TMBusScanDecode::ReportAddress));
        // Index 1 is the report for address 0, where the meter sits, so its found flag is 1.
        QCOMPARE(spy.at(1).at(2).toInt(), 1);
    }
};

QTEST_GUILESS_MAIN(TestMbusScan)
#include "tst_mbus_scan.moc"
