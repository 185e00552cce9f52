/*
 * Reads a project's area sizes from the keys of its ParGen.xml: read turns the folder into the
 * file's path, fromParGen reads the keys, and fromKeys takes the two PROFINET keys, each falling
 * back to `fallback`. The Modbus master sizes read keys chosen by the type's family and pass each
 * value through usableArea, except on types with an SNMP agent, which get FixedArea for both.
 */
#include "core/project/ProjectAreaSizes.h"

#include "core/params/ParGenFile.h"
#include "core/editors/ModbusMasterFiles.h"
#include "core/params/ParGenKeys.h"
#include "core/shell/VariantCatalogue.h"

namespace ProjectAreaSizes {

AreaKeys profinetKeys()
{
    return {"PROFINET_NB_IN", "PROFINET_NB_OUT"};
}

AreaSizes read(const QString &projectFolder, int fallback)
{
    return fromParGen(ParGenFile::path(projectFolder), fallback);
}

AreaSizes fromParGen(const QString &parGenPath, int fallback)
{
    return fromKeys(ParGenKeys::read(parGenPath), fallback);
}

AreaSizes fromKeys(const ParGenKeys &keys, int fallback)
{
    AreaSizes sizes;
    sizes.in = keys.toInt(QString::fromLatin1(profinetKeys().in), fallback);
    sizes.out = keys.toInt(QString::fromLatin1(profinetKeys().out), fallback);
    return sizes;
}

AreaKeys modbusMasterKeys(int type)
{
    if (VariantCatalogue::inFamily(Family::ModbusTcpMaster, type))
        return {"MODBUS_TCP_MASTER_NB_OUT", "MODBUS_TCP_MASTER_NB_IN"};
    return {"MODBUS_MASTER_NB_OUT", "MODBUS_MASTER_NB_IN"};
}

AreaSizes modbusMaster(int type, const ParGenKeys &keys)
{
    using namespace ModbusMasterFiles;
    // The SNMP agent test comes first, so for those types the keys are never looked at.
    if (VariantCatalogue::record(type).snmpAgent)
        return {FixedArea, FixedArea};
    // A missing key or a text that is not a number gives 0, outside the usable sizes.
    auto area = [&keys](const char *key) { return usableArea(keys.toInt(QString::fromLatin1(key), 0)); };
    const AreaKeys k = modbusMasterKeys(type);
    return {area(k.in), area(k.out)};
}

AreaSizes modbusMaster(int type, const QString &projectFolder)
{
    return modbusMaster(type, ParGenKeys::read(ParGenFile::path(projectFolder)));
}

} // namespace ProjectAreaSizes
