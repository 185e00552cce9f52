#pragma once
#include <QList>
#include <QString>

#include "core/mbus/MBusNetwork.h"

// Where each published value of an M-Bus network sits in the gateway's data area. The
// compiler, the editor's byte count, its address map export and the general parameters'
// byte count all take addresses and sizes from here, so they never disagree.
//
// A node is laid out only when it is enabled and has at least one enabled variable. In
// each laid-out node: the status byte (when Node_State is 1), the identification number
// (when Ident_Num is 1), then each enabled variable, its scale byte after it when the scale
// flag is on. With the per-node restart (working mode 1) every node starts at address 4.
namespace MBusLayout {

struct Mode {
    bool snmpSlots = false;       // values in SNMP value-list slots: status 3, ident 8, variable 20
    bool optionBits = true;       // Time Point six bytes / ForceInteger32 change a value's size
    bool convFloat = false;       // Conv_Float makes a value four bytes
    bool scaleBytes = true;       // a variable's Scale adds one byte after it
    bool restartPerNode = false;  // every node's data starts at 4

    // The device's layout: type 10 (`snmpAgent` false) with its working mode, or the SNMP
    // agent gateway with its map type (1: values in the data area, 0: in SNMP slots).
    static Mode compiled(bool snmpAgent, int mapType, int workingMode);
    // What the editor counts against its limit: the compiled layout, except that the SNMP
    // agent gateway with its values in SNMP slots counts the values' own sizes.
    static Mode counted(bool snmpAgent, int mapType, int workingMode);
};

struct Variable {
    int index = 0;       // in the node's Var_List
    int address = 0;
    int size = 0;        // bytes of the value, scale byte not included
    int end = 0;         // address just after the value
    bool scale = false;  // a scale byte follows at `end`
};

struct Node {
    int index = 0;       // in the network
    bool status = false;
    int statusAddress = 0;
    int statusSize = 0;
    bool ident = false;
    int identAddress = 0;
    int identSize = 0;
    QList<Variable> variables;
};

struct Layout {
    QList<Node> nodes;
    int end = 0;   // the highest address used plus one (0 for nothing published)
    // The byte count shown to the user: `end`, or 1 when nothing is published.
    int bytesUsed() const { return end == 0 ? 1 : end; }
};

// The size of a variable's value, scale byte not included.
int valueSize(const TVariabile &v, const Mode &mode);

Layout compute(const QList<TNodo> &nodes, const Mode &mode);

constexpr int DataAreaLimit = 1439;      // the PROFINET gateway's data area
constexpr int SnmpDataAreaLimit = 1024;  // the SNMP agent's data area with the "Variable" map
// The data area the compiled values lie in, in bytes; 0 when they sit in SNMP slots instead.
int dataAreaLimit(bool snmpAgent, int mapType);
// The compile's refusal of a layout that runs past a data area of `limit` bytes (0: none),
// empty when it fits. The project check refuses the same network.
QString dataAreaFault(const Layout &layout, int limit);

} // namespace MBusLayout
