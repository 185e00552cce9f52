#pragma once
#include <QList>
#include <QString>
#include <optional>

#include "core/editors/AreaSizes.h"
#include "core/editors/CanFrameFiles.h"
#include "core/editors/CheckFault.h"
#include "core/editors/TableRegistration.h"

// The data checks of the CAN frame tables and of their byte mappings, with the messages of
// the language table.
namespace CanFrameChecks {

// The largest Cob-ID of a standard (11-bit) and of an extended (29-bit) frame.
constexpr qint64 kCobIdMax11 = 0x7FF;
constexpr qint64 kCobIdMax29 = 0x1FFFFFFF;

// The PROFINET area that a missing ParGen.xml, or an element that does not convert, gives.
constexpr int kMissingAreaSize = 1439;

// The size of the other side's data area that the info positions index: 1024 for the SNMP
// agent types; else the PROFINET area of ParGen.xml, "PROFINET_NB_OUT" (receive) or
// "PROFINET_NB_IN" (send), which the caller reads with kMissingAreaSize as the default.
int areaSize(int converterType, bool receive, const AreaSizes &profinet);

// The rows in use: up to the first row whose Cob-ID cell is empty. A cell of blanks is in use.
int rowsInUse(const QList<QString> &cobIds);

// The frame check (`controllo_dati`) of the rows in use, in order; the first fault ends it
// with "Error row " + row + message. Columns are cell indexes of the row.
CheckFault recFrames(const QList<CanRecFrameRow> &rows);
CheckFault sendFrames(const QList<CanSendFrameRow> &rows);

// An info field as typed: trimmed; empty or "none" in any letter case is none (65535); else
// an integer from 0 to size - 1. nullopt when it is neither.
std::optional<int> parsePosition(const QString &text, int areaSize);
// "Error Byte k!! Value have to be between 0 to " + (size - 1) + " or none" (k is 1..8).
QString positionError(bool receive, int byte, int areaSize);
// The field text of a position: "none" or the number.
QString positionText(int position);

// A position that the window may store: none, or 0..size - 1.
bool positionInRange(int position, int areaSize);

// The first position of a byte in use outside the area: the frame (0-based) and byte (1..8).
struct PositionFault {
    int frame = -1;
    int byte = 0;
    QString message;
    bool ok() const { return frame < 0; }
};
PositionFault positionsInRange(const QList<CanFrameInfo> &frames, bool receive, int areaSize);
// The overlap check of Info Receive (`Controlla_dati`): no byte of the data area may receive
// two CAN data bytes. The fault names the byte, this frame and byte, then the earlier user.
PositionFault overlap(const QList<CanFrameInfo> &frames);
// What OK of an info window checks: the range of every position, then for Info Receive the
// overlap.
PositionFault infoCheck(const QList<CanFrameInfo> &frames, bool receive, int areaSize);

// File by file, for the command-line check: the first message, or empty when the file passes
// (a missing file passes). The info files index the project's PROFINET area.
QString checkRecFramesFile(const QString &path);
QString checkSendFramesFile(const QString &path);
QString checkRecInfoFile(int converterType, const QString &path, const AreaSizes &profinet);
QString checkSendInfoFile(int converterType, const QString &path, const AreaSizes &profinet);

// The placement of an info file (the receive frames' or the send frames'): the n-th info row
// maps frame n's bytes B1 .. B(Dimension) to their positions, 65535 (none) taking nothing,
// in the area the info check bounds them by: `sizeKeys.out` for the receive frames,
// `sizeKeys.in` for the send frames. Each frame in use is named by its mnemonic.
Placement placeInfoFile(const TableCheckInput &input, bool receive);

} // namespace CanFrameChecks
