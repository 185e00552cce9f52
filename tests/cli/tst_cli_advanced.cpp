/*
 * Runs the advanced subcommand of cormander-cli as a separate process against
 * AdvancedFunctionsSim. The simulator is bound to the device half of a loopback address pair,
 * while --bind pins the program to the other half, so the simulator can check where each request
 * came from. init gives every test a fresh simulator and cleanup discards it, so received() holds
 * only that test's datagrams. initTestCase writes project P with a single Write row in its access
 * list. Reads are answered by the simulator; writes and commands are judged from what it received.
 */
#include <QDir>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <QTest>

#include "support/AdvancedFunctionsSim.h"
#include "support/TestSupport.h"

using TestSupport::runCli;

// `cormander-cli advanced` against a simulated converter over real UDP on loopback.
class TestCliAdvanced : public QObject {
    Q_OBJECT

    QTemporaryDir m_home;
    QHostAddress m_local, m_device;
    std::unique_ptr<AdvancedFunctionsSim> m_sim;

    // Every run names the home folder, project P, the simulator's address for --ip and the local
    // address for --bind. Only the type and the subcommand's words vary.
    QStringList args(int type, const QStringList &command)
    {
        return QStringList{"--home", m_home.path(), "--type", QString::number(type), "advanced", "P",
                           "--ip", m_device.toString(), "--bind", m_local.toString()}
               + command;
    }

private slots:
    void initTestCase()
    {
        QDir().mkpath(m_home.filePath("PROJECTS/P"));
        TestSupport::writeFile(m_home.filePath("PROJECTS/P/ModbusM_SetAccess.xml"),
                               R"(<EtherNetIP_to_Modbus><Modbus_Read/><Modbus_Write><row Slave_ID="5" Type="Coil Status" Address="9" NPoint="1" PollTime="1" OnChange="N" MaxError="0" Position="0" Bit="0" Mnemonic="W"/></Modbus_Write></EtherNetIP_to_Modbus>)");
    }

    void init()
    {
        // The pair is taken again before each test and the simulator is bound to its device
        // address. If begin() fails, the test stops.
        std::tie(m_local, m_device) = AdvancedFunctionsSim::loopbackPair();
        m_sim = std::make_unique<AdvancedFunctionsSim>(m_device);
        QVERIFY(m_sim->begin());
    }

    // Resetting the simulator releases its socket before the next init binds again.
    void cleanup() { m_sim.reset(); }

    void readStatus()
    {
        // Status byte 0x02 has only poll 2's bit set: poll 2 comes back Disable, poll 1 with its
        // clear bit comes back Enable, and the one byte yields eight polls.
        m_sim->setStatus(QByteArray("\x02", 1));
        const auto r = runCli(args(4, {"--json", "read-status"}));
        QVERIFY2(r.exitCode == 0, r.err.constData());
        const QJsonArray polls = QJsonDocument::fromJson(r.out).object().value("polls").toArray();
        QCOMPARE(polls.size(), 8);
        QCOMPARE(polls.at(0).toObject().value("status").toString(), QString("Enable"));
        // The description is built from the Write row of initTestCase, one field after another,
        // each ending in "; ".
        QCOMPARE(polls.at(0).toObject().value("description").toString(),
                 QString("Write; Slave ID = 5; Type = Coil Status; Address = 9; NPoint = 1; Mnemonic = W; "));
        QCOMPARE(polls.at(1).toObject().value("status").toString(), QString("Disable"));
        QCOMPARE(polls.at(1).toObject().value("n").toInt(), 2);
        // The request must come from the bound local address and from port 5000.
        QCOMPARE(m_sim->received().first().from, m_local);
        QCOMPARE(m_sim->received().first().port, quint16(5000));
    }

    void writeAndErrors()
    {
        // The expected bytes fit poll n as bit (n−1) mod 8 of byte 1+(n−1)/8 after the leading
        // byte. Poll 1 gives byte 1 bit 0, poll 9 gives byte 2 bit 0 and poll 1024 gives byte 128
        // bit 7, for 130 bytes in all.
        auto r = runCli(args(25, {"write-status", "--disable", "1,9,1024"}));
        QVERIFY2(r.exitCode == 0, r.err.constData());
        QByteArray expected(130, '\0');
        expected[0] = char(0xB1);
        expected[1] = 0x01;
        expected[2] = 0x01;
        expected[128] = char(0x80);
        // The command does not wait for an answer to a write; the datagram reaches the
        // simulator when this program's event loop runs.
        QTRY_VERIFY(!m_sim->received().isEmpty());
        QCOMPARE(m_sim->received().value(0).bytes, expected);
        // Poll 1025 lies past those 1024 bits and ends with exit 1.
        QCOMPARE(runCli(args(25, {"write-status", "--disable", "1025"})).exitCode, 1);

        // Error counts 3 and 4 come back as entries numbered from 1, so the second entry has n 2
        // and count 4.
        m_sim->setErrors({3, 4});
        r = runCli(args(25, {"--json", "read-errors"}));
        QVERIFY2(r.exitCode == 0, r.err.constData());
        const QJsonArray errors = QJsonDocument::fromJson(r.out).object().value("errors").toArray();
        QCOMPARE(errors.size(), 2);
        QCOMPARE(errors.at(1).toObject().value("count").toInt(), 4);
        QCOMPARE(errors.at(1).toObject().value("n").toInt(), 2);
    }

    void transparentAndCommands()
    {
        // Setting transparent mode does not wait for an answer, hence the polling check. The two
        // reads after it must report Enable, in JSON and in text.
        QCOMPARE(runCli(args(4, {"transparent", "on"})).exitCode, 0);
        QTRY_VERIFY(m_sim->transparent());
        auto r = runCli(args(4, {"--json", "transparent"}));
        QVERIFY2(r.exitCode == 0, r.err.constData());
        QCOMPARE(QJsonDocument::fromJson(r.out).object().value("transparent").toString(), QString("Enable"));
        r = runCli(args(4, {"transparent"}));
        QCOMPARE(r.out.trimmed(), QByteArray("Transparent Mode Enable"));

        // Slave ID 0 fails with exit 1, and the message gives the allowed range of 1 to 247.
        r = runCli(args(4, {"slave", "0", "enable"}));
        QCOMPARE(r.exitCode, 1);
        QVERIFY(r.err.contains("Command B5 - Slave ID must be between 1 and 247"));
        // In the expected datagrams the second byte is the ID (255 as 0xFF, 12 as 0x0C) and the
        // third byte is 1 for disable and 0 for enable.
        QCOMPARE(runCli(args(4, {"poll", "255", "disable"})).exitCode, 0);
        QCOMPARE(runCli(args(4, {"slave", "12", "enable"})).exitCode, 0);
        // The commands do not wait for an answer; their datagrams reach the simulator when
        // this program's event loop runs.
        QTRY_COMPARE(m_sim->received().last().bytes, QByteArray("\xB5\x0C\x00", 3));
        const auto got = m_sim->received();
        // The poll command's datagram sits just before the slave command's, so the order of
        // sending is kept.
        QCOMPARE(got.at(got.size() - 2).bytes, QByteArray("\xB6\xFF\x01", 3));
        QCOMPARE(got.last().bytes, QByteArray("\xB5\x0C\x00", 3));
    }

    void refusals()
    {
        // With a silent simulator and a 300 ms timeout, a read fails with exit 1 and the message
        // on stderr.
        m_sim->setSilent(true);
        auto r = runCli(args(4, {"--timeout", "300", "read-status"}));
        QCOMPARE(r.exitCode, 1);
        QCOMPARE(r.err.trimmed(), QByteArray("No answer from device"));
        // Types 18 and 2004 also end with exit 1, as does an address with only three octets. A
        // poll command without its state ends with exit 2.
        QCOMPARE(runCli(args(18, {"read-status"})).exitCode, 1);
        QCOMPARE(runCli(args(2004, {"read-status"})).exitCode, 1);
        r = runCli({"--home", m_home.path(), "--type", "4", "advanced", "P", "--ip", "1.2.3", "read-status"});
        QCOMPARE(r.exitCode, 1);
        QCOMPARE(runCli(args(4, {"poll", "1"})).exitCode, 2);
    }

    // Sent to the program's own address, a read hears its own request: that is no answer, and
    // the command fails as with no device.
    void ownRequestIsNoAnswer_data()
    {
        // One row for each reading command, each of which must reject its own echoed request.
        QTest::addColumn<QString>("command");
        QTest::newRow("read-status") << "read-status";
        QTest::newRow("read-errors") << "read-errors";
        QTest::newRow("transparent") << "transparent";
    }

    void ownRequestIsNoAnswer()
    {
        QFETCH(QString, command);
        // Both --ip and --bind are the local address, so the request comes back to its sender.
        const auto r = runCli({"--home", m_home.path(), "--type", "4", "advanced", "P", "--ip", m_local.toString(),
                               "--bind", m_local.toString(), "--timeout", "300", command});
        QCOMPARE(r.exitCode, 1);
        QCOMPARE(r.err.trimmed(), QByteArray("No answer from device"));
        // Nothing reaches stdout, so no partial result is printed.
        QCOMPARE(r.out, QByteArray());
    }
};

QTEST_GUILESS_MAIN(TestCliAdvanced)
#include "tst_cli_advanced.moc"
