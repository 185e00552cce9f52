#pragma once
#include "core/editors/SnmpTrapFile.h"
#include "gui/editors/TableEditorBase.h"

// "Set SNMP Access": the SNMP trap lists of the SNMP agent types. "SNMP Read" holds the values
// read from the data area and sent as traps, "SNMP Write" the values written into it. The N
// column numbers the enabled rows only; the On CMD and Conversion columns and the write tab
// follow the converter type and its map type (Hide_Columns, on every opening).
class TFSNMP_Trap_Access : public TableEditorBase {
    Q_OBJECT
public:
    TFSNMP_Trap_Access(Workspace &workspace, int converterType, QWidget *parent = nullptr);

    // Applies the column visibility of the type and the project's map type.
    void Hide_Columns();
    bool conversionShown() const { return m_conversionShown; }

protected:
    void prepare() override;
    CheckFault check(const QList<GridRows::Rows> &rows) const override;
    QString swVersion() const override;
    void applyOwnLanguage() override;
    bool save(const QString &path, const QList<GridRows::Rows> &rows, QString *error) override;
    void afterLoad() override;

private:
    SnmpTrapTables tables(const QList<GridRows::Rows> &rows) const;
    void renumber(int table);

    SnmpTrapTraits m_traits;
    bool m_conversionShown = false;
};
