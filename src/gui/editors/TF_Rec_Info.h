#pragma once
#include "gui/editors/CanInfoWindow.h"

// "Info Receive": for each receive frame, the byte of the PROFINET (or SNMP) output area each data byte goes to.
class TF_Rec_Info : public CanInfoWindow {
    Q_OBJECT
public:
    TF_Rec_Info(Workspace &workspace, int converterType, QWidget *parent = nullptr);
};
