#pragma once
#include <QList>
#include <QString>

// What each converter type's compile produces: its compile rule, its bank files with their
// sections in order, and the constant table addresses the rule stores into its blocks.
// A section or rule that a later family adds is one entry in the tables of Composition.cpp
// and SectionCatalogue.cpp.

// The parameter blocks a compile can fill.
enum class BlockId { Base, Extended, Profibus, Ethernet, MBusFirst, MBusSecond };

// Every section a bank file can hold.
enum class Section {
    BaseBlock,           // 2048 bytes
    ExtendedBlock,       // 2048 bytes
    CanopenTables,       // 57344 bytes, six access tables
    NodeGuardTable,      // 512 bytes
    SnmpTrapTable,       // 24576 bytes
    CanFrameTable,
    DeviceNetTables,     // 14336 bytes
    ProfibusBlock,
    EthernetBlock,
    ModbusAccessTable,
    ModbusTcpAccessTable,
    J1939Tables,
    Nmea2000Tables,
    DmxDefaultTable,
    MBusFirstBlock,
    MBusSecondBlock,
    MBusMarker,          // the single byte 192 before the M-Bus network image
    MBusNetworkImage,
    MBusSnmpSection,
};

// One compile routine per group of types that share it.
enum class CompileRule {
    None,               // no compile rule: nothing is written
    CANopen,            // 8, 24, 33
    Can,                // 0, 27, 15, 34
    DeviceNetMaster,    // 1
    DeviceNetSlave,     // 2
    Profibus,           // 3
    ModbusMaster,       // 4, 18, 25, 30, 1018, 2004
    ModbusSlave,        // 5, 26, 16, 37
    J1939,              // 6, 14, 32
    Nmea2000,           // 7, 28
    Serial,             // 9
    MBus,               // 10, 21
    ModbusTcpMaster,    // 11, 19
    ModbusTcpSlave,     // 12, 17
    EtherNetIP,         // 13, 35
    SnmpSlave,          // 20
    ProfibusSnmp,       // 23
    Dmx,                // 22, 29
    Ethernet,           // 31
};

struct BankFileSpec {
    QString name;               // "bank1.bin"; written into the project's bin folder
    QList<Section> sections;    // in file order; empty: the file is written empty
};

struct TableAddress {
    BlockId block;
    int offset;
    quint32 value;
};

struct Composition {
    CompileRule rule = CompileRule::None;
    QList<BankFileSpec> files;
    QList<TableAddress> addresses;
};

namespace CompositionTable {

// The composition of a valid converter type.
Composition forType(int type);

} // namespace CompositionTable
