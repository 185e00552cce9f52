#pragma once
#include <QDialog>
#include <memory>

#include "core/mbus/MBusTypes.h"

class Ipv4AddressEdit;
class MBusClock;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QMenu;
class QPushButton;
class QTimer;
class QTreeWidget;
class QWidget;
class TMBusScanDecode;

// "Scan & Decode": searches the M-Bus line for meters with the scan engine, lists every
// decoded value in a tree with check boxes and writes the ticked meters and values into the
// project's M_Bus.xml. Three states: 1 the options and "Start Scan", 2 the live progress list
// with "Stop Scan" and "Abort Scan", 3 the result tree with "New Scan", "Save Conf." and
// "Export...". The engine's reports reach the window queued from its worker thread.
class TFScanDecode : public QDialog {
    Q_OBJECT
public:
    // `clock`: the engine's clock (wall time when none is given).
    explicit TFScanDecode(QWidget *parent = nullptr, std::shared_ptr<MBusClock> clock = nullptr);
    ~TFScanDecode() override;

    // The file Save Conf. writes and the device code of the converter type (11 or 20).
    void setTarget(int deviceCode, const QString &mbusPath);
    void Set_Lang();

    int scanState() const { return m_state; }
    TMBusScanDecode &engine() const { return *m_engine; }
    QList<TSlave_MBus> meters() const { return m_meters; }
    int cyclicErrors() const { return m_cyclicErrors; }

public slots:
    void Btn_StartScanClick();
    void Btn_StopScanClick();
    void Btn_AbortScanClick();
    void Btn_NewScanClick();
    void Btn_SaveConfClick();
    void Btn_ExportClick();
    void ScanCyclicClick();
    void Btn_COM_ListClick();
    void reject() override;

protected:
    void showEvent(QShowEvent *event) override;

private:
    void setState(int state);
    void T_InScanTimer();
    void onReport(int kind, int value, int found, int scanType);
    void buildTree();
    bool startScan();
    // Asks the engine to abort and waits (at most 3 s) for it to become idle.
    void abortAndWait();

    std::unique_ptr<TMBusScanDecode> m_engine;
    QString m_mbusPath;
    int m_deviceCode = 11;
    int m_state = 1;
    bool m_cyclic = false;
    int m_cyclicErrors = 0;
    QList<TSlave_MBus> m_meters;
    bool m_lastSecondary = false;

    QWidget *m_options;
    QComboBox *CB_ScanBy;
    QComboBox *CB_HardwareType;
    Ipv4AddressEdit *m_ip;
    QWidget *m_comRow;
    QComboBox *CB_ComPort;
    QPushButton *Btn_COM_List;
    QComboBox *CB_MBus_Baud;
    QComboBox *CB_MBus_Parity;
    QCheckBox *CB_Opt_App_Reset;
    QCheckBox *CB_Opt_SND_NKE;
    QLabel *L_Cut_After;
    QLineEdit *E_Opt_Cut_After;
    QLineEdit *E_From;
    QLineEdit *E_To;
    QCheckBox *CB_Opt_Use_Fix_C_Field;
    QComboBox *CB_Opt_Use_Fix_C_Field_Value;
    QCheckBox *CB_Opt_Check_BCD_to_Int;
    QCheckBox *CB_Opt_Enable_Remote_Scan;
    QWidget *m_progress;
    QLabel *L_InProgress;
    QListWidget *LB_AvailableDevice;
    QWidget *m_results;
    QLabel *L_Num_Slave;
    QTreeWidget *VST;
    QLabel *L_Cyclic_Errors;
    QPushButton *Btn_StartScan;
    QPushButton *Btn_StopScan;
    QPushButton *Btn_AbortScan;
    QPushButton *Btn_NewScan;
    QPushButton *Btn_SaveConf;
    QPushButton *Btn_Export;
    QMenu *m_menu;
    QTimer *T_InScan;
};
