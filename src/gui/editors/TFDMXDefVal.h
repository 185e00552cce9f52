#pragma once
#include "gui/editors/TableEditorBase.h"

// "DMX Default Value": the value each DMX channel outputs until the other side supplies data,
// one row per channel (the number of channels is the project's "PROFINET_NB_IN", 512 when it
// is missing or out of range). A fixed list: no row is inserted or deleted, OK checks and
// saves every row.
class TFDMXDefVal : public TableEditorBase {
    Q_OBJECT
public:
    TFDMXDefVal(Workspace &workspace, int converterType, QWidget *parent = nullptr);

protected:
    void prepare() override;
    CheckFault check(const QList<GridRows::Rows> &rowsInUse) const override;
    QString swVersion() const override;
};
