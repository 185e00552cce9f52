/*
 * A modal dialog that drives a TMBusScanDecode engine through three screens. State 1 shows the
 * options, state 2 shows a running scan with a live list of probed addresses, and state 3 shows a
 * checkable tree of the meters found; setState shows only the widgets of the current screen.
 * startThread in the constructor and stopThread in the destructor bracket the engine's life. The
 * engine's scanReport signal is queued to onReport for the live list. T_InScan polls every 50 ms,
 * and once inScan turns false it reads result() and foundMeters() to move to the results or back
 * to the options. From the results, the ticked meters and values can be saved to the M-Bus file
 * set by setTarget or exported as JSON or CSV.
 */
#include "gui/mbus/TFScanDecode.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDeadlineTimer>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QSerialPortInfo>
#include <QThread>
#include <QTimer>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "core/mbus/MBusDecoder.h"
#include "core/mbus/MBusScanSave.h"
#include "core/mbus/TMBusScanDecode.h"
#include "core/shell/AtomicFile.h"
#include "core/shell/IntegerRule.h"
#include "core/shell/LanguageIndex.h"
#include "core/shell/LanguageTable.h"
#include "gui/shell/Buttons.h"
#include "gui/shell/Caption.h"
#include "gui/shell/FileDialogs.h"
#include "gui/shell/Ipv4AddressEdit.h"
#include "gui/shell/LanguageRegistry.h"
#include "gui/shell/MessageBox.h"

namespace L = LangIndex::ScanDecode;

namespace {

// How long, in milliseconds, abortAndWait keeps polling for the engine to leave its scan after
// Abort_Scan before it gives up.
constexpr int CloseWaitMs = 3000;
// The meter count a cyclic scan expects each round. Any other count adds one to the cyclic error
// counter.
constexpr int CyclicMeters = 30;

// Masks to the low byte and pads to two upper-case hex digits, so 10 gives "0A" and -1 gives "FF".
QString hex2(int v)
{
    return QStringLiteral("%1").arg(v & 0xFF, 2, 16, QLatin1Char('0')).toUpper();
}

// Creates a checkable item that starts ticked. With a null parent the caller must add it as a
// top-level item itself.
QTreeWidgetItem *ticked(QTreeWidgetItem *parent, const QString &text)
{
    auto *item = new QTreeWidgetItem(parent, {text});
    item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
    item->setCheckState(0, Qt::Checked);
    return item;
}

} // namespace

TFScanDecode::TFScanDecode(QWidget *parent, std::shared_ptr<MBusClock> clock)
    : QDialog(parent)
    , m_engine(std::make_unique<TMBusScanDecode>(std::move(clock)))
{
    setObjectName(QStringLiteral("TFScanDecode"));
    setModal(true);
    resize(760, 600);
    auto *layout = new QVBoxLayout(this);

    m_options = new QWidget(this);
    m_options->setObjectName(QStringLiteral("P_Options"));
    auto *form = new QFormLayout(m_options);
    auto combo = [this](const char *name, const QStringList &items, QWidget *owner) {
        auto *c = new QComboBox(owner);
        c->setObjectName(QLatin1String(name));
        c->addItems(items);
        return c;
    };
    auto check = [](const char *name, QWidget *owner) {
        auto *c = new QCheckBox(owner);
        c->setObjectName(QLatin1String(name));
        return c;
    };
    auto edit = [](const char *name, const QString &text, QWidget *owner) {
        auto *e = new QLineEdit(text, owner);
        e->setObjectName(QLatin1String(name));
        return e;
    };
    // Two empty entries keep the indexes fixed while Set_Lang supplies the texts. For Scan By, 0
    // is primary and 1 is secondary. For Hardware, 0 is Ethernet and 1 is serial.
    CB_ScanBy = combo("CB_ScanBy", {QString(), QString()}, m_options);
    CB_HardwareType = combo("CB_HardwareType", {QString(), QString()}, m_options);
    m_ip = new Ipv4AddressEdit(m_options, {QStringLiteral("E_IP1"), QStringLiteral("E_IP2"), QStringLiteral("E_IP3"),
                                           QStringLiteral("E_IP4")});
    m_ip->setObjectName(QStringLiteral("E_IP"));
    m_ip->setText(QStringLiteral("192.168.2.205"));
    m_comRow = new QWidget(m_options);
    auto *com = new QHBoxLayout(m_comRow);
    com->setContentsMargins(0, 0, 0, 0);
    // Btn_COM_ListClick fills this list each time the dialog is shown. It is editable so that a
    // port name that is not listed can be typed.
    CB_ComPort = combo("CB_ComPort", {}, m_comRow);
    CB_ComPort->setEditable(true);
    Btn_COM_List = new QPushButton(QStringLiteral("..."), m_comRow);
    Btn_COM_List->setObjectName(QStringLiteral("Btn_COM_List"));
    // Without this, the button could become the dialog's default and take Enter presses.
    Btn_COM_List->setAutoDefault(false);
    com->addWidget(CB_ComPort, 1);
    com->addWidget(Btn_COM_List);
    CB_MBus_Baud = combo("CB_MBus_Baud", {"300", "600", "1200", "2400", "4800", "9600", "19200", "38400"}, m_options);
    // Index 3 is 2400 baud, and parity index 1 is EVEN. startScan passes the parity index itself
    // to the engine.
    CB_MBus_Baud->setCurrentIndex(3);
    CB_MBus_Parity = combo("CB_MBus_Parity", {"NONE", "EVEN", "ODD"}, m_options);
    CB_MBus_Parity->setCurrentIndex(1);
    CB_Opt_App_Reset = check("CB_Opt_App_Reset", m_options);
    CB_Opt_SND_NKE = check("CB_Opt_SND_NKE", m_options);
    L_Cut_After = new QLabel(m_options);
    E_Opt_Cut_After = edit("E_Opt_Cut_After", QStringLiteral("3"), m_options);
    E_From = edit("E_From", QStringLiteral("0"), m_options);
    E_To = edit("E_To", QStringLiteral("250"), m_options);
    CB_Opt_Use_Fix_C_Field = check("CB_Opt_Use_Fix_C_Field", m_options);
    // Start_Scan receives the index of this entry, not its text.
    CB_Opt_Use_Fix_C_Field_Value = combo("CB_Opt_Use_Fix_C_Field_Value", {"0x5X", "0x7X"}, m_options);
    CB_Opt_Check_BCD_to_Int = check("CB_Opt_Check_BCD_to_Int", m_options);
    CB_Opt_Enable_Remote_Scan = check("CB_Opt_Enable_Remote_Scan", m_options);
    form->addRow(QStringLiteral("Scan By"), CB_ScanBy);
    form->addRow(QStringLiteral("Hardware"), CB_HardwareType);
    form->addRow(QStringLiteral("IP Address"), m_ip);
    form->addRow(QStringLiteral("COM Port"), m_comRow);
    form->addRow(QStringLiteral("Baud Rate"), CB_MBus_Baud);
    form->addRow(QStringLiteral("Parity"), CB_MBus_Parity);
    form->addRow(QStringLiteral("From Address"), E_From);
    form->addRow(QStringLiteral("To Address"), E_To);
    form->addRow(CB_Opt_App_Reset);
    form->addRow(CB_Opt_SND_NKE);
    form->addRow(L_Cut_After, E_Opt_Cut_After);
    auto *fix = new QHBoxLayout;
    fix->addWidget(CB_Opt_Use_Fix_C_Field);
    fix->addWidget(CB_Opt_Use_Fix_C_Field_Value);
    fix->addStretch();
    form->addRow(fix);
    form->addRow(CB_Opt_Check_BCD_to_Int);
    form->addRow(CB_Opt_Enable_Remote_Scan);
    layout->addWidget(m_options);

    m_progress = new QWidget(this);
    auto *progress = new QVBoxLayout(m_progress);
    L_InProgress = new QLabel(m_progress);
    L_InProgress->setObjectName(QStringLiteral("L_InProgress"));
    LB_AvailableDevice = new QListWidget(m_progress);
    LB_AvailableDevice->setObjectName(QStringLiteral("LB_AvailableDevice"));
    progress->addWidget(L_InProgress);
    progress->addWidget(LB_AvailableDevice, 1);
    layout->addWidget(m_progress, 1);

    m_results = new QWidget(this);
    auto *results = new QVBoxLayout(m_results);
    L_Num_Slave = new QLabel(m_results);
    L_Num_Slave->setObjectName(QStringLiteral("L_Num_Slave"));
    VST = new QTreeWidget(m_results);
    VST->setObjectName(QStringLiteral("VST"));
    VST->setHeaderHidden(true);
    L_Cyclic_Errors = new QLabel(m_results);
    L_Cyclic_Errors->setObjectName(QStringLiteral("L_Cyclic_Errors"));
    L_Cyclic_Errors->hide();
    results->addWidget(L_Num_Slave);
    results->addWidget(VST, 1);
    results->addWidget(L_Cyclic_Errors);
    layout->addWidget(m_results, 1);

    auto *buttons = new QHBoxLayout;
    // Each button goes into the row here; setState decides which ones are visible.
    auto button = [this, buttons](const char *name) { return Buttons::make(this, name, buttons); };
    Btn_StartScan = button("Btn_StartScan");
    Btn_StopScan = button("Btn_StopScan");
    Btn_AbortScan = button("Btn_AbortScan");
    Btn_NewScan = button("Btn_NewScan");
    Btn_SaveConf = button("Btn_SaveConf");
    Btn_Export = button("Btn_Export");
    buttons->addStretch();
    layout->addLayout(buttons);

    m_menu = new QMenu(this);
    QAction *cyclic = m_menu->addAction(QString());
    cyclic->setObjectName(QStringLiteral("ScanCyclic"));
    connect(cyclic, &QAction::triggered, this, &TFScanDecode::ScanCyclicClick);
    // A right-click anywhere on the dialog opens the menu that holds the cyclic-scan action.
    setContextMenuPolicy(Qt::CustomContextMenu);
    connect(this, &QWidget::customContextMenuRequested, this, [this](const QPoint &at) { m_menu->popup(mapToGlobal(at)); });

    T_InScan = new QTimer(this);
    T_InScan->setObjectName(QStringLiteral("T_InScan"));
    T_InScan->setInterval(50);
    connect(T_InScan, &QTimer::timeout, this, &TFScanDecode::T_InScanTimer);
    // A queued connection makes each report run later in the dialog's thread, whichever thread
    // emits it.
    connect(m_engine.get(), &TMBusScanDecode::scanReport, this, &TFScanDecode::onReport, Qt::QueuedConnection);
    connect(Btn_StartScan, &QPushButton::clicked, this, &TFScanDecode::Btn_StartScanClick);
    connect(Btn_StopScan, &QPushButton::clicked, this, &TFScanDecode::Btn_StopScanClick);
    connect(Btn_AbortScan, &QPushButton::clicked, this, &TFScanDecode::Btn_AbortScanClick);
    connect(Btn_NewScan, &QPushButton::clicked, this, &TFScanDecode::Btn_NewScanClick);
    connect(Btn_SaveConf, &QPushButton::clicked, this, &TFScanDecode::Btn_SaveConfClick);
    connect(Btn_Export, &QPushButton::clicked, this, &TFScanDecode::Btn_ExportClick);
    connect(Btn_COM_List, &QPushButton::clicked, this, &TFScanDecode::Btn_COM_ListClick);
    // The address boxes of the hardware chosen.
    connect(CB_HardwareType, &QComboBox::currentIndexChanged, this, [form, this](int index) {
        form->setRowVisible(m_ip, index == 0);
        form->setRowVisible(m_comRow, index == 1);
    });
    // The lambda runs only on a change, so the COM row is hidden here to match the starting index
    // 0.
    form->setRowVisible(m_comRow, false);

    // The engine thread must run before any Start_Scan call, and state 1 opens on the options
    // screen.
    m_engine->startThread();
    setState(1);
    Set_Lang();
    LanguageRegistry::add(this);
}

TFScanDecode::~TFScanDecode()
{
    // A running scan is aborted and waited for before the engine's thread is stopped.
    abortAndWait();
    m_engine->stopThread();
}

void TFScanDecode::setTarget(int deviceCode, const QString &mbusPath)
{
    m_deviceCode = deviceCode;
    m_mbusPath = mbusPath;
}

void TFScanDecode::Set_Lang()
{
    setWindowTitle(Lang::text(L::Caption));
    CB_ScanBy->setItemText(0, Lang::text(L::ScanByPrimary));
    CB_ScanBy->setItemText(1, Lang::text(L::ScanBySecondary));
    CB_HardwareType->setItemText(0, Lang::text(L::HardwareEthernet));
    CB_HardwareType->setItemText(1, Lang::text(L::HardwareSerial));
    CB_Opt_App_Reset->setText(plainCaption(Lang::text(L::SendApplicationReset)));
    CB_Opt_SND_NKE->setText(plainCaption(Lang::text(L::SendSndNke)));
    L_Cut_After->setText(Lang::text(L::CutAfter));
    CB_Opt_Use_Fix_C_Field->setText(plainCaption(Lang::text(L::UseFixCField)));
    CB_Opt_Check_BCD_to_Int->setText(plainCaption(Lang::text(L::CheckBcdToInt)));
    CB_Opt_Enable_Remote_Scan->setText(plainCaption(Lang::text(L::EnableRemoteScan)));
    L_InProgress->setText(Lang::text(L::ScanInProgress));
    Btn_StartScan->setText(plainCaption(Lang::text(L::StartScan)));
    Btn_StopScan->setText(plainCaption(Lang::text(L::StopScan)));
    Btn_AbortScan->setText(plainCaption(Lang::text(L::AbortScan)));
    Btn_NewScan->setText(plainCaption(Lang::text(L::NewScan)));
    Btn_SaveConf->setText(plainCaption(Lang::text(L::SaveConf)));
    Btn_Export->setText(QStringLiteral("Export..."));
    m_menu->actions().first()->setText(plainCaption(Lang::text(L::ScanCyclic)));
    // The meter count is rebuilt here so that a language change keeps the current number.
    L_Num_Slave->setText(Lang::text(L::NumberOfSlaves) + QStringLiteral(" : ") + QString::number(m_meters.size()));
}

void TFScanDecode::showEvent(QShowEvent *event)
{
    // The port list is refreshed on every show. The gate opened here is closed again in reject.
    Btn_COM_ListClick();
    m_engine->setGate(true);
    QDialog::showEvent(event);
}

void TFScanDecode::Btn_COM_ListClick()
{
    // The typed text is kept only when no port exists, so a hand-entered name survives an empty
    // refresh. Otherwise the first port is selected. Each item carries the port's system location
    // as data.
    const QString typed = CB_ComPort->currentText();
    CB_ComPort->clear();
    for (const QSerialPortInfo &port : QSerialPortInfo::availablePorts())
        CB_ComPort->addItem(port.portName(), port.systemLocation());
    if (CB_ComPort->count() > 0)
        CB_ComPort->setCurrentIndex(0);
    else
        CB_ComPort->setEditText(typed);
}

// 1 is options, 2 is scanning and 3 is results; any other value hides all three screens.
void TFScanDecode::setState(int state)
{
    m_state = state;
    m_options->setVisible(state == 1);
    Btn_StartScan->setVisible(state == 1);
    m_progress->setVisible(state == 2);
    Btn_StopScan->setVisible(state == 2);
    Btn_AbortScan->setVisible(state == 2);
    m_results->setVisible(state == 3);
    Btn_NewScan->setVisible(state == 3);
    Btn_SaveConf->setVisible(state == 3);
    Btn_Export->setVisible(state == 3);
}

bool TFScanDecode::startScan()
{
    // Refuses to start while the engine is still in a scan, so two scans never overlap.
    if (m_engine->inScan()) {
        MessageBox::error(this, Lang::text(L::MsgScanRunning));
        return false;
    }
    const std::optional<qint32> from = IntegerRule::toInt32(E_From->text());
    const std::optional<qint32> to = IntegerRule::toInt32(E_To->text());
    // Both ends must be whole numbers from 0 to 250, with From not above To. "0" and "250" pass;
    // "10" and "5" fail, and so does text that is not a number.
    if (!from || !to || *from < 0 || *to > 250 || *from > *to) {
        MessageBox::error(this, QStringLiteral("Error! The addresses to scan must be between 0 and 250, From not above To"));
        return false;
    }
    // Old results are cleared before the start, so the list and the tree show only this round.
    m_engine->clearFoundMeters();
    m_meters.clear();
    LB_AvailableDevice->clear();
    const bool serial = CB_HardwareType->currentIndex() == 1;
    QString target;
    if (serial) {
        const int at = CB_ComPort->findText(CB_ComPort->currentText());
        // A listed port sends its item data, the system location, so "ttyUSB0" becomes
        // "/dev/ttyUSB0". A name matching no item is sent as typed.
        target = at >= 0 && CB_ComPort->itemData(at).isValid() ? CB_ComPort->itemData(at).toString() : CB_ComPort->currentText();
    } else {
        target = m_ip->text();
    }
    // The fallbacks 2400 and 3 apply when the text is not a number.
    const int baud = IntegerRule::toInt32(CB_MBus_Baud->currentText(), 2400);
    const int cutAfter = IntegerRule::toInt32(E_Opt_Cut_After->text(), 3);
    // The scan kind is remembered because save and export need it after the combo may have
    // changed.
    m_lastSecondary = CB_ScanBy->currentIndex() == 1;
    m_engine->setPrimaryRange(*from, *to);
    const bool started = m_engine->Start_Scan(
        m_lastSecondary ? TMBusScanDecode::saSecondaryAddress : TMBusScanDecode::saPrimaryAddress,
        serial ? TMBusScanDecode::shSerial : TMBusScanDecode::shEthernet, nullptr, CB_Opt_Enable_Remote_Scan->isChecked(),
        CB_Opt_Use_Fix_C_Field_Value->currentIndex(), CB_Opt_Use_Fix_C_Field->isChecked(), cutAfter,
        CB_Opt_SND_NKE->isChecked(), CB_Opt_App_Reset->isChecked(), CB_MBus_Parity->currentIndex(), baud, target);
    // A refusal from the engine is reported with the same message as a scan that is already
    // running.
    if (!started) {
        MessageBox::error(this, Lang::text(L::MsgScanRunning));
        return false;
    }
    setState(2);
    // The timer notices the end of the scan and moves the screens on.
    T_InScan->start();
    return true;
}

void TFScanDecode::Btn_StartScanClick()
{
    m_cyclic = false;
    startScan();
}

void TFScanDecode::ScanCyclicClick()
{
    m_cyclic = true;
    m_cyclicErrors = 0;
    // If the first round does not start, cyclic mode is dropped, so a later plain scan does not
    // repeat.
    if (!startScan())
        m_cyclic = false;
}

void TFScanDecode::Btn_StopScanClick()
{
    // Both Stop and Abort leave cyclic mode. The screen change still comes from T_InScanTimer once
    // inScan turns false.
    m_cyclic = false;
    if (m_engine->inScan())
        m_engine->Stop_Scan();
}

void TFScanDecode::Btn_AbortScanClick()
{
    m_cyclic = false;
    if (m_engine->inScan())
        m_engine->Abort_Scan();
}

void TFScanDecode::onReport(int kind, int value, int found, int scanType)
{
    QString line;
    // Primary scans list only address reports: value 5 gives "ID = 5" and a tab, followed by the
    // not-found text when found is 0.
    if (scanType == TMBusScanDecode::saPrimaryAddress) {
        if (kind != TMBusScanDecode::ReportAddress)
            return;
        line = QStringLiteral("ID = ") + QString::number(value) + QLatin1Char('\t');
        if (!found)
            line += Lang::text(L::NotFound);
    } else if (kind == TMBusScanDecode::ReportStart) {
        line = Lang::text(L::StartSecondaryScan);
    } else if (kind == TMBusScanDecode::ReportEnd) {
        line = Lang::text(L::FinishSecondaryScan);
    } else {
        // The cast to quint32 prints negative values as their 32-bit pattern, so 305419896 shows
        // as "ID = 12345678".
        line = QStringLiteral("ID = ") + QStringLiteral("%1").arg(quint32(value), 8, 16, QLatin1Char('0')).toUpper();
    }
    LB_AvailableDevice->addItem(line);
    LB_AvailableDevice->scrollToBottom();
}

void TFScanDecode::T_InScanTimer()
{
    // Still scanning, so the next 50 ms tick checks again.
    if (m_engine->inScan())
        return;
    T_InScan->stop();
    // Missing-analyzer and port errors return to the options, end cyclic mode and read no meters.
    if (m_engine->result() == TMBusScanDecode::ResultNoAnalyzer) {
        m_cyclic = false;
        MessageBox::error(this, Lang::text(L::MsgAnalyzerNotFound));
        setState(1);
        return;
    }
    if (m_engine->result() == TMBusScanDecode::ResultNoPort) {
        m_cyclic = false;
        MessageBox::error(this, m_engine->portError());
        setState(1);
        return;
    }
    // Every other result, stopped and aborted scans included, shows whatever meters the engine
    // holds.
    m_meters = m_engine->foundMeters();
    buildTree();
    setState(3);
    // In cyclic mode the error text changes only on a count mismatch. The next round starts at
    // once and returns to state 2.
    if (m_cyclic) {
        if (m_meters.size() != CyclicMeters)
            L_Cyclic_Errors->setText(QString::number(++m_cyclicErrors));
        if (!startScan())
            m_cyclic = false;
    }
}

// Top-level item m is meter m and its child v is variable v; Btn_SaveConfClick reads the ticks by
// these indexes. The detail lines sit one level lower, so they don't shift the value indexes.
void TFScanDecode::buildTree()
{
    VST->clear();
    for (const TSlave_MBus &m : m_meters) {
        // The two-string arg fills %2 and %3 in a single call, and the later args fill %4 to %6.
        QTreeWidgetItem *meter = ticked(
            nullptr, QStringLiteral("Primary Address = %1 - Secondary Address = %2 - Manufacturer = %3(%4) - Version = %5 - Type = %6")
                         .arg(m.Primary_Addresss)
                         .arg(m.Secondary_Addresss, m.descManufacture)
                         .arg(m.Manufacture)
                         .arg(m.Version)
                         .arg(m.Medium));
        VST->addTopLevelItem(meter);
        for (const TVariable_MBus &v : m.List_Var) {
            const QString usage = QStringLiteral(" (U%1S%2T%3)").arg(v.device).arg(v.storage_number).arg(v.tarif);
            QTreeWidgetItem *value = ticked(meter, QStringLiteral("Value = ") + v.ValueStr + QStringLiteral(" - Type = ")
                                                       + v.Desc_Type_Data + usage);
            // ticked() starts every item ticked, and this line replaces that with the variable's
            // own Enable.
            value->setCheckState(0, v.Enable ? Qt::Checked : Qt::Unchecked);
            const QStringList details{QStringLiteral("Storage Number = %1").arg(v.storage_number),
                                      QStringLiteral("Tariff = %1").arg(v.tarif),
                                      QStringLiteral("Unit = %1").arg(v.device),
                                      QStringLiteral("Data Field = ") + v.DataFieldStr,
                                      QStringLiteral("Function Field = ") + v.FunctionFieldStr,
                                      QStringLiteral("Type = ") + v.Desc_Type_Data,
                                      QStringLiteral("Value = ") + v.ValueStr,
                                      QStringLiteral("DIF = ") + hex2(v.dif),
                                      QStringLiteral("VIF = $") + hex2(v.vifvalue),
                                      QStringLiteral("DIFE = ") + v.DIFE,
                                      QStringLiteral("VIFE = ") + v.VIFE,
                                      QStringLiteral("DATA = $") + v.totdati};
            for (const QString &d : details)
                new QTreeWidgetItem(value, {d});
        }
    }
    L_Num_Slave->setText(Lang::text(L::NumberOfSlaves) + QStringLiteral(" : ") + QString::number(m_meters.size()));
}

void TFScanDecode::Btn_NewScanClick()
{
    // The engine's list, the local copy and both views are all cleared, so a later save cannot
    // pick up meters from an earlier scan.
    m_engine->clearFoundMeters();
    m_meters.clear();
    VST->clear();
    LB_AvailableDevice->clear();
    setState(1);
}

void TFScanDecode::Btn_SaveConfClick()
{
    // Without meters there is nothing to save, and no message is shown.
    if (m_meters.isEmpty())
        return;
    MBusScanSave::Mode mode = MBusScanSave::Mode::Replace;
    // The user is asked only when the file exists: Yes adds, No replaces and Cancel stops. A file
    // that does not exist is written in Replace mode.
    if (QFileInfo::exists(m_mbusPath)) {
        const QMessageBox::StandardButton answer = MessageBox::ask(
            this, Lang::text(L::AskAddToFile), QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel, QMessageBox::Question);
        if (answer == QMessageBox::Cancel)
            return;
        mode = answer == QMessageBox::Yes ? MBusScanSave::Mode::Add : MBusScanSave::Mode::Replace;
    }
    // A copy is used so that the ticks never change m_meters. A meter or value with no tree item
    // counts as ticked.
    QList<TSlave_MBus> meters = m_meters;
    QList<bool> ticks;
    for (int m = 0; m < meters.size(); ++m) {
        const QTreeWidgetItem *meter = VST->topLevelItem(m);
        ticks.append(!meter || meter->checkState(0) == Qt::Checked);
        for (int v = 0; v < meters[m].List_Var.size(); ++v) {
            const QTreeWidgetItem *value = meter ? meter->child(v) : nullptr;
            meters[m].List_Var[v].Enable = !value || value->checkState(0) == Qt::Checked;
        }
    }
    MBusScanSave::Options o;
    // The scan kind comes from the last scan. The other options are read from the boxes as they
    // are now.
    o.secondaryScan = m_lastSecondary;
    o.sndNke = CB_Opt_SND_NKE->isChecked();
    o.appReset = CB_Opt_App_Reset->isChecked();
    o.cutAfter = IntegerRule::toInt32(E_Opt_Cut_After->text(), 3);
    o.bcdToInt = CB_Opt_Check_BCD_to_Int->isChecked();
    const MBusScanSave::Result r = MBusScanSave::write(m_mbusPath, meters, ticks, o, mode);
    if (!r.ok) {
        MessageBox::error(this, r.error);
        return;
    }
    // Warnings are shown, but the save still counts as done.
    if (!r.warnings.isEmpty())
        MessageBox::ask(this, r.warnings.join(QLatin1Char('\n')), QMessageBox::Ok, QMessageBox::Warning);
    MessageBox::information(this, Lang::text(L::MsgSaved));
}

void TFScanDecode::Btn_ExportClick()
{
    // The dialog opens in the M-Bus file's folder. CSV is written only when the name chosen ends
    // in ".csv"; any other name gets JSON.
    const QString path = FileDialogs::saveFileName(this, QFileInfo(m_mbusPath).absolutePath(),
                                                   QStringLiteral("JSON (*.json);;CSV (*.csv)"), QStringLiteral("json"));
    if (path.isEmpty())
        return;
    QByteArray bytes;
    if (path.endsWith(QLatin1String(".csv"), Qt::CaseInsensitive)) {
        bytes = MBusScanSave::csv(m_meters);
    } else {
        QJsonArray list;
        for (const TSlave_MBus &m : m_meters)
            list.append(MBusDecoder::toJson(m));
        QJsonObject o;
        o[QStringLiteral("scan")] = m_lastSecondary ? QStringLiteral("secondary") : QStringLiteral("primary");
        o[QStringLiteral("result")] = m_engine->result();
        // This writes false every time. result holds the engine's result code as a number.
        o[QStringLiteral("aborted")] = false;
        o[QStringLiteral("meters")] = list;
        bytes = QJsonDocument(o).toJson(QJsonDocument::Indented);
    }
    QString error;
    // The message names only the file, not its folder, followed by the error text.
    if (!AtomicFile::write(path, bytes, &error))
        MessageBox::error(this, QStringLiteral("%1: %2").arg(QFileInfo(path).fileName(), error));
}

void TFScanDecode::abortAndWait()
{
    // Cyclic mode is cleared first so that T_InScanTimer starts no further round.
    m_cyclic = false;
    if (!m_engine->inScan())
        return;
    m_engine->Abort_Scan();
    QElapsedTimer waited;
    waited.start();
    // This blocks the dialog's thread, polling every 10 ms for up to 3000 ms. If the engine is
    // still scanning after that, it returns anyway.
    while (m_engine->inScan() && waited.elapsed() < CloseWaitMs)
        QThread::msleep(10);
}

void TFScanDecode::reject()
{
    abortAndWait();
    // The timer is stopped so that no later tick acts on a closing dialog.
    T_InScan->stop();
    // If the scan ended while the progress screen was up, the meters found move to the results
    // screen instead of being dropped.
    if (!m_engine->inScan() && m_state == 2) {
        m_meters = m_engine->foundMeters();
        buildTree();
        setState(3);
    }
    m_engine->setGate(false);
    QDialog::reject();
}
