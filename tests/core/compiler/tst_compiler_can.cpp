/*
 * Checks the bank images that Compiler::compile builds for the CAN gateway types 0 and 27 and the
 * SNMP agent types 15 and 34. Most tests write XML project files into a temporary folder through
 * project(), compile it, and read fixed offsets of the returned images with field(), comparing
 * them with values traced from the inputs. bank1.bin carries the base parameter block. bank3.bin,
 * produced for type 0 only, carries the extended block. bank2.bin carries the frame table of
 * 32-byte records. A bad input must yield no files and one exact message naming the file, row and
 * value.
 */
#include <QDir>
#include <QTemporaryDir>
#include <QTest>

#include "core/compiler/BankWriter.h"
#include "core/compiler/CanCompileRule.h"
#include "core/compiler/CanFrameTable.h"
#include "core/compiler/Compiler.h"
#include "core/compiler/ImageBytes.h"
#include "core/compiler/ParamBlock.h"
#include "support/TestSupport.h"

namespace {

// Finds an image by file name; a name the compile did not produce yields an empty array, so size
// and offset checks on it fail instead of crashing the test.
QByteArray fileOf(const CompileResult &r, const QString &name)
{
    for (const BankImage &f : r.files) {
        if (f.name == name)
            return f.bytes;
    }
    return {};
}

// Keeps the compile's file order, so comparing with a list also checks which banks a type produces
// and in what order.
QStringList names(const CompileResult &r)
{
    QStringList list;
    for (const BankImage &f : r.files)
        list << f.name;
    return list;
}

// Widths 1 and 2 read 8 and 16 bits; any other width reads 32 bits. The expected hex in frameTable
// shows multi-byte fields are little-endian: 0x80000100 is stored as 00 01 00 80.
quint32 field(const QByteArray &bytes, int offset, int width)
{
    switch (width) {
    case 1: return ImageBytes::get8(bytes, offset);
    case 2: return ImageBytes::get16(bytes, offset);
    default: return ImageBytes::get32(bytes, offset);
    }
}

// Always builds the folder "P" with an empty "bin" below it inside the given temporary folder,
// then writes each file relative to "P". Calling it again on the same folder reuses "P", because
// mkpath succeeds on an existing path. Write results are not checked, so a failed write shows up
// only as a compile difference.
QString project(QTemporaryDir &dir, const QList<QPair<QString, QByteArray>> &files)
{
    const QString folder = dir.filePath(QStringLiteral("P"));
    QDir().mkpath(folder + QStringLiteral("/bin"));
    for (const auto &[name, bytes] : files)
        TestSupport::writeFile(folder + QLatin1Char('/') + name, bytes);
    return folder;
}

// Wraps raw key elements in the Par_Gen root. An empty argument gives a ParGen.xml with no keys,
// which stationName uses to get the defaults.
QByteArray parGen(const QByteArray &keys)
{
    return "<Par_Gen>" + keys + "</Par_Gen>";
}

// The compile reads receive rows from Receive_Frames inside this root, and send rows from
// Send_Frames inside the root built by sendFrames.
QByteArray recFrames(const QByteArray &rows)
{
    return "<PROFINET_to_Receive_CAN><Receive_Frames>" + rows + "</Receive_Frames></PROFINET_to_Receive_CAN>";
}

QByteArray sendFrames(const QByteArray &rows)
{
    return "<PROFINET_to_Send_CAN><Send_Frames>" + rows + "</Send_Frames></PROFINET_to_Send_CAN>";
}

// The Mnemonic is always empty. Cob_Id and Type are inserted as text, so tests can pass values the
// compile must parse, such as "0x100" or "5".
QByteArray recRow(const QByteArray &cob, const QByteArray &type, int dim, int timeOut)
{
    return "<row Cob_Id=\"" + cob + "\" Type=\"" + type + "\" Dimension=\"" + QByteArray::number(dim) + "\" TimeOut=\""
           + QByteArray::number(timeOut) + "\" Mnemonic=\"\"/>";
}

// The Type is fixed to 11 bits, so send records never have bit 31 of the id set; rtr and sendType
// are raw text, so their case and spelling can be varied.
QByteArray sendRow(const QByteArray &cob, int dim, const QByteArray &sendType, int timer, const QByteArray &rtr)
{
    return "<row Cob_Id=\"" + cob + "\" Type=\"2.0A (11 bits)\" Dimension=\"" + QByteArray::number(dim) + "\" RTR=\""
           + rtr + "\" Send_Type=\"" + sendType + "\" Timer_Send=\"" + QByteArray::number(timer) + "\" Mnemonic=\"\"/>";
}

// A small project: two receive frames and one send frame with their byte mappings.
QList<QPair<QString, QByteArray>> threeFrames()
{
    // The first receive frame has dimension 3, so of its info row only B1, B2 and B3 (10, 65535,
    // 12) are stored. B4 and the non-integer B5 are never read. The second frame takes the info
    // row B1="0", and the send frame takes B1=1438 and B2=7.
    return {
        {"CAN_Rec_Frames.xml", recFrames(recRow("0x100", "2.0B (29 bits)", 3, 500) + recRow("0x7FF", "2.0A (11 bits)", 1, 0))},
        {"CAN_Rec_Info.xml", "<Receive_Frames_Info><row B1=\"10\" B2=\"65535\" B3=\"12\" B4=\"13\" B5=\"x\" B6=\"1\" "
                             "B7=\"1\" B8=\"1\"/><row B1=\"0\"/></Receive_Frames_Info>"},
        {"CAN_Send_Frames.xml", sendFrames(sendRow("0x20", 2, "on data change", 100, "y"))},
        {"CAN_Send_Info.xml", "<Send_Frames_Info><row B1=\"1438\" B2=\"7\"/></Send_Frames_Info>"},
    };
}

} // namespace

class TestCompilerCan : public QObject {
    Q_OBJECT
private slots:
    // Type 0 produces three banks and type 27 produces two; neither gets bank3.bin for free.
    void emptyProject_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<QStringList>("files");
        QTest::newRow("0") << 0 << QStringList{"bank1.bin", "bank2.bin", "bank3.bin"};
        QTest::newRow("27") << 27 << QStringList{"bank1.bin", "bank2.bin"};
    }
    void emptyProject()
    {
        QFETCH(int, type);
        QFETCH(QStringList, files);
        QTemporaryDir dir;
        const CompileResult r = Compiler::compile(type, project(dir, {}));
        QVERIFY2(r.ok, qPrintable(r.message));
        QCOMPARE(names(r), files);
        // With no project files, the base block is still a full 2048 bytes while the frame table
        // is empty.
        const QByteArray base = fileOf(r, "bank1.bin");
        QCOMPARE(base.size(), 2048);
        QCOMPARE(fileOf(r, "bank2.bin").size(), 0);
        // The constants of the rule; every key-driven field keeps its reset value.
        QCOMPARE(field(base, 0, 4), 125000u);
        // Offsets 104, 112, 116 and 680 hold the port, frame count, data size and station name,
        // which these tests drive from keys. An empty project leaves them zero, unlike the
        // defaults a ParGen.xml without those keys gives (port 2000, size 1440, name
        // "devicename1").
        QCOMPARE(field(base, 52, 2), 5000u);
        QCOMPARE(field(base, 96, 4), 0x00000002u);
        QCOMPARE(field(base, 104, 2), 0u);
        QCOMPARE(field(base, 112, 4), 0u);
        QCOMPARE(field(base, 116, 4), 0u);
        QCOMPARE(field(base, 131, 1), 255u);
        QCOMPARE(field(base, 680, 4), 0u);
        // The last four bytes of each 2048-byte block hold its checksum as computed by
        // ParamBlock::checksum.
        QCOMPARE(field(base, 2044, 4), ParamBlock::checksum(base));
        // The extended block has its own constants: 250000 at offset 0 where the base block has
        // 125000. Its fields at 200 and 40 are set even without a ParGen.xml.
        if (type == 0) {
            const QByteArray ext = fileOf(r, "bank3.bin");
            QCOMPARE(ext.size(), 2048);
            QCOMPARE(field(ext, 0, 4), 250000u);
            QCOMPARE(field(ext, 52, 2), 5000u);
            QCOMPARE(field(ext, 96, 4), 0x00000002u);
            QCOMPARE(field(ext, 200, 4), 0x80000u);
            QCOMPARE(field(ext, 40, 4), 0xCD02A8C0u);
            QCOMPARE(field(ext, 2044, 4), ParamBlock::checksum(ext));
        }
    }

    void frameTable()
    {
        QTemporaryDir dir;
        const QString folder = project(dir, threeFrames());
        const CompileResult r = Compiler::compile(0, folder);
        QVERIFY2(r.ok, qPrintable(r.message));
        // Three frames of 32 bytes each. The count 3 is written into both blocks at offset 112.
        const QByteArray table = fileOf(r, "bank2.bin");
        QCOMPARE(table.size(), 96);
        QCOMPARE(field(fileOf(r, "bank1.bin"), 112, 4), 3u);
        QCOMPARE(field(fileOf(r, "bank3.bin"), 112, 4), 3u);
        // id (bit 31: 29 bits) | timer | time-out | 0, flags, dimension, 0 | B1..B8
        QCOMPARE(table.mid(0, 32).toHex(),
                 QByteArray("00010080" "00000000" "f4010000" "00" "00" "03" "00" "0a00ffff0c00ffffffffffffffffffff"));
        // Row 2: the 11-bit id 0x7FF leaves bit 31 clear, time-out 0, dimension 1. Only B1=0 is
        // stored; the remaining seven positions stay 0xFFFF.
        QCOMPARE(table.mid(32, 32).toHex(),
                 QByteArray("ff070000" "00000000" "00000000" "00" "00" "01" "00" "0000ffffffffffffffffffffffffffff"));
        // "on data change" stores no timer; "y" asks for a remote frame.
        QCOMPARE(table.mid(64, 32).toHex(),
                 QByteArray("20000000" "00000000" "00000000" "00" "11" "02" "00" "9e050700ffffffffffffffffffffffff"));
        // Compiling the same folder twice must give identical bytes in every file.
        const CompileResult again = Compiler::compile(0, folder);
        QCOMPARE(again.files.size(), r.files.size());
        for (int i = 0; i < r.files.size(); ++i)
            QCOMPARE(again.files.at(i).bytes, r.files.at(i).bytes);

        // Type 27: the same table, no extended block.
        const CompileResult t27 = Compiler::compile(27, folder);
        QVERIFY2(t27.ok, qPrintable(t27.message));
        // Type 27 builds the frame table byte for byte as type 0 does.
        QCOMPARE(fileOf(t27, "bank2.bin"), table);
        QCOMPARE(field(fileOf(t27, "bank1.bin"), 112, 4), 3u);
    }

    // Send_Type is compared without case: any spelling of "on data change" stores timer 0, and any
    // other text keeps Timer_Send. RTR "y" or "Y" adds 0x10 to the base flag 0x01; "n" and "" do
    // not.
    void sendTimerAndFlags_data()
    {
        QTest::addColumn<QByteArray>("sendType");
        QTest::addColumn<QByteArray>("rtr");
        QTest::addColumn<quint32>("timer");
        QTest::addColumn<quint32>("flags");
        QTest::newRow("on timer") << QByteArray("On Timer") << QByteArray("N") << 100u << 0x01u;
        QTest::newRow("on data change") << QByteArray("On Data Change") << QByteArray("Y") << 0u << 0x11u;
        QTest::newRow("upper case") << QByteArray("ON DATA CHANGE") << QByteArray("n") << 0u << 0x01u;
        QTest::newRow("other text") << QByteArray("whenever") << QByteArray("") << 100u << 0x01u;
    }
    void sendTimerAndFlags()
    {
        QFETCH(QByteArray, sendType);
        QFETCH(QByteArray, rtr);
        QFETCH(quint32, timer);
        QFETCH(quint32, flags);
        QTemporaryDir dir;
        const CompileResult r =
            Compiler::compile(27, project(dir, {{"CAN_Send_Frames.xml", sendFrames(sendRow("5", 0, sendType, 100, rtr))}}));
        QVERIFY2(r.ok, qPrintable(r.message));
        const QByteArray table = fileOf(r, "bank2.bin");
        // Only one send row and no CAN_Send_Info.xml exist, so the table is a single 32-byte
        // record.
        QCOMPARE(field(table, 4, 4), timer);
        QCOMPARE(field(table, 13, 1), flags);
        // Dimension 0 means no B positions are taken, so all 16 bytes of B1..B8 are 0xFF.
        QCOMPARE(table.mid(16), QByteArray(16, char(0xFF)));
    }

    // Each row names the block (base or extended), offset and width of one field, and the value
    // the keys must yield there.
    void parGenKeys_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<QByteArray>("keys");
        QTest::addColumn<bool>("extended");
        QTest::addColumn<int>("offset");
        QTest::addColumn<int>("width");
        QTest::addColumn<quint32>("expected");
        // CAN_BAUDRATE is an index into the bitRate list: index 3 gives 62500 and index 8 gives
        // 800000. The extended block repeats the rate at offset 4.
        QTest::newRow("bit rate 3") << 0 << QByteArray("<CAN_BAUDRATE>3</CAN_BAUDRATE>") << false << 0 << 4 << 62500u;
        QTest::newRow("bit rate 3 ext copy") << 0 << QByteArray("<CAN_BAUDRATE>3</CAN_BAUDRATE>") << true << 4 << 4 << 62500u;
        QTest::newRow("bit rate 8") << 27 << QByteArray("<CAN_BAUDRATE>8</CAN_BAUDRATE>") << false << 0 << 4 << 800000u;
        // A missing key and the out-of-range index 12 both fall back to 1000000, as bitRate(-1)
        // does.
        QTest::newRow("bit rate missing") << 0 << QByteArray() << false << 0 << 4 << 1000000u;
        QTest::newRow("bit rate 12") << 0 << QByteArray("<CAN_BAUDRATE>12</CAN_BAUDRATE>") << true << 0 << 4 << 1000000u;
        QTest::newRow("IP default") << 0 << QByteArray() << false << 40 << 4 << 0x0500A8C0u;
        // Without PROFINET_EN_GAT the gateway word is all ones even when PROFINET_GAT1 is given;
        // with it enabled, the word depends on PROFINET_GAT1.
        QTest::newRow("gateway off") << 0 << QByteArray("<PROFINET_GAT1>10</PROFINET_GAT1>") << true << 48 << 4 << 0xFFFFFFFFu;
        QTest::newRow("gateway on") << 27 << QByteArray("<PROFINET_EN_GAT>1</PROFINET_EN_GAT><PROFINET_GAT1>10</PROFINET_GAT1>")
                                    << false << 48 << 4 << 0x0100A80Au;
        // Ports 34964 and 10000 are replaced by the default 2000, while 10001 is kept, so only
        // ports above 10000, other than 34964 as shown, survive.
        QTest::newRow("port default") << 0 << QByteArray() << true << 104 << 2 << 2000u;
        QTest::newRow("port 34964") << 0 << QByteArray("<PROFINET_PORT>34964</PROFINET_PORT>") << false << 104 << 2 << 2000u;
        QTest::newRow("port 10000") << 27 << QByteArray("<PROFINET_PORT>10000</PROFINET_PORT>") << false << 104 << 2 << 2000u;
        QTest::newRow("port 10001") << 0 << QByteArray("<PROFINET_PORT>10001</PROFINET_PORT>") << false << 104 << 2 << 10001u;
        // Both options set the top byte over the constant 0x00000002: the replay tunnel adds
        // 0x02000000 and sending back CAN messages adds 0x01000000, giving 0x03000002.
        QTest::newRow("options both") << 0
                                      << QByteArray("<PROFINET_SEND_BACK_CAN_MESS>1</PROFINET_SEND_BACK_CAN_MESS>"
                                                    "<PROFINET_SEND_REPLAY_TUNNEL_PORT>1</PROFINET_SEND_REPLAY_TUNNEL_PORT>")
                                      << true << 96 << 4 << 0x03000002u;
        QTest::newRow("options one") << 27 << QByteArray("<PROFINET_SEND_REPLAY_TUNNEL_PORT>1</PROFINET_SEND_REPLAY_TUNNEL_PORT>")
                                     << false << 96 << 4 << 0x02000002u;
        QTest::newRow("sizes default") << 0 << QByteArray() << false << 116 << 4 << 1440u;
        QTest::newRow("output size") << 0 << QByteArray("<PROFINET_NB_OUT>64</PROFINET_NB_OUT>") << true << 120 << 4 << 64u;
        // A diagnostic address counts only when PROFINET_ENABLE_DIAGNOSTIC is 1. An enabled
        // address is stored plus one, so address 0 gives 1, and the extended block keeps it at 384
        // instead of 300.
        QTest::newRow("diagnostic off") << 0 << QByteArray("<PROFINET_DIAGNOSTIC_ADDRESS>5</PROFINET_DIAGNOSTIC_ADDRESS>")
                                        << false << 300 << 2 << 0u;
        QTest::newRow("diagnostic 0") << 0
                                      << QByteArray("<PROFINET_ENABLE_DIAGNOSTIC>1</PROFINET_ENABLE_DIAGNOSTIC>"
                                                    "<PROFINET_DIAGNOSTIC_ADDRESS>0</PROFINET_DIAGNOSTIC_ADDRESS>")
                                      << true << 384 << 2 << 1u;
        QTest::newRow("diagnostic, address missing")
            << 27 << QByteArray("<PROFINET_ENABLE_DIAGNOSTIC>1</PROFINET_ENABLE_DIAGNOSTIC>") << false << 300 << 2 << 0u;
        const QByteArray polls = "<PROFINET_ENABLE_MODBUS_POLLS>1</PROFINET_ENABLE_MODBUS_POLLS>"
                                 "<PROFINET_MODBUS_POLLS_ADDRESS>20</PROFINET_MODBUS_POLLS_ADDRESS>";
        // Modbus polls follow the same plus-one rule (address 20 gives 21) at 672 in the base
        // block and 1748 in the extended block. Type 27 ignores the polls and stores 0.
        QTest::newRow("polls type 0") << 0 << polls << false << 672 << 4 << 21u;
        QTest::newRow("polls type 0 ext") << 0 << polls << true << 1748 << 4 << 21u;
        QTest::newRow("polls type 27") << 27 << polls << false << 672 << 4 << 0u;
        QTest::newRow("131 keeps 255") << 0 << QByteArray() << false << 131 << 1 << 255u;
        QTest::newRow("option word") << 0 << QByteArray() << false << 58 << 2 << 0u;
    }
    void parGenKeys()
    {
        QFETCH(int, type);
        QFETCH(QByteArray, keys);
        QFETCH(bool, extended);
        QFETCH(int, offset);
        QFETCH(int, width);
        QFETCH(quint32, expected);
        QTemporaryDir dir;
        const CompileResult r = Compiler::compile(type, project(dir, {{"ParGen.xml", parGen(keys)}}));
        QVERIFY2(r.ok, qPrintable(r.message));
        // Type 27 has no extended block in its files; its fields are the base block's.
        const QByteArray block = extended ? fileOf(r, "bank3.bin") : fileOf(r, "bank1.bin");
        // Whichever block is checked, its checksum must still match after the keys changed it.
        QCOMPARE(field(block, offset, width), expected);
        QCOMPARE(field(block, 2044, 4), ParamBlock::checksum(block));
    }

    void stationName()
    {
        QTemporaryDir dir;
        const QByteArray name(40, 'n');
        const CompileResult r = Compiler::compile(0, project(dir, {{"ParGen.xml", parGen("<PROFINET_NAME_STA>" + name + "</PROFINET_NAME_STA>")}}));
        QVERIFY2(r.ok, qPrintable(r.message));
        // A 40-character station name is cut to 32 characters and followed by a zero byte, in the
        // base block at 680 and the extended block at 1012.
        QCOMPARE(fileOf(r, "bank1.bin").mid(680, 33), QByteArray(32, 'n') + QByteArray(1, '\0'));
        QCOMPARE(fileOf(r, "bank3.bin").mid(1012, 33), QByteArray(32, 'n') + QByteArray(1, '\0'));
        QTemporaryDir other;
        // A ParGen.xml without PROFINET_NAME_STA gives the name "devicename1".
        const CompileResult missing = Compiler::compile(27, project(other, {{"ParGen.xml", parGen("")}}));
        QCOMPARE(fileOf(missing, "bank1.bin").mid(680, 12), QByteArray("devicename1") + QByteArray(1, '\0'));
    }

    // A row the compile cannot read stops it, naming file, row and value; nothing is produced.
    void faultyRows_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<QString>("message");
        QTest::newRow("Cob_Id missing")
            << "CAN_Rec_Frames.xml" << recFrames("<row Type=\"x\" Dimension=\"1\" TimeOut=\"1\"/>")
            << "CAN_Rec_Frames.xml, section Receive_Frames, row 1: the attribute \"Cob_Id\" is missing.";
        // Rows are counted from 1 within their section, so the second row of the file is reported
        // as row 2.
        QTest::newRow("Dimension not an integer")
            << "CAN_Rec_Frames.xml" << recFrames(recRow("1", "", 1, 0) + "<row Cob_Id=\"2\" Dimension=\"two\" TimeOut=\"1\"/>")
            << "CAN_Rec_Frames.xml, section Receive_Frames, row 2: the attribute \"Dimension\" is not an integer: \"two\".";
        QTest::newRow("Dimension 9")
            << "CAN_Send_Frames.xml" << sendFrames(sendRow("1", 9, "On Timer", 1, "N"))
            << "CAN_Send_Frames.xml, section Send_Frames, row 1: the Dimension 9 is not a data length from 0 to 8.";
        // Timer_Send is required even for "On Data Change", although that send type stores no
        // timer.
        QTest::newRow("Timer_Send missing on data change")
            << "CAN_Send_Frames.xml"
            << sendFrames("<row Cob_Id=\"1\" Dimension=\"1\" Send_Type=\"On Data Change\"/>")
            << "CAN_Send_Frames.xml, section Send_Frames, row 1: the attribute \"Timer_Send\" is missing.";
        // An empty attribute is reported as not an integer, not as missing.
        QTest::newRow("TimeOut not an integer")
            << "CAN_Rec_Frames.xml" << recFrames("<row Cob_Id=\"1\" Dimension=\"1\" TimeOut=\"\"/>")
            << "CAN_Rec_Frames.xml, section Receive_Frames, row 1: the attribute \"TimeOut\" is not an integer: \"\".";
    }
    void faultyRows()
    {
        QFETCH(QString, file);
        QFETCH(QByteArray, content);
        QFETCH(QString, message);
        QTemporaryDir dir;
        const CompileResult r = Compiler::compile(0, project(dir, {{file, content}}));
        QVERIFY(!r.ok);
        // A failed compile returns no partial files.
        QVERIFY(r.files.isEmpty());
        QCOMPARE(r.message, message);
    }

    // A CAN_Rec_Info.xml position must lie inside the data area sized by PROFINET_NB_OUT, from 0
    // to size minus 1, or be 65535 for none. The frame has dimension 2, so only B1 and B2 are
    // read.
    void faultyPositions_data()
    {
        QTest::addColumn<QByteArray>("parGen");
        QTest::addColumn<QByteArray>("info");
        QTest::addColumn<QString>("message");  // empty: compiles
        const QByteArray size1440 = parGen("<PROFINET_NB_OUT>1440</PROFINET_NB_OUT>");
        QTest::newRow("B2 not an integer") << size1440 << QByteArray("<row B1=\"1\" B2=\"none\"/>")
                                           << "CAN_Rec_Info.xml, row 1: the attribute \"B2\" is not an integer: \"none\".";
        QTest::newRow("B2 missing") << size1440 << QByteArray("<row B1=\"1\"/>")
                                    << "CAN_Rec_Info.xml, row 1: the attribute \"B2\" is missing.";
        // B3 lies beyond the dimension of 2, so its text is never parsed.
        QTest::newRow("beyond Dimension not read") << size1440 << QByteArray("<row B1=\"1\" B2=\"2\" B3=\"junk\"/>") << QString();
        QTest::newRow("1439 of 1440") << size1440 << QByteArray("<row B1=\"1439\" B2=\"65535\"/>") << QString();
        // With a size of 1440, position 1440 is one past the end; the message prints the Cob_Id
        // "5" as the frame 0x5.
        QTest::newRow("1440 of 1440")
            << size1440 << QByteArray("<row B1=\"1440\" B2=\"0\"/>")
            << "CAN_Rec_Info.xml, row 1: byte 1 of the frame 0x5 goes to 1440, outside the data area of 1440 bytes (0 to "
               "1439, or 65535 for none).";
        QTest::newRow("negative") << size1440 << QByteArray("<row B1=\"0\" B2=\"-1\"/>")
                                  << "CAN_Rec_Info.xml, row 1: byte 2 of the frame 0x5 goes to -1, outside the data area "
                                     "of 1440 bytes (0 to 1439, or 65535 for none).";
        // Without ParGen.xml the reported data area is 1439 bytes, so 1439 is already outside it.
        QTest::newRow("without ParGen 1439 bytes")
            << QByteArray() << QByteArray("<row B1=\"1439\" B2=\"0\"/>")
            << "CAN_Rec_Info.xml, row 1: byte 1 of the frame 0x5 goes to 1439, outside the data area of 1439 bytes (0 to "
               "1438, or 65535 for none).";
    }
    void faultyPositions()
    {
        QFETCH(QByteArray, parGen);
        QFETCH(QByteArray, info);
        QFETCH(QString, message);
        QTemporaryDir dir;
        QList<QPair<QString, QByteArray>> files{{"CAN_Rec_Frames.xml", recFrames(recRow("5", "2.0A (11 bits)", 2, 0))},
                                                {"CAN_Rec_Info.xml", "<Receive_Frames_Info>" + info + "</Receive_Frames_Info>"}};
        // An empty parGen column means the project has no ParGen.xml at all.
        if (!parGen.isEmpty())
            files.append({"ParGen.xml", parGen});
        const CompileResult r = Compiler::compile(0, project(dir, files));
        if (message.isEmpty()) {
            QVERIFY2(r.ok, qPrintable(r.message));
        } else {
            QVERIFY(!r.ok);
            QCOMPARE(r.message, message);
        }
    }

    // At most 1024 records, receive frames first; an info file with fewer rows leaves -1.
    void capacity()
    {
        // 600 receive rows plus 600 send rows make 1200 frames, more than the table holds.
        QByteArray rec, send;
        for (int i = 0; i < 600; ++i) {
            rec += recRow(QByteArray::number(i), "2.0A (11 bits)", 1, 0);
            send += sendRow(QByteArray::number(i), 1, "On Timer", 5, "N");
        }
        QTemporaryDir dir;
        const CompileResult r = Compiler::compile(
            27, project(dir, {{"CAN_Rec_Frames.xml", recFrames(rec)},
                              {"CAN_Send_Frames.xml", sendFrames(send)},
                              {"CAN_Send_Info.xml", "<Send_Frames_Info><row B1=\"9\"/></Send_Frames_Info>"}}));
        QVERIFY2(r.ok, qPrintable(r.message));
        const QByteArray table = fileOf(r, "bank2.bin");
        // The table stops at 1024 records, and the count written at offset 112 is 1024.
        QCOMPARE(table.size(), 1024 * 32);
        QCOMPARE(field(fileOf(r, "bank1.bin"), 112, 4), 1024u);
        QCOMPARE(field(table, 599 * 32, 4), 599u);
        // Receive frames fill records 0 to 599; record 600 is the first send frame, whose Cob_Id
        // is "0".
        QCOMPARE(field(table, 600 * 32, 4), 0u);       // the first send frame
        QCOMPARE(field(table, 600 * 32 + 16, 2), 9u);  // gets the first send info row
        // The second send frame has no info row, so its B1 stays 0xFFFF.
        QCOMPARE(field(table, 601 * 32 + 16, 2), 0xFFFFu);
        // 1024 minus 600 leaves 424 send records, so the last one holds send frame 423 and frames
        // 424 to 599 are dropped.
        QCOMPARE(field(table, 1023 * 32, 4), 423u);
    }

    // The SNMP agent types append the trap table to bank1.bin and announce its lists.
    void snmpTypesCarryTheTrapTable()
    {
        QTemporaryDir dir;
        // The same folder is reused for both types; project() only rewrites nothing and keeps "P".
        for (int type : {15, 34}) {
            const CompileResult r = Compiler::compile(type, project(dir, {}));
            QVERIFY2(r.ok, qPrintable(r.message));
            const QByteArray bank1 = fileOf(r, "bank1.bin");
            // bank1.bin is the 2048-byte block followed by a 24576-byte table. The words at 424
            // and 428 are the same constants for both types, even with no project files.
            QCOMPARE(bank1.size(), 2048 + 24576);
            QCOMPARE(field(bank1, 424, 4), 0x68800u);
            QCOMPARE(field(bank1, 428, 4), 0x6B800u);
        }
    }

    // The SNMP agent's fields of types 15 and 34, in the base block only.
    void snmpAgentFields_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<QByteArray>("keys");
        QTest::addColumn<quint32>("flags");
        QTest::addColumn<QByteArray>("privacy");     // the first bytes at 524
        const QByteArray v3 = "<SNMP_VERSION3>1</SNMP_VERSION3><SNMP_VER3_SECURITY_LEVEL>AUTH PRIV</SNMP_VER3_SECURITY_LEVEL>"
                              "<SNMP_VER3_PRIVACY_MODE>AES</SNMP_VER3_PRIVACY_MODE><SNMP_VER3_PRIVACY_HEX>1</SNMP_VER3_PRIVACY_HEX>"
                              "<SNMP_VER3_PRIVACY>A1B2</SNMP_VER3_PRIVACY>";
        // Both type-and-mode rows set the same version 3 keys. With hexadecimal privacy, "A1B2" is
        // stored as the two bytes 0xA1 0xB2 followed by a zero.
        QTest::newRow("15 SHA, hexadecimal privacy")
            << 15 << v3 + "<SNMP_VER3_AUTHORITY_MODE>SHA</SNMP_VER3_AUTHORITY_MODE>" << 0x2B4u << QByteArray("\xA1\xB2\0", 3);
        QTest::newRow("34 MD5, hexadecimal privacy")
            << 34 << v3 + "<SNMP_VER3_AUTHORITY_MODE>MD5</SNMP_VER3_AUTHORITY_MODE>" << 0x274u << QByteArray("\xA1\xB2\0", 3);
        // Versions 1 and 2 alone give flags 0x003 and leave the privacy bytes zero.
        QTest::newRow("15 versions 1 and 2") << 15 << QByteArray("<SNMP_VERSION1>1</SNMP_VERSION1><SNMP_VERSION2>1</SNMP_VERSION2>")
                                             << 0x003u << QByteArray(3, '\0');
    }
    void snmpAgentFields()
    {
        QFETCH(int, type);
        QFETCH(QByteArray, keys);
        QFETCH(quint32, flags);
        QFETCH(QByteArray, privacy);
        QTemporaryDir dir;
        const QByteArray texts = "<SNMP_Contact>ops</SNMP_Contact><SNMP_Location>hall 2</SNMP_Location>";
        const CompileResult r = Compiler::compile(type, project(dir, {{"ParGen.xml", parGen(keys + texts)}}));
        QVERIFY2(r.ok, qPrintable(r.message));
        const QByteArray base = fileOf(r, "bank1.bin");
        QCOMPARE(field(base, 432, 4), flags);
        QCOMPARE(base.mid(524, 3), privacy);
        // The agent's name falls back to "devicename1". Contact and location are stored as
        // zero-ended text at 456 and 472.
        QCOMPARE(base.mid(440, 12), QByteArray("devicename1") + QByteArray(1, '\0'));
        QCOMPARE(base.mid(456, 4), QByteArray("ops") + QByteArray(1, '\0'));
        QCOMPARE(base.mid(472, 7), QByteArray("hall 2") + QByteArray(1, '\0'));
        // Only the first 2048 bytes are covered by the checksum; the appended table is outside it.
        QCOMPARE(field(base, 2044, 4), ParamBlock::checksum(base.left(2048)));
    }

    void bitRateList()
    {
        // The ten indexes 0 to 9 give these rates, and index 3 matches the 62500 expected in
        // parGenKeys.
        const quint32 expected[] = {10000, 20000, 50000, 62500, 100000, 125000, 250000, 500000, 800000, 1000000};
        for (int i = 0; i < 10; ++i)
            QCOMPARE(CanCompileRule::bitRate(i), expected[i]);
        // A negative index falls back to the highest rate, 1000000.
        QCOMPARE(CanCompileRule::bitRate(-1), 1000000u);
    }
};

QTEST_GUILESS_MAIN(TestCompilerCan)
#include "tst_compiler_can.moc"
