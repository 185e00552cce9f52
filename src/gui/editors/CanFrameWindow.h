#pragma once
#include "gui/editors/TableEditorBase.h"

// The window shared by "Receive Frames" and "Send Frames": one table of 500 CAN frames on the
// table-editor pattern. A row is in use while its Cob-ID cell is not empty, blanks included.
// Saving after rows were inserted or deleted while the info file of the frames exists says
// that the byte mappings follow the frames by position and must be reviewed.
class CanFrameWindow : public TableEditorBase {
    Q_OBJECT
public:
    CanFrameWindow(Workspace &workspace, int converterType, bool receive, QWidget *parent = nullptr);

    void accept() override;

protected:
    CheckFault check(const QList<GridRows::Rows> &rows) const override;
    QString swVersion() const override;
    void showEvent(QShowEvent *event) override;

private:
    QStringList cobIdsToSave() const;

    bool m_receive;
    bool m_rowsMoved = false;
    QStringList m_loadedCobIds;
};
