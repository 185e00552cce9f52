/*
 * Generates the PROFINET GSDML XML document for a converter type and writes it to a chosen path. A
 * per-type Template supplies the identity values and structural switches, and a TypeTexts row
 * supplies the type-specific entries of the external text list. document emits the markup through
 * Lines, which tracks open elements so that it can indent and close them. write runs a fixed
 * order: type check, GsdmlSizes::gather, check, then document and ExportTarget::write, so a
 * failing step returns before anything is written. textRows lists the TextIds that the markup
 * refers to, adding the module-2 rows exactly when the second module is written.
 */
#include "core/descriptors/GsdmlWriter.h"

#include <QDir>
#include <QFileInfo>
#include <QStringList>
#include <QUrl>
#include <initializer_list>
#include <utility>

#include "core/project/ExportTarget.h"

namespace {

// Identity values and structural attributes of one converter type's document.
struct Template {
    // templateFor looks a template up by this field, and each type appears only once in
    // kTemplates.
    int type;
    // This value is only written into the XML declaration. The bytes are UTF-8 either way, and
    // their content is ASCII because escaped turns everything else into character references.
    const char *encoding;
    const char *deviceId;
    const char *orderNumber;        // of the device access point
    bool writesStationName;         // else "SERIAL"
    const char *subslot1;           // SubslotNumber of IDT_SUBSLOT_1
    bool numberOfAR;                // NumberOfAR="2" on ApplicationRelations
    bool allowedInSlots;            // ModuleItemRef slot attribute AllowedInSlots, else FixedInSlots
    bool fullReduction;             // "1 2 ... 512", else "1 2 4 8 16 32"
    const char *moduleIdent;        // ModuleIdentNumber of IDM_1
    bool serialIds = false;         // the submodule texts of the serial Modbus types (two submodules)
    bool splitModule = false;       // a second module when the data exceed one module block
    bool profibusLengths = false;   // IOConfigData of the PROFIBUS slave (250 bytes each way)
};

// The last three flags default to false and are given only where set. Types 4, 25, 5 and 26 set
// serialIds, type 11 sets splitModule, and type 3 sets profibusLengths.
const Template kTemplates[] = {
    {0, "iso-8859-1", "0x0E40", "GW5100-A1", true, "1", true, false, true, "0x00000002"},
    {1, "iso-8859-1", "0x0E41", "GW5101-A1", false, "1", true, false, true, "0x00000002"},
    {2, "iso-8859-1", "0x0E42", "GW5102-A1", false, "1", true, false, true, "0x00000002"},
    {3, "iso-8859-1", "0x0E43", "GW5103-A1", false, "1", true, false, true, "0x00000002", false, false, true},
    {4, "iso-8859-1", "0x0E44", "GW5104-A1", true, "1", true, true, false, "0x00000002", true},
    {25, "iso-8859-1", "0x0E51", "GW5125", true, "1", true, true, false, "0x00000002", true},
    {5, "iso-8859-1", "0x0E45", "GW5105-A1", true, "0", false, true, false, "0x00000001", true},
    {26, "iso-8859-1", "0x0E52", "GW5126", true, "0", false, true, false, "0x00000001", true},
    {6, "iso-8859-1", "0x0E46", "GW5106", true, "0", false, false, true, "0x00000001"},
    {7, "iso-8859-1", "0x0E47", "GW5107", true, "0", false, false, true, "0x00000001"},
    {8, "iso-8859-1", "0x0E48", "GW5108", false, "1", true, false, true, "0x00000002"},
    {9, "UTF-8", "0x0E49", "GW5109", true, "0", false, false, true, "0x00000001"},
    {10, "iso-8859-1", "0x0E4A", "GW5110-B2", true, "1", true, false, true, "0x00000002"},
    {11, "iso-8859-1", "0x0E4B", "GW5111", true, "1", true, false, true, "0x00000002", false, true},
    {12, "iso-8859-1", "0x0E4C", "GW5112-A1", true, "1", true, false, true, "0x00000002"},
    // Types 1 and 13 share one DeviceID.
    {13, "iso-8859-1", "0x0E41", "GW5113-A1", false, "1", true, false, true, "0x00000002"},
    {14, "iso-8859-1", "0x0E4D", "GW5114", false, "1", true, false, true, "0x00000002"},
    {20, "iso-8859-1", "0x0E4E", "GW5120-A1", true, "1", true, false, true, "0x00000002"},
    {22, "iso-8859-1", "0x0E4F", "GW5122-A1", false, "1", true, false, true, "0x00000002"},
    {29, "iso-8859-1", "0x0E55", "GW5129", false, "1", true, false, true, "0x00000002"},
    {24, "iso-8859-1", "0x0E50", "GW5124", true, "1", true, false, true, "0x00000002"},
    {27, "iso-8859-1", "0x0E53", "GW5127", true, "1", true, false, true, "0x00000002"},
    {28, "iso-8859-1", "0x0E54", "GW5128", true, "0", false, false, true, "0x00000001"},
    {31, "iso-8859-1", "0x0E56", "GW5131", true, "0", false, false, true, "0x00000001"},
};

// The search is linear. A null result is how writesGsdml and check recognise a type without a
// PROFINET side, and document asserts against it.
const Template *templateFor(int type)
{
    for (const Template &t : kTemplates) {
        if (t.type == type)
            return &t;
    }
    return nullptr;
}

// The texts that differ per type: rows IDT_NAME_DAP1, IDT_INFO_DAP1, IDT_INFO_M1,
// IDT_NAME_FAP, IDT_INFO_FAP and IDT_NAME_M_PB1 .. IDT_PB_InputBit0 of the text list.
struct TypeTexts {
    // These are the types sharing one text row. textsFor returns the first row that lists the
    // type.
    std::initializer_list<int> types;
    // The texts are indexed 0..10 in the order of the rows named above. textRows reads them by
    // those indexes.
    const char *text[11];
};

// Every type in kTemplates is listed in exactly one row here, because textsFor has no fallback row
// for a type it does not find.
const TypeTexts kTexts[] = {
    {{0, 27}, {"CAN", "Profinet CAN Adapter", "device CAN", "FAP for CAN", "Description of FAP for CAN", "CAN",
               "Description of CAN", "Module of a CAN", "Description of module of a CAN", "Digital input CAN",
               "Digital input bit CAN"}},
    {{1}, {"DEVICENET", "Profinet DEVICENET Master Adapter", "device DEVICENET", "FAP for DEVICENET",
           "Description of FAP for DEVICENET", "DEVICENET ", "Description of DEVICENET", "Module of a DEVICENET",
           "Description of module of a DEVICENET", "Digital input DEVICENET", "Digital input bit DEVICENET"}},
    {{2}, {"DEVICENET", "Profinet DEVICENET Slave Adapter", "device DEVICENET", "FAP for DEVICENET",
           "Description of FAP for DEVICENET", "DEVICENET ", "Description of DEVICENET", "Module of a DEVICENET",
           "Description of module of a DEVICENET", "Digital input DEVICENET", "Digital input bit DEVICENET"}},
    {{3}, {"PROFIBUSslave", "PROFIBUS Adapter", "device PROFIBUSSlave", "FAP for PROFIBUSSlave",
           "Description of FAP for PROFIBUSSlave", "PROFIBUSSlave ", "Description of PROFIBUSSlave",
           "Module of a PROFIBUSSlave", "Description of module of a PROFIBUSSlave", "Digital input PROFIBUSSlave",
           "Digital input bit PROFIBUSSlave"}},
    {{4, 25}, {"Serial", "Profinet MODBUS Master Adapter", "dispositivo MODBUS", "FAP for MODBUS",
               "Description of FAP for MODBUS", "PROFIBUS slave", "Description of MODBUS master",
               "Module of a MODBUS master", "Description of module of a MODBUS master", "Digital input MODBUS master",
               "Digital input bit MODBUS master"}},
    {{5, 26}, {"Serial", "Profinet MODBUS Slave Adapter", "dispositivo MODBUS", "FAP for MODBUS",
               "Description of FAP for MODBUS", "PROFIBUS slave", "Description of MODBUS Slave",
               "Module of a MODBUS Slave", "Description of module of a MODBUS Slave", "Digital input MODBUS Slave",
               "Digital input bit MODBUS Slave"}},
    {{6, 14}, {"J1939Device", "Profinet J1939 Adapter", "device J1939", "FAP for J1939", "Description of FAP for J1939",
               "J1939 Slave ", "Description of J1939", "Module of a J1939", "Description of module of a J1939",
               "Digital input J1939", "Digital input bit J1939"}},
    {{7}, {"NMEA2000Device", "Profinet NMEA2000 Adapter", "device NMEA2000", "FAP for NMEA2000",
           "Description of FAP for NMEA2000", "NMEA2000 Slave ", "Description of NMEA2000", "Module of a NMEA2000",
           "Description of module of a NMEA2000", "Digital input NMEA2000", "Digital input bit NMEA2000"}},
    {{8, 24}, {"CANOPEN", "Profinet CANOPEN Adapter", "CANOPEN Device", "FAP for CANOPEN",
               "Description of FAP for CANOPEN", "CANOPEN Master ", "Description of CANOPEN", "Module of a CANOPEN",
               "Description of module of a CANOPEN module", "Digital input CANOPEN module",
               "Digital input bit CANOPEN module"}},
    {{9}, {"Serial", "Profinet SerialPort  Adapter", "device SerialPort ", "FAP for SerialPort ",
           "Description of FAP for SerialPort ", "SerialPort  Slave ", "Description of SerialPort ",
           "Module of a SerialPort ", "Description of module of a SerialPort ", "Digital input SerialPort ",
           "Digital input bit SerialPort "}},
    {{10}, {"MBmaster", "Profinet MBUS master Adapter", "dispositivo MBUS", "FAP for MBUS", "Description of FAP for MBUS",
            "MBUS master ", "Description of MBUS master", "Module of a MBUS master",
            "Description of module of a MBUS master", "Digital input MBUS master", "Digital input bit MBUS master"}},
    {{11}, {"TCPmaster", "Modbus TCP Master Adapter", "Modbus TCP Device", "FAP for Modbus TCP",
            "Description of FAP for Modbus TCP", "Modbus TCP Master ", "Description of Modbus TCP",
            "Module of a Modbus TCP", "Description of module of a Modbus TCP Master", "Digital input Modbus TCP Master",
            "Digital input bit Modbus TCP Master"}},
    {{12}, {"TCPSlave", "Modbus TCP Slave Adapter", "device ModBusTCPSlave", "FAP for ModBusTCPSlave",
            "Description of FAP for ModBusTCPSlave", "ModBusTCPSlave ", "Description of ModBusTCPSlave",
            "Module of a ModBusTCPSlave", "Description of module of a ModBusTCPSlave", "Digital input ModBusTCPSlave",
            "Digital input bit ModBusTCPSlave"}},
    {{13}, {"EtherNet/IP", "Profinet EtherNet/IP Adapter", "device EtherNet/IP", "FAP for EtherNet/IP",
            "Description of FAP for EtherNet/IP", "EtherNet/IP", "Description of EtherNet/IP", "Module of a EtherNet/IP",
            "Description of module of a EtherNet/IP", "Digital input EtherNet/IP", "Digital input bit EtherNet/IP"}},
    {{20}, {"SNMPAgent", "SNMP Agent Adapter", "device SNMPAgent", "FAP for SNMPAgent", "Description of FAP for SNMPAgent",
            "SNMPAgent ", "Description of SNMPAgent", "Module of a SNMPAgent", "Description of module of a SNMPAgent",
            "Digital input SNMPAgent", "Digital input bit SNMPAgent"}},
    {{22, 29}, {"DMXSlave", "DMX Adapter", "device DMXSlave", "FAP for DMXSlave", "Description of FAP for DMXSlave",
                "DMXSlave ", "Description of DMXSlave", "Module of a DMXSlave", "Description of module of a DMXSlave",
                "Digital input DMXSlave", "Digital input bit DMXSlave"}},
    {{28}, {"NMEA2000Device", "Profinet NMEA 2000 Adapter", "device NMEA 2000", "FAP for NMEA 2000",
            "Description of FAP for NMEA 2000", "NMEA 2000 Slave ", "Description of NMEA 2000", "Module of a NMEA 2000",
            "Description of module of a NMEA 2000", "Digital input NMEA 2000", "Digital input bit NMEA 2000"}},
    {{31}, {"ETHERNETDevice", "Profinet ETHERNET Adapter", "device ETHERNET", "FAP for ETHERNET",
            "Description of FAP for ETHERNET", "ETHERNET Device ", "Description of ETHERNET", "Module of a ETHERNET",
            "Description of module of a ETHERNET", "Digital input ETHERNET", "Digital input bit ETHERNET"}},
};

// textsFor is reached only through document, after templateFor has found the type.
const TypeTexts &textsFor(int type)
{
    for (const TypeTexts &t : kTexts) {
        for (int member : t.types) {
            if (member == type)
                return t;
        }
    }
    // The return after Q_UNREACHABLE only gives the function a value on every path.
    Q_UNREACHABLE();
    return kTexts[0];
}

using Attributes = std::initializer_list<std::pair<const char *, QString>>;

// Inserted text is kept to ASCII: markup characters become entity references and anything
// outside ASCII a character reference, so the document reads the same whether a parser
// believes the byte-order mark or the declared encoding.
QString escaped(const QString &text)
{
    QString out;
    out.reserve(text.size());
    // Working on code points makes a character above U+FFFF a single reference: U+1F600 becomes
    // "&#x1F600;", not two surrogate references.
    const QList<uint> codePoints = text.toUcs4();
    for (const uint c : codePoints) {
        switch (c) {
        case '&': out += QLatin1String("&amp;"); break;
        case '<': out += QLatin1String("&lt;"); break;
        case '>': out += QLatin1String("&gt;"); break;
        case '"': out += QLatin1String("&quot;"); break;
        case '\'': out += QLatin1String("&apos;"); break;
        default:
            // Tab, CR and LF are below 0x20 and DEL equals 0x7F, so they become references too. A
            // line feed in a station name is written as "&#xA;".
            if (c < 0x20 || c >= 0x7F)
                out += QStringLiteral("&#x") + QString::number(c, 16).toUpper() + QLatin1Char(';');
            else
                out += QChar(char16_t(c));
        }
    }
    return out;
}

// The document as a list of lines, indented with tabs by nesting depth.
class Lines {
public:
    // A line's indentation is the number of elements open when it is added. Each line of document
    // therefore depends on how many open calls are still unclosed.
    void raw(const QString &line) { m_lines.append(QString(m_open.size(), QLatin1Char('\t')) + line); }
    // The tag is pushed only after its start line is written, so the start tag sits at the
    // parent's depth and its children sit one tab deeper.
    void open(const char *tag, Attributes attributes = {})
    {
        raw(QLatin1Char('<') + QLatin1String(tag) + attributeText(attributes) + QLatin1Char('>'));
        m_open.append(QLatin1String(tag));
    }
    // The tag is popped before the end line is written, so the end tag lines up with its start
    // tag. Each close pairs with the latest open.
    void close() { const QString tag = m_open.takeLast(); raw(QStringLiteral("</") + tag + QLatin1Char('>')); }
    void empty(const char *tag, Attributes attributes = {})
    {
        raw(emptyText(tag, attributes));
    }
    void textElement(const char *tag, const QString &text)
    {
        raw(QLatin1Char('<') + QLatin1String(tag) + QLatin1Char('>') + escaped(text) + QStringLiteral("</")
            + QLatin1String(tag) + QLatin1Char('>'));
    }
    // A fixed comment; its text holds no "--".
    void comment(const char *text) { raw(QStringLiteral("<!--") + QLatin1String(text) + QStringLiteral("-->")); }

    // Attributes come out in the list's order, each value escaped. That is how kAssignTexts can be
    // written with Value first while textRows writes TextId first.
    static QString attributeText(Attributes attributes)
    {
        QString s;
        for (const auto &[name, value] : attributes)
            s += QLatin1Char(' ') + QLatin1String(name) + QStringLiteral("=\"") + escaped(value) + QLatin1Char('"');
        return s;
    }
    static QString emptyText(const char *tag, Attributes attributes)
    {
        return QLatin1Char('<') + QLatin1String(tag) + attributeText(attributes) + QStringLiteral("/>");
    }

    // Each line, the last one included, ends with CR LF after the byte-order mark. Since every
    // line is ASCII, toUtf8 gives the same bytes as ISO-8859-1 would.
    QByteArray bytes() const
    {
        QByteArray out("\xEF\xBB\xBF");
        for (const QString &line : m_lines) {
            out += line.toUtf8();
            out += "\r\n";
        }
        return out;
    }

private:
    QStringList m_lines;
    QStringList m_open;
};

// Used both as the root's default namespace and as the first half of xsi:schemaLocation.
const char *const kNamespace = "http://www.profibus.com/GSDML/2003/11/DeviceProfile";

// The maker's web domain name, from the build's web address (not the run-time override,
// which points tests at a loopback server).
QString vendorName()
{
    // A build address that yields no host falls back to the fixed name, so VendorName is never
    // empty.
    const QString host = QUrl(QStringLiteral(CORMANDER_WEB_BASE_DEFAULT)).host();
    return host.isEmpty() ? QStringLiteral("www.tornav.example") : host;
}

// One I/O module: IDM_1, or IDM_2 (the second module of the Modbus TCP master).
struct ModuleSpec {
    int number;                 // 1 or 2
    const char *identNumber;
    qint32 input;               // -1: no Input element
    qint32 output;              // -1: no Output element
    const char *inputTextId;
    const char *outputTextId;
};

// Writes one ModuleItem whose IDs and TextIds derive from the number. Module 2 yields IDM_2,
// IDT_NAME_M2, IDT_INFO_M2, IDT_NAME_M2_IDT_REF_channel and IDT_NAME_M2_Base_Parameters, which are
// exactly the rows textRows adds for a second module.
void writeModule(Lines &l, const ModuleSpec &m)
{
    const QString n = QString::number(m.number);
    const QString id = QStringLiteral("IDM_") + n;
    const QString name = QStringLiteral("IDT_NAME_M") + n;
    const QString info = QStringLiteral("IDT_INFO_M") + n;
    const QString channel = name + QStringLiteral("_IDT_REF_channel");
    const QString base = name + QStringLiteral("_Base_Parameters");

    l.open("ModuleItem", {{"ID", id}, {"ModuleIdentNumber", QString::fromLatin1(m.identNumber)}});
    l.open("ModuleInfo");
    l.empty("Name", {{"TextId", name}});
    l.empty("InfoText", {{"TextId", info}});
    l.empty("OrderNumber", {{"Value", QStringLiteral("12345-0040-M")}});
    l.close();
    l.open("VirtualSubmoduleList");
    // The submodule ident appends the digit to a fixed prefix, so module 1 gives 0x00000001 and
    // module 2 gives 0x00000002.
    l.open("VirtualSubmoduleItem", {{"ID", id}, {"SubmoduleIdentNumber", QStringLiteral("0x0000000") + n}});
    // IOData is opened rather than written empty so that Input and Output sit inside it. Each of
    // those is a single line holding its DataItem.
    l.open("IOData", {{"IOPS_Length", QStringLiteral("1")}, {"IOCS_Length", QStringLiteral("1")}});
    // A length of 0 still writes a DataItem with Length 0. Only -1 leaves the element out.
    if (m.input >= 0) {
        l.raw(QStringLiteral("<Input>")
              + Lines::emptyText("DataItem", {{"DataType", QStringLiteral("OctetString")},
                                              {"Length", QString::number(m.input)},
                                              {"TextId", QString::fromLatin1(m.inputTextId)}})
              + QStringLiteral("</Input>"));
    }
    if (m.output >= 0) {
        l.raw(QStringLiteral("<Output>")
              + Lines::emptyText("DataItem", {{"DataType", QStringLiteral("OctetString")},
                                              {"Length", QString::number(m.output)},
                                              {"TextId", QString::fromLatin1(m.outputTextId)}})
              + QStringLiteral("</Output>"));
    }
    l.close();
    l.open("RecordDataList");
    // Every module carries the same two-byte record 128. Its bits 0..1 hold the CPU STOP reaction,
    // with default 2, which the ValueList maps through Assign Content 2 to "Continue operation".
    l.open("ParameterRecordDataItem", {{"Index", QStringLiteral("128")}, {"Length", QStringLiteral("2")}});
    l.empty("Name", {{"TextId", channel}});
    l.empty("Const", {{"ByteOffset", QStringLiteral("0")}, {"Data", QStringLiteral("0x00,0x00")}});
    l.empty("Ref", {{"TextId", QStringLiteral("IDT_REF_reaction_to_cpu_stop")},
                    {"Visible", QStringLiteral("true")},
                    {"DataType", QStringLiteral("BitArea")},
                    {"ByteOffset", QStringLiteral("0")},
                    {"BitOffset", QStringLiteral("0")},
                    {"BitLength", QStringLiteral("2")},
                    {"DefaultValue", QStringLiteral("2")},
                    {"AllowedValues", QStringLiteral("0..2")},
                    {"ValueItemTarget", QStringLiteral("IDV_reaction_to_cpu_stop")},
                    {"ID", QStringLiteral("IDT_REF_reaction_to_cpu_stop")}});
    // The menu chains the channel item to the base-parameter item and from there to the CPU STOP
    // parameter. It reuses the names built above, so the menu IDs equal their Name TextIds.
    l.open("MenuList");
    l.open("MenuItem", {{"ID", channel}});
    l.empty("Name", {{"TextId", channel}});
    l.empty("MenuRef", {{"MenuTarget", base}});
    l.close();
    l.open("MenuItem", {{"ID", base}});
    l.empty("Name", {{"TextId", base}});
    l.empty("ParameterRef", {{"ParameterTarget", QStringLiteral("IDT_REF_reaction_to_cpu_stop")}});
    l.close();
    l.close(); // MenuList
    l.close(); // ParameterRecordDataItem
    l.close(); // RecordDataList
    // The submodule repeats the module's Name and InfoText TextIds, so no extra text rows are
    // needed.
    l.open("ModuleInfo");
    l.empty("Name", {{"TextId", name}});
    l.empty("InfoText", {{"TextId", info}});
    l.close();
    l.close(); // VirtualSubmoduleItem
    l.close(); // VirtualSubmoduleList
    l.close(); // ModuleItem
}

using TextRow = std::pair<QString, QString>;

// The external text list in document order.
QList<TextRow> textRows(int type, bool secondModule)
{
    // Called only from document, after templateFor has found the type, so textsFor finds a row and
    // the templateFor call below is not null.
    const TypeTexts &t = textsFor(type);
    auto s = [](const char *text) { return QString::fromLatin1(text); };
    QList<TextRow> rows{
        {"IDT_INFO_Device", "Tornav Gateways"},
        {"IDT_NAME_DAP1", s(t.text[0])},
        {"IDT_INFO_DAP1", s(t.text[1])},
        {"IDT_SUBSLOT_1", "Subslot 1"},
        {"IDT_SUBSLOT_Interface", "Interface"},
        {"IDT_SUBSLOT_Port1", "Port 1"},
        {"IDT_SUBSLOT_Port2", "Port 2"},
        {"IDT_RECORD_NAME_Head", "Parameters of head module"},
        {"IDT_REF_Power", "Percent power"},
        {"IDT_NAME_VS1", "Submodule V1"},
        {"IDT_INFO_VS1", "Description of submodule V1"},
        {"IDT_NAME_IS", "I"},
        {"IDT_NAME_PS1", "P1"},
        {"IDT_NAME_PS2", "P2"},
        {"IDT_NAME_M1", "Module"},
        {"IDT_INFO_M1", s(t.text[2])},
    };
    // The module-2 rows come right after IDT_INFO_M1, keeping each module's name and info together
    // in the list.
    if (secondModule)
        rows += {{"IDT_NAME_M2", "Module2"}, {"IDT_INFO_M2", "Modbus TCP Device 2"}};
    rows += {
        {"IDT_NAME_FAP", s(t.text[3])},
        {"IDT_INFO_FAP", s(t.text[4])},
        {"IDT_RECORD_NAME_SlotCluster", "Parameters of the FAP"},
        {"IDT_REF_SlotClusterBegin", "Beginning of slot cluster"},
        {"IDT_NAME_M_PB1", s(t.text[5])},
        {"IDT_INFO_M_PB1", s(t.text[6])},
        {"IDT_NAME_S_PB1", s(t.text[7])},
        {"IDT_INFO_S_PB1", s(t.text[8])},
        {"IDT_PB_Input", s(t.text[9])},
        {"IDT_PB_InputBit0", s(t.text[10])},
        {"IDT_NAME_S1", "Submodule 1"},
        {"IDT_INFO_S1", "Description of submodule 1"},
    };
    if (templateFor(type)->serialIds) {
        // The serial Modbus types use TextIds without the _1 suffix, matching the inputId and
        // outputId that document picks for them. This branch also adds the second submodule's name
        // rows.
        rows += {{"IDT_Input", "Input byte"},
                 {"IDT_NAME_S2", "Submodule 2"},
                 {"IDT_INFO_S2", "Description of submodule 2"},
                 {"IDT_Output", "Output byte"}};
    } else {
        // Every other type gets only the two _1 rows. The split type's second module also refers
        // to these rows.
        rows += {{"IDT_Input_1", "Input byte"}, {"IDT_Output_1", "Output word"}};
    }
    rows += {
        {"IDT_CATEGORY_DI", "Digital Input"},
        {"IDT_INFO_DI", "Description of digital input"},
        {"IDT_CATEGORY_DO", "Digital output"},
        {"IDT_INFO_DO", "Description of digital output"},
        {"IDT_NAME_M1_IDT_REF_channel", "Canale x"},
    };
    if (secondModule)
        rows += {{"IDT_NAME_M2_IDT_REF_channel", "Canale x 2"}};
    rows += {
        {"IDT_REF_reaction_to_cpu_stop", "Reaction to CPU STOP"},
        {"IDT_NAME_M1_Base_Parameters", "Base Parameters"},
    };
    if (secondModule)
        rows += {{"IDT_NAME_M2_Base_Parameters", "Base Parameters 2"}};
    return rows;
}

// The three assignment texts, written with Value before TextId.
const TextRow kAssignTexts[] = {
    {"IDT_ASSIGN_do_set_substitude_values", "Output substitute value"},
    {"IDT_ASSIGN_do_values_will_hold", "Keep last value"},
    {"IDT_ASSIGN_do_continue_counting", "Continue operation"},
};

// Only a template with splitModule divides its data at this size. Any other type puts any length
// into its one module.
constexpr qint32 kModuleBlock = 1024;

} // namespace

namespace GsdmlWriter {

bool writesGsdml(int type)
{
    return templateFor(type) != nullptr;
}

// "plc-1.line2" passes. "PLC" fails on upper case, "a..b" fails because splitting gives an empty
// label, and "-x" fails on the leading hyphen. The whole name may have at most 240 characters and
// each label at most 63.
bool isValidStationName(const QString &name)
{
    if (name.isEmpty() || name.size() > 240)
        return false;
    const QStringList labels = name.split(QLatin1Char('.'));
    for (const QString &label : labels) {
        if (label.isEmpty() || label.size() > 63 || label.startsWith(QLatin1Char('-'))
            || label.endsWith(QLatin1Char('-')))
            return false;
        for (const QChar c : label) {
            const bool ok = (c >= QLatin1Char('a') && c <= QLatin1Char('z'))
                || (c >= QLatin1Char('0') && c <= QLatin1Char('9')) || c == QLatin1Char('-');
            if (!ok)
                return false;
        }
    }
    return true;
}

DescriptorResult check(int type, const GsdmlSizes &sizes)
{
    const Template *t = templateFor(type);
    if (!t)
        return DescriptorResult::failure(QStringLiteral("Error! Converter type %1 has no PROFINET side").arg(type));
    // A defaulted name skips the test, so a default such as "SERIAL", with its upper-case letters,
    // is never refused. Types that write "SERIAL" instead of the stored name skip the test too.
    if (t->writesStationName && !sizes.stationNameDefaulted && !isValidStationName(sizes.stationName)) {
        return DescriptorResult::failure(
            QStringLiteral("Error! The PROFINET station name \"%1\" is not valid: use lower-case letters, "
                           "digits, \"-\" and \".\"").arg(sizes.stationName));
    }
    // Only negative lengths are refused. No upper bound is checked here, and the split type relies
    // on kModuleBlock instead.
    if (sizes.input < 0 || sizes.output < 0) {
        return DescriptorResult::failure(
            QStringLiteral("Error! The PROFINET data lengths %1 and %2 must not be negative")
                .arg(sizes.input).arg(sizes.output));
    }
    return DescriptorResult::success();
}

QByteArray document(int type, const GsdmlSizes &sizes)
{
    const Template *tp = templateFor(type);
    Q_ASSERT(tp);
    const Template &t = *tp;
    const bool split = t.splitModule;
    // For the Modbus TCP master, 1500 input and 200 output bytes exceed 1024 on the input side, so
    // a second module is written. With 1024 and 1024 it is not.
    const bool secondModule = split && (sizes.input > kModuleBlock || sizes.output > kModuleBlock);
    const bool shortIds = t.serialIds;
    // The same value fills both ImplementationType and DNS_CompatibleName on the access point.
    const QString implementation = t.writesStationName ? sizes.stationName : QStringLiteral("SERIAL");
    // The product family is "GW" followed by the type plus 5100: type 0 gives GW5100 and type 25
    // gives GW5125.
    const QString hardware = QStringLiteral("GW") + QString::number(type + 5100);
    const QString vendor = vendorName();
    auto str = [](const char *text) { return QString::fromLatin1(text); };

    Lines l;
    // The declared encoding comes from the template. The bytes are the same for either value, as
    // Lines::bytes shows.
    l.raw(QStringLiteral("<?xml version=\"1.0\" encoding=\"%1\"?>").arg(str(t.encoding)));
    l.comment(" A fieldbus integration example. ");
    l.open("ISO15745Profile",
           {{"xmlns", str(kNamespace)},
            {"xmlns:xsi", QStringLiteral("http://www.w3.org/2001/XMLSchema-instance")},
            {"xsi:schemaLocation", str(kNamespace) + QStringLiteral(" ..\\xsd\\GSDML-DeviceProfile-v2.31.xsd")}});

    l.open("ProfileHeader");
    l.textElement("ProfileIdentification", QStringLiteral("PROFINET Device Profile"));
    l.textElement("ProfileRevision", QStringLiteral("1.00"));
    l.textElement("ProfileName", QStringLiteral("Device Profile for PROFINET Devices"));
    l.textElement("ProfileSource", QStringLiteral("PROFIBUS Nutzerorganisation e. V. (PNO)"));
    l.textElement("ProfileClassID", QStringLiteral("Device"));
    l.open("ISO15745Reference");
    l.textElement("ISO15745Part", QStringLiteral("4"));
    l.textElement("ISO15745Edition", QStringLiteral("1"));
    l.textElement("ProfileTechnology", QStringLiteral("GSDML"));
    l.close();
    l.close();

    l.open("ProfileBody");
    l.open("DeviceIdentity", {{"VendorID", QStringLiteral("0x6D2A")}, {"DeviceID", str(t.deviceId)}});
    l.empty("InfoText", {{"TextId", QStringLiteral("IDT_INFO_Device")}});
    l.empty("VendorName", {{"Value", vendor}});
    l.close();
    l.open("DeviceFunction");
    l.empty("Family", {{"MainFamily", QStringLiteral("Gateway")}, {"ProductFamily", hardware}});
    l.close();

    l.open("ApplicationProcess");
    l.open("DeviceAccessPointList");
    l.open("DeviceAccessPointItem",
           {{"PNIO_Version", QStringLiteral("V2.3")},
            {"RequiredSchemaVersion", QStringLiteral("V2.25")},
            {"ID", QStringLiteral("IDD_1")},
            {"PhysicalSlots", QStringLiteral("0..4")},
            {"ModuleIdentNumber", QStringLiteral("0x00000001")},
            {"MinDeviceInterval", QStringLiteral("64")},
            {"ImplementationType", implementation},
            {"DNS_CompatibleName", implementation},
            {"FixedInSlots", QStringLiteral("0")},
            {"ObjectUUID_LocalIndex", QStringLiteral("1")},
            {"MultipleWriteSupported", QStringLiteral("true")},
            {"MaxSupportedRecordSize", QStringLiteral("8192")},
            {"ParameterizationSpeedupSupported", QStringLiteral("true")},
            {"PowerOnToCommReady", QStringLiteral("350")},
            {"DeviceAccessSupported", QStringLiteral("true")},
            {"SharedDeviceSupported", QStringLiteral("true")},
            {"CheckDeviceID_Allowed", QStringLiteral("false")},
            {"NameOfStationNotTransferable", QStringLiteral("true")}});
    l.open("ModuleInfo");
    l.empty("Name", {{"TextId", QStringLiteral("IDT_NAME_DAP1")}});
    l.empty("InfoText", {{"TextId", QStringLiteral("IDT_INFO_DAP1")}});
    l.empty("VendorName", {{"Value", vendor}});
    l.empty("OrderNumber", {{"Value", str(t.orderNumber)}});
    l.close();
    l.open("SubslotList");
    l.empty("SubslotItem", {{"SubslotNumber", str(t.subslot1)}, {"TextId", QStringLiteral("IDT_SUBSLOT_1")}});
    l.empty("SubslotItem", {{"SubslotNumber", QStringLiteral("32768")}, {"TextId", QStringLiteral("IDT_SUBSLOT_Interface")}});
    l.empty("SubslotItem", {{"SubslotNumber", QStringLiteral("32769")}, {"TextId", QStringLiteral("IDT_SUBSLOT_Port1")}});
    l.empty("SubslotItem", {{"SubslotNumber", QStringLiteral("32770")}, {"TextId", QStringLiteral("IDT_SUBSLOT_Port2")}});
    l.close();
    // The PROFIBUS slave type caps both directions at 250 bytes. Every other type gets 1440 each
    // way and 2880 in all.
    if (t.profibusLengths) {
        l.empty("IOConfigData", {{"MaxInputLength", QStringLiteral("250")}, {"MaxOutputLength", QStringLiteral("250")}});
    } else {
        l.empty("IOConfigData", {{"MaxInputLength", QStringLiteral("1440")},
                                 {"MaxOutputLength", QStringLiteral("1440")},
                                 {"MaxDataLength", QStringLiteral("2880")}});
    }
    // This attribute applies only to module 1. The second module always uses FixedInSlots 2.
    const char *slotAttribute = t.allowedInSlots ? "AllowedInSlots" : "FixedInSlots";
    l.open("UseableModules");
    l.empty("ModuleItemRef", {{"ModuleItemTarget", QStringLiteral("IDM_1")}, {slotAttribute, QStringLiteral("1")}});
    if (secondModule)
        l.empty("ModuleItemRef", {{"ModuleItemTarget", QStringLiteral("IDM_2")}, {"FixedInSlots", QStringLiteral("2")}});
    l.close();
    l.open("VirtualSubmoduleList");
    l.open("VirtualSubmoduleItem", {{"ID", QStringLiteral("IDS_V1")}, {"SubmoduleIdentNumber", QStringLiteral("0x00000000")}});
    l.empty("IOData", {{"IOPS_Length", QStringLiteral("1")}, {"IOCS_Length", QStringLiteral("1")}});
    l.open("ModuleInfo");
    l.empty("Name", {{"TextId", QStringLiteral("IDT_NAME_VS1")}});
    l.empty("InfoText", {{"TextId", QStringLiteral("IDT_INFO_VS1")}});
    l.close();
    l.close();
    l.close();
    l.open("SystemDefinedSubmoduleList");
    l.open("InterfaceSubmoduleItem",
           {{"ID", QStringLiteral("IDS_I")},
            {"SubmoduleIdentNumber", QStringLiteral("0x00000001")},
            {"SubslotNumber", QStringLiteral("32768")},
            {"TextId", QStringLiteral("IDT_NAME_IS")},
            {"SupportedRT_Classes", QStringLiteral("RT_CLASS_1")},
            {"SupportedProtocols", QStringLiteral("SNMP;LLDP")},
            {"SupportedMibs", QStringLiteral("MIB2")}});
    // Only templates with numberOfAR set write the attribute; the others leave
    // ApplicationRelations bare.
    if (t.numberOfAR)
        l.open("ApplicationRelations", {{"NumberOfAR", QStringLiteral("2")}});
    else
        l.open("ApplicationRelations");
    // With fullReduction the ratios run up to 512; without it they stop at 32.
    l.empty("TimingProperties",
            {{"SendClock", QStringLiteral("32")},
             {"ReductionRatio", t.fullReduction ? QStringLiteral("1 2 4 8 16 32 64 128 256 512")
                                                : QStringLiteral("1 2 4 8 16 32")}});
    l.close();
    l.close();
    // Ports 1 and 2 get subslots 32769 and 32770 and TextIds IDT_NAME_PS1 and IDT_NAME_PS2,
    // matching the SubslotList and the text rows.
    for (int port = 1; port <= 2; ++port) {
        l.empty("PortSubmoduleItem",
                {{"ID", QStringLiteral("IDS_P%1").arg(port)},
                 {"SubmoduleIdentNumber", QStringLiteral("0x00000002")},
                 {"SubslotNumber", QString::number(32768 + port)},
                 {"TextId", QStringLiteral("IDT_NAME_PS%1").arg(port)},
                 {"MaxPortRxDelay", QStringLiteral("350")},
                 {"MaxPortTxDelay", QStringLiteral("160")}});
    }
    l.close(); // SystemDefinedSubmoduleList
    l.comment(" This element tells the engineering tool that the DAP supports fieldbus integration (slot clusters). ");
    // Written as a comment, so the element appears in the file without taking part in the markup.
    l.comment("<FieldbusIntegrationSlots MaxSupported=\"127\" Range=\"100..9999\"/>");
    l.close(); // DeviceAccessPointItem
    l.close(); // DeviceAccessPointList

    l.open("ModuleList");
    l.comment(" The \"normal\" module carrying the FAP. ");
    // The serial Modbus types use the TextIds without the _1 suffix, in line with the rows
    // textRows lists for them.
    const char *inputId = shortIds ? "IDT_Input" : "IDT_Input_1";
    const char *outputId = shortIds ? "IDT_Output" : "IDT_Output_1";
    // Tracing 1500 input and 200 output: module 1 gets 1024 and 200, and module 2 gets 476 and -1,
    // so it has no Output element. With 0 input, module 1 has no Input element at all, unlike the
    // unsplit branch.
    if (split) {
        // The Modbus TCP master's data are split into blocks of at most 1024 bytes.
        writeModule(l, {1, t.moduleIdent,
                        sizes.input > 0 ? qMin(sizes.input, kModuleBlock) : -1,
                        sizes.output > 0 ? qMin(sizes.output, kModuleBlock) : -1, inputId, outputId});
        if (secondModule) {
            // Module 2 always uses ident 0x00000002 and the _1 TextIds, whatever the template
            // says.
            writeModule(l, {2, "0x00000002",
                            sizes.input > kModuleBlock ? sizes.input - kModuleBlock : -1,
                            sizes.output > kModuleBlock ? sizes.output - kModuleBlock : -1,
                            "IDT_Input_1", "IDT_Output_1"});
        }
    } else {
        // Lengths are written as given, so a length of 0 yields a DataItem of Length 0 rather than
        // no element.
        writeModule(l, {1, t.moduleIdent, sizes.input, sizes.output, inputId, outputId});
    }
    l.close();

    l.open("ValueList");
    l.open("ValueItem", {{"ID", QStringLiteral("IDV_reaction_to_cpu_stop")}});
    l.open("Assignments");
    // Assign Content values 0, 1 and 2 follow the kAssignTexts order.
    for (int i = 0; i < 3; ++i)
        l.empty("Assign", {{"TextId", kAssignTexts[i].first}, {"Content", QString::number(i)}});
    l.close();
    l.close();
    l.close();

    l.open("CategoryList");
    l.open("CategoryItem", {{"ID", QStringLiteral("IDC_DI")}, {"TextId", QStringLiteral("IDT_CATEGORY_DI")}});
    l.empty("InfoText", {{"TextId", QStringLiteral("IDT_INFO_DI")}});
    l.close();
    l.open("CategoryItem", {{"ID", QStringLiteral("IDC_DO")}, {"TextId", QStringLiteral("IDT_CATEGORY_DO")}});
    l.empty("InfoText", {{"TextId", QStringLiteral("IDT_INFO_DO")}});
    l.close();
    l.close();

    l.open("ExternalTextList");
    l.open("PrimaryLanguage");
    // The same secondModule value as the modules above, so the module-2 rows appear exactly when
    // IDM_2 does.
    for (const TextRow &row : textRows(type, secondModule))
        l.empty("Text", {{"TextId", row.first}, {"Value", row.second}});
    // These rows close the text list, after every row from textRows.
    for (const TextRow &row : kAssignTexts)
        l.empty("Text", {{"Value", row.second}, {"TextId", row.first}});
    l.close();
    l.close();

    l.close(); // ApplicationProcess
    l.close(); // ProfileBody
    l.close(); // ISO15745Profile
    // All opened elements have been closed by this point, so the last line is the root's end tag
    // at depth 0.
    return l.bytes();
}

DescriptorResult write(int type, const QString &projectFolder, const QString &path)
{
    // Checked first so that an unknown type is refused before gather reads any project file.
    if (!writesGsdml(type))
        return DescriptorResult::failure(QStringLiteral("Error! Converter type %1 has no PROFINET side").arg(type));
    GsdmlSizes sizes;
    DescriptorResult r = GsdmlSizes::gather(type, projectFolder, &sizes);
    if (!r.ok)
        return r;
    r = check(type, sizes);
    if (!r.ok)
        return r;
    QString error;
    // The whole document goes to ExportTarget::write in one call. Its error text is appended after
    // the path, shown with native separators.
    if (!ExportTarget::write(projectFolder, path, document(type, sizes), &error))
        return DescriptorResult::failure(QStringLiteral("Error! Cannot write %1: %2").arg(QDir::toNativeSeparators(path), error));
    return DescriptorResult::success();
}

// Only the folder of the picked file is kept, and the composed name is placed in it: picking
// C:/out/old.xml with name N gives C:/out/N.
QString targetPath(const QString &pickedFile, const QString &composedName)
{
    return QDir(QFileInfo(pickedFile).absolutePath()).filePath(composedName);
}

} // namespace GsdmlWriter
