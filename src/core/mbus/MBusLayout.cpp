/*
 * Assigns data-area addresses to the published values of an M-Bus network. A Mode chosen from the
 * device type decides the size rules. `compute` then walks the nodes in order with one running
 * address, taking each variable's size from `valueSize`. `dataAreaLimit` and `dataAreaFault` then
 * compare the layout's end with the device's data area.
 */
#include "core/mbus/MBusLayout.h"

#include "core/mbus/MBusTables.h"

namespace MBusLayout {

namespace {
constexpr int TimePoint = MBusTables::TodTimePoint;
}

Mode Mode::compiled(bool snmpAgent, int mapType, int workingMode)
{
    Mode m;
    // Without the SNMP agent only restartPerNode changes from the defaults. With it, scale bytes
    // are dropped, map type 1 enables option bits and float conversion, and any other map type
    // uses SNMP slots.
    if (!snmpAgent) {
        m.restartPerNode = workingMode == 1;
        return m;
    }
    m.scaleBytes = false;
    m.snmpSlots = mapType != 1;
    m.optionBits = mapType == 1;
    m.convFloat = mapType == 1;
    return m;
}

Mode Mode::counted(bool snmpAgent, int mapType, int workingMode)
{
    Mode m = compiled(snmpAgent, mapType, workingMode);
    // Slots are swapped for the values' real sizes plus scale bytes, so the editor counts actual
    // bytes.
    if (m.snmpSlots) {
        m.snmpSlots = false;
        m.optionBits = true;
        m.convFloat = true;
        m.scaleBytes = true;
    }
    return m;
}

int valueSize(const TVariabile &v, const Mode &mode)
{
    // The checks run in order: slots always give 20, then a Time Point with TP_Mod_Regs 1 gives 6,
    // then the four-byte options give 4.
    if (mode.snmpSlots)
        return 20;
    if (mode.optionBits && v.Type_Of_Data == TimePoint && v.TP_Mod_Regs == 1)
        return 6;
    if ((mode.optionBits && v.ForceInteger32 == 1) || (mode.convFloat && v.Conv_Float == 1))
        return 4;
    // A length outside what the device reads is refused by the check and the compile; here it
    // only must not carry the addresses past any bound.
    return MBusTables::dimensionSize(v.Dimension, qBound(0, v.Length, MBusTables::MaxVariableLength));
}

Layout compute(const QList<TNodo> &nodes, const Mode &mode)
{
    Layout layout;
    // `w` carries on from node to node unless restartPerNode resets it to 4 for each node.
    int w = 0;
    for (int n = 0; n < nodes.size(); ++n) {
        const TNodo &node = nodes.at(n);
        if (!node.Enable)
            continue;
        bool anyVariable = false;
        for (const TVariabile &v : node.Var_List)
            anyVariable = anyVariable || v.Enable;
        // A node with no enabled variable takes no address, even if it has the status or ident
        // flags set.
        if (!anyVariable)
            continue;
        if (mode.restartPerNode)
            w = 4;
        Node out;
        out.index = n;
        out.status = node.Node_State == 1;
        out.statusAddress = w;
        // In the default mode, a node starting at 4 with both flags set puts status at 4, the
        // ident at 5..8, and its first variable at 9. With SNMP slots the sizes are 3 and 8.
        out.statusSize = out.status ? (mode.snmpSlots ? 3 : 1) : 0;
        w += out.statusSize;
        out.ident = node.Ident_Num == 1;
        out.identAddress = w;
        out.identSize = out.ident ? (mode.snmpSlots ? 8 : 4) : 0;
        w += out.identSize;
        for (int i = 0; i < node.Var_List.size(); ++i) {
            const TVariabile &v = node.Var_List.at(i);
            if (!v.Enable)
                continue;
            Variable var;
            var.index = i;
            var.address = w;
            var.size = valueSize(v, mode);
            var.end = w + var.size;
            var.scale = mode.scaleBytes && v.Scale;
            // The scale byte sits at `end`, so the next value starts at `end` + 1.
            w = var.end + (var.scale ? 1 : 0);
            out.variables.append(var);
        }
        // qMax matters under restartPerNode, where a later node can end lower than an earlier one.
        layout.end = qMax(layout.end, w);
        layout.nodes.append(out);
    }
    return layout;
}

int dataAreaLimit(bool snmpAgent, int mapType)
{
    return !snmpAgent ? DataAreaLimit : mapType == 1 ? SnmpDataAreaLimit : 0;
}

QString dataAreaFault(const Layout &layout, int limit)
{
    // The message shows the last used and last available addresses; for example, end 1500 with
    // limit 1439 reports 1499 and 1438.
    if (limit <= 0 || layout.end <= limit)
        return {};
    return QStringLiteral("The M-Bus values take the data-area addresses up to %1; the data area ends at %2.")
        .arg(layout.end - 1)
        .arg(limit - 1);
}

} // namespace MBusLayout
