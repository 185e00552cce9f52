#pragma once
#include <QByteArray>
#include <QList>
#include <QString>

#include "core/compiler/ParamBlock.h"
#include "core/mbus/MBusLayout.h"
#include "core/mbus/MBusNetwork.h"

class CompileContext;
class CompileParGen;

// The compile rule of the M-Bus gateways (the PROFINET one and the SNMP agent one): two
// M-Bus parameter blocks of their own, the M-Bus network image twice (after the first block
// in bank.bin, alone in bank2.bin; the copies differ only in the file offsets they hold) and,
// for the SNMP agent, its SNMP section: the trap table of SNMP_Trap.xml with the "Variable"
// map, else the SNMP value list of the published values (48 bytes per entry).
namespace MBusCompileRule {

constexpr int NodeRecordSize = 23;
constexpr int VariableRecordSize = 26;   // the SNMP agent gateway adds Post_Operation: 27
constexpr int TrailerSize = 26;
constexpr int ImageLimit = 200003;       // the bytes of the area a network image is built in
constexpr int DataAreaLimit = MBusLayout::DataAreaLimit;
constexpr int SnmpDataAreaLimit = MBusLayout::SnmpDataAreaLimit;
constexpr int ValueListEntrySize = 48;
constexpr int ValueListEntries = 2048;

// The reset images; `snmpAgent` selects the mode bytes 224 (SNMP agent) or 192.
ParamBlock firstBlockReset(bool snmpAgent);
ParamBlock secondBlockReset(bool snmpAgent);

// The M-Bus bit rate of a "Meter_Baud" index (2400 for an unknown one) and the parity code
// of a "Meter_Par" value (0 stays 0, p becomes p + 1).
quint32 bitRate(qint32 index);
quint32 parityCode(qint32 meterPar);

bool fill(CompileContext &context, QString *error);

} // namespace MBusCompileRule
