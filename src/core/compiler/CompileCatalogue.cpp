/*
 * Maps each compile rule to its message name, its fill step and the table sections that step
 * builds. It also maps each bank section to its message name, the parameter block it serialises
 * as, or a step that builds it alone. Both maps are static lists built once, on first use, and
 * searched by enum value through rule() and section(). The compiler reads these columns twice.
 * First it decides whether a type can compile at all. Then, for each section of a bank file, it
 * decides where the bytes come from.
 */
#include "core/compiler/CompileCatalogue.h"

#include "core/compiler/CanCompileRule.h"
#include "core/compiler/CanopenCompileRule.h"
#include "core/compiler/CompileContext.h"
#include "core/compiler/DeviceNetCompileRule.h"
#include "core/compiler/DeviceNetSlaveCompileRule.h"
#include "core/compiler/DmxCompileRule.h"
#include "core/compiler/EtherNetIPCompileRule.h"
#include "core/compiler/EthernetCompileRule.h"
#include "core/compiler/J1939CompileRule.h"
#include "core/compiler/MBusCompileRule.h"
#include "core/compiler/ModbusMasterCompileRule.h"
#include "core/compiler/ModbusSlaveCompileRule.h"
#include "core/compiler/ModbusTcpCompileRule.h"
#include "core/compiler/ProfibusCompileRule.h"
#include "core/compiler/ProfibusSnmpCompileRule.h"
#include "core/compiler/SerialCompileRule.h"
#include "core/compiler/SnmpSlaveCompileRule.h"
#include "core/compiler/SnmpTrapTable.h"

namespace {

// The byte that precedes the M-Bus network image in its bank files.
bool buildMBusMarker(CompileContext &context, QString *)
{
    // This is the build step of the marker section; it runs after the rule's fill, like every
    // section build step. It ignores the error pointer and always succeeds. A type that lists the
    // marker in two files still gets it built once, because the compiler removes duplicate
    // sections before running build steps; the stored byte is then appended to both files.
    context.setSection(BankSection::MBusMarker, QByteArray(1, char(192)));
    return true;
}

// This is a function-local static, so the list is built once, on the first lookup. J1939 and NMEA
// 2000 share one fill function and differ only in the section they declare. M-Bus declares three
// sections, but not its marker, which has a build step of its own. An empty produces list means
// every section of the type must be a block or come from a build step.
const QList<RuleEntry> &rules()
{
    static const QList<RuleEntry> list{
        {CompileRule::None, "none", nullptr, {}},
        {CompileRule::CANopen, "CANopen", &CanopenCompileRule::fill, {BankSection::CanopenTables, BankSection::NodeGuardTable}},
        {CompileRule::Can, "CAN", &CanCompileRule::fill, {BankSection::CanFrameTable}},
        {CompileRule::DeviceNetMaster, "DeviceNet master", &DeviceNetCompileRule::fill, {BankSection::DeviceNetTables}},
        {CompileRule::DeviceNetSlave, "DeviceNet slave", &DeviceNetSlaveCompileRule::fill, {}},
        {CompileRule::Profibus, "PROFIBUS", &ProfibusCompileRule::fill, {}},
        {CompileRule::ModbusMaster, "Modbus master", &ModbusMasterCompileRule::fill, {BankSection::ModbusAccessTable}},
        {CompileRule::ModbusSlave, "Modbus slave", &ModbusSlaveCompileRule::fill, {}},
        {CompileRule::J1939, "J1939", &J1939CompileRule::fill, {BankSection::J1939Tables}},
        {CompileRule::Nmea2000, "NMEA 2000", &J1939CompileRule::fill, {BankSection::Nmea2000Tables}},
        {CompileRule::Serial, "Serial", &SerialCompileRule::fill, {}},
        {CompileRule::MBus, "M-Bus", &MBusCompileRule::fill,
         {BankSection::MBusNetworkImageAt2049, BankSection::MBusNetworkImageAt1, BankSection::MBusSnmpSection}},
        {CompileRule::ModbusTcpMaster, "Modbus TCP master", &ModbusTcpCompileRule::fillMaster, {BankSection::ModbusTcpAccessTable}},
        {CompileRule::ModbusTcpSlave, "Modbus TCP slave", &ModbusTcpCompileRule::fillSlave, {}},
        {CompileRule::EtherNetIP, "EtherNet/IP", &EtherNetIPCompileRule::fill, {}},
        {CompileRule::SnmpSlave, "SNMP slave", &SnmpSlaveCompileRule::fill, {}},
        {CompileRule::ProfibusSnmp, "PROFIBUS slave / SNMP", &ProfibusSnmpCompileRule::fill, {}},
        {CompileRule::Dmx, "DMX", &DmxCompileRule::fill, {BankSection::DmxDefaultTable}},
        {CompileRule::Ethernet, "Ethernet", &EthernetCompileRule::fill, {}},
    };
    return list;
}

// Each entry takes at most one of two routes. It either names a block, serialised from the
// context, or it has a build step; SNMP trap table and M-Bus marker are the ones with steps. An
// entry with neither must appear in the active rule's produces list, or the type reports it as
// missing.
const QList<SectionEntry> &sections()
{
    static const QList<SectionEntry> list{
        {BankSection::BaseBlock, "base parameter block", BlockId::Base, nullptr},
        {BankSection::ExtendedBlock, "extended parameter block", BlockId::Extended, nullptr},
        {BankSection::CanopenTables, "CANopen table image", std::nullopt, nullptr},
        {BankSection::NodeGuardTable, "node-guard table", std::nullopt, nullptr},
        {BankSection::SnmpTrapTable, "SNMP trap table", std::nullopt, &SnmpTrapTable::build},
        {BankSection::CanFrameTable, "CAN frame table", std::nullopt, nullptr},
        {BankSection::DeviceNetTables, "DeviceNet tables", std::nullopt, nullptr},
        {BankSection::ProfibusBlock, "PROFIBUS parameter block", BlockId::Profibus, nullptr},
        {BankSection::EthernetBlock, "Ethernet parameter block", BlockId::Ethernet, nullptr},
        {BankSection::ModbusAccessTable, "Modbus access table", std::nullopt, nullptr},
        {BankSection::ModbusTcpAccessTable, "Modbus TCP access table", std::nullopt, nullptr},
        {BankSection::J1939Tables, "J1939 tables", std::nullopt, nullptr},
        {BankSection::Nmea2000Tables, "NMEA 2000 tables", std::nullopt, nullptr},
        {BankSection::DmxDefaultTable, "DMX default table", std::nullopt, nullptr},
        {BankSection::MBusFirstBlock, "first M-Bus parameter block", BlockId::MBusFirst, nullptr},
        {BankSection::MBusSecondBlock, "second M-Bus parameter block", BlockId::MBusSecond, nullptr},
        {BankSection::MBusMarker, "M-Bus image marker", std::nullopt, &buildMBusMarker},
        {BankSection::MBusNetworkImageAt2049, "M-Bus network image", std::nullopt, nullptr},
        {BankSection::MBusNetworkImageAt1, "M-Bus network image copy", std::nullopt, nullptr},
        {BankSection::MBusSnmpSection, "M-Bus SNMP section", std::nullopt, nullptr},
    };
    return list;
}

} // namespace

namespace CompileCatalogue {

// This is a linear search over a short list. Running off the end is marked unreachable, so each
// CompileRule value the compiler can pass needs an entry in rules().
const RuleEntry &rule(CompileRule rule)
{
    for (const RuleEntry &e : rules()) {
        if (e.rule == rule)
            return e;
    }
    Q_UNREACHABLE();
}

// This follows the same rule as rule(): each BankSection that a composition lists needs an entry
// in sections(), because the end of the loop is marked unreachable.
const SectionEntry &section(BankSection section)
{
    for (const SectionEntry &e : sections()) {
        if (e.section == section)
            return e;
    }
    Q_UNREACHABLE();
}

} // namespace CompileCatalogue
