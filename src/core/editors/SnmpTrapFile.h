#pragma once
#include <QList>
#include <QString>
#include <array>

#include "core/editors/TableFile.h"

// SNMP_Trap.xml: the SNMP trap lists of the SNMP agent types. Root "SNMP_Trap", sections
// "SNMP_Trap_Read" (values read from the data area and sent as traps) and "SNMP_Trap_Write"
// (values written into the area), one "row" per row in use. Values are the cell texts as
// typed. Every attribute is optional: a missing "Enable" loads as "Y", a missing "On_*" as
// "N", a missing "Conversion" as "None", any other as an empty cell.

// One row of either list; the write list has no On_*, Time and IP_Address cells.
struct SnmpTrapRow {
    QString enable, communityName, type;
    QString onChange, onCommand, onTimer, time;      // read list only
    QString position, bit, numBits, description;
    QString ipAddress;                               // read list only
    QString conversion, mnemonic;

    TableFile::Row cells(bool writeList) const;      // in attribute order
    static SnmpTrapRow fromCells(const TableFile::Row &cells, bool writeList);

    // "Enable" upper-cased is "Y".
    bool enabled() const;
    // "Type" upper-cased (not trimmed) is "INT".
    bool isInt() const;
};

struct SnmpTrapTables {
    QList<SnmpTrapRow> read, write;
};

// How a converter type shows and compiles its trap lists.
struct SnmpTrapTraits {
    bool hasTraps = false;          // the type has SNMP_Trap.xml at all
    bool writeList = true;          // type 21 keeps no write list
    bool onCommandColumn = true;    // the "On CMD" column is shown
    bool conversionColumns = false; // the "Conversion" columns exist (shown with map type 1)
    bool conversionCodes = false;   // the image carries the conversion code
    bool onCommandFlag = true;      // the image carries the on-command flag
    // Device addresses of the read and write lists in the base block (416..431) and, when the
    // type has them, in the extended block (1436..1451).
    quint32 readAddress = 0, writeAddress = 0;
    bool extendedFields = false;
    quint32 extendedReadAddress = 0, extendedWriteAddress = 0;
    QString swVersion;              // "1.202", ...
};

namespace SnmpTrapFile {

constexpr int Rows = 256;          // per list
constexpr int MaxText = 15;        // Community Name and Description as the editor takes them
constexpr int ReadColumns = 14;
constexpr int WriteColumns = 9;

// Cell indices of the read list and of the write list.
namespace ReadCell {
enum { Enable, CommunityName, Type, OnChange, OnCommand, OnTimer, Time, Position, Bit, NumBits, Description,
       IpAddress, Conversion, Mnemonic };
}
namespace WriteCell {
enum { Enable, CommunityName, Type, Position, Bit, NumBits, Description, Conversion, Mnemonic };
}

QString fileName();                // "SNMP_Trap.xml"
SnmpTrapTraits traits(int converterType);
QString swVersion(int converterType);

const TableFileSpec &spec();

// The pick lists of the editor.
QStringList communityNames();      // "Zenith", "Harbour"
QStringList typeItems();           // "Int", "String"
QStringList conversionItems();     // "None", "Float", ... "Int * 1000"

struct ReadResult {
    TableFile::Status status = TableFile::Status::Missing;
    QString error;
    SnmpTrapTables data;

    bool ok() const { return status == TableFile::Status::Ok; }
    bool missing() const { return status == TableFile::Status::Missing; }
};

// Reads both lists; for a type without a write list the write section is not read back.
ReadResult read(const QString &path, int converterType);
ReadResult fromXml(const QByteArray &bytes, int converterType);

// The whole document; for a type without a write list the write section is written empty.
QByteArray toXml(const SnmpTrapTables &tables, int converterType);
// Replaces the file, readable by its owner only (community names are credentials).
bool write(const QString &path, const SnmpTrapTables &tables, int converterType, QString *error = nullptr);

// The rows in use: from the first row up to the first whose Community Name, trimmed, is empty.
int rowsInUse(const QList<SnmpTrapRow> &rows);
// The number column: going down the rows, each enabled row gets the next number from 1, the
// others 0 (shown empty).
QList<int> enabledNumbers(const QList<SnmpTrapRow> &rows);

// The four octets of a dotted address: the text is cut at its first three dots; an octet is
// -1 when its part is missing or does not convert to 0..255.
std::array<int, 4> ipOctets(const QString &text);

// The first Community Name or Description longer than the editor takes, as a message naming
// the list and row; empty when there is none.
QString longText(const SnmpTrapTables &tables);

} // namespace SnmpTrapFile
