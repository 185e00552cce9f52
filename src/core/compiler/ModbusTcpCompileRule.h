#pragma once
#include <QByteArray>
#include <QString>

class CompileContext;

// The compile rules of the two Modbus TCP families. Both carry, besides the PROFINET
// address, the IP configuration of their Modbus TCP side (base 304..315, extended 388..399).
// The master family (PROFINET / Modbus TCP master and Modbus TCP master / SNMP) adds its
// time-outs and the Modbus TCP access table from ModbusTCPM_SetAccess.xml; the slave family
// (PROFINET / Modbus TCP slave and Modbus TCP slave / SNMP) its server port and options. The
// SNMP agent types of both write the agent's fields and exchange fixed 1024-byte areas.
namespace ModbusTcpCompileRule {

constexpr int RecordSize = 32;
constexpr int Records = 960;                    // the table is always written whole
constexpr int TableSize = Records * RecordSize; // 30720
constexpr quint32 DefaultPort = 502;            // a request's port when its "Port" is unusable

bool fillMaster(CompileContext &context, QString *error);
bool fillSlave(CompileContext &context, QString *error);

// The access table of a project: one 32-byte record per row, reads first, at most Records,
// the rest zero. `format`: the records carry the SNMP format code of "Format_SNMP". A row
// with a required value missing or unusable stops the build with a message naming file,
// section, row and attribute.
struct AccessTable {
    int count = 0;
    QByteArray bytes;
};
bool buildAccessTable(const QString &projectFolder, bool format, AccessTable *table, QString *error);

} // namespace ModbusTcpCompileRule
