#pragma once
#include "core/editors/CanopenChecks.h"
#include "gui/editors/TableEditorBase.h"

// "Set Node Guarding": the CANopen nodes the converter guards, with guard time and life time factor.
class TFNodeGuard : public TableEditorBase {
    Q_OBJECT
public:
    TFNodeGuard(Workspace &workspace, int converterType, QWidget *parent = nullptr);

protected:
    CheckFault check(const QList<GridRows::Rows> &rows) const override;
    QString swVersion() const override;
};
