/*
 * Tests the GSDML writer's output: validation against the device-profile schema with xmllint, byte
 * layout, the fields each device type takes from its template, module lengths derived from
 * ParGen.xml and from frame files, the split into a second module, station-name rules, refusals
 * and the naming of the written file. generate writes the given files into a temporary folder,
 * runs GsdmlWriter::write on it and returns the result with the written bytes. When those bytes
 * start with a byte-order mark, it also returns the parsed document. find, ioLength and textValue
 * then read single values from that document. They return a null element, -1 or "<missing>" when
 * nothing matches, so absent parts show up as plain value mismatches.
 */
#include <QDir>
#include <QDomDocument>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include "core/descriptors/GsdmlWriter.h"
#include "support/TestSupport.h"

namespace {

// The types these tests treat as having a PROFINET side; schema and bomAndLineEnds loop over all
// of them, and 6, 7, 14 and 28 among them are fed frame files in frameSums.
const QList<int> kProfinetTypes{0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 20, 22, 24, 25, 26, 27, 28, 29, 31};

// Writes each pair as an element under Par_Gen in list order, without escaping, so callers escape
// values themselves (stationName does); the comment after the root element still leaves a
// well-formed document.
QByteArray parGen(const QList<QPair<QString, QString>> &keys)
{
    QByteArray xml("<Par_Gen>\n");
    for (const auto &[k, v] : keys)
        xml += "  <" + k.toUtf8() + ">" + v.toUtf8() + "</" + k.toUtf8() + ">\n";
    return xml + "</Par_Gen>\n<!--SW_VERSION = 1.512-->\n";
}

// A ParGen.xml that carries a station name and sizes for every type's keys.
QByteArray fullParGen()
{
    // The station name "plc-1.line2" is one the writer accepts, and DMX_TYPE 0 sends NB_OUT to the
    // input for the DMX types (see sizes).
    QList<QPair<QString, QString>> keys{{"PROFINET_NAME_STA", "plc-1.line2"}, {"DMX_TYPE", "0"}};
    // Each of these prefixes gets NB_IN 100 and NB_OUT 200.
    for (const char *side : {"PROFINET", "DNETS", "PROFIBUS_SLAVE", "MODBUS_MASTER", "MODBUS_SLAVE",
                             "MODBUS_TCP_MASTER", "MODBUS_TCP_Slave"}) {
        keys.append({QString::fromLatin1(side) + "_NB_IN", "100"});
        keys.append({QString::fromLatin1(side) + "_NB_OUT", "200"});
    }
    return parGen(keys);
}

// Result of one generate run; dom stays empty when the bytes lack the byte-order mark, which
// includes a run that wrote nothing.
struct Written {
    bool ok = false;
    QString message;
    QByteArray bytes;
    QDomDocument dom;
};

Written generate(int type, const QMap<QString, QByteArray> &files)
{
    // The folder and its files are removed when generate returns, so the written bytes are read
    // before that.
    QTemporaryDir dir;
    for (auto it = files.cbegin(); it != files.cend(); ++it)
        TestSupport::writeFile(dir.filePath(it.key()), it.value());
    const QString out = dir.filePath("out.xml");
    const DescriptorResult r = GsdmlWriter::write(type, dir.path(), out);
    Written w;
    w.ok = r.ok;
    w.message = r.message;
    w.bytes = TestSupport::readFile(out);
    // The declaration names iso-8859-1 while the byte-order mark says UTF-8; Qt's reader
    // trips over the pair, so the document is read after the mark (its bytes are all ASCII).
    if (w.bytes.startsWith("\xEF\xBB\xBF"))
        w.dom.setContent(w.bytes.mid(3));
    return w;
}

// Returns the first element with this tag, in document order, whose ID attribute equals id, or the
// first element with the tag when id is empty. When nothing matches it returns a null element,
// whose attributes read as empty strings.
QDomElement find(const QDomDocument &dom, const QString &tag, const QString &id = {})
{
    const QDomNodeList list = dom.elementsByTagName(tag);
    for (int i = 0; i < list.size(); ++i) {
        const QDomElement e = list.at(i).toElement();
        if (id.isEmpty() || e.attribute("ID") == id)
            return e;
    }
    return {};
}

// Length of the Input or Output DataItem of the module `moduleId`; -1 when it has none.
int ioLength(const QDomDocument &dom, const QString &moduleId, const QString &direction)
{
    const QDomElement module = find(dom, "ModuleItem", moduleId);
    // Takes the first child at each step; a missing step gives a null element and so -1 below. For
    // IDM_1 of type 8 with NB_OUT 200, this reads 200 from the Input DataItem.
    const QDomElement io = module.firstChildElement("VirtualSubmoduleList")
                               .firstChildElement("VirtualSubmoduleItem")
                               .firstChildElement("IOData")
                               .firstChildElement(direction);
    if (io.isNull())
        return -1;
    // Only the first DataItem is read; a missing Length attribute gives toInt() 0.
    return io.firstChildElement("DataItem").attribute("Length").toInt();
}

QString textValue(const QDomDocument &dom, const QString &textId)
{
    const QDomNodeList list = dom.elementsByTagName("Text");
    for (int i = 0; i < list.size(); ++i) {
        if (list.at(i).toElement().attribute("TextId") == textId)
            return list.at(i).toElement().attribute("Value");
    }
    // A sentinel value that tests compare against to assert that a TextId is absent.
    return QStringLiteral("<missing>");
}

// The reports that the 2.35 schema gives a faithful 2.31 document.
bool expectedReport(const QString &line, bool zeroLengthAllowed)
{
    // Each pattern is anchored at the end and lets the namespace in braces vary. Only these five
    // kinds of report pass; any other report is collected as unexpected.
    static const QList<QRegularExpression> expected{
        QRegularExpression(R"(Element '\{[^}]+\}IOData', attribute 'IOPS_Length': The attribute 'IOPS_Length' is not allowed\.$)"),
        QRegularExpression(R"(Element '\{[^}]+\}IOData', attribute 'IOCS_Length': The attribute 'IOCS_Length' is not allowed\.$)"),
        QRegularExpression(R"(Element '\{[^}]+\}InterfaceSubmoduleItem', attribute 'SupportedMibs': The attribute 'SupportedMibs' is not allowed\.$)"),
        QRegularExpression(R"(Element '\{[^}]+\}VirtualSubmoduleItem': The attribute 'MayIssueProcessAlarm' is required but missing\.$)"),
        QRegularExpression(R"(Element '\{[^}]+\}PortSubmoduleItem': Missing child element\(s\)\. Expected is one of \( \{[^}]+\}RecordDataList, \{[^}]+\}MAUTypeList \)\.$)"),
    };
    // Accepted only when the caller allows it: type 3 without a ParGen.xml, whose DataItem lengths
    // are 0.
    static const QRegularExpression zeroLength(
        R"(Element '\{[^}]+\}DataItem', attribute 'Length': \[facet 'minInclusive'\] The value '0' is less than the minimum value allowed \('1'\)\.$)");
    for (const QRegularExpression &re : expected) {
        if (re.match(line).hasMatch())
            return true;
    }
    return zeroLengthAllowed && zeroLength.match(line).hasMatch();
}

} // namespace

class TestDescriptorsGsdml : public QObject {
    Q_OBJECT
private slots:
    void schema_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<QByteArray>("parGen");
        QTest::addColumn<bool>("zeroLength");
        for (int type : kProfinetTypes) {
            const QByteArray name = QByteArray::number(type);
            // Only type 3 asks for a length of 0 when the project has no sizes.
            QTest::newRow(name + " without ParGen.xml") << type << QByteArray() << (type == 3);
            QTest::newRow(name + " with ParGen.xml") << type << fullParGen() << false;
        }
        // Type 11 with NB_OUT 2500 and NB_IN 1100 exceeds the 1024-byte first module on both
        // sides, so a second module is validated too. The next row's NB_IN 0 gives a module
        // without an Output.
        QTest::newRow("11 with two modules")
            << 11 << parGen({{"MODBUS_TCP_MASTER_NB_OUT", "2500"}, {"MODBUS_TCP_MASTER_NB_IN", "1100"}}) << false;
        QTest::newRow("11 without output")
            << 11 << parGen({{"MODBUS_TCP_MASTER_NB_OUT", "1500"}, {"MODBUS_TCP_MASTER_NB_IN", "0"}}) << false;
    }

    void schema()
    {
        QFETCH(int, type);
        QFETCH(QByteArray, parGen);
        QFETCH(bool, zeroLength);
        const QString xmllint = QStandardPaths::findExecutable("xmllint");
        // A missing validator fails the run instead of letting it pass without a check.
        if (xmllint.isEmpty())
            QFAIL("xmllint is missing: install the Debian package libxml2-utils (scripts/setup.sh installs it)");
        CORMANDER_SHARED_OR_SKIP(xsd, "validators/gsdml/GSDML-DeviceProfile-v2.35.xsd",
                                 "the GSDML file is valid against the device-profile schema");

        QTemporaryDir dir;
        if (!parGen.isEmpty())
            TestSupport::writeFile(dir.filePath("ParGen.xml"), parGen);
        const QString out = dir.filePath("out.xml");
        const DescriptorResult r = GsdmlWriter::write(type, dir.path(), out);
        QVERIFY2(r.ok, qPrintable(r.message));

        QProcess lint;
        // --noout stops xmllint echoing the document, so stderr carries only validation output.
        lint.start(xmllint, {"--noout", "--schema", xsd, out});
        // Waits up to 60 seconds for xmllint to finish.
        QVERIFY(lint.waitForFinished(60000));
        // 0: valid, 3: reports against the schema; 1 would mean not well-formed.
        QVERIFY2(lint.exitCode() == 0 || lint.exitCode() == 3, qPrintable(QString::number(lint.exitCode())));
        const QStringList lines = QString::fromUtf8(lint.readAllStandardError()).split('\n', Qt::SkipEmptyParts);
        QStringList unexpected;
        int reports = 0;
        for (const QString &line : lines) {
            // xmllint closes with one summary line naming the file; it is neither a report nor a
            // fault.
            if (line.endsWith(" validates") || line.endsWith(" fails to validate"))
                continue;
            ++reports;
            // Every other line must match one of the patterns in expectedReport.
            if (!expectedReport(line, zeroLength))
                unexpected.append(line);
        }
        QVERIFY2(unexpected.isEmpty(), qPrintable(unexpected.join('\n')));
        // The version difference always shows; a run that reports nothing did not check.
        QVERIFY(reports > 0);
    }

    void bomAndLineEnds()
    {
        // No files are given, so every type writes from its defaults.
        for (int type : kProfinetTypes) {
            const Written w = generate(type, {});
            QVERIFY(w.ok);
            QVERIFY(w.bytes.startsWith("\xEF\xBB\xBF"));
            QVERIFY(w.bytes.endsWith("</ISO15745Profile>\r\n"));
            // Together the two counts rule out both a bare LF and a bare CR, since each must equal
            // the number of CR LF pairs.
            QCOMPARE(w.bytes.count('\n'), w.bytes.count("\r\n"));
            QCOMPARE(w.bytes.count('\r'), w.bytes.count("\r\n"));
            // Every byte is ASCII after the byte-order mark: the declared encoding cannot change it.
            for (char c : w.bytes.mid(3))
                QVERIFY(uchar(c) < 0x80);
            // Only type 9 declares UTF-8; the other types declare iso-8859-1, which is why
            // generate parses after the mark.
            const QByteArray declaration = type == 9 ? "encoding=\"UTF-8\"" : "encoding=\"iso-8859-1\"";
            // The search starts after the mark and covers the first line, where the XML
            // declaration sits.
            QVERIFY(w.bytes.mid(3, w.bytes.indexOf('\n')).contains(declaration));
        }
    }

    void type8Document()
    {
        // station7 is stored, yet type 8 still writes SERIAL as its implementation name (see
        // stationName).
        const Written w = generate(8, {{"ParGen.xml", parGen({{"PROFINET_NB_IN", "100"}, {"PROFINET_NB_OUT", "200"},
                                                              {"PROFINET_NAME_STA", "station7"}})}});
        QVERIFY(w.ok);
        const QDomElement root = w.dom.documentElement();
        QCOMPARE(root.tagName(), QStringLiteral("ISO15745Profile"));
        QCOMPARE(root.attribute("xmlns"), QStringLiteral("http://www.profibus.com/GSDML/2003/11/DeviceProfile"));
        QCOMPARE(root.attribute("xsi:schemaLocation"),
                 QStringLiteral("http://www.profibus.com/GSDML/2003/11/DeviceProfile ..\\xsd\\GSDML-DeviceProfile-v2.31.xsd"));
        const QDomElement identity = find(w.dom, "DeviceIdentity");
        QCOMPARE(identity.attribute("VendorID"), QStringLiteral("0x6D2A"));
        QCOMPARE(identity.attribute("DeviceID"), QStringLiteral("0x0E48"));
        QCOMPARE(find(w.dom, "Family").attribute("ProductFamily"), QStringLiteral("GW5108"));
        const QDomElement dap = find(w.dom, "DeviceAccessPointItem");
        const QList<QPair<QString, QString>> dapAttributes{
            {"PNIO_Version", "V2.3"}, {"RequiredSchemaVersion", "V2.25"}, {"ID", "IDD_1"},
            {"PhysicalSlots", "0..4"}, {"ModuleIdentNumber", "0x00000001"}, {"MinDeviceInterval", "64"},
            {"ImplementationType", "SERIAL"}, {"DNS_CompatibleName", "SERIAL"}, {"FixedInSlots", "0"},
            {"ObjectUUID_LocalIndex", "1"}, {"MultipleWriteSupported", "true"}, {"MaxSupportedRecordSize", "8192"},
            {"ParameterizationSpeedupSupported", "true"}, {"PowerOnToCommReady", "350"},
            {"DeviceAccessSupported", "true"}, {"SharedDeviceSupported", "true"},
            {"CheckDeviceID_Allowed", "false"}, {"NameOfStationNotTransferable", "true"}};
        // Comparing the count first makes an extra attribute fail even when every listed one
        // matches.
        QCOMPARE(dap.attributes().size(), dapAttributes.size());
        for (const auto &[name, value] : dapAttributes)
            QCOMPARE(dap.attribute(name), value);
        QCOMPARE(dap.firstChildElement("ModuleInfo").firstChildElement("OrderNumber").attribute("Value"),
                 QStringLiteral("GW5108"));
        const QDomElement io = find(w.dom, "IOConfigData");
        // These maxima stay at 1440 and 2880 (twice 1440), although the module carries only 200
        // and 100 bytes.
        QCOMPARE(io.attribute("MaxInputLength"), QStringLiteral("1440"));
        QCOMPARE(io.attribute("MaxDataLength"), QStringLiteral("2880"));
        // The device's input is the PLC's output: NB_OUT goes to Input, NB_IN to Output.
        QCOMPARE(ioLength(w.dom, "IDM_1", "Input"), 200);
        QCOMPARE(ioLength(w.dom, "IDM_1", "Output"), 100);
        QCOMPARE(find(w.dom, "ModuleItem", "IDM_1").attribute("ModuleIdentNumber"), QStringLiteral("0x00000002"));
        QCOMPARE(find(w.dom, "ModuleItemRef").attribute("FixedInSlots"), QStringLiteral("1"));
        QCOMPARE(find(w.dom, "ApplicationRelations").attribute("NumberOfAR"), QStringLiteral("2"));
        QCOMPARE(find(w.dom, "TimingProperties").attribute("ReductionRatio"),
                 QStringLiteral("1 2 4 8 16 32 64 128 256 512"));
        // Checked in the raw bytes, so the tab indent and the CR LF are matched as well; the
        // second check requires the element to stay commented out.
        QVERIFY(w.bytes.contains("\t<!-- The \"normal\" module carrying the FAP. -->\r\n"));
        QVERIFY(w.bytes.contains("<!--<FieldbusIntegrationSlots MaxSupported=\"127\" Range=\"100..9999\"/>-->"));
    }

    void type8TextList()
    {
        // Without a ParGen.xml the text list is compared whole and in document order, so a text
        // added, dropped or moved fails.
        const Written w = generate(8, {});
        const QList<QPair<QString, QString>> expected{
            {"IDT_INFO_Device", "Tornav Gateways"}, {"IDT_NAME_DAP1", "CANOPEN"},
            {"IDT_INFO_DAP1", "Profinet CANOPEN Adapter"}, {"IDT_SUBSLOT_1", "Subslot 1"},
            {"IDT_SUBSLOT_Interface", "Interface"}, {"IDT_SUBSLOT_Port1", "Port 1"}, {"IDT_SUBSLOT_Port2", "Port 2"},
            {"IDT_RECORD_NAME_Head", "Parameters of head module"}, {"IDT_REF_Power", "Percent power"},
            {"IDT_NAME_VS1", "Submodule V1"}, {"IDT_INFO_VS1", "Description of submodule V1"}, {"IDT_NAME_IS", "I"},
            {"IDT_NAME_PS1", "P1"}, {"IDT_NAME_PS2", "P2"}, {"IDT_NAME_M1", "Module"},
            {"IDT_INFO_M1", "CANOPEN Device"}, {"IDT_NAME_FAP", "FAP for CANOPEN"},
            {"IDT_INFO_FAP", "Description of FAP for CANOPEN"}, {"IDT_RECORD_NAME_SlotCluster", "Parameters of the FAP"},
            {"IDT_REF_SlotClusterBegin", "Beginning of slot cluster"}, {"IDT_NAME_M_PB1", "CANOPEN Master "},
            {"IDT_INFO_M_PB1", "Description of CANOPEN"}, {"IDT_NAME_S_PB1", "Module of a CANOPEN"},
            {"IDT_INFO_S_PB1", "Description of module of a CANOPEN module"},
            {"IDT_PB_Input", "Digital input CANOPEN module"}, {"IDT_PB_InputBit0", "Digital input bit CANOPEN module"},
            {"IDT_NAME_S1", "Submodule 1"}, {"IDT_INFO_S1", "Description of submodule 1"},
            {"IDT_Input_1", "Input byte"}, {"IDT_Output_1", "Output word"}, {"IDT_CATEGORY_DI", "Digital Input"},
            {"IDT_INFO_DI", "Description of digital input"}, {"IDT_CATEGORY_DO", "Digital output"},
            {"IDT_INFO_DO", "Description of digital output"}, {"IDT_NAME_M1_IDT_REF_channel", "Canale x"},
            {"IDT_REF_reaction_to_cpu_stop", "Reaction to CPU STOP"}, {"IDT_NAME_M1_Base_Parameters", "Base Parameters"},
            {"IDT_ASSIGN_do_set_substitude_values", "Output substitute value"},
            {"IDT_ASSIGN_do_values_will_hold", "Keep last value"},
            {"IDT_ASSIGN_do_continue_counting", "Continue operation"}};
        const QDomNodeList texts = w.dom.elementsByTagName("Text");
        // The count comparison also catches texts beyond the expected list.
        QCOMPARE(texts.size(), expected.size());
        for (int i = 0; i < texts.size(); ++i) {
            QCOMPARE(texts.at(i).toElement().attribute("TextId"), expected.at(i).first);
            QCOMPARE(texts.at(i).toElement().attribute("Value"), expected.at(i).second);
        }
        // The three assignment rows carry Value before TextId.
        QVERIFY(w.bytes.contains("<Text Value=\"Keep last value\" TextId=\"IDT_ASSIGN_do_values_will_hold\"/>"));
        // The trailing space inside this value is written as given.
        QVERIFY(w.bytes.contains("<Text TextId=\"IDT_NAME_M_PB1\" Value=\"CANOPEN Master \"/>"));
    }

    void templates_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<QString>("deviceId");
        QTest::addColumn<QString>("orderNumber");
        QTest::addColumn<QString>("implementation");  // with station name "plc-1.line2" stored
        QTest::addColumn<QString>("subslot1");
        // true when ApplicationRelations carries one attribute, false when it carries none.
        QTest::addColumn<bool>("numberOfAR");
        QTest::addColumn<QString>("slotAttribute");
        QTest::addColumn<QString>("reduction");
        QTest::addColumn<QString>("moduleIdent");
        QTest::addColumn<QString>("inputTextId");
        QTest::addColumn<QString>("dapName");
        QTest::addColumn<QString>("infoDap");

        // The two ReductionRatio lists the rows expect, full or short.
        const QString full = "1 2 4 8 16 32 64 128 256 512";
        const QString shortRatio = "1 2 4 8 16 32";
        const QString st = "plc-1.line2";
        QTest::newRow("0") << 0 << "0x0E40" << "GW5100-A1" << st << "1" << true << "FixedInSlots" << full << "0x00000002" << "IDT_Input_1" << "CAN" << "Profinet CAN Adapter";
        QTest::newRow("1") << 1 << "0x0E41" << "GW5101-A1" << "SERIAL" << "1" << true << "FixedInSlots" << full << "0x00000002" << "IDT_Input_1" << "DEVICENET" << "Profinet DEVICENET Master Adapter";
        QTest::newRow("4") << 4 << "0x0E44" << "GW5104-A1" << st << "1" << true << "AllowedInSlots" << shortRatio << "0x00000002" << "IDT_Input" << "Serial" << "Profinet MODBUS Master Adapter";
        QTest::newRow("5") << 5 << "0x0E45" << "GW5105-A1" << st << "0" << false << "AllowedInSlots" << shortRatio << "0x00000001" << "IDT_Input" << "Serial" << "Profinet MODBUS Slave Adapter";
        QTest::newRow("7") << 7 << "0x0E47" << "GW5107" << st << "0" << false << "FixedInSlots" << full << "0x00000001" << "IDT_Input_1" << "NMEA2000Device" << "Profinet NMEA2000 Adapter";
        QTest::newRow("9") << 9 << "0x0E49" << "GW5109" << st << "0" << false << "FixedInSlots" << full << "0x00000001" << "IDT_Input_1" << "Serial" << "Profinet SerialPort  Adapter";
        QTest::newRow("10") << 10 << "0x0E4A" << "GW5110-B2" << st << "1" << true << "FixedInSlots" << full << "0x00000002" << "IDT_Input_1" << "MBmaster" << "Profinet MBUS master Adapter";
        QTest::newRow("13") << 13 << "0x0E41" << "GW5113-A1" << "SERIAL" << "1" << true << "FixedInSlots" << full << "0x00000002" << "IDT_Input_1" << "EtherNet/IP" << "Profinet EtherNet/IP Adapter";
        QTest::newRow("14") << 14 << "0x0E4D" << "GW5114" << "SERIAL" << "1" << true << "FixedInSlots" << full << "0x00000002" << "IDT_Input_1" << "J1939Device" << "Profinet J1939 Adapter";
        QTest::newRow("22") << 22 << "0x0E4F" << "GW5122-A1" << "SERIAL" << "1" << true << "FixedInSlots" << full << "0x00000002" << "IDT_Input_1" << "DMXSlave" << "DMX Adapter";
        QTest::newRow("24") << 24 << "0x0E50" << "GW5124" << st << "1" << true << "FixedInSlots" << full << "0x00000002" << "IDT_Input_1" << "CANOPEN" << "Profinet CANOPEN Adapter";
        QTest::newRow("26") << 26 << "0x0E52" << "GW5126" << st << "0" << false << "AllowedInSlots" << shortRatio << "0x00000001" << "IDT_Input" << "Serial" << "Profinet MODBUS Slave Adapter";
        QTest::newRow("28") << 28 << "0x0E54" << "GW5128" << st << "0" << false << "FixedInSlots" << full << "0x00000001" << "IDT_Input_1" << "NMEA2000Device" << "Profinet NMEA 2000 Adapter";
        QTest::newRow("31") << 31 << "0x0E56" << "GW5131" << st << "0" << false << "FixedInSlots" << full << "0x00000001" << "IDT_Input_1" << "ETHERNETDevice" << "Profinet ETHERNET Adapter";
    }

    void templates()
    {
        QFETCH(int, type);
        const Written w = generate(type, {{"ParGen.xml", fullParGen()}});
        QVERIFY2(w.ok, qPrintable(w.message));
        QFETCH(QString, deviceId);
        QCOMPARE(find(w.dom, "DeviceIdentity").attribute("DeviceID"), deviceId);
        // The product family is the two-letter prefix followed by 5100 plus the type, so type 24
        // gives 5124.
        QCOMPARE(find(w.dom, "Family").attribute("ProductFamily"), "GW" + QString::number(5100 + type));
        const QDomElement dap = find(w.dom, "DeviceAccessPointItem");
        QFETCH(QString, orderNumber);
        QCOMPARE(dap.firstChildElement("ModuleInfo").firstChildElement("OrderNumber").attribute("Value"), orderNumber);
        QFETCH(QString, implementation);
        QCOMPARE(dap.attribute("ImplementationType"), implementation);
        // Both attributes carry the same name: the stored "plc-1.line2" or SERIAL, depending on
        // the row.
        QCOMPARE(dap.attribute("DNS_CompatibleName"), implementation);
        QFETCH(QString, subslot1);
        QCOMPARE(find(w.dom, "SubslotItem").attribute("SubslotNumber"), subslot1);
        QFETCH(bool, numberOfAR);
        const QDomElement ar = find(w.dom, "ApplicationRelations");
        // The row's bool becomes an attribute count, 1 or 0.
        QCOMPARE(ar.attributes().size(), numberOfAR ? 1 : 0);
        QFETCH(QString, slotAttribute);
        const QDomElement ref = find(w.dom, "ModuleItemRef");
        // The reference has exactly two attributes, one of them the row's slot attribute with the
        // value 1.
        QCOMPARE(ref.attributes().size(), 2);
        QCOMPARE(ref.attribute(slotAttribute), QStringLiteral("1"));
        QFETCH(QString, reduction);
        QCOMPARE(find(w.dom, "TimingProperties").attribute("ReductionRatio"), reduction);
        QFETCH(QString, moduleIdent);
        QCOMPARE(find(w.dom, "ModuleItem", "IDM_1").attribute("ModuleIdentNumber"), moduleIdent);
        QFETCH(QString, inputTextId);
        // Reads the first DataItem of the first Input element in the document.
        const QDomElement input = find(w.dom, "Input").firstChildElement("DataItem");
        QCOMPARE(input.attribute("TextId"), inputTextId);
        // Either text id must resolve to "Input byte".
        QVERIFY(textValue(w.dom, inputTextId) == QStringLiteral("Input byte"));
        // Rows using IDT_Input have a byte-wide output text and texts for a second submodule, and
        // must not carry IDT_Output_1.
        if (inputTextId == QLatin1String("IDT_Input")) {
            QCOMPARE(textValue(w.dom, "IDT_Output"), QStringLiteral("Output byte"));
            QCOMPARE(textValue(w.dom, "IDT_NAME_S2"), QStringLiteral("Submodule 2"));
            QCOMPARE(textValue(w.dom, "IDT_INFO_S2"), QStringLiteral("Description of submodule 2"));
            QCOMPARE(textValue(w.dom, "IDT_Output_1"), QStringLiteral("<missing>"));
        }
        QFETCH(QString, dapName);
        QCOMPARE(textValue(w.dom, "IDT_NAME_DAP1"), dapName);
        QFETCH(QString, infoDap);
        QCOMPARE(textValue(w.dom, "IDT_INFO_DAP1"), infoDap);
    }

    void type3IoConfig()
    {
        const Written w = generate(3, {});
        const QDomElement io = find(w.dom, "IOConfigData");
        // Type 3 without files has both maxima at 250, no MaxDataLength and 0-byte data items, the
        // case covered by the zero-length allowance in expectedReport.
        QCOMPARE(io.attribute("MaxInputLength"), QStringLiteral("250"));
        QCOMPARE(io.attribute("MaxOutputLength"), QStringLiteral("250"));
        QVERIFY(!io.hasAttribute("MaxDataLength"));
        QCOMPARE(ioLength(w.dom, "IDM_1", "Input"), 0);
        QCOMPARE(ioLength(w.dom, "IDM_1", "Output"), 0);
    }

    void sizes_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<QByteArray>("parGen");  // empty: no file
        QTest::addColumn<int>("input");
        QTest::addColumn<int>("output");

        // An empty parGen column means no ParGen.xml is written.
        const QByteArray none;
        QTest::newRow("8 none") << 8 << none << 1440 << 1440;
        // Type 8 swaps the sides: NB_OUT 0x20 is read as hexadecimal 32 and becomes the input, and
        // NB_IN 100 becomes the output.
        QTest::newRow("8 keys") << 8 << parGen({{"PROFINET_NB_IN", "100"}, {"PROFINET_NB_OUT", "0x20"}}) << 32 << 100;
        // "12a" and "" are not numbers, so both sides fall back to 1440, the value used when no
        // file exists.
        QTest::newRow("8 not a number") << 8 << parGen({{"PROFINET_NB_IN", "12a"}, {"PROFINET_NB_OUT", ""}}) << 1440 << 1440;
        QTest::newRow("0 none") << 0 << none << 1438 << 1438;
        // Types 1 and 9 keep the sides (NB_IN 10 is the input, NB_OUT 20 the output), while types
        // 2, 5 and 12 swap them as type 8 does.
        QTest::newRow("1 keys") << 1 << parGen({{"PROFINET_NB_IN", "10"}, {"PROFINET_NB_OUT", "20"}}) << 10 << 20;
        QTest::newRow("2 keys") << 2 << parGen({{"DNETS_NB_IN", "10"}, {"DNETS_NB_OUT", "20"}}) << 20 << 10;
        QTest::newRow("2 none") << 2 << none << 455 << 455;
        QTest::newRow("3 none") << 3 << none << 0 << 0;
        QTest::newRow("5 keys") << 5 << parGen({{"MODBUS_SLAVE_NB_IN", "10"}, {"MODBUS_SLAVE_NB_OUT", "20"}}) << 20 << 10;
        QTest::newRow("9 keys") << 9 << parGen({{"PROFINET_NB_IN", "10"}, {"PROFINET_NB_OUT", "20"}}) << 10 << 20;
        QTest::newRow("9 none") << 9 << none << 500 << 500;
        // Type 10 has a fixed output of 4 and takes its input from NB_OUT: no file or a 0 gives 1,
        // and a file lacking NB_OUT gives 1439.
        QTest::newRow("10 none") << 10 << none << 1 << 4;
        QTest::newRow("10 key missing") << 10 << parGen({{"PROFINET_NB_IN", "7"}}) << 1439 << 4;
        QTest::newRow("10 zero") << 10 << parGen({{"PROFINET_NB_OUT", "0"}}) << 1 << 4;
        QTest::newRow("10 value") << 10 << parGen({{"PROFINET_NB_OUT", "33"}, {"PROFINET_NB_IN", "9"}}) << 33 << 4;
        QTest::newRow("11 none") << 11 << none << 512 << 512;
        QTest::newRow("12 keys") << 12 << parGen({{"MODBUS_TCP_Slave_NB_IN", "10"}, {"MODBUS_TCP_Slave_NB_OUT", "20"}}) << 20 << 10;
        QTest::newRow("13 none") << 13 << none << 496 << 496;
        QTest::newRow("20 none") << 20 << none << 1024 << 1024;
        QTest::newRow("22 none") << 22 << none << 1 << 512;
        // DMX_TYPE picks the side. With 0, NB_OUT 100 goes to the input and the output is 1. With
        // 1, NB_IN 100 goes to the output and the input is 1. Without DMX_TYPE, type 29 acts as
        // with 1.
        QTest::newRow("22 IN") << 22 << parGen({{"DMX_TYPE", "0"}, {"PROFINET_NB_IN", "1"}, {"PROFINET_NB_OUT", "100"}}) << 100 << 1;
        QTest::newRow("29 OUT") << 29 << parGen({{"DMX_TYPE", "1"}, {"PROFINET_NB_IN", "100"}, {"PROFINET_NB_OUT", "1"}}) << 1 << 100;
        QTest::newRow("29 no DMX_TYPE") << 29 << parGen({{"PROFINET_NB_IN", "77"}}) << 1 << 77;
        QTest::newRow("31 none") << 31 << none << 512 << 512;
        // The frame-based types come out at 1 and 1 when there are no frames.
        QTest::newRow("6 empty frames") << 6 << none << 1 << 1;
        QTest::newRow("14 empty frames") << 14 << none << 1 << 1;
        QTest::newRow("28 empty frames") << 28 << none << 1 << 1;
    }

    void sizes()
    {
        QFETCH(int, type);
        QFETCH(QByteArray, parGen);
        QFETCH(int, input);
        QFETCH(int, output);
        QMap<QString, QByteArray> files;
        if (!parGen.isEmpty())
            files.insert("ParGen.xml", parGen);
        // Types 6 and 14 get an empty receive-frame list; type 28 gets no frame file at all.
        if (type == 6 || type == 14)
            files.insert("J1939_Rec_Frames.xml", "<J1939_Rec_Frames/>");
        const Written w = generate(type, files);
        QVERIFY2(w.ok, qPrintable(w.message));
        QCOMPARE(ioLength(w.dom, "IDM_1", "Input"), input);
        QCOMPARE(ioLength(w.dom, "IDM_1", "Output"), output);
    }

    void frameSums_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<QByteArray>("rec");
        QTest::addColumn<QByteArray>("send");
        QTest::addColumn<int>("input");
        QTest::addColumn<int>("output");
        QTest::addColumn<QString>("error");  // part of the message, empty when written

        // The compile's counting: a single frame counts its TP_NByte only with an integer TP_Start
        // beside it, else the whole frame; only an exact "Y" ticks.
        QTest::newRow("j1939 plain")
            << 6 << QByteArray("<R><F TP=\"N\" TP_NByte=\"3\"/><F/><F TP=\" y \" TP_NByte=\"20\"/></R>")
            << QByteArray("<S><F TP=\"Y\"/><F TP_NByte=\"x\"/><F TP_NByte=\"5\"/></S>") << 24 << 21 << "";
        // TP_Start 2 with TP_NByte 3 counts 3 and the ticked frame counts 100, 103 in all; the
        // send frame's 1438 is taken as is. In the row above, the three receive frames all count
        // as whole frames of 8 bytes: one has no TP_Start, one has no attributes, and " y " is not
        // an exact Y.
        QTest::newRow("j1939 single frame part and TP")
            << 14 << QByteArray("<R><F TP_Start=\"2\" TP_NByte=\"3\"/><F TP=\"Y\" TP_Start=\"0\" TP_NByte=\"100\"/></R>")
            << QByteArray("<S><F TP_NByte=\"1438\"/></S>") << 103 << 1438 << "";
        // 1000 + 439 = 1439 receive bytes are refused, while 1438 send bytes in the row above are
        // accepted; the sum is quoted in the message.
        QTest::newRow("j1939 above the budget")
            << 6 << QByteArray("<R><F TP=\"Y\" TP_NByte=\"1000\"/><F TP=\"Y\" TP_NByte=\"439\"/></R>") << QByteArray()
            << 0 << 0 << "J1939_Rec_Frames.xml holds 1439 data bytes";
        // 500 + 13 = 513 send bytes are refused for NMEA, and the sum is quoted.
        QTest::newRow("nmea send above the budget")
            << 28 << QByteArray() << QByteArray("<S><F TP_NByte=\"500\"/><F TP_NByte=\"13\"/></S>")
            << 0 << 0 << "NMEA_Send_Frames.xml holds 513 data bytes";
        // A ticked frame needs a TP_NByte, and an empty one fails; frames are named by their
        // position from 1.
        QTest::newRow("j1939 TP without bytes")
            << 14 << QByteArray("<R><F TP=\"N\"/><F TP=\"Y\" TP_NByte=\"\"/></R>") << QByteArray() << 0 << 0
            << "Frame 2 of J1939_Rec_Frames.xml";
        // FP="Y" is treated like TP="Y", so frame 1 without TP_NByte fails.
        QTest::newRow("nmea FP counts as TP")
            << 7 << QByteArray("<R><F FP=\"Y\"/></R>") << QByteArray() << 0 << 0 << "Frame 1 of NMEA_Rec_Frames.xml";
        // The empty receive frame counts 8 and the FP frame 100, 108 in all; the send frames count
        // their TP_NByte, 2 + 0x10 = 18.
        QTest::newRow("nmea plain")
            << 28 << QByteArray("<R><F/><F FP=\"Y\" TP_NByte=\"100\"/></R>")
            << QByteArray("<S><F TP_NByte=\"2\"/><F TP_NByte=\"0x10\"/></S>") << 108 << 18 << "";
        // An NMEA send frame without TP_NByte fails; here that is frame 2.
        QTest::newRow("nmea send needs bytes")
            << 7 << QByteArray() << QByteArray("<S><F TP_NByte=\"2\"/><F/></S>") << 0 << 0
            << "Frame 2 of NMEA_Send_Frames.xml";
        // A ticked frame of 0 bytes and an empty send list both sum to 0, and 0 is raised to 1.
        QTest::newRow("zero sums become 1")
            << 7 << QByteArray("<R><F TP=\"Y\" TP_NByte=\"0\"/></R>") << QByteArray("<S/>") << 1 << 1 << "";
        // A malformed frame file fails with its name in the message.
        QTest::newRow("unreadable frame file")
            << 6 << QByteArray("<R><F") << QByteArray() << 0 << 0 << "J1939_Rec_Frames.xml cannot be read";
    }

    void frameSums()
    {
        QFETCH(int, type);
        QFETCH(QByteArray, rec);
        QFETCH(QByteArray, send);
        QFETCH(QString, error);
        const bool j1939 = type == 6 || type == 14;
        QMap<QString, QByteArray> files;
        if (!rec.isEmpty())
            files.insert(j1939 ? "J1939_Rec_Frames.xml" : "NMEA_Rec_Frames.xml", rec);
        if (!send.isEmpty())
            files.insert(j1939 ? "J1939_Send_Frames.xml" : "NMEA_Send_Frames.xml", send);
        const Written w = generate(type, files);
        if (!error.isEmpty()) {
            QVERIFY(!w.ok);
            QVERIFY2(w.message.contains(error), qPrintable(w.message));
            // On failure no content may be found at out.xml.
            QVERIFY(w.bytes.isEmpty());
            return;
        }
        QVERIFY2(w.ok, qPrintable(w.message));
        QFETCH(int, input);
        QFETCH(int, output);
        QCOMPARE(ioLength(w.dom, "IDM_1", "Input"), input);
        QCOMPARE(ioLength(w.dom, "IDM_1", "Output"), output);
    }

    void secondModule_data()
    {
        QTest::addColumn<QString>("nbOut");  // the device's input
        QTest::addColumn<QString>("nbIn");   // the device's output
        QTest::addColumn<QList<int>>("expected");  // IDM_1 in, out, IDM_2 in, out; -1 none, -2 no IDM_2

        // Type 11 caps the first module at 1024 bytes per side and gives the rest to IDM_2: input
        // 1500 becomes 1024 + 476, and output 300 fits, so IDM_2 has no Output.
        QTest::newRow("1500/300") << "1500" << "300" << QList<int>{1024, 300, 476, -1};
        QTest::newRow("300/1500") << "300" << "1500" << QList<int>{300, 1024, -1, 476};
        // Output 0 leaves IDM_1 without an Output, and input 200 needs no second module.
        QTest::newRow("output 0") << "200" << "0" << QList<int>{200, -1, -2, -2};
        // Exactly 1024 on each side still fits in one module.
        QTest::newRow("1024/1024") << "1024" << "1024" << QList<int>{1024, 1024, -2, -2};
        // IDM_2 takes the whole remainder without a 1024 cap of its own: 3000 - 1024 = 1976, and
        // output 1025 leaves 1.
        QTest::newRow("beyond 2048") << "3000" << "1025" << QList<int>{1024, 1024, 1976, 1};
    }

    void secondModule()
    {
        QFETCH(QString, nbOut);
        QFETCH(QString, nbIn);
        QFETCH(QList<int>, expected);
        const Written w = generate(11, {{"ParGen.xml", parGen({{"MODBUS_TCP_MASTER_NB_OUT", nbOut},
                                                               {"MODBUS_TCP_MASTER_NB_IN", nbIn}})}});
        QVERIFY2(w.ok, qPrintable(w.message));
        QCOMPARE(ioLength(w.dom, "IDM_1", "Input"), expected[0]);
        QCOMPARE(ioLength(w.dom, "IDM_1", "Output"), expected[1]);
        const QDomElement m2 = find(w.dom, "ModuleItem", "IDM_2");
        const QDomNodeList refs = w.dom.elementsByTagName("ModuleItemRef");
        // -2 in the third place means a single module: no IDM_2 element, one ModuleItemRef and no
        // IDM_2 texts.
        if (expected[2] == -2) {
            QVERIFY(m2.isNull());
            QCOMPARE(refs.size(), 1);
            QCOMPARE(textValue(w.dom, "IDT_NAME_M2"), QStringLiteral("<missing>"));
            return;
        }
        QCOMPARE(ioLength(w.dom, "IDM_2", "Input"), expected[2]);
        QCOMPARE(ioLength(w.dom, "IDM_2", "Output"), expected[3]);
        // Module and submodule of IDM_2 both use ident number 2, and the submodule's ID is IDM_2.
        QCOMPARE(m2.attribute("ModuleIdentNumber"), QStringLiteral("0x00000002"));
        const QDomElement sub = m2.firstChildElement("VirtualSubmoduleList").firstChildElement("VirtualSubmoduleItem");
        QCOMPARE(sub.attribute("ID"), QStringLiteral("IDM_2"));
        QCOMPARE(sub.attribute("SubmoduleIdentNumber"), QStringLiteral("0x00000002"));
        QCOMPARE(m2.firstChildElement("ModuleInfo").firstChildElement("Name").attribute("TextId"),
                 QStringLiteral("IDT_NAME_M2"));
        QCOMPARE(refs.size(), 2);
        // The second reference targets IDM_2 in fixed slot 2.
        QCOMPARE(refs.at(1).toElement().attribute("ModuleItemTarget"), QStringLiteral("IDM_2"));
        QCOMPARE(refs.at(1).toElement().attribute("FixedInSlots"), QStringLiteral("2"));
        // The extra texts sit after their M1 counterparts.
        QStringList ids;
        const QDomNodeList texts = w.dom.elementsByTagName("Text");
        for (int i = 0; i < texts.size(); ++i)
            ids.append(texts.at(i).toElement().attribute("TextId"));
        QCOMPARE(ids.indexOf("IDT_NAME_M2"), ids.indexOf("IDT_INFO_M1") + 1);
        QCOMPARE(ids.indexOf("IDT_INFO_M2"), ids.indexOf("IDT_INFO_M1") + 2);
        QCOMPARE(ids.indexOf("IDT_NAME_M2_IDT_REF_channel"), ids.indexOf("IDT_NAME_M1_IDT_REF_channel") + 1);
        QCOMPARE(ids.indexOf("IDT_NAME_M2_Base_Parameters"), ids.indexOf("IDT_NAME_M1_Base_Parameters") + 1);
        // The M2 texts repeat M1's wording with a trailing 2.
        QCOMPARE(textValue(w.dom, "IDT_INFO_M2"), QStringLiteral("Modbus TCP Device 2"));
        QCOMPARE(textValue(w.dom, "IDT_NAME_M2_IDT_REF_channel"), QStringLiteral("Canale x 2"));
    }

    void stationName_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<QString>("stored");  // "<none>": no key
        QTest::addColumn<QString>("expected"); // empty: refused

        QTest::newRow("24 empty") << 24 << "" << "SERIAL";
        QTest::newRow("24 blanks") << 24 << "   " << "SERIAL";
        QTest::newRow("24 set") << 24 << "gw-line.3" << "gw-line.3";
        QTest::newRow("24 missing key") << 24 << "<none>" << "SERIAL";
        // Type 8 ignores the stored name, so even an invalid one gives SERIAL; type 13 below does
        // the same.
        QTest::newRow("8 ignores it") << 8 << "Not Valid!" << "SERIAL";
        // Types 10 and 5 fall back to their own defaults when the name is empty.
        QTest::newRow("10 empty") << 10 << "" << "devicefl";
        QTest::newRow("5 empty") << 5 << "" << "gw5105";
        // A name padded with spaces is refused rather than trimmed, unlike a blank-only one.
        QTest::newRow("5 not trimmed") << 5 << " a" << "";
        // Upper case, a quote, an underscore, a leading hyphen and an empty label between dots are
        // each refused.
        QTest::newRow("0 upper case") << 0 << "PLC1" << "";
        QTest::newRow("9 quote") << 9 << "a\"b" << "";
        QTest::newRow("12 underscore") << 12 << "plc_1" << "";
        QTest::newRow("31 leading hyphen") << 31 << "-plc" << "";
        QTest::newRow("20 empty label") << 20 << "a..b" << "";
        QTest::newRow("27 not trimmed") << 27 << " plc" << "";
        QTest::newRow("13 not read") << 13 << "Bad Name" << "SERIAL";
    }

    void stationName()
    {
        QFETCH(int, type);
        QFETCH(QString, stored);
        QFETCH(QString, expected);
        QTemporaryDir dir;
        // The stored value is escaped because parGen writes values raw; without escaping, the
        // quote row would break the XML.
        const QByteArray xml = stored == QLatin1String("<none>") ? parGen({})
                                                                  : parGen({{"PROFINET_NAME_STA", stored.toHtmlEscaped()}});
        TestSupport::writeFile(dir.filePath("ParGen.xml"), xml);
        const QString out = dir.filePath("out.xml");
        // A refused write must leave this earlier content untouched.
        TestSupport::writeFile(out, "previous");
        const DescriptorResult r = GsdmlWriter::write(type, dir.path(), out);
        if (expected.isEmpty()) {
            QVERIFY(!r.ok);
            QVERIFY2(r.message.contains("station name"), qPrintable(r.message));
            QCOMPARE(TestSupport::readFile(out), QByteArray("previous"));
            return;
        }
        QVERIFY2(r.ok, qPrintable(r.message));
        QDomDocument dom;
        // The first three bytes are the byte-order mark, skipped here as in generate.
        QVERIFY(dom.setContent(TestSupport::readFile(out).mid(3)));
        QCOMPARE(find(dom, "DeviceAccessPointItem").attribute("ImplementationType"), expected);
        QCOMPARE(find(dom, "DeviceAccessPointItem").attribute("DNS_CompatibleName"), expected);
    }

    void refusals()
    {
        QTemporaryDir dir;
        const QString out = dir.filePath("out.xml");
        // A ParGen.xml that exists but cannot be read.
        TestSupport::writeFile(dir.filePath("ParGen.xml"), "<Par_Gen><PROFINET_NB_IN>");
        // Each refusal must leave out.xml absent; no earlier step creates it, so each check sees
        // only its own result.
        DescriptorResult r = GsdmlWriter::write(8, dir.path(), out);
        QVERIFY(!r.ok);
        QVERIFY2(r.message.contains("ParGen.xml"), qPrintable(r.message));
        QVERIFY(!QFile::exists(out));
        // A negative length would describe an impossible module.
        TestSupport::writeFile(dir.filePath("ParGen.xml"), parGen({{"PROFINET_NB_IN", "-5"}}));
        r = GsdmlWriter::write(8, dir.path(), out);
        QVERIFY(!r.ok);
        QVERIFY(!QFile::exists(out));
        // A type without a PROFINET side writes nothing.
        r = GsdmlWriter::write(33, dir.path(), out);
        QVERIFY(!r.ok);
        QVERIFY(!QFile::exists(out));
        // A folder that does not exist: the failure is reported.
        QVERIFY(QFile::remove(dir.filePath("ParGen.xml")));
        r = GsdmlWriter::write(8, dir.path(), dir.filePath("missing/out.xml"));
        QVERIFY(!r.ok);
        // The message names the target file.
        QVERIFY(r.message.contains("out.xml"));
    }

    void lowerCaseParGenName()
    {
        // Projects copied from Windows may carry the file name in another letter case.
        const Written w = generate(8, {{"PARGEN.XML", parGen({{"PROFINET_NB_OUT", "7"}})}});
        QCOMPARE(ioLength(w.dom, "IDM_1", "Input"), 7);
    }

    void insertedTextIsEscapedAscii()
    {
        // The writer refuses such a station name; the document itself still escapes whatever
        // it is given and keeps it to ASCII.
        GsdmlSizes sizes;
        // The sizes are built by hand, without any ParGen.xml.
        sizes.input = 1;
        sizes.output = 2;
        sizes.stationName = QStringLiteral("a&b<c>\"d'\u00E9\u20AC");
        sizes.stationNameDefaulted = false;
        QVERIFY(!GsdmlWriter::check(24, sizes).ok);
        const QByteArray bytes = GsdmlWriter::document(24, sizes);
        // & < > " ' each become a named entity, and non-ASCII characters become hexadecimal
        // character references, such as &#xE9; and &#x20AC;.
        QVERIFY(bytes.contains("ImplementationType=\"a&amp;b&lt;c&gt;&quot;d&apos;&#xE9;&#x20AC;\""));
        for (char c : bytes.mid(3))
            QVERIFY(uchar(c) < 0x80);
        QDomDocument dom;
        QVERIFY(dom.setContent(bytes.mid(3)));
        // Parsing the escaped attribute back gives the original string.
        QCOMPARE(find(dom, "DeviceAccessPointItem").attribute("DNS_CompatibleName"), sizes.stationName);
    }

    void targetPath()
    {
        // The folder of the chosen path is kept and its file name is replaced by the given one.
        QCOMPARE(GsdmlWriter::targetPath("/tmp/a/typed-name.xml", "GSDML-V2.31-Tornav-GW5108-20241223.xml"),
                 QStringLiteral("/tmp/a/GSDML-V2.31-Tornav-GW5108-20241223.xml"));
    }
};

// Runs the tests with a QCoreApplication, without any GUI.
QTEST_GUILESS_MAIN(TestDescriptorsGsdml)
#include "tst_descriptors_gsdml.moc"
