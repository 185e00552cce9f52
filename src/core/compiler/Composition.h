#pragma once
#include <QList>
#include <QString>

#include "core/shell/VariantCatalogue.h"

// What each converter type's compile produces: its compile rule (the trait row's), its bank
// files with their sections in order, and the constant table addresses the rule stores into
// its blocks. A section or rule that a later family adds is one entry in the tables of
// Composition.cpp and CompileCatalogue.cpp.

// The parameter blocks a compile can fill.
enum class BlockId { Base, Extended, Profibus, Ethernet, MBusFirst, MBusSecond };

// Every section a bank file can hold.
enum class BankSection {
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
    MBusNetworkImageAt2049,  // the M-Bus network image as bank.bin holds it (offsets from 2049)
    MBusNetworkImageAt1,     // the same image as bank2.bin holds it (offsets from 1)
    MBusSnmpSection,
};

struct BankFileSpec {
    QString name;               // "bank1.bin"; written into the project's bin folder
    QList<BankSection> sections;    // in file order; empty: the file is written empty
};

struct TableAddress {
    BlockId block;
    int offset;
    quint32 value;
};

struct Composition {
    CompileRule rule = CompileRule::None;   // the type's trait row's
    QList<BankFileSpec> files;
    QList<TableAddress> addresses;
};

namespace CompositionTable {

// The composition of a valid converter type.
Composition forType(int type);

} // namespace CompositionTable
