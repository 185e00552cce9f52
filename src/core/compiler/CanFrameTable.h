#pragma once
#include <QByteArray>
#include <QString>

// The CAN frame table of the device image: one 32-byte record per frame, receive frames first
// (in the order of CAN_Rec_Frames.xml), then send frames (CAN_Send_Frames.xml), at most 1024
// in all. A record holds the identifier (bit 31 set for a 29-bit identifier), the send timer,
// the time-out, the send flags, the data length and, as 16-bit values, the data-area position
// of each of the eight data bytes from the info files (-1 beyond the data length or unmapped).
// The section holds exactly the counted records.
class CanFrameTable {
public:
    static constexpr int RecordSize = 32;
    static constexpr int Capacity = 1024;

    // Reads the four files of the project. `receiveArea` and `sendArea` bound the positions of
    // the receive and send info files. A missing or non-integer Cob_Id, Dimension, TimeOut,
    // Timer_Send or position of a byte in use, a Dimension outside 0..8 and a position outside
    // its area stop the read with a message naming file, row and value.
    bool read(const QString &projectFolder, int receiveArea, int sendArea, QString *error);

    int count() const { return m_count; }
    // The counted records.
    QByteArray bytes() const { return m_bytes.left(m_count * RecordSize); }

    static QByteArray emptyRecord();

private:
    bool readFrames(const QString &projectFolder, bool receive, QString *error);
    bool readInfo(const QString &projectFolder, bool receive, int first, int count, int area, QString *error);

    QByteArray m_bytes = emptyRecord().repeated(Capacity);
    int m_count = 0;
};
