#pragma once
#include <QByteArray>
#include <QString>

class CompileContext;

// The compile rule of the serial Modbus master family (PROFINET / Modbus master and Modbus
// master / SNMP agent): fills the base and extended blocks from ParGen.xml and builds the
// Modbus access table from ModbusM_SetAccess.xml.
namespace ModbusMasterCompileRule {

constexpr int RecordSize = 32;
constexpr int MaxRequests = 1024;

bool fill(CompileContext &context, QString *error);

// The serial bit rate of a "MODBUS_MASTER_BAUDRATE" list position; 9600 for any position
// without a rate of its own.
quint32 bitRate(qint32 index);

// The access table of a project: one 32-byte record per taken request (Enable exactly "Y" or
// missing), reads first, at most MaxRequests. `readFormat` / `writeFormat`: the records carry
// the SNMP format code of "Format_SNMP". A taken request with a required value missing or not
// an integer stops the build with a message naming file, section, row and attribute.
struct AccessTable {
    int count = 0;
    QByteArray bytes;
};
bool buildAccessTable(const QString &projectFolder, bool readFormat, bool writeFormat, AccessTable *table,
                      QString *error);

// The SNMP format code of a "Format_SNMP" text (compared in upper case); 0 for any other text.
quint8 formatCode(const QString &text);

} // namespace ModbusMasterCompileRule
