#pragma once
#include <QString>

// Small readers of ParGen.xml for the main window's SNMP buttons.
namespace ParGenReaders {

// Types 18 and 19: "Set SNMP Access" and "SNMP MIB" are enabled when the file is missing or
// cannot be read, or when its SNMP_MapType is the integer 1; otherwise disabled.
bool snmpButtonsEnabledByMapType(const QString &parGenPath);

// Type 21: enabled exactly when the file exists and its SNMP_MAP, trimmed and in any letter
// case, is "VARIABLE".
bool snmpButtonsEnabledByMap(const QString &parGenPath);

} // namespace ParGenReaders
