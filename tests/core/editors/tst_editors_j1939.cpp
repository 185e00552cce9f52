/*
 * Tests the J1939 and NMEA 2000 frame tables through their registrations in J1939Files, which are
 * looked up by file name. The row helpers build rows in each window's column order, and the
 * data-driven slots feed them to J1939Checks::rows and compare the reported message, row and
 * column. The loading and round-trip slots write XML into a temporary directory under the window's
 * own file name. They then read it back through J1939Files::read, or write it with
 * TableFile::write first. The checkFile slot runs a registration's check on a path, the way the
 * command line does.
 */
#include <QTemporaryDir>
#include <QTest>

#include "core/editors/J1939Checks.h"
#include "core/editors/J1939Files.h"
#include "support/TestSupport.h"

// The J1939 and NMEA 2000 frame files: what their windows load, the four data checks with the
// messages of the language table, and the check of a file as the command line runs it.
namespace {

using Rows = TableFile::Rows;
using Row = TableFile::Row;

// Builds a J1939 receive row in column order: DP 0, PGN 1, SA 2, TP 3, Start Byte 4, Number Bytes
// 5, Delete 6, OnRequest 7, Time 8, Mnemonic 9. Delete is always "N" and the mnemonic always "m",
// so the column indexes expected in checks_data line up with these positions.
Row j1939Rec(const QString &dp, const QString &pgn, const QString &sa, const QString &tp, const QString &start,
             const QString &n, const QString &onRequest = "N", const QString &time = "1000")
{
    return {dp, pgn, sa, tp, start, n, "N", onRequest, time, "m"};
}

// Builds a J1939 transmit row: Priority 0, DP 1, PGN 2, SA 3, Num Byte 4, On_Request 5,
// On_Data_Change 6, On_Timer 7, SendTimer 8, Mnemonic 9. On_Request and On_Data_Change are fixed
// at "N", so only the timer mode can be switched by the caller.
Row j1939Send(const QString &priority, const QString &dp, const QString &pgn, const QString &sa, const QString &n,
              const QString &onTimer = "N", const QString &timer = "")
{
    return {priority, dp, pgn, sa, n, "N", "N", onTimer, timer, "m"};
}

// Builds an NMEA 2000 receive row: PGN 0, SA 1, TP 2, FP 3, Start Byte 4, Number Bytes 5, Delete
// 6, Mnemonic 7. It is two columns shorter than the J1939 rows because it has neither a data page
// nor an on-request time.
Row nmeaRec(const QString &pgn, const QString &sa, const QString &tp, const QString &fp, const QString &start,
            const QString &n)
{
    return {pgn, sa, tp, fp, start, n, "N", "m"};
}

// Builds an NMEA 2000 transmit row: Priority 0, PGN 1, SA 2, FP 3, Num Byte 4, On_Request 5,
// On_Data_Change 6, On_Timer 7, SendTimer 8, Mnemonic 9. It matches the J1939 transmit layout
// except that FP takes the place of the data page.
Row nmeaSend(const QString &priority, const QString &pgn, const QString &sa, const QString &fp, const QString &n,
             const QString &onTimer = "N", const QString &timer = "")
{
    return {priority, pgn, sa, fp, n, "N", "N", onTimer, timer, "m"};
}

// A single-frame J1939 receive row with Start Byte and Number Bytes both empty. The budget cases
// show that such a row counts as a whole 8-byte frame: 1431 + 8 = 1439 exceeds 1438.
Row plainRec() { return j1939Rec("0", "65262", "0", "N", "", ""); }

// Finds the registration whose name equals the window's file name by a linear scan. An unknown
// name calls qFatal, which aborts the whole test run instead of failing a single row.
const TableRegistration &registration(const QString &name)
{
    for (const TableRegistration *r : J1939Files::registrations()) {
        if (r->name() == name)
            return *r;
    }
    qFatal("no registration %s", qPrintable(name));
}

// Writes the XML under the given file name inside the temporary directory and returns that path.
// The directory removes the file when it goes out of scope at the end of the calling test.
QString writeProjectFile(QTemporaryDir &dir, const QString &name, const QByteArray &xml)
{
    const QString path = dir.filePath(name);
    TestSupport::writeFile(path, xml);
    return path;
}

} // namespace

// Qt Test class whose private slots each run as a test. Every slot with a _data partner runs once
// per row that the partner adds.
class TestEditorsJ1939 : public QObject {
    Q_OBJECT

private slots:
    // The largest PGN each window's column makes room for is the largest its check takes.
    void pgnMaxIsTheChecksLimit()
    {
        using Make = Row (*)(const QString &pgn);
        // Each entry pairs a registration with a factory that puts the PGN into that window's PGN
        // column and fills every other column with a passing value, so only the PGN can fail the
        // check.
        const QList<QPair<const TableRegistration *, Make>> files{
            {&J1939Files::j1939Rec(), [](const QString &p) { return j1939Rec("0", p, "1", "N", "", ""); }},
            {&J1939Files::j1939Send(), [](const QString &p) { return j1939Send("0", "1", p, "1", "1"); }},
            {&J1939Files::nmeaRec(), [](const QString &p) { return nmeaRec(p, "1", "N", "N", "", ""); }},
            {&J1939Files::nmeaSend(), [](const QString &p) { return nmeaSend("0", p, "1", "N", "1"); }},
        };
        // For each window, pgnMax must pass and pgnMax + 1 must fail, so the two values have to
        // agree. Going by checks_data, that is 0xFFFF for J1939 receive and 0x1FFFF for the other
        // three windows.
        for (const auto &[file, make] : files) {
            const qint64 max = J1939Checks::pgnMax(*file);
            QVERIFY2(J1939Checks::rows(*file, {make(QString::number(max))}).ok(), file->fileName);
            QVERIFY2(!J1939Checks::rows(*file, {make(QString::number(max + 1))}).ok(), file->fileName);
        }
        QCOMPARE(J1939Checks::pgnMax(J1939Files::j1939Rec()), 0xFFFF);
    }

    void checks_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<Rows>("rows");
        // The message is compared exactly in checks(), so the expected text has to match character
        // for character, including its spacing.
        QTest::addColumn<QString>("message");   // empty: the rows pass
        // Row is the 1-based row number that also appears in the message, and column is the
        // 0-based index of the offending cell. A passing case expects -1 for both.
        QTest::addColumn<int>("row");
        QTest::addColumn<int>("column");

        const QString jr = "J1939_Rec_Frames.xml", js = "J1939_Send_Frames.xml";
        const QString nr = "NMEA_Rec_Frames.xml", ns = "NMEA_Send_Frames.xml";
        const QString budget1438 = "Error!! Too many bytes of data, the max number is 1438";
        const QString budget512 = "Error!! Too many bytes of data, the max number is 512";

        // J1939 receive.
        QTest::newRow("jr plain") << jr << Rows{plainRec(), j1939Rec("1", "0xFFFF", "255", "N", "1", "7")} << "" << -1 << -1;
        // The first row passes, so the fault is reported on row 2, at column 0 (Data Page). This
        // shows that checking goes on past good rows and that an empty data page counts as
        // invalid.
        QTest::newRow("jr data page empty") << jr << Rows{plainRec(), j1939Rec("", "1", "1", "N", "", "")}
                                            << "Error in row 2!! Data Page must be 0 or 1" << 2 << 0;
        QTest::newRow("jr data page 2") << jr << Rows{j1939Rec("2", "1", "1", "N", "", "")}
                                        << "Error in row 1!! Data Page must be 0 or 1" << 1 << 0;
        QTest::newRow("jr pgn 0x10000") << jr << Rows{j1939Rec("0", "0x10000", "1", "N", "", "")}
                                        << "Error in row 1!! PGN must be between 0x0000 and 0xFFFF" << 1 << 1;
        // A PGN made only of blanks fails the same range check as one that is out of range, rather
        // than being treated as empty.
        QTest::newRow("jr pgn of blanks") << jr << Rows{j1939Rec("0", " ", "1", "N", "", "")}
                                          << "Error in row 1!! PGN must be between 0x0000 and 0xFFFF" << 1 << 1;
        QTest::newRow("jr sa 256") << jr << Rows{j1939Rec("0", "1", "256", "N", "", "")}
                                   << "Error in row 1!! Source Address must be between 0 and 255" << 1 << 2;
        // With TP ticked, Start Byte runs from 0 to 1785 and the sum of start and count must also
        // stay within 1785. So 1000 + 786 = 1786 fails on column 5, while 1000 + 785 = 1785
        // passes.
        QTest::newRow("jr tp start 1786") << jr << Rows{j1939Rec("0", "1", "1", "Y", "1786", "0")}
                                          << "Error in row 1!! Start Byte must be between 0 and 1785" << 1 << 4;
        QTest::newRow("jr tp 1000+786") << jr << Rows{j1939Rec("0", "1", "1", "Y", "1000", "786")}
                                        << "Error in row 1!! Start Byte plus Number Bytes must be between 0 and 1785" << 1 << 5;
        QTest::newRow("jr tp 1000+785") << jr << Rows{j1939Rec("0", "1", "1", "Y", "1000", "785")} << "" << -1 << -1;
        // A negative count gives a sum of -1, which falls below the lower bound of 0 and is
        // reported under the sum message on column 5.
        QTest::newRow("jr tp bytes negative") << jr << Rows{j1939Rec("0", "1", "1", "Y", "0", "-1")}
                                              << "Error in row 1!! Start Byte plus Number Bytes must be between 0 and 1785" << 1 << 5;
        // A blank count with a start set breaks the both-or-neither rule. For J1939 receive the
        // fault lands on column 5, the count's column.
        QTest::newRow("jr single start only") << jr << Rows{j1939Rec("0", "1", "1", "N", "2", " ")}
                                              << "Error in row 1!! Start Byte and Number Bytes must be both compiled" << 1 << 5;
        // Without TP, a filled single frame needs Start Byte and Number Bytes each within 1 to 8,
        // and their sum must be below 9. So 1 + 8 fails and 1 + 7 passes.
        QTest::newRow("jr single start 0") << jr << Rows{j1939Rec("0", "1", "1", "N", "0", "3")}
                                           << "Error in row 1!! The Start Byte must be between 1 and 8" << 1 << 4;
        QTest::newRow("jr single bytes 0") << jr << Rows{j1939Rec("0", "1", "1", "N", "1", "0")}
                                           << "Error in row 1!! The Number Bytes must be between 1 and 8" << 1 << 5;
        QTest::newRow("jr single 1+8") << jr << Rows{j1939Rec("0", "1", "1", "N", "1", "8")}
                                       << "Error in row 1!! The Number Bytes plus Start Byte must be minor of 9" << 1 << 5;
        QTest::newRow("jr single 1+7") << jr << Rows{j1939Rec("0", "1", "1", "N", "1", "7")} << "" << -1 << -1;
        // A single frame with its part filled counts its N° Byte only: 1430 + 7 + 1 is 1438.
        QTest::newRow("jr budget 1438") << jr
                                        << Rows{j1939Rec("0", "1", "1", "Y", "0", "1430"), j1939Rec("0", "2", "1", "N", "1", "7"),
                                                j1939Rec("0", "3", "1", "Y", "0", "1")}
                                        << "" << -1 << -1;
        // The fault is reported on the row whose bytes push the total over the budget: 1430 + 7 +
        // 2 = 1439 on row 3, under the Number Bytes column.
        QTest::newRow("jr budget 1439") << jr
                                        << Rows{j1939Rec("0", "1", "1", "Y", "0", "1430"), j1939Rec("0", "2", "1", "N", "1", "7"),
                                                j1939Rec("0", "3", "1", "Y", "0", "2")}
                                        << budget1438 << 3 << 5;
        QTest::newRow("jr whole frames count 8") << jr
                                                 << Rows{j1939Rec("0", "1", "1", "Y", "0", "1431"), plainRec()}
                                                 << budget1438 << 2 << 5;
        // Sixty-two whole frames at 8 bytes each make 496, which stays within the 1438 budget.
        QTest::newRow("jr 62 whole frames") << jr << Rows(62, plainRec()) << "" << -1 << -1;
        // With OnRequest ticked the time is checked: 1 fails and 2 passes, so 2 is the lowest
        // accepted value. Values above 10000000 also fail, on column 8.
        QTest::newRow("jr time 1") << jr << Rows{j1939Rec("0", "1", "1", "N", "", "", "Y", "1")}
                                   << "Error in row 1!! Time(ms) must be between 0 and 10000000" << 1 << 8;
        QTest::newRow("jr time 2") << jr << Rows{j1939Rec("0", "1", "1", "N", "", "", "Y", "2")} << "" << -1 << -1;
        QTest::newRow("jr time above") << jr << Rows{j1939Rec("0", "1", "1", "N", "", "", "Y", "10000001")}
                                       << "Error in row 1!! Time(ms) must be between 0 and 10000000" << 1 << 8;
        // With OnRequest set to "N", even an empty time passes, because the time is only checked
        // when the request is ticked.
        QTest::newRow("jr time unchecked") << jr << Rows{j1939Rec("0", "1", "1", "N", "", "", "N", "")} << "" << -1 << -1;

        // J1939 transmit.
        QTest::newRow("js plain") << js << Rows{j1939Send("6", "0", "65262", "5", "8"), j1939Send("7", "1", "0x1FFFF", "0", "1430")}
                                  << "" << -1 << -1;
        // One byte more than the plain case, 8 + 1431 = 1439, fails on row 2 at column 4, the Num
        // Byte column.
        QTest::newRow("js budget 8+1431") << js << Rows{j1939Send("6", "0", "65262", "5", "8"), j1939Send("7", "1", "1", "0", "1431")}
                                          << budget1438 << 2 << 4;
        QTest::newRow("js pgn 0x1FFFF") << js << Rows{j1939Send("0", "1", "0x1FFFF", "255", "1")} << "" << -1 << -1;
        QTest::newRow("js pgn 0x20000") << js << Rows{j1939Send("0", "1", "0x20000", "255", "1")}
                                        << "Error in row 1!! PGN must be between 0x00000 and 0x1FFFF" << 1 << 2;
        QTest::newRow("js priority 8") << js << Rows{j1939Send("8", "0", "1", "1", "8")}
                                       << "Error in row 1!! Priority must be between 0 and 7" << 1 << 0;
        QTest::newRow("js data page empty") << js << Rows{j1939Send("0", "", "1", "1", "8")}
                                            << "Error in row 1!! Data Page must be 0 or 1" << 1 << 1;
        QTest::newRow("js sa -1") << js << Rows{j1939Send("0", "0", "1", "-1", "8")}
                                  << "Error in row 1!! Source Address must be between 0 and 255" << 1 << 3;
        // Num Byte for J1939 transmit must be between 1 and 1438 in each row, so both 0 and 1439
        // fail, at column 4.
        QTest::newRow("js num byte 0") << js << Rows{j1939Send("0", "0", "1", "1", "0")}
                                       << "Error in row 1!! Num Byte must be between 1 and1438" << 1 << 4;
        QTest::newRow("js num byte 1439") << js << Rows{j1939Send("0", "0", "1", "1", "1439")}
                                          << "Error in row 1!! Num Byte must be between 1 and1438" << 1 << 4;
        // With On_Timer ticked, SendTimer must be between 1 and 65535. When the timer is unticked,
        // an empty SendTimer passes.
        QTest::newRow("js timer 0") << js << Rows{j1939Send("0", "0", "1", "1", "8", "Y", "0")}
                                    << "Error in row 1!! Send Timer must be between 1 and 65535 ms" << 1 << 8;
        QTest::newRow("js timer 65536") << js << Rows{j1939Send("0", "0", "1", "1", "8", "Y", "65536")}
                                        << "Error in row 1!! Send Timer must be between 1 and 65535 ms" << 1 << 8;
        QTest::newRow("js timer 65535") << js << Rows{j1939Send("0", "0", "1", "1", "8", "Y", "65535")} << "" << -1 << -1;
        QTest::newRow("js timer unticked") << js << Rows{j1939Send("0", "0", "1", "1", "8", "N", "")} << "" << -1 << -1;

        // NMEA 2000 receive.
        QTest::newRow("nr pgn 0x1FFFF") << nr << Rows{nmeaRec("0x1FFFF", "0", "N", "N", "", "")} << "" << -1 << -1;
        QTest::newRow("nr pgn 0x20000") << nr << Rows{nmeaRec("0x20000", "0", "N", "N", "", "")}
                                        << "Error in row 1!! PGN must be between 0x00000 and 0x1FFFF" << 1 << 0;
        QTest::newRow("nr sa 256") << nr << Rows{nmeaRec("1", "256", "N", "N", "", "")}
                                   << "Error in row 1!! Source Address must be between 0 and 255" << 1 << 1;
        // With TP ticked, NMEA receive uses the same 0 to 1785 limits as J1939 receive. The PGN
        // here sits in column 0 because the row has no data page.
        QTest::newRow("nr tp start 1786") << nr << Rows{nmeaRec("1", "1", "Y", "N", "1786", "0")}
                                          << "Error in row 1!! Start Byte must be between 0 and 1785" << 1 << 4;
        QTest::newRow("nr tp 1700+86") << nr << Rows{nmeaRec("1", "1", "Y", "N", "1700", "86")}
                                       << "Error in row 1!! Start Byte plus Number Bytes must be between 0 and 1785" << 1 << 5;
        // With FP ticked and TP not, the limit is 223: 200 + 24 = 224 fails and 200 + 23 = 223
        // passes.
        QTest::newRow("nr fp 200+24") << nr << Rows{nmeaRec("1", "1", "N", "Y", "200", "24")}
                                      << "Error in row 1!! Start Byte plus Number Bytes must be between 0 and 223" << 1 << 5;
        QTest::newRow("nr fp 200+23") << nr << Rows{nmeaRec("1", "1", "N", "Y", "200", "23")} << "" << -1 << -1;
        QTest::newRow("nr fp start 224") << nr << Rows{nmeaRec("1", "1", "N", "Y", "224", "0")}
                                         << "Error in row 1!! Start Byte must be between 0 and 223" << 1 << 4;
        // Both ticked: the transport-protocol limits apply.
        QTest::newRow("nr tp and fp") << nr << Rows{nmeaRec("1", "1", "Y", "Y", "1700", "85")} << "" << -1 << -1;
        QTest::newRow("nr single 1+8") << nr << Rows{nmeaRec("1", "1", "N", "N", "1", "8")}
                                       << "Error in row 1!! The Number Bytes plus Start Byte must be minor of 9" << 1 << 5;
        // Here the blank field is the start, and the fault lands on column 4. The empty cell
        // decides which column is reported.
        QTest::newRow("nr single bytes only") << nr << Rows{nmeaRec("1", "1", "N", "N", "", "3")}
                                              << "Error in row 1!! Start Byte and Number Bytes must be both compiled" << 1 << 4;
        QTest::newRow("nr single start 9") << nr << Rows{nmeaRec("1", "1", "N", "N", "9", "1")}
                                           << "Error in row 1!! The Start Byte must be between 1 and 8" << 1 << 4;
        QTest::newRow("nr single bytes 9") << nr << Rows{nmeaRec("1", "1", "N", "N", "1", "9")}
                                           << "Error in row 1!! The Number Bytes must be between 1 and 8" << 1 << 5;
        // The NMEA receive budget is 512: 500 (TP) + 8 (whole single frame) + 4 (FP) = 512 passes.
        // Raising the last count to 5 gives 513, which fails on row 3.
        QTest::newRow("nr budget 512") << nr
                                       << Rows{nmeaRec("1", "1", "Y", "N", "0", "500"), nmeaRec("2", "1", "N", "N", "", ""),
                                               nmeaRec("3", "1", "N", "Y", "0", "4")}
                                       << "" << -1 << -1;
        QTest::newRow("nr budget 513") << nr
                                       << Rows{nmeaRec("1", "1", "Y", "N", "0", "500"), nmeaRec("2", "1", "N", "N", "", ""),
                                               nmeaRec("3", "1", "N", "Y", "0", "5")}
                                       << budget512 << 3 << 5;

        // NMEA 2000 transmit.
        QTest::newRow("ns num byte 0") << ns << Rows{nmeaSend("0", "1", "1", "N", "0")} << "" << -1 << -1;
        QTest::newRow("ns num byte 513") << ns << Rows{nmeaSend("0", "1", "1", "N", "513")}
                                         << "Error in row 1!! Num Byte must be between 0 and 512" << 1 << 4;
        QTest::newRow("ns priority 8") << ns << Rows{nmeaSend("8", "1", "1", "N", "1")}
                                       << "Error in row 1!! Priority must be between 0 and 7" << 1 << 0;
        QTest::newRow("ns pgn 0x20000") << ns << Rows{nmeaSend("0", "0x20000", "1", "N", "1")}
                                        << "Error in row 1!! PGN must be between 0x00000 and 0x1FFFF" << 1 << 1;
        // A source address that is not a number fails the same range message as one that is out of
        // range.
        QTest::newRow("ns sa x") << ns << Rows{nmeaSend("0", "1", "x", "N", "1")}
                                 << "Error in row 1!! Source Address must be between 0 and 255" << 1 << 2;
        // 500 + 13 = 513 goes over the 512 budget of NMEA transmit, and the fault lands on the
        // second row's Num Byte column.
        QTest::newRow("ns budget") << ns << Rows{nmeaSend("0", "1", "1", "Y", "500"), nmeaSend("0", "2", "1", "N", "13")}
                                   << budget512 << 2 << 4;
        QTest::newRow("ns timer 70000") << ns << Rows{nmeaSend("0", "1", "1", "N", "1", "Y", "70000")}
                                        << "Error in row 1!! Send Timer must be between 1 and 65535 ms" << 1 << 8;
    }

    // Runs the whole row list through the check for the named window. A passing list must give an
    // empty message and -1 for both row and column.
    void checks()
    {
        QFETCH(QString, file);
        QFETCH(Rows, rows);
        QFETCH(QString, message);
        // J1939Checks::rows returns a single CheckFault, so each case can expect only one fault.
        const CheckFault fault = J1939Checks::rows(registration(file), rows);
        QCOMPARE(fault.message, message);
        // QTEST compares against the data column of the same name, so the expected row and column
        // come from checks_data without a QFETCH.
        QTEST(fault.row, "row");
        QTEST(fault.column, "column");
    }

    // The budget message of a window stands alone, with the family's budget.
    void budgetMessages()
    {
        // Three J1939 transmit rows of 500 bytes each total 1500, which is over 1438, while each
        // row stays within its own 1 to 1438 limit. The only possible fault is therefore the
        // budget.
        Rows send;
        for (int i = 0; i < 3; ++i)
            send << j1939Send("0", "0", QString::number(i), "1", "500");
        // Called through the window's own check function, the budget fault carries no "Error in
        // row" prefix, only the family's byte limit.
        QCOMPARE(J1939Checks::j1939Send(send).message, "Error!! Too many bytes of data, the max number is 1438");
        // An NMEA transmit row of exactly 512 bytes fills the budget without exceeding it, so the
        // message is empty.
        QCOMPARE(J1939Checks::nmeaSend({nmeaSend("0", "1", "1", "N", "512")}).message, QString());
    }

    void loading_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<QByteArray>("xml");
        QTest::addColumn<Row>("row");

        // Attributes missing from the file fall back to defaults: empty text, "N" for TP, Delete
        // and OnRequest, and "1000" for the on-request time.
        QTest::newRow("jr defaults") << "J1939_Rec_Frames.xml" << QByteArray("<Receive_J1939><row PGN=\"5\"/></Receive_J1939>")
                                     << Row{"", "5", "", "N", "", "", "N", "N", "1000", ""};
        QTest::newRow("jr as stored") << "J1939_Rec_Frames.xml"
                                      << QByteArray("<Receive_J1939><row DP=\"1\" PGN=\"5\" SA=\"2\" TP=\"Y\" TP_Start=\"3\" "
                                                    "TP_NByte=\"4\" Delete=\"Y\" OnRequest=\"Y\" OnReq_Time=\"\" Mnemonic=\"a b\"/></Receive_J1939>")
                                      << Row{"1", "5", "2", "Y", "3", "4", "Y", "Y", "", "a b"};
        // The J1939 transmit file shares the receive root element name here. Its defaults are 8
        // for Num Byte and "N" for all three sending flags.
        QTest::newRow("js defaults") << "J1939_Send_Frames.xml" << QByteArray("<Receive_J1939><row PGN=\"5\"/></Receive_J1939>")
                                     << Row{"", "", "5", "", "8", "N", "N", "N", "", ""};
        // An empty TP_NByte is read as 8, the same as a missing one, while an explicit On_Timer of
        // "Y" is kept.
        QTest::newRow("js empty bytes") << "J1939_Send_Frames.xml"
                                        << QByteArray("<Receive_J1939><row PGN=\"5\" TP_NByte=\"\" On_Timer=\"Y\"/></Receive_J1939>")
                                        << Row{"", "", "5", "", "8", "N", "N", "Y", "", ""};
        // When a T_Type attribute is present, it alone decides the three sending flags and
        // overrides On_Request and On_Data_Change. Its text is matched regardless of case, since
        // "On Timer" sets On_Timer.
        QTest::newRow("js T_Type on timer")
            << "J1939_Send_Frames.xml"
            << QByteArray("<Receive_J1939><row Priority=\"6\" DP=\"0\" PGN=\"5\" SA=\"1\" TP_NByte=\"12\" T_Type=\"On Timer\" "
                          "On_Request=\"Y\" On_Data_Change=\"Y\" SendTimer=\"100\"/></Receive_J1939>")
            << Row{"6", "0", "5", "1", "12", "N", "N", "Y", "100", ""};
        // "ON DATA CHANGE" sets On_Data_Change and clears the On_Timer that the row also carried.
        QTest::newRow("js T_Type on data change")
            << "J1939_Send_Frames.xml"
            << QByteArray("<Receive_J1939><row PGN=\"5\" T_Type=\"ON DATA CHANGE\" On_Timer=\"Y\"/></Receive_J1939>")
            << Row{"", "", "5", "", "8", "N", "Y", "N", "", ""};
        // A T_Type that names neither mode clears all three flags, even with On_Timer="Y" present.
        QTest::newRow("js T_Type other") << "J1939_Send_Frames.xml"
                                         << QByteArray("<Receive_J1939><row PGN=\"5\" T_Type=\"\" On_Timer=\"Y\"/></Receive_J1939>")
                                         << Row{"", "", "5", "", "8", "N", "N", "N", "", ""};
        // NMEA receive defaults TP, FP and Delete to "N". Unlike J1939 receive, it has no time
        // column to default.
        QTest::newRow("nr defaults") << "NMEA_Rec_Frames.xml" << QByteArray("<Receive_NMEA_2000><row PGN=\"5\"/></Receive_NMEA_2000>")
                                     << Row{"5", "", "N", "N", "", "", "N", ""};
        // NMEA send keeps an empty byte count as it is, and has no older sending mode.
        QTest::newRow("ns defaults")
            << "NMEA_Send_Frames.xml"
            << QByteArray("<Receive_NMEA_2000><row PGN=\"5\" TP_NByte=\"\" T_Type=\"ON TIMER\"/></Receive_NMEA_2000>")
            << Row{"", "5", "", "N", "", "N", "N", "N", "", ""};
    }

    // Each case must load without error, completely, and as exactly one section holding the single
    // expected row.
    void loading()
    {
        QFETCH(QString, file);
        QFETCH(QByteArray, xml);
        QFETCH(Row, row);
        QTemporaryDir dir;
        // The file is written under the window's own name, so the read goes through the same path
        // as a project file.
        const TableFile::ReadResult r = J1939Files::read(registration(file), writeProjectFile(dir, file, xml));
        QVERIFY(r.ok());
        QVERIFY(r.complete());
        QCOMPARE(r.sections.size(), 1);
        QCOMPARE(r.sections.first(), Rows{row});
    }

    // Each file written as its window writes it and read back; the attributes in their order,
    // the rows directly under the root, the type's SW_VERSION after it.
    void roundTrip_data()
    {
        // The type is passed to the registration's swVersion. The version string it yields is what
        // the written file is expected to contain.
        QTest::addColumn<QString>("file");
        QTest::addColumn<int>("type");
        QTest::addColumn<Row>("row");
        QTest::addColumn<QByteArray>("written");
        QTest::newRow("jr") << "J1939_Rec_Frames.xml" << 6 << j1939Rec("1", "0xFEF1", "3", "Y", "0", "20", "Y", "250")
                            << QByteArray("<row DP=\"1\" PGN=\"0xFEF1\" SA=\"3\" TP=\"Y\" TP_Start=\"0\" TP_NByte=\"20\" "
                                          "Delete=\"N\" OnRequest=\"Y\" OnReq_Time=\"250\" Mnemonic=\"m\"/>");
        QTest::newRow("js") << "J1939_Send_Frames.xml" << 14 << j1939Send("6", "0", "65262", "5", "9", "Y", "100")
                            << QByteArray("<row Priority=\"6\" DP=\"0\" PGN=\"65262\" SA=\"5\" TP_NByte=\"9\" On_Request=\"N\" "
                                          "On_Data_Change=\"N\" On_Timer=\"Y\" SendTimer=\"100\" Mnemonic=\"m\"/>");
        QTest::newRow("nr") << "NMEA_Rec_Frames.xml" << 7 << nmeaRec("127488", "0", "N", "Y", "0", "8")
                            << QByteArray("<row PGN=\"127488\" SA=\"0\" TP=\"N\" FP=\"Y\" TP_Start=\"0\" "
                                          "TP_NByte=\"8\" Delete=\"N\" Mnemonic=\"m\"/>");
        QTest::newRow("ns") << "NMEA_Send_Frames.xml" << 28 << nmeaSend("3", "130306", "1", "Y", "240")
                            << QByteArray("<row Priority=\"3\" PGN=\"130306\" SA=\"1\" FP=\"Y\" TP_NByte=\"240\" On_Request=\"N\" "
                                          "On_Data_Change=\"N\" On_Timer=\"N\" SendTimer=\"\" Mnemonic=\"m\"/>");
    }

    void roundTrip()
    {
        QFETCH(QString, file);
        QFETCH(int, type);
        QFETCH(Row, row);
        QFETCH(QByteArray, written);
        const TableRegistration &r = registration(file);
        const TableFileSpec spec = r.spec();
        QTemporaryDir dir;
        const QString path = dir.filePath(file);
        // The second row's mnemonic holds XML special characters and a non-ASCII letter. Reading
        // it back unchanged shows that the write escapes and encodes them correctly.
        Row second = row;
        second.last() = "<&\"é>";
        QVERIFY(TableFile::write(path, spec.root, spec.sections, {Rows{row, second}}, r.swVersion(type)));
        const QByteArray bytes = TestSupport::readFile(path);
        QVERIFY2(bytes.contains(written), bytes.constData());
        // The first row must follow the root's opening tag directly, on the next line with a
        // two-space indent, with no section element in between.
        QVERIFY2(bytes.contains("<" + spec.root.toLatin1() + ">\n  <row "), bytes.constData());
        // The expected version depends on the family and the type. For J files, type 6 gives 1.209
        // and any other type 1.100; for N files, type 7 gives 1.004 and any other type 1.002. For
        // example, "js" with type 14 expects "SW_VERSION = 1.100".
        const QByteArray version = QByteArrayLiteral("SW_VERSION = ") + QByteArray(file.startsWith('J') ? (type == 6 ? "1.209" : "1.100") : (type == 7 ? "1.004" : "1.002"));
        QVERIFY2(bytes.contains(version), bytes.constData());
        const TableFile::ReadResult back = J1939Files::read(r, path);
        QVERIFY(back.ok());
        // value(0) returns an empty list if no section was read, so a missing section fails the
        // comparison instead of crashing.
        QCOMPARE(back.sections.value(0), (Rows{row, second}));
    }

    void versions()
    {
        // Each type maps to its own version string. Type 32 gives 1.001, although no round-trip
        // case uses it.
        QCOMPARE(J1939Files::swVersion(6), "1.209");
        QCOMPARE(J1939Files::swVersion(14), "1.100");
        QCOMPARE(J1939Files::swVersion(32), "1.001");
        QCOMPARE(J1939Files::swVersion(7), "1.004");
        QCOMPARE(J1939Files::swVersion(28), "1.002");
    }

    void checkFile_data()
    {
        QTest::addColumn<QString>("file");
        // An empty XML means no file is written, so the check is handed a path that does not
        // exist.
        QTest::addColumn<QByteArray>("xml");      // empty: no file
        QTest::addColumn<QString>("message");

        // A missing file gives an empty message, so a check of an absent file does not count as a
        // fault.
        QTest::newRow("missing") << "J1939_Rec_Frames.xml" << QByteArray() << "";
        // Truncated XML gives a message that only has to contain the file name. checkFile compares
        // it as a substring because it does not start with "Error".
        QTest::newRow("unreadable") << "NMEA_Send_Frames.xml" << QByteArray("<Receive_NMEA_2000><row")
                                    << "NMEA_Send_Frames.xml";
        QTest::newRow("passes") << "J1939_Rec_Frames.xml"
                                << QByteArray("<Receive_J1939><row DP=\"0\" PGN=\"65262\" SA=\"0\"/></Receive_J1939>") << "";
        // The second row has an empty PGN, and the message only has to mention "row 2".
        QTest::newRow("row without PGN")
            << "J1939_Send_Frames.xml"
            << QByteArray("<Receive_J1939><row Priority=\"1\" DP=\"0\" PGN=\"1\" SA=\"1\"/><row Priority=\"1\" DP=\"0\" PGN=\"\" SA=\"1\"/></Receive_J1939>")
            << "row 2";
        // The older sending mode is what the check sees.
        QTest::newRow("T_Type on timer")
            << "J1939_Send_Frames.xml"
            << QByteArray("<Receive_J1939><row Priority=\"1\" DP=\"0\" PGN=\"1\" SA=\"1\" T_Type=\"ON TIMER\" SendTimer=\"0\"/></Receive_J1939>")
            << "Error in row 1!! Send Timer must be between 1 and 65535 ms";
        // The file check reaches the same range check and message as the table check, here the FP
        // limit of 223.
        QTest::newRow("fault") << "NMEA_Rec_Frames.xml"
                               << QByteArray("<Receive_NMEA_2000><row PGN=\"1\" SA=\"1\" FP=\"Y\" TP_Start=\"200\" TP_NByte=\"24\"/></Receive_NMEA_2000>")
                               << "Error in row 1!! Start Byte plus Number Bytes must be between 0 and 223";
    }

    void checkFile()
    {
        QFETCH(QString, file);
        QFETCH(QByteArray, xml);
        QFETCH(QString, message);
        QTemporaryDir dir;
        // The path always ends in the window's file name, whether or not a file is written there.
        const QString path = xml.isEmpty() ? dir.filePath(file) : writeProjectFile(dir, file, xml);
        TableCheckInput input;
        input.path = path;
        const QString got = registration(file).check(input);
        // Empty messages and messages starting with "Error" are compared exactly; any other
        // expected text only has to appear within the result.
        if (message.isEmpty() || message.startsWith("Error"))
            QCOMPARE(got, message);
        else
            QVERIFY2(got.contains(message), qPrintable(got));
    }
};

// Creates a main function with a QCoreApplication that runs every test slot, so no GUI is needed.
QTEST_GUILESS_MAIN(TestEditorsJ1939)
#include "tst_editors_j1939.moc"
