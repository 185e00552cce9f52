/*
 * Checks the pure functions behind the advanced functions, with no network. The reads are bare
 * code bytes and the status write is a packed bit field. Numbered commands are refused outside
 * their ranges. parse() turns a datagram into an Answer only when it matches the pending read, is
 * long enough, and is not the program's own request echoed back. The tests also cover the poll
 * descriptions from ModbusM_SetAccess.xml, the default address from ParGen.xml, and which device
 * types offer the functions.
 */
#include <QDir>
#include <QTemporaryDir>
#include <QTest>

#include "core/update/AdvancedFunctions.h"
#include "support/TestSupport.h"

using namespace AdvancedFunctions;

// The datagrams of the advanced functions, the rules that take an answer, the poll
// descriptions and the device address the window starts with.
class TestUpdateAdvanced : public QObject {
    Q_OBJECT
private slots:
    void requests()
    {
        // Each read request is its code byte alone. The explicit length 2 keeps the trailing zero
        // byte of writeTransparent(false) in the expected array.
        QCOMPARE(readStatus(), QByteArray("\xB0"));
        QCOMPARE(readErrors(), QByteArray("\xB2"));
        QCOMPARE(readTransparent(), QByteArray("\xB4"));
        QCOMPARE(writeTransparent(true), QByteArray("\xB3\x01", 2));
        QCOMPARE(writeTransparent(false), QByteArray("\xB3\x00", 2));
        // Every poll enabled: B1 and 129 zero bytes.
        QCOMPARE(writeStatus(QList<bool>(Polls, false)), QByteArray(1, char(0xB1)) + QByteArray(129, '\0'));
        // Poll i goes to bit i % 8 of byte 1 + i / 8. So 0 sets 0x01 in byte 1, 8 and 10 set 0x05
        // in byte 2, and 1023 sets 0x80 in byte 128. Byte 129 stays zero.
        QList<bool> disabled(Polls, false);
        disabled[0] = disabled[8] = disabled[10] = disabled[1023] = true;
        const QByteArray b1 = writeStatus(disabled);
        QCOMPARE(b1.size(), 130);
        QCOMPARE(quint8(b1.at(1)), quint8(0x01));
        QCOMPARE(quint8(b1.at(2)), quint8(0x05));
        QCOMPARE(quint8(b1.at(128)), quint8(0x80));
        QCOMPARE(quint8(b1.at(129)), quint8(0));
        // Only the code byte and bytes 1, 2 and 128 are nonzero, which leaves 126 zero bytes.
        QCOMPARE(b1.count('\0'), 130 - 4);
        // A short list leaves the rest enabled.
        QCOMPARE(writeStatus({false, true}).mid(1, 2), QByteArray("\x02\x00", 2));
    }

    void numberedCommands_data()
    {
        QTest::addColumn<bool>("slave");
        QTest::addColumn<int>("number");
        QTest::addColumn<bool>("disable");
        QTest::addColumn<QByteArray>("bytes");   // empty: refused
        // Slave numbers are accepted from 1 to 247 and poll numbers from 0 to 255. The third byte
        // is 1 to disable and 0 to enable.
        QTest::newRow("B5 1 enable") << true << 1 << false << QByteArray("\xB5\x01\x00", 3);
        QTest::newRow("B5 247 disable") << true << 247 << true << QByteArray("\xB5\xF7\x01", 3);
        QTest::newRow("B5 0") << true << 0 << false << QByteArray();
        QTest::newRow("B5 248") << true << 248 << false << QByteArray();
        QTest::newRow("B6 0") << false << 0 << true << QByteArray("\xB6\x00\x01", 3);
        QTest::newRow("B6 255") << false << 255 << false << QByteArray("\xB6\xFF\x00", 3);
        QTest::newRow("B6 256") << false << 256 << false << QByteArray();
        QTest::newRow("B6 -1") << false << -1 << false << QByteArray();
    }

    void numberedCommands()
    {
        QFETCH(bool, slave);
        QFETCH(int, number);
        QFETCH(bool, disable);
        QFETCH(QByteArray, bytes);
        const auto d = slave ? slaveCommand(number, disable) : pollCommand(number, disable);
        // The optional is empty exactly when the row expects a refusal. An accepted datagram must
        // also map back to the kind of reply it waits for.
        QCOMPARE(d.has_value(), !bytes.isEmpty());
        if (d) {
            QCOMPARE(*d, bytes);
            QCOMPARE(pendingOf(*d), slave ? Pending::Slave : Pending::Poll);
        }
    }

    void answers()
    {
        // B0 01: poll 1 disabled, 2..8 enabled.
        Answer a = parse(Pending::Status, QByteArray("\xB0\x01", 2));
        QCOMPARE(a.kind, Answer::Status);
        QCOMPARE(a.disabled, (QList<bool>{true, false, false, false, false, false, false, false}));
        // B2 and 6 bytes: one counter.
        a = parse(Pending::Errors, QByteArray("\xB2\x01\x02\x00\x80\x05\x06", 7));
        QCOMPARE(a.kind, Answer::Errors);
        // The four bytes after B2 are read little-endian, so 01 02 00 80 gives 0x80000201. The
        // last two bytes are too few for a second counter and are dropped.
        QCOMPARE(a.errors, QList<quint32>{0x80000201u});
        // B4 01 after a B0 request is ignored; answered to B4, it is enabled.
        QCOMPARE(parse(Pending::Status, QByteArray("\xB4\x01", 2)).kind, Answer::Ignored);
        a = parse(Pending::Transparent, QByteArray("\xB4\x01", 2));
        QCOMPARE(a.kind, Answer::Transparent);
        QVERIFY(a.transparent);
        // Only a mode byte of 1 means transparent. 02 still parses as a Transparent answer, but
        // with transparent false, and B4 with no mode byte is ignored.
        QVERIFY(!parse(Pending::Transparent, QByteArray("\xB4\x02", 2)).transparent);
        QCOMPARE(parse(Pending::Transparent, QByteArray("\xB4")).kind, Answer::Ignored);
        // With no read pending, or with an empty datagram, nothing counts as an answer.
        QCOMPARE(parse(Pending::None, QByteArray("\xB0\x01", 2)).kind, Answer::Ignored);
        QCOMPARE(parse(Pending::Status, QByteArray()).kind, Answer::Ignored);
        // Beyond 1024 polls the answer is cut.
        QCOMPARE(parse(Pending::Status, QByteArray(1, char(0xB0)) + QByteArray(200, char(0xFF))).disabled.size(), Polls);
        // 200 bytes of bits and 1100 four-byte counters both exceed Polls, so both lists are cut
        // to Polls entries.
        QCOMPARE(parse(Pending::Errors, QByteArray(1, char(0xB2)) + QByteArray(4 * 1100, '\1')).errors.size(), Polls);
        // Only the reads wait for an answer; writes leave the pending request alone.
        QCOMPARE(pendingOf(writeStatus({})), Pending::None);
        QCOMPARE(pendingOf(writeTransparent(true)), Pending::None);
        QCOMPARE(pendingOf(readErrors()), Pending::Errors);
    }

    // What is not the device's answer: the request heard back (sent to the program's own
    // address), and an answer too short to carry what it answers.
    void notAnAnswer_data()
    {
        QTest::addColumn<int>("pending");
        QTest::addColumn<QByteArray>("datagram");
        QTest::addColumn<QByteArray>("request");
        QTest::addColumn<int>("kind");
        // The third column is the request last sent. A datagram equal to it is ignored even though
        // its code matches the pending read.
        QTest::newRow("B0 heard back") << int(Pending::Status) << readStatus() << readStatus() << int(Answer::Ignored);
        QTest::newRow("B2 heard back") << int(Pending::Errors) << readErrors() << readErrors() << int(Answer::Ignored);
        QTest::newRow("B4 heard back") << int(Pending::Transparent) << readTransparent() << readTransparent()
                                       << int(Answer::Ignored);
        QTest::newRow("B0 alone") << int(Pending::Status) << QByteArray("\xB0", 1) << QByteArray() << int(Answer::Ignored);
        QTest::newRow("B2 alone") << int(Pending::Errors) << QByteArray("\xB2", 1) << QByteArray() << int(Answer::Ignored);
        QTest::newRow("B2 and 3 bytes") << int(Pending::Errors) << QByteArray("\xB2\x01\x02\x03", 4) << QByteArray()
                                        << int(Answer::Ignored);
        // These rows also pass the request, but the datagram differs from it and carries the
        // minimal payload, so it is accepted.
        QTest::newRow("B0 and one byte") << int(Pending::Status) << QByteArray("\xB0\x00", 2) << readStatus()
                                         << int(Answer::Status);
        QTest::newRow("B2 and one counter") << int(Pending::Errors) << QByteArray("\xB2\x00\x00\x00\x00", 5)
                                            << readErrors() << int(Answer::Errors);
        QTest::newRow("B4 and the mode") << int(Pending::Transparent) << QByteArray("\xB4\x00", 2) << readTransparent()
                                         << int(Answer::Transparent);
    }

    void notAnAnswer()
    {
        QFETCH(int, pending);
        QFETCH(QByteArray, datagram);
        QFETCH(QByteArray, request);
        QFETCH(int, kind);
        QCOMPARE(int(parse(Pending(pending), datagram, request).kind), kind);
    }

    // One description per request the compile takes: enabled reads, then enabled writes.
    void descriptionsOfPolls()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath("ModbusM_SetAccess.xml");
        // Only the read row with Enable="Y" gives a description. The write row has no Enable
        // attribute and still gives one, with Type copied as text and Mnemonic left empty.
        TestSupport::writeFile(path, R"(<EtherNetIP_to_Modbus><Modbus_Read>)"
                                     R"(<row Enable="Y" Slave_ID="1" Type="3" Address="0" NPoint="10" PollTime="1" MaxError="0" Position="0" Bit="" Mnemonic="M1"/>)"
                                     R"(<row Enable="N" Slave_ID="2" Type="3" Address="0" NPoint="10" PollTime="1" MaxError="0" Position="0" Bit="" Mnemonic="off"/>)"
                                     R"(</Modbus_Read><Modbus_Write>)"
                                     R"(<row Slave_ID="5" Type="Coil Status" Address="9" NPoint="1" PollTime="1" OnChange="N" MaxError="0" Position="0" Bit="0" Mnemonic=""/>)"
                                     R"(</Modbus_Write></EtherNetIP_to_Modbus>)");
        QCOMPARE(descriptions(path),
                 (QStringList{"Read; Slave ID = 1; Type = 3; Address = 0; NPoint = 10; Mnemonic = M1; ",
                              "Write; Slave ID = 5; Type = Coil Status; Address = 9; NPoint = 1; Mnemonic = ; "}));
        // A file that does not exist gives an empty list.
        QCOMPARE(descriptions(dir.filePath("none.xml")), QStringList());
    }

    void address()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath("ParGen.xml");
        QCOMPARE(defaultAddress(path), QString("192.168.0.5"));
        TestSupport::writeFile(path, "<Par_Gen><PROFINET_IP1>10</PROFINET_IP1><PROFINET_IP4>77</PROFINET_IP4></Par_Gen>");
        QCOMPARE(defaultAddress(path), QString("10.168.0.77"));
    }

    void offeredTypes()
    {
        // Only 4 and 25 must be offered; each listed type must not be, and a failure message names
        // that type.
        for (int type : {4, 25})
            QVERIFY(offered(type));
        for (int type : {2004, 18, 30, 1018, 8, 11})
            QVERIFY2(!offered(type), qPrintable(QString::number(type)));
    }
};

QTEST_GUILESS_MAIN(TestUpdateAdvanced)
#include "tst_update_advanced.moc"
