#pragma once
#include "core/editors/CanopenChecks.h"
#include "gui/editors/TableEditorBase.h"

// "Set SDO Client": the objects the converter reads from ("SDO Read") or writes to
// ("SDO Write") other CANopen devices, with the polling period and the PROFINET bytes.
class TFSet_SDO_Client_Access : public TableEditorBase {
    Q_OBJECT
public:
    TFSet_SDO_Client_Access(Workspace &workspace, int converterType, QWidget *parent = nullptr);
    AreaSizes areaSizes() const { return m_sizes; }

protected:
    void prepare() override;
    CheckFault check(const QList<GridRows::Rows> &rows) const override;
    QString swVersion() const override;

private:
    AreaSizes m_sizes;
};
