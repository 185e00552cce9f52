#include "core/compiler/CompileCatalogue.h"

#include "core/compiler/CanopenCompileRule.h"
#include "core/compiler/CompileContext.h"

namespace {

// The byte that precedes the M-Bus network image in its bank files.
bool buildMBusMarker(CompileContext &context, QString *)
{
    context.setSection(Section::MBusMarker, QByteArray(1, char(192)));
    return true;
}

const QList<RuleEntry> &rules()
{
    static const QList<RuleEntry> list{
        {CompileRule::None, "none", nullptr, {}},
        {CompileRule::CANopen, "CANopen", &CanopenCompileRule::fill, {Section::CanopenTables, Section::NodeGuardTable}},
        {CompileRule::Can, "CAN", nullptr, {Section::CanFrameTable}},
        {CompileRule::DeviceNetMaster, "DeviceNet master", nullptr, {Section::DeviceNetTables}},
        {CompileRule::DeviceNetSlave, "DeviceNet slave", nullptr, {}},
        {CompileRule::Profibus, "PROFIBUS", nullptr, {}},
        {CompileRule::ModbusMaster, "Modbus master", nullptr, {Section::ModbusAccessTable}},
        {CompileRule::ModbusSlave, "Modbus slave", nullptr, {}},
        {CompileRule::J1939, "J1939", nullptr, {Section::J1939Tables}},
        {CompileRule::Nmea2000, "NMEA 2000", nullptr, {Section::Nmea2000Tables}},
        {CompileRule::Serial, "Serial", nullptr, {}},
        {CompileRule::MBus, "M-Bus", nullptr, {Section::MBusNetworkImage, Section::MBusSnmpSection}},
        {CompileRule::ModbusTcpMaster, "Modbus TCP master", nullptr, {Section::ModbusTcpAccessTable}},
        {CompileRule::ModbusTcpSlave, "Modbus TCP slave", nullptr, {}},
        {CompileRule::EtherNetIP, "EtherNet/IP", nullptr, {}},
        {CompileRule::SnmpSlave, "SNMP slave", nullptr, {}},
        {CompileRule::ProfibusSnmp, "PROFIBUS slave / SNMP", nullptr, {}},
        {CompileRule::Dmx, "DMX", nullptr, {Section::DmxDefaultTable}},
        {CompileRule::Ethernet, "Ethernet", nullptr, {}},
    };
    return list;
}

const QList<SectionEntry> &sections()
{
    static const QList<SectionEntry> list{
        {Section::BaseBlock, "base parameter block", BlockId::Base, nullptr},
        {Section::ExtendedBlock, "extended parameter block", BlockId::Extended, nullptr},
        {Section::CanopenTables, "CANopen table image", std::nullopt, nullptr},
        {Section::NodeGuardTable, "node-guard table", std::nullopt, nullptr},
        {Section::SnmpTrapTable, "SNMP trap table", std::nullopt, nullptr},
        {Section::CanFrameTable, "CAN frame table", std::nullopt, nullptr},
        {Section::DeviceNetTables, "DeviceNet tables", std::nullopt, nullptr},
        {Section::ProfibusBlock, "PROFIBUS parameter block", BlockId::Profibus, nullptr},
        {Section::EthernetBlock, "Ethernet parameter block", BlockId::Ethernet, nullptr},
        {Section::ModbusAccessTable, "Modbus access table", std::nullopt, nullptr},
        {Section::ModbusTcpAccessTable, "Modbus TCP access table", std::nullopt, nullptr},
        {Section::J1939Tables, "J1939 tables", std::nullopt, nullptr},
        {Section::Nmea2000Tables, "NMEA 2000 tables", std::nullopt, nullptr},
        {Section::DmxDefaultTable, "DMX default table", std::nullopt, nullptr},
        {Section::MBusFirstBlock, "first M-Bus parameter block", BlockId::MBusFirst, nullptr},
        {Section::MBusSecondBlock, "second M-Bus parameter block", BlockId::MBusSecond, nullptr},
        {Section::MBusMarker, "M-Bus image marker", std::nullopt, &buildMBusMarker},
        {Section::MBusNetworkImage, "M-Bus network image", std::nullopt, nullptr},
        {Section::MBusSnmpSection, "M-Bus SNMP section", std::nullopt, nullptr},
    };
    return list;
}

} // namespace

namespace CompileCatalogue {

const RuleEntry &rule(CompileRule rule)
{
    for (const RuleEntry &e : rules()) {
        if (e.rule == rule)
            return e;
    }
    Q_UNREACHABLE();
}

const SectionEntry &section(Section section)
{
    for (const SectionEntry &e : sections()) {
        if (e.section == section)
            return e;
    }
    Q_UNREACHABLE();
}

} // namespace CompileCatalogue
