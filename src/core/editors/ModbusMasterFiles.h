#pragma once
#include <QList>
#include <QString>
#include <QStringList>

#include "core/editors/GridRows.h"
#include "core/editors/TableFile.h"
#include "core/editors/TableRegistration.h"

// ModbusM_SetAccess.xml: the Modbus requests of the serial Modbus master types. Root
// "EtherNetIP_to_Modbus", sections "Modbus_Read" and "Modbus_Write", one "row" per row in use
// (enabled or not). Values are the cell texts as typed. "Format_SNMP" is in the file only for
// the types with an SNMP agent. Loading: a missing "Enable" gives "Y", a missing "Swap",
// "Swap_Word" or "Force_F16" gives "N", a missing "Format_SNMP" gives "Byte"; every other
// attribute is required.
//
// A row is always held with every cell of its table (Format SNMP included, whatever the
// type), in the order of the cell indices below; the writer leaves out what the type's file
// does not carry.
namespace ModbusMasterFiles {

constexpr int Rows = 512;           // per table
constexpr int DefaultArea = 512;    // area size of a missing or unusable setting
constexpr int FixedArea = 1024;     // area size of the types that do not take it from ParGen.xml
constexpr int MaxArea = 1439;       // the largest area size taken from ParGen.xml

namespace ReadCell {
enum { Enable, SlaveId, Type, Address, NPoint, PollTime, MaxError, Position, Bit, Swap, SwapWord, FormatSnmp, Mnemonic,
       Count };
}
namespace WriteCell {
enum { Enable, SlaveId, Type, Address, NPoint, PollTime, OnChange, MaxError, Position, Bit, Swap, SwapWord, FormatSnmp,
       ForceF16, Mnemonic, Count };
}

// The two tables, each a list of rows of cells.
struct Tables {
    GridRows::Rows read, write;
};

QString fileName();                         // "ModbusM_SetAccess.xml"
const TableRegistration &registration();
const QList<const TableRegistration *> &registrations();
// Every attribute of both sections (the shape every type's file is read with).
const TableFileSpec &spec();
// The sections as the type's file holds them (without "Format_SNMP" unless the type has it).
QList<TableFile::Section> sections(int converterType);

// The type keeps the Format SNMP column (and "Format_SNMP" in its file).
bool hasFormatSnmp(int converterType);
// The version comment of the type's file: its firmware version; none for the type that keeps
// no editor step for the file.
QString swVersion(int converterType);

// The pick lists of the editor.
QStringList readTypes();        // "Coil Status", "Input Status", "Holding Register", "Input Register"
QStringList writeTypes();       // "Coil Status", "Holding Register"
QStringList formatItems();      // "Byte", ... "Float to Int 4 bytes"

// An area size read from ParGen.xml as the editor takes it: outside 1..MaxArea it counts as
// DefaultArea.
int usableArea(qint32 value);

// "Coil Status" or "Input Status" (trimmed, upper case) for a read request, "Coil Status" for a
// write request.
bool isBitType(const QString &type, bool writeTable);
// The last byte of the area a request uses: Position + 2 x NPoint - 1 for registers,
// Position + (NPoint + Start Bit - 1) / 8 for bits (a Start Bit that is not a number counts
// as 0). Cells that are not numbers count as 0.
qint64 lastByte(const GridRows::Row &row, bool writeTable);
qint64 lastByte(const QString &type, const QString &position, const QString &nPoint, const QString &bit, bool writeTable);

// The column headers of a table (0 read, 1 write) in the current language, every cell's, and
// which of them the window shows: Format SNMP only when `formatShown`.
QStringList headers(int table);
QList<bool> visibleColumns(int table, bool formatShown);

// The cells of a new row: Enable "Y", every other cell empty.
GridRows::Row blankRow(bool writeTable);

struct ReadResult {
    TableFile::ReadResult file;     // status, error, incomplete and empty-key rows
    Tables tables;                  // every row of the file, all cells

    bool ok() const { return file.ok(); }
    bool missing() const { return file.missing(); }
};
ReadResult read(const QString &path);
ReadResult fromXml(const QByteArray &bytes);

// The access files of both master families (serial and TCP) share their shape: two sections
// of requests whose "Format_SNMP" attribute only the SNMP agent types keep. The sections of
// such a file, without "Format_SNMP" unless `formatSnmp`; the rows as the file holds them
// (each row keeps every cell of its table); the tables of a file read.
QList<TableFile::Section> sections(const TableRegistration &registration, bool formatSnmp);
QList<TableFile::Rows> fileRows(const TableRegistration &registration, const Tables &tables, bool formatSnmp);
ReadResult fromFile(TableFile::ReadResult file);

// The whole document for the type: root, version comment, both sections.
QByteArray toXml(const Tables &tables, int converterType);
bool write(const QString &path, const Tables &tables, int converterType, QString *error = nullptr);

} // namespace ModbusMasterFiles
