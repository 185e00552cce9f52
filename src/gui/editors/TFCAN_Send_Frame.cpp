/*
 * Constructs the send-frame CAN window, passing false to CanFrameWindow and setting the object
 * name.
 */
#include "gui/editors/TFCAN_Send_Frame.h"

TFCAN_Send_Frame::TFCAN_Send_Frame(Workspace &workspace, int converterType, QWidget *parent)
    : CanFrameWindow(workspace, converterType, false, parent)
{
    setObjectName(QStringLiteral("TFCAN_Send_Frame"));
}
