/*
 * Constructs the receive-frame CAN window, passing true to CanFrameWindow and setting the object
 * name.
 */
#include "gui/editors/TFCAN_Rec_Frames.h"

TFCAN_Rec_Frames::TFCAN_Rec_Frames(Workspace &workspace, int converterType, QWidget *parent)
    : CanFrameWindow(workspace, converterType, true, parent)
{
    setObjectName(QStringLiteral("TFCAN_Rec_Frames"));
}
