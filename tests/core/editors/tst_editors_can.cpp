/*
 * Tests the CAN frame editors' checks and files: the row checks of the receive and send frame
 * tables, the parsing and range of byte positions, the overlap check of the info tables, area
 * sizes from ParGen.xml, and the exact bytes that CanFrameFiles writes and reads back. Helpers
 * build rows cell by cell: rec and send for frame rows, info for an info frame with its byte
 * positions. Most file cases write through CanFrameFiles into a QTemporaryDir and then read, check
 * or load from the same path. This ties the writer's format to the readers and to
 * ProjectChecks::checkTableFile.
 */
#include <QDir>
#include <QTemporaryDir>
#include <QTest>

#include "core/editors/CanFrameChecks.h"
#include "core/editors/CanFrameFiles.h"
#include "core/project/ProjectAreaSizes.h"
#include "core/project/ProjectChecks.h"
#include "support/TestSupport.h"

namespace {

// The fields are filled in declaration order: Cob-ID, Type, Dimension, TimeOut, then Mnemonic,
// which is always "m" (as the written bytes in fileBytes show).
CanRecFrameRow rec(const QString &cob, const QString &type, const QString &dim, const QString &timeOut)
{
    return {cob, type, dim, timeOut, QStringLiteral("m")};
}

// Send Type is always "On Timer" and the time goes into Timer_Send. The other fields keep
// CanSendFrameRow's defaults, so fileBytes sets RTR itself.
CanSendFrameRow send(const QString &cob, const QString &type, const QString &dim, const QString &timer)
{
    CanSendFrameRow r;
    r.cobId = cob;
    r.type = type;
    r.dimension = dim;
    r.sendType = QStringLiteral("On Timer");
    r.timerSend = timer;
    return r;
}

// The two Type texts the frame checks accept; the checks compare them without regard to case or
// surrounding blanks.
const QString A = QStringLiteral("2.0A (11 bits)");
const QString B = QStringLiteral("2.0B (29 bits)");

// Positions fill position[0], position[1], … in list order, and later bytes keep the struct's
// defaults. The array has eight entries (compared as std::array<int, 8> below), so at most eight
// values fit.
CanFrameInfo info(const QString &cob, int dimension, std::initializer_list<int> positions)
{
    CanFrameInfo f;
    f.cobId = cob;
    f.dimension = dimension;
    int k = 0;
    for (int p : positions)
        f.position[k++] = p;
    return f;
}

} // namespace

class TestEditorsCan : public QObject {
    Q_OBJECT
private slots:
    // Every message of the frame windows, compared whole, and the cell it names.
    void frameMessages_data()
    {
        QTest::addColumn<bool>("receive");
        // Column is the index of the cell that the fault names. The receive TimeOut sits at 3,
        // while the send row's Timer_Send sits at 5, after RTR and Send_Type.
        QTest::addColumn<QStringList>("row");   // Cob-ID, Type, Dimension, time
        QTest::addColumn<QString>("message");
        QTest::addColumn<int>("column");
        const QString type = "!! Cob-Id Type must be 2.0A (11 bits) or 2.0B (29 bits)";
        const QString id11 = "!! CAN Cob-Id must be between 0x000 and 0x7FF";
        const QString id29 = "!! CAN Cob-Id must be between 0x000 and 0x1FFFFFFF";
        const QString time = "!! TimeOut must be between 0 and 10000000 ms";
        // 0x7FF is the largest 11-bit id, so it passes; 0x800 fails with A but passes with B,
        // whose limit is 0x1FFFFFFF.
        QTest::newRow("0x7FF 11-bit") << true << QStringList{"0x7FF", A, "8", "0"} << QString() << -1;
        QTest::newRow("0x800 11-bit") << true << QStringList{"0x800", A, "8", "0"} << id11 << 0;
        QTest::newRow("0x800 29-bit") << true << QStringList{"0x800", B, "8", "0"} << QString() << -1;
        QTest::newRow("0x1FFFFFFF") << true << QStringList{"0x1FFFFFFF", B, "1", "0"} << QString() << -1;
        QTest::newRow("0x20000000") << true << QStringList{"0x20000000", B, "1", "0"} << id29 << 0;
        // A blank-only Cob-ID does not end the table the way an empty one does. It is checked, and
        // it fails as not a number.
        QTest::newRow("one blank is in use") << true << QStringList{" ", A, "1", "0"} << id11 << 0;
        QTest::newRow("negative id") << false << QStringList{"-1", B, "1", "0"} << id29 << 0;
        QTest::newRow("id not a number") << true << QStringList{"1G", A, "1", "0"} << id11 << 0;
        QTest::newRow("type empty") << true << QStringList{"1", "", "1", "0"} << type << 1;
        QTest::newRow("type blanks") << false << QStringList{"1", "  ", "1", "0"} << type << 1;
        QTest::newRow("type other text") << true << QStringList{"1", "2.0C (30 bits)", "1", "0"} << type << 1;
        // Type matching ignores case and outer blanks, so " 2.0b (29 BITS) " counts as 2.0B.
        QTest::newRow("type case and blanks") << true << QStringList{"0x1FFFFFFF", " 2.0b (29 BITS) ", "1", "0"}
                                              << QString() << -1;
        QTest::newRow("receive dimension 0") << true << QStringList{"1", A, "0", "0"}
                                             << "!! CAN Dimension must be between 1 and 8" << 2;
        QTest::newRow("receive dimension 9") << true << QStringList{"1", A, "9", "0"}
                                             << "!! CAN Dimension must be between 1 and 8" << 2;
        // A send frame may have Dimension 0 while a receive frame needs at least 1. An empty send
        // Dimension is still refused.
        QTest::newRow("send dimension 0") << false << QStringList{"1", A, "0", "0"} << QString() << -1;
        QTest::newRow("send dimension 9") << false << QStringList{"1", A, "9", "0"}
                                          << "!! CAN Dimension must be between 0 and 8" << 2;
        QTest::newRow("send dimension empty") << false << QStringList{"1", A, "", "0"}
                                              << "!! CAN Dimension must be between 0 and 8" << 2;
        QTest::newRow("timeout 10000000") << true << QStringList{"1", A, "1", "10000000"} << QString() << -1;
        QTest::newRow("timeout 10000001") << true << QStringList{"1", A, "1", "10000001"} << time << 3;
        QTest::newRow("timeout negative") << true << QStringList{"1", A, "1", "-1"} << time << 3;
        // An empty Timer_Send is refused with the same TimeOut message, naming column 5.
        QTest::newRow("timer send empty") << false << QStringList{"1", A, "1", ""} << time << 5;
    }
    void frameMessages()
    {
        QFETCH(bool, receive);
        QFETCH(QStringList, row);
        QFETCH(QString, message);
        QFETCH(int, column);
        // The faulty row is the second, after a good one; a row after the first empty Cob-ID
        // is never looked at.
        CheckFault fault;
        if (receive) {
            // Row 3's empty Cob-ID ends the rows in use, so row 4's "junk", with its empty Type
            // and Dimension, never reaches the check.
            fault = CanFrameChecks::recFrames({rec("1", A, "1", "0"), rec(row[0], row[1], row[2], row[3]),
                                               rec("", A, "1", "0"), rec("junk", "", "", "")});
        } else {
            fault = CanFrameChecks::sendFrames({send("1", A, "1", "0"), send(row[0], row[1], row[2], row[3]),
                                                send("", A, "1", "0"), send("junk", "", "", "")});
        }
        if (message.isEmpty()) {
            QVERIFY2(fault.ok(), qPrintable(fault.message));
            return;
        }
        // The row number is 1-based and is both appended after "Error row " and returned in
        // fault.row.
        QCOMPARE(fault.message, QStringLiteral("Error row 2") + message);
        QCOMPARE(fault.row, 2);
        QCOMPARE(fault.column, column);
    }

    // The windows save no row after the first without a Cob-ID and the compile reads every row
    // of the file: the project check refuses a file holding one, naming the row.
    void fileWithEmptyCobIdRefused_data()
    {
        QTest::addColumn<bool>("receive");
        QTest::addColumn<QStringList>("cobIds");
        QTest::addColumn<int>("row");
        QTest::newRow("receive, between two frames") << true << QStringList{"1", "", "3"} << 2;
        QTest::newRow("receive, last row") << true << QStringList{"1", "2", ""} << 3;
        QTest::newRow("send, first row") << false << QStringList{"", "2"} << 1;
        QTest::newRow("send, none empty") << false << QStringList{"1", "2"} << 0;
    }
    void fileWithEmptyCobIdRefused()
    {
        QFETCH(bool, receive);
        QFETCH(QStringList, cobIds);
        QFETCH(int, row);
        QTemporaryDir dir;
        // The files are written by the same writers the windows use, so a row with an empty Cob-ID
        // can only come from writing such rows directly, as here.
        const QString path = dir.filePath(receive ? "CAN_Rec_Frames.xml" : "CAN_Send_Frames.xml");
        if (receive) {
            QList<CanRecFrameRow> rows;
            for (const QString &id : cobIds)
                rows.append(rec(id, A, "1", "0"));
            QVERIFY(CanFrameFiles::writeRecFrames(path, rows, "1.115"));
        } else {
            QList<CanSendFrameRow> rows;
            for (const QString &id : cobIds)
                rows.append(send(id, A, "1", "0"));
            QVERIFY(CanFrameFiles::writeSendFrames(path, rows, "1.115"));
        }
        const QString message = receive ? CanFrameChecks::checkRecFramesFile(path) : CanFrameChecks::checkSendFramesFile(path);
        // Row 0 marks the case where every Cob-ID is filled and the file check returns an empty
        // message.
        if (row == 0) {
            QCOMPARE(message, QString());
            return;
        }
        // The row in the message is 1-based: with ids {"1", "", "3"} the empty one is row 2.
        QCOMPARE(message, QStringLiteral("Error! The file %1: row %2 has an empty \"Cob_Id\"; a row without it cannot be "
                                         "compiled or described.")
                              .arg(QFileInfo(path).fileName())
                              .arg(row));
    }

    void rowsInUseStopAtTheFirstEmptyCobId()
    {
        // " " counts as in use and "" ends the count, so {"1", " ", "", "4"} gives 2. The "4"
        // after the gap is not counted.
        QCOMPARE(CanFrameChecks::rowsInUse({"1", " ", "", "4"}), 2);
        QCOMPARE(CanFrameChecks::rowsInUse({}), 0);
        QCOMPARE(CanFrameChecks::rowsInUse({"1", "2"}), 2);
    }

    void positionRule_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("size");
        QTest::addColumn<int>("expected");  // -1: refused
        // Empty, blank-only and "None" in any case and with blanks all mean no byte, returned as
        // 65535.
        QTest::newRow("empty") << "" << 1440 << 65535;
        QTest::newRow("blanks") << "   " << 1440 << 65535;
        QTest::newRow("None") << "None" << 1440 << 65535;
        QTest::newRow("NONE with blanks") << " NONE " << 1440 << 65535;
        QTest::newRow("zero") << "0" << 1440 << 0;
        QTest::newRow("last") << "1439" << 1440 << 1439;
        // Valid positions run from 0 to size - 1, so 1440 is refused in a 1440-byte area while
        // 1439 is accepted.
        QTest::newRow("1440 of 1440") << "1440" << 1440 << -1;
        // A 0x prefix reads as hex after leading blanks are dropped: " 0x10" gives 16.
        QTest::newRow("hex") << " 0x10" << 1440 << 16;
        QTest::newRow("negative") << "-1" << 1440 << -1;
        // 65535 is only reachable through the none texts. Typed as a number, it falls outside the
        // area and is refused.
        QTest::newRow("65535 typed") << "65535" << 1440 << -1;
        QTest::newRow("text") << "nothing" << 1440 << -1;
        // With size 0 no position is valid, not even 0.
        QTest::newRow("empty area") << "0" << 0 << -1;
    }
    void positionRule()
    {
        QFETCH(QString, text);
        QFETCH(int, size);
        QFETCH(int, expected);
        const auto v = CanFrameChecks::parsePosition(text, size);
        QCOMPARE(v.has_value(), expected >= 0);
        if (v)
            QCOMPARE(*v, expected);
    }

    void positionMessages()
    {
        // The upper bound in the message is size - 1: 1440 gives 1439 and 1024 gives 1023.
        QCOMPARE(CanFrameChecks::positionError(true, 1, 1440),
                 QStringLiteral("Error Byte 1!! Value have to be between 0 to 1439 or none"));
        QCOMPARE(CanFrameChecks::positionError(false, 8, 1024),
                 QStringLiteral("Error Byte 8!! Value have to be between 0 to 1023 or none"));
        // 65535 is shown as "none"; any other value is shown as its decimal text.
        QCOMPARE(CanFrameChecks::positionText(65535), QStringLiteral("none"));
        QCOMPARE(CanFrameChecks::positionText(12), QStringLiteral("12"));
    }

    void overlapNamesTheByteThenBothUsers()
    {
        // Byte 3 is used by the first frame's byte 4 and the third frame's byte 1. The second
        // frame's byte 2 also holds 3, but it lies past Dimension 1 and is ignored.
        const QList<CanFrameInfo> frames{info("0x100", 4, {10, 11, 12, 3}),
                                         info("0x7", 1, {20, 3}),  // byte 2 is beyond its Dimension
                                         info("0x200", 2, {3, 30})};
        const auto fault = CanFrameChecks::overlap(frames);
        // The message names the later user first. fault.frame is 0-based (2 is the third frame)
        // while fault.byte is 1-based (1 is Byte 1).
        QCOMPARE(fault.message,
                 QStringLiteral("Error!! The Byte 3 is used in COB ID 0x200 in Byte 1 and in COB ID 0x100 in Byte 4"));
        QCOMPARE(fault.frame, 2);
        QCOMPARE(fault.byte, 1);
        // Info Send takes no overlap check: one source byte may feed several CAN bytes.
        QVERIFY(CanFrameChecks::infoCheck(frames, false, 1440).ok());
        QVERIFY(!CanFrameChecks::infoCheck(frames, true, 1440).ok());
        // None is never an overlap.
        QVERIFY(CanFrameChecks::overlap({info("1", 2, {}), info("2", 2, {})}).ok());
    }

    void okRefusesPositionsOutsideTheArea()
    {
        // What a hand edit or a smaller ParGen.xml leaves: the range test comes before the overlap.
        const QList<CanFrameInfo> frames{info("0x1", 2, {0, 1}), info("0x2", 3, {5, 1500, 1500})};
        const auto fault = CanFrameChecks::infoCheck(frames, true, 1440);
        // As in the overlap case, frame 1 is the second frame (0-based) and byte 2 is its second
        // byte (1-based).
        QCOMPARE(fault.frame, 1);
        QCOMPARE(fault.byte, 2);
        QCOMPARE(fault.message, QStringLiteral("Error Byte 2!! Value have to be between 0 to 1439 or none"));
        // -5 lies below the range and is refused even on the side that skips the overlap check.
        QVERIFY(CanFrameChecks::infoCheck({info("0x1", 1, {-5})}, false, 1440).message.startsWith("Error Byte 1!!"));
    }

    void areaSizes_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<QByteArray>("parGen");  // empty: no file
        QTest::addColumn<int>("receive");
        QTest::addColumn<int>("send");
        const QByteArray keys = "<Par_Gen><PROFINET_NB_IN>100</PROFINET_NB_IN><PROFINET_NB_OUT>200</PROFINET_NB_OUT></Par_Gen>";
        // For type 0, receive takes PROFINET_NB_OUT (200) and send takes PROFINET_NB_IN (100).
        QTest::newRow("type 0 from ParGen") << 0 << keys << 200 << 100;
        // Without ParGen.xml, or with a value that is not a number, both sides get 1439.
        QTest::newRow("type 27 without ParGen") << 27 << QByteArray() << 1439 << 1439;
        QTest::newRow("not a number") << 0 << QByteArray("<Par_Gen><PROFINET_NB_IN>x</PROFINET_NB_IN></Par_Gen>") << 1439
                                      << 1439;
        // Types 15 and 34 always give 1024 on both sides, whatever ParGen.xml holds.
        QTest::newRow("type 15 fixed") << 15 << keys << 1024 << 1024;
        QTest::newRow("type 34 fixed") << 34 << QByteArray() << 1024 << 1024;
    }
    void areaSizes()
    {
        QFETCH(int, type);
        QFETCH(QByteArray, parGen);
        QFETCH(int, receive);
        QFETCH(int, send);
        QTemporaryDir dir;
        const QString path = dir.filePath("ParGen.xml");
        // An empty parGen cell means no file is written, so fromParGen sees a missing file.
        if (!parGen.isEmpty())
            QVERIFY(TestSupport::writeFile(path, parGen));
        const AreaSizes profinet = ProjectAreaSizes::fromParGen(path, CanFrameChecks::kMissingAreaSize);
        QCOMPARE(CanFrameChecks::areaSize(type, true, profinet), receive);
        QCOMPARE(CanFrameChecks::areaSize(type, false, profinet), send);
    }

    // The exact documents, attribute order and version comment of each type.
    void fileBytes()
    {
        QTemporaryDir dir;
        const QString recPath = dir.filePath("CAN_Rec_Frames.xml");
        QVERIFY(CanFrameFiles::writeRecFrames(recPath, {rec("0x100", A, "2", "50")}, CanFrameFiles::swVersion(0)));
        // Attributes appear in a fixed order and the SW_VERSION comment follows the root's closing
        // tag. swVersion(0) is the "1.115" seen here.
        QCOMPARE(TestSupport::readFile(recPath),
                 QByteArray("<PROFINET_to_Receive_CAN>\n  <Receive_Frames>\n    <row Cob_Id=\"0x100\" Type=\"2.0A (11 bits)\" "
                            "Dimension=\"2\" TimeOut=\"50\" Mnemonic=\"m\"/>\n  </Receive_Frames>\n"
                            "</PROFINET_to_Receive_CAN>\n<!--SW_VERSION = 1.115-->\n"));
        const QString sendPath = dir.filePath("CAN_Send_Frames.xml");
        CanSendFrameRow s = send("7", B, "0", "10");
        s.rtr = "Y";
        QVERIFY(CanFrameFiles::writeSendFrames(sendPath, {s}, CanFrameFiles::swVersion(15)));
        QCOMPARE(TestSupport::readFile(sendPath),
                 QByteArray("<PROFINET_to_Send_CAN>\n  <Send_Frames>\n    <row Cob_Id=\"7\" Type=\"2.0B (29 bits)\" "
                            "Dimension=\"0\" RTR=\"Y\" Send_Type=\"On Timer\" Timer_Send=\"10\" Mnemonic=\"\"/>\n"
                            "  </Send_Frames>\n</PROFINET_to_Send_CAN>\n<!--SW_VERSION = 1.202-->\n"));
        const QString infoPath = dir.filePath("CAN_Rec_Info.xml");
        // Every info row carries B1 to B8. Positions past the frame's Dimension are written as
        // 65535, so the 9 given for byte 3 of a 2-byte frame becomes 65535.
        QVERIFY(CanFrameFiles::writeInfo(infoPath, true, {info("1", 2, {7, 65535, 9})}, CanFrameFiles::swVersion(27)));
        QCOMPARE(TestSupport::readFile(infoPath),
                 QByteArray("<Receive_Frames_Info>\n  <row B1=\"7\" B2=\"65535\" B3=\"65535\" B4=\"65535\" B5=\"65535\" "
                            "B6=\"65535\" B7=\"65535\" B8=\"65535\"/>\n</Receive_Frames_Info>\n<!--SW_VERSION = 1.000-->\n"));
        QCOMPARE(CanFrameFiles::swVersion(34), QStringLiteral("1.000"));
        // An empty info list writes a self-closing root followed by the version comment.
        QVERIFY(CanFrameFiles::writeInfo(dir.filePath("CAN_Send_Info.xml"), false, {}, "1.000"));
        QCOMPARE(TestSupport::readFile(dir.filePath("CAN_Send_Info.xml")),
                 QByteArray("<Send_Frames_Info/>\n<!--SW_VERSION = 1.000-->\n"));
    }

    void roundTrip()
    {
        QTemporaryDir dir;
        // The second row's blank Cob-ID, padded Type and non-numeric TimeOut come back unchanged,
        // so the writer and reader neither trim nor validate cells.
        const QList<CanRecFrameRow> recRows{rec("0x100", A, "2", "50"), rec(" ", " 2.0b (29 bits)", "8", "x")};
        QVERIFY(CanFrameFiles::writeRecFrames(dir.filePath("r.xml"), recRows, "1.115"));
        const auto r = CanFrameFiles::readRecFrames(dir.filePath("r.xml"));
        QVERIFY(r.file.ok() && r.file.complete());
        QCOMPARE(r.rows.size(), 2);
        QCOMPARE(r.rows.at(1).cells(), recRows.at(1).cells());

        QList<CanSendFrameRow> sendRows{send("1", A, "3", "100"), send("2", B, "8", "0")};
        sendRows[0].rtr = "Y";
        sendRows[1].sendType = "On Data Change";
        QVERIFY(CanFrameFiles::writeSendFrames(dir.filePath("s.xml"), sendRows, "1.115"));
        const auto s = CanFrameFiles::readSendFrames(dir.filePath("s.xml"));
        QCOMPARE(s.rows.size(), 2);
        for (int i = 0; i < 2; ++i)
            QCOMPARE(s.rows.at(i).cells(), sendRows.at(i).cells());
    }

    void missingRtrLoadsN()
    {
        QTemporaryDir dir;
        QVERIFY(TestSupport::writeFile(dir.filePath("s.xml"),
                                       "<PROFINET_to_Send_CAN><Send_Frames><row Cob_Id=\"1\" Type=\"x\" Dimension=\"1\" "
                                       "Send_Type=\"On Timer\" Timer_Send=\"1\" Mnemonic=\"\"/></Send_Frames>"
                                       "</PROFINET_to_Send_CAN>"));
        // A file without RTR still counts as complete, and the missing RTR loads as "N".
        const auto s = CanFrameFiles::readSendFrames(dir.filePath("s.xml"));
        QVERIFY(s.file.complete());
        QCOMPARE(s.rows.at(0).rtr, QStringLiteral("N"));
        // Any other missing attribute is reported.
        QVERIFY(TestSupport::writeFile(dir.filePath("r.xml"),
                                       "<PROFINET_to_Receive_CAN><Receive_Frames><row Cob_Id=\"1\" Type=\"x\" "
                                       "Dimension=\"1\" Mnemonic=\"\"/></Receive_Frames></PROFINET_to_Receive_CAN>"));
        // Any other missing attribute is named with its 1-based row, and its cell is loaded empty.
        QCOMPARE(CanFrameChecks::checkRecFramesFile(dir.filePath("r.xml")),
                 QStringLiteral("Error! The file r.xml: row 1 has no value \"TimeOut\". The cell is left empty."));
    }

    // The info windows' load: positions up to each Dimension from the info row of the same
    // position, the rest none; extra info rows are dropped by the next save.
    void infoLoadAndSave()
    {
        QTemporaryDir dir;
        const QString frames = dir.filePath("CAN_Rec_Frames.xml");
        const QString infoPath = dir.filePath("CAN_Rec_Info.xml");
        QVERIFY(CanFrameFiles::writeRecFrames(frames, {rec("0x10", A, "3", "0"), rec("0x20", A, "1", "0")}, "1.115"));
        QVERIFY(TestSupport::writeFile(infoPath, "<Receive_Frames_Info>"
                                                 "<row B1=\"1\" B2=\"2\" B3=\"3\" B4=\"4\" B5=\"5\" B6=\"6\" B7=\"7\" B8=\"8\"/>"
                                                 "<row B1=\"65535\" B2=\"9\"/>"
                                                 "<row B1=\"100\"/></Receive_Frames_Info>"));
        // loadInfo pairs frame row i with info row i. Each frame takes positions only up to its
        // Dimension from the matching info row; all later bytes are none.
        CanInfoLoad loaded = CanFrameFiles::loadInfo(frames, infoPath, true);
        QVERIFY(loaded.problems.isEmpty());
        QCOMPARE(loaded.frames.size(), 2);
        QCOMPARE(loaded.frames.at(0).cobId, QStringLiteral("0x10"));
        QCOMPARE(loaded.frames.at(0).dimension, 3);
        // Frame 0x10 has Dimension 3, so B1 to B3 (1, 2, 3) are kept and B4 to B8 become none.
        const std::array<int, 8> first{1, 2, 3, 65535, 65535, 65535, 65535, 65535};
        QCOMPARE(loaded.frames.at(0).position, first);
        // Frame 0x20 has Dimension 1. B1 in its info row is already 65535, and B2 = 9 lies past
        // the Dimension, so it becomes none.
        QCOMPARE(loaded.frames.at(1).position[0], 65535);
        QCOMPARE(loaded.frames.at(1).position[1], 65535);

        QVERIFY(CanFrameFiles::writeInfo(infoPath, true, loaded.frames, "1.115"));
        const QByteArray saved = TestSupport::readFile(infoPath);
        // The third info row had no frame to match, so it is gone after the save.
        QCOMPARE(saved.count("<row "), 2);
        QVERIFY(saved.contains("<row B1=\"1\" B2=\"2\" B3=\"3\" B4=\"65535\""));
        QCOMPARE(CanFrameFiles::loadInfo(frames, infoPath, true).frames.at(0).position, first);
    }

    void infoLoadReportsWhatItCannotUse()
    {
        QTemporaryDir dir;
        const QString frames = dir.filePath("CAN_Send_Frames.xml");
        const QString infoPath = dir.filePath("CAN_Send_Info.xml");
        // The Dimensions "two" and "12" are not integers from 0 to 8. Those frames load with
        // Dimension 0 and each is reported as a problem.
        QVERIFY(TestSupport::writeFile(frames, "<PROFINET_to_Send_CAN><Send_Frames>"
                                               "<row Cob_Id=\"1\" Dimension=\"two\"/><row Cob_Id=\"2\" Dimension=\"12\"/>"
                                               "<row Cob_Id=\"3\" Dimension=\"2\"/></Send_Frames></PROFINET_to_Send_CAN>"));
        QVERIFY(TestSupport::writeFile(infoPath, "<Send_Frames_Info><row B1=\"1\"/><row B1=\"2\"/>"
                                                 "<row B1=\"x\" B2=\"5\"/></Send_Frames_Info>"));
        const CanInfoLoad loaded = CanFrameFiles::loadInfo(frames, infoPath, false);
        QCOMPARE(loaded.frames.size(), 3);
        QCOMPARE(loaded.frames.at(0).dimension, 0);
        QCOMPARE(loaded.frames.at(1).dimension, 0);
        // With Dimension 0 no byte is in use, so the info row's B1 = 2 is dropped as well.
        QCOMPARE(loaded.frames.at(1).position[0], 65535);
        // Frame 3 has Dimension 2: B1 = "x" is not an integer and becomes none with a problem,
        // while B2 = 5 is kept.
        QCOMPARE(loaded.frames.at(2).position[0], 65535);
        QCOMPARE(loaded.frames.at(2).position[1], 5);
        // The problems list the frame file's rows first, then the info file's, each with its file
        // name and 1-based row.
        QCOMPARE(loaded.problems,
                 QStringList({"The file CAN_Send_Frames.xml: row 1 has the Dimension \"two\", which is not an integer "
                              "from 0 to 8. The frame is shown with no byte in use.",
                              "The file CAN_Send_Frames.xml: row 2 has the Dimension \"12\", which is not an integer "
                              "from 0 to 8. The frame is shown with no byte in use.",
                              "The file CAN_Send_Info.xml: row 3 has \"B1\" = \"x\", which is not an integer. The byte "
                              "is shown as none."}));

        // No frame file: an empty list, whatever the info file holds.
        QVERIFY(CanFrameFiles::loadInfo(dir.filePath("none.xml"), infoPath, false).frames.isEmpty());
        // A frame file that does not parse is reported.
        QVERIFY(TestSupport::writeFile(frames, "<PROFINET_to_Send_CAN>"));
        // An unclosed root element makes the frame file unreadable. The frames list stays empty
        // and a single problem names the file.
        const CanInfoLoad broken = CanFrameFiles::loadInfo(frames, infoPath, false);
        QVERIFY(broken.frames.isEmpty());
        QCOMPARE(broken.problems.size(), 1);
        QVERIFY(broken.problems.first().startsWith("Error! The file CAN_Send_Frames.xml cannot be read"));
    }

    // The command-line checks, file by file, with ParGen.xml beside the file.
    void fileChecks()
    {
        QTemporaryDir dir;
        // Only PROFINET_NB_OUT is given. The receive side gets 1440 from it (limit 1439), and the
        // send side falls back to 1439 (limit 1438).
        QVERIFY(TestSupport::writeFile(dir.filePath("ParGen.xml"),
                                       "<Par_Gen><PROFINET_NB_OUT>1440</PROFINET_NB_OUT></Par_Gen>"));
        const QString frames = dir.filePath("CAN_Rec_Frames.xml");
        const QString infoPath = dir.filePath("CAN_Rec_Info.xml");
        // A missing info file passes the check.
        QCOMPARE(ProjectChecks::checkTableFile(0, dir.path(), "CAN_Rec_Info.xml").message, QString());
        QVERIFY(CanFrameFiles::writeRecFrames(frames, {rec("0x10", A, "2", "0"), rec("0x20", A, "1", "0")}, "1.115"));
        QCOMPARE(CanFrameChecks::checkRecFramesFile(frames), QString());
        // Frame 0x10's byte 2 is 1440, one past the receive limit of 1439 for type 0.
        QVERIFY(CanFrameFiles::writeInfo(infoPath, true, {info("0x10", 2, {0, 1440}), info("0x20", 1, {3})}, "1.115"));
        QCOMPARE(ProjectChecks::checkTableFile(0, dir.path(), "CAN_Rec_Info.xml").message,
                 QStringLiteral("Error Byte 2!! Value have to be between 0 to 1439 or none"));
        // Types 15 and 34 map into 1024 bytes.
        QVERIFY(CanFrameFiles::writeInfo(infoPath, true, {info("0x10", 2, {0, 1024}), info("0x20", 1, {3})}, "1.115"));
        // 1024 passes for type 0, but type 15's 1024-byte area makes the same file fail at Byte 2
        // with limit 1023.
        QCOMPARE(ProjectChecks::checkTableFile(0, dir.path(), "CAN_Rec_Info.xml").message, QString());
        QCOMPARE(ProjectChecks::checkTableFile(15, dir.path(), "CAN_Rec_Info.xml").message,
                 QStringLiteral("Error Byte 2!! Value have to be between 0 to 1023 or none"));
        QVERIFY(CanFrameFiles::writeInfo(infoPath, true, {info("0x10", 2, {0, 3}), info("0x20", 1, {3})}, "1.115"));
        // Byte 3 is used by frame 0x10 in Byte 2 and frame 0x20 in Byte 1, and the later frame is
        // named first.
        QCOMPARE(ProjectChecks::checkTableFile(0, dir.path(), "CAN_Rec_Info.xml").message,
                 QStringLiteral("Error!! The Byte 3 is used in COB ID 0x20 in Byte 1 and in COB ID 0x10 in Byte 2"));
        // The send side maps from the PROFINET input area, without an overlap check.
        QVERIFY(CanFrameFiles::writeSendFrames(dir.filePath("CAN_Send_Frames.xml"), {send("1", A, "2", "0")}, "1.115"));
        // The send area is 1439 bytes here, so 1438 is its last valid position. The same position
        // twice passes because this side has no overlap check.
        QVERIFY(CanFrameFiles::writeInfo(dir.filePath("CAN_Send_Info.xml"), false, {info("1", 2, {1438, 1438})}, "1.115"));
        QCOMPARE(ProjectChecks::checkTableFile(0, dir.path(), "CAN_Send_Info.xml").message, QString());
        // 1439 is one past the send limit, and it is reported at Byte 1.
        QVERIFY(CanFrameFiles::writeInfo(dir.filePath("CAN_Send_Info.xml"), false, {info("1", 2, {1439, 0})}, "1.115"));
        QCOMPARE(ProjectChecks::checkTableFile(0, dir.path(), "CAN_Send_Info.xml").message,
                 QStringLiteral("Error Byte 1!! Value have to be between 0 to 1438 or none"));
    }
};

QTEST_GUILESS_MAIN(TestEditorsCan)
#include "tst_editors_can.moc"
