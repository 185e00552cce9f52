#pragma once
#include <QList>
#include <QString>

#include "core/mbus/MBusNetwork.h"

// The bytes an M-Bus configuration publishes, as the editor and the general parameters
// show them: the end of the counted layout (MBusLayout::Mode::counted), 1 when nothing is
// published.
namespace MBusBytesUsed {

int of(const QList<TNodo> &nodes, bool snmpAgent, int mapType, int workingMode);

// The count for the project's M_Bus.xml; 1 when the file is missing or unreadable.
int fromFile(const QString &mbusXmlPath, bool snmpAgent = false, int mapType = 0, int workingMode = 0);

} // namespace MBusBytesUsed
