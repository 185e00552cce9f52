/*
 * Writes the 32-byte receive and send records of the J1939 and NMEA 2000 frame table into a buffer
 * that starts out filled with the empty pattern. build walks the laid-out receive rows from the
 * start of the table and the send rows from the first send slot. Each record gets, as its data
 * offset, the running sum of the byte counts of the records before it, so the offsets match the
 * sizes the layout gave. receiveRecord and sendRecord pack the identifier, timers, offsets,
 * multi-packet word and flags. Only a send row can fail, and build then stops with the records
 * already written left in the buffer.
 */
#include "core/compiler/J1939FrameTable.h"

#include "core/compiler/ImageBytes.h"

namespace {

using L = QLatin1StringView;

// Send flags; bit 0 stays set from the reset value of the flags byte.
enum : quint32 {
    SendReset = 0x01,
    MultiFrame = 0x02,
    FastPacket = 0x04,
    OnTimer = 0x10,
    OnDataChange = 0x20,
    OnRequest = 0x40,
};
// Receive flags.
enum : quint32 {
    ReceiveTransport = 0x02,
    ReceiveFastPacket = 0x04,
    ReceiveOnRequest = 0x80,
};

constexpr int kNmeaSingleFastPacket = 233;  // bytes a fast packet carries without the multi-frame flag

// Identifier fields as the device packs them: priority from bit 26, data page from bit 24,
// PGN from bit 8, source address in the low byte; the low 32 bits are kept.
quint32 identifier(qint64 priority, qint64 dataPage, qint64 pgn, qint64 sa)
{
    // The products are taken in qint64 and cut to 32 bits only at the end. Example: priority 6,
    // data page 0, PGN 65262 and SA 0 give 6·2^26 + 65262·256 = 419360256, which is 0x18FEEE00.
    return quint32(priority * (qint64(1) << 26) + dataPage * (qint64(1) << 24) + pgn * 256 + sa);
}

// Receive records always use priority 0 and a zero send timer at +4. Bytes 18–19 and 24–27 keep
// the empty pattern, and bytes 20–23 do too for NMEA rows.
void receiveRecord(QByteArray &b, int at, const CompileTable::Row &row, int offset, int bytes,
                   const J1939FrameTable::Settings &s)
{
    const bool j1939 = s.family == FrameFamily::J1939;
    const qint64 dp = j1939 ? row.intOr(L("DP"), 0) : 0;
    // With peer-to-peer the low byte of the identifier stays 0 whatever "SA" holds.
    const qint64 sa = s.peerToPeer ? 0 : row.intOr(L("SA"), 0);
    ImageBytes::put32(b, at, identifier(0, dp, row.intOr(L("PGN"), 0), sa));
    ImageBytes::put32(b, at + 4, 0);
    ImageBytes::put32(b, at + 8, row.yes(L("Delete")) ? s.deleteTimeOut : 0);
    ImageBytes::put16(b, at + 12, quint32(offset));
    const bool multi = J1939FrameLayout::multiPacket(s.family, row);
    qint32 start = 0;
    // A multi-packet row takes "TP_Start", or 0 when it is not an integer. A single-frame row
    // takes it only when both "TP_Start" and "TP_NByte" are integers, which is the same case in
    // which its byte count is "TP_NByte" rather than 8.
    if (multi) {
        start = row.intOr(L("TP_Start"), 0);
    } else if (const auto st = row.optInt(L("TP_Start")); st && row.optInt(L("TP_NByte"))) {
        start = *st;
    }
    ImageBytes::put16(b, at + 14, quint32(start));
    ImageBytes::put16(b, at + 16, quint32(bytes));
    quint32 flags = 0;
    if (j1939) {
        // The request time is stored whether or not the group is requested.
        ImageBytes::put32(b, at + 20, quint32(row.intOr(L("OnReq_Time"), 0)));
        if (row.text(L("OnRequest")).toUpper() == QLatin1String("Y"))
            flags |= ReceiveOnRequest;
    } else {
        if (row.yes(L("TP")))
            flags |= ReceiveTransport;
        if (row.yes(L("FP")))
            flags |= ReceiveFastPacket;
    }
    ImageBytes::put16(b, at + 28, multi ? 1 : 0);
    ImageBytes::put8(b, at + 30, flags);
}

// Returns false before writing any byte when a required identifier field fails. "DP" is required
// only for J1939; for NMEA the data page stays 0.
bool sendRecord(QByteArray &b, int at, const CompileTable::Row &row, int offset, int bytes,
                const J1939FrameTable::Settings &s, QString *error)
{
    const bool j1939 = s.family == FrameFamily::J1939;
    qint32 priority = 0, dp = 0, pgn = 0, sa = 0;
    if (!row.required(L("Priority"), priority, error) || (j1939 && !row.required(L("DP"), dp, error))
        || !row.required(L("PGN"), pgn, error) || !row.required(L("SA"), sa, error))
        return false;
    ImageBytes::put32(b, at, identifier(priority, dp, pgn, sa));

    quint32 flags = SendReset;
    qint32 timer = 0;
    // Only J1939 rows that carry both "T_Type" and "SendTimer" take this path. NMEA rows always
    // use the three check boxes.
    if (j1939 && row.has(L("T_Type")) && row.has(L("SendTimer"))) {
        // Rows written before the three check boxes: data change, or else on timer.
        if (row.text(L("T_Type")).toUpper() == QLatin1String("ON DATA CHANGE")) {
            flags |= OnDataChange;
        } else {
            flags |= OnTimer;
            timer = row.intOr(L("SendTimer"), 0);
        }
    } else {
        if (row.yes(L("On_Request")))
            flags |= OnRequest;
        if (row.yes(L("On_Data_Change")))
            flags |= OnDataChange;
        if (row.yes(L("On_Timer"))) {
            flags |= OnTimer;
            timer = row.intOr(L("SendTimer"), 0);
        }
    }
    ImageBytes::put32(b, at + 4, quint32(timer));
    ImageBytes::put16(b, at + 12, quint32(offset));
    ImageBytes::put16(b, at + 16, quint32(bytes));

    // A record of 9 bytes or more needs more than one CAN frame. J1939 sets only the word, never a
    // frame flag. For NMEA, "FP" forces the word even at 8 bytes or fewer and adds MultiFrame only
    // above 233 bytes. Example: FP with 100 bytes gives word 1 and flags 0x05 plus any timer
    // flags; without FP, 20 bytes give 0x03.
    bool multi = bytes >= 9;
    if (!j1939) {
        if (row.yes(L("FP"))) {
            flags |= FastPacket;
            multi = true;
            if (bytes > kNmeaSingleFastPacket)
                flags |= MultiFrame;
        } else if (multi) {
            flags |= MultiFrame;
        }
    }
    ImageBytes::put16(b, at + 28, multi ? 1 : 0);
    ImageBytes::put8(b, at + 30, flags);
    return true;
}

} // namespace

// The empty receive record has bytes 0–11 (identifier, timer and time-out) all 0xFF and the
// remaining bytes 0.
QByteArray J1939FrameTable::emptyReceiveRecord()
{
    QByteArray r(RecordSize, '\0');
    r.replace(0, 12, QByteArray(12, char(0xFF)));
    return r;
}

QByteArray J1939FrameTable::emptySendRecord()
{
    // The send pattern differs only in the flags byte at 30, which keeps the reset bit.
    QByteArray r = emptyReceiveRecord();
    r[30] = char(SendReset);
    return r;
}

bool J1939FrameTable::build(const FrameLayout &layout, const Settings &settings, QString *error)
{
    // Offsets restart at 0 for each direction because the receive and send data go to separate
    // PROFINET areas.
    int offset = 0;
    for (int i = 0; i < layout.receiveRows.size(); ++i) {
        receiveRecord(m_bytes, i * RecordSize, layout.receiveRows.at(i), offset, layout.receiveBytes.at(i), settings);
        offset += layout.receiveBytes.at(i);
    }
    offset = 0;
    // Send records start after all MaxRecords receive slots, however many receive rows there are.
    // With 512 slots of 32 bytes, send record 0 sits at byte 16384.
    const int sendBase = FrameLayout::MaxRecords * RecordSize;
    for (int i = 0; i < layout.sendRows.size(); ++i) {
        if (!sendRecord(m_bytes, sendBase + i * RecordSize, layout.sendRows.at(i), offset, layout.sendBytes.at(i),
                        settings, error))
            return false;
        offset += layout.sendBytes.at(i);
    }
    return true;
}
