/*
 * Reads a J1939 or NMEA 2000 project's receive and send frame files into a FrameLayout. For each
 * file it keeps the first MaxRecords rows, each row's data byte count and their total. read lays
 * out the receive file first and the send file only if that succeeded. The family selects the file
 * names, the byte budget and which counting rule of J1939Files applies.
 */
#include "core/compiler/J1939FrameLayout.h"

#include "core/editors/J1939Files.h"

namespace {

const QLatin1StringView kNByte("TP_NByte");

// The rows of one file, at most MaxRecords, with their byte counts and total.
bool layOut(const CompileTable &table, FrameFamily family, bool receive, QList<CompileTable::Row> *rows,
            QList<int> *bytes, int *total, QString *error)
{
    const QString file = receive ? J1939FrameLayout::receiveFile(family) : J1939FrameLayout::sendFile(family);
    // error is written without a null check, so callers must pass a message pointer.
    if (table.unreadable()) {
        *error = table.error();
        return false;
    }
    *rows = table.rootRows().mid(0, FrameLayout::MaxRecords);
    bytes->reserve(rows->size());
    const int budget = J1939FrameLayout::budget(family);
    // The sum is kept in 64 bits so that many large rows cannot overflow before the budget check.
    qint64 sum = 0;
    for (const CompileTable::Row &row : std::as_const(*rows)) {
        const qint64 n = receive ? J1939FrameLayout::receiveBytes(family, row) : J1939FrameLayout::sendBytes(row);
        if (n < 0) {
            *error = QStringLiteral("%1: the number of data bytes \"TP_NByte\" is negative (%2).").arg(row.where()).arg(n);
            return false;
        }
        sum += n;
        bytes->append(int(n));
    }
    // The budget applies to the whole file: J1939 rows totalling 1500 bytes exceed 1438 and fail.
    // A negative row fails earlier, inside the loop.
    if (sum > budget) {
        *error = QStringLiteral("The file %1 holds %2 data bytes; the device takes at most %3.").arg(file).arg(sum).arg(budget);
        return false;
    }
    *total = int(sum);
    return true;
}

} // namespace

namespace J1939FrameLayout {

QString receiveFile(FrameFamily family)
{
    return family == FrameFamily::J1939 ? QStringLiteral("J1939_Rec_Frames.xml") : QStringLiteral("NMEA_Rec_Frames.xml");
}

QString sendFile(FrameFamily family)
{
    return family == FrameFamily::J1939 ? QStringLiteral("J1939_Send_Frames.xml")
                                        : QStringLiteral("NMEA_Send_Frames.xml");
}

int budget(FrameFamily family)
{
    // J1939 files may hold 1438 data bytes and NMEA 2000 files 512.
    return family == FrameFamily::J1939 ? 1438 : 512;
}

bool multiPacket(FrameFamily family, const CompileTable::Row &row)
{
    return J1939Files::multiPacket(family == FrameFamily::Nmea2000, row.text(QLatin1StringView("TP")),
                                   row.text(QLatin1StringView("FP")));
}

qint64 receiveBytes(FrameFamily family, const CompileTable::Row &row)
{
    return J1939Files::receiveBytes(family == FrameFamily::Nmea2000, row.text(QLatin1StringView("TP")),
                                    row.text(QLatin1StringView("FP")), row.text(QLatin1StringView("TP_Start")),
                                    row.text(kNByte));
}

qint64 sendBytes(const CompileTable::Row &row)
{
    return J1939Files::sendBytes(row.text(kNByte));
}

bool read(FrameFamily family, const QString &projectFolder, FrameLayout *layout, QString *error)
{
    *layout = FrameLayout();
    // The && stops at the first failure. After a send-file failure, the receive fields are already
    // filled.
    return layOut(CompileTable::read(projectFolder, receiveFile(family)), family, true, &layout->receiveRows,
                  &layout->receiveBytes, &layout->receiveTotal, error)
        && layOut(CompileTable::read(projectFolder, sendFile(family)), family, false, &layout->sendRows,
                  &layout->sendBytes, &layout->sendTotal, error);
}

} // namespace J1939FrameLayout
