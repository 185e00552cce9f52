#pragma once

class QWidget;
class TFBootTCP;
class Workspace;

// "Update Device" of the main window: compiles the active project, writes its bank files
// and opens the Update Device window modally. When the compile stops or a bank file cannot
// be written, the message is shown and the window does not open. Returns true when the
// window was opened.
bool Update_Device(QWidget *parent, Workspace &workspace, TFBootTCP &window);
