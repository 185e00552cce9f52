#pragma once
#include "core/editors/CanopenChecks.h"
#include "gui/editors/TableEditorBase.h"

// "Set SDO Server": the objects of the converter's own dictionary that a CANopen master reads
// ("SDO in Read") or writes ("SDO in Write"), mapped byte by byte onto the PROFINET image.
class TFSet_SDO_Server_Access : public TableEditorBase {
    Q_OBJECT
public:
    TFSet_SDO_Server_Access(Workspace &workspace, int converterType, QWidget *parent = nullptr);
    AreaSizes areaSizes() const { return m_sizes; }

protected:
    void prepare() override;
    CheckFault check(const QList<GridRows::Rows> &rows) const override;
    QString swVersion() const override;

private:
    AreaSizes m_sizes;
};
