/*
 * Compiles and writes the bank files for the workspace's converter type and project folder. A
 * non-empty error text is shown and stops the step; otherwise the window runs modally.
 */
#include "gui/update/UpdateDeviceStep.h"

#include "core/shell/Workspace.h"
#include "core/update/DeviceImage.h"
#include "gui/shell/MessageBox.h"
#include "gui/update/TFBootTCP.h"

bool Update_Device(QWidget *parent, Workspace &workspace, TFBootTCP &window)
{
    const QString error = DeviceImage::compileAndWrite(workspace.converterType(), workspace.projectFolder());
    if (!error.isEmpty()) {
        MessageBox::error(parent, error);
        return false;
    }
    window.exec();
    return true;
}
