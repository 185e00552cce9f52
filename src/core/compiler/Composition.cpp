/*
 * Describes, for each converter type, which bank files a compile writes, which sections each holds
 * in order, and which constant table addresses go into its blocks. files() switches on the type
 * number and leaves the rule as None. forType() then takes the rule from the type's catalogue
 * record, so this table describes only layout. A section may repeat within one type, and a file
 * may list no sections, in which case it is written empty. Type numbers without a case of their
 * own get no files.
 */
#include "core/compiler/Composition.h"

#include "core/shell/VariantCatalogue.h"

namespace {

using S = BankSection;
using B = BlockId;

// Device addresses of the six CANopen access tables, in table order.
QList<TableAddress> canopenAddresses(BlockId block, const QList<quint32> &values)
{
    // Consecutive 4-byte slots start at offset 224. The six values of a CANopen type land at 224,
    // 228, 232, 236, 240 and 244.
    QList<TableAddress> list;
    for (int i = 0; i < values.size(); ++i)
        list.append({block, 224 + 4 * i, values.at(i)});
    return list;
}

// Rule None is a placeholder that forType() overwrites; addresses default to none.
Composition make(QList<BankFileSpec> files, QList<TableAddress> addresses = {})
{
    return Composition{CompileRule::None, std::move(files), std::move(addresses)};
}

// The bank files of each type with their sections, and the constant table addresses.
Composition files(int type)
{
    // The assert only fires in debug builds; in other builds an unknown type reaches the default
    // case and gets no files.
    Q_ASSERT(VariantCatalogue::isValidType(type));
    switch (type) {
    case 8:
        // In type 8 both CANopen tables and the node-guard table appear in two files each; the
        // compiler appends the same built bytes to each.
        return make({{"bank1.bin", {S::BaseBlock, S::NodeGuardTable}},
                     {"bank2.bin", {S::CanopenTables}},
                     {"bank3.bin", {S::ExtendedBlock}},
                     {"bank4.bin", {S::CanopenTables, S::NodeGuardTable}}},
                    canopenAddresses(B::Extended, {0x80000, 0x84000, 0x88000, 0x8A000, 0x8C000, 0x8D000})
                        + QList<TableAddress>{{B::Extended, 1744, 0x8E000}, {B::Base, 560, 0x68800}});
    case 24:
        return make({{"bank1.bin", {S::BaseBlock}}, {"bank2.bin", {S::CanopenTables}}});
    case 33:
        return make({{"bank1.bin", {S::BaseBlock, S::NodeGuardTable, S::SnmpTrapTable}},
                     {"bank2.bin", {S::CanopenTables}}},
                    canopenAddresses(B::Base, {0x56000, 0x5A000, 0x5E000, 0x60000, 0x62000, 0x63000})
                        + QList<TableAddress>{{B::Base, 560, 0x68800}});
    case 0:
        return make({{"bank1.bin", {S::BaseBlock}}, {"bank2.bin", {S::CanFrameTable}}, {"bank3.bin", {S::ExtendedBlock}}},
                    {{B::Extended, 200, 0x80000}});
    case 27:
        return make({{"bank1.bin", {S::BaseBlock}}, {"bank2.bin", {S::CanFrameTable}}});
    case 15:
    case 34:
        return make({{"bank1.bin", {S::BaseBlock, S::SnmpTrapTable}}, {"bank2.bin", {S::CanFrameTable}}});
    case 1:
        // The DeviceNet tables precede the base block inside this single file.
        return make({{"bank.bin", {S::DeviceNetTables, S::BaseBlock}}},
                    {{B::Base, 212, 0x65000}, {B::Base, 216, 0x66800}, {B::Base, 220, 0x64800}});
    case 2:
        return make({{"bank.bin", {S::BaseBlock}}});
    case 3:
        return make({{"bank.bin", {S::ProfibusBlock}}});
    case 4:
    // Types 4 and 2004 share one layout, with the Modbus access table in both bank.bin and
    // bank2.bin.
    case 2004:
        return make({{"bank.bin", {S::BaseBlock, S::ModbusAccessTable}},
                     {"bank1.bin", {S::ExtendedBlock}},
                     {"bank2.bin", {S::ModbusAccessTable}}},
                    {{B::Extended, 196, 0x80000}});
    case 18:
        return make({{"bank.bin", {S::SnmpTrapTable, S::BaseBlock, S::ModbusAccessTable}},
                     {"bank1.bin", {S::ExtendedBlock}},
                     {"bank2.bin", {S::SnmpTrapTable, S::ModbusAccessTable}}},
                    {{B::Extended, 196, 0x86000}});
    case 25:
        return make({{"bank.bin", {S::BaseBlock, S::ModbusAccessTable}}});
    case 30:
        return make({{"bank.bin", {S::SnmpTrapTable, S::BaseBlock, S::ModbusAccessTable}}});
    case 1018:
        // bank1.bin and bank2.bin list no sections, so type 1018 writes them as empty files.
        return make({{"bank.bin", {S::SnmpTrapTable, S::BaseBlock, S::ModbusAccessTable}},
                     {"bank1.bin", {}},
                     {"bank2.bin", {}}});
    case 5:
    case 26:
        return make({{"bank.bin", {S::BaseBlock}}});
    case 16:
    case 37:
        return make({{"bank.bin", {S::BaseBlock, S::SnmpTrapTable}}});
    case 6:
        return make({{"bank1.bin", {S::BaseBlock}}, {"bank2.bin", {S::J1939Tables}}, {"bank3.bin", {S::ExtendedBlock}}},
                    {{B::Extended, 204, 0x80000}, {B::Extended, 208, 0x84000}});
    case 14:
        return make({{"bank1.bin", {S::BaseBlock}}, {"bank2.bin", {S::J1939Tables}}});
    case 32:
        return make({{"bank1.bin", {S::BaseBlock, S::SnmpTrapTable}}, {"bank2.bin", {S::J1939Tables}}},
                    {{B::Base, 204, 0x58000}, {B::Base, 208, 0x5C000}});
    case 7:
    case 28:
        return make({{"bank1.bin", {S::BaseBlock}}, {"bank2.bin", {S::Nmea2000Tables}}});
    case 9:
        return make({{"bank.bin", {S::BaseBlock}}, {"bank_K64.bin", {S::ExtendedBlock}}});
    case 10:
    case 21:
        // The marker byte precedes the network image in both bank.bin and bank2.bin. bank3.bin
        // holds the SNMP section and the two offset-768/772 addresses exist only when the type's
        // record has snmpAgent set. Otherwise bank3.bin is written empty.
        return make({{"bank.bin", {S::MBusFirstBlock, S::MBusMarker, S::MBusNetworkImageAt2049}},
                     {"bank1.bin", {S::MBusSecondBlock}},
                     {"bank2.bin", {S::MBusMarker, S::MBusNetworkImageAt1}},
                     {"bank3.bin", VariantCatalogue::record(type).snmpAgent ? QList<BankSection>{S::MBusSnmpSection} : QList<BankSection>{}}},
                    VariantCatalogue::record(type).snmpAgent ? QList<TableAddress>{{B::MBusSecond, 768, 0x80000}, {B::MBusSecond, 772, 0x80000}}
                               : QList<TableAddress>{});
    case 11:
        return make({{"bank1.bin", {S::BaseBlock}},
                     {"bank2.bin", {S::ModbusTcpAccessTable}},
                     {"bank3.bin", {S::ExtendedBlock}}});
    case 19:
        return make({{"bank.bin", {S::SnmpTrapTable, S::BaseBlock, S::ModbusTcpAccessTable}}});
    case 12:
        return make({{"bank.bin", {S::BaseBlock}}, {"bank1.bin", {S::ExtendedBlock}}});
    case 17:
        // Type 17 writes the extended block and the SNMP trap table twice each, under different
        // file names.
        return make({{"bank.bin", {S::BaseBlock, S::SnmpTrapTable}},
                     {"bank1.bin", {S::ExtendedBlock}},
                     {"bank1_K64.bin", {S::ExtendedBlock}},
                     {"bank2_K64.bin", {S::SnmpTrapTable}}});
    case 13:
        return make({{"bank.bin", {S::BaseBlock}}, {"bank1.bin", {S::ExtendedBlock}}});
    case 35:
        return make({{"bank.bin", {S::BaseBlock}}, {"bank1.bin", {S::ExtendedBlock}}, {"bank2.bin", {S::SnmpTrapTable}}});
    case 20:
        return make({{"bank.bin", {S::BaseBlock, S::SnmpTrapTable}}});
    case 22:
        // Types 22 and 29 store the same address at extended-block offset 480; 22 keeps both
        // sections in one file, while 29 splits them.
        return make({{"bank.bin", {S::ExtendedBlock, S::DmxDefaultTable}}},
                    {{B::Extended, 480, 0x68800}});
    case 29:
        return make({{"bank1.bin", {S::ExtendedBlock}}, {"bank2.bin", {S::DmxDefaultTable}}},
                    {{B::Extended, 480, 0x68800}});
    case 23:
        return make({{"bank.bin", {S::BaseBlock}}});
    case 31:
        return make({{"bank.bin", {S::EthernetBlock}}});
    // Type 36 shares the default branch and so compiles to no files.
    case 36:
    default:
        return make({});
    }
}

} // namespace

namespace CompositionTable {

Composition forType(int type)
{
    // The rule comes from the catalogue record rather than the switch. The type must be valid
    // because both files() and record() are given it directly.
    Composition c = files(type);
    c.rule = VariantCatalogue::record(type).compileRule;
    return c;
}

} // namespace CompositionTable
