/*
 * Builds the Ethernet converter's whole parameter block. reset() gives the fixed image, and fill
 * overwrites it from ParGen.xml when the file exists. The result is then stored as the Ethernet
 * block, replacing any earlier one.
 */
#include "core/compiler/EthernetCompileRule.h"

#include "core/compiler/AddressFields.h"
#include "core/compiler/CompileContext.h"

namespace EthernetCompileRule {

ParamBlock reset()
{
    ParamBlock b;
    b.put32(0, 250000);
    b.put32(4, 0);
    b.put32(8, 0);
    b.put32(12, 9600);
    const quint8 address[12] = {192, 168, 2, 205, 255, 255, 255, 0, 255, 255, 255, 255};
    for (int i = 0; i < 12; ++i)
        b.put8(40 + i, address[i]);
    b.put16(52, 5000);
    // 54 and 56 both start at 10001. fill overwrites 54 with the TCP port but writes the UDP port
    // at 104, so 56 keeps 10001.
    b.put16(54, 10001);
    b.put16(56, 10001);
    b.put16(58, 0);
    b.put32(60, 9600);
    return b;
}

bool fill(CompileContext &context, QString *)
{
    ParamBlock b = reset();
    const CompileParGen &p = context.parGen();
    if (p.exists()) {
        AddressFields::put(b, 40, p, QStringLiteral("PROFINET_"), AddressFields::profinet());
        // The station name is cut to 16 bytes and defaults to "devicename1".
        b.putText(80, 16, p.text(QStringLiteral("PROFINET_NAME_STA"), QStringLiteral("devicename1")));
        b.put16(54, quint32(p.value(QStringLiteral("Ethernet_TCP_Port"), 10001)));
        b.put16(104, quint32(p.value(QStringLiteral("Ethernet_UDP_Port"), 10001)));
        // The output size goes at 116 and the input size at 120, both defaulting to 1438.
        b.put32(116, quint32(p.value(QStringLiteral("PROFINET_NB_OUT"), 1438)));
        b.put32(120, quint32(p.value(QStringLiteral("PROFINET_NB_IN"), 1438)));
        static const AddressFields::Defaults ethernet{{192, 168, 0, 10}, {255, 255, 255, 0}, {192, 168, 0, 1}};
        AddressFields::put(b, 304, p, QStringLiteral("Ethernet_"), ethernet);
    }
    context.setBlock(BlockId::Ethernet, b);
    return true;
}

} // namespace EthernetCompileRule
