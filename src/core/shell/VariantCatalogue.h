#pragma once
#include <QList>
#include <QString>
#include <QStringList>

#include <initializer_list>
#include <type_traits>

// The converter variant catalogue: one trait row per converter type of the family (its
// identity and every decision that differs between types), the main window's step rows, the
// project files and the Set Communication layout. Code asks a type's row, never its number.

// The protocol family a type belongs to: the types that share editors and a compile rule.
enum class Family {
    None,               // a type of its own (2, 3, 9, 20, 23, 31, 36)
    Can,                // 0, 27, 15, 34
    DeviceNetMaster,    // 1
    SerialModbusMaster, // 4, 25, 18, 30, 1018, 2004
    ModbusSlave,        // 5, 26, 16, 37
    J1939,              // 6, 14, 32
    Nmea2000,           // 7, 28
    CANopen,            // 8, 24, 33
    MBus,               // 10, 21
    ModbusTcpMaster,    // 11, 19
    ModbusTcpSlave,     // 12, 17
    EtherNetIP,         // 13, 35
    Dmx,                // 22, 29
};

// The second group of the Set Communication window.
enum class SecondGroup {
    None, Can, DeviceNetMaster, DeviceNetSlave, ProfibusSlave, ModbusMaster, ModbusSlave,
    J1939, Nmea2000, CANopen, Serial, MBus, ModbusTcpMaster, ModbusTcpSlave, EtherNetIP,
    Snmp, Dmx, Ethernet,
};

// One compile routine per group of types that share it.
enum class CompileRule {
    None,               // no compile rule: nothing is written
    CANopen, Can, DeviceNetMaster, DeviceNetSlave, Profibus, ModbusMaster, ModbusSlave, J1939,
    Nmea2000, Serial, MBus, ModbusTcpMaster, ModbusTcpSlave, EtherNetIP, SnmpSlave, ProfibusSnmp,
    Dmx, Ethernet,
};

// Who sells the type: the brand of the title bar, the logo of About, the web presence.
enum class Brand { Tornav, Orvenal, Telvaro };

// How Update Device hands over to the updater.
enum class UpdaterMode {
    JobFile,        // "Ethernet_Update.xml" read by the common updater
    CommandLine,    // everything on the command line of the per-type "TCP_<variant>_Update.exe"
};

// Where the firmware's SNMP map type comes from.
enum class MapTypeSource {
    None,           // the firmware does not depend on it
    ParGen,         // "SNMP_MapType" of ParGen.xml (1 when the file is absent)
    AlwaysDynamic,  // always 1, whatever the file says
};

// What enables the SNMP step buttons of the main window.
enum class SnmpButtonsRule {
    None,           // no rule: the buttons follow the project alone
    AlwaysOn,       // governed, and always offered
    ByMapType,      // "SNMP_MapType" of ParGen.xml
    ByMap,          // "SNMP_Map" of ParGen.xml
};

// The shape of the update job file.
enum class UpdateLayout {
    General,    // firmware and bank files of the first (and second) hardware generation
    MBus,       // the M-Bus converters' images
    NewBoot,    // the new boot loader (protection at 0x07800)
};

// Which table files the PROFINET poll count of Set Communication reads.
enum class PollCount {
    None,
    ModbusAccess,   // rows of ModbusM_SetAccess.xml
    CanFrames,      // rows of CAN_Rec_Frames.xml and CAN_Send_Frames.xml
};

// The SNMP trap lists of SNMP_Trap.xml: the columns Set SNMP Access shows, what the image
// carries and the device addresses the base and extended blocks announce for the lists.
struct TrapTraits {
    bool lists = false;                 // the type has SNMP_Trap.xml at all
    bool writeList = true;              // the file keeps a write list
    bool onCommandColumn = true;        // the "On CMD" column is shown
    bool conversionColumns = false;     // the "Conversion" columns exist (shown with map type 1)
    bool conversionCodes = false;       // the image carries the conversion code
    bool onCommandFlag = true;          // the image carries the on-command flag
    unsigned readAddress = 0, writeAddress = 0;                 // base block 416..431
    unsigned extendedReadAddress = 0, extendedWriteAddress = 0; // extended block 1436..1451; 0: none
    const char *swVersion = nullptr;    // SW_VERSION of the file; nullptr: the firmware version
};

// The protection code an update operation carries.
enum class ImageCode {
    None,
    A,          // the first hardware generation's code
    B,          // the second generation's code
    MBusA,      // the M-Bus converters' first-generation codes (1, 2, 4)
    MBusB,      // their second-generation codes (3, 5)
    MBus5,      // code 5 alone
};

// One bank file the update job writes, in the order the job lists them.
struct UpdateImage {
    const char *file = nullptr;         // in the project's bin folder; nullptr ends the list
    unsigned start = 0;                 // device start address
    ImageCode code = ImageCode::None;
    bool goToApp = false;               // the device starts its application after this image
};

// The trait row of a converter type. Every field has the value most types take, so a row
// names only where its type differs; a field added for a family gets its default here and
// its value in that family's rows of VariantCatalogue.cpp.
struct VariantTraits {
    Family family = Family::None;
    SecondGroup secondGroup = SecondGroup::None;
    CompileRule compileRule = CompileRule::None;
    bool snmpAgent = false;             // the first Set Communication group is "SNMP", not "PROFINET"
    bool shortStationName = false;      // name of station, contact and location of at most 15 characters
    // The bytes of the device's name-of-station field where a long name is kept: the name
    // takes one character fewer, the last byte ends it.
    int stationNameBytes = 32;
    Brand brandId = Brand::Tornav;
    bool hasNewStep = true;             // projects can be created (else only opened)
    int codePointSize = 24;             // point size of the software code on the main and update windows
    UpdaterMode updaterMode = UpdaterMode::JobFile;
    const char *updaterProgram = nullptr;   // nullptr: "Ethernet_Update.exe", or the per-type name
    bool twoGenerations = false;        // hardware in two generations, each with its protection code
    int hardwareOf = -1;                // runs on another type's hardware (and carries its codes): that type; -1 none
    MapTypeSource mapTypeSource = MapTypeSource::None;
    SnmpButtonsRule snmpButtons = SnmpButtonsRule::None;
    int scanDeviceCode = 0;             // device code of the M-Bus scan; 0: no Scan & Decode
    PollCount pollCount = PollCount::None;
    bool advancedFunctions = false;     // Software Options offers the Advanced functions page
    bool softwareOptions = false;       // Software Options offers the Software page
    UpdateLayout updateLayout = UpdateLayout::General;
    int applicationPort = 10000;        // the device's application port the update job names
    bool secondProcessor = false;       // the update also writes the second processor's images
    // The update job: the first processor's firmware image (not for the SNMP EtherNet/IP slave),
    // whose image is another type's when firmwareOf is set; the "_FixMap" firmware for a map
    // type other than 1; the bank files in job order; the command-line updaters take the whole
    // bin folder instead of bank.bin.
    bool firmwareImage = true;
    int firmwareOf = -1;
    bool fixMapFirmware = false;
    UpdateImage updateImages[4] = {{"bank.bin", 0x68000, ImageCode::A, true}};
    bool updaterTakesBinFolder = false;
    TrapTraits traps = {};
    // Set Communication: the user chooses the SNMP map type (a new project starts at
    // mapTypeDefault); the map is always the dynamic one with no choice; the agent's block
    // is shown with no map type at all.
    bool mapTypeChoice = false;
    int mapTypeDefault = 0;
    bool fixedDynamicMap = false;
    bool agentBlockAlwaysShown = false;
    bool tunnelingPort = false;         // the PROFINET side's port is the tunnelling port
    bool wideFileNameWindow = false;    // the PROFINET file name's first part is the longer one
    // The CANopen master's PROFINET rows: diagnostics, absent-node value, command index,
    // status byte and sync time-out.
    bool canopenProfinetRows = false;
};

struct VariantRecord : VariantTraits {
    int type = 0;
    int variantNumber = 0;      // 5100 + type; 5190 for 1018, 5191 for 2004
    QString softwareCode;       // "CFG" + variant number, or the OEM code
    QString hardwareCode;       // "GW" + variant number
    QString documentCode;       // "DOC" + variant number; empty for the other brands
    QString description;        // ends in " - Converter"
    QString titleProtocol;      // protocol pair of the title bar, without trailing blank
    QString brand;
    QString firmwareVersion;

    // Sold under another brand than the maker's.
    bool oem() const { return brandId != Brand::Tornav; }
    // Brand + " - Cormander " + software code + " - " + protocol text + one blank.
    QString title() const;
};

// The step buttons of the main window, by their control names.
enum class Step {
    New, Open, SetCommunication, UpdateDevice, ProfinetXml,
    CanRecFrame, CanRecInfo, CanSendFrame, CanSendInfo,
    DNetNet, DNetOffset, SetAccess, J1939Rec, J1939Send, NmeaRec, NmeaSend,
    SdoServer, SdoClient, PdoAccess, NodeGuard, ReStart,
    MBus, ProfibusGsd, Eds, DmxDefault, SnmpTrap, SnmpMib,
};

struct StepInfo {
    Step step;
    const char *objectName;  // "Btn_Prm_Gen", ...
    int captionIndex;        // language-table index, -1 for a fixed caption
    const char *caption;     // built-in English caption
};


namespace VariantCatalogue {

// Membership of a converter type (or any value) in a list of them: every per-type decision
// is a membership test, never a range.
template <typename T>
constexpr bool oneOf(T value, std::initializer_list<std::type_identity_t<T>> list)
{
    for (const T &x : list) {
        if (x == value)
            return true;
    }
    return false;
}

bool isValidType(int type);
QList<int> allTypes();                      // 0..37, 1018, 2004
const VariantRecord &record(int type);      // the type must be valid

// The type is one of the family's.
bool inFamily(Family family, int type);

const StepInfo &stepInfo(Step step);
const QList<StepInfo> &allSteps();
// The step rows of the main window, row 1 first; each row lists its buttons left to right.
QList<QList<Step>> stepRows(int type);
// Whether the main window of the type shows the step.
bool hasStep(int type, Step step);
// The row (1-based) of the web link label, 0 when the label is hidden.
int webLinkRow(int type);

// Project files by name: "ParGen.xml", "SNMP_Trap.xml", then the type's table files.
QStringList projectFiles(int type);
// The table files of the type alone.
QStringList tableFiles(int type);

SecondGroup secondGroup(int type);
QString secondGroupName(SecondGroup group);  // "CANopen", "Modbus Master", ...
// Names of the Set Communication groups: the first ("PROFINET", or "SNMP" for the SNMP
// family) and the second when the type has one.
QStringList setCommunicationGroups(int type);

} // namespace VariantCatalogue
