#pragma once
#include "core/editors/DeviceNetFiles.h"
#include "gui/editors/TableEditorBase.h"

// "DeviceNet Network": the slaves the DeviceNet master polls, with their input and output sizes
// and whether a fault on either network resets them.
class TFDNet : public TableEditorBase {
    Q_OBJECT
public:
    TFDNet(Workspace &workspace, int converterType, QWidget *parent = nullptr);

    // Closes after OK saved; first says when rows moved while the offsets file exists, since
    // the offsets follow the slaves by position.
    void accept() override;

protected:
    void prepare() override;
    CheckFault check(const QList<GridRows::Rows> &rows) const override;
    QString swVersion() const override;

private:
    QList<DNetNetRow> m_loaded;    // the rows of the file as the window was shown
};
