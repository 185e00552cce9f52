#pragma once
#include <QList>
#include <QString>

#include "core/mbus/MBusNetwork.h"

// The rows of the M-Bus trap list window ("SNMP Access" of the M-Bus SNMP agent with the fixed
// map): one per published value, in the order the value list is compiled (node status,
// identification number, then each enabled variable of each published node), and how the
// edited rows go back into the network.
namespace MBusTrapList {

constexpr int NodeStateId = -1;
constexpr int IdentNumId = -2;

struct Row {
    int number = 0;        // "N", from 1
    int nodeId = 0;        // "N ID": index of the node
    int variableId = 0;    // "V ID": index of the variable, -1 node status, -2 identification number
    QString node;          // "ID Pri : 5 - hall"
    QString variable;      // "Node State", "Identification Number" or the variable's description
    QString communityName;
    QString type;          // always "String"
    QString onChange;      // "Y" / "N"
    QString onTimer;
    QString time;
    QString numBits;       // "3", "8" or "20"
    QString description;
    QString ipAddress;
    QString mnemonic;
};

QList<Row> rows(const QList<TNodo> &nodes);

// Each row back into the node or variable its N ID and V ID name; a row naming no existing
// node or variable is ignored. A time that is not a number is 0.
void writeBack(const QList<Row> &rows, QList<TNodo> &nodes);

} // namespace MBusTrapList
