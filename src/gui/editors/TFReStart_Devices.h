#pragma once
#include "core/editors/CanopenChecks.h"
#include "gui/editors/TableEditorBase.h"

// "ReStart Devices": for each CANopen node ID 1..127, whether the converter restarts it. A fixed
// list: no row moves, no data check; OK always saves all 127 rows.
class TFReStart_Devices : public TableEditorBase {
    Q_OBJECT
public:
    TFReStart_Devices(Workspace &workspace, int converterType, QWidget *parent = nullptr);

public slots:
    // "Select All" sets every node to "Y", "Clear All" to "N".
    void Select_Clear_All_Click();

protected:
    QString swVersion() const override;
    void applyOwnLanguage() override;

private:
    QPushButton *m_selectAll;
    QPushButton *m_clearAll;
};
