#pragma once
#include <QList>
#include <QString>

#include "core/editors/GridRows.h"
#include "core/editors/ModbusMasterFiles.h"
#include "core/editors/TableFile.h"
#include "core/editors/TableRegistration.h"

// ModbusTCPM_SetAccess.xml: the requests the Modbus TCP master types send to Modbus TCP
// servers. Root "PROFINET_Master_to_Modbus_TCP_Master", sections "Modbus_Read" and
// "Modbus_Write", one "row" per row in use (there is no Enable). Each request names its
// server by IP address and port. "Format_SNMP" is in the file only for the type with an SNMP
// agent. Loading: a missing "Swap", "Swap_Word" or "Force_F16" gives "N", a missing
// "Format_SNMP" gives "Byte"; every other attribute is required.
//
// The tables are those of the serial master's file model (ModbusMasterFiles::Tables); a row
// holds every cell of its table (Format SNMP included, whatever the type) in the order of the
// cell indices below.
namespace ModbusTcpMasterFiles {

constexpr int Rows = 480;           // per table
constexpr int FixedArea = 1024;     // both areas of the SNMP agent type

namespace ReadCell {
enum { IpAddress, Port, SlaveId, Type, Address, NPoint, PollTime, MaxError, Position, Bit, Swap, SwapWord, FormatSnmp,
       Mnemonic, Count };
}
namespace WriteCell {
enum { IpAddress, Port, SlaveId, Type, Address, NPoint, PollTime, OnChange, MaxError, Position, Bit, Swap, SwapWord,
       FormatSnmp, ForceF16, Mnemonic, Count };
}

using Tables = ModbusMasterFiles::Tables;
using ReadResult = ModbusMasterFiles::ReadResult;

QString fileName();                         // "ModbusTCPM_SetAccess.xml"
const TableRegistration &registration();
const QList<const TableRegistration *> &registrations();
// Every attribute of both sections (the shape every type's file is read with).
const TableFileSpec &spec();
// The sections as the type's file holds them (without "Format_SNMP" unless the type has it).
QList<TableFile::Section> sections(int converterType);

// The type keeps the Format SNMP column (and "Format_SNMP" in its file): the SNMP agent
// type, as on the serial master.
bool hasFormatSnmp(int converterType);
// The version comment of the type's file: its firmware version.
QString swVersion(int converterType);

GridRows::Row blankRow(bool writeTable);    // every cell empty

ReadResult read(const QString &path);
ReadResult fromXml(const QByteArray &bytes);
QByteArray toXml(const Tables &tables, int converterType);
bool write(const QString &path, const Tables &tables, int converterType, QString *error = nullptr);

} // namespace ModbusTcpMasterFiles
