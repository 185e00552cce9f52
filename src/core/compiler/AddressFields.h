#pragma once
#include <QString>
#include <array>

class CompileParGen;
class ParamBlock;

// The address set of one network side in a parameter block: IP address, subnet mask and
// gateway, four octets each, read from the keys <prefix>IP1..4, <prefix>SM1..4 and
// <prefix>GAT1..4. The gateway octets are all 255 unless <prefix>EN_GAT is exactly "1"
// (a missing switch included): the device then runs without a gateway.
namespace AddressFields {

using Octets = std::array<quint8, 4>;

struct Defaults {
    Octets address;
    Octets mask;
    Octets gateway;
    // The fourth address octet when its key is present but not an integer (an empty element
    // included); -1: the same default as a missing key.
    int addressFourthUnreadable = -1;
};

// The defaults of the PROFINET side: 192.168.0.5 / 255.255.255.0 / 192.168.0.1.
const Defaults &profinet();
// The defaults of the second network side of the EtherNet/IP and SNMP agent converters:
// 192.168.0.10 / 255.255.255.0 / 192.168.0.1, the fourth address octet 5 when its key is
// present but not an integer.
const Defaults &secondSide();

// Writes the twelve octets from `offset` on: address, mask, then gateway. Each octet is the
// low byte of its key's value, or its default when the key is missing or not an integer.
void put(ParamBlock &block, int offset, const CompileParGen &parGen, const QString &prefix, const Defaults &defaults);

} // namespace AddressFields
