#pragma once
#include "gui/editors/CanInfoWindow.h"

// "Info Send": for each send frame, the byte of the PROFINET (or SNMP) input area each data byte comes from.
class TF_Sen_Info : public CanInfoWindow {
    Q_OBJECT
public:
    TF_Sen_Info(Workspace &workspace, int converterType, QWidget *parent = nullptr);
};
