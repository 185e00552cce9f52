#pragma once
#include "gui/editors/CanFrameWindow.h"

// "Receive Frames": the CAN frames that the converter accepts from the bus.
class TFCAN_Rec_Frames : public CanFrameWindow {
    Q_OBJECT
public:
    TFCAN_Rec_Frames(Workspace &workspace, int converterType, QWidget *parent = nullptr);
};
