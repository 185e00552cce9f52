#pragma once
#include "core/editors/CanopenChecks.h"
#include "gui/editors/TableEditorBase.h"

// "Set PDO Access": the process data objects received from ("Receive PDO") and transmitted to
// ("Transmit PDO") the CANopen network, each data byte placed in the PROFINET image.
class TFSet_PDO_Access : public TableEditorBase {
    Q_OBJECT
public:
    TFSet_PDO_Access(Workspace &workspace, int converterType, QWidget *parent = nullptr);
    AreaSizes areaSizes() const { return m_sizes; }

protected:
    void prepare() override;
    CheckFault check(const QList<GridRows::Rows> &rows) const override;
    QString swVersion() const override;

private:
    AreaSizes m_sizes;
};
