// libFuzzer target: the reader of the M-Bus network file. Any bytes must be refused or read
// without reading outside them, and the streaming pass must read exactly what the document
// tree reads: status, words of the fault, root name, every node and variable.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "core/mbus/MBusNetworkFile.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size > 65536)
        return 0;
    const QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    for (bool snmp : {false, true}) {
        const MBusNetworkFile::ReadResult streamed = MBusNetworkFile::parse(bytes, snmp);
        const MBusNetworkFile::ReadResult tree = MBusNetworkFile::parseTree(bytes, snmp);
        if (streamed.status != tree.status || streamed.error != tree.error || streamed.networkRoot != tree.networkRoot
            || MBusNetworkFile::toXml(streamed.nodes, snmp) != MBusNetworkFile::toXml(tree.nodes, snmp))
            std::abort();
    }
    return 0;
}
