#pragma once
#include <QDialog>

#include "core/mbus/MBusNetwork.h"
#include "core/mbus/MBusTrapList.h"

class QLabel;
class QPushButton;
class QTableWidget;

// The trap list of the M-Bus SNMP agent with the fixed map: one row per published value of
// the network, filled by the M-Bus editor and read back by it after OK. OK checks every row
// (community name, time with On Timer, description, IP address) and that the descriptions
// differ; the window writes no file. Double-clicking an On Timer cell toggles it; with the
// Enter preference, Enter moves to the next field as in every table.
class TFSNMP_Trap_Access_MBus : public QDialog {
    Q_OBJECT
public:
    explicit TFSNMP_Trap_Access_MBus(QWidget *parent = nullptr);

    void Set_Lang();
    // Empties the table and fills it with the rows of the network.
    void fill(const QList<TNodo> &nodes);
    // The rows as edited.
    QList<MBusTrapList::Row> rows() const;
    // The edited SNMP settings into the nodes and variables the rows name.
    void writeBack(QList<TNodo> &nodes) const;
    QTableWidget *table() const { return m_table; }
    // The "Jump into next field in the tables by pressing the Enter Key" preference.
    void setEnterJumps(bool on) { m_enterJumps = on; }

public slots:
    void Btn_OKClick();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void jumpFromCurrent();

    bool m_enterJumps = false;
    QLabel *m_title;
    QTableWidget *m_table;
    QPushButton *m_ok;
    QPushButton *m_cancel;
};
