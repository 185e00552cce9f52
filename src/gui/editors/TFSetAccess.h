#pragma once
#include "gui/editors/ModbusAccessWindow.h"

class QPushButton;

// "Set Modbus Access": the read and write requests of the serial Modbus master types. Every
// row is numbered and starts enabled; the Position pick lists follow the project's area sizes
// and the Format SNMP column the type and its SNMP map type (Hide_Columns), both read at every
// opening. Rows are copied and pasted through the program's row clipboard, and the active
// table is exported to or imported from a CSV file of its visible columns.
class TFSetAccess : public ModbusAccessWindow {
    Q_OBJECT
public:
    TFSetAccess(Workspace &workspace, int converterType, QWidget *parent = nullptr);

    // Fills the active table from a CSV file (one undo step); nothing is written until OK.
    // False with the message shown when the file is refused (the table is unchanged).
    bool importCsv(const QString &path);

public slots:
    void Btn_Import_CSVClick();

protected:
    CheckFault check(const QList<GridRows::Rows> &rows) const override;
    QString swVersion() const override;
    bool save(const QString &path, const QList<GridRows::Rows> &rows, QString *error) override;

private:
    QPushButton *m_import = nullptr;
};
