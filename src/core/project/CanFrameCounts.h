#pragma once
#include <QString>

// How many frames the CAN frame files hold: the rows under "Receive_Frames" of
// CAN_Rec_Frames.xml and under "Send_Frames" of CAN_Send_Frames.xml. A missing or unreadable
// file holds none.
namespace CanFrameCounts {

int receiveFrames(const QString &canRecFramesPath);
int sendFrames(const QString &canSendFramesPath);

} // namespace CanFrameCounts
