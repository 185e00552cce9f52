/*
 * Fills the base and extended blocks for the PROFINET / Serial type. Fixed bytes come first, then
 * the shared PROFINET step without the port. Then, only with ParGen.xml, the bit rate, data bits,
 * parity, line byte and data sizes are each copied to every offset that holds them.
 */
#include "core/compiler/SerialCompileRule.h"

#include "core/compiler/CompileContext.h"
#include "core/compiler/ProfinetSideStep.h"

namespace SerialCompileRule {

quint32 bitRate(qint32 index)
{
    // Position 3 has no case of its own, so 3 and any unknown index give 9600.
    switch (index) {
    case 0: return 1200;
    case 1: return 2400;
    case 2: return 4800;
    case 4: return 19200;
    case 5: return 38400;
    case 6: return 57600;
    case 7: return 115200;
    default: return 9600;
    }
}

bool fill(CompileContext &context, QString *)
{
    ParamBlock &base = context.block(BlockId::Base);
    ParamBlock &ext = context.block(BlockId::Extended);

    // Constants, written whether or not ParGen.xml exists; 52 keeps its reset value 10000.
    base.put16(58, 0);
    // Bytes 96..99 get constants in both blocks; 97 is overwritten further down when ParGen.xml
    // exists.
    for (ParamBlock *b : {&base, &ext}) {
        b->put8(96, 2);
        b->put8(97, 8);
        b->put8(99, 0);
    }
    base.put8(98, 0);
    for (int offset : {430, 433, 434})
        ext.put8(offset, 1);

    ProfinetSide side;
    side.writesPort = false;
    ProfinetSideStep::fill(context, side);

    const CompileParGen &p = context.parGen();
    if (!p.exists())
        return true;
    // A missing key reads as position 7, that is 115200.
    const quint32 rate = bitRate(p.value(QStringLiteral("SERIAL_BAUDRATE"), 7));
    base.put32(12, rate);
    base.put32(60, rate);
    for (int offset : {400, 412, 416})
        ext.put32(offset, rate);

    // Only position 1 means 7 data bits; every other value, a missing key included, means 8.
    const quint32 dataBits = p.value(QStringLiteral("SERIAL_DATABITS"), 0) == 1 ? 7 : 8;
    base.put16(16, dataBits);
    base.put16(64, dataBits);
    for (int offset : {436, 439, 440})
        ext.put8(offset, dataBits);

    const quint32 parity = quint32(p.value(QStringLiteral("SERIAL_PARITY"), 0));
    base.put16(18, parity);
    base.put16(66, parity);
    for (int offset : {424, 427, 428})
        ext.put8(offset, parity);

    // This replaces the 8 written at 97 above: a text of exactly "0" gives 9, and anything else,
    // missing included, gives 8.
    const quint32 line = p.text(QStringLiteral("SERIAL_SERIAL"), QString()) == QLatin1String("0") ? 9 : 8;
    // The sizes are read as 64-bit values and cast, so only the low 32 bits are stored; missing
    // keys give 500.
    const quint32 in = quint32(p.value64(QStringLiteral("PROFINET_NB_IN"), 500));
    const quint32 out = quint32(p.value64(QStringLiteral("PROFINET_NB_OUT"), 500));
    for (ParamBlock *b : {&base, &ext}) {
        b->put8(97, line);
        b->put32(116, in);
        b->put32(120, out);
    }
    return true;
}

} // namespace SerialCompileRule
