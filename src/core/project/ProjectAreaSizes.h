#pragma once
#include <QString>

#include "core/editors/AreaSizes.h"

class ParGenKeys;

// The PROFINET area sizes of a project, as the table checks take them: "PROFINET_NB_IN" and
// "PROFINET_NB_OUT" of its ParGen.xml, 1440 for a missing file, element or a text that does
// not convert.
namespace ProjectAreaSizes {

// `fallback` is the size of a missing file, element or text that does not convert.
AreaSizes read(const QString &projectFolder, int fallback = AreaSizes::Default);
AreaSizes fromParGen(const QString &parGenPath, int fallback = AreaSizes::Default);
AreaSizes fromKeys(const ParGenKeys &keys, int fallback = AreaSizes::Default);

// The areas of the Modbus master access tables, serial and TCP: `in` the read area
// ("MODBUS_MASTER_NB_OUT", on the TCP master "MODBUS_TCP_MASTER_NB_OUT"), `out` the write area
// ("MODBUS_MASTER_NB_IN" / "MODBUS_TCP_MASTER_NB_IN"), each 512 when missing, not a number or
// outside 1..1439; the types with an SNMP agent exchange fixed 1024-byte areas.
AreaSizes modbusMaster(int type, const ParGenKeys &keys);
// The keys of those sizes: "PROFINET_NB_IN" / "PROFINET_NB_OUT", and the Modbus master's.
AreaKeys profinetKeys();
AreaKeys modbusMasterKeys(int type);
AreaSizes modbusMaster(int type, const QString &projectFolder);

} // namespace ProjectAreaSizes
