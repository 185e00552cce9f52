/*
 * Describes which general-parameter blocks take bytes of the PROFINET areas, and places them for
 * one variant type. place walks all() in order and keeps only the blocks whose address key the
 * type's schema holds. For each of those switched on, it gets the length from the block's rule and
 * the area from inArea and sizeKey. It then records a placed row, or lists the address as skipped
 * when it is not a usable number.
 */
#include "core/params/ParGenAreaBlocks.h"

#include "core/params/ParGenKeys.h"
#include "core/params/ParGenSchema.h"
#include "core/shell/IntegerRule.h"
#include "core/shell/VariantCatalogue.h"

namespace ParGenAreaBlocks {

const QList<ParGenAreaBlock> &all()
{
    using B = ParGenAreaBlock;
    // Built once on the first call. The two Triggered SDO entries share one enable key, so a
    // single switch places two blocks, one in the input area and one in the output area.
    static const QList<ParGenAreaBlock> list{
        {"PROFINET_ENABLE_DIAGNOSTIC", "PROFINET_DIAGNOSTIC_ADDRESS", false, "Diagnostic", B::Diagnostic},
        {"PROFINET_ENABLE_MODBUS_POLLS", "PROFINET_MODBUS_POLLS_ADDRESS", false, "Poll counters", B::Polls},
        {"PROFINET_ENABLE_CANOPEN_CMD", "PROFINET_CANOPEN_CMD_INDEX", false, "CANopen command", B::Fixed,
         CanopenCommandBytes},
        {"PROFINET_ENABLE_CANOPEN_STATUS_BYTE", "PROFINET_CANOPEN_STATUS_BYTE", false, "CANopen status", B::Fixed,
         CanopenStatusBytes},
        {"CANopen_Triggered_SDO_Enable", "CANopen_Triggered_SDO_Address_Input", true, "Triggered SDO input", B::Fixed,
         TriggeredSdoInBytes},
        {"CANopen_Triggered_SDO_Enable", "CANopen_Triggered_SDO_Address_Output", false, "Triggered SDO output", B::Fixed,
         TriggeredSdoOutBytes},
        {"CANopen_Enable_ID_Baud_ProfiNet", "CANopen_ID_Baud_ProfiNet", true, "ID and baud rate", B::Fixed, IdBaudBytes},
    };
    return list;
}

int diagnosticBytes(int type)
{
    // The Modbus TCP master's diagnostic address has no range check: one byte.
    const Family family = VariantCatalogue::record(type).family;
    return family == Family::SerialModbusMaster || family == Family::ModbusTcpMaster ? 1 : 8;
}

int length(int type, const ParGenAreaBlock &block, int modbusPolls, int canPolls)
{
    switch (block.rule) {
    case ParGenAreaBlock::Diagnostic: return diagnosticBytes(type);
    case ParGenAreaBlock::Polls:
        // The type's poll kind picks the count: a ModbusAccess type with 5 Modbus polls takes 5
        // bytes, and any other type takes canPolls.
        return VariantCatalogue::record(type).pollCount == PollCount::ModbusAccess ? modbusPolls : canPolls;
    case ParGenAreaBlock::Fixed: break;
    }
    return block.bytes;
}

bool inArea(int type, const ParGenAreaBlock &block)
{
    if (block.rule == ParGenAreaBlock::Polls)
        return VariantCatalogue::record(type).pollCount == PollCount::ModbusAccess;
    return block.inArea;
}

namespace {

const ParGenKey *schemaKey(int type, QLatin1StringView name, bool byControl)
{
    for (const ParGenKey &k : ParGenSchema::keys(type)) {
        // The first match wins; byControl searches control names instead of keys.
        if ((byControl ? k.control : k.key) == name)
            return &k;
    }
    return nullptr;
}

} // namespace

QString sizeKey(int type, bool in)
{
    // The size boxes are found by control name, and the schema key behind that control is what
    // gets returned.
    const ParGenKey *k = schemaKey(type, in ? QLatin1StringView("E_NB_IN_PROFINET") : QLatin1StringView("E_NB_OUT_PROFINET"), true);
    return k ? k->key : QString();
}

Placement place(int type, const ParGenKeys &keys, int modbusPolls, int canPolls)
{
    Placement out;
    int row = 0;
    for (const ParGenAreaBlock &block : all()) {
        const ParGenKey *address = schemaKey(type, QLatin1StringView(block.addressKey), false);
        if (!address)
            continue;
        // Counted before the enable test, so a block's row stays its position among the type's
        // blocks whether it is on or off.
        ++row;
        // Only the exact text "1" switches a block on.
        if (keys.text(QString::fromLatin1(block.enableKey)) != QLatin1String("1"))
            continue;
        const int bytes = length(type, block, modbusPolls, canPolls);
        const QString areaKey = sizeKey(type, inArea(type, block));
        const ParGenKey *size = schemaKey(type, QLatin1StringView(areaKey.toLatin1()), false);
        // A zero length or a missing area-size key drops the block silently, without listing it as
        // skipped.
        if (bytes <= 0 || areaKey.isEmpty() || !size)
            continue;
        const QString text = keys.text(address->key, address->def);
        const auto first = IntegerRule::toInt32(text);
        // Text such as "abc" or "-1" is listed as skipped; no upper bound is checked here.
        if (!first || *first < 0) {
            out.skipped.append({address->key, row, QStringLiteral("\"%1\" is not a byte of the area").arg(text)});
            continue;
        }
        // The schema default is used when the key is absent, and 0 when that default is not a
        // number.
        const int areaSize = keys.toInt(size->key, IntegerRule::toInt32(size->def, 0));
        out.rows.append({areaKey, areaSize, address->key, row, TablePlacementRules::span(*first, bytes), -1, 0,
                         QString::fromLatin1(block.name)});
    }
    return out;
}

} // namespace ParGenAreaBlocks
