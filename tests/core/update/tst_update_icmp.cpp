#include <QCoreApplication>
#include <QElapsedTimer>
#include <QProcess>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTest>
#include <QTextStream>
#include <QTimer>

#include <cstring>

#include "core/update/DeviceAddress.h"
#include "core/update/PingTest.h"

// The echo test against real sockets runs inside network namespaces this test creates, so
// it never sends a packet outside the machine: each case starts this program again, as a
// ping helper, inside `unshare -n` with the loopback interface up.

namespace {

struct HelperRun {
    bool ran = false;
    QString result;     // found / notfound / error
    QString kind;       // datagram / raw / none
    int attempts = -1;
    int state = -1;
    qint64 elapsedMs = -1;
    bool socketUnavailable = false;
    QString error;
    QString text;
    QString raw;
};

// `setup` runs as shell commands inside the new namespace before the helper starts.
HelperRun runHelper(const QString &setup, const QStringList &helperArgs, const QStringList &wrapper = {})
{
    HelperRun run;
    const QString script = QStringLiteral("ip link set lo up && %1 exec \"$0\" --ping-helper \"$@\"").arg(setup);
    QStringList args = wrapper;
    args << "unshare" << "-n" << "sh" << "-c" << script << QCoreApplication::applicationFilePath() << helperArgs;
    QProcess p;
    p.start(args.takeFirst(), args);
    if (!p.waitForFinished(60000)) {
        p.kill();
        p.waitForFinished();
        return run;
    }
    run.raw = QString::fromUtf8(p.readAllStandardOutput() + p.readAllStandardError());
    for (const QString &line : run.raw.split('\n')) {
        const int eq = line.indexOf('=');
        if (eq < 0)
            continue;
        const QString key = line.left(eq);
        const QString value = line.mid(eq + 1);
        if (key == "result") { run.result = value; run.ran = true; }
        else if (key == "kind") run.kind = value;
        else if (key == "attempts") run.attempts = value.toInt();
        else if (key == "state") run.state = value.toInt();
        else if (key == "elapsed") run.elapsedMs = value.toLongLong();
        else if (key == "unavailable") run.socketUnavailable = value == "1";
        else if (key == "error") run.error = value;
        else if (key == "text") run.text = value;
    }
    return run;
}

int pingHelper(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments().mid(2);
    const QString host = args.value(0);
    const QString prefer = args.value(1, "any");
    PingTest test;
    if (args.size() > 3)
        test.setLimits(args.at(2).toInt(), args.at(3).toInt());
    test.setSocketPreference(prefer == "dgram" ? IcmpEcho::Prefer::DatagramOnly
                             : prefer == "raw" ? IcmpEcho::Prefer::RawOnly
                                               : IcmpEcho::Prefer::Any);
    // A script feeds one made-up reply per request (a letter per attempt): D our payload,
    // E no data, W from another host, P another payload, S another sequence, N none.
    const QString script = args.value(4);
    QObject::connect(&test, &PingTest::requestSent, &app, [&test, script](quint32 target, quint16 sequence) {
        const int i = test.attempts() - 1;
        const QChar step = i < script.size() ? script.at(i) : QChar('N');
        QTimer::singleShot(5, &test, [&test, step, target, sequence] {
            IcmpEcho &echo = test.echo();
            if (step == 'D')
                emit echo.replied(target, sequence, PingTest::payload());
            else if (step == 'E')
                emit echo.replied(target, sequence, QByteArray());
            else if (step == 'W')
                emit echo.replied(target + 1, sequence, PingTest::payload());
            else if (step == 'P')
                emit echo.replied(target, sequence, "abcdefghijklmnopqrstuvwx");
            else if (step == 'S')
                emit echo.replied(target, quint16(sequence - 1), PingTest::payload());
        });
    });
    QTextStream out(stdout);
    QElapsedTimer clock;
    QString kind = "none";
    QObject::connect(&test, &PingTest::finished, &app, [&](PingTest::Result r) {
        out << "result=" << (r == PingTest::Result::Found ? "found" : r == PingTest::Result::NotFound ? "notfound" : "error")
            << "\nkind=" << kind << "\nattempts=" << test.attempts() << "\nelapsed=" << clock.elapsed()
            << "\nunavailable=" << (test.socketUnavailable() ? 1 : 0) << "\nerror=" << test.errorString()
            << "\ntext=" << PingTest::resultText(r) << "\nstate=" << test.state() << "\n";
        out.flush();
        app.quit();
    });
    clock.start();
    test.start(host);
    // The socket is open once start() returns (unless it could not be opened).
    kind = test.socketKind() == IcmpEcho::SocketKind::Datagram ? "datagram"
           : test.socketKind() == IcmpEcho::SocketKind::Raw    ? "raw"
                                                                : "none";
    return app.exec();
}

} // namespace

class TestUpdateIcmp : public QObject {
    Q_OBJECT
private slots:
    void initTestCase()
    {
        if (QStandardPaths::findExecutable("unshare").isEmpty() || QStandardPaths::findExecutable("ip").isEmpty())
            QSKIP("SKIPPED: the ICMP tests need unshare and ip to create a network namespace; not found here");
        QProcess p;
        p.start("unshare", {"-n", "sh", "-c", "ip link set lo up"});
        if (!p.waitForFinished(10000) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0)
            QSKIP(qPrintable("SKIPPED: network namespaces are not permitted here (unshare -n failed): "
                             + QString::fromUtf8(p.readAllStandardError()).trimmed()));
    }

    void loopbackAnswers_data()
    {
        QTest::addColumn<QString>("setup");
        QTest::addColumn<QString>("prefer");
        QTest::addColumn<QString>("kind");
        // The unprivileged datagram socket, once the group range admits us.
        QTest::newRow("datagram") << "echo '0 2147483647' > /proc/sys/net/ipv4/ping_group_range &&" << "any"
                                  << "datagram";
        // A new namespace admits no group: the raw socket takes over.
        QTest::newRow("raw fallback") << "echo '1 0' > /proc/sys/net/ipv4/ping_group_range &&" << "any" << "raw";
    }

    void loopbackAnswers()
    {
        QFETCH(QString, setup);
        QFETCH(QString, prefer);
        QFETCH(QString, kind);
        const HelperRun run = runHelper(setup, {"127.0.0.1", prefer});
        QVERIFY2(run.ran, qPrintable(run.raw));
        QCOMPARE(run.result, QStringLiteral("found"));
        QCOMPARE(run.kind, kind);
        QCOMPARE(run.attempts, 2);      // two answers with data end the test
        QVERIFY(run.elapsedMs < 1000);
    }

    // A host that does not answer is tried for the whole 10 s, one request per 400 ms.
    void silentAddress()
    {
        const HelperRun run = runHelper("echo 1 > /proc/sys/net/ipv4/icmp_echo_ignore_all &&", {"127.0.0.1"});
        QVERIFY2(run.ran, qPrintable(run.raw));
        QCOMPARE(run.result, QStringLiteral("notfound"));
        QVERIFY2(run.elapsedMs >= 10000 && run.elapsedMs < 11500, qPrintable(QString::number(run.elapsedMs)));
        QVERIFY2(run.attempts >= 12 && run.attempts <= 26, qPrintable(QString::number(run.attempts)));
    }

    // Which replies count, and how the attempts end, with made-up replies to a host that
    // itself stays silent (100 ms per reply, 1.5 s in all).
    void replyRules_data()
    {
        QTest::addColumn<QString>("script");
        QTest::addColumn<QString>("result");
        QTest::addColumn<int>("attempts");
        QTest::addColumn<int>("state");
        QTest::newRow("two answers") << "DD" << "found" << 2 << 1;
        QTest::newRow("answer then silence counts twice") << "DN" << "found" << 2 << 1;
        QTest::newRow("empty answer between") << "DED" << "found" << 3 << 1;
        // The outcome is that of the last reply: an empty one and then silence until the end.
        QTest::newRow("empty answer last") << "DE" << "notfound" << -1 << 2;
        QTest::newRow("only foreign replies") << "WPS" << "notfound" << -1 << 0;
        QTest::newRow("foreign reply ignored") << "WDD" << "found" << 3 << 1;
    }

    void replyRules()
    {
        QFETCH(QString, script);
        QFETCH(QString, result);
        QFETCH(int, attempts);
        QFETCH(int, state);
        const HelperRun run = runHelper("echo 1 > /proc/sys/net/ipv4/icmp_echo_ignore_all &&",
                                        {"127.0.0.1", "any", "100", "1500", script});
        QVERIFY2(run.ran, qPrintable(run.raw));
        QCOMPARE(run.result, result);
        QCOMPARE(run.state, state);
        if (attempts > 0) {
            QCOMPARE(run.attempts, attempts);
        } else {
            // Tried until the whole test's time was up.
            QVERIFY2(run.elapsedMs >= 1500 && run.elapsedMs < 2500, qPrintable(QString::number(run.elapsedMs)));
            QVERIFY2(run.attempts >= 5 && run.attempts <= 20, qPrintable(QString::number(run.attempts)));
        }
    }

    void unusableAddress_data()
    {
        QTest::addColumn<QString>("host");
        QTest::newRow("no route") << "10.1.2.3";
        QTest::newRow("octet out of range") << "127.0.0.256";
        QTest::newRow("three parts") << "127.0.1";
    }

    void unusableAddress()
    {
        QFETCH(QString, host);
        const HelperRun run = runHelper("", {host});
        QVERIFY2(run.ran, qPrintable(run.raw));
        QCOMPARE(run.result, QStringLiteral("error"));
        QVERIFY(!run.socketUnavailable);
    }

    // Without the group range and without CAP_NET_RAW no socket opens, and the message names
    // the kernel setting rather than blaming the address.
    void echoNotPermitted()
    {
        if (QStandardPaths::findExecutable("setpriv").isEmpty())
            QSKIP("SKIPPED: setpriv is needed to drop CAP_NET_RAW; not found here");
        const HelperRun run = runHelper("echo '1 0' > /proc/sys/net/ipv4/ping_group_range && "
                                        "exec setpriv --bounding-set=-net_raw --inh-caps=-net_raw -- \"$0\" "
                                        "--ping-helper \"$@\"; ",
                                        {"127.0.0.1"});
        QVERIFY2(run.ran, qPrintable(run.raw));
        QCOMPARE(run.result, QStringLiteral("error"));
        QVERIFY(run.socketUnavailable);
        QVERIFY2(run.error.contains("net.ipv4.ping_group_range"), qPrintable(run.error));
    }

    // The texts the window shows for the three results.
    void resultTexts()
    {
        QCOMPARE(PingTest::resultText(PingTest::Result::Found), QStringLiteral("Device Found!"));
        QCOMPARE(PingTest::resultText(PingTest::Result::NotFound), QStringLiteral("Device Not Found!"));
        QCOMPARE(PingTest::resultText(PingTest::Result::Error), QStringLiteral("Error!!! Check the Ip Address"));
    }

    void validIp_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("valid");
        QTest::addColumn<QStringList>("octets");
        QTest::newRow("plain") << "192.168.2.205" << true << QStringList{"192", "168", "2", "205"};
        QTest::newRow("blanks around dots") << " 10 . 1 . 2 . 3 " << true << QStringList{"10", "1", "2", "3"};
        QTest::newRow("hexadecimal octet") << "0x0A.0.0.1" << true << QStringList{"0x0A", "0", "0", "1"};
        QTest::newRow("three parts") << "10.1.2" << false << QStringList{};
        QTest::newRow("five parts") << "10.1.2.3.4" << false << QStringList{};
        QTest::newRow("256") << "10.1.2.256" << false << QStringList{};
        QTest::newRow("negative") << "10.-1.2.3" << false << QStringList{};
        QTest::newRow("letters") << "10.a.2.3" << false << QStringList{};
        QTest::newRow("empty octet") << "10..2.3" << false << QStringList{};
    }

    void validIp()
    {
        QFETCH(QString, text);
        QFETCH(bool, valid);
        QFETCH(QStringList, octets);
        QStringList parts;
        QCOMPARE(DeviceAddress::Valid_IP(text, &parts), valid);
        if (valid) {
            QCOMPARE(parts, octets);
            QVERIFY(DeviceAddress::toIPv4(text).has_value());
        } else {
            QVERIFY(!DeviceAddress::toIPv4(text).has_value());
        }
        QCOMPARE(DeviceAddress::toIPv4("10.0.0.7").value_or(0), 0x0A000007u);
    }
};

int main(int argc, char **argv)
{
    if (argc >= 2 && std::strcmp(argv[1], "--ping-helper") == 0)
        return pingHelper(argc, argv);
    QCoreApplication app(argc, argv);
    TestUpdateIcmp test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_update_icmp.moc"
