/*
 * Writes the PROFINET address set, port and station name into the base and extended blocks for
 * every rule that has a PROFINET side. Defaults for missing keys come from the type's ParGen.xml
 * schema. The ProfinetSide value the caller passes decides whether the port is written and which
 * blocks and offsets get the name.
 */
#include "core/compiler/ProfinetSideStep.h"

#include "core/compiler/AddressFields.h"
#include "core/compiler/CompileContext.h"
#include "core/params/ParGenSchema.h"
#include "core/shell/IntegerRule.h"

namespace {

// The default the schema gives a missing key of the type's file.
QString schemaDefault(int type, const QString &key)
{
    // Linear search: the first schema entry with the key wins, and a key the schema lacks gives an
    // empty string.
    for (const ParGenKey &k : ParGenSchema::keys(type)) {
        if (k.key == key)
            return k.def;
    }
    return {};
}

qint32 intDefault(int type, const QString &key)
{
    return IntegerRule::toInt32(schemaDefault(type, key), 0);
}

} // namespace

namespace ProfinetSideStep {

quint32 port(qint32 port, quint32 replacement)
{
    // Example: 34963 returns the replacement (side.port, 10002 by default), while 502 passes
    // through unchanged.
    if (port == 34962 || port == 34963 || port == 34964 || port == 10000)
        return replacement;
    return quint32(port);
}

void fill(CompileContext &context, const ProfinetSide &side)
{
    const CompileParGen &p = context.parGen();
    if (!p.exists())
        return;
    const int type = context.type();
    ParamBlock &base = context.block(BlockId::Base);
    ParamBlock &extended = context.block(BlockId::Extended);
    const QString prefix = QStringLiteral("PROFINET_");
    AddressFields::Defaults defaults{};
    for (int i = 0; i < 4; ++i) {
        const QString n = QString::number(i + 1);
        // The quint8 cast keeps only the low 8 bits of each schema default, so a default of 256
        // would store 0.
        defaults.address[i] = quint8(intDefault(type, prefix + QStringLiteral("IP") + n));
        defaults.mask[i] = quint8(intDefault(type, prefix + QStringLiteral("SM") + n));
        defaults.gateway[i] = quint8(intDefault(type, prefix + QStringLiteral("GAT") + n));
    }
    AddressFields::put(base, 40, p, prefix, defaults);
    AddressFields::put(extended, 40, p, prefix, defaults);

    if (side.writesPort) {
        // A missing key gives side.port itself, which port() returns unchanged unless side.port is
        // one of the reserved values.
        const quint32 portValue = port(p.value(QStringLiteral("PROFINET_PORT"), qint32(side.port)), side.port);
        base.put16(104, portValue);
        extended.put16(104, portValue);
    }

    const QString nameKey = QStringLiteral("PROFINET_NAME_STA");
    const QString name = p.text(nameKey, schemaDefault(type, nameKey));
    // The same name text is written to every field in the list, each cut or zero-padded to its own
    // width.
    for (const ProfinetSide::NameField &f : side.stationName)
        context.block(f.block).putText(f.offset, f.width, name);
}

} // namespace ProfinetSideStep
