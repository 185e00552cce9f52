#pragma once
#include "core/editors/AreaSizes.h"
#include "core/editors/ModbusMasterFiles.h"
#include "gui/editors/TableEditorBase.h"

class QPushButton;

// "Set Modbus Access": the read and write requests of the serial Modbus master types. Every
// row is numbered and starts enabled; the Position pick lists follow the project's area sizes
// and the Format SNMP column the type and its SNMP map type (Hide_Columns), both read at every
// opening. Rows are copied and pasted through the program's row clipboard, and the active
// table is exported to or imported from a CSV file of its visible columns.
class TFSetAccess : public TableEditorBase {
    Q_OBJECT
public:
    TFSetAccess(Workspace &workspace, int converterType, QWidget *parent = nullptr);

    void Hide_Columns();
    bool formatShown() const { return m_formatShown; }
    AreaSizes areas() const { return m_areas; }

    // Fills the active table from a CSV file (one undo step); nothing is written until OK.
    // False with the message shown when the file is refused (the table is unchanged).
    bool importCsv(const QString &path);

public slots:
    void Btn_Import_CSVClick();

protected:
    void prepare() override;
    CheckFault check(const QList<GridRows::Rows> &rows) const override;
    QString swVersion() const override;
    bool save(const QString &path, const QList<GridRows::Rows> &rows, QString *error) override;

private:
    AreaSizes m_areas{ModbusMasterFiles::DefaultArea, ModbusMasterFiles::DefaultArea};
    bool m_formatShown = false;
    QPushButton *m_import = nullptr;
};
