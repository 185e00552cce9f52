#pragma once
#include <QDialog>

#include "core/mbus/MBusNetwork.h"

class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

// "New Node ID": the address a pasted node takes. OK checks the range of the chosen address
// and that no node of the network has it with the same addressing kind.
class TFNewIDNode : public QDialog {
    Q_OBJECT
public:
    explicit TFNewIDNode(QWidget *parent = nullptr);

    // Presets the addressing kind and both addresses of the copied node; `nodes` is the network
    // the node will join.
    void preset(const TNodo &copied, const QList<TNodo> &nodes);
    void Set_Lang();

    bool secondary() const;
    qint32 primary() const { return m_primary; }
    qint32 secondaryAddress() const { return m_secondary; }

public slots:
    void Btn_OKClick();

private:
    QList<TNodo> m_nodes;
    qint32 m_primary = 1;
    qint32 m_secondary = 1;
    QLabel *m_text;
    QRadioButton *m_rbPrimary;
    QRadioButton *m_rbSecondary;
    QLineEdit *m_ePrimary;
    QLineEdit *m_eSecondary;
    QPushButton *m_ok;
    QPushButton *m_cancel;
};
