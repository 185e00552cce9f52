#pragma once
#include <QList>
#include <QString>
#include <optional>

#include "core/editors/CheckFault.h"
#include "core/editors/DeviceNetFiles.h"

// The data checks of the DeviceNet master's two windows.
namespace DeviceNetChecks {

// The PROFINET area sizes when ParGen.xml or its element is missing or not numeric.
constexpr int DefaultAreaSize = 1438;
// Entries of each map of the device image, and the bytes of a slave a map key can tell apart
// (the key is MAC ID x 1024 + byte).
constexpr int MapEntries = 1536;
constexpr int KeyBytes = 1024;

// The network table (`controllo_dati`): the rows in use in order, each failure "Error in row "
// + row + message. The fault's column is the failing cell.
CheckFault network(const QList<DNetNetRow> &rowsInUse);
// The message for row `row` (1-based) of converted values, empty when they pass; `column`
// receives the failing cell. The compile holds the network file to the same ranges.
QString networkRow(int row, qint64 id, qint64 nbIn, qint64 nbOut, int *column = nullptr);
// A slave starts in the gathered data where the bytes of the rows before it end; the device
// keeps each start in 16 bits. The message for row `row` (1-based) when its input or output
// start lies beyond 65535, empty when both fit. The compile refuses the same rows.
QString startPosition(int row, qint64 startIn, qint64 startOut);

enum class Direction { In, Out };

// Where an offset check stopped: the slave (0-based record), the direction and the byte.
struct OffsetFault {
    int slave = -1;
    Direction direction = Direction::In;
    int byte = -1;
    QString message;

    bool ok() const { return slave < 0; }
};

// The offsets as OK saves them (`Check_Data`), slave by slave, input bytes then output bytes:
// a mapped offset must lie below its area size, a mapped byte must have a number below 1024,
// and at most 1536 bytes may be mapped in each direction; an output offset may feed one
// DeviceNet byte only (input offsets may be shared). A byte is mapped when its offset text
// converts to a number of 0 or more; "None" is not.
OffsetFault Check_Data(const QList<TSlave_DN> &slaves, int sizeIn, int sizeOut);

// The same without the overlap of output offsets: what the compile refuses.
OffsetFault mapLimits(const QList<TSlave_DN> &slaves, int sizeIn, int sizeOut);

// The first of the first `slaves` nodes that lacks its "ByteIN" or "ByteOUT" element, as a
// message naming the file, the node and the element; empty when each has both.
QString nodeElements(const QList<DNetOffsetNode> &nodes, int slaves);

// File by file, for the project check: the first message, empty when the file passes (a missing
// file passes). The network file's rows are checked as the compile takes them (the first 64,
// every one of them); the offsets against the slaves of the network file at `netPath`.
QString checkNetFile(const QString &path);
QString checkOffsetsFile(const QString &path, const QString &netPath, int sizeIn, int sizeOut);

// The offset a byte's text maps to, -1 when the byte is not passed.
int mappedOffset(const QString &offsetText);

// An Offset cell as typed: "None" in any letter case, or a decimal offset 0 .. size - 1; the
// text of its item in the list. Nothing for any other text: a number past the area is
// refused, never taken for the item it begins with.
std::optional<QString> offsetItem(const QString &typed, int areaSize);
// What the cell says when it refuses a typed text: the items it holds.
QString offsetRefused(const QString &typed, int areaSize);

} // namespace DeviceNetChecks
