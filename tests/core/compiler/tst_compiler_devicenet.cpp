/*
 * Checks what the compiler produces for converter type 1: a single 16384-byte bank.bin built from
 * DeviceNet project files. Small helpers build the XML text of the network file and of the offset
 * file. The network file has one row per slave with ID, NB_IN and NB_OUT. The offset file has one
 * Nodo_DNET per slave, listing where each input and output byte lands in the PROFINET area.
 * project() puts these into a temporary folder and compileBank() compiles it. The tests then read
 * the bank at fixed places: the slave table from 0, the input map from 2048, the output map from
 * 8192 and the parameter block from 14336, whose last four bytes hold its checksum.
 */
#include <QDir>
#include <QTemporaryDir>
#include <QTest>

#include "core/compiler/Compiler.h"
#include "core/compiler/ImageBytes.h"
#include "core/compiler/ParamBlock.h"
#include "support/CompileTestSupport.h"
#include "support/TestSupport.h"

using namespace CompileTestSupport;

namespace {

constexpr int kBase = 14336;     // the base block follows the DeviceNet tables in bank.bin
// Each map holds 1536 four-byte entries, 6144 bytes, so inputs span 2048 to 8192 and outputs 8192
// to 14336.
constexpr int kInputMap = 2048;
constexpr int kOutputMap = 8192;

QByteArray net(const QByteArray &rows)
{
    return "<DNET_Net>" + rows + "</DNET_Net>";
}

// extra is pasted in raw, so it must be complete attribute text; numbers go in as decimal text,
// negative ones included, which the refusals use.
QByteArray row(int id, int in, int out, const QByteArray &extra = {})
{
    return "<row ID=\"" + QByteArray::number(id) + "\" NB_IN=\"" + QByteArray::number(in) + "\" NB_OUT=\""
           + QByteArray::number(out) + "\" " + extra + "/>";
}

// One node: the offsets of its input and output bytes ("None" or a number).
QByteArray node(const QList<QByteArray> &in, const QList<QByteArray> &out)
{
    // Offsets are written verbatim with an empty Mnemonic; an empty list still gives an empty
    // ByteIN or ByteOUT element, which is not the same as a missing one.
    QByteArray n = "<Nodo_DNET><ByteIN>";
    for (const QByteArray &o : in)
        n += "<row Offset=\"" + o + "\" Mnemonic=\"\"/>";
    n += "</ByteIN><ByteOUT>";
    for (const QByteArray &o : out)
        n += "<row Offset=\"" + o + "\" Mnemonic=\"\"/>";
    return n + "</ByteOUT></Nodo_DNET>";
}

QByteArray offsets(const QByteArray &nodes)
{
    return "<Define_Offset>" + nodes + "</Define_Offset>";
}

QByteArray compileBank(const QString &folder)
{
    // Type 1 must give exactly one file named bank.bin; anything else logs the compiler's message
    // and returns an empty array, so the caller's size check fails instead of reading past the
    // end.
    const CompileResult r = Compiler::compile(1, folder);
    if (!r.ok || r.files.size() != 1 || r.files.first().name != QLatin1String("bank.bin")) {
        qWarning("%s", qPrintable(r.message));
        return {};
    }
    return r.files.first().bytes;
}

} // namespace

class TestCompilerDeviceNet : public QObject {
    Q_OBJECT
private slots:
    void emptyProject()
    {
        QTemporaryDir dir;
        const QByteArray bank = compileBank(project(dir, {}));
        // With no slaves the 2048-byte slave table is all zero, and both maps (12288 bytes from
        // 2048 to 14336) are 0xFF, the byte the maps also use as their terminator.
        QCOMPARE(bank.size(), 16384);
        QCOMPARE(bank.left(2048), QByteArray(2048, '\0'));
        QCOMPARE(bank.mid(2048, 12288), QByteArray(12288, char(0xFF)));
        const QByteArray base = bank.mid(kBase);
        // Offsets 124, 136 and 140 count the slaves, the input map entries and the output map
        // entries.
        QCOMPARE(ImageBytes::get32(base, 124), 0u);
        QCOMPARE(ImageBytes::get32(base, 136), 0u);
        QCOMPARE(ImageBytes::get32(base, 140), 0u);
        // Without ParGen.xml the constants are written and every other field keeps its reset value.
        QCOMPARE(ImageBytes::get32(base, 0), 125000u);
        QCOMPARE(ImageBytes::get16(base, 52), 5000u);
        QCOMPARE(ImageBytes::get16(base, 58), 0u);
        QCOMPARE(ImageBytes::get32(base, 96), 0u);
        QCOMPARE(ImageBytes::get16(base, 104), 0u);
        // Zero here, but 1438 as soon as ParGen.xml exists.
        QCOMPARE(ImageBytes::get32(base, 116), 0u);
        QCOMPARE(ImageBytes::get8(base, 131), 255u);
        QCOMPARE(ImageBytes::get32(base, 212), 0x65000u);
        QCOMPARE(ImageBytes::get32(base, 216), 0x66800u);
        QCOMPARE(ImageBytes::get32(base, 220), 0x64800u);
        QCOMPARE(base.mid(680, 32), QByteArray(32, '\0'));
        // The stored checksum at 2044 must match ParamBlock::checksum of the whole block.
        QCOMPARE(ImageBytes::get32(base, 2044), ParamBlock::checksum(base));
    }

    // Two slaves with their maps, worked out by hand.
    void nodesAndMaps()
    {
        QTemporaryDir dir;
        const QString folder = project(
            dir, {{"DNETM_Net.xml", net(row(3, 4, 1, "Reset_DeviceNet=\" y \" Reset_PROFINET=\"N\"")
                                        + row(5, 2, 3, "Reset_PROFINET=\"Y\""))},
                  // Slave 3: inputs 0 -> 7, 1 None, 2 -> 7 again, 3 -> 8, one row too many; output 0 -> 0.
                  // Slave 5: inputs None, 1 -> 100 (two rows only, the node has 2); outputs 0 -> 1, 2 -> 1437.
                  {"DNETM_DefOff.xml", offsets(node({"7", "None", "7", "8", "9"}, {"0"})
                                               + node({"None", "100"}, {"1", "None", "1437"})
                                               + node({"5"}, {"5"}))}});
        const QByteArray bank = compileBank(folder);
        QCOMPARE(bank.size(), 16384);
        // Each slave takes a 16-byte record in row order: ID as 32 bits, NB_IN and NB_OUT as 16
        // bits, then 16-bit fields. Slave 3's " y " reads as a set Reset_DeviceNet flag (1 at byte
        // 10) and its "N" leaves the PROFINET flag clear.
        QCOMPARE(bank.left(16).toHex(), QByteArray("03000000" "04000100" "0000" "0100" "0000" "0000"));
        // Slave 5's Reset_PROFINET Y gives 2 at byte 10. It starts at input 4 and output 1, right
        // after slave 3's 4 input bytes and 1 output byte.
        QCOMPARE(bank.mid(16, 16).toHex(), QByteArray("05000000" "02000300" "0000" "0200" "0400" "0100"));
        // Only two network rows exist, so the third node in the offset file is not used and the
        // rest of the table stays zero.
        QCOMPARE(bank.mid(32, 2016), QByteArray(2016, '\0'));
        // Input map: 3072+0 -> 7, 3072+2 -> 7, 3072+3 -> 8, then 5120+1 -> 100; no gap for "None".
        QCOMPARE(bank.mid(kInputMap, 20).toHex(), QByteArray("000c0700" "020c0700" "030c0800" "01146400" "ffffffff"));
        // Output entries: key 3072 (slave 3 byte 0) to 0, key 5120 to 1, key 5122 to 0x059D =
        // 1437. Slave 5's "None" byte leaves no entry.
        QCOMPARE(bank.mid(kOutputMap, 16).toHex(), QByteArray("000c0000" "00140100" "02149d05" "ffffffff"));
        const QByteArray base = bank.mid(kBase);
        // Four input entries, because slave 3's fifth ByteIN row is ignored: its NB_IN is 4.
        QCOMPARE(ImageBytes::get32(base, 124), 2u);
        QCOMPARE(ImageBytes::get32(base, 136), 4u);
        QCOMPARE(ImageBytes::get32(base, 140), 3u);
        QCOMPARE(ImageBytes::get32(base, 2044), ParamBlock::checksum(base));
        // Compiling twice gives the same bytes.
        QCOMPARE(compileBank(folder), bank);
    }

    // Slave ID 5, input byte 2 at PROFINET offset 100: the entry 02 14 64 00.
    void entryBytes()
    {
        QTemporaryDir dir;
        const QByteArray bank = compileBank(project(dir, {{"DNETM_Net.xml", net(row(5, 3, 0))},
                                                          {"DNETM_DefOff.xml", offsets(node({"None", "None", "100"}, {}))}}));
        // Key 5*1024 + 2 = 5122 = 0x1402 goes low byte first as 02 14, then offset 100 = 0x0064 as
        // 64 00, then the FF terminator.
        QCOMPARE(bank.mid(kInputMap, 8).toHex(), QByteArray("02146400ffffffff"));
    }

    void baseFields_data()
    {
        QTest::addColumn<QByteArray>("keys");
        QTest::addColumn<int>("offset");
        QTest::addColumn<int>("width");
        QTest::addColumn<quint32>("expected");
        // Each row puts keys inside Par_Gen and names the block offset and width (1, 2 or 4 bytes)
        // to read back.
        QTest::newRow("bit rate 0") << QByteArray("<DNETM_BAUDRATE>0</DNETM_BAUDRATE>") << 0 << 4 << 125000u;
        QTest::newRow("bit rate 1") << QByteArray("<DNETM_BAUDRATE>1</DNETM_BAUDRATE>") << 0 << 4 << 250000u;
        QTest::newRow("bit rate 5") << QByteArray("<DNETM_BAUDRATE>5</DNETM_BAUDRATE>") << 0 << 4 << 500000u;
        QTest::newRow("bit rate missing") << QByteArray() << 0 << 4 << 500000u;
        // The 1438 default matches the offset range 0 to 1437 that the refusals report.
        QTest::newRow("sizes default") << QByteArray() << 116 << 4 << 1438u;
        QTest::newRow("output size") << QByteArray("<PROFINET_NB_OUT>200</PROFINET_NB_OUT>") << 120 << 4 << 200u;
        QTest::newRow("MAC ID") << QByteArray("<DNETM_ID_DEV>17</DNETM_ID_DEV>") << 128 << 1 << 17u;
        QTest::newRow("MAC ID default") << QByteArray() << 128 << 1 << 0u;
        // The address is ignored while diagnostics are not enabled.
        QTest::newRow("diagnostic off") << QByteArray("<PROFINET_DIAGNOSTIC_ADDRESS>9</PROFINET_DIAGNOSTIC_ADDRESS>")
                                        << 300 << 2 << 0u;
        // Once enabled, an address of 0 reads back as 1.
        QTest::newRow("diagnostic on")
            << QByteArray("<PROFINET_ENABLE_DIAGNOSTIC>1</PROFINET_ENABLE_DIAGNOSTIC>"
                          "<PROFINET_DIAGNOSTIC_ADDRESS>0</PROFINET_DIAGNOSTIC_ADDRESS>")
            << 300 << 2 << 1u;
        // Only IP1 is given: its 10 (0x0A) lands in the lowest byte, and the other three bytes
        // keep values this row does not set.
        QTest::newRow("IP") << QByteArray("<PROFINET_IP1>10</PROFINET_IP1>") << 40 << 4 << 0x0500A80Au;
        QTest::newRow("gateway off") << QByteArray() << 48 << 4 << 0xFFFFFFFFu;
        // The port key is read past: offset 104 stays 0.
        QTest::newRow("port keeps its reset value") << QByteArray("<PROFINET_PORT>2000</PROFINET_PORT>") << 104 << 2 << 0u;
        QTest::newRow("node reaction keeps its reset value")
            << QByteArray("<PROFINET_ENABLE_DIAGNOSTIC>1</PROFINET_ENABLE_DIAGNOSTIC>"
                          "<PROFINET_WHEN_NODE_IS_NOT_PRESENT>3</PROFINET_WHEN_NODE_IS_NOT_PRESENT>")
            << 131 << 1 << 255u;
        QTest::newRow("application port") << QByteArray() << 52 << 2 << 5000u;
        QTest::newRow("mode bytes") << QByteArray() << 96 << 4 << 0u;
    }

    void baseFields()
    {
        QFETCH(QByteArray, keys);
        QFETCH(int, offset);
        QFETCH(int, width);
        QFETCH(quint32, expected);
        QTemporaryDir dir;
        const QByteArray bank = compileBank(project(dir, {{"ParGen.xml", "<Par_Gen>" + keys + "</Par_Gen>"}}));
        QCOMPARE(bank.size(), 16384);
        const QByteArray base = bank.mid(kBase);
        // Any width other than 1 or 2 reads 32 bits.
        const quint32 v = width == 1 ? ImageBytes::get8(base, offset)
                        : width == 2 ? ImageBytes::get16(base, offset)
                                     : ImageBytes::get32(base, offset);
        QCOMPARE(v, expected);
        QCOMPARE(ImageBytes::get32(base, 2044), ParamBlock::checksum(base));
    }

    void stationName()
    {
        QTemporaryDir dir;
        const QByteArray bank = compileBank(project(dir, {{"ParGen.xml", "<Par_Gen/>"}}));
        // "devicename1" is 11 bytes, and 21 zero bytes fill the 32-byte field.
        QCOMPARE(bank.mid(kBase + 680, 32), QByteArray("devicename1") + QByteArray(21, '\0'));
    }

    // Each refusal names what is wrong, and no bank file comes out of it.
    void refusals_data()
    {
        QTest::addColumn<QByteArray>("parGen");
        QTest::addColumn<QByteArray>("network");
        QTest::addColumn<QByteArray>("offsetFile");
        QTest::addColumn<QString>("message");
        // An empty value makes refusals() leave that file out of the project.
        const QByteArray none;
        // Rows are counted from 1, so the second row is named.
        QTest::newRow("ID 64") << none << net(row(1, 0, 0) + row(64, 0, 0)) << none
                               << "DNETM_Net.xml: Error in row 2!! ID must be 0 or 63";
        QTest::newRow("NB_IN -1") << none << net(row(1, -1, 0)) << none
                                  << "DNETM_Net.xml: Error in row 1!! Number Byte IN must be 0 or 65535";
        QTest::newRow("NB_OUT 65536") << none << net(row(1, 0, 65536)) << none
                                      << "DNETM_Net.xml: Error in row 1!! Number Byte OUT must be 0 or 65535";
        QTest::newRow("ID not an integer") << none << net("<row ID=\"x\" NB_IN=\"1\" NB_OUT=\"1\"/>") << none
                                           << "DNETM_Net.xml, row 1: the attribute \"ID\" is not an integer: \"x\".";
        QTest::newRow("NB_OUT missing") << none << net("<row ID=\"1\" NB_IN=\"1\"/>") << none
                                        << "DNETM_Net.xml, row 1: the attribute \"NB_OUT\" is missing.";
        // Row 2 starts at 65535 and is accepted; row 3 would start at 65535 + 1 = 65536.
        QTest::newRow("start beyond 65535")
            << none << net(row(1, 65535, 0) + row(2, 1, 0) + row(3, 1, 0)) << none
            << "DNETM_Net.xml, row 3: the slave would start at input position 65536 of the gathered data; the device "
               "counts positions up to 65535 only.";
        // ByteIN is present but empty; only the missing ByteOUT is refused.
        QTest::newRow("node without ByteOUT")
            << none << net(row(1, 1, 0)) << offsets("<Nodo_DNET><ByteIN/></Nodo_DNET>")
            << "DNETM_DefOff.xml, node 1: the element \"ByteOUT\" is missing.";
        // Even without ParGen.xml, inputs are checked against the range 0 to 1437.
        QTest::newRow("offset at the default size")
            << none << net(row(4, 1, 0)) << offsets(node({"1438"}, {}))
            << "DNETM_DefOff.xml: Error in ByteIN! The offset 1438 of byte 0 of the slave ID = 4 is outside the PROFINET "
               "array (0 to 1437).";
        // PROFINET_NB_OUT 16 narrows the output range to 0 to 15, so offset 16 is refused.
        QTest::newRow("offset beyond a smaller area")
            << QByteArray("<Par_Gen><PROFINET_NB_OUT>16</PROFINET_NB_OUT></Par_Gen>") << net(row(4, 0, 1))
            << offsets(node({}, {"16"}))
            << "DNETM_DefOff.xml: Error in ByteOUT! The offset 16 of byte 0 of the slave ID = 4 is outside the PROFINET "
               "array (0 to 15).";
    }

    void refusals()
    {
        QFETCH(QByteArray, parGen);
        QFETCH(QByteArray, network);
        QFETCH(QByteArray, offsetFile);
        QFETCH(QString, message);
        // The network file is always written; the other two only when given.
        QList<QPair<QString, QByteArray>> files{{"DNETM_Net.xml", network}};
        if (!parGen.isEmpty())
            files.append({"ParGen.xml", parGen});
        if (!offsetFile.isEmpty())
            files.append({"DNETM_DefOff.xml", offsetFile});
        QTemporaryDir dir;
        const CompileResult r = Compiler::compile(1, project(dir, files));
        QVERIFY(!r.ok);
        QVERIFY(r.files.isEmpty());
        QCOMPARE(r.message, message);
    }

    // A byte numbered 1024 or more has a key of the next MAC ID: placing it is refused,
    // leaving it "None" is fine; nodes beyond the network rows are not read.
    void keyLimit()
    {
        QList<QByteArray> in(1100, "None");
        // Byte 1023 of slave 2 has key 2*1024 + 1023 = 3071 = 0x0BFF, stored as ff 0b with offset
        // 3.
        in[1023] = "3";
        QTemporaryDir dir;
        const QString folder = project(dir, {{"DNETM_Net.xml", net(row(2, 1100, 0))},
                                             {"DNETM_DefOff.xml", offsets(node(in, {}) + "<Nodo_DNET/>")}});
        // The trailing <Nodo_DNET/> lacks ByteOUT and would be refused if read, so success shows
        // that nodes beyond the network rows are skipped.
        QCOMPARE(compileBank(folder).mid(kInputMap, 8).toHex(), QByteArray("ff0b0300ffffffff"));
        // Byte 1024 of slave 2 would have key 3072, the same as byte 0 of slave 3.
        in[1024] = "4";
        // The trailing empty node is dropped, so only the key limit can cause the refusal.
        TestSupport::writeFile(folder + "/DNETM_DefOff.xml", offsets(node(in, {})));
        const CompileResult r = Compiler::compile(1, folder);
        QVERIFY(!r.ok);
        QVERIFY2(r.message.contains("The byte 1024 of the slave ID = 2 cannot be placed"), qPrintable(r.message));
    }

    // 1536 entries fill a map exactly; one more is refused rather than dropped.
    void mapCapacity()
    {
        QByteArray rows;
        QByteArray nodes;
        // 64 IDs, 0 to 63, with 24 input and 24 output bytes each, give 64*24 = 1536 entries per
        // map.
        for (int id = 0; id < 64; ++id) {
            rows += row(id, 24, 24);
            QList<QByteArray> in, out;
            for (int b = 0; b < 24; ++b) {
                // The highest offset is 63*22 + 21 = 1407; bytes 22 and 23 repeat the offsets of
                // bytes 0 and 1.
                in.append(QByteArray::number(id * 22 + b % 22));
                // For bytes 22 and 23 the offset becomes 1400 + b%22, so 1400 or 1401 for every
                // slave; the other output bytes match the inputs.
                out.append(QByteArray::number(id * 22 + b % 22 + (b >= 22 ? 1400 - id * 22 : 0)));
            }
            nodes += node(in, out);
        }
        QTemporaryDir dir;
        const QString folder = project(dir, {{"DNETM_Net.xml", net(rows)}, {"DNETM_DefOff.xml", offsets(nodes)}});
        const QByteArray bank = compileBank(folder);
        QCOMPARE(bank.size(), 16384);
        QCOMPARE(ImageBytes::get32(bank, kBase + 136), 1536u);
        QCOMPARE(ImageBytes::get32(bank, kBase + 140), 1536u);
        // The last output entry is slave 63 byte 23: key 63*1024 + 23 = 64535 = 0xFC17, to offset
        // 1401 = 0x0579.
        QCOMPARE(bank.mid(kOutputMap + 1535 * 4, 4).toHex(), QByteArray("17fc7905"));

        // replace() edits rows in place, so slave 63 now declares 25 input bytes.
        TestSupport::writeFile(folder + "/DNETM_Net.xml", net(rows.replace(row(63, 24, 24), row(63, 25, 24))));
        // Only slave 63's ByteOUT starts at 1386 = 63*22, so the extra input row goes to that node
        // alone, giving 1537 input entries.
        TestSupport::writeFile(folder + "/DNETM_DefOff.xml",
                               offsets(nodes.replace("</ByteIN><ByteOUT><row Offset=\"1386\"",
                                                     "<row Offset=\"0\" Mnemonic=\"\"/></ByteIN><ByteOUT><row Offset=\"1386\"")));
        const CompileResult r = Compiler::compile(1, folder);
        QVERIFY(!r.ok);
        QVERIFY2(r.message.contains("More than 1536 bytes"), qPrintable(r.message));
    }
};

QTEST_GUILESS_MAIN(TestCompilerDeviceNet)
#include "tst_compiler_devicenet.moc"
