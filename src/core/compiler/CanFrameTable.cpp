/*
 * Builds the CAN frame table in a buffer of 1024 empty records. `read` fills it in a fixed order:
 * receive frames, then the receive info file's positions for those records, then the send frames
 * and their info. `m_count` is the shared cursor. Each `readInfo` call gets the first index and
 * the number of records that the `readFrames` call before it appended, so info rows are matched to
 * frames by row order. `readInfo` reads back the data length that `readFrames` stored at byte 14
 * to learn how many positions each row must give.
 */
#include "core/compiler/CanFrameTable.h"

#include "core/compiler/CompileTable.h"
#include "core/compiler/ImageBytes.h"
#include "core/editors/CanFrameFiles.h"

namespace {

// The attribute names of the eight data-byte positions, indexed by byte number 0..7.
const QLatin1StringView kPosition[8] = {
    QLatin1StringView("B1"), QLatin1StringView("B2"), QLatin1StringView("B3"), QLatin1StringView("B4"),
    QLatin1StringView("B5"), QLatin1StringView("B6"), QLatin1StringView("B7"), QLatin1StringView("B8")};

// Returns true only for a file that could not be read, and copies that file's message when `error`
// is not null.
bool unreadable(const CompileTable &file, QString *error)
{
    if (!file.unreadable())
        return false;
    if (error)
        *error = file.error();
    return true;
}

} // namespace

QByteArray CanFrameTable::emptyRecord()
{
    // Bytes 16..31 are 0xFF, so each of the eight 16-bit position slots reads 0xFFFF (none) until
    // `readInfo` writes it.
    QByteArray r(RecordSize, '\0');
    std::fill(r.data() + 16, r.data() + RecordSize, char(0xFF));
    return r;
}

bool CanFrameTable::read(const QString &projectFolder, int receiveArea, int sendArea, QString *error)
{
    const int firstReceive = m_count;
    if (!readFrames(projectFolder, true, error))
        return false;
    // The count is the number of receive frames just appended, which can be fewer than the file's
    // rows when the capacity is reached.
    if (!readInfo(projectFolder, true, firstReceive, m_count - firstReceive, receiveArea, error))
        return false;
    const int firstSend = m_count;
    if (!readFrames(projectFolder, false, error))
        return false;
    return readInfo(projectFolder, false, firstSend, m_count - firstSend, sendArea, error);
}

bool CanFrameTable::readFrames(const QString &projectFolder, bool receive, QString *error)
{
    const TableFileSpec &spec = CanFrameFiles::framesSpec(receive);
    const CompileTable file = CompileTable::read(projectFolder, spec.fileName);
    if (unreadable(file, error))
        return false;
    // Only the rows of the frames file's first section are read.
    for (const CompileTable::Row &row : file.section(spec.sections.first().element)) {
        // Rows past 1024 records are dropped without a message. Because receive frames come first,
        // a full receive file leaves no room for any send frame.
        if (m_count >= Capacity)
            break;
        qint64 cobId = 0;
        qint32 dimension = 0, time = 0;
        if (!row.required64(QLatin1StringView("Cob_Id"), cobId, error)
            || !row.required(QLatin1StringView("Dimension"), dimension, error)
            || !row.required(receive ? QLatin1StringView("TimeOut") : QLatin1StringView("Timer_Send"), time, error))
            return false;
        // The row fails before `m_count` grows, so a bad frame is never counted.
        if (dimension < 0 || dimension > 8) {
            if (error)
                *error = row.where() + QStringLiteral(": the Dimension %1 is not a data length from 0 to 8.").arg(dimension);
            return false;
        }
        // Cob_Id keeps its low 32 bits. A 29-bit type also sets bit 31, so 0x18FF0001 is stored as
        // 0x98FF0001.
        quint32 id = quint32(cobId);
        if (CanFrameFiles::idBits(row.text(QLatin1StringView("Type"))) == 29)
            id |= 0x80000000u;
        const int at = m_count * RecordSize;
        ImageBytes::put32(m_bytes, at, id);
        if (receive) {
            // Receive records keep the time-out at byte 8, while send records keep the timer at
            // byte 4.
            ImageBytes::put32(m_bytes, at + 8, quint32(time));
        } else {
            // "ON DATA CHANGE" is matched in any letter case, and it stores a timer of 0.
            const bool onChange =
                row.text(QLatin1StringView("Send_Type")).toUpper() == QLatin1String("ON DATA CHANGE");
            ImageBytes::put32(m_bytes, at + 4, onChange ? 0u : quint32(time));
            // A file without "RTR" holds data frames.
            const bool rtr = row.text(QLatin1StringView("RTR")).toUpper() == QLatin1String("Y");
            // Byte 13 holds 0x11 for a remote frame and 0x01 for a data frame; receive records
            // leave it at 0.
            ImageBytes::put8(m_bytes, at + 13, rtr ? 0x11u : 0x01u);
        }
        ImageBytes::put8(m_bytes, at + 14, quint32(dimension));
        ++m_count;
    }
    return true;
}

bool CanFrameTable::readInfo(const QString &projectFolder, bool receive, int first, int count, int area,
                             QString *error)
{
    const TableFileSpec &spec = CanFrameFiles::infoSpec(receive);
    const CompileTable file = CompileTable::read(projectFolder, spec.fileName);
    if (unreadable(file, error))
        return false;
    const QList<CompileTable::Row> rows = file.rootRows();
    // Info rows beyond the frames are ignored, and frames without an info row keep every position
    // at 0xFFFF.
    const int n = qMin(int(rows.size()), count);
    for (int i = 0; i < n; ++i) {
        const CompileTable::Row &row = rows.at(i);
        const int at = (first + i) * RecordSize;
        const int dimension = ImageBytes::get8(m_bytes, at + 14);
        // Only the bytes within the data length need a position; the slots past it stay 0xFFFF.
        for (int k = 0; k < dimension; ++k) {
            qint32 position = 0;
            if (!row.required(kPosition[k], position, error))
                return false;
            // 65535 is "none", stored as -1; anything else must lie inside the data area, or the
            // device would place the byte outside it.
            if (position != 65535 && (position < 0 || position >= area)) {
                // An area of no byte has no first and last position to show.
                const QString positions = area > 0 ? QStringLiteral("0 to %1, or 65535 for none").arg(area - 1)
                                                   : QStringLiteral("only 65535 for none");
                // The frame is shown by its identifier with bit 31 masked off, in upper-case
                // hexadecimal, so a 29-bit 0x98FF0001 shows as 0x18FF0001.
                if (error)
                    *error = row.where()
                             + QStringLiteral(": byte %1 of the frame %2 goes to %3, outside the data area of %4 bytes "
                                              "(%5).")
                                   .arg(k + 1)
                                   .arg(QStringLiteral("0x") + QString::number(ImageBytes::get32(m_bytes, at) & 0x7FFFFFFFu, 16).toUpper())
                                   .arg(position)
                                   .arg(qMax(area, 0))
                                   .arg(positions);
                return false;
            }
            // Byte k's position goes to offset 16+2k, so byte 3 (k = 2) lands at offset 20.
            ImageBytes::put16(m_bytes, at + 16 + 2 * k, position == 65535 ? 0xFFFFu : quint32(position));
        }
    }
    return true;
}
