/*
 * Counts the bytes an M-Bus configuration publishes by computing its counted layout, from nodes
 * given directly or read from the network file.
 */
#include "core/mbus/MBusBytesUsed.h"

#include "core/mbus/MBusLayout.h"
#include "core/mbus/MBusNetworkFile.h"

namespace MBusBytesUsed {

int of(const QList<TNodo> &nodes, bool snmpAgent, int mapType, int workingMode)
{
    return MBusLayout::compute(nodes, MBusLayout::Mode::counted(snmpAgent, mapType, workingMode)).bytesUsed();
}

int fromFile(const QString &path, bool snmpAgent, int mapType, int workingMode)
{
    const MBusNetworkFile::ReadResult r = MBusNetworkFile::read(path, snmpAgent);
    // A failed read gives 1, the same count as nothing published.
    return r.ok() ? of(r.nodes, snmpAgent, mapType, workingMode) : 1;
}

} // namespace MBusBytesUsed
