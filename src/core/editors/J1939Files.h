#pragma once
#include <QList>
#include <QString>

#include "core/editors/TableFile.h"
#include "core/editors/TableRegistration.h"

// The frame files of the J1939 types (6, 14, 32) and of the NMEA 2000 types (7, 28):
//   J1939_Rec_Frames.xml   root "Receive_J1939"
//   J1939_Send_Frames.xml  root "Receive_J1939" (the same root for both)
//   NMEA_Rec_Frames.xml    root "Receive_NMEA_2000"
//   NMEA_Send_Frames.xml   root "Receive_NMEA_2000"
// One "row" per parameter group directly under the root; the values are the cell texts as
// typed. Every attribute is optional on loading: check boxes become "N", the J1939 receive
// request time "1000", the send byte count "8" (also when empty), the others empty.
namespace J1939Files {

constexpr int Rows = 62;                 // rows of each window
constexpr int J1939Budget = 1438;        // data bytes of all rows of one J1939 table
constexpr int NmeaBudget = 512;          // the same for NMEA 2000

// Cells of each file, in attribute order.
namespace J1939Rec {
enum Column { DP, PGN, SA, TP, TP_Start, TP_NByte, Delete, OnRequest, OnReq_Time, Mnemonic };
}
namespace J1939Send {
enum Column { Priority, DP, PGN, SA, TP_NByte, On_Request, On_Data_Change, On_Timer, SendTimer, Mnemonic };
}
namespace NmeaRec {
enum Column { PGN, SA, TP, FP, TP_Start, TP_NByte, Delete, Mnemonic };
}
namespace NmeaSend {
enum Column { Priority, PGN, SA, FP, TP_NByte, On_Request, On_Data_Change, On_Timer, SendTimer, Mnemonic };
}

constexpr int Records = 512;             // frame records of each direction the device holds

// The data bytes a frame record takes in the PROFINET image, from its cell texts; the
// compile lays the records out by these rules and the process image places them by them.
// A receive row arrives in several CAN frames when "TP" is exactly "Y" (on NMEA 2000 also
// "FP"); it then takes "TP_NByte" (0 when not an integer); otherwise "TP_NByte" when both
// "TP_Start" and "TP_NByte" are integers, else the whole frame, 8. A send row takes
// "TP_NByte", 8 when it is not an integer.
bool multiPacket(bool nmea, const QString &tp, const QString &fp);
qint64 receiveBytes(bool nmea, const QString &tp, const QString &fp, const QString &start, const QString &nByte);
qint64 sendBytes(const QString &nByte);

// The SW_VERSION of these files: the firmware version of the type ("1.209" for 6, "1.100" for
// 14, "1.001" for 32, "1.004" for 7, "1.002" for 28).
QString swVersion(int converterType);

const QList<const TableRegistration *> &registrations();
const TableRegistration &j1939Rec();
const TableRegistration &j1939Send();
const TableRegistration &nmeaRec();
const TableRegistration &nmeaSend();

// The cell that marks a row in use (the PGN; a cell of blanks is in use).
int keyColumn(const TableRegistration &file);

// The rows of a file as its window loads them. A J1939 send row with the older attribute
// "T_Type" takes its sending mode from it: "ON DATA CHANGE" (in any letter case) ticks Data
// Change, "ON TIMER" ticks On Timer, and "On_Request", "On_Data_Change" and "On_Timer" are
// not read.
TableFile::ReadResult read(const TableRegistration &file, const QString &path);

} // namespace J1939Files
