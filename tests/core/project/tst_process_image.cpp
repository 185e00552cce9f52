/*
 * Tests for building the process image of sample projects and for its exports. Each sample is a
 * project type plus a folder: either a fixture folder from the data directory, read in place, or a
 * hand-made project that the helpers write as small XML files under `m_dir`. `ProcessImage::build`
 * turns a folder into entries, collisions, shared bytes and skipped rows, which the tests read
 * through `find` or the overlap lists. The same images then feed `ProcessImageExport`, whose tags,
 * structured text and PLCopen XML are checked here; the last two tests are skipped when the
 * outside compiler, schema or `xmllint` is absent.
 */
#include <QDir>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QtTest>

#include "core/project/ProcessImage.h"
#include "core/project/ProcessImageExport.h"
#include "support/TestSupport.h"

// The process image of sample projects of every family with a PROFINET side: the bytes and
// bits of chosen rows, worked by hand from the placement rules; the collisions and shared
// bytes of a hand-made project of each kind; the PLC exports checked by outside tools.
namespace {

using Files = QList<QPair<QString, QByteArray>>;

// Wraps the given key elements in a `Par_Gen` root. The keys are pasted in as raw XML, so callers
// pass whole elements such as `<PROFINET_NB_IN>100</PROFINET_NB_IN>`.
QByteArray parGen(const QByteArray &keys)
{
    return "<Par_Gen>" + keys + "</Par_Gen>\n";
}

// One 11-bit CAN receive-frame row with a zero timeout. The COB-ID and the name go into the
// attributes unescaped.
QByteArray canRecRow(const QByteArray &cob, int dim, const QByteArray &name)
{
    return "<row Cob_Id=\"" + cob + "\" Type=\"2.0A (11 bits)\" Dimension=\"" + QByteArray::number(dim)
           + "\" TimeOut=\"0\" Mnemonic=\"" + name + "\"/>";
}

// One `Nodo_DNET` node. Each input offset gets a `ByteIN` row with the mnemonic "in" plus the
// offset, and each output offset gets a `ByteOUT` row with an empty mnemonic. Offsets are strings
// so that texts such as "None" or "-3" can be written as they stand.
QByteArray dnetNode(const QList<QByteArray> &in, const QList<QByteArray> &out)
{
    QByteArray n = "<Nodo_DNET><ByteIN>";
    for (const QByteArray &o : in)
        n += "<row Offset=\"" + o + "\" Mnemonic=\"in" + o + "\"/>";
    n += "</ByteIN><ByteOUT>";
    for (const QByteArray &o : out)
        n += "<row Offset=\"" + o + "\" Mnemonic=\"\"/>";
    return n + "</ByteOUT></Nodo_DNET>";
}

// One Modbus read row at Address 0 with PollTime 100 and no swapping. `bit` is the Start Bit text
// and is left empty for registers; `enable` defaults to "Y", and "N" gives a disabled row.
QByteArray modbusRead(const QByteArray &type, int position, int points, const QByteArray &bit, const QByteArray &name,
                      const QByteArray &enable = "Y")
{
    return "<row Enable=\"" + enable + "\" Slave_ID=\"1\" Type=\"" + type + "\" Address=\"0\" NPoint=\""
           + QByteArray::number(points) + "\" PollTime=\"100\" MaxError=\"0\" Position=\"" + QByteArray::number(position)
           + "\" Bit=\"" + bit + "\" Swap=\"N\" Swap_Word=\"N\" Mnemonic=\"" + name + "\"/>";
}

// One enabled Holding Register write row of a single point at `position`.
QByteArray modbusWrite(int position, const QByteArray &name)
{
    return "<row Enable=\"Y\" Slave_ID=\"1\" Type=\"Holding Register\" Address=\"0\" NPoint=\"1\" PollTime=\"100\" "
           "OnChange=\"N\" MaxError=\"0\" Position=\""
           + QByteArray::number(position) + "\" Bit=\"\" Swap=\"N\" Swap_Word=\"N\" Force_F16=\"N\" Mnemonic=\"" + name + "\"/>";
}

// One M-Bus variable; `extra` is inserted raw inside the element, e.g. `Scale="1"`.
QByteArray mbusVar(const QByteArray &dim, const QByteArray &desc, const QByteArray &extra = {})
{
    return "<Variabile Enable=\"1\" Type=\"0\" Fun_Field=\"0\" Dim=\"" + dim + "\" Desc=\"" + desc + "\" " + extra + "/>";
}

// The hand-made projects, by name: type and files.
struct Sample {
    // The project type that is handed to `ProcessImage::build`.
    int type;
    // File name and content pairs, written into the project folder in list order; some samples
    // index this list by position.
    Files files;
};

// Rebuilt on every call, so a test that changes a sample it has looked up never affects another
// test.
QMap<QString, Sample> samples()
{
    QMap<QString, Sample> m;
    m["can"] = {0,
                {{"ParGen.xml", parGen("<PROFINET_NB_IN>100</PROFINET_NB_IN><PROFINET_NB_OUT>100</PROFINET_NB_OUT>")},
                 {"CAN_Rec_Frames.xml", "<PROFINET_to_Receive_CAN><Receive_Frames>" + canRecRow("0x100", 3, "speed")
                                            + canRecRow("0x101", 2, "level") + "</Receive_Frames></PROFINET_to_Receive_CAN>"},
                 {"CAN_Rec_Info.xml", "<Receive_Frames_Info><row B1=\"10\" B2=\"11\" B3=\"12\"/>"
                                      "<row B1=\"20\" B2=\"65535\"/></Receive_Frames_Info>"},
                 {"CAN_Send_Frames.xml", "<PROFINET_to_Send_CAN><Send_Frames><row Cob_Id=\"0x200\" Type=\"2.0A (11 bits)\" "
                                         "Dimension=\"1\" RTR=\"N\" Send_Type=\"On Data Change\" Timer_Send=\"0\" "
                                         "Mnemonic=\"cmd\"/></Send_Frames></PROFINET_to_Send_CAN>"},
                 {"CAN_Send_Info.xml", "<Send_Frames_Info><row B1=\"5\"/></Send_Frames_Info>"}}};
    // The second frame's first byte lands on a byte of the first: two sources of one PLC input.
    m["can collision"] = m["can"];
    // `files[2]` is `CAN_Rec_Info.xml`. Moving the second frame's B1 from 20 to 11 puts it on byte
    // 11 of the first frame, which is the expected "PROFINET_NB_OUT 11: 1 2" collision.
    m["can collision"].files[2].second = "<Receive_Frames_Info><row B1=\"10\" B2=\"11\" B3=\"12\"/><row B1=\"11\" B2=\"21\"/></Receive_Frames_Info>";
    // Both nodes list input offset 7, which overlaps expects as a collision at row 0. Both also
    // send output offset 0, which is expected as shared bytes. The other inputs ("None", "-3") are
    // written as they stand.
    m["devicenet"] = {1,
                      {{"ParGen.xml", parGen("<PROFINET_NB_IN>64</PROFINET_NB_IN><PROFINET_NB_OUT>64</PROFINET_NB_OUT>")},
                       {"DNETM_Net.xml", "<DNET_Net><row ID=\"3\" NB_IN=\"2\" NB_OUT=\"1\" Mnemonic=\"\"/>"
                                         "<row ID=\"4\" NB_IN=\"2\" NB_OUT=\"1\" Mnemonic=\"\"/></DNET_Net>"},
                       {"DNETM_DefOff.xml", "<Define_Offset>" + dnetNode({"7", "None"}, {"0"}) + dnetNode({"7", "-3"}, {"0"})
                                                + "</Define_Offset>"}}};
    // No ParGen.xml here: rows_data expects the file name itself as the key. The running receive
    // offsets are 0..7 for "whole", 8..27 for "multi" and 28..30 for "part".
    m["j1939"] = {6,
                  {{"J1939_Rec_Frames.xml", "<Receive_J1939><row DP=\"0\" PGN=\"1\" SA=\"1\" TP=\"N\" Mnemonic=\"whole\"/>"
                                            "<row DP=\"0\" PGN=\"2\" SA=\"1\" TP=\"Y\" TP_NByte=\"20\" Mnemonic=\"multi\"/>"
                                            "<row DP=\"0\" PGN=\"3\" SA=\"1\" TP=\"N\" TP_Start=\"2\" TP_NByte=\"3\" Mnemonic=\"part\"/>"
                                            "</Receive_J1939>"},
                   {"J1939_Send_Frames.xml", "<Receive_J1939><row Priority=\"3\" DP=\"0\" PGN=\"9\" SA=\"1\" TP_NByte=\"4\" "
                                             "Mnemonic=\"out\"/></Receive_J1939>"}}};
    // The fast-packet row takes its 12 bytes (0..11), so the single-frame row follows at 12..19.
    m["nmea"] = {7,
                 {{"NMEA_Rec_Frames.xml", "<Receive_NMEA_2000><row PGN=\"1\" SA=\"1\" TP=\"N\" FP=\"Y\" TP_NByte=\"12\" Mnemonic=\"fast\"/>"
                                          "<row PGN=\"2\" SA=\"1\" TP=\"N\" FP=\"N\" Mnemonic=\"single\"/></Receive_NMEA_2000>"},
                  {"NMEA_Send_Frames.xml", "<Receive_NMEA_2000><row Priority=\"3\" PGN=\"9\" SA=\"1\" FP=\"N\" TP_NByte=\"2\" "
                                           "Mnemonic=\"out\"/></Receive_NMEA_2000>"}}};
    // Shared by both M-Bus samples, which differ only in `Working_mode`.
    const QByteArray mbusNodes = "<Nodo Enable_Node=\"1\" ID_Primary=\"5\" Descrizione=\"meter\" Node_State=\"1\">"
                                 + mbusVar("1", "flow") + mbusVar("2", "energy", "Scale=\"1\"") + "</Nodo>"
                                 + "<Nodo Enable_Node=\"1\" ID_Primary=\"6\" Descrizione=\"other\">" + mbusVar("1", "heat")
                                 + "</Nodo>";
    // Working mode 0: nodes follow one another through the output area.
    m["mbus"] = {10,
                 {{"ParGen.xml", parGen("<PROFINET_NB_OUT>40</PROFINET_NB_OUT><Working_mode>0</Working_mode>")},
                  {"M_Bus.xml", "<M-Bus_Network>" + mbusNodes + "</M-Bus_Network>\n"}}};
    // The per-node restart: every node starts at byte 4 in turn, by design no collision.
    m["mbus single slave"] = {10,
                              {{"ParGen.xml", parGen("<PROFINET_NB_OUT>40</PROFINET_NB_OUT><Working_mode>1</Working_mode>")},
                               {"M_Bus.xml", "<M-Bus_Network>" + mbusNodes + "</M-Bus_Network>\n"}}};
    // Three DMX channels; rows_data expects channel 3 on byte 2 of the PROFINET input area.
    m["dmx"] = {22,
                {{"ParGen.xml", parGen("<PROFINET_NB_IN>4</PROFINET_NB_IN><PROFINET_NB_OUT>1</PROFINET_NB_OUT><DMX_TYPE>1</DMX_TYPE>")},
                 {"DMX_Default_Values.xml", "<DMX_Default_Values><Row Default_Value=\"1\" Mnemonic=\"\"/>"
                                            "<Row Default_Value=\"2\" Mnemonic=\"\"/><Row Default_Value=\"3\" Mnemonic=\"dimmer\"/>"
                                            "</DMX_Default_Values>"}}};
    // Read row 2 at Position 4 with 4 registers and row 3 at Position 8 share bytes 8..11; two
    // coils on bits 0 and 1 of one byte do not meet; both write rows send byte 0..1.
    m["modbus collision"] = {4,
                             {{"ParGen.xml", parGen("<MODBUS_MASTER_NB_IN>64</MODBUS_MASTER_NB_IN><MODBUS_MASTER_NB_OUT>64</MODBUS_MASTER_NB_OUT>")},
                              {"ModbusM_SetAccess.xml",
                               "<EtherNetIP_to_Modbus><Modbus_Read>" + modbusRead("Holding Register", 0, 2, "", "first")
                                   + modbusRead("Holding Register", 4, 4, "", "second") + modbusRead("Input Register", 8, 2, "", "third")
                                   + modbusRead("Coil Status", 30, 1, "0", "bit0") + modbusRead("Coil Status", 30, 1, "1", "bit1")
                                   + modbusRead("Holding Register", 8, 2, "", "off", "N") + modbusRead("Holding Register", 40, 1, "", "bad")
                                       .replace("Position=\"40\"", "Position=\"x\"")
                                   + "</Modbus_Read><Modbus_Write>" + modbusWrite(0, "w1") + modbusWrite(0, "w2")
                                   + "</Modbus_Write></EtherNetIP_to_Modbus>"}}};
    return m;
}

// A "data:FOLDER@TYPE" name points at the fixture folder under the data directory, and the type is
// taken from after the '@'. Any other name is a hand-made sample, written into `dir` under its
// name with spaces turned into underscores, e.g. "mbus single slave" becomes `mbus_single_slave`.
// The results of `writeFile` are not checked here.
QString projectFolder(QTemporaryDir &dir, const QString &name, int *type)
{
    if (name.startsWith(QLatin1String("data:"))) {
        // `parts.at(1)` needs the '@'; a data name without it fails on that access.
        const QStringList parts = name.mid(5).split(QLatin1Char('@'));
        *type = parts.at(1).toInt();
        return TestSupport::dataDir() + QStringLiteral("/compiler/") + parts.at(0);
    }
    const Sample s = samples().value(name);
    *type = s.type;
    // A copy is taken because `QString::replace` changes the string in place.
    const QString folder = dir.filePath(QString(name).replace(QLatin1Char(' '), QLatin1Char('_')));
    QDir().mkpath(folder);
    for (const auto &[file, bytes] : s.files)
        TestSupport::writeFile(folder + QLatin1Char('/') + file, bytes);
    return folder;
}

// Linear search for the first entry with this file, section and row. The pointer refers into
// `image.entries`, so it is valid only while `image` lives; with no match the result is `nullptr`.
const ImageEntry *find(const ProcessImage &image, const QString &file, const QString &section, int row)
{
    for (const ImageEntry &e : image.entries) {
        if (e.file == file && e.section == section && e.row == row)
            return &e;
    }
    return nullptr;
}

// Every sample, the data-folder ones as "data:FOLDER@TYPE".
const QStringList kAllSamples{"data:modbusmaster_full@4", "data:modbustcp_full@11", "data:type8_full@8", "can", "devicenet",
                              "j1939", "nmea", "mbus", "dmx", "modbus collision"};

} // namespace

class TestProcessImage : public QObject {
    Q_OBJECT

private slots:
    void rows_data();
    void rows();
    void overlaps_data();
    void overlaps();
    void skipped();
    void noMapForSnmpAgents();
    void identifiers();
    void csvCells_data();
    void csvCells();
    void wordAddressing();
    void structuredTextCompiles_data();
    void structuredTextCompiles();
    void plcopenValidates_data();
    void plcopenValidates();

private:
    // Holds the hand-made project folders for the whole run. Every test that uses a sample writes
    // the sample's files again.
    QTemporaryDir m_dir;
};

void TestProcessImage::rows_data()
{
    QTest::addColumn<QString>("sample");
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("section");
    QTest::addColumn<int>("row");
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("direction");
    QTest::addColumn<QList<int>>("bytes");
    QTest::addColumn<QList<int>>("bits");
    QTest::addColumn<QString>("type");
    using L = QList<int>;
    const QString sm = "ModbusM_SetAccess.xml";
    // Registers: Position .. Position + 2 x NPoint - 1; bits: NPoint bits from Start Bit.
    QTest::newRow("modbus registers") << "data:modbusmaster_full@4" << sm << "Modbus_Read" << 1 << "MODBUS_MASTER_NB_OUT" << "%I"
                                      << L{0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19} << L{}
                                      << "ARRAY [0..19] OF BYTE";
    // Ten coils from Start Bit 3 reach into a second byte, so bytes 20 and 21 make a WORD.
    QTest::newRow("modbus ten coils") << "data:modbusmaster_full@4" << sm << "Modbus_Read" << 3 << "MODBUS_MASTER_NB_OUT" << "%I"
                                      << L{20, 21} << L{3, 10} << "WORD";
    // A single coil from bit 7 is one BOOL.
    QTest::newRow("modbus one coil") << "data:modbusmaster_full@4" << sm << "Modbus_Write" << 2 << "MODBUS_MASTER_NB_IN" << "%Q"
                                     << L{40} << L{7, 1} << "BOOL";
    // ParGen entries use the parameter name as their section and row 1.
    QTest::newRow("modbus diagnostic") << "data:modbusmaster_full@4" << "ParGen.xml" << "PROFINET_DIAGNOSTIC_ADDRESS" << 1
                                       << "MODBUS_MASTER_NB_OUT" << "%I" << L{20} << L{} << "BYTE";
    QTest::newRow("modbus tcp coils") << "data:modbustcp_full@11" << "ModbusTCPM_SetAccess.xml" << "Modbus_Read" << 2
                                      << "MODBUS_TCP_MASTER_NB_OUT" << "%I" << L{20, 21, 22} << L{3, 16} << "ARRAY [0..2] OF BYTE";
    // SDO: B1, B2 with N Byte 2, B3 and B4 with 4; PDO: B1 .. B(Dimension).
    QTest::newRow("sdo four bytes") << "data:type8_full@8" << "SDO_Server_CANopen.xml" << "SDO_Read" << 1 << "PROFINET_NB_IN"
                                    << "%Q" << L{0, 1, 2, 3} << L{} << "DWORD";
    QTest::newRow("sdo one byte") << "data:type8_full@8" << "SDO_Server_CANopen.xml" << "SDO_Read" << 2 << "PROFINET_NB_IN"
                                  << "%Q" << L{10} << L{} << "BYTE";
    QTest::newRow("pdo three bytes") << "data:type8_full@8" << "PDO_CANopen.xml" << "Receive_PDO" << 1 << "PROFINET_NB_IN" << "%Q"
                                     << L{40, 41, 42} << L{} << "ARRAY [0..2] OF BYTE";
    QTest::newRow("pdo transmit") << "data:type8_full@8" << "PDO_CANopen.xml" << "Transmit_PDO" << 1 << "PROFINET_NB_OUT" << "%I"
                                  << L{50, 51, 52, 53, 54, 55, 56, 57} << L{} << "ARRAY [0..7] OF BYTE";
    // "0..NB_IN - 10": ten bytes.
    QTest::newRow("triggered sdo input") << "data:type8_full@8" << "ParGen.xml" << "CANopen_Triggered_SDO_Address_Input" << 4
                                         << "PROFINET_NB_IN" << "%Q" << L{180, 181, 182, 183, 184, 185, 186, 187, 188, 189} << L{}
                                         << "ARRAY [0..9] OF BYTE";
    // B1..B3 of the first info row name three bytes, giving a three-byte array.
    QTest::newRow("can receive") << "can" << "CAN_Rec_Info.xml" << "" << 1 << "PROFINET_NB_OUT" << "%I" << L{10, 11, 12} << L{}
                                 << "ARRAY [0..2] OF BYTE";
    // B2 = 65535 adds no byte, so only B1 = 20 is left, and the row is a single BYTE.
    QTest::newRow("can 65535 is none") << "can" << "CAN_Rec_Info.xml" << "" << 2 << "PROFINET_NB_OUT" << "%I" << L{20} << L{}
                                       << "BYTE";
    QTest::newRow("can send") << "can" << "CAN_Send_Info.xml" << "" << 1 << "PROFINET_NB_IN" << "%Q" << L{5} << L{} << "BYTE";
    // DeviceNet sections are named "ID <node> ByteIN/ByteOUT", and their rows count from 0.
    QTest::newRow("devicenet in") << "devicenet" << "DNETM_DefOff.xml" << "ID 3 ByteIN" << 0 << "PROFINET_NB_IN" << "%I" << L{7}
                                  << L{} << "BYTE";
    QTest::newRow("devicenet out") << "devicenet" << "DNETM_DefOff.xml" << "ID 4 ByteOUT" << 0 << "PROFINET_NB_OUT" << "%Q"
                                   << L{0} << L{} << "BYTE";
    // Running offsets: 8 (no TP), 20 (TP), 3 (start and count given).
    QTest::newRow("j1939 multi packet") << "j1939" << "J1939_Rec_Frames.xml" << "" << 2 << "J1939_Rec_Frames.xml" << "%I"
                                        << L{8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20, 21, 22, 23, 24, 25, 26, 27} << L{}
                                        << "ARRAY [0..19] OF BYTE";
    QTest::newRow("j1939 part") << "j1939" << "J1939_Rec_Frames.xml" << "" << 3 << "J1939_Rec_Frames.xml" << "%I" << L{28, 29, 30}
                                << L{} << "ARRAY [0..2] OF BYTE";
    QTest::newRow("j1939 send") << "j1939" << "J1939_Send_Frames.xml" << "" << 1 << "J1939_Send_Frames.xml" << "%Q"
                                << L{0, 1, 2, 3} << L{} << "DWORD";
    QTest::newRow("nmea after fast packet") << "nmea" << "NMEA_Rec_Frames.xml" << "" << 2 << "NMEA_Rec_Frames.xml" << "%I"
                                            << L{12, 13, 14, 15, 16, 17, 18, 19} << L{} << "ARRAY [0..7] OF BYTE";
    // Status byte 0, flow 1..2, energy 3..6, its scale byte 7; the next node from 8.
    QTest::newRow("mbus status") << "mbus" << "M_Bus.xml" << "Node 1" << 1 << "PROFINET_NB_OUT" << "%I" << L{0} << L{} << "BYTE";
    // Energy takes bytes 3..6, after the status byte and the two flow bytes.
    QTest::newRow("mbus energy") << "mbus" << "M_Bus.xml" << "Node 1" << 3 << "PROFINET_NB_OUT" << "%I" << L{3, 4, 5, 6} << L{}
                                 << "DWORD";
    QTest::newRow("mbus scale") << "mbus" << "M_Bus.xml" << "Node 1" << 4 << "PROFINET_NB_OUT" << "%I" << L{7} << L{} << "BYTE";
    QTest::newRow("mbus next node") << "mbus" << "M_Bus.xml" << "Node 2" << 1 << "PROFINET_NB_OUT" << "%I" << L{8, 9} << L{}
                                    << "WORD";
    // In single-slave mode node 2 restarts at byte 4 instead of following node 1.
    QTest::newRow("mbus restart at 4") << "mbus single slave" << "M_Bus.xml" << "Node 2" << 1 << "PROFINET_NB_OUT" << "%I"
                                       << L{4, 5} << L{} << "WORD";
    QTest::newRow("dmx channel 3") << "dmx" << "DMX_Default_Values.xml" << "" << 3 << "PROFINET_NB_IN" << "%Q" << L{2} << L{}
                                   << "BYTE";
}

// On a missing entry the failure message is the whole text export, so the placed rows can be read.
void TestProcessImage::rows()
{
    QFETCH(QString, sample);
    QFETCH(QString, file);
    QFETCH(QString, section);
    QFETCH(int, row);
    int type = 0;
    const QString folder = projectFolder(m_dir, sample, &type);
    const ProcessImage built = ProcessImage::build(type, folder);
    QVERIFY2(built.ok, qPrintable(built.error));
    const ImageEntry *e = find(built, file, section, row);
    QVERIFY2(e, qPrintable(ProcessImageExport::text(built)));
    QTEST(e->key, "key");
    QTEST(e->direction == AreaDirection::Input ? QStringLiteral("%I") : QStringLiteral("%Q"), "direction");
    QTEST(e->bytes, "bytes");
    // A negative `firstBit` marks a byte-placed entry, which is compared against an empty `bits`
    // list.
    const QList<int> bits = e->firstBit < 0 ? QList<int>() : QList<int>({e->firstBit, e->bitCount});
    QTEST(bits, "bits");
    QTEST(e->typeName(), "type");
}

// Each expected string is "key byte: rows", where the rows are the row numbers of the overlap's
// entries in list order; `collisions` and `shared` are compared as separate lists.
void TestProcessImage::overlaps_data()
{
    QTest::addColumn<QString>("sample");
    QTest::addColumn<QStringList>("collisions");  // "key byte: rows"
    QTest::addColumn<QStringList>("shared");
    QTest::newRow("modbus") << "modbus collision"
                            << QStringList{"MODBUS_MASTER_NB_OUT 8: 2 3", "MODBUS_MASTER_NB_OUT 9: 2 3",
                                           "MODBUS_MASTER_NB_OUT 10: 2 3", "MODBUS_MASTER_NB_OUT 11: 2 3"}
                            << QStringList{"MODBUS_MASTER_NB_IN 0: 1 2", "MODBUS_MASTER_NB_IN 1: 1 2"};
    QTest::newRow("can") << "can collision" << QStringList{"PROFINET_NB_OUT 11: 1 2"} << QStringList{};
    QTest::newRow("can apart") << "can" << QStringList{} << QStringList{};
    QTest::newRow("devicenet") << "devicenet" << QStringList{"PROFINET_NB_IN 7: 0 0"} << QStringList{"PROFINET_NB_OUT 0: 0 0"};
    QTest::newRow("mbus single slave") << "mbus single slave" << QStringList{} << QStringList{};
    QTest::newRow("dmx") << "dmx" << QStringList{} << QStringList{};
}

void TestProcessImage::overlaps()
{
    QFETCH(QString, sample);
    int type = 0;
    const ProcessImage image = ProcessImage::build(type, projectFolder(m_dir, sample, &type));
    QVERIFY2(image.ok, qPrintable(image.error));
    // Turns each overlap's entry indices into their row numbers, e.g. "MODBUS_MASTER_NB_OUT 8: 2
    // 3".
    auto describe = [&image](const QList<ImageOverlap> &list) {
        QStringList out;
        for (const ImageOverlap &o : list) {
            QStringList rows;
            for (int e : o.entries)
                rows << QString::number(image.entries.at(e).row);
            out << QStringLiteral("%1 %2: %3").arg(o.key).arg(o.byte).arg(rows.join(QLatin1Char(' ')));
        }
        return out;
    };
    QTEST(describe(image.collisions), "collisions");
    QTEST(describe(image.shared), "shared");
}

// In the Modbus collision sample, row 7 has Position "x" and is the only skipped row. The disabled
// row 6 produces no entry.
void TestProcessImage::skipped()
{
    int type = 0;
    const ProcessImage image = ProcessImage::build(type, projectFolder(m_dir, "modbus collision", &type));
    QCOMPARE(image.skipped.size(), 1);
    QCOMPARE(image.skipped.first().where(), QStringLiteral("ModbusM_SetAccess.xml, Modbus_Read, row 7"));
    // The row that is not enabled takes nothing; the coils on bits 0 and 1 of byte 30 both stand.
    QVERIFY(!find(image, "ModbusM_SetAccess.xml", "Modbus_Read", 6));
    QVERIFY(find(image, "ModbusM_SetAccess.xml", "Modbus_Read", 4));
    QVERIFY(find(image, "ModbusM_SetAccess.xml", "Modbus_Read", 5));
}

// For each listed type there is no map, and the build fails even on an empty folder; type 8 has a
// map.
void TestProcessImage::noMapForSnmpAgents()
{
    for (int type : {15, 16, 18, 21, 33}) {
        QVERIFY(!ProcessImage::hasMap(type));
        QVERIFY(!ProcessImage::build(type, m_dir.path()).ok);
    }
    QVERIFY(ProcessImage::hasMap(8));
}

// `taken` collects every identifier handed out, so later calls see the earlier ones. The second
// name cleans up to a name that differs from the first only in case, and it gets "_2". A leading
// digit gets "V_", outer underscores are dropped, and an empty text becomes "V". "word" gets "_2"
// although no earlier name resembles it.
void TestProcessImage::identifiers()
{
    QStringList taken;
    QCOMPARE(ProcessImageExport::identifier("Flow rate (m3/h)", taken), QStringLiteral("Flow_rate_m3_h"));
    QCOMPARE(ProcessImageExport::identifier("flow RATE m3-h", taken), QStringLiteral("flow_RATE_m3_h_2"));
    QCOMPARE(ProcessImageExport::identifier("3rd", taken), QStringLiteral("V_3rd"));
    QCOMPARE(ProcessImageExport::identifier("__x__", taken), QStringLiteral("x"));
    QCOMPARE(ProcessImageExport::identifier("word", taken), QStringLiteral("word_2"));
    QCOMPARE(ProcessImageExport::identifier("", taken), QStringLiteral("V"));
}

// A cell starting with `=`, `+`, `-` or `@` gets a leading apostrophe. A cell holding a quote or a
// comma is wrapped in double quotes with its inner quotes doubled.
void TestProcessImage::csvCells_data()
{
    QTest::addColumn<QString>("cell");
    QTest::addColumn<QString>("written");
    QTest::newRow("plain") << "Pump" << "Pump";
    QTest::newRow("formula") << "=HYPERLINK(\"x\")" << "\"'=HYPERLINK(\"\"x\"\")\"";
    QTest::newRow("plus") << "+1" << "'+1";
    QTest::newRow("minus") << "-1" << "'-1";
    QTest::newRow("at") << "@SUM(A1)" << "'@SUM(A1)";
    QTest::newRow("comma") << "a,b" << "\"a,b\"";
}

void TestProcessImage::csvCells()
{
    QFETCH(QString, cell);
    QTEST(ProcessImageExport::csvCell(cell), "written");
}

// Addressing moves the inputs to byte 100 and the outputs to byte 200 and sets its third field.
// Row 1, at bytes 0..3 of the image, thus lands at 100..103, and 100 / 4 = 25 gives %ID25. The
// coil at byte 30 bit 1 becomes %IX130.1.
void TestProcessImage::wordAddressing()
{
    int type = 0;
    const ProcessImage image = ProcessImage::build(type, projectFolder(m_dir, "modbus collision", &type));
    ProcessImageExport::Addressing words{100, 200, true};
    QStringList locations;
    for (const ProcessImageExport::Tag &t : ProcessImageExport::tags(image, words))
        locations << t.location + QLatin1Char(' ') + t.type;
    // Row 1 at bytes 100..103 is DWORD 25; row 2 (bytes 104..111) bytes; the coils' bits keep
    // their byte address; the write row at 200..201 is word 100.
    QVERIFY2(locations.contains("%ID25 DWORD"), qPrintable(locations.join('\n')));
    QVERIFY(locations.contains("%IB104 ARRAY [0..7] OF BYTE"));
    QVERIFY(locations.contains("%IX130.1 BOOL"));
    QVERIFY(locations.contains("%QW100 WORD"));
    // A word that does not start on an even byte goes out as its bytes.
    ProcessImageExport::Addressing odd{1, 0, true};
    QStringList oddLocations;
    for (const ProcessImageExport::Tag &t : ProcessImageExport::tags(image, odd))
        oddLocations << t.location + QLatin1Char(' ') + t.type;
    QVERIFY2(oddLocations.contains("%IB1 ARRAY [0..3] OF BYTE"), qPrintable(oddLocations.join('\n')));
}

void TestProcessImage::structuredTextCompiles_data()
{
    QTest::addColumn<QString>("sample");
    for (const QString &s : kAllSamples)
        QTest::newRow(qPrintable(s)) << s;
}

// Writes the structured text export and compiles it with `iec2c` into a temporary folder, using
// the validator library as the include path. The tags the compiler lists in `LOCATED_VARIABLES.h`
// must then match the ones worked out from the entries.
void TestProcessImage::structuredTextCompiles()
{
    const QString compiler = TestSupport::sharedDir() + QStringLiteral("/validators/iec61131/iec2c");
    if (!QFileInfo(compiler).isExecutable())
        QSKIP("../shared/validators/iec61131/iec2c is absent: the structured text export is not compiled");
    QFETCH(QString, sample);
    int type = 0;
    const ProcessImage image = ProcessImage::build(type, projectFolder(m_dir, sample, &type));
    QVERIFY2(image.ok, qPrintable(image.error));
    QVERIFY(!image.entries.isEmpty());
    QTemporaryDir out;
    const QString st = out.filePath("map.st");
    QVERIFY(TestSupport::writeFile(st, ProcessImageExport::structuredText(image)));
    const TestSupport::CliResult r = TestSupport::runProgram(
        compiler, {"-I", TestSupport::sharedDir() + "/validators/iec61131/lib", "-T", out.path(), st});
    QVERIFY2(r.exitCode == 0, r.out + r.err + TestSupport::readFile(st));

    // The located variables: their starts are exactly the entries' starts, each with the
    // type of the first entry that starts there.
    QMap<QString, QString> declared;
    // Captures the variable's type, its I/Q direction, its size letter, its byte and, for X, its
    // bit. The key is built as e.g. "I 130.1 X" or "I 25 D".
    static const QRegularExpression line(QStringLiteral("__LOCATED_VAR\\(([^,]+),[^,]+,([IQ]),([XBWD]),(\\d+)(?:,(\\d+))?\\)"));
    for (const QString &l : QString::fromUtf8(TestSupport::readFile(out.filePath("LOCATED_VARIABLES.h"))).split('\n')) {
        const auto m = line.match(l);
        if (!m.hasMatch())
            continue;
        const QString start = m.captured(2) + QLatin1Char(' ') + m.captured(4) + (m.captured(3) == "X" ? "." + m.captured(5) : QString());
        declared.insert(start + QLatin1Char(' ') + m.captured(3), m.captured(1));
    }
    QMap<QString, QString> expected;
    for (const ImageEntry &e : image.entries) {
        const QString dir = e.direction == AreaDirection::Input ? "I" : "Q";
        const bool bit = e.type == PlacedType::Bool;
        // A bit entry is keyed by its own byte and bit: first byte 20 with `firstBit` 10 gives
        // byte 21, bit 2.
        const int byte = e.first() + (bit ? e.firstBit / 8 : 0);
        const QString type = e.typeName();
        // The size letter is X for a bool, B for arrays and single bytes, W for two bytes and D
        // for anything longer.
        const QString size = bit ? "X" : type.startsWith("ARRAY") || e.bytes.size() == 1 ? "B" : e.bytes.size() == 2 ? "W" : "D";
        const QString key = dir + QLatin1Char(' ') + QString::number(byte) + (bit ? "." + QString::number(e.firstBit % 8) : QString())
                            + QLatin1Char(' ') + size;
        // Only the first entry at a given start is recorded, so entries sharing a start count
        // once. Arrays are expected under the `__ARRAY_OF_BYTE_<n>` type name.
        if (!expected.contains(key))
            expected.insert(key, type.startsWith("ARRAY") ? QStringLiteral("__ARRAY_OF_BYTE_%1").arg(e.bytes.size()) : type);
    }
    QCOMPARE(declared, expected);
}

void TestProcessImage::plcopenValidates_data()
{
    // Validates the same samples that are compiled.
    structuredTextCompiles_data();
}

// Validates the PLCopen export against the TC6 schema with `xmllint`. The export must then hold
// one `<variable ` element per tag of the default addressing.
void TestProcessImage::plcopenValidates()
{
    const QString schema = TestSupport::sharedDir() + QStringLiteral("/validators/plcopen/tc6_xml_v201.xsd");
    if (!QFileInfo::exists(schema))
        QSKIP("../shared/validators/plcopen/tc6_xml_v201.xsd is absent: the PLCopen export is not validated");
    if (QStandardPaths::findExecutable("xmllint").isEmpty())
        QSKIP("xmllint is not installed: the PLCopen export is not validated");
    QFETCH(QString, sample);
    int type = 0;
    const ProcessImage image = ProcessImage::build(type, projectFolder(m_dir, sample, &type));
    QTemporaryDir out;
    const QString xml = out.filePath("map.xml");
    const QByteArray bytes = ProcessImageExport::plcopen(image);
    QVERIFY(TestSupport::writeFile(xml, bytes));
    const TestSupport::CliResult r = TestSupport::runProgram("xmllint", {"--noout", "--schema", schema, xml});
    QVERIFY2(r.exitCode == 0, r.err);
    QCOMPARE(bytes.count("<variable "), qsizetype(ProcessImageExport::tags(image).size()));
}

QTEST_GUILESS_MAIN(TestProcessImage)
#include "tst_process_image.moc"
