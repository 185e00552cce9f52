/*
 * Receive-side info window: passes true to CanInfoWindow, where the send side passes false.
 */
#include "gui/editors/TF_Rec_Info.h"

TF_Rec_Info::TF_Rec_Info(Workspace &workspace, int converterType, QWidget *parent)
    : CanInfoWindow(workspace, converterType, true, parent)
{
    setObjectName(QStringLiteral("TF_Rec_Info"));
}
