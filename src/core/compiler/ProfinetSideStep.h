#pragma once
#include <QList>

#include "core/compiler/Composition.h"

class CompileContext;

// The PROFINET side of the base block (and of the extended block, which repeats it at the
// same offsets): IP address 40..43, subnet mask 44..47, gateway 48..51 (all four 255 unless
// "PROFINET_EN_GAT" is exactly "1"), PROFINET port 104 and the station name. Every compile
// rule of a type with a PROFINET side runs this one step; the defaults of a missing key are
// those of the type's ParGen.xml schema. Nothing is written when ParGen.xml is absent (the
// blocks keep their reset values).
struct ProfinetSide {
    struct NameField {
        BlockId block;
        int offset;
        int width;
    };

    // The port a missing "PROFINET_PORT" gives, and the value that replaces the ports the
    // device keeps for itself (34962, 34963, 34964, 10000).
    quint32 port = 10002;
    // Whether the family keeps the PROFINET port at 104 (the J1939 and NMEA 2000 blocks do not).
    bool writesPort = true;
    // Where the station name goes ("PROFINET_NAME_STA"): the low byte of each character, the
    // rest of the field zero.
    QList<NameField> stationName{{BlockId::Base, 680, 32}, {BlockId::Extended, 1012, 32}};
};

namespace ProfinetSideStep {

void fill(CompileContext &context, const ProfinetSide &side);

// The port as the device expects it: the ports the device keeps become `replacement`.
quint32 port(qint32 port, quint32 replacement);

} // namespace ProfinetSideStep
