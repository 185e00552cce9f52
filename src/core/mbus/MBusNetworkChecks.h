#pragma once
#include <QList>
#include <QString>

#include "core/mbus/MBusNetwork.h"

// The range and uniqueness checks of the M-Bus network: what the editor tests before it adds
// or changes a node or variable, and what a project check tests in M_Bus.xml. Each gives the
// exact message of the language table, empty when the value is fine.
namespace MBusNetworkChecks {

// A typed node address: primary 0..255, secondary 0..99999999.
QString checkAddress(bool secondary, const QString &text, qint32 *value = nullptr);

// Whether `address` is already taken. `sameKindOnly` false (ADD NODE / MODIFY NODE): every
// node's own address counts whatever its addressing kind; true (pasting a node): only nodes
// addressed the same way. `skip` is the index of the node being changed, -1 for none.
QString checkUnique(const QList<TNodo> &nodes, qint64 address, bool secondary, bool sameKindOnly, int skip);

// The typed values of a variable, in the order the editor tests them.
struct VariableTexts {
    QString storageNumber;
    QString tariff;
    bool variableLength = false;   // the dimension is "Variable Length"
    QString length;
    QString position;
};
QString checkVariable(const VariableTexts &texts);

// What the compile refuses of a variable it lays out, worded with the file, the node and the
// variable (0-based indexes, shown from 1): a "Variable Length" value longer than the device
// reads, an ASCII value's VIF text longer than the device stores. Empty when it passes.
QString variableFault(int node, int variable, const TVariabile &v);

// The exact message of the first fault of the project's M_Bus.xml (a missing file is fine): the file cannot be
// read, a node address out of range or used twice with the same addressing kind, a
// variable's storage number, tariff, length or position out of range, then any variable the
// compile would refuse (variableFault). `snmp`: the SNMP agent gateway's attributes are read.
QString checkFile(const QString &path, bool snmp);

} // namespace MBusNetworkChecks
