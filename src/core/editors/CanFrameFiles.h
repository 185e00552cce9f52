#pragma once
#include <QList>
#include <QString>
#include <array>

#include "core/editors/TableFile.h"

// The four table files of the CAN converter types (0, 15, 27, 34):
//   CAN_Rec_Frames.xml   root "PROFINET_to_Receive_CAN", section "Receive_Frames"
//   CAN_Send_Frames.xml  root "PROFINET_to_Send_CAN", section "Send_Frames"
//   CAN_Rec_Info.xml     root "Receive_Frames_Info", one "row" per receive frame under the root
//   CAN_Send_Info.xml    root "Send_Frames_Info", one "row" per send frame under the root
// Frame values are the cell texts as typed. An info row holds, in "B1".."B8", the byte of the
// other side's data area that each data byte of the frame of the same position goes to or
// comes from, or 65535 for none: the info file has no key of its own, so the n-th info row
// belongs to the n-th frame.

struct CanRecFrameRow {
    QString cobId, type, dimension, timeOut, mnemonic;

    TableFile::Row cells() const;      // in attribute order
    static CanRecFrameRow fromCells(const TableFile::Row &cells);
};

struct CanSendFrameRow {
    QString cobId, type, dimension;
    QString rtr = QStringLiteral("N");
    QString sendType, timerSend, mnemonic;

    TableFile::Row cells() const;
    static CanSendFrameRow fromCells(const TableFile::Row &cells);
};

// One frame as the info windows see it: its Cob-ID text, its data length and the eight
// positions of its data bytes.
struct CanFrameInfo {
    static constexpr int None = 65535;

    QString cobId;
    int dimension = 0;                 // 0..8; a frame whose Dimension is not usable has 0
    std::array<int, 8> position{None, None, None, None, None, None, None, None};
};

// What the info windows load: the frames of the frame file with the positions of the info file,
// and what could not be taken from them.
struct CanInfoLoad {
    QList<CanFrameInfo> frames;
    QStringList problems;              // messages naming file and row, shown once on opening
};

namespace CanFrameFiles {

constexpr int FrameRows = 500;         // rows of each frame window
constexpr int MaxRecords = 1024;       // frame records of the device image, both kinds together

// The SW_VERSION of these files: the firmware version of the type ("1.115" for type 0, "1.202"
// for type 15, "1.000" for 27 and 34).
QString swVersion(int converterType);

const TableFileSpec &recFramesSpec();
const TableFileSpec &sendFramesSpec();
const TableFileSpec &recInfoSpec();
const TableFileSpec &sendInfoSpec();

// The frame files of one direction: the receive files or the send files.
const TableFileSpec &framesSpec(bool receive);
const TableFileSpec &infoSpec(bool receive);

// The type's pick-list texts.
QString type11Bits();                  // "2.0A (11 bits)"
QString type29Bits();                  // "2.0B (29 bits)"
QString onDataChange();                // "On Data Change"
QString onTimer();                     // "On Timer"
// The Type cell trimmed and upper-cased: 11 for "2.0A (11 BITS)", 29 for "2.0B (29 BITS)",
// 0 for any other text.
int idBits(const QString &typeCell);

// A Dimension text as a data length: 0..8, or -1 when it is not an integer in that range.
int dimension(const QString &text);

struct RecFrames {
    TableFile::ReadResult file;
    QList<CanRecFrameRow> rows;
};
struct SendFrames {
    TableFile::ReadResult file;
    QList<CanSendFrameRow> rows;
};

RecFrames readRecFrames(const QString &path);
SendFrames readSendFrames(const QString &path);
bool writeRecFrames(const QString &path, const QList<CanRecFrameRow> &rows, const QString &swVersion,
                    QString *error = nullptr);
bool writeSendFrames(const QString &path, const QList<CanSendFrameRow> &rows, const QString &swVersion,
                     QString *error = nullptr);

// What an info window shows: every row of the frame file (its Cob_Id and Dimension), all
// positions none, then from the info file the positions B1 up to each frame's Dimension of
// info row n for frame n, as far as both files have rows. A frame whose Dimension is not an
// integer from 0 to 8 is shown with no byte in use; a position that is not an integer is none.
// Both are reported in `problems`, as is a file that cannot be read.
CanInfoLoad loadInfo(const QString &framesPath, const QString &infoPath, bool receive);
// One row per frame in order with all eight positions (65535 for none).
bool writeInfo(const QString &path, bool receive, const QList<CanFrameInfo> &frames, const QString &swVersion,
               QString *error = nullptr);

} // namespace CanFrameFiles
