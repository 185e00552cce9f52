/*
 * Fills the base parameter block of the serial Modbus slave types in a fixed order: constants
 * first, then the PROFINET side, then, only when ParGen.xml exists, the SNMP agent's fields and
 * the serial, device and area settings read from it. Offsets 58 and 97 are written twice, the
 * later ParGen.xml value replacing the constant, so the constants are what a project without
 * ParGen.xml keeps.
 */
#include "core/compiler/ModbusSlaveCompileRule.h"

#include "core/compiler/CompileContext.h"
#include "core/compiler/ProfinetSideStep.h"
#include "core/compiler/SnmpAgentFields.h"
#include "core/shell/VariantCatalogue.h"

namespace ModbusSlaveCompileRule {

// A position with no case of its own, such as 3, falls to the default 9600; the ParGen.xml default
// position 7 gives 115200.
quint32 bitRate(qint32 index)
{
    switch (index) {
    case 0: return 1200;
    case 1: return 2400;
    case 2: return 4800;
    case 4: return 19200;
    case 5: return 38400;
    case 6: return 57600;
    case 7: return 115200;
    case 8: return 230400;
    case 9: return 460800;
    default: return 9600;
    }
}

bool fill(CompileContext &context, QString *)
{
    const bool snmp = VariantCatalogue::record(context.type()).snmpAgent;
    ParamBlock &base = context.block(BlockId::Base);

    // Constants, written whether or not ParGen.xml exists.
    base.put16(52, snmp ? 10000 : 5000);
    base.put16(58, 0);
    base.put8(96, snmp ? 0 : 2);
    base.put8(97, snmp ? 0 : 0x40);
    base.put8(98, 0);
    base.put8(99, 0);

    // No PROFINET port here; the SNMP agent types name their station in the agent's field.
    ProfinetSide side;
    side.writesPort = false;
    if (snmp)
        side.stationName = {};
    else
        side.stationName = {{BlockId::Base, 680, 32}};
    ProfinetSideStep::fill(context, side);

    const CompileParGen &p = context.parGen();
    if (!p.exists())
        return true;
    if (snmp)
        SnmpAgentFields::write(p, base, SnmpAgentOffsets::baseBlock());

    // Rate, parity and stop bits each go to two offsets (12/60, 18/66, 20/68) with the same value.
    const quint32 rate = bitRate(p.value(QStringLiteral("MODBUS_SLAVE_BAUDRATE"), 7));
    base.put32(12, rate);
    base.put32(60, rate);
    const quint32 parity = quint32(p.value(QStringLiteral("MODBUS_SLAVE_PARITY"), 0));
    base.put16(18, parity);
    base.put16(66, parity);
    qint32 stop = 0;
    if (!snmp) {
        // The device counts 1.5 and 2 stop bits alike: one is stored as two.
        stop = p.value(QStringLiteral("MODBUS_SLAVE_STOPBITS"), 0);
        if (stop == 1)
            stop = 2;
    }
    base.put32(20, quint32(stop));
    base.put32(68, quint32(stop));
    base.put32(24, quint32(p.value64(QStringLiteral("MODBUS_SLAVE_IDDEVICE"), 1)));

    // Example: MODBUS_SLAVE_SERIAL "0" on an SNMP agent type with byte swap on gives 0x40 | 0x01 |
    // 0x08 = 0x49, replacing the constant written above.
    quint32 options = 0x40;
    if (p.text(QStringLiteral("MODBUS_SLAVE_SERIAL"), QString()) == QLatin1String("0"))
        options |= 0x01;
    if (snmp && p.isOn(QStringLiteral("MODBUS_SLAVE_SWAPBYTES")))
        options |= 0x08;
    base.put8(97, options);

    if (snmp) {
        // The SNMP agent types exchange fixed 1024-byte areas.
        base.put32(116, 1024);
        base.put32(120, 1024);
    } else {
        base.put16(58, p.isOn(QStringLiteral("MODBUS_SLAVE_READ_INPUT_REG")) ? 1 : 0);
        base.put32(116, quint32(p.value64(QStringLiteral("MODBUS_SLAVE_NB_IN"), 512)));
        base.put32(120, quint32(p.value64(QStringLiteral("MODBUS_SLAVE_NB_OUT"), 512)));
    }
    return true;
}

} // namespace ModbusSlaveCompileRule
