/*
 * Holds the two default address sets and the routine that writes one side's twelve octets into a
 * parameter block. Each pass of the loop handles one octet index, writing the address, mask and
 * gateway octets at offset+i, offset+4+i and offset+8+i.
 */
#include "core/compiler/AddressFields.h"

#include "core/compiler/CompileParGen.h"
#include "core/compiler/ParamBlock.h"

namespace AddressFields {

const Defaults &profinet()
{
    static const Defaults d{{192, 168, 0, 5}, {255, 255, 255, 0}, {192, 168, 0, 1}};
    return d;
}

const Defaults &secondSide()
{
    static const Defaults d{{192, 168, 0, 10}, {255, 255, 255, 0}, {192, 168, 0, 1}, 5};
    return d;
}

void put(ParamBlock &block, int offset, const CompileParGen &parGen, const QString &prefix, const Defaults &defaults)
{
    const bool gateway = parGen.isOn(prefix + QStringLiteral("EN_GAT"));
    for (int i = 0; i < 4; ++i) {
        const QString n = QString::number(i + 1);
        const QString addressKey = prefix + QStringLiteral("IP") + n;
        qint32 address = parGen.value(addressKey, defaults.address[i]);
        // Only secondSide sets addressFourthUnreadable. A present IP4 key that does not read as an
        // integer then gives 5 instead of the default 10.
        if (i == 3 && defaults.addressFourthUnreadable >= 0 && parGen.keys().has(addressKey)
            && !parGen.optValue(addressKey))
            address = defaults.addressFourthUnreadable;
        block.put8(offset + i, quint32(address));
        block.put8(offset + 4 + i, quint32(parGen.value(prefix + QStringLiteral("SM") + n, defaults.mask[i])));
        block.put8(offset + 8 + i,
                   gateway ? quint32(parGen.value(prefix + QStringLiteral("GAT") + n, defaults.gateway[i])) : 255u);
    }
}

} // namespace AddressFields
