/*
 * Tests the ParGen parameter model. ParGenForm is built for one variant type, takes keys through
 * load(ParGenKeys) and writes the document with toXml(). The helpers in the anonymous namespace
 * spell out, in file order, the key and value lists a new project of each type must produce, and
 * they build the exact bytes the writer should emit. The tests check byte-exact writing, round
 * trips, the fallback for keys that are missing or do not convert, the streaming key reader
 * against the DOM tree, the key-count cap, control visibility and length limits, the Mbus
 * auto-calculation rules, file load and save with permissions, and the main-window SNMP readers.
 * Each test builds its own form, and a form is loaded before it is written.
 */
#include <QDir>
#include <QDomDocument>
#include <QFile>
#include <QSet>
#include <QTemporaryDir>
#include <QTest>

#include "core/params/ParGenFile.h"
#include "core/params/ParGenForm.h"
#include "core/params/ParGenKeys.h"
#include "core/params/ParGenReaders.h"
#include "core/params/ParGenSchema.h"
#include "core/shell/InputFile.h"
#include "core/shell/ProjectXml.h"
#include "core/shell/VariantCatalogue.h"
#include "support/TestSupport.h"

// Expected new-project documents, written out from the file format's key tables.
namespace {

using KV = QList<QPair<QString, QString>>;

// Builds four keys prefix1..prefix4 from the first four entries of values, so values must hold at
// least four entries. For example, octets("PROFINET_IP", {"192","168","0","5"}) gives
// PROFINET_IP1=192 up to PROFINET_IP4=5.
KV octets(const QString &prefix, const QStringList &values)
{
    KV kv;
    for (int i = 0; i < 4; ++i)
        kv.append(qMakePair(QString(prefix + QString::number(i + 1)), QString(values.at(i))));
    return kv;
}

KV address(const QString &prefix, const QStringList &ip, const QString &enGat)
{
    return octets(prefix + "IP", ip) + octets(prefix + "SM", {"255", "255", "255", "0"})
           + octets(prefix + "GAT", {"192", "168", "0", "1"}) + KV{{enGat, "0"}};
}

// Tells whether type t appears in the literal list; it is used to group the variant types that
// share a layout.
bool in(int t, std::initializer_list<int> l)
{
    return std::find(l.begin(), l.end(), t) != l.end();
}

// The SNMP contact and location pair, both empty. Where it is appended depends on the type,
// because the file order differs.
KV contact()
{
    return {{"SNMP_Contact", ""}, {"SNMP_Location", ""}};
}

// The SNMPv3 defaults: only VERSION3 is on, user and pass phrases are empty, and the lowest
// security level is selected. With hex set, the privacy-hex switch is appended last, as every type
// in the SNMP branch of expectedNewProject requires.
KV v3(bool hex)
{
    KV kv{{"SNMP_VERSION1", "0"}, {"SNMP_VERSION2", "0"}, {"SNMP_VERSION3", "1"}, {"SNMP_VER3_USER", ""},
          {"SNMP_VER3_SECURITY_LEVEL", "NoAuth NoPriv"}, {"SNMP_VER3_AUTHORITY", ""},
          {"SNMP_VER3_AUTHORITY_MODE", "MD5"}, {"SNMP_VER3_PRIVACY", ""}, {"SNMP_VER3_PRIVACY_MODE", "DES"}};
    if (hex)
        kv.append(qMakePair(QString("SNMP_VER3_PRIVACY_HEX"), QString("0")));
    return kv;
}

// The Modbus master serial block. The short form has 5 keys. The full form adds stop bits between
// parity and timeout and three trailing switches, for 9 keys.
KV modbusMaster(bool full)
{
    KV kv{{"MODBUS_MASTER_SERIAL", "0"}, {"MODBUS_MASTER_BAUDRATE", "7"}, {"MODBUS_MASTER_PARITY", "0"}};
    if (full)
        kv.append(qMakePair(QString("MODBUS_MASTER_STOPBITS"), QString("0")));
    kv += KV{{"MODBUS_MASTER_TIMEOUT", "1000"}, {"MODBUS_MASTER_CYCLICDELAY", "100"}};
    if (full)
        kv += KV{{"MODBUS_MASTER_ENABLE_POLL", "0"}, {"MODBUS_MASTER_CLEAR_DATA", "0"}, {"MODBUS_MASTER_ENABLE_MODE", "0"}};
    return kv;
}

KV mbus()
{
    return {{"Working_mode", "0"}, {"Meter_Baud", "0"}, {"Meter_Par", "2"}, {"Meter_Req_Delay", "100"},
            {"Meter_NS_Error_Code", "0"}};
}

// The same value for an input-count key and then an output-count key, in that order.
KV nb(const QString &in, const QString &out, const QString &v)
{
    return {{in, v}, {out, v}};
}

KV diag()
{
    return {{"PROFINET_ENABLE_DIAGNOSTIC", "0"}, {"PROFINET_DIAGNOSTIC_ADDRESS", "0"}};
}

// The expected new-project key list for type t. The order is significant because the tests compare
// position by position. Types that match no branch below get only the 15 common PROFINET keys.
// Type 8 counts 15 + 2 byte counts + 2 diagnostic + 7 CANopen command keys + 8 CANopen keys + 2
// restart keys + 4 triggered-SDO keys + 3 PROFINET reset keys = 43.
KV expectedNewProject(int t)
{
    // Types in this list expect port 2000 in place of 34964. The perKeyDefaults rows show type 8
    // keeping a port read from the file while type 1 writes its fixed port.
    const bool tunneling = in(t, {0, 4, 8, 15, 24, 25, 27, 34, 2004});
    KV kv = octets("PROFINET_IP", {"192", "168", "0", "5"}) + octets("PROFINET_SM", {"255", "255", "255", "0"})
            + octets("PROFINET_GAT", {"192", "168", "0", "1"})
            + KV{{"PROFINET_EN_GAT", "0"}, {"PROFINET_PORT", tunneling ? "2000" : "34964"},
                 {"PROFINET_NAME_STA", "devicename1"}};
    // SNMP types add the v3 block with the hex switch. Only the contact position differs: type 21
    // puts it before v3 and SNMP_MAP after, types 32 and 35 put it after, and type 33 adds it in
    // the CANopen branch.
    if (in(t, {15, 16, 17, 18, 19, 21, 23, 30, 32, 33, 34, 35, 37, 1018})) {
        if (t == 21)
            kv += contact();
        kv += v3(true);
        if (t == 21)
            kv.append(qMakePair(QString("SNMP_MAP"), QString("Fixed")));
        if (t == 32 || t == 35)
            kv += contact();
    }
    // Fragments shared by several branches below, kept here so each branch lists its keys in the
    // order the writer emits them.
    const KV sendBack{{"PROFINET_SEND_BACK_CAN_MESS", "0"}, {"PROFINET_SEND_REPLAY_TUNNEL_PORT", "0"}};
    const KV polls{{"PROFINET_ENABLE_MODBUS_POLLS", "0"}, {"PROFINET_MODBUS_POLLS_ADDRESS", "0"}};
    const KV pnNb = nb("PROFINET_NB_IN", "PROFINET_NB_OUT", "1439");
    // The CANopen types. Type 24 leaves out the restart and reset-data pair, and type 33 leaves
    // out the three PROFINET-fault and ID/baud keys. Only type 8 carries the diagnostic and
    // CANopen-command keys.
    if (in(t, {8, 24, 33})) {
        if (t == 33)
            kv += contact();
        kv += pnNb;
        if (t == 8)
            kv += diag()
                  + KV{{"PROFINET_WHEN_NODE_IS_NOT_PRESENT", "0"}, {"PROFINET_ENABLE_CANOPEN_CMD", "0"},
                       {"PROFINET_CANOPEN_CMD_INDEX", "0"}, {"PROFINET_ENABLE_CANOPEN_STATUS_BYTE", "0"},
                       {"PROFINET_CANOPEN_STATUS_BYTE", "0"}, {"PROFINET_ENABLE_CANOPEN_TIMEOUT_SYNC", "0"},
                       {"PROFINET_CANOPEN_TIMEOUT_SYNC", "1000"}};
        kv += KV{{"CANopen_IDDev", "1"}, {"CANopen_BAUDRATE", "5"}, {"CANopen_Set_Operational", "0"},
                 {"CANopen_Network_Start", "0"}, {"CANopen_Delay", "0"}, {"CANopen_SDO_TimeOut", "10000"},
                 {"CANopen_Sync_Enable", "0"}, {"CANopen_Sync_Time", "1000"}};
        if (t != 24)
            kv += KV{{"CANopen_Enable_Restart", "0"}, {"CANopen_Enable_Reset_Data", "0"}};
        kv += KV{{"CANopen_Triggered_SDO_Enable", "0"}, {"CANopen_Triggered_SDO_Address_Input", "0"},
                 {"CANopen_Triggered_SDO_Address_Output", "0"}, {"CANopen_HeartBeat_Time", "1000"}};
        if (t != 33)
            kv += KV{{"CANopen_Reset_Data_PROFINET_Fault", "0"}, {"CANopen_Enable_ID_Baud_ProfiNet", "0"},
                     {"CANopen_ID_Baud_ProfiNet", "0"}};
    } else if (t == 0 || t == 27) {
        // Types 0 and 27 share the send-back, byte-count and diagnostic keys. Only type 0 adds the
        // Modbus poll pair, and both end with CAN_BAUDRATE.
        kv += sendBack + pnNb + diag();
        if (t == 0)
            kv += polls;
        kv.append(qMakePair(QString("CAN_BAUDRATE"), QString("9")));
    } else if (t == 1) {
        // Type 1 keeps the PROFINET byte counts before its own two keys.
        kv += pnNb + diag() + KV{{"DNETM_ID_DEV", "0"}, {"DNETM_BAUDRATE", "2"}};
    } else if (t == 2) {
        // Type 2 has no PROFINET byte counts; its own counts default to 455 each.
        kv += KV{{"DNETS_ID_DEV", "10"}, {"DNETS_BAUDRATE", "2"}, {"DNETS_NB_IN", "455"}, {"DNETS_NB_OUT", "455"}};
    } else if (t == 3 || t == 23) {
        // Types 3 and 23 share the slave keys, and only type 3 ends with the reset-data switch.
        kv += KV{{"PROFIBUS_SLAVE_ID_DEV", "10"}, {"PROFIBUS_SLAVE_BAUDRATE", "0"}, {"PROFIBUS_SLAVE_NB_IN", "244"},
                 {"PROFIBUS_SLAVE_NB_OUT", "244"}};
        if (t == 3)
            kv.append(qMakePair(QString("PROFIBUS_SLAVE_RESET_DATA"), QString("0")));
    } else if (in(t, {4, 25, 2004})) {
        // Modbus master types: counts of 512, diagnostic, polls and then the full 9-key master
        // block.
        kv += nb("MODBUS_MASTER_NB_IN", "MODBUS_MASTER_NB_OUT", "512") + diag() + polls + modbusMaster(true);
    } else if (in(t, {18, 30, 1018})) {
        // The SNMP-mapped master types use the short 5-key master block, and their map type
        // defaults to 1.
        kv += contact() + KV{{"SNMP_MapType", "1"}} + modbusMaster(false);
    } else if (t == 5 || t == 26) {
        kv += nb("MODBUS_SLAVE_NB_IN", "MODBUS_SLAVE_NB_OUT", "512")
              + KV{{"MODBUS_SLAVE_SERIAL", "0"}, {"MODBUS_SLAVE_BAUDRATE", "7"}, {"MODBUS_SLAVE_PARITY", "0"},
                   {"MODBUS_SLAVE_STOPBITS", "0"}, {"MODBUS_SLAVE_IDDEVICE", "10"}, {"MODBUS_SLAVE_READ_INPUT_REG", "1"}};
    } else if (t == 16 || t == 37) {
        // Types 16 and 37 differ only in the map type, which defaults to "1" for 37 and "0" for
        // 16.
        kv += KV{{"MODBUS_SLAVE_SERIAL", "0"}, {"MODBUS_SLAVE_BAUDRATE", "7"}, {"MODBUS_SLAVE_PARITY", "0"},
                 {"MODBUS_SLAVE_IDDEVICE", "10"}, {"MODBUS_SLAVE_SWAPBYTES", "0"}}
              + contact() + KV{{"SNMP_MapType", t == 37 ? "1" : "0"}};
    } else if (in(t, {6, 14, 32})) {
        kv += KV{{"J1939_BAUDRATE", "5"}, {"J1939_TIMEOUT", "0"}, {"J1939_PEER_TO_PEER", "0"}, {"J1939_ID", "0"},
                 {"J1939_EN_NOT_STANDARD_CANCEL_DATA", "0"}, {"J1939_NOT_STANDARD_CANCEL_DATA_VALUE", "255"}};
    } else if (t == 7 || t == 28) {
        kv += KV{{"NMEA2000_BAUDRATE", "5"}, {"NMEA2000_TIMEOUT", "0"}, {"NMEA2000_PEER_TO_PEER", "0"}};
    } else if (t == 9 || t == 36) {
        kv += nb("PROFINET_NB_IN", "PROFINET_NB_OUT", "500")
              + KV{{"SERIAL_SERIAL", "0"}, {"SERIAL_BAUDRATE", "7"}, {"SERIAL_PARITY", "0"}, {"SERIAL_DATABITS", "0"}};
    } else if (t == 10) {
        // Type 10 writes only the output count, 1439, with the auto-calc switch and the five Mbus
        // meter keys.
        kv += KV{{"PROFINET_NB_OUT", "1439"}, {"PROFINET_AUTO_CALC_BYTE", "0"}} + mbus();
    } else if (t == 21) {
        // Type 21 is like type 10 but has an output count of 1024 and a trailing SNMP_AUX_INT_DIM.
        // Its SNMP keys were already added in the SNMP branch above.
        kv += KV{{"PROFINET_NB_OUT", "1024"}, {"PROFINET_AUTO_CALC_BYTE", "0"}} + mbus() + KV{{"SNMP_AUX_INT_DIM", "0"}};
    } else if (t == 11 || t == 19) {
        // Type 11 starts with byte counts and diagnostic, and type 19 with the contact and map
        // type. Both then take the timeout, the cycle time and a 13-key address block.
        if (t == 11)
            kv += nb("MODBUS_TCP_MASTER_NB_IN", "MODBUS_TCP_MASTER_NB_OUT", "512") + diag();
        else
            kv += contact() + KV{{"SNMP_MapType", "1"}};
        kv += KV{{"Modbus_TCP_Master_TimeOut", "1000"}, {"Modbus_TCP_Master_Cyclic", "100"}}
              + address("Modbus_TCP_Master_", {"192", "168", "0", "5"}, "Modbus_TCP_Master_EN_GAT");
    } else if (t == 12 || t == 17) {
        // Only type 12 has byte counts, and only type 17 adds the SNMP contact, map type and
        // swap-bytes switch after the address block.
        if (t == 12)
            kv += nb("MODBUS_TCP_Slave_NB_IN", "MODBUS_TCP_Slave_NB_OUT", "512");
        kv += KV{{"Modbus_TCP_Slave_Port", "502"}}
              + address("Modbus_TCP_Slave_", {"192", "168", "0", "5"}, "Modbus_TCP_Slave_EN_GAT")
              + KV{{"Modbus_TCP_Slave_READ_INPUT_REG", "1"}};
        if (t == 17)
            kv += contact() + KV{{"SNMP_MapType", "0"}, {"Modbus_TCP_Slave_SWAPBYTES", "0"}};
    } else if (t == 13 || t == 35) {
        // The EtherNet/IP address defaults to 192.168.0.10. Type 35 additionally lists its own
        // byte counts, 500 in and 496 out.
        kv += nb("PROFINET_NB_IN", "PROFINET_NB_OUT", "496")
              + address("EtherNetIP_", {"192", "168", "0", "10"}, "EtherNetIP_EN_GAT") + KV{{"EtherNetIP_PORT", "44818"}};
        if (t == 35)
            kv += KV{{"EtherNetIP_Num_Byte_In", "500"}, {"EtherNetIP_Num_Byte_Out", "496"}};
    } else if (t == 15 || t == 34) {
        kv += sendBack + KV{{"SNMP_AUX_INT_DIM", "0"}} + contact() + KV{{"CAN_BAUDRATE", "9"}};
    } else if (t == 20) {
        kv += pnNb + address("SNMP_", {"192", "168", "0", "11"}, "SNMP_EN_GAT")
              + KV{{"SNMP_Name_of_Station", "snmpname1"}} + contact() + v3(false);
    } else if (t == 22 || t == 29) {
        // DMX types write 512 in, 1 out and DMX_TYPE 1. The perKeyDefaults and dmxDirectionIn
        // tests show the two counts swapping roles with the direction.
        kv += KV{{"PROFINET_NB_IN", "512"}, {"PROFINET_NB_OUT", "1"}, {"DMX_TYPE", "1"}};
    } else if (t == 31) {
        kv += pnNb + address("Ethernet_", {"192", "168", "0", "10"}, "Ethernet_EN_GAT")
              + KV{{"Ethernet_TCP_Port", "2000"}, {"Ethernet_UDP_Port", "2000"}};
    }
    return kv;
}

// Builds the exact bytes the writer should produce: the Par_Gen root, one two-space-indented
// element per line in list order, then the SW_VERSION comment after the root. Values are inserted
// as given, so they must not need XML escaping.
QByteArray document(const KV &kv, const QString &version)
{
    QByteArray b = "<Par_Gen>\n";
    for (const auto &[k, v] : kv)
        b += "  <" + k.toUtf8() + ">" + v.toUtf8() + "</" + k.toUtf8() + ">\n";
    b += "</Par_Gen>\n<!--SW_VERSION = " + version.toUtf8() + "-->\n";
    return b;
}

// The keys as the file lists them, after a parse.
KV parse(const QByteArray &xml)
{
    // On input that does not parse, the document element is null and the returned list is empty,
    // so a size comparison fails instead of crashing.
    QDomDocument doc;
    doc.setContent(xml);
    KV kv;
    // Takes only the direct children of the root, in file order, and keeps duplicates. text()
    // joins all descendant text of each child.
    for (QDomElement e = doc.documentElement().firstChildElement(); !e.isNull(); e = e.nextSiblingElement())
        kv.append(qMakePair(QString(e.tagName()), QString(e.text())));
    return kv;
}

QString valueOf(const QByteArray &xml, const QString &key)
{
    // The "<missing>" fallback makes an absent key show up differently from a key written with
    // empty text.
    return ParGenKeys::fromXml(xml).text(key, QStringLiteral("<missing>"));
}

} // namespace

class TestParGenModel : public QObject {
    Q_OBJECT
private slots:
    void type8NewProjectDocument()
    {
        const ParGenForm form(8);
        const QByteArray xml = form.toXml();
        // 43 is the type-8 count traced in expectedNewProject.
        QCOMPARE(parse(xml).size(), 43);
        QCOMPARE(xml, document(expectedNewProject(8), "1.512"));
        QVERIFY(xml.startsWith("<Par_Gen>\n"));
        // The version comment follows the closing root tag, and the file ends with a newline.
        QVERIFY(xml.endsWith("</Par_Gen>\n<!--SW_VERSION = 1.512-->\n"));
    }

    void newProjectDefaultsEveryType_data()
    {
        QTest::addColumn<int>("type");
        // One data row per type in the catalogue, so a type added there must also get a branch in
        // expectedNewProject.
        for (int t : VariantCatalogue::allTypes())
            QTest::addRow("type %d", t) << t;
    }
    void newProjectDefaultsEveryType()
    {
        QFETCH(int, type);
        const ParGenForm form(type);
        const KV expected = expectedNewProject(type);
        const KV actual = parse(form.toXml());
        // Comparing up to the shorter list makes the first differing key name appear in the
        // failure. The size check afterwards catches keys that are missing or extra at the end.
        for (int i = 0; i < qMin(expected.size(), actual.size()); ++i) {
            QCOMPARE(actual.at(i).first, expected.at(i).first);
            QCOMPARE(actual.at(i).second, expected.at(i).second);
        }
        QCOMPARE(actual.size(), expected.size());
        // The version written in the trailing comment comes from the type's catalogue record, not
        // from a constant.
        QVERIFY(form.toXml().endsWith(
            ("<!--SW_VERSION = " + VariantCatalogue::record(type).firmwareVersion + "-->\n").toUtf8()));
    }

    // A file whose every key holds a value other than its default is read and written back
    // unchanged (fixed keys keep their fixed value); writing the reread document again gives
    // the same bytes.
    void roundTripEveryType_data() { newProjectDefaultsEveryType_data(); }
    // Builds one value for each schema key that differs from its default and whose expected output
    // follows from the encoding. Fixed keys must come back at their schema default whatever the
    // file holds.
    void roundTripEveryType()
    {
        QFETCH(int, type);
        KV input;
        KV expected;
        for (const ParGenKey &k : ParGenSchema::keys(type)) {
            QString v;
            switch (k.encoding) {
            // Text keys whose names contain NAME get a station-like value, and the others get a
            // hex-looking text that must be kept as typed.
            case ParGenEncoding::Text: v = k.key.contains("NAME", Qt::CaseInsensitive) ? "station-x" : "0x1F"; break;
            case ParGenEncoding::Switch: v = "1"; break;
            case ParGenEncoding::Index: v = "1"; break;
            // Takes the second item of the key's list, which needs at least two items.
            case ParGenEncoding::ItemText: v = ParGenSchema::items(k.list).at(1); break;
            case ParGenEncoding::FixedText: v = "77"; break;
            case ParGenEncoding::FixedIndex: v = "5"; break;
            // Only the version-2 key is set, so the file selects SNMP version 2 alone.
            case ParGenEncoding::SnmpVersion: v = k.version == 2 ? "1" : "0"; break;
            case ParGenEncoding::DmxType: v = "0"; break;
            case ParGenEncoding::DmxBytesIn: v = "1"; break;
            case ParGenEncoding::DmxBytesOut: v = "100"; break;
            }
            input.append(qMakePair(QString(k.key), QString(v)));
            const bool fixed = k.encoding == ParGenEncoding::FixedText || k.encoding == ParGenEncoding::FixedIndex;
            expected.append(qMakePair(QString(k.key), QString(fixed ? k.def : v)));
        }
        const QString version = VariantCatalogue::record(type).firmwareVersion;
        ParGenForm form(type);
        form.load(ParGenKeys::fromXml(document(input, version)));
        // Loading a file does not count as an edit, so changed() stays false.
        QVERIFY(!form.changed());
        const QByteArray once = form.toXml();
        // The first write must match the input except for fixed keys, and writing again after
        // rereading must give the same bytes.
        QCOMPARE(once, document(expected, version));
        ParGenForm again(type);
        again.load(ParGenKeys::fromXml(once));
        QCOMPARE(again.toXml(), once);
        // Defaults survive the round trip too.
        ParGenForm fresh(type);
        // The same check for an untouched form: rereading the new-project document reproduces it.
        ParGenForm reread(type);
        reread.load(ParGenKeys::fromXml(fresh.toXml()));
        QCOMPARE(reread.toXml(), fresh.toXml());
    }

    void type8PartialFileKeepsOtherDefaults()
    {
        ParGenForm form(8);
        form.load(ParGenKeys::fromXml("<Par_Gen><PROFINET_IP1>10</PROFINET_IP1></Par_Gen>"));
        KV expected = expectedNewProject(8);
        // Index 0 is PROFINET_IP1, because expectedNewProject starts with the PROFINET IP octets.
        // Every other key must keep its new-project value.
        expected[0].second = "10";
        QCOMPARE(parse(form.toXml()), expected);
    }

    void perKeyDefaults_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("written");
        // Missing keys and texts that do not convert take the key's default, not the new-project one.
        QTest::newRow("missing read-input-register switch") << 5 << QByteArray("<Par_Gen/>") << "MODBUS_SLAVE_READ_INPUT_REG" << "0";
        // The key default can differ from the new-project value: a new type-18 project writes
        // SNMP_MapType 1, but a file without the key gives 0.
        QTest::newRow("missing map type 18") << 18 << QByteArray("<Par_Gen/>") << "SNMP_MapType" << "0";
        // CANopen_BAUDRATE falls back to 5 both for text that is not a number and for index 9,
        // which is past the end of the list.
        QTest::newRow("index not a number") << 8 << QByteArray("<Par_Gen><CANopen_BAUDRATE>fast</CANopen_BAUDRATE></Par_Gen>") << "CANopen_BAUDRATE" << "5";
        QTest::newRow("index past the list") << 8 << QByteArray("<Par_Gen><CANopen_BAUDRATE>9</CANopen_BAUDRATE></Par_Gen>") << "CANopen_BAUDRATE" << "5";
        QTest::newRow("index negative") << 0 << QByteArray("<Par_Gen><CAN_BAUDRATE>-1</CAN_BAUDRATE></Par_Gen>") << "CAN_BAUDRATE" << "9";
        // An index written with a leading "$" is read as hex, so "$3" selects index 3.
        QTest::newRow("index in hex") << 0 << QByteArray("<Par_Gen><CAN_BAUDRATE>$3</CAN_BAUDRATE></Par_Gen>") << "CAN_BAUDRATE" << "3";
        // Switches are on only for the text "1"; anything else, such as "Y", writes 0.
        QTest::newRow("switch other than 1") << 8 << QByteArray("<Par_Gen><PROFINET_EN_GAT>Y</PROFINET_EN_GAT></Par_Gen>") << "PROFINET_EN_GAT" << "0";
        QTest::newRow("text kept as typed") << 8 << QByteArray("<Par_Gen><CANopen_IDDev>0x7f</CANopen_IDDev></Par_Gen>") << "CANopen_IDDev" << "0x7f";
        // Port 5000 read from the file is dropped for non-tunneling type 1, which writes its fixed
        // 34964, but type 8 keeps 5000.
        QTest::newRow("fixed port of a non-tunneling type") << 1 << QByteArray("<Par_Gen><PROFINET_PORT>5000</PROFINET_PORT></Par_Gen>") << "PROFINET_PORT" << "34964";
        QTest::newRow("tunneling port kept") << 8 << QByteArray("<Par_Gen><PROFINET_PORT>5000</PROFINET_PORT></Par_Gen>") << "PROFINET_PORT" << "5000";
        // With versions 1 and 3 both on, version 3 wins. With version 1 alone, version 1 is kept.
        // When no version key is on, version 3 is written.
        QTest::newRow("version 1 and 3: 3") << 15 << QByteArray("<Par_Gen><SNMP_VERSION1>1</SNMP_VERSION1><SNMP_VERSION3>1</SNMP_VERSION3></Par_Gen>") << "SNMP_VERSION3" << "1";
        QTest::newRow("version 1 alone") << 15 << QByteArray("<Par_Gen><SNMP_VERSION1>1</SNMP_VERSION1><SNMP_VERSION3>0</SNMP_VERSION3></Par_Gen>") << "SNMP_VERSION1" << "1";
        QTest::newRow("no version key says 1") << 15 << QByteArray("<Par_Gen><SNMP_VERSION1>0</SNMP_VERSION1></Par_Gen>") << "SNMP_VERSION3" << "1";
        // List texts are matched after trimming and without regard to case, and written in the
        // list's own spelling. "AuthPriv", with no space, matches nothing and falls back to the
        // lowest level.
        QTest::newRow("security level any case") << 15 << QByteArray("<Par_Gen><SNMP_VER3_SECURITY_LEVEL>  auth priv </SNMP_VER3_SECURITY_LEVEL></Par_Gen>") << "SNMP_VER3_SECURITY_LEVEL" << "Auth Priv";
        QTest::newRow("security level unknown") << 15 << QByteArray("<Par_Gen><SNMP_VER3_SECURITY_LEVEL>AuthPriv</SNMP_VER3_SECURITY_LEVEL></Par_Gen>") << "SNMP_VER3_SECURITY_LEVEL" << "NoAuth NoPriv";
        QTest::newRow("authority mode sha") << 21 << QByteArray("<Par_Gen><SNMP_VER3_AUTHORITY_MODE> sha</SNMP_VER3_AUTHORITY_MODE></Par_Gen>") << "SNMP_VER3_AUTHORITY_MODE" << "SHA";
        QTest::newRow("privacy mode aes") << 21 << QByteArray("<Par_Gen><SNMP_VER3_PRIVACY_MODE>Aes</SNMP_VER3_PRIVACY_MODE></Par_Gen>") << "SNMP_VER3_PRIVACY_MODE" << "AES";
        QTest::newRow("snmp map variable") << 21 << QByteArray("<Par_Gen><SNMP_MAP>VARIABLE </SNMP_MAP></Par_Gen>") << "SNMP_MAP" << "Variable";
        // Fixed keys ignore the file: type 30 always writes map type 1, and type 21 always writes
        // 1024 out.
        QTest::newRow("map type fixed for 30") << 30 << QByteArray("<Par_Gen><SNMP_MapType>0</SNMP_MapType></Par_Gen>") << "SNMP_MapType" << "1";
        QTest::newRow("profibus rate fixed") << 3 << QByteArray("<Par_Gen><PROFIBUS_SLAVE_BAUDRATE>0x0</PROFIBUS_SLAVE_BAUDRATE></Par_Gen>") << "PROFIBUS_SLAVE_BAUDRATE" << "0";
        QTest::newRow("type 21 bytes out fixed") << 21 << QByteArray("<Par_Gen><PROFINET_NB_OUT>12</PROFINET_NB_OUT></Par_Gen>") << "PROFINET_NB_OUT" << "1024";
        QTest::newRow("EtherNet/IP port fixed") << 13 << QByteArray("<Par_Gen><EtherNetIP_PORT>1</EtherNetIP_PORT></Par_Gen>") << "EtherNetIP_PORT" << "44818";
        // With DMX_TYPE 1 (OUT), the channel count lives in PROFINET_NB_IN, so 77 is kept there
        // and the 5 read for NB_OUT does not count.
        QTest::newRow("dmx channel from bytes in for OUT") << 22 << QByteArray("<Par_Gen><PROFINET_NB_IN>77</PROFINET_NB_IN><PROFINET_NB_OUT>5</PROFINET_NB_OUT><DMX_TYPE>1</DMX_TYPE></Par_Gen>") << "PROFINET_NB_IN" << "77";
        // Any DMX_TYPE other than 0 is read as OUT, which writes the fixed NB_OUT of 1.
        QTest::newRow("dmx type not 0 is OUT") << 22 << QByteArray("<Par_Gen><PROFINET_NB_IN>77</PROFINET_NB_IN><DMX_TYPE>x</DMX_TYPE></Par_Gen>") << "PROFINET_NB_OUT" << "1";
        // With DMX_TYPE 0 (IN), the channel count moves to NB_OUT, and when it is missing it falls
        // back to 512.
        QTest::newRow("dmx channel missing") << 29 << QByteArray("<Par_Gen><DMX_TYPE>0</DMX_TYPE></Par_Gen>") << "PROFINET_NB_OUT" << "512";
    }
    void perKeyDefaults()
    {
        QFETCH(int, type);
        QFETCH(QByteArray, file);
        QFETCH(QString, key);
        QFETCH(QString, written);
        ParGenForm form(type);
        form.load(ParGenKeys::fromXml(file));
        // Each row's key is read back from the written document through the same key reader.
        QCOMPARE(valueOf(form.toXml(), key), written);
    }

    // The keys are read in one streaming pass; each must be what the document tree gives the
    // first element of its name, and a document the tree refuses is refused with its words.
    void keysReadAsTheDocumentTreeReadsThem_data()
    {
        QTest::addColumn<QByteArray>("xml");
        QTest::newRow("plain") << QByteArray("<Par_Gen><A>1</A><B> x </B><A>2</A></Par_Gen>");
        QTest::newRow("white space alone") << QByteArray("<Par_Gen><A>  </A><B>\n</B><C></C><D/></Par_Gen>");
        QTest::newRow("CDATA") << QByteArray("<Par_Gen><A><![CDATA[  ]]></A><B>a<![CDATA[ ]]>b</B></Par_Gen>");
        QTest::newRow("nested text") << QByteArray("<Par_Gen><A>a<E>b</E> c</A><B> <E>b</E> </B></Par_Gen>");
        QTest::newRow("comments, instructions") << QByteArray("<!--top--><Par_Gen><A>a<!--c-->b</A><B>x<?pi y?>z</B></Par_Gen><!--SW_VERSION = 1.512-->");
        QTest::newRow("entities") << QByteArray("<Par_Gen><A>&amp;&lt;</A><B> &gt; </B></Par_Gen>");
        QTest::newRow("character references") << QByteArray("<Par_Gen><A>&#32;</A><B>&#x20;y</B></Par_Gen>");
        QTest::newRow("prefix") << QByteArray("<Par_Gen><p:A>1</p:A></Par_Gen>");
        QTest::newRow("text beside the keys") << QByteArray("<Par_Gen a=\"1\">t<A>1</A>tail</Par_Gen>");
        QTest::newRow("DTD") << QByteArray("<!DOCTYPE Par_Gen [<!ENTITY e \"v\">]><Par_Gen><A>&e;</A></Par_Gen>");
        QTest::newRow("not closed") << QByteArray("<Par_Gen><A>1</A>");
        QTest::newRow("two roots") << QByteArray("<Par_Gen/><Par_Gen/>");
        QTest::newRow("no root") << QByteArray("<!--only a comment-->");
        QTest::newRow("empty") << QByteArray();
    }

    void keysReadAsTheDocumentTreeReadsThem()
    {
        QFETCH(QByteArray, xml);
        // The DOM parse is the reference: the streaming reader must agree on success and on the
        // exact error text.
        const ProjectXml::ReadResult tree = ProjectXml::parse(xml);
        const ParGenKeys keys = ParGenKeys::fromXml(xml);
        QCOMPARE(keys.ok(), tree.ok());
        QCOMPARE(keys.error(), tree.error);
        QSet<QString> seen;
        // For a tag that repeats, only its first element is compared. In the "plain" row, A must
        // read "1", not "2".
        for (QDomElement e = tree.root.firstChildElement(); !e.isNull(); e = e.nextSiblingElement()) {
            if (!seen.contains(e.tagName()))
                QCOMPARE(keys.text(e.tagName(), QStringLiteral("<missing>")), e.text());
            seen.insert(e.tagName());
        }
    }

    // No type writes more than a few hundred keys: a file with more elements under its root
    // than the cap is refused (also when a character reference sends it to the tree), one at
    // the cap is read.
    void keyCountIsCapped_data()
    {
        QTest::addColumn<int>("elements");
        QTest::addColumn<QByteArray>("extra");
        QTest::addColumn<bool>("ok");
        QTest::newRow("at the cap") << InputFile::MaxParGenKeys << QByteArray() << true;
        QTest::newRow("one over") << InputFile::MaxParGenKeys + 1 << QByteArray() << false;
        QTest::newRow("one over, character reference") << InputFile::MaxParGenKeys + 1 << QByteArray("&#32;") << false;
        QTest::newRow("at the cap, character reference") << InputFile::MaxParGenKeys << QByteArray("&#32;") << true;
    }

    void keyCountIsCapped()
    {
        QFETCH(int, elements);
        QFETCH(QByteArray, extra);
        QFETCH(bool, ok);
        QByteArray xml("<Par_Gen>");
        for (int i = 0; i < elements; ++i)
            xml += "<K" + QByteArray::number(i) + '>' + (i == 0 ? extra : QByteArray()) + "1</K" + QByteArray::number(i) + '>';
        xml += "</Par_Gen>";
        const ParGenKeys keys = ParGenKeys::fromXml(xml);
        QCOMPARE(keys.ok(), ok);
        if (ok) {
            // When the document is accepted, the last key must read "1", which shows that no key
            // at the cap was dropped.
            QCOMPARE(keys.text(QStringLiteral("K%1").arg(elements - 1)), QStringLiteral("1"));
        } else {
            QCOMPARE(keys.status(), ParGenKeys::Status::Unreadable);
            // The refusal message carries the cap value itself.
            QCOMPARE(keys.error(), QStringLiteral("it has more than %1 elements under its root").arg(InputFile::MaxParGenKeys));
        }
    }

    void parityListsDiffer()
    {
        ParGenForm mbus(10);
        mbus.load(ParGenKeys::fromXml("<Par_Gen><Meter_Par>1</Meter_Par></Par_Gen>"));
        // The same stored index 1 maps to different lists: EVEN in the Mbus parity list and ODD in
        // the Modbus master parity list.
        QCOMPARE(mbus.currentItem("CB_Parity_Mbus"), QStringLiteral("EVEN"));
        ParGenForm master(4);
        master.load(ParGenKeys::fromXml("<Par_Gen><MODBUS_MASTER_PARITY>1</MODBUS_MASTER_PARITY></Par_Gen>"));
        QCOMPARE(master.currentItem("CB_Par_Modbus_Master"), QStringLiteral("ODD"));
    }

    void dmxDirectionIn()
    {
        ParGenForm form(22);
        // Index 0 is the IN direction. The channel count 100 then goes to NB_OUT, NB_IN is written
        // as 1, and DMX_TYPE as 0.
        form.setIndex("CB_DMX_DMX", 0);
        form.setText("E_DMX_Num_Channel", "100");
        const QByteArray xml = form.toXml();
        QCOMPARE(valueOf(xml, "PROFINET_NB_IN"), QStringLiteral("1"));
        QCOMPARE(valueOf(xml, "PROFINET_NB_OUT"), QStringLiteral("100"));
        QCOMPARE(valueOf(xml, "DMX_TYPE"), QStringLiteral("0"));
    }

    void editingSetsChangedAndLowerCase()
    {
        ParGenForm form(8);
        QVERIFY(!form.changed());
        // An edit marks the form changed, and the station name is stored lowercased: "Device-A"
        // reads back as "device-a".
        form.setText("E_Profinet_Name_Station", "Device-A");
        QVERIFY(form.changed());
        QCOMPARE(form.text("E_Profinet_Name_Station"), QStringLiteral("device-a"));
        // Loading a file clears the changed flag again.
        form.load(ParGenKeys::fromXml("<Par_Gen/>"));
        QVERIFY(!form.changed());
        const int before = form.index("CB_Baud_CANopen");
        form.setIndex("CB_Baud_CANopen", 9); // one past "1000K"
        // An index past the list is ignored, and the previous selection stays.
        QCOMPARE(form.index("CB_Baud_CANopen"), before);
        // The station-name limit depends on the type: 31 for type 8 and 15 for type 15.
        QCOMPARE(form.maxLength("E_Profinet_Name_Station"), 31);
        QCOMPARE(ParGenForm(15).maxLength("E_Profinet_Name_Station"), 15);
    }

    void type8Screen()
    {
        const ParGenForm form(8);
        // Every control of type 8 is visible, with the name printed on failure.
        for (const QString &n : form.controlNames())
            QVERIFY2(form.visible(n), qPrintable(n));
        QCOMPARE(form.text("E_IP1") + "." + form.text("E_IP4"), QStringLiteral("192.5"));
        // Tunneling type 8 shows its port, 2000, as editable. Non-tunneling type 1 disables the
        // port box.
        QCOMPARE(form.text("E_PORT"), QStringLiteral("2000"));
        QVERIFY(form.enabled("E_PORT"));
        QCOMPARE(form.currentItem("CB_Baud_CANopen"), QStringLiteral("250K"));
        QVERIFY(!form.hasControl("CB_PROFI_SNMP_Version"));
        QVERIFY(!ParGenForm(1).enabled("E_PORT"));
        // Type 33 keeps byte counts in the file that its window does not show.
        const ParGenForm t33(33);
        // Type 33 has the byte-count control, but it is hidden and still written to the file. The
        // CANopen ID/baud control is absent from type 33.
        QVERIFY(t33.hasControl("E_NB_IN_PROFINET"));
        QVERIFY(!t33.visible("E_NB_IN_PROFINET"));
        QVERIFY(!t33.hasControl("CB_CANopen_ID_BAUD_Profinet"));
        QVERIFY(!ParGenForm(2004).visible("CB_Serial_Modbus_Master"));
        QVERIFY(!ParGenForm(2004).visible("E_PORT"));
        QVERIFY(!ParGenForm(23).visible("CB_PROFI_SNMP_Version"));
    }

    void addressBoxesAndGroups()
    {
        const ParGenForm f(11);
        // Address boxes chain IP1..IP4, SM1..SM4 and GAT1..GAT4 within one block. After GAT4, or
        // for a box that is not an address box, the result is empty.
        QCOMPARE(f.nextAddressBox("E_IP1"), QStringLiteral("E_IP2"));
        QCOMPARE(f.nextAddressBox("E_IP4"), QStringLiteral("E_SM1"));
        QCOMPARE(f.nextAddressBox("E_SM4"), QStringLiteral("E_GAT1"));
        QCOMPARE(f.nextAddressBox("E_GAT4"), QString());
        // Suffixed blocks chain within their own suffix and do not jump back to the PROFINET
        // boxes.
        QCOMPARE(f.nextAddressBox("E_IP4_Modbus_TCP_Master"), QStringLiteral("E_SM1_Modbus_TCP_Master"));
        QCOMPARE(f.nextAddressBox("E_TO_Modbus_TCP_Master"), QString());
        QCOMPARE(ParGenForm(13).nextAddressBox("E_EIP_SM4"), QStringLiteral("E_EIP_GAT1"));
        // Group 0 is the PROFINET section, which includes its byte counts, and group 1 is the
        // second section of the window.
        QCOMPARE(f.group("E_GAT3"), 0);
        QCOMPARE(f.group("E_NB_IN_PROFINET"), 0);
        QCOMPARE(f.group("E_GAT3_Modbus_TCP_Master"), 1);
        QCOMPARE(ParGenForm(15).group("CB_PROFI_SNMP_Priv_Pass_Hex"), 0);
        QCOMPARE(ParGenForm(20).group("CB_SNMP_Version"), 1);
        QVERIFY(ParGenForm(8).digitsOnly("E_PROFINET_Node_Not_Present"));
    }

    void snmpDisclosure()
    {
        ParGenForm f(18);
        // Type 18 starts with map type 1, which shows the SNMP version and user. At the lowest
        // security level the auth pass box is hidden.
        QCOMPARE(f.index("CB_SNMP_PROFINET_Map_Type"), 1);
        QVERIFY(f.visible("CB_PROFI_SNMP_Version"));
        QVERIFY(f.visible("E_PROFI_SNMP_User"));
        QVERIFY(!f.visible("E_PROFI_SNMP_Auth_Pass"));
        // Map type 0 hides the whole SNMP block.
        f.setIndex("CB_SNMP_PROFINET_Map_Type", 0);
        for (const QString &n : {"CB_PROFI_SNMP_Version", "E_PROFI_SNMP_User", "CB_PROFI_SNMP_Secure_Lev"})
            QVERIFY(!f.visible(n));
        f.setIndex("CB_SNMP_PROFINET_Map_Type", 1);
        // Security level 1 shows the auth pass and mode but not the privacy pass.
        f.setIndex("CB_PROFI_SNMP_Secure_Lev", 1);
        QVERIFY(f.visible("E_PROFI_SNMP_Auth_Pass"));
        QVERIFY(f.visible("CB_PROFI_SNMP_Auth_Mode"));
        QVERIFY(!f.visible("E_PROFI_SNMP_Priv_Pass"));
        // Version index 1 hides the v3-only user and auth boxes.
        f.setIndex("CB_PROFI_SNMP_Version", 1);
        QVERIFY(!f.visible("E_PROFI_SNMP_Auth_Pass"));
        QVERIFY(!f.visible("E_PROFI_SNMP_User"));

        ParGenForm t15(15);
        // Type 15 has no visible map-type choice, so its SNMP block is shown without it.
        QVERIFY(!t15.visible("CB_SNMP_PROFINET_Map_Type"));
        t15.setIndex("CB_PROFI_SNMP_Secure_Lev", 2);
        QVERIFY(t15.visible("E_PROFI_SNMP_Priv_Pass"));
        QVERIFY(!t15.visible("CB_PROFI_SNMP_Priv_Pass_Hex"));
        // The privacy pass limit is 15 while the hex switch is hidden, even if it is checked. Once
        // privacy mode index 1 shows the switch, the checked switch raises the limit to 30.
        QCOMPARE(t15.maxLength("E_PROFI_SNMP_Priv_Pass"), 15);
        t15.setChecked("CB_PROFI_SNMP_Priv_Pass_Hex", true);
        QCOMPARE(t15.maxLength("E_PROFI_SNMP_Priv_Pass"), 15); // hidden "Hex" gives the plain limit
        t15.setIndex("CB_PROFI_SNMP_Priv_Mode", 1);
        QVERIFY(t15.visible("CB_PROFI_SNMP_Priv_Pass_Hex"));
        QCOMPARE(t15.maxLength("E_PROFI_SNMP_Priv_Pass"), 30);
        ParGenForm t33(33);
        t33.setIndex("CB_PROFI_SNMP_Secure_Lev", 2);
        t33.setIndex("CB_PROFI_SNMP_Priv_Mode", 1);
        t33.setChecked("CB_PROFI_SNMP_Priv_Pass_Hex", true);
        // Type 33 gives 32 for the same settings.
        QCOMPARE(t33.maxLength("E_PROFI_SNMP_Priv_Pass"), 32);
        QVERIFY(t33.visible("CB_PROFI_SNMP_Version")); // map fixed at dynamic

        ParGenForm t20(20);
        QVERIFY(t20.visible("CB_SNMP_Version"));
        t20.setIndex("CB_SNMP_Secure_Lev", 2);
        QVERIFY(t20.visible("E_SNMP_Priv_Pass"));
        // Type 20 has no privacy-hex control at all, which matches v3(false) in its expected
        // document.
        QVERIFY(!t20.hasControl("CB_SNMP_Priv_Pass_Hex"));
    }

    void mbusAutoCalculation()
    {
        ParGenForm f(10);
        // Each setter returns 0 when the change is taken. Turning on auto-calc in single-slave
        // mode returns 859, and the box stays unchecked.
        QCOMPARE(f.setSingleSlaveMode(true), 0);
        QCOMPARE(f.setAutoCalcBytes(true, 40), 859);
        QVERIFY(!f.checked("CB_Auto_Calc_Bytes"));
        QCOMPARE(f.setSingleSlaveMode(false), 0);
        // Outside single-slave mode, auto-calc is taken: the given 40 becomes the output count and
        // the box is disabled.
        QCOMPARE(f.setAutoCalcBytes(true, 40), 0);
        QCOMPARE(f.text("E_NB_OUT_PROFINET"), QStringLiteral("40"));
        QVERIFY(!f.enabled("E_NB_OUT_PROFINET"));
        // Single-slave mode is then refused with 858 while auto-calc is on. Turning auto-calc off
        // re-enables the output box.
        QCOMPARE(f.setSingleSlaveMode(true), 858);
        QVERIFY(!f.checked("RB_WM_Single_Slave_Mbus"));
        QCOMPARE(f.setAutoCalcBytes(false, 0), 0);
        QVERIFY(f.enabled("E_NB_OUT_PROFINET"));
    }

    void projectFileLoadAndSave()
    {
        QTemporaryDir dir;
        ParGenForm form(8);
        // No file: defaults, silently.
        auto r = ParGenFile::load(form, dir.path());
        QCOMPARE(r.status, ParGenKeys::Status::Missing);
        QVERIFY(r.ok());
        form.setText("E_ID_CANopen", "12");
        QVERIFY(ParGenFile::save(form, dir.path()));
        ParGenForm back(8);
        QVERIFY(ParGenFile::load(back, dir.path()).ok());
        QCOMPARE(back.text("E_ID_CANopen"), QStringLiteral("12"));

        // A file that is not well-formed is reported by name, and left alone.
        const QByteArray broken = "<Par_Gen><CANopen_IDDev>5</Par_Gen>";
        QVERIFY(TestSupport::writeFile(dir.filePath("ParGen.xml"), broken));
        r = ParGenFile::load(back, dir.path());
        // A broken file gives Unreadable, and the error text names ParGen.xml.
        QCOMPARE(r.status, ParGenKeys::Status::Unreadable);
        QVERIFY(!r.ok());
        QVERIFY2(r.error.contains("ParGen.xml"), qPrintable(r.error));
        // The broken file is not rewritten on load.
        QCOMPARE(TestSupport::readFile(dir.filePath("ParGen.xml")), broken);
        // After the failed load, the form shows the default 1 instead of the 12 it held before, so
        // a failed load resets to defaults.
        QCOMPARE(back.text("E_ID_CANopen"), QStringLiteral("1"));
    }

    void passPhrasesFileIsPrivate_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<bool>("secret");
        QTest::newRow("15") << 15 << true;
        QTest::newRow("20") << 20 << true;
        QTest::newRow("23") << 23 << true;
        QTest::newRow("8") << 8 << false;
    }
    void passPhrasesFileIsPrivate()
    {
        QFETCH(int, type);
        QFETCH(bool, secret);
        QTemporaryDir dir;
        ParGenForm form(type);
        QVERIFY(ParGenFile::save(form, dir.path()));
        const auto perms = QFile::permissions(dir.filePath("ParGen.xml"));
        // Types with SNMP pass phrases (15, 20, 23) save without group or other read permission,
        // while type 8 keeps them. The owner can always read the file.
        QCOMPARE(bool(perms & (QFileDevice::ReadGroup | QFileDevice::ReadOther)), !secret);
        QVERIFY(perms & QFileDevice::ReadOwner);
    }

    void mainWindowSnmpReaders()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath("ParGen.xml");
        // With no file, the map-type reader enables the buttons and the map reader does not.
        QVERIFY(ParGenReaders::snmpButtonsEnabledByMapType(path));
        QVERIFY(!ParGenReaders::snmpButtonsEnabledByMap(path));
        // Map-type values are read as numbers, so "0x1" counts as 1 and "one" as off. An
        // unreadable file enables the buttons.
        const QList<QPair<QByteArray, bool>> mapType{
            {"<Par_Gen><SNMP_MapType>1</SNMP_MapType></Par_Gen>", true},
            {"<Par_Gen><SNMP_MapType>0x1</SNMP_MapType></Par_Gen>", true},
            {"<Par_Gen><SNMP_MapType>0</SNMP_MapType></Par_Gen>", false},
            {"<Par_Gen><SNMP_MapType>one</SNMP_MapType></Par_Gen>", false},
            {"<Par_Gen/>", false},
            {"<Par_Gen><SNMP_MapType>1</SNMP_MapType>", true}, // cannot be read
        };
        for (const auto &[bytes, enabled] : mapType) {
            QVERIFY(TestSupport::writeFile(path, bytes));
            QCOMPARE(ParGenReaders::snmpButtonsEnabledByMapType(path), enabled);
        }
        // The map value is matched after trimming and without regard to case. An unreadable file
        // disables the buttons here, unlike the map-type reader.
        const QList<QPair<QByteArray, bool>> map{
            {"<Par_Gen><SNMP_MAP> variable </SNMP_MAP></Par_Gen>", true},
            {"<Par_Gen><SNMP_MAP>Fixed</SNMP_MAP></Par_Gen>", false},
            {"<Par_Gen/>", false},
            {"<Par_Gen><SNMP_MAP>Variable</SNMP_MAP>", false},
        };
        for (const auto &[bytes, enabled] : map) {
            QVERIFY(TestSupport::writeFile(path, bytes));
            QCOMPARE(ParGenReaders::snmpButtonsEnabledByMap(path), enabled);
        }
    }
};

QTEST_GUILESS_MAIN(TestParGenModel)
#include "tst_pargen_model.moc"
