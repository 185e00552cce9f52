#pragma once
#include <QString>

// Whether the "Set SNMP Access" and "SNMP MIB" steps are enabled for the active project.
// Types 18 and 19 follow the map type of the general parameters, type 21 its SNMP map;
// types 30 and 1018 always offer them. Every other type has no such rule.
namespace SnmpButtons {

// Types whose SNMP steps depend on the general parameters file (18, 19, 30, 1018, 21).
bool isGoverned(int type);

// Both SNMP steps enabled for this type and this ParGen.xml (path may be empty: no project).
bool enabled(int type, const QString &parGenPath);

} // namespace SnmpButtons
