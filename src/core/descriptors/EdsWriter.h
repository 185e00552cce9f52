#pragma once
#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QString>

#include "core/descriptors/DescriptorResult.h"

// The CANopen EDS (Electronic Data Sheet, format 4.0) of the CANopen converter types: the
// converter as a CANopen slave with its identity, its receive and transmit PDOs and the
// manufacturer objects it serves as SDO server.
namespace EdsWriter {

// At most this many receive and transmit PDOs are described (the PDO editor's row capacity).
constexpr int MaxPdos = 30;

struct Pdo {
    qint32 cobId = 0;
    qint32 dimension = 8;
};

struct ServerRow {
    qint32 index = -1;
    qint32 subIndex = -1;
    qint32 nByte = -1;
    bool readOnly = false;  // a row of "SDO_Read"
};

// What the writer takes from the project: the PDO rows of PDO_CANopen.xml and the server rows
// of SDO_Server_CANopen.xml ("SDO_Read" rows first, then "SDO_Write"), each in file order.
struct Input {
    QList<Pdo> receive;
    QList<Pdo> transmit;
    QList<ServerRow> serverRows;
};

// Reads PDO_CANopen.xml and SDO_Server_CANopen.xml of the project folder through their file
// models; a missing file gives empty lists, a file that exists but cannot be read a message,
// and so does a cell the EDS describes that is not a number.
DescriptorResult readProject(const QString &projectFolder, Input *input);

// Refuses input that would make an invalid EDS: two server rows of the same index and
// sub-index, an index or sub-index out of range, a size other than 1, 2 or 4 bytes, a PDO
// dimension outside 0..8. Warns when a
// PDO list holds more rows than are described.
DescriptorResult check(const Input &input);

// The file name the document carries on its FileName line, also the name a save suggests.
QString fileName(int type);

// "CreationDate" and "CreationTime" texts: month-day-year, and the 12-hour clock as written
// by the converter's tools (12:00 is "12:00AM", 12:30 is "00:30PM").
QString dateText(const QDate &date);
QString timeText(const QTime &time);

// The whole file, lines ended by CR LF, in the 8-bit code page (its content is ASCII).
// The input must have passed `check`.
QByteArray document(int type, const Input &input, const QDateTime &now);

// Reads, checks and writes the file at `path` (replacing any file there), stamped with `now`.
// Nothing is written when a step fails; warnings come back in the result.
DescriptorResult write(int type, const QString &projectFolder, const QString &path, const QDateTime &now);

} // namespace EdsWriter
