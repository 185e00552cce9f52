#pragma once
#include "gui/editors/J1939FrameWindow.h"

// "Send NMEA": the NMEA 2000 parameter groups the converter sends.
class TFTransmitNMEA : public J1939FrameWindow {
    Q_OBJECT
public:
    TFTransmitNMEA(Workspace &workspace, int converterType, QWidget *parent = nullptr);
};
