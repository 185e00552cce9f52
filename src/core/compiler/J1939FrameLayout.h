#pragma once
#include <QList>
#include <QString>

#include "core/compiler/CompileTable.h"
#include "core/editors/J1939Files.h"

// How the frame records of the J1939 and NMEA 2000 types lay out their data in the PROFINET
// image: each record takes its data bytes at the running sum of the records before it, receive
// and send counted apart, and the two sums are the sizes of the PROFINET input and output
// areas. The compile and the GSDML sizes both take the sizes from here, so the lengths the PLC
// is configured with are the ones the device uses.
enum class FrameFamily { J1939, Nmea2000 };

struct FrameLayout {
    static constexpr int MaxRecords = J1939Files::Records;   // records of each direction the device holds

    QList<CompileTable::Row> receiveRows;       // the rows taken, at most 512 each, in order
    QList<CompileTable::Row> sendRows;
    QList<int> receiveBytes;                    // data bytes of each record
    QList<int> sendBytes;
    int receiveTotal = 0;
    int sendTotal = 0;
};

namespace J1939FrameLayout {

QString receiveFile(FrameFamily family);    // "J1939_Rec_Frames.xml" / "NMEA_Rec_Frames.xml"
QString sendFile(FrameFamily family);
// Data bytes of all rows of one direction: 1438 for J1939, 512 for NMEA 2000.
int budget(FrameFamily family);

// The receive row arrives in several CAN frames: J1939 "TP", NMEA "TP" or "FP", exactly "Y".
bool multiPacket(FrameFamily family, const CompileTable::Row &row);

// Data bytes of a receive row: with multi-packet its "TP_NByte" (0 when it is not an integer);
// otherwise "TP_NByte" when both "TP_Start" and "TP_NByte" are integers, else the whole frame, 8.
qint64 receiveBytes(FrameFamily family, const CompileTable::Row &row);
// Data bytes of a send row: "TP_NByte", 8 when it is missing or not an integer.
qint64 sendBytes(const CompileTable::Row &row);

// Reads both frame files of the project folder (a missing file has no rows) and lays them
// out. False with a message for a file that cannot be read, a record with a negative byte
// count, or a direction whose total exceeds the family's budget (the 16-bit offsets of the
// records would point at the wrong bytes).
bool read(FrameFamily family, const QString &projectFolder, FrameLayout *layout, QString *error);

} // namespace J1939FrameLayout
