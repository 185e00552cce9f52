#pragma once
#include "gui/editors/J1939FrameWindow.h"

// "Receive Frames": the J1939 parameter groups the converter takes from the bus, and which
// of their bytes it keeps.
class TFReceiveJ1939 : public J1939FrameWindow {
    Q_OBJECT
public:
    TFReceiveJ1939(Workspace &workspace, int converterType, QWidget *parent = nullptr);
};
