#pragma once
#include <QString>

class ParGenKeys;

// The SNMP map type of a project: 1 when the converter keeps its SNMP values in the trap
// lists of SNMP_Trap.xml (dynamic map), 0 for the fixed map. It decides whether the trap
// lists are compiled, whether the trap editor shows its Conversion columns and which firmware
// the update picks, so the editor, the compile and the update all ask here.
namespace SnmpMapType {

// The types whose map type is the "SNMP_MapType" setting of ParGen.xml (16, 17, 18, 19);
// every other type with trap lists always uses them.
bool fromParGen(int type);

// The setting alone: 1 when ParGen.xml is absent or cannot be read, otherwise the integer of
// "SNMP_MapType", 0 when the element is missing or not an integer.
int ofKeys(const ParGenKeys &keys);

// The map type of the type: ofKeys() for the types that take it from ParGen.xml, else 1.
int of(int type, const ParGenKeys &keys);
int of(int type, const QString &parGenPath);

// The M-Bus SNMP agent gateway's map type: 1 ("Variable", values in the trap lists) when
// "SNMP_MAP", trimmed and in any letter case, is "VARIABLE"; 0 ("Fixed") otherwise, also when
// the file or the key is missing or the file cannot be read.
int ofMBusKeys(const ParGenKeys &keys);

} // namespace SnmpMapType
