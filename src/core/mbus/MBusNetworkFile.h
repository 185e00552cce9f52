#pragma once
#include <QByteArray>
#include <QList>
#include <QString>

#include "core/mbus/MBusNetwork.h"

// The project file M_Bus.xml: root "M-Bus_Network", one "Nodo" per meter node holding one
// "Variabile" per value, every value an attribute. Reading is tolerant (each unreadable
// attribute takes its default) except for a variable's "Type", "Fun_Field" and "Dim", which
// must be integers. The SNMP attributes of nodes and variables and "Conv_Float" belong to the
// SNMP agent gateway only (`snmp`): they are neither read nor written for the other one.
namespace MBusNetworkFile {

QString fileName();      // "M_Bus.xml"
QString swVersion();     // "1.310"
QString rootName();      // "M-Bus_Network"

struct ReadResult {
    enum Status { Missing, Unreadable, Ok };
    Status status = Missing;
    QString error;           // names the file, node, variable and attribute of the fault
    QList<TNodo> nodes;
    bool networkRoot = false;   // the root element is "M-Bus_Network"
    bool ok() const { return status == Ok; }
    bool missing() const { return status == Missing; }
};

ReadResult read(const QString &path, bool snmp);
ReadResult parse(const QByteArray &bytes, bool snmp);
// The same through the document tree, which `parse` leaves the files to that its streaming
// pass cannot read exactly as the tree does; both must always agree.
ReadResult parseTree(const QByteArray &bytes, bool snmp);

// The node's published address: the secondary address when it is addressed by it.
qint64 nodeAddress(const TNodo &node);

QByteArray toXml(const QList<TNodo> &nodes, bool snmp);
// Written through a temporary file that replaces the target.
bool write(const QString &path, const QList<TNodo> &nodes, bool snmp, QString *error = nullptr);

} // namespace MBusNetworkFile
