#pragma once
#include <QDialog>
#include <QHostAddress>

#include "core/update/AdvancedFunctions.h"

class QComboBox;
class Ipv4AddressEdit;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableWidget;
class QTabWidget;
class QTimer;
class QUdpSocket;
class Workspace;

// "Advance Functions": the direct commands of a running PROFINET / Modbus master converter.
// Showing the window takes UDP port 5000, fills the device address from the project and the
// poll descriptions from its access list; each button sends one datagram to port 5000 of the
// address typed. Answers are taken only from that address and port 5000, on this (the user
// interface) thread; a read without an answer within two seconds says so. Closing the
// window gives the port back.
class TFAdvanceFunctions : public QDialog {
    Q_OBJECT
public:
    TFAdvanceFunctions(Workspace &workspace, int converterType, QWidget *parent = nullptr);

    void Set_Lang();
    // The local address the port is taken on (any address unless set, for tests).
    void setBindAddress(const QHostAddress &address) { m_bind = address; }
    AdvancedFunctions::Pending lastCommand() const { return m_pending; }
    bool bound() const;

public slots:
    void Btn_Read_StatusClick();
    void Btn_Write_StatusClick();
    void Btn_CopyClick();
    void Btn_Read_ErrorsClick();
    void Btn_Read_Status_Transparent_ModeClick();
    void Btn_Write_Status_Transparent_ModeClick();
    void Btn_B5_WriteClick();
    void Btn_B6_WriteClick();

protected:
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;

private:
    void FormShow();
    void send(const QByteArray &datagram);
    void readAnswers();
    void apply(const AdvancedFunctions::Answer &answer);
    void setSendEnabled(bool enabled);

    Workspace &m_workspace;
    int m_type;
    QHostAddress m_bind = QHostAddress::Any;
    AdvancedFunctions::Pending m_pending = AdvancedFunctions::Pending::None;
    QByteArray m_sent;    // the last request sent: heard back, it is no answer
    QUdpSocket *m_socket;
    QTimer *m_timeout;

    QLabel *m_swCode, *m_swDesc;
    Ipv4AddressEdit *m_ip;
    QTabWidget *m_tabs;
    QTableWidget *m_status, *m_errors;
    QPushButton *m_readStatus, *m_writeStatus, *m_copy, *m_readErrors, *m_readTransparent, *m_writeTransparent,
        *m_b5, *m_b6, *m_exit;
    QLabel *m_transparentLabel, *m_readTransparentCaption, *m_writeTransparentCaption, *m_b5Caption, *m_b6Caption;
    QComboBox *m_transparentChoice, *m_b5Choice, *m_b6Choice;
    QLineEdit *m_b5Slave, *m_b6Poll;
};
