#pragma once
#include "gui/editors/ModbusAccessWindow.h"

// "Set Modbus TCP Master Access": the read and write requests of the Modbus TCP master types,
// each naming its server by IP address and port. No row copy, paste or CSV export.
class TFModbus_TCP_Master_Set_Access : public ModbusAccessWindow {
    Q_OBJECT
public:
    TFModbus_TCP_Master_Set_Access(Workspace &workspace, int converterType, QWidget *parent = nullptr);

protected:
    CheckFault check(const QList<GridRows::Rows> &rows) const override;
    QString swVersion() const override;
    bool save(const QString &path, const QList<GridRows::Rows> &rows, QString *error) override;
};
