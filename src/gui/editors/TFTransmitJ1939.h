#pragma once
#include "gui/editors/J1939FrameWindow.h"

// "Send Frames": the J1939 parameter groups the converter sends.
class TFTransmitJ1939 : public J1939FrameWindow {
    Q_OBJECT
public:
    TFTransmitJ1939(Workspace &workspace, int converterType, QWidget *parent = nullptr);
};
