/*
 * Builds the rows of the trap list window from the network and copies edited rows back into it.
 * rows asks MBusLayout::compute for the compiled layout and, for each node it lists, adds a
 * node-status row, an identification-number row and one row per listed variable, each with the
 * trap settings stored on the node or variable. Rows are numbered from 1 after all have been
 * added. writeBack locates each row's target by its node and variable indexes and overwrites that
 * target's settings.
 */
#include "core/mbus/MBusTrapList.h"

#include "core/mbus/MBusLayout.h"
#include "core/shell/IntegerRule.h"

namespace {

QString yn(bool on)
{
    return on ? QStringLiteral("Y") : QStringLiteral("N");
}

// Labels the node by its secondary ID when Node_ID_Type is 1, otherwise by its primary ID. An
// empty description is replaced by the node's description followed by the fallback text.
MBusTrapList::Row row(const TNodo &node, int nodeId, int variableId, const QString &variable, const QString &community,
                      bool onChange, bool onTimer, quint32 timer, const QString &description, const QString &fallback,
                      const QString &ip, const QString &mnemonic, const char *numBits)
{
    MBusTrapList::Row r;
    r.nodeId = nodeId;
    r.variableId = variableId;
    r.node = (node.Node_ID_Type == 1 ? QStringLiteral("ID Sec : ") + QString::number(node.Node_ID_Secondary)
                                     : QStringLiteral("ID Pri : ") + QString::number(node.Node_ID_Primary))
             + QStringLiteral(" - ") + node.Description;
    r.variable = variable;
    r.communityName = community;
    r.type = QStringLiteral("String");
    r.onChange = yn(onChange);
    r.onTimer = yn(onTimer);
    r.time = QString::number(timer);
    r.numBits = QLatin1String(numBits);
    r.description = description.isEmpty() ? node.Description + fallback : description;
    r.ipAddress = ip;
    r.mnemonic = mnemonic;
    return r;
}

} // namespace

namespace MBusTrapList {

QList<Row> rows(const QList<TNodo> &nodes)
{
    QList<Row> list;
    // The layout alone decides which nodes, status and identification values and variables appear,
    // and in what order; the rows follow it.
    const MBusLayout::Layout layout = MBusLayout::compute(nodes, MBusLayout::Mode::compiled(true, 0, 0));
    for (const MBusLayout::Node &n : layout.nodes) {
        // n.index and lv.index are positions in nodes and in Var_List; they become the row's N ID
        // and V ID, which writeBack uses to find its way back.
        const TNodo &node = nodes.at(n.index);
        if (n.status)
            list.append(row(node, n.index, NodeStateId, QStringLiteral("Node State"), node.NS_CommName, node.NS_OnChange,
                            node.NS_OnTimer, node.NS_Timer, node.NS_Desc, QStringLiteral("NodeState"), node.NS_IP_Add,
                            node.NS_Mnemonic, "3"));
        if (n.ident)
            list.append(row(node, n.index, IdentNumId, QStringLiteral("Identification Number"), node.IN_CommName,
                            node.IN_OnChange, node.IN_OnTimer, node.IN_Timer, node.IN_Desc, QStringLiteral("IdentNum"),
                            node.IN_IP_Add, node.IN_Mnemonic, "8"));
        for (const MBusLayout::Variable &lv : n.variables) {
            const TVariabile &v = node.Var_List.at(lv.index);
            list.append(row(node, n.index, lv.index, v.Description, v.Var_CommName, v.Var_OnChange, v.Var_OnTimer,
                            v.Var_Timer, v.Var_Desc, v.Description, v.Var_IP_Add, v.Var_Mnemonic, "20"));
        }
    }
    // Numbering is done last so it follows the final row order.
    for (int i = 0; i < list.size(); ++i)
        list[i].number = i + 1;
    return list;
}

void writeBack(const QList<Row> &rows, QList<TNodo> &nodes)
{
    for (const Row &r : rows) {
        // A node index outside the list is skipped without error.
        if (r.nodeId < 0 || r.nodeId >= nodes.size())
            continue;
        TNodo &node = nodes[r.nodeId];
        // Any text other than exactly "Y" counts as off.
        const bool onChange = r.onChange == QLatin1String("Y");
        const bool onTimer = r.onTimer == QLatin1String("Y");
        const quint32 timer = quint32(IntegerRule::toInt64(r.time, 0));
        // The negative status and identification IDs are tested before the variable range, which
        // rejects all negative indexes.
        if (r.variableId == NodeStateId) {
            node.NS_CommName = r.communityName;
            node.NS_OnChange = onChange;
            node.NS_OnTimer = onTimer;
            node.NS_Timer = timer;
            node.NS_Desc = r.description;
            node.NS_IP_Add = r.ipAddress;
            node.NS_Mnemonic = r.mnemonic;
        } else if (r.variableId == IdentNumId) {
            node.IN_CommName = r.communityName;
            node.IN_OnChange = onChange;
            node.IN_OnTimer = onTimer;
            node.IN_Timer = timer;
            node.IN_Desc = r.description;
            node.IN_IP_Add = r.ipAddress;
            node.IN_Mnemonic = r.mnemonic;
        } else if (r.variableId >= 0 && r.variableId < node.Var_List.size()) {
            TVariabile &v = node.Var_List[r.variableId];
            v.Var_CommName = r.communityName;
            v.Var_OnChange = onChange;
            v.Var_OnTimer = onTimer;
            v.Var_Timer = timer;
            v.Var_Desc = r.description;
            v.Var_IP_Add = r.ipAddress;
            v.Var_Mnemonic = r.mnemonic;
        }
    }
}

} // namespace MBusTrapList
