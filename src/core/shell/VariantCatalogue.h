#pragma once
#include <QList>
#include <QString>
#include <QStringList>

#include <initializer_list>
#include <type_traits>

// The converter variant catalogue: identity of every converter type of the family, the
// families that share code paths, the main window's step rows, the project files and the
// Set Communication layout. Every per-type decision is a membership test on these tables.

struct VariantRecord {
    int type = 0;
    int variantNumber = 0;      // 5100 + type; 5190 for 1018, 5191 for 2004
    QString softwareCode;       // "CFG" + variant number, or the OEM code
    QString hardwareCode;       // "GW" + variant number
    QString documentCode;       // "DOC" + variant number; empty for 1018 and 2004
    QString description;        // ends in " - Converter"
    QString titleProtocol;      // protocol pair of the title bar, without trailing blank
    QString brand;
    QString firmwareVersion;

    // Brand + " - Cormander " + software code + " - " + protocol text + one blank.
    QString title() const;
};

enum class Family {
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
    Snmp,               // the SNMP agent settings in the first group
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

enum class SecondGroup {
    None, Can, DeviceNetMaster, DeviceNetSlave, ProfibusSlave, ModbusMaster, ModbusSlave,
    J1939, Nmea2000, CANopen, Serial, MBus, ModbusTcpMaster, ModbusTcpSlave, EtherNetIP,
    Snmp, Dmx, Ethernet,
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
