/*
 * Counts frame rows by the element each CAN frame file lists them under.
 */
#include "core/project/CanFrameCounts.h"

#include "core/project/TableRowCount.h"

namespace CanFrameCounts {

int receiveFrames(const QString &path)
{
    return TableRowCount::rows(path, QStringLiteral("Receive_Frames"));
}

int sendFrames(const QString &path)
{
    return TableRowCount::rows(path, QStringLiteral("Send_Frames"));
}

} // namespace CanFrameCounts
