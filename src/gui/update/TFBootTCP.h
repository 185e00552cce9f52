#pragma once
#include <QDialog>

class Ipv4AddressEdit;
class QCheckBox;
class QFrame;
class QLabel;
class QLineEdit;
class QProgressDialog;
class QPushButton;
class PingTest;
class UpdaterLaunch;
class Workspace;

// "Update Device": asks for the converter's IP address, tests it with an ICMP echo, offers
// what to write and hands over to the updater.
class TFBootTCP : public QDialog {
    Q_OBJECT
public:
    TFBootTCP(Workspace &workspace, int type, QWidget *parent = nullptr);
    ~TFBootTCP() override;

    void Set_Lang();

    // Test seams: shorter limits for the echo test and the wait for the updater.
    PingTest &pingTest() { return *m_ping; }
    UpdaterLaunch &launcher() { return *m_launch; }
    bool Esegui_Ping() const { return m_eseguiPing; }

protected:
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;

private:
    QString joinedAddress() const;
    void showAddressPage(bool addressPage);
    void onPing();
    void onPingFinished(int result);
    void onAddressEdited();
    void onNext();
    void onUpdate();
    void onUpdateFinished();

    Workspace &m_workspace;
    int m_type;
    QFrame *m_title;
    QLabel *m_swCode;
    QLabel *m_swDesc;
    QLabel *m_ipLabel;
    Ipv4AddressEdit *m_ip;
    QLabel *m_pingLabel;
    QPushButton *m_pingButton;
    QLabel *m_pingResult;
    QLabel *m_options;
    QCheckBox *m_firmware;
    QCheckBox *m_readFirmware;
    QCheckBox *m_project;
    QCheckBox *m_readProject;
    QPushButton *m_cancel;
    QPushButton *m_next;
    QPushButton *m_update;
    QProgressDialog *m_progress = nullptr;
    PingTest *m_ping;
    UpdaterLaunch *m_launch;
    bool m_eseguiPing = false;
    QString m_testedAddress;   // the address that answered the last successful test
};
