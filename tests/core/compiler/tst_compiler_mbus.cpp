/*
 * Checks M-Bus compilation for types 10 and 21. Each test writes M_Bus.xml, and optionally
 * ParGen.xml and SNMP_Trap.xml, compiles, and reads fields from bank.bin, bank1.bin, bank2.bin and
 * bank3.bin. bank2.bin holds the network image: a 0xC0 byte, a header of two 32-bit offsets,
 * 23-byte node records, variable records of 26 bytes (27 for type 21), reversed VIF texts and a
 * trailer. bank.bin is a 2048-byte block followed by the same image with its file offsets raised
 * by 2048. bank1.bin is a second block, and bank3.bin holds type 21's 48-byte SNMP entries or its
 * trap table.
 */
#include <QDir>
#include <QTemporaryDir>
#include <QTest>

#include "core/compiler/Compiler.h"
#include "core/compiler/ImageBytes.h"
#include "core/compiler/ParamBlock.h"
#include "support/TestSupport.h"

namespace {

// The keys the general parameters window always writes for the M-Bus gateways.
const QByteArray kMeterKeys = "<Meter_Baud>3</Meter_Baud><Meter_Par>0</Meter_Par><Meter_Req_Delay>100</Meter_Req_Delay>";

// The version comment follows the root element as in a saved network file.
QByteArray network(const QByteArray &nodes)
{
    return "<M-Bus_Network>" + nodes + "</M-Bus_Network>\n<!--SW_VERSION = 1.310-->\n";
}

// An enabled variable of type 0 and function 0 unless `attrs` gives them.
QByteArray var(const QByteArray &attrs)
{
    // Defaults are added only when attrs lacks them; the check is a plain substring test on
    // "Type=" and "Fun_Field=".
    QByteArray v = "<Variabile Enable=\"1\" ";
    if (!attrs.contains("Type="))
        v += "Type=\"0\" ";
    if (!attrs.contains("Fun_Field="))
        v += "Fun_Field=\"0\" ";
    return v + attrs + "/>";
}

// One node with a 16-bit and a 32-bit value and its status byte.
const QByteArray kExampleNode = "<Nodo Enable_Node=\"1\" ID_Primary=\"5\" Node_State=\"1\">" + var("Dim=\"1\"")
                                + var("Dim=\"2\"") + "</Nodo>";

// file() returns an empty array for a name the compile did not produce.
struct Bank {
    bool ok = false;
    QString message;
    QMap<QString, QByteArray> files;
    QByteArray file(const char *name) const { return files.value(QLatin1String(name)); }
};

// A null mbus or trap writes no file. A null parGen writes no ParGen.xml, while a pointer to an
// empty array writes a Par_Gen root with no keys.
Bank compile(int type, const QByteArray &mbus, const QByteArray *parGen, const QByteArray &trap = QByteArray())
{
    QTemporaryDir dir;
    if (!mbus.isNull())
        TestSupport::writeFile(dir.filePath("M_Bus.xml"), mbus);
    if (parGen)
        TestSupport::writeFile(dir.filePath("ParGen.xml"), "<Par_Gen>" + *parGen + "</Par_Gen>\n");
    if (!trap.isNull())
        TestSupport::writeFile(dir.filePath("SNMP_Trap.xml"), trap);
    const CompileResult r = Compiler::compile(type, dir.path());
    Bank b;
    b.ok = r.ok;
    b.message = r.message;
    for (const BankImage &image : r.files)
        b.files.insert(image.name, image.bytes);
    return b;
}

// Values are little-endian: the bytes 09 08 00 00 read as 0x809 = 2057.
quint32 stored32(const QByteArray &bytes, int offset) { return ImageBytes::get32(bytes, offset); }
quint32 stored16(const QByteArray &bytes, int offset) { return ImageBytes::get16(bytes, offset); }
quint32 stored8(const QByteArray &bytes, int offset) { return ImageBytes::get8(bytes, offset); }

// bank2.bin: the image starts at 1; its trailer sits where the header's second field points.
int trailerAt(const QByteArray &bank2) { return int(stored32(bank2, 5)); }

} // namespace

class TestCompilerMBus : public QObject {
    Q_OBJECT
private slots:
    // The rows differ in the checksums of both blocks and in the table addresses at 768 and 772,
    // which are nonzero only for type 21.
    void emptyProject_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<quint32>("firstSum");
        QTest::addColumn<quint32>("secondSum");
        QTest::addColumn<quint32>("tableAddress");
        QTest::newRow("PROFINET / M-Bus") << 10 << 3496u << 4564u << 0u;
        QTest::newRow("M-Bus / SNMP agent") << 21 << 3560u << 4612u << 0x80000u;
    }
    void emptyProject()
    {
        QFETCH(int, type);
        QFETCH(quint32, firstSum);
        QFETCH(quint32, secondSum);
        QFETCH(quint32, tableAddress);
        // Neither M_Bus.xml nor ParGen.xml is written.
        const Bank b = compile(type, QByteArray(), nullptr);
        QVERIFY2(b.ok, qPrintable(b.message));
        // With no nodes the image is the 0xC0 byte and two header fields that both hold 9, the
        // image's own length.
        QCOMPARE(b.file("bank2.bin").toHex(' '), QByteArray("c0 09 00 00 00 09 00 00 00"));
        const QByteArray bank = b.file("bank.bin");
        QCOMPARE(bank.size(), 2057);
        // 2048 + 9 = 2057 bytes; the appended copy holds 9 + 2048 = 0x809 in both header fields.
        QCOMPARE(bank.mid(2048), QByteArray::fromHex("c0" "09080000" "09080000"));
        QCOMPARE(stored32(bank, 2044), firstSum);
        // The checksum covers only the first 2048 bytes, not the appended image.
        QCOMPARE(ParamBlock::checksum(bank.left(2048)), firstSum);
        const QByteArray second = b.file("bank1.bin");
        QCOMPARE(second.size(), 2048);
        QCOMPARE(stored32(second, 2044), secondSum);
        QCOMPARE(stored32(second, 768), tableAddress);
        QCOMPARE(stored32(second, 772), tableAddress);
        // bank3.bin is produced even when empty.
        QVERIFY(b.files.contains("bank3.bin"));
        QCOMPARE(b.file("bank3.bin").size(), 0);
    }

    // One node of two values, type 10: 192, header, one node record, two variable records,
    // the trailer.
    void workedExample()
    {
        // The general parameters of a new project, with 2400 baud and even parity.
        const QByteArray keys =
            "<PROFINET_IP1>192</PROFINET_IP1><PROFINET_IP2>168</PROFINET_IP2><PROFINET_IP3>0</PROFINET_IP3>"
            "<PROFINET_IP4>5</PROFINET_IP4><PROFINET_SM1>255</PROFINET_SM1><PROFINET_SM2>255</PROFINET_SM2>"
            "<PROFINET_SM3>255</PROFINET_SM3><PROFINET_SM4>0</PROFINET_SM4><PROFINET_GAT1>192</PROFINET_GAT1>"
            "<PROFINET_GAT2>168</PROFINET_GAT2><PROFINET_GAT3>0</PROFINET_GAT3><PROFINET_GAT4>1</PROFINET_GAT4>"
            "<PROFINET_EN_GAT>0</PROFINET_EN_GAT><PROFINET_PORT>34964</PROFINET_PORT>"
            "<PROFINET_NAME_STA>devicename1</PROFINET_NAME_STA><PROFINET_NB_OUT>1439</PROFINET_NB_OUT>"
            "<PROFINET_AUTO_CALC_BYTE>0</PROFINET_AUTO_CALC_BYTE><Working_mode>0</Working_mode>"
            "<Meter_Baud>3</Meter_Baud><Meter_Par>1</Meter_Par><Meter_Req_Delay>100</Meter_Req_Delay>"
            "<Meter_NS_Error_Code>0</Meter_NS_Error_Code>";
        const Bank b = compile(10, network(kExampleNode), &keys);
        QVERIFY2(b.ok, qPrintable(b.message));
        const QByteArray bank2 = b.file("bank2.bin");
        // 9 header bytes + 23 node bytes + 2 * 26 variable bytes = 84, where the trailer starts; a
        // 26-byte trailer makes 110.
        QCOMPARE(bank2.size(), 110);
        QCOMPARE(stored32(bank2, 1), 9u);
        QCOMPARE(stored32(bank2, 5), 84u);
        QCOMPARE(stored32(bank2, 9 + 7), 32u);     // the node's first variable record
        QCOMPARE(stored16(bank2, 9 + 5), 2u);      // its variable count
        QCOMPARE(stored16(bank2, 9 + 14), 0u);     // status byte at 0
        // Variable records follow the node record at 9 + 23 = 32, each 26 bytes for type 10.
        const int var1 = 32, var2 = 32 + 26;
        QCOMPARE(stored16(bank2, var1 + 3), 1u);   // first value at 1, two bytes
        QCOMPARE(stored16(bank2, var1 + 6), 3u);
        QCOMPARE(stored8(bank2, var1 + 2), 2u);    // data field code of "16"
        QCOMPARE(stored16(bank2, var2 + 3), 3u);   // second value at 3, four bytes
        QCOMPARE(stored16(bank2, var2 + 6), 7u);
        QCOMPARE(stored8(bank2, var2 + 2), 4u);
        QCOMPARE(stored32(bank2, var1 + 21), 84u); // no text: the offset where one would start
        QCOMPARE(stored8(bank2, 84 + 23), 1u);     // trailer: one compiled node
        // The trailer holds PROFINET_PORT at 13 and PROFINET_NB_OUT at 15.
        QCOMPARE(stored16(bank2, 84 + 13), 34964u);
        QCOMPARE(stored16(bank2, 84 + 15), 1439u);

        const QByteArray bank = b.file("bank.bin");
        // 2048 + 110 = 2158. The header fields become 9 + 2048 = 2057 and 84 + 2048 = 2132, and
        // the node's variable pointer becomes 32 + 2048 = 2080.
        QCOMPARE(bank.size(), 2158);
        QCOMPARE(stored32(bank, 2049), 2057u);
        QCOMPARE(stored32(bank, 2053), 2132u);
        QCOMPARE(stored32(bank, 2057 + 7), 2080u);
        // The two copies differ only in the file offsets they hold.
        QCOMPARE(bank.mid(2048 + 2057 - 2048 + 23, 20), bank2.mid(9 + 23, 20));
        QCOMPARE(bank.mid(2132), bank2.mid(84));
        QCOMPARE(ParamBlock::checksum(bank.left(2048)), stored32(bank, 2044));
        // Fixed checksums for this key set; any change to a block's layout or defaults changes
        // them.
        QCOMPARE(stored32(bank, 2044), 4950u);
        QCOMPARE(ParamBlock::checksum(b.file("bank1.bin")), stored32(b.file("bank1.bin"), 2044));
        QCOMPARE(stored32(b.file("bank1.bin"), 2044), 6423u);
    }

    void twiceGivesTheSameBytes()
    {
        const QByteArray keys = kMeterKeys;
        const Bank a = compile(10, network(kExampleNode), &keys);
        const Bank b = compile(10, network(kExampleNode), &keys);
        QVERIFY(a.ok);
        // Comparing the maps covers every file name and every byte.
        QCOMPARE(a.files, b.files);
    }

    // Fields of the first variable record (bank2.bin offset 32, one node) for one attribute.
    void variableRecord_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<QByteArray>("attrs");
        QTest::addColumn<int>("offset");
        QTest::addColumn<QByteArray>("expected");
        const QByteArray d = "Dim=\"1\" ";
        // Fun_Field 1 and 2 swap when stored; 0 and 3 stay as they are.
        QTest::newRow("function 0 unchanged") << 10 << d + "Fun_Field=\"0\"" << 1 << QByteArray::fromHex("00");
        QTest::newRow("function 1 stored as 2") << 10 << d + "Fun_Field=\"1\"" << 1 << QByteArray::fromHex("02");
        QTest::newRow("function 2 stored as 1") << 10 << d + "Fun_Field=\"2\"" << 1 << QByteArray::fromHex("01");
        QTest::newRow("function 3 unchanged") << 10 << d + "Fun_Field=\"3\"" << 1 << QByteArray::fromHex("03");
        // Dim maps to a data-field code: 1 to 2, 2 to 4, 3 to 7, 6 to 5 and 7 to 0x0d; an unknown
        // Dim such as 12 falls back to 2.
        QTest::newRow("data field 64") << 10 << QByteArray("Dim=\"3\"") << 2 << QByteArray::fromHex("07");
        QTest::newRow("data field 32 real") << 10 << QByteArray("Dim=\"6\"") << 2 << QByteArray::fromHex("05");
        QTest::newRow("data field variable length") << 10 << QByteArray("Dim=\"7\" Length=\"9\"") << 2
                                                    << QByteArray::fromHex("0d");
        QTest::newRow("unknown dimension gives 2") << 10 << QByteArray("Dim=\"12\"") << 2 << QByteArray::fromHex("02");
        // The length byte at 19 is written only for Dim 7.
        QTest::newRow("length only for variable length") << 10 << d + "Length=\"9\"" << 19 << QByteArray::fromHex("00");
        QTest::newRow("length of variable length") << 10 << QByteArray("Dim=\"7\" Length=\"9\"") << 19
                                                   << QByteArray::fromHex("09");
        // The scale flag is written for type 10 but not for type 21.
        QTest::newRow("scale flag type 10") << 10 << d + "Scale=\"1\"" << 5 << QByteArray::fromHex("01");
        QTest::newRow("no scale flag type 21") << 21 << d + "Scale=\"1\"" << 5 << QByteArray::fromHex("00");
        QTest::newRow("storage number 32 bits") << 10 << d + "StoNumber=\"4294967295\"" << 9
                                                << QByteArray::fromHex("ffffffff");
        // 1048575 = 0xFFFFF, stored as the 32-bit ff ff 0f 00.
        QTest::newRow("tariff") << 10 << d + "Tariff=\"1048575\"" << 13 << QByteArray::fromHex("ffff0f00");
        // With all five option attributes set, type 10 stores 0x0f at 18, while type 21 with its
        // fixed map stores 0.
        QTest::newRow("option bits type 10")
            << 10 << d + "BCDtoINT=\"1\" SWAP=\"1\" TP_Mod_Regs=\"1\" ForceInteger32=\"1\" Conv_Float=\"1\"" << 18
            << QByteArray::fromHex("0f");
        QTest::newRow("no option bits with fixed map")
            << 21 << d + "BCDtoINT=\"1\" SWAP=\"1\" TP_Mod_Regs=\"1\" ForceInteger32=\"1\" Conv_Float=\"1\"" << 18
            << QByteArray::fromHex("00");
        QTest::newRow("position") << 10 << d + "Position=\"77\"" << 25 << QByteArray::fromHex("4d");
        // A non-numeric Position stores 1.
        QTest::newRow("position not a number") << 10 << d + "Position=\"x\"" << 25 << QByteArray::fromHex("01");
        // Offset 26 exists only in the 27-byte type-21 record.
        QTest::newRow("post operation type 21") << 21 << d + "Post_Operation=\"7\"" << 26 << QByteArray::fromHex("07");
    }
    void variableRecord()
    {
        QFETCH(int, type);
        QFETCH(QByteArray, attrs);
        QFETCH(int, offset);
        QFETCH(QByteArray, expected);
        const Bank b = compile(type, network("<Nodo>" + var(attrs) + "</Nodo>"), nullptr);
        QVERIFY2(b.ok, qPrintable(b.message));
        QCOMPARE(b.file("bank2.bin").mid(32 + offset, expected.size()).toHex(), expected.toHex());
    }

    void optionBitsWithVariableMap()
    {
        // The map value is accepted with surrounding spaces here and in other letter cases
        // elsewhere ("VARIABLE", "Variable").
        const QByteArray keys = kMeterKeys + "<SNMP_MAP> variable </SNMP_MAP>";
        const Bank b = compile(21, network("<Nodo>" + var("Dim=\"1\" BCDtoINT=\"1\" Conv_Float=\"1\"") + "</Nodo>"), &keys);
        QVERIFY2(b.ok, qPrintable(b.message));
        // With the variable map, type 21 keeps option bits: BCDtoINT and Conv_Float give 0x11.
        QCOMPARE(stored8(b.file("bank2.bin"), 32 + 18), 0x11u);
        // Dim 1 alone would end at 2; Conv_Float widens the value to 4 bytes, and no status byte
        // precedes it.
        QCOMPARE(stored16(b.file("bank2.bin"), 32 + 6), 4u);  // Conv_Float: four bytes
        // bank1.bin marks the variable map at 876.
        QCOMPARE(stored8(b.file("bank1.bin"), 876), 1u);
    }

    void vifTextIsReversed()
    {
        const Bank b = compile(10, network("<Nodo>" + var("Dim=\"1\"") + "<Variabile Enable=\"1\" Type=\"21\" Fun_Field=\"0\" Dim=\"0\" VIF_ASCII=\"abc\"/></Nodo>"), nullptr);
        QVERIFY2(b.ok, qPrintable(b.message));
        const QByteArray bank2 = b.file("bank2.bin");
        // Texts start after the header, one node record and two variable records: 9 + 23 + 52 =
        // 84.
        const int texts = 9 + 23 + 2 * 26;
        // The variable without text stores length 0 but its offset still points where texts start;
        // the second stores length 3 at the same offset.
        QCOMPARE(stored8(bank2, 32 + 20), 0u);
        QCOMPARE(stored32(bank2, 32 + 21), quint32(texts));
        QCOMPARE(stored8(bank2, 58 + 20), 3u);
        QCOMPARE(stored32(bank2, 58 + 21), quint32(texts));
        QCOMPARE(bank2.mid(texts), QByteArray("cba"));
        // The trailer moves past the 3 text bytes to 87.
        QCOMPARE(stored32(bank2, 5), quint32(texts + 3));
    }

    // Each row sets node attributes and reads bytes from the node record at 9.
    void nodeRecord_data()
    {
        QTest::addColumn<QByteArray>("node");
        QTest::addColumn<int>("offset");
        QTest::addColumn<QByteArray>("expected");
        // With Node_ID_Type 1, byte 0 is 1 and bytes 1 to 4 hold ID_Secondary big-endian: 12345678
        // = 0x00BC614E.
        QTest::newRow("secondary address most significant first")
            << QByteArray("Node_ID_Type=\"1\" ID_Primary=\"7\" ID_Secondary=\"12345678\"") << 0 << QByteArray::fromHex("0100bc614e");
        // With type 0, bytes 1 to 4 hold ID_Primary 250 = 0xfa and ID_Secondary is ignored.
        QTest::newRow("primary address") << QByteArray("ID_Primary=\"250\" ID_Secondary=\"3\"") << 0 << QByteArray::fromHex("00000000fa");
        // ID takes precedence over ID_Primary.
        QTest::newRow("older ID attribute") << QByteArray("ID=\"42\" ID_Primary=\"7\"") << 1 << QByteArray::fromHex("0000002a");
        QTest::newRow("address not a number") << QByteArray("ID_Primary=\"x\"") << 1 << QByteArray::fromHex("00000001");
        // Cut_After is stored plus one: 0, missing or non-numeric gives 1, 249 gives 250 (0xfa),
        // and larger values also stop at 250.
        QTest::newRow("one telegram") << QByteArray("Cut_After=\"0\"") << 22 << QByteArray::fromHex("01");
        QTest::newRow("cut after missing") << QByteArray() << 22 << QByteArray::fromHex("01");
        QTest::newRow("cut after not a number") << QByteArray("Cut_After=\"many\"") << 22 << QByteArray::fromHex("01");
        QTest::newRow("cut after 249") << QByteArray("Cut_After=\"249\"") << 22 << QByteArray::fromHex("fa");
        QTest::newRow("cut after beyond 249") << QByteArray("Cut_After=\"400\"") << 22 << QByteArray::fromHex("fa");
        QTest::newRow("flags") << QByteArray("Send_SND_NKE=\"1\" Reset_App=\"1\"") << 11 << QByteArray::fromHex("0101");
        // The four flags land at 16, 19, 20 and 21, with 17 and 18 zero.
        QTest::newRow("identification and swap")
            << QByteArray("Ident_Num=\"1\" BCDtoINT_IN=\"1\" Swap_IN=\"1\" Var_List_Type=\"1\"") << 16
            << QByteArray::fromHex("010000010101");
    }
    void nodeRecord()
    {
        QFETCH(QByteArray, node);
        QFETCH(int, offset);
        QFETCH(QByteArray, expected);
        const Bank b = compile(10, network("<Nodo " + node + ">" + var("Dim=\"1\"") + "</Nodo>"), nullptr);
        QVERIFY2(b.ok, qPrintable(b.message));
        QCOMPARE(b.file("bank2.bin").mid(9 + offset, expected.size()).toHex(), expected.toHex());
    }

    // Data-area addresses of the values: status, identification, then each value.
    void layout_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<QByteArray>("keys");
        QTest::addColumn<QByteArray>("nodes");
        QTest::addColumn<QList<int>>("addresses");   // per variable record: value, end
        // A second node with a status byte and one 1-byte value.
        const QByteArray n2 = "<Nodo Node_State=\"1\">" + var("Dim=\"0\"") + "</Nodo>";
        // Status at 0, then values at 1 to 3 and 3 to 7.
        QTest::newRow("example") << 10 << kMeterKeys << kExampleNode << QList<int>{1, 3, 3, 7};
        // Working_mode 1 puts each node's status at 4, so both nodes' values start at 5.
        QTest::newRow("working mode 1 starts each node at 4")
            << 10 << kMeterKeys + "<Working_mode>1</Working_mode>" << kExampleNode + n2 << QList<int>{5, 7, 7, 11, 5, 6};
        // A node whose only variable is disabled takes no data space and leaves no variable
        // record, so the first record read belongs to the second node, whose status is at 0 and
        // value at 1 to 2.
        QTest::newRow("node without enabled variables takes no space")
            << 10 << kMeterKeys
            << "<Nodo Node_State=\"1\" Ident_Num=\"1\"><Variabile Enable=\"0\" Type=\"0\" Fun_Field=\"0\" Dim=\"3\"/></Nodo>"
                   + n2
            << QList<int>{1, 2};
        QTest::newRow("disabled node") << 10 << kMeterKeys << "<Nodo Enable_Node=\"0\">" + var("Dim=\"3\"") + "</Nodo>" + n2
                                       << QList<int>{1, 2};
        // Without Node_State there is no status byte: the value fills 0 to 2, its scale byte sits
        // at 2, and the next value fills 3 to 4.
        QTest::newRow("scale byte after the value") << 10 << kMeterKeys << "<Nodo>" + var("Dim=\"1\" Scale=\"1\"") + var("Dim=\"0\"") + "</Nodo>"
                                                    << QList<int>{0, 2, 3, 4};
        // Ident_Num without Node_State reserves 0 to 3, so values start at 4. Type 20 with
        // TP_Mod_Regs takes 6 bytes, and ForceInteger32 widens Dim 0 to 4 bytes.
        QTest::newRow("time point six bytes") << 10 << kMeterKeys
                                              << "<Nodo Ident_Num=\"1\"><Variabile Enable=\"1\" Type=\"20\" Fun_Field=\"0\" Dim=\"2\" TP_Mod_Regs=\"1\"/>"
                                                     + var("Dim=\"0\" ForceInteger32=\"1\"") + "</Nodo>"
                                              << QList<int>{4, 10, 10, 14};
        // Type 21's fixed map gives each value a 20-byte slot starting at 11, after the status and
        // identification.
        QTest::newRow("SNMP slots with the fixed map")
            << 21 << kMeterKeys << "<Nodo Node_State=\"1\" Ident_Num=\"1\">" + var("Dim=\"0\"") + var("Dim=\"3\"") + "</Nodo>"
            << QList<int>{11, 31, 31, 51};
        // With the variable map, type 21 ignores Working_mode and packs values as type 10 does.
        QTest::newRow("working mode ignored by the SNMP agent")
            << 21 << kMeterKeys + "<Working_mode>1</Working_mode><SNMP_MAP>VARIABLE</SNMP_MAP>" << kExampleNode
            << QList<int>{1, 3, 3, 7};
    }
    void layout()
    {
        QFETCH(int, type);
        QFETCH(QByteArray, keys);
        QFETCH(QByteArray, nodes);
        QFETCH(QList<int>, addresses);
        const Bank b = compile(type, network(nodes), &keys);
        QVERIFY2(b.ok, qPrintable(b.message));
        const QByteArray bank2 = b.file("bank2.bin");
        // All variable records of these projects are read from the first node's pointer onward,
        // assuming they lie back to back.
        const int first = int(stored32(bank2, 9 + 7));
        const int size = type == 21 ? 27 : 26;
        QList<int> got;
        for (int i = 0; i < addresses.size() / 2; ++i)
            got << int(stored16(bank2, first + i * size + 3)) << int(stored16(bank2, first + i * size + 6));
        QCOMPARE(got, addresses);
    }

    // Each row reads the trailer, the first 2048 bytes of bank.bin, or the first 2048 bytes of
    // bank1.bin.
    void trailerAndBlocks_data()
    {
        QTest::addColumn<QByteArray>("keys");
        QTest::addColumn<QString>("where");   // "T" trailer, "1" first block, "2" second block
        QTest::addColumn<int>("offset");
        QTest::addColumn<QByteArray>("expected");
        const QByteArray k = kMeterKeys;
        // The trailer holds the baud index, the parity and the 32-bit request delay from 17.
        QTest::newRow("meter parity 1: trailer") << QByteArray("<Meter_Baud>5</Meter_Baud><Meter_Par>1</Meter_Par><Meter_Req_Delay>7</Meter_Req_Delay>")
                                                 << "T" << 17 << QByteArray::fromHex("050107000000");
        // In the first block, baud index 5 becomes 9600 (0x2580), followed by 8 and the parity
        // code 2 for Meter_Par 1.
        QTest::newRow("meter parity 1: first block") << QByteArray("<Meter_Baud>5</Meter_Baud><Meter_Par>1</Meter_Par><Meter_Req_Delay>7</Meter_Req_Delay>")
                                                     << "1" << 12 << QByteArray::fromHex("80250000" "0800" "0200");
        QTest::newRow("meter parity 1: second block") << QByteArray("<Meter_Baud>5</Meter_Baud><Meter_Par>1</Meter_Par><Meter_Req_Delay>7</Meter_Req_Delay>")
                                                      << "2" << 523 << QByteArray::fromHex("02");
        // An index with no rate gives 2400 (0x960) at offset 60.
        QTest::newRow("unknown baud index gives 2400") << QByteArray("<Meter_Baud>9</Meter_Baud><Meter_Par>0</Meter_Par><Meter_Req_Delay>7</Meter_Req_Delay>")
                                                       << "1" << 60 << QByteArray::fromHex("60090000");
        // The trailer clamps NB_OUT to the range 1 to 1439.
        QTest::newRow("NB_OUT 2000 stores 1439") << k + "<PROFINET_NB_OUT>2000</PROFINET_NB_OUT>" << "T" << 15 << QByteArray::fromHex("9f05");
        QTest::newRow("NB_OUT 0 stores 1") << k + "<PROFINET_NB_OUT>0</PROFINET_NB_OUT>" << "T" << 15 << QByteArray::fromHex("0100");
        // Both blocks store 4 and then NB_OUT 300, at 116 in the first and 360 in the second.
        QTest::newRow("NB_OUT in the first block") << k + "<PROFINET_NB_OUT>300</PROFINET_NB_OUT>" << "1" << 116
                                                   << QByteArray::fromHex("04000000" "2c010000");
        QTest::newRow("NB_OUT in the second block") << k + "<PROFINET_NB_OUT>300</PROFINET_NB_OUT>" << "2" << 360
                                                    << QByteArray::fromHex("04000000" "2c010000");
        const QByteArray gat = "<PROFINET_GAT1>10</PROFINET_GAT1><PROFINET_GAT2>1</PROFINET_GAT2><PROFINET_GAT3>2</PROFINET_GAT3><PROFINET_GAT4>3</PROFINET_GAT4>";
        // The trailer keeps the gateway octets and the EN_GAT byte whatever EN_GAT says; the
        // blocks get 0xFFFFFFFF unless EN_GAT is nonzero.
        QTest::newRow("EN_GAT 0: trailer keeps the gateway") << k + gat + "<PROFINET_EN_GAT>0</PROFINET_EN_GAT>" << "T" << 8
                                                             << QByteArray::fromHex("0a01020300");
        QTest::newRow("EN_GAT 0: first block 255") << k + gat + "<PROFINET_EN_GAT>0</PROFINET_EN_GAT>" << "1" << 48
                                                   << QByteArray::fromHex("ffffffff");
        QTest::newRow("EN_GAT 0: second block 255") << k + gat + "<PROFINET_EN_GAT>0</PROFINET_EN_GAT>" << "2" << 48
                                                    << QByteArray::fromHex("ffffffff");
        QTest::newRow("EN_GAT 2 keeps the gateway") << k + gat + "<PROFINET_EN_GAT>2</PROFINET_EN_GAT>" << "1" << 48
                                                    << QByteArray::fromHex("0a010203");
        QTest::newRow("EN_GAT missing") << k + gat << "2" << 48 << QByteArray::fromHex("ffffffff");
        // Default address, mask and gateway in byte order, written even though ParGen.xml lacks
        // these keys.
        QTest::newRow("address defaults") << k << "T" << 0 << QByteArray::fromHex("c0a80005" "ffffff00" "c0a80001");
        QTest::newRow("address into the first block") << k << "1" << 40 << QByteArray::fromHex("c0a80005" "ffffff00");
        // The first block holds 34964 (0x8894) twice; the second holds 502 (0x01F6) twice.
        QTest::newRow("ports") << k << "1" << 54 << QByteArray::fromHex("94889488");
        QTest::newRow("ports of the second block") << k << "2" << 54 << QByteArray::fromHex("f601f601");
        QTest::newRow("station name") << k + "<PROFINET_NAME_STA>meter-gw</PROFINET_NAME_STA>" << "2" << 344
                                      << QByteArray("meter-gw").append(8, '\0');
        // With no PROFINET_NAME_STA key the default name is used, zero-padded to 16 bytes.
        QTest::newRow("station name default") << k << "1" << 80 << QByteArray("devicename1").append(5, '\0');
        // Working_mode at 24, then the error code as one byte: 300 keeps its low byte 0x2c.
        QTest::newRow("working mode and error code") << k + "<Working_mode>1</Working_mode><Meter_NS_Error_Code>300</Meter_NS_Error_Code>"
                                                     << "T" << 24 << QByteArray::fromHex("012c");
    }
    void trailerAndBlocks()
    {
        QFETCH(QByteArray, keys);
        QFETCH(QString, where);
        QFETCH(int, offset);
        QFETCH(QByteArray, expected);
        const Bank b = compile(10, network(kExampleNode), &keys);
        QVERIFY2(b.ok, qPrintable(b.message));
        QByteArray bytes;
        // The trailer is found through the header field at 5.
        if (where == "T")
            bytes = b.file("bank2.bin").mid(trailerAt(b.file("bank2.bin")));
        else
            bytes = b.file(where == "1" ? "bank.bin" : "bank1.bin").left(2048);
        QCOMPARE(bytes.mid(offset, expected.size()).toHex(), expected.toHex());
    }

    void snmpValueList()
    {
        // SNMP_AUX_INT_DIM 2 shows up as 8 at bank.bin offset 324.
        const QByteArray keys = kMeterKeys + "<SNMP_AUX_INT_DIM>2</SNMP_AUX_INT_DIM><SNMP_Contact>ops</SNMP_Contact>";
        const QByteArray node = "<Nodo Node_State=\"1\" Ident_Num=\"1\" NS_OnTimer=\"1\" NS_Timer=\"500\" NS_Community_Name=\"public-community-long\" "
                                "NS_Desc=\"status\" NS_IP_Add=\"10.0.0.7\">"
                                + var("Dim=\"2\" Var_Desc=\"flow\" Var_OnTimer=\"0\"") + "</Nodo>";
        // The disabled second node adds no entries.
        const Bank b = compile(21, network(node + "<Nodo Enable_Node=\"0\">" + var("Dim=\"2\"") + "</Nodo>"), &keys);
        QVERIFY2(b.ok, qPrintable(b.message));
        const QByteArray list = b.file("bank3.bin");
        // Three entries: status, identification and the variable.
        QCOMPARE(list.size(), 3 * 48);
        // bank1.bin holds the entry count at 760.
        QCOMPARE(stored32(b.file("bank1.bin"), 760), 3u);
        QCOMPARE(stored32(b.file("bank1.bin"), 764), 0u);
        QCOMPARE(stored32(b.file("bank.bin"), 324), 8u);
        QCOMPARE(b.file("bank1.bin").mid(832, 4), QByteArray("ops\0", 4));
        // status entry
        QCOMPARE(stored16(list, 0), 0u);
        QCOMPARE(stored16(list, 4), 24u);
        QCOMPARE(stored8(list, 7), 0x04u);
        QCOMPARE(stored32(list, 8), 500u);
        // The community name is cut to 15 characters and a zero in its 16-byte field.
        QCOMPARE(list.mid(12, 16), QByteArray("public-communit").append('\0'));
        QCOMPARE(list.mid(28, 7), QByteArray("status\0", 7));
        // The first octet of NS_IP_Add ends up as the most significant byte of the 32-bit value.
        QCOMPARE(stored32(list, 44), 0x0A000007u);
        // identification entry, then the variable
        QCOMPARE(stored16(list, 48), 3u);
        QCOMPARE(stored16(list, 48 + 4), 64u);
        QCOMPARE(stored8(list, 48 + 7), 0u);   // OnTimer missing reads as off
        QCOMPARE(stored16(list, 96), 11u);
        QCOMPARE(stored16(list, 96 + 4), 160u);
        QCOMPARE(list.mid(96 + 28, 5), QByteArray("flow\0", 5));
    }

    void snmpTrapTableWithVariableMap()
    {
        const QByteArray keys = kMeterKeys + "<SNMP_MAP>Variable</SNMP_MAP>";
        // Two of the three rows are enabled.
        const QByteArray trap = "<SNMP_Trap><SNMP_Trap_Read>"
                                "<Row Enable=\"Y\" Position=\"4\" NumBits=\"2\" Community_Name=\"c\" Description=\"d\"/>"
                                "<Row Enable=\"N\" Position=\"6\"/><Row Enable=\"Y\" Position=\"8\" NumBits=\"1\"/>"
                                "</SNMP_Trap_Read></SNMP_Trap>";
        const Bank b = compile(21, network(kExampleNode), &keys, trap);
        QVERIFY2(b.ok, qPrintable(b.message));
        // The trap table has a fixed size of 24576 bytes.
        QCOMPARE(b.file("bank3.bin").size(), 24576);
        // Only the two enabled rows are counted.
        QCOMPARE(stored32(b.file("bank1.bin"), 760), 2u);
        QCOMPARE(stored32(b.file("bank1.bin"), 764), 0u);
        // The second entry holds Position 8, since the disabled row is skipped.
        QCOMPARE(stored16(b.file("bank3.bin"), 48), 8u);
        QCOMPARE(stored32(b.file("bank1.bin"), 768), 0x80000u);
    }

    // Each row lists substrings that the refusal message must contain.
    void refusals_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<QByteArray>("keys");
        QTest::addColumn<QByteArray>("nodes");
        QTest::addColumn<QStringList>("named");
        // The message names the file, the 1-based node and variable, and the attribute.
        QTest::newRow("dimension missing") << 10 << kMeterKeys
                                           << "<Nodo>" + var("Dim=\"1\"") + "<Variabile Enable=\"1\" Type=\"0\" Fun_Field=\"0\"/></Nodo>"
                                           << QStringList{"M_Bus.xml", "node 1", "variable 2", "\"Dim\""};
        // Type is parsed even on a disabled variable.
        QTest::newRow("type not a number") << 10 << kMeterKeys
                                           << QByteArray("<Nodo/><Nodo><Variabile Enable=\"0\" Type=\"x\" Fun_Field=\"0\" Dim=\"0\"/></Nodo>")
                                           << QStringList{"node 2", "variable 1", "\"Type\"", "\"x\""};
        // Once ParGen.xml exists, the Meter keys are required.
        QTest::newRow("Meter_Baud missing") << 10 << QByteArray("<Meter_Par>0</Meter_Par><Meter_Req_Delay>1</Meter_Req_Delay>") << kExampleNode
                                            << QStringList{"ParGen.xml", "\"Meter_Baud\""};
        QTest::newRow("Meter_Req_Delay not a number") << 10 << QByteArray("<Meter_Baud>1</Meter_Baud><Meter_Par>0</Meter_Par><Meter_Req_Delay>soon</Meter_Req_Delay>")
                                                      << kExampleNode << QStringList{"ParGen.xml", "\"Meter_Req_Delay\""};
        // A VIF text of 256 characters is one over the 255 allowed.
        QTest::newRow("VIF text longer than 255") << 10 << kMeterKeys
                                                  << "<Nodo>" + var("Dim=\"1\"") + "<Variabile Enable=\"1\" Type=\"21\" Fun_Field=\"0\" Dim=\"0\" VIF_ASCII=\""
                                                         + QByteArray(256, 'v') + "\"/></Nodo>"
                                                  << QStringList{"node 1", "variable 2", "VIF_ASCII"};
        // 180 values of 8 bytes need 1440 bytes.
        QByteArray big = "<Nodo>";
        for (int i = 0; i < 180; ++i)
            big += var("Dim=\"3\"");   // 1440 bytes
        big += "</Nodo>";
        QTest::newRow("beyond the data area") << 10 << kMeterKeys << big << QStringList{"1439", "1438"};
        // Without ParGen.xml the message still names 1438.
        QTest::newRow("beyond the data area without ParGen.xml") << 10 << QByteArray() << big << QStringList{"1438"};
        // 129 values of 8 bytes need 1032 bytes, above the 1023 named for type 21 with the
        // variable map.
        QByteArray snmpBig = "<Nodo>";
        for (int i = 0; i < 129; ++i)
            snmpBig += var("Dim=\"3\"");   // 1032 bytes
        snmpBig += "</Nodo>";
        QTest::newRow("beyond the SNMP data area") << 21 << kMeterKeys + "<SNMP_MAP>VARIABLE</SNMP_MAP>" << snmpBig
                                                   << QStringList{"1023"};
    }
    void refusals()
    {
        QFETCH(int, type);
        QFETCH(QByteArray, keys);
        QFETCH(QByteArray, nodes);
        QFETCH(QStringList, named);
        // Empty keys mean no ParGen.xml at all.
        const Bank b = compile(type, network(nodes), keys.isEmpty() ? nullptr : &keys);
        QVERIFY(!b.ok);
        // A refused compile yields no files.
        QVERIFY(b.files.isEmpty());
        for (const QString &n : named)
            QVERIFY2(b.message.contains(n), qPrintable(b.message));
    }

    void fullDataAreaCompiles()
    {
        QByteArray nodes = "<Nodo>";
        for (int i = 0; i < 179; ++i)
            nodes += var("Dim=\"3\"");
        // Dim 5 takes 6 bytes and Dim 0 one, so 179 * 8 + 6 + 1 = 1439 exactly fits.
        nodes += var("Dim=\"5\"") + var("Dim=\"0\"") + "</Nodo>";   // 1432 + 6 + 1 = 1439
        const QByteArray keys = kMeterKeys;
        const Bank b = compile(10, network(nodes), &keys);
        QVERIFY2(b.ok, qPrintable(b.message));
    }

    void snmpValueListStopsAt2048()
    {
        // 3 nodes of 700 variables give 2100 values, more than 2048 entries.
        QByteArray nodes;
        for (int n = 0; n < 3; ++n) {
            nodes += "<Nodo ID_Primary=\"" + QByteArray::number(n) + "\">";
            for (int i = 0; i < 700; ++i)
                nodes += var("Dim=\"0\"");
            nodes += "</Nodo>";
        }
        // Without ParGen.xml the fixed map applies; with no Node_State or Ident_Num, no status or
        // identification entries are added.
        const Bank b = compile(21, network(nodes), nullptr);
        QVERIFY2(b.ok, qPrintable(b.message));
        // The list stops at 2048 entries of 48 bytes, and the count at 760 says 2048.
        QCOMPARE(b.file("bank3.bin").size(), 2048 * 48);
        QCOMPARE(stored32(b.file("bank1.bin"), 760), 2048u);
        // The last entry's address is 2047 * 20 = 40940: the 20-byte fixed-map slots continue
        // across nodes.
        QCOMPARE(stored16(b.file("bank3.bin"), 2047 * 48), 2047u * 20u);
    }
};

QTEST_GUILESS_MAIN(TestCompilerMBus)
#include "tst_compiler_mbus.moc"
