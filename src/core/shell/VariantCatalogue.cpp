/*
 * Holds the fixed table of converter types and the queries built on it. On first use of records(),
 * each Row of kRows is expanded into a VariantRecord whose variant number, codes, description,
 * brand and firmware version are derived from the row, and the records are stored in a hash keyed
 * by type. record() and the membership tests read that hash, while allTypes() reads kRows to keep
 * the table's order. stepRows() lays out a type's window steps as rows, and hasStep() and
 * webLinkRow() are derived from it. tableFiles() and projectFiles() name a type's XML files by its
 * family, and setCommunicationGroups() names the groups of its communication step.
 */
#include "core/shell/VariantCatalogue.h"

#include <QHash>
#include <algorithm>

namespace {

using F = Family;
using G = SecondGroup;
using R = CompileRule;
using C = ImageCode;

// The trap lists of most SNMP agents, and of the agents whose lists sit low in the device.
constexpr TrapTraits kTrapsA{.lists = true, .readAddress = 0x68800, .writeAddress = 0x6B800};
// Shared by types 19, 30 and 1018. Type 18 writes the same fields inline and adds extended read
// and write addresses of 0x80000.
constexpr TrapTraits kTrapsLow{.lists = true, .onCommandColumn = false, .conversionColumns = true, .conversionCodes = true,
                               .readAddress = 0x62000, .writeAddress = 0x65000};

// A compact table entry. buildRecords() copies traits whole and derives the rest of the record
// from the type and the texts.
struct Row {
    int type;
    const char *softwareCode;   // nullptr: "CFG" + variant number
    const char *description;    // before " - Converter"
    // Protocol text placed in the window title by VariantRecord::title().
    const char *titleProtocol;
    // Version in the form "1.817". Check_Version compares it with the server's answer through
    // versionNumber.
    const char *firmware;
    // Only fields that differ from VariantTraits' defaults are set. Because they are designated
    // initializers, they must follow the declaration order of VariantTraits.
    VariantTraits traits;
};

// One row per converter type: identity, then the traits where they differ from the defaults
// of VariantTraits. Description texts all end in " - Converter".
const Row kRows[] = {
    {0, nullptr, "PROFINET / CAN", "PROFINET / CAN", "1.115",
     {.family = F::Can, .secondGroup = G::Can, .compileRule = R::Can, .twoGenerations = true,
      .pollCount = PollCount::CanFrames, .applicationPort = 5000,
      .updateImages = {{"bank1.bin", 0x68000, C::A, false}, {"bank3.bin", 0x07000, C::B, false}, {"bank2.bin", 0x50000, C::A, true}, {"bank2.bin", 0x80000, C::B, true}},
      .tunnelingPort = true}},
    {1, nullptr, "PROFINET / DeviceNet Master", "PROFINET / DeviceNet m", "1.102",
     {.family = F::DeviceNetMaster, .secondGroup = G::DeviceNetMaster, .compileRule = R::DeviceNetMaster,
      .updaterMode = UpdaterMode::CommandLine}},
    {2, nullptr, "PROFINET / DeviceNet Slave", "PROFINET / DeviceNet s", "1.104",
     {.secondGroup = G::DeviceNetSlave, .compileRule = R::DeviceNetSlave, .updaterMode = UpdaterMode::CommandLine}},
    {3, nullptr, "PROFINET / PROFIBUS Slave", "PROFINET / PROFIBUS s", "1.205",
     {.secondGroup = G::ProfibusSlave, .compileRule = R::Profibus, .updaterMode = UpdaterMode::CommandLine}},
    {4, nullptr, "PROFINET / Modbus Master", "PROFINET / Modbus m", "1.817",
     {.family = F::SerialModbusMaster, .secondGroup = G::ModbusMaster, .compileRule = R::ModbusMaster,
      .twoGenerations = true, .pollCount = PollCount::ModbusAccess, .advancedFunctions = true, .applicationPort = 5000,
      .updateImages = {{"bank.bin", 0x68000, C::A, true}, {"bank1.bin", 0x07000, C::B, false}, {"bank2.bin", 0x80000, C::B, true}},
      .tunnelingPort = true}},
    {5, nullptr, "PROFINET / Modbus Slave", "PROFINET / Modbus s", "1.207",
     {.family = F::ModbusSlave, .secondGroup = G::ModbusSlave, .compileRule = R::ModbusSlave,
      .updaterMode = UpdaterMode::CommandLine}},
    {6, nullptr, "PROFINET / J1939", "PROFINET / J1939", "1.209",
     {.family = F::J1939, .secondGroup = G::J1939, .compileRule = R::J1939, .twoGenerations = true, .applicationPort = 5000,
      .updateImages = {{"bank1.bin", 0x68000, C::A, false}, {"bank3.bin", 0x07000, C::B, false}, {"bank2.bin", 0x58000, C::A, true}, {"bank2.bin", 0x80000, C::B, true}}}},
    {7, nullptr, "PROFINET / NMEA 2000", "PROFINET / NMEA 2000", "1.004",
     {.family = F::Nmea2000, .secondGroup = G::Nmea2000, .compileRule = R::Nmea2000,
      .updaterMode = UpdaterMode::CommandLine,
      .updaterTakesBinFolder = true}},
    {8, nullptr, "PROFINET / CANopen", "PROFINET / CANopen", "1.512",
     {.family = F::CANopen, .secondGroup = G::CANopen, .compileRule = R::CANopen, .twoGenerations = true,
      .updateImages = {{"bank1.bin", 0x68000, C::A, false}, {"bank3.bin", 0x07000, C::B, false}, {"bank2.bin", 0x56000, C::A, true}, {"bank4.bin", 0x80000, C::B, true}},
      .tunnelingPort = true, .canopenProfinetRows = true}},
    {9, nullptr, "PROFINET / Serial", "PROFINET / Serial", "1.100",
     {.secondGroup = G::Serial, .compileRule = R::Serial, .twoGenerations = true,
      .updateImages = {{"bank.bin", 0x68000, C::A, true}, {"bank_K64.bin", 0x07000, C::B, true}}}},
    {10, nullptr, "PROFINET / M-Bus", "PROFINET / M-Bus", "1.310",
     {.family = F::MBus, .secondGroup = G::MBus, .compileRule = R::MBus, .stationNameBytes = 16, .scanDeviceCode = 11,
      .updateLayout = UpdateLayout::MBus,
      .updateImages = {{"bank.bin", 0x50000, C::MBusA, true}, {"bank1.bin", 0x68000, C::MBusB, false}, {"bank2.bin", 0x50800, C::MBusB, true}}}},
    {11, nullptr, "PROFINET / Modbus TCP Master", "PROFINET / Modbus TCP Master", "1.205",
     {.family = F::ModbusTcpMaster, .secondGroup = G::ModbusTcpMaster, .compileRule = R::ModbusTcpMaster,
      .twoGenerations = true, .applicationPort = 5000,
      .updateImages = {{"bank1.bin", 0x68000, C::A, false}, {"bank3.bin", 0x07000, C::B, false}, {"bank2.bin", 0x58000, C::A, true}, {"bank2.bin", 0x80000, C::B, true}}}},
    {12, nullptr, "PROFINET / Modbus TCP Slave", "PROFINET / Modbus TCP Slave", "1.301",
     {.family = F::ModbusTcpSlave, .secondGroup = G::ModbusTcpSlave, .compileRule = R::ModbusTcpSlave,
      .twoGenerations = true, .applicationPort = 5000, .secondProcessor = true,
      .updateImages = {{"bank.bin", 0x68000, C::A, true}, {"bank1.bin", 0x07000, C::B, true}}}},
    {13, nullptr, "PROFINET / EtherNet/IP", "PROFINET / EtherNet/IP", "1.101",
     {.family = F::EtherNetIP, .secondGroup = G::EtherNetIP, .compileRule = R::EtherNetIP, .twoGenerations = true, .applicationPort = 5000,
      .updateImages = {{"bank.bin", 0x68000, C::A, true}, {"bank1.bin", 0x07000, C::B, true}}}},
    {14, nullptr, "PROFINET / J1939", "PROFINET / J1939", "1.100",
     {.family = F::J1939, .secondGroup = G::J1939, .compileRule = R::J1939, .updaterMode = UpdaterMode::CommandLine,
      .updaterTakesBinFolder = true}},
    {15, nullptr, "CAN / SNMP", "CAN / SNMP", "1.202",
     {.family = F::Can, .secondGroup = G::Can, .compileRule = R::Can, .snmpAgent = true, .shortStationName = true,
      .softwareOptions = true,
      .updateImages = {{"bank1.bin", 0x68000, C::A, false}, {"bank2.bin", 0x50000, C::None, true}},
      .traps = kTrapsA,
      .agentBlockAlwaysShown = true,
      .tunnelingPort = true}},
    {16, nullptr, "Modbus Slave / SNMP", "Modbus Slave / SNMP", "1.103",
     {.family = F::ModbusSlave, .secondGroup = G::ModbusSlave, .compileRule = R::ModbusSlave, .snmpAgent = true, .shortStationName = true,
      .mapTypeSource = MapTypeSource::ParGen,
      .fixMapFirmware = true,
      .traps = kTrapsA,
      .mapTypeChoice = true}},
    {17, nullptr, "Modbus TCP Slave / SNMP", "Modbus TCP Slave / SNMP", "1.200",
     {.family = F::ModbusTcpSlave, .secondGroup = G::ModbusTcpSlave, .compileRule = R::ModbusTcpSlave, .snmpAgent = true, .shortStationName = true,
      .twoGenerations = true, .mapTypeSource = MapTypeSource::ParGen,
      .fixMapFirmware = true,
      .updateImages = {{"bank.bin", 0x68000, C::A, true}, {"bank1_K64.bin", 0x07000, C::B, false}, {"bank2_K64.bin", 0x80000, C::B, true}},
      .traps = {.lists = true, .conversionColumns = true, .conversionCodes = true, .readAddress = 0x68800, .writeAddress = 0x6B800, .extendedReadAddress = 0x80000, .extendedWriteAddress = 0x83000},
      .mapTypeChoice = true}},
    {18, nullptr, "Modbus Master / SNMP", "Modbus Master / SNMP", "1.700",
     {.family = F::SerialModbusMaster, .secondGroup = G::ModbusMaster, .compileRule = R::ModbusMaster, .snmpAgent = true, .shortStationName = true,
      .twoGenerations = true, .mapTypeSource = MapTypeSource::ParGen, .snmpButtons = SnmpButtonsRule::ByMapType,
      .fixMapFirmware = true,
      .updateImages = {{"bank.bin", 0x62000, C::A, true}, {"bank1.bin", 0x07000, C::B, false}, {"bank2.bin", 0x80000, C::B, true}},
      .traps = {.lists = true, .onCommandColumn = false, .conversionColumns = true, .conversionCodes = true, .readAddress = 0x62000, .writeAddress = 0x65000, .extendedReadAddress = 0x80000, .extendedWriteAddress = 0x80000},
      .mapTypeChoice = true,
      .mapTypeDefault = 1}},
    {19, nullptr, "Modbus TCP Master / SNMP", "Modbus TCP Master / SNMP", "1.505",
     {.family = F::ModbusTcpMaster, .secondGroup = G::ModbusTcpMaster, .compileRule = R::ModbusTcpMaster, .snmpAgent = true, .shortStationName = true,
      .mapTypeSource = MapTypeSource::ParGen, .snmpButtons = SnmpButtonsRule::ByMapType,
      .fixMapFirmware = true,
      .updateImages = {{"bank.bin", 0x62000, C::A, true}},
      .traps = kTrapsLow,
      .mapTypeChoice = true,
      .mapTypeDefault = 1}},
    {20, nullptr, "PROFINET Slave / SNMP", "PROFINET Slave / SNMP", "1.200",
     {.secondGroup = G::Snmp, .compileRule = R::SnmpSlave, .applicationPort = 5000,
      .traps = {.lists = true, .onCommandColumn = false, .onCommandFlag = false, .readAddress = 0x68800, .writeAddress = 0x6B800}}},
    {21, nullptr, "M-Bus Master / SNMP Agent", "M-Bus Master / SNMP Agent", "1.202",
     {.family = F::MBus, .secondGroup = G::MBus, .compileRule = R::MBus, .snmpAgent = true, .shortStationName = true,
      .snmpButtons = SnmpButtonsRule::ByMap, .scanDeviceCode = 20, .updateLayout = UpdateLayout::MBus,
      .updateImages = {{"bank.bin", 0x50000, C::MBusA, true}, {"bank1.bin", 0x68000, C::MBusB, false}, {"bank2.bin", 0x50800, C::MBusB, false}, {"bank3.bin", 0x80000, C::MBus5, true}},
      .traps = {.lists = true, .writeList = false, .onCommandColumn = false, .conversionColumns = true},
      .agentBlockAlwaysShown = true}},
    {22, nullptr, "DMX / PROFINET", "DMX / PROFINET", "1.002",
     {.family = F::Dmx, .secondGroup = G::Dmx, .compileRule = R::Dmx, .updaterMode = UpdaterMode::CommandLine}},
    // The SNMP agent of type 23 keeps the long name of station, in a field of 16 bytes.
    {23, nullptr, "PROFIBUS slave / SNMP Agent", "PROFIBUS slave / SNMP Agent", "1.000",
     {.secondGroup = G::ProfibusSlave, .compileRule = R::ProfibusSnmp, .snmpAgent = true, .stationNameBytes = 16,
      .updaterMode = UpdaterMode::CommandLine}},
    {24, nullptr, "PROFINET / CANopen", "PROFINET / CANopen", "1.000",
     {.family = F::CANopen, .secondGroup = G::CANopen, .compileRule = R::CANopen,
      .updaterMode = UpdaterMode::CommandLine,
      .updaterTakesBinFolder = true,
      .tunnelingPort = true}},
    {25, nullptr, "PROFINET / Modbus Master", "PROFINET / Modbus m", "1.003",
     {.family = F::SerialModbusMaster, .secondGroup = G::ModbusMaster, .compileRule = R::ModbusMaster,
      .pollCount = PollCount::ModbusAccess, .advancedFunctions = true, .applicationPort = 5000,
      .tunnelingPort = true,
      .wideFileNameWindow = true}},
    {26, nullptr, "PROFINET / Modbus Slave", "PROFINET / Modbus s", "1.000",
     {.family = F::ModbusSlave, .secondGroup = G::ModbusSlave, .compileRule = R::ModbusSlave, .applicationPort = 5000,
      .wideFileNameWindow = true}},
    {27, nullptr, "PROFINET / CAN", "PROFINET / CAN", "1.000",
     {.family = F::Can, .secondGroup = G::Can, .compileRule = R::Can, .applicationPort = 5000,
      .updateImages = {{"bank1.bin", 0x68000, C::A, false}, {"bank2.bin", 0x50000, C::None, true}},
      .tunnelingPort = true}},
    {28, nullptr, "PROFINET / NMEA 2000", "PROFINET / NMEA 2000", "1.002",
     {.family = F::Nmea2000, .secondGroup = G::Nmea2000, .compileRule = R::Nmea2000, .applicationPort = 5000,
      .updateImages = {{"bank1.bin", 0x68000, C::A, false}, {"bank2.bin", 0x58000, C::None, true}}}},
    {29, nullptr, "DMX / PROFINET", "DMX / PROFINET", "1.000",
     {.family = F::Dmx, .secondGroup = G::Dmx, .compileRule = R::Dmx, .updateLayout = UpdateLayout::NewBoot, .applicationPort = 5000,
      .updateImages = {{"bank1.bin", 0x07000, C::None, false}, {"bank2.bin", 0x68800, C::None, true}},
      .wideFileNameWindow = true}},
    {30, nullptr, "Modbus Master / SNMP Agent", "Modbus Master / SNMP Agent", "1.002",
     {.family = F::SerialModbusMaster, .secondGroup = G::ModbusMaster, .compileRule = R::ModbusMaster, .snmpAgent = true, .shortStationName = true,
      .mapTypeSource = MapTypeSource::AlwaysDynamic, .snmpButtons = SnmpButtonsRule::AlwaysOn,
      .updateImages = {{"bank.bin", 0x62000, C::A, true}},
      .traps = kTrapsLow,
      .fixedDynamicMap = true}},
    {31, nullptr, "Ethernet / PROFINET", "Ethernet / PROFINET", "1.005",
     {.secondGroup = G::Ethernet, .compileRule = R::Ethernet, .stationNameBytes = 16, .updateLayout = UpdateLayout::NewBoot,
      .applicationPort = 5000,
      .updateImages = {{"bank.bin", 0x07000, C::None, true}}}},
    {32, nullptr, "J1939 / SNMP Agent", "J1939 / SNMP Agent", "1.001",
     {.family = F::J1939, .secondGroup = G::J1939, .compileRule = R::J1939, .snmpAgent = true, .shortStationName = true,
      .updateImages = {{"bank1.bin", 0x68000, C::A, false}, {"bank2.bin", 0x58000, C::None, true}},
      .traps = kTrapsA,
      .fixedDynamicMap = true}},
    {33, nullptr, "CANopen / SNMP Agent", "CANopen / SNMP Agent", "1.001",
     {.family = F::CANopen, .secondGroup = G::CANopen, .compileRule = R::CANopen, .snmpAgent = true, .shortStationName = true,
      .updateImages = {{"bank1.bin", 0x68000, C::A, false}, {"bank2.bin", 0x56000, C::None, true}},
      .traps = {.lists = true, .onCommandColumn = false, .conversionColumns = true, .conversionCodes = true, .readAddress = 0x68A00, .writeAddress = 0x6BA00},
      .fixedDynamicMap = true}},
    {34, nullptr, "CAN / SNMP Agent", "CAN / SNMP Agent", "1.000",
     {.family = F::Can, .secondGroup = G::Can, .compileRule = R::Can, .snmpAgent = true, .shortStationName = true,
      .softwareOptions = true,
      .updateImages = {{"bank1.bin", 0x68000, C::A, false}, {"bank2.bin", 0x50000, C::None, true}},
      .traps = kTrapsA,
      .agentBlockAlwaysShown = true,
      .tunnelingPort = true}},
    {35, nullptr, "SNMP Agent / EtherNet/IP Slave", "SNMP Agent / EtherNet/IP Slave", "1.000",
     {.family = F::EtherNetIP, .secondGroup = G::EtherNetIP, .compileRule = R::EtherNetIP, .snmpAgent = true, .shortStationName = true, .twoGenerations = true,
      .firmwareImage = false,
      .updateImages = {{"bank1.bin", 0x07000, C::B, false}, {"bank2.bin", 0x80000, C::B, true}},
      .traps = {.lists = true, .onCommandColumn = false, .conversionColumns = true, .conversionCodes = true, .onCommandFlag = false, .extendedReadAddress = 0x80000, .extendedWriteAddress = 0x83000},
      .fixedDynamicMap = true}},
    // Type 36 runs on the first-generation hardware of type 18 and has no compile rule.
    {36, nullptr, "PROFINET / Serial", "PROFINET / Serial", "1.000",
     {.secondGroup = G::Serial, .hardwareOf = 18,
      .firmwareOf = 18,
      .updateImages = {{"bank.bin", 0x62000, C::A, true}}}},
    {37, nullptr, "Modbus Slave / SNMP Agent", "Modbus Slave / SNMP Agent", "1.000",
     {.family = F::ModbusSlave, .secondGroup = G::ModbusSlave, .compileRule = R::ModbusSlave, .snmpAgent = true, .shortStationName = true,
      .mapTypeSource = MapTypeSource::ParGen,
      .traps = {.lists = true, .readAddress = 0x68800, .writeAddress = 0x6B800, .swVersion = "1.202"},
      .fixedDynamicMap = true}},
    {1018, "QRM-410 Desktop", "Modbus Master / SNMP", "Modbus Master / SNMP", "1.700",
     {.family = F::SerialModbusMaster, .secondGroup = G::ModbusMaster, .compileRule = R::ModbusMaster,
      .snmpAgent = true, .shortStationName = true, .brandId = Brand::Orvenal,
      .updaterProgram = "Ethernet_Update_OV.exe", .twoGenerations = true, .hardwareOf = 18,
      .mapTypeSource = MapTypeSource::AlwaysDynamic, .snmpButtons = SnmpButtonsRule::AlwaysOn,
      .fixMapFirmware = true,
      .updateImages = {{"bank.bin", 0x62000, C::A, true}, {"bank1.bin", 0x07000, C::B, false}, {"bank2.bin", 0x80000, C::B, true}},
      .traps = kTrapsLow,
      .fixedDynamicMap = true}},
    {2004, "PX-485PN-5191", "PROFINET / Modbus Master", "PROFINET / Modbus m", "1.817",
     {.family = F::SerialModbusMaster, .compileRule = R::ModbusMaster, .brandId = Brand::Telvaro,
      .hasNewStep = false, .codePointSize = 18, .updaterProgram = "Ethernet_Update_TVX.exe",
      .twoGenerations = true, .hardwareOf = 4, .pollCount = PollCount::ModbusAccess, .applicationPort = 5000,
      .updateImages = {{"bank.bin", 0x68000, C::A, true}, {"bank1.bin", 0x07000, C::B, false}, {"bank2.bin", 0x80000, C::B, true}},
      .tunnelingPort = true}},
};

// A value outside the switch gives an empty name, and title() then begins with " - ".
QString brandName(Brand brand)
{
    switch (brand) {
    case Brand::Tornav: return QStringLiteral("Tornav");
    case Brand::Orvenal: return QStringLiteral("Orvenal");
    case Brand::Telvaro: return QStringLiteral("Telvaro Automation");
    }
    return {};
}

// Builds the whole table in one pass over kRows; the result is kept by records() and never changed
// afterwards.
QHash<int, VariantRecord> buildRecords()
{
    QHash<int, VariantRecord> records;
    // Counter for the other brands' variant numbers. If types 1018 and 2004 are both oem, they get
    // 5190 and 5191 in row order.
    int nextOem = 5190;
    for (const Row &id : kRows) {
        VariantRecord r;
        // Assigns only the VariantTraits base of the record, so the identity fields set below are
        // not overwritten.
        static_cast<VariantTraits &>(r) = id.traits;
        r.type = id.type;
        // The types of the other brands take the variant numbers after 5189, in the order given.
        r.variantNumber = r.oem() ? nextOem++ : 5100 + id.type;
        // Worked example: type 9 gets variant number 5109, software code "CFG5109", hardware code
        // "GW5109", document code "DOC5109" and description "PROFINET / Serial - Converter".
        const QString number = QString::number(r.variantNumber);
        // An explicit code in the row, as for types 1018 and 2004, replaces the derived "CFG"
        // code. The hardware code is always derived.
        r.softwareCode = id.softwareCode ? QString::fromLatin1(id.softwareCode) : QStringLiteral("CFG") + number;
        // E.g. "GW5118" for type 18. downloadPageUrl uses this code as the page's fragment.
        r.hardwareCode = QStringLiteral("GW") + number;
        // Types sold under other brands carry no document code.
        // The document code of type 35 follows the pattern of every other type.
        r.documentCode = r.oem() ? QString() : QStringLiteral("DOC") + number;
        r.description = QString::fromLatin1(id.description) + QStringLiteral(" - Converter");
        r.titleProtocol = QString::fromLatin1(id.titleProtocol);
        // The name is taken from the brandId that the traits copy brought in.
        r.brand = brandName(r.brandId);
        r.firmwareVersion = QString::fromLatin1(id.firmware);
        // Each type appears once in kRows. A repeated type would replace the earlier record here,
        // while allTypes() would list it twice.
        records.insert(r.type, r);
    }
    return records;
}

const QHash<int, VariantRecord> &records()
{
    // A function-local static, so the table is built on the first call and its initialisation is
    // serialised by the language. Because the table never changes, references handed out by
    // record() stay valid.
    static const QHash<int, VariantRecord> table = buildRecords();
    return table;
}

// The window's step buttons, each with its step, widget object name, a number and its caption.
// stepInfo() searches this list in order.
const QList<StepInfo> kSteps = {
    {Step::New, "Btn_New", 17, "New Configuration"},
    {Step::Open, "Btn_Open", 18, "Open Configuration"},
    {Step::SetCommunication, "Btn_Prm_Gen", 19, "Set Communication"},
    {Step::UpdateDevice, "Btn_CreateBin", 20, "Update Device"},
    {Step::ProfinetXml, "Btn_PROFINET_XML", 21, "PROFINET XML"},
    {Step::CanRecFrame, "Btn_CAN_Rec_Frame", 22, "Receive Frames"},
    {Step::CanSendFrame, "Btn_CAN_Send_Frame", 23, "Send Frames"},
    {Step::CanRecInfo, "Btn_CAN_Rec_Info", 24, "Info Receive"},
    {Step::CanSendInfo, "Btn_CAN_Send_Info", 25, "Info Send"},
    {Step::DNetNet, "Btn_DNet_Net", 26, "DeviceNet Network"},
    {Step::DNetOffset, "Btn_DNet_Offset", 27, "Define Offset"},
    {Step::SetAccess, "Btn_ModM_SetAccess", 28, "Set Access"},
    {Step::J1939Rec, "Btn_J1939_Rec_Frame", 29, "Receive Frames"},
    {Step::J1939Send, "Btn_J1939_Send_Frame", 30, "Send Frames"},
    {Step::NmeaRec, "Btn_NMEA_Rec_Frame", 31, "Receive NMEA"},
    {Step::NmeaSend, "Btn_NMEA_Send_Frame", 32, "Send NMEA"},
    {Step::SdoServer, "Btn_SDO_Server_CANopen", 33, "Set SDO Server"},
    {Step::SdoClient, "Btn_SDO_Client_CANopen", 34, "Set SDO Client"},
    {Step::PdoAccess, "Btn_PDO_CANopen", 35, "Set PDO Access"},
    {Step::MBus, "Btn_MBus", 36, "M-Bus"},
    {Step::ProfibusGsd, "Btn_PROFIBUS_GSD", 37, "PROFIBUS GSD"},
    {Step::Eds, "Btn_CANopen_EDS", 899, "EDS File"},
    {Step::DmxDefault, "Btn_DMX_Default", 940, "DMX Default Value"},
    {Step::SnmpTrap, "Btn_SNMP_Trap", 961, "Set SNMP Access"},
    {Step::SnmpMib, "Btn_SNMP_MIB", 962, "SNMP MIB"},
    {Step::NodeGuard, "Btn_NodeGuard_CANopen", -1, "Set Node Guarding"},
    {Step::ReStart, "Btn_ReStart_Devices_CANopen", -1, "ReStart Devices"},
};

} // namespace

QString VariantRecord::title() const
{
    // Joins the brand, the fixed program name, the software code and the protocol; type 0 ends in
    // "CFG5100 - PROFINET / CAN " with a trailing blank.
    return brand + QStringLiteral(" - Cormander ") + softwareCode + QStringLiteral(" - ") + titleProtocol
           + QLatin1Char(' ');
}

namespace VariantCatalogue {

bool isValidType(int type)
{
    // Valid means present in the table: 0 to 37, 1018 and 2004.
    return records().contains(type);
}

QList<int> allTypes()
{
    // Rebuilt from kRows on each call, in table order: 0 to 37, then 1018 and 2004. localRecord
    // relies on the first entry being type 0.
    QList<int> types;
    for (const Row &row : kRows)
        types.append(row.type);
    return types;
}

const VariantRecord &record(int type)
{
    // Every unknown type gets one shared default-constructed record, so callers always get a valid
    // reference.
    static const VariantRecord none;
    auto it = records().constFind(type);
    return it == records().constEnd() ? none : *it;
}

bool inFamily(Family family, int type)
{
    // Family::None never matches, so a type without a family belongs to no family.
    return isValidType(type) && family != Family::None && record(type).family == family;
}

// Returns the table itself, in declared order; the reference stays valid for the program's life.
const QList<StepInfo> &allSteps()
{
    return kSteps;
}

const StepInfo &stepInfo(Step step)
{
    // A linear search over the list.
    for (const StepInfo &info : kSteps) {
        if (info.step == step)
            return info;
    }
    // A step missing from kSteps falls back to the first entry, "New Configuration". Every step
    // used in stepRows is listed.
    return kSteps.front();
}

// Each inner list is one row of buttons, from left to right. When hasNewStep holds, type 10 gives
// [New, Open], [SetCommunication], [MBus], [ProfinetXml], [UpdateDevice]. Type 2004 gives [Open],
// [SetCommunication], [UpdateDevice]. A type that matches no branch, unknown types included, gets
// only the fixed rows.
QList<QList<Step>> stepRows(int t)
{
    using S = Step;
    QList<QList<Step>> middle;  // rows 3 .. last-1
    // Types of one family can differ here: 0 and 15 are both CAN, but 15 has the SNMP steps
    // instead of PROFINET XML.
    if (oneOf(t, {0, 27}))
        middle = {{S::CanRecFrame, S::CanRecInfo}, {S::CanSendFrame, S::CanSendInfo}, {S::ProfinetXml}};
    else if (t == 1)
        middle = {{S::DNetNet, S::DNetOffset}, {S::ProfinetXml}};
    else if (oneOf(t, {2, 5, 9, 12, 13, 26, 31, 36}))
        middle = {{S::ProfinetXml}};
    else if (t == 3)
        middle = {{S::ProfinetXml, S::ProfibusGsd}};
    else if (oneOf(t, {4, 11, 25}))
        middle = {{S::SetAccess}, {S::ProfinetXml}};
    else if (oneOf(t, {6, 14}))
        middle = {{S::J1939Rec}, {S::J1939Send}, {S::ProfinetXml}};
    else if (oneOf(t, {7, 28}))
        middle = {{S::NmeaRec}, {S::NmeaSend}, {S::ProfinetXml}};
    else if (t == 8)
        middle = {{S::SdoServer}, {S::SdoClient}, {S::PdoAccess}, {S::NodeGuard}, {S::ReStart},
                  {S::ProfinetXml, S::Eds}};
    else if (t == 10)
        middle = {{S::MBus}, {S::ProfinetXml}};
    else if (oneOf(t, {15, 34}))
        middle = {{S::CanRecFrame, S::CanRecInfo}, {S::CanSendFrame, S::CanSendInfo}, {S::SnmpTrap}, {S::SnmpMib}};
    else if (oneOf(t, {16, 17, 35, 37}))
        middle = {{S::SnmpTrap}, {S::SnmpMib}};
    else if (oneOf(t, {18, 19, 30, 1018}))
        middle = {{S::SetAccess}, {S::SnmpTrap}, {S::SnmpMib}};
    else if (t == 20)
        middle = {{S::SnmpTrap}, {S::ProfinetXml}, {S::SnmpMib}};
    else if (t == 21)
        middle = {{S::MBus}, {S::SnmpTrap}, {S::SnmpMib}};
    else if (oneOf(t, {22, 29}))
        middle = {{S::DmxDefault}, {S::ProfinetXml}};
    else if (t == 23)
        middle = {{S::ProfibusGsd}};
    else if (t == 24)
        middle = {{S::SdoServer}, {S::SdoClient}, {S::PdoAccess}, {S::ProfinetXml, S::Eds}};
    else if (t == 32)
        middle = {{S::J1939Rec}, {S::J1939Send}, {S::SnmpTrap}, {S::SnmpMib}};
    else if (t == 33)
        middle = {{S::SdoServer}, {S::SdoClient}, {S::PdoAccess}, {S::NodeGuard}, {S::ReStart},
                  {S::SnmpTrap}, {S::SnmpMib, S::Eds}};
    // 2004 has no middle rows.

    QList<QList<Step>> rows;
    // A type without "New Configuration" takes its projects from existing folders.
    rows.append(record(t).hasNewStep ? QList<Step>{S::New, S::Open} : QList<Step>{S::Open});
    rows.append({S::SetCommunication});
    // Appending a list of rows adds each middle row in turn, not one nested list.
    rows.append(middle);
    // Update Device is always the last row.
    rows.append({S::UpdateDevice});
    return rows;
}

bool hasStep(int type, Step step)
{
    // Rebuilds the rows on each call; a step counts wherever it sits in a row.
    for (const QList<Step> &row : stepRows(type)) {
        if (row.contains(step))
            return true;
    }
    return false;
}

int webLinkRow(int type)
{
    // The other brands' windows carry no link to the maker's pages.
    if (record(type).oem())
        return 0;
    // The link takes the row after the last step row, e.g. 5 for type 10 and 4 for type 5.
    return int(stepRows(type).size());
}

QStringList tableFiles(int t)
{
    // A record has one family, so at most one branch matches. Types whose family is not listed
    // here, such as Modbus Slave or EtherNet/IP, have no table files.
    if (inFamily(Family::Can, t))
        return {"CAN_Rec_Frames.xml", "CAN_Send_Frames.xml", "CAN_Rec_Info.xml", "CAN_Send_Info.xml"};
    if (inFamily(Family::DeviceNetMaster, t))
        return {"DNETM_Net.xml", "DNETM_DefOff.xml"};
    if (inFamily(Family::SerialModbusMaster, t))
        return {"ModbusM_SetAccess.xml"};
    if (inFamily(Family::J1939, t))
        return {"J1939_Rec_Frames.xml", "J1939_Send_Frames.xml"};
    if (inFamily(Family::Nmea2000, t))
        return {"NMEA_Rec_Frames.xml", "NMEA_Send_Frames.xml"};
    if (inFamily(Family::CANopen, t))
        return {"SDO_Server_CANopen.xml", "SDO_Client_CANopen.xml", "PDO_CANopen.xml", "ReStart_CANopen.xml",
                "NodeGuard.xml"};
    if (inFamily(Family::MBus, t))
        return {"M_Bus.xml"};
    if (inFamily(Family::ModbusTcpMaster, t))
        return {"ModbusTCPM_SetAccess.xml"};
    if (inFamily(Family::Dmx, t))
        return {"DMX_Default_Values.xml"};
    return {};
}

QStringList projectFiles(int type)
{
    // The two fixed files come first; type 6 gives ParGen.xml, SNMP_Trap.xml, J1939_Rec_Frames.xml
    // and J1939_Send_Frames.xml.
    return QStringList{"ParGen.xml", "SNMP_Trap.xml"} + tableFiles(type);
}

SecondGroup secondGroup(int type)
{
    return record(type).secondGroup;
}

QString secondGroupName(SecondGroup group)
{
    // Display names used by setCommunicationGroups.
    switch (group) {
    case SecondGroup::None: return {};
    case SecondGroup::Can: return QStringLiteral("CAN");
    case SecondGroup::DeviceNetMaster: return QStringLiteral("DeviceNet Master");
    case SecondGroup::DeviceNetSlave: return QStringLiteral("DeviceNet Slave");
    case SecondGroup::ProfibusSlave: return QStringLiteral("PROFIBUS Slave");
    case SecondGroup::ModbusMaster: return QStringLiteral("Modbus Master");
    case SecondGroup::ModbusSlave: return QStringLiteral("Modbus Slave");
    case SecondGroup::J1939: return QStringLiteral("J1939");
    case SecondGroup::Nmea2000: return QStringLiteral("NMEA 2000");
    case SecondGroup::CANopen: return QStringLiteral("CANopen");
    case SecondGroup::Serial: return QStringLiteral("Serial");
    case SecondGroup::MBus: return QStringLiteral("M-Bus");
    case SecondGroup::ModbusTcpMaster: return QStringLiteral("Modbus TCP Master");
    case SecondGroup::ModbusTcpSlave: return QStringLiteral("Modbus TCP Slave");
    case SecondGroup::EtherNetIP: return QStringLiteral("EtherNet/IP");
    case SecondGroup::Snmp: return QStringLiteral("SNMP");
    case SecondGroup::Dmx: return QStringLiteral("DMX");
    case SecondGroup::Ethernet: return QStringLiteral("Ethernet");
    }
    // Reached only for a value outside the listed cases.
    return {};
}

QStringList setCommunicationGroups(int type)
{
    // The first group is SNMP for agent types and PROFINET otherwise. The second follows the
    // type's second group: type 18 gives SNMP and Modbus Master, and type 0 gives PROFINET and
    // CAN. With SecondGroup::None only the first group is returned.
    QStringList groups{record(type).snmpAgent ? QStringLiteral("SNMP") : QStringLiteral("PROFINET")};
    const SecondGroup second = secondGroup(type);
    if (second != SecondGroup::None)
        groups.append(secondGroupName(second));
    return groups;
}

} // namespace VariantCatalogue
