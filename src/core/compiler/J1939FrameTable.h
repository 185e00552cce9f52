#pragma once
#include <QByteArray>
#include <QString>

#include "core/compiler/J1939FrameLayout.h"

// The frame table of the J1939 and NMEA 2000 types: 512 receive records, then 512 send
// records, 32 bytes each (32768 bytes). A record holds the CAN identifier, the send timer, the
// delete time-out, the position and length of its data in the PROFINET image, the start byte
// within the parameter group, the on-request time, the multi-packet word and the flags.
// Records beyond the rows keep the empty pattern.
class J1939FrameTable {
public:
    static constexpr int RecordSize = 32;
    static constexpr int Size = 2 * FrameLayout::MaxRecords * RecordSize;

    struct Settings {
        FrameFamily family = FrameFamily::J1939;
        bool peerToPeer = false;        // receive identifiers leave out the source address
        quint32 deleteTimeOut = 0;      // ms, stored in receive records whose "Delete" is "Y"
    };

    // Fills the records of the laid-out rows. A send row whose "Priority", "DP" (J1939), "PGN"
    // or "SA" is missing or not an integer stops it with a message naming file, row and value.
    bool build(const FrameLayout &layout, const Settings &settings, QString *error);

    QByteArray bytes() const { return m_bytes; }

    static QByteArray emptyReceiveRecord();
    static QByteArray emptySendRecord();

private:
    QByteArray m_bytes = emptyReceiveRecord().repeated(FrameLayout::MaxRecords)
                         + emptySendRecord().repeated(FrameLayout::MaxRecords);
};
