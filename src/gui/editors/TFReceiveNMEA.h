#pragma once
#include "gui/editors/J1939FrameWindow.h"

// "Receive NMEA": the NMEA 2000 parameter groups the converter takes from the bus, and which
// of their bytes it keeps.
class TFReceiveNMEA : public J1939FrameWindow {
    Q_OBJECT
public:
    TFReceiveNMEA(Workspace &workspace, int converterType, QWidget *parent = nullptr);
};
