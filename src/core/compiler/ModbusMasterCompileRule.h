#pragma once
#include <QByteArray>
#include <QString>

#include "core/compiler/CompileTable.h"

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

// The function code of a Modbus master request, serial or TCP, by its type (trimmed, upper
// case): read "COIL STATUS" 1, "INPUT STATUS" 2, "HOLDING REGISTER" 3, "INPUT REGISTER" 4;
// write "COIL STATUS" 5 and "HOLDING REGISTER" 6, or 15 and 16 for more than one point or
// when forced; 0 for any other type.
quint8 functionCode(const QString &type, bool write, qint32 nPoint, bool forceF16);

// The record bytes every Modbus master request shares, serial and TCP: the data bytes of a
// request, (NPoint + 7) / 8 for the bit function codes 1, 2, 5 and 15, twice the low byte of
// NPoint otherwise; the flags, 0x01 write on change ("OnChange", trimmed, upper case, "Y", on
// write requests), 0x04 swap bytes ("Swap" exactly "Y"), 0x08 swap words ("Swap_Word").
bool bitFunction(quint8 functionCode);
quint8 dataBytes(quint8 functionCode, qint32 nPoint);
quint8 requestFlags(const CompileTable::Row &row, bool write);

// The SNMP format code of a "Format_SNMP" text (compared in upper case); 0 for any other text.
quint8 formatCode(const QString &text);

} // namespace ModbusMasterCompileRule
