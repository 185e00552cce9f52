/*
 * Send-side info window: passes false to CanInfoWindow, where the receive side passes true.
 */
#include "gui/editors/TF_Sen_Info.h"

TF_Sen_Info::TF_Sen_Info(Workspace &workspace, int converterType, QWidget *parent)
    : CanInfoWindow(workspace, converterType, false, parent)
{
    setObjectName(QStringLiteral("TF_Sen_Info"));
}
