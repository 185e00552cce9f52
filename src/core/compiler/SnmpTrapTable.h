#pragma once
#include <QByteArray>
#include <QString>

#include "core/compiler/CompileTable.h"

class CompileContext;
struct SnmpTrapTraits;

// The SNMP trap table image: 256 read-trap records then 256 write-trap records of 48 bytes,
// built from SNMP_Trap.xml, and the counts and device addresses of the two lists in the
// parameter blocks (base 416..431; extended 1436..1451 for the types that have them). Every
// SNMP agent type builds its section here. Record layout, little-endian:
//   0 int16 Position, 2 int16 Bit, 4 int16 NumBits (x 8 unless INT), 6 uint8 conversion code,
//   7 uint8 flags (0x01 on change, 0x02 on command, 0x04 on timer, 0x08 INT), 8 uint32 Time,
//   12 16 bytes Community_Name, 28 16 bytes Description, 44 uint32 IP address (first octet
//   most significant).
namespace SnmpTrapTable {

constexpr int RecordSize = 48;
constexpr int Records = 256;                    // per list
constexpr int Size = 2 * Records * RecordSize;  // 24576
constexpr int WriteListOffset = Records * RecordSize;

enum Flag : quint8 { OnChange = 0x01, OnCommand = 0x02, OnTimer = 0x04, IntType = 0x08 };

struct Image {
    QByteArray bytes = QByteArray(Size, '\0');
    int readCount = 0;
    int writeCount = 0;
};

// An IP address text as the 32-bit number stored in a record, the first octet most
// significant; an octet that is missing or not an integer 0..255 counts as 0.
quint32 ipNumber(const QString &text);

// The conversion code of a "Conversion" text (trimmed, any case); 0 for any other text.
quint8 conversionCode(const QString &text);

// The lists of the file at `path` as the type stores them (enabled rows only, at most 256 per
// list). A missing file gives empty lists; one that cannot be parsed gives false and `error`.
bool read(const QString &projectFolder, const SnmpTrapTraits &traits, Image &image, QString *error);

// The catalogue's builder of the section: the map type decides whether the file is read; the
// counts and addresses go into the blocks (0 when the file is not read).
bool build(CompileContext &context, QString *error);

} // namespace SnmpTrapTable
