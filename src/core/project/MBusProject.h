#pragma once
#include <QByteArray>
#include <QList>
#include <QString>

#include "core/editors/TablePlacement.h"
#include "core/mbus/MBusLayout.h"
#include "core/mbus/MBusNetwork.h"

// The M-Bus network of a project as the editor, the scan window and the command line use it:
// the settings of ParGen.xml that decide its layout and byte limit, the address map export
// and the import of a network file.
struct MBusSettings {
    bool snmpAgent = false;    // the M-Bus / SNMP agent gateway
    int mapType = 1;           // SNMP agent: 1 "Variable" (SNMP_MAP), 0 "Fixed"; the PROFINET gateway 1
    int workingMode = 0;       // "Working_mode" (PROFINET gateway only)
    int byteLimit = 1439;      // "PROFINET_NB_OUT" (1439 when missing); 1024 for the SNMP agent
    bool autoCount = false;    // "PROFINET_AUTO_CALC_BYTE" is "1" (PROFINET gateway only)

    MBusLayout::Mode compiledMode() const;
    MBusLayout::Mode countedMode() const;
};

namespace MBusProject {

QString networkPath(const QString &projectFolder);
QString parGenPath(const QString &projectFolder);

// The settings as the editor reads them each time it opens.
MBusSettings settings(int type, const QString &projectFolder);

// The bytes shown as "Bytes Used".
int bytesUsed(const QList<TNodo> &nodes, const MBusSettings &settings);

// The "Export Add Map" file: a header line, then per published value its node address, node
// description, value description, data-area address and size, "; "-separated and ended by
// ";", CR LF line ends, in the system's code page. Addresses follow the compiled layout.
QByteArray addressMap(const QList<TNodo> &nodes, const MBusSettings &settings);
// The name the export takes: ".csv" appended unless the name already holds ".CSV" in any case.
QString addressMapName(const QString &chosen);

// The placement of the network in the PROFINET area the data area is sized by
// ("PROFINET_NB_OUT", `byteLimit`): the compiled layout, each node's status byte and
// identification number, each variable (REAL when converted to float, DINT when forced to
// 32 bits) and its scale byte. With the per-node restart every node starts at byte 4 in turn:
// each node is its own overlay. Section "Node n" (1-based), rows numbered in layout order.
Placement placement(const QList<TNodo> &nodes, const MBusSettings &settings);
Placement placement(int type, const QString &projectFolder);

// Sets ParGen.xml's "PROFINET_NB_OUT" (created under the root when missing) to `bytes` and
// saves the file, every other element kept. False with `error` when the file cannot be read
// or written; nothing is done when it does not exist.
bool setDataAreaSize(const QString &projectFolder, int bytes, QString *error);

// Replaces the project's M_Bus.xml by a copy of `source`, keeping the old file as
// M_Bus.xml.bak. The source must be a network file (root "M-Bus_Network", every variable's
// Type, Fun_Field and Dim integers); otherwise nothing changes and `error` says why.
bool importNetwork(const QString &projectFolder, const QString &source, bool snmpAgent, QString *error);

} // namespace MBusProject
