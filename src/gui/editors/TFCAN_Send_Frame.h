#pragma once
#include "gui/editors/CanFrameWindow.h"

// "Send Frames": the CAN frames that the converter sends.
class TFCAN_Send_Frame : public CanFrameWindow {
    Q_OBJECT
public:
    TFCAN_Send_Frame(Workspace &workspace, int converterType, QWidget *parent = nullptr);
};
