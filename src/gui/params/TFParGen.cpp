/*
 * Builds a modal dialog that edits the general parameters of one converter type, with one or two
 * group boxes whose rows come from a fixed row table. A row is built only when the form model has
 * its first control, and the model decides the row's group. Every control writes its change into
 * the model and then calls syncFromModel, which copies values, visibility and enabled state back
 * to all controls. The m_syncing flag keeps those programmatic updates from being fed back into
 * the model. A non-spontaneous show loads the project file (or the defaults). OK checks the data,
 * asks before replacing a file that could not be read, and saves.
 */
#include "gui/params/TFParGen.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QEvent>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpressionValidator>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QShowEvent>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

#include "core/mbus/MBusBytesUsed.h"
#include "core/params/ParGenChecks.h"
#include "core/params/ParGenFile.h"
#include "core/project/ProjectParGen.h"
#include "core/shell/LanguageIndex.h"
#include "core/shell/LanguageTable.h"
#include "core/shell/ProjectXml.h"
#include "core/shell/VariantCatalogue.h"
#include "core/shell/Workspace.h"
#include "gui/shell/Ipv4AddressEdit.h"
#include "gui/shell/LanguageRegistry.h"
#include "gui/shell/MessageBox.h"

namespace {

namespace SC = LangIndex::SetCommunication;

// Captions of this window with fixed places in the language table.
enum Text : int {
    // Each value is an index passed to Lang::text. captionOf and secondGroupCaption mix these with
    // the SC indices, so both share one index space.
    WindowCaption = 86,
    TitleLabel = 87,
    GroupProfinet = 88,
    IpAddress = 89,
    SubnetMask = 90,
    Gateway = 91,
    NameOfStation = 93,
    NumberByteIn = 97,
    NumberByteOut = 98,
    GroupCANopen = 133,
    DeviceId = 134,
    Baudrate = 135,
    SetOperational = 136,
    NetworkStart = 137,
    SdoTimeOut = 138,
    Ok = 149,
    Cancel = 150,
    TunnelingPort = 151,
    AskExitWithoutSaving = 187,
    AskOverwriteFile = 196,
    Diagnostic = 711,
    GroupSnmp = 863,
    SnmpNameOfStation = 864,
    EnableSync = 904,
    CanopenCmdInd = 974,
    EnableRestart = 975,
    EnableResetData = 977,
    EnableTriggeredSdo = 990,
    TsdoAddressIn = 991,
    TsdoAddressOut = 992,
    HeartbeatTime = 1831,
    ResetDataProfinetFault = 1844,
    IdBaudFromProfinet = 1847,
    StatusByte = 1853,
    TimeOutSync = 1855,
};

// Rows whose caption depends on the converter type.
constexpr int kCaptionPort = -1;
// These are negative so they stay apart from the table indices. captionOf turns them into a real
// index before Lang::text sees them.
constexpr int kCaptionStation = -2;
constexpr int kCaptionPolls = -3;

// These names are shared by the row table, makeControl, connectControl, ownCaption and
// syncFromModel. The normal-mode radio button exists only through the Radio row in buildGroup.
const QString kSingleSlave = QStringLiteral("RB_WM_Single_Slave_Mbus");
const QString kNormalMode = QStringLiteral("RB_WM_Normal_Mbus");
const QString kAutoCalc = QStringLiteral("CB_Auto_Calc_Bytes");

// Maps the second group to its caption index. None gives -1, and the constructor never builds a
// second group for that case.
int secondGroupCaption(SecondGroup g)
{
    switch (g) {
    case SecondGroup::None: return -1;
    case SecondGroup::Can: return SC::GroupCan;
    case SecondGroup::DeviceNetMaster: return SC::GroupDNetMaster;
    case SecondGroup::DeviceNetSlave: return SC::GroupDNetSlave;
    case SecondGroup::ProfibusSlave: return SC::GroupProfibusSlave;
    case SecondGroup::ModbusMaster: return SC::GroupModbusMaster;
    case SecondGroup::ModbusSlave: return SC::GroupModbusSlave;
    case SecondGroup::J1939: return SC::GroupJ1939;
    case SecondGroup::Nmea2000: return SC::GroupNmea2000;
    case SecondGroup::CANopen: return GroupCANopen;
    case SecondGroup::Serial: return SC::GroupSerial;
    case SecondGroup::MBus: return SC::GroupMBus;
    case SecondGroup::ModbusTcpMaster: return SC::GroupModbusTcpMaster;
    case SecondGroup::ModbusTcpSlave: return SC::GroupModbusTcpSlave;
    case SecondGroup::EtherNetIP: return SC::GroupEtherNetIp;
    case SecondGroup::Snmp: return GroupSnmp;
    case SecondGroup::Dmx: return SC::GroupDmx;
    case SecondGroup::Ethernet: return SC::GroupEthernet;
    }
    // Reached only for a value outside the listed enumerators.
    return -1;
}

// Texts of controls that carry their own caption inside a row.
int ownCaption(const QString &name)
{
    // Only the PROFINET SNMP block (snmpBlock with hex set) creates a name with this ending.
    // Set_Lang static_casts every name matched here to a button, so only buttons may match.
    if (name.endsWith(QLatin1String("_Priv_Pass_Hex")))
        return SC::SnmpHex;
    if (name == kNormalMode)
        return SC::NormalMode;
    if (name == kSingleSlave)
        return SC::SingleSlaveMode;
    return -1;
}

// Example: prefix "E_", row "SM", suffix "_Modbus_TCP_Slave" gives E_SM1_Modbus_TCP_Slave up to
// E_SM4_Modbus_TCP_Slave. An empty suffix gives E_SM1 to E_SM4.
QStringList octets(const QString &prefix, const QString &row, const QString &suffix)
{
    QStringList names;
    for (int i = 1; i <= 4; ++i)
        names << prefix + row + QString::number(i) + suffix;
    return names;
}

// Width of a box for `chars` digits or letters.
int boxWidth(const QWidget *w, int chars)
{
    // The width of `chars` zeros in the widget's own font plus 14 px of padding. For example, 8
    // measures "00000000".
    return w->fontMetrics().horizontalAdvance(QString(chars, QLatin1Char('0'))) + 14;
}

} // namespace

// The rows of both groups in reading order. A row appears when the type has its first
// control; the form model decides which of them are on screen.
QList<TFParGen::RowDef> TFParGen::rowTable()
{
    using S = RowStyle;
    // Rows come out in table order. buildGroup keeps a row only if the type's model has the row's
    // first control in the group being built.
    QList<RowDef> rows;
    auto address = [&rows](const QString &prefix, const QString &suffix, const QString &gatewayCheck) {
        rows.append({IpAddress, octets(prefix, QStringLiteral("IP"), suffix)});
        rows.append({SubnetMask, octets(prefix, QStringLiteral("SM"), suffix)});
        // The gateway check comes first, so in buildGroup it becomes the row's lead and the
        // remaining four octets form one address entry.
        rows.append({Gateway, QStringList{gatewayCheck} + octets(prefix, QStringLiteral("GAT"), suffix), S::Check});
    };
    auto snmpBlock = [&rows](const QString &p, bool hex) {
        rows.append({SC::SnmpVersion, {QStringLiteral("CB_%1_Version").arg(p)}});
        rows.append({SC::SnmpUser, {QStringLiteral("E_%1_User").arg(p)}});
        rows.append({SC::SnmpSecurityLevel, {QStringLiteral("CB_%1_Secure_Lev").arg(p)}});
        rows.append({SC::SnmpAuthority, {QStringLiteral("E_%1_Auth_Pass").arg(p)}});
        rows.append({SC::SnmpAuthorityMode, {QStringLiteral("CB_%1_Auth_Mode").arg(p)}});
        // The hex check box joins the privacy row only when `hex` is set. Without it, the row
        // holds just the pass phrase.
        QStringList privacy{QStringLiteral("E_%1_Priv_Pass").arg(p)};
        if (hex)
            privacy << QStringLiteral("CB_%1_Priv_Pass_Hex").arg(p);
        rows.append({SC::SnmpPrivacy, privacy});
        rows.append({SC::SnmpPrivacyMode, {QStringLiteral("CB_%1_Priv_Mode").arg(p)}});
    };
    // A single-control row, labelled by default.
    auto one = [&rows](int caption, const char *name, S style = S::Label) {
        rows.append({caption, {QString::fromLatin1(name)}, style});
    };
    // A check box followed by the field it governs. The check box becomes the row's caption.
    auto pair = [&rows](int caption, const char *check, const char *box) {
        rows.append({caption, {QString::fromLatin1(check), QString::fromLatin1(box)}, S::Check});
    };

    // First group: PROFINET, or the SNMP agent.
    address(QStringLiteral("E_"), QString(), QStringLiteral("CB_EN_GAT"));
    // Caption chosen at run time by captionOf, from whether E_PORT is enabled.
    one(kCaptionPort, "E_PORT");
    one(SC::SendBackCan, "CB_SendBack_CAN_Mess", S::Span);
    one(SC::ReplyTunnelPort, "CB_Reply_Tunnel_Port", S::Span);
    one(kCaptionStation, "E_Profinet_Name_Station");
    // The row lists only the single-slave button. buildGroup adds the normal-mode button, so the
    // row's visibility follows the single-slave control alone.
    one(SC::WorkingMode, "RB_WM_Single_Slave_Mbus", S::Radio);
    one(SC::AutoCalcBytes, "CB_Auto_Calc_Bytes", S::Span);
    one(SC::AuxIntDim, "CB_Aux_Int_Dim");
    one(SC::Contact, "E_SNMP_PROFINET_Contact");
    one(SC::Location, "E_SNMP_PROFINET_Location");
    one(SC::MapType, "CB_SNMP_PROFINET_Map_Type");
    one(NumberByteIn, "E_NB_IN_PROFINET");
    one(NumberByteOut, "E_NB_OUT_PROFINET");
    pair(Diagnostic, "CB_PROFINET_En_Diagnostic", "E_PROFINET_Diagnostic_Address");
    one(SC::WhenNodeNotPresent, "E_PROFINET_Node_Not_Present");
    pair(CanopenCmdInd, "CB_PROFINET_CANopen_CMD", "E_PROFINET_CANopen_CMD");
    pair(StatusByte, "CB_PROFINET_En_Status_Byte", "E_PROFINET_En_Status_Byte");
    pair(TimeOutSync, "CB_PROFINET_En_TimeOut_Sync", "E_PROFINET_TimeOut_Sync");
    // Caption chosen by captionOf, from the type's poll count.
    pair(kCaptionPolls, "CB_PROFINET_En_Modbus_Poll", "E_PROFINET_ModPolls_Address");
    snmpBlock(QStringLiteral("PROFI_SNMP"), true);
    one(SC::SnmpMap, "CB_PROFI_SNMP_Map");

    // CAN
    one(Baudrate, "CAN_Baud");
    // DeviceNet master and slave
    one(SC::IdDevice, "E_ID_DNET_Master");
    // Many protocols reuse the Baudrate caption. A type's model holds only its own controls, so
    // only the matching rows are built.
    one(Baudrate, "CB_Baud_DNET_Master");
    one(SC::IdDevice, "E_ID_DNET_Slave");
    one(Baudrate, "CB_Baud_DNET_Slave");
    one(NumberByteIn, "E_NB_IN_DNET_Slave");
    one(NumberByteOut, "E_NB_OUT_DNET_Slave");
    // PROFIBUS slave
    one(SC::IdDevice, "E_ID_DEV_PROFI_Slave");
    one(Baudrate, "CB_Baud_PROFI_Slave");
    one(NumberByteIn, "E_B_IN_PROFI_Slave");
    one(NumberByteOut, "E_B_OUT_PROFI_Slave");
    one(SC::ResetProfibusData, "CB_PROFI_Slave_Reset_Data", S::Span);
    // Modbus master
    one(SC::Serial, "CB_Serial_Modbus_Master");
    one(Baudrate, "CB_Baud_Modbus_Master");
    one(SC::Parity, "CB_Par_Modbus_Master");
    one(SC::StopBits, "CB_Stop_Modbus_Master");
    one(SC::EnMode, "CB_ModMaster_EnableMode");
    one(SC::TimeOutMs, "E_TO_Modbus_Master");
    one(SC::IdleTime, "E_CD_Modbus_Master");
    one(SC::EnPollProfinetOk, "CB_En_Poll_PROFI_OK_Modbus_Master", S::Span);
    one(SC::ClearDataProfinetFault, "CB_Clear_data_PROFI_Fault_Modbus_Master", S::Span);
    // Modbus slave
    one(SC::Serial, "CB_Serial_Modbus_Slave");
    one(Baudrate, "CB_Baud_Modbus_Slave");
    one(SC::Parity, "CB_Par_Modbus_Slave");
    one(SC::StopBits, "CB_Stop_Modbus_Slave");
    one(SC::IdDevice, "E_ID_Modbus_Slave");
    one(SC::ReadInputRegister, "CB_Read_IR", S::Span);
    one(SC::SwapBytes, "CB_ModSlave_SwapBytes", S::Span);
    // NMEA 2000
    one(Baudrate, "CB_Baud_NMEA2000");
    one(SC::TimeOutDataS, "E_TO_NMEA2000");
    one(SC::EnPeerToPeer, "CB_En_Peer_NMEA2000", S::Span);
    // J1939
    one(Baudrate, "CB_Baud_J1939");
    one(SC::TimeOutDataS, "E_TO_J1939");
    one(SC::EnPeerToPeer, "CB_En_Peer_J1939", S::Span);
    one(DeviceId, "E_J1939_DeviceID");
    pair(SC::EnNotStdCancelData, "CB_J1939_En_Not_Std_Cancel_Data", "E_J1939_En_Not_Std_Cancel_Data");
    // CANopen
    one(DeviceId, "E_ID_CANopen");
    one(Baudrate, "CB_Baud_CANopen");
    one(SetOperational, "CB_Set_Ope_CANopen", S::Span);
    pair(NetworkStart, "CB_Net_Ope_CANopen", "E_NO_Delay_CANopen");
    one(SdoTimeOut, "E_SDO_TO_CANopen");
    pair(EnableSync, "CB_CANopen_En_Sync", "E_CANopen_Sync_Time");
    one(EnableRestart, "CB_CANopen_En_Restart", S::Span);
    one(EnableResetData, "CB_CANopen_En_Reset_Data", S::Span);
    one(EnableTriggeredSdo, "CB_CANopen_En_TSDO", S::Span);
    one(TsdoAddressIn, "E_CANopen_TSDO_Add_In");
    one(TsdoAddressOut, "E_CANopen_TSDO_Add_Out");
    one(HeartbeatTime, "E_CANopen_HeartBeatTime");
    one(ResetDataProfinetFault, "CB_CANopen_Reset_Data_PROFINET_Fault", S::Span);
    pair(IdBaudFromProfinet, "CB_CANopen_ID_BAUD_Profinet", "E_CANopen_ID_BAUD_Profinet");
    // Serial
    one(SC::Serial, "CB_Serial_Serial");
    one(Baudrate, "CB_Baud_Serial");
    one(SC::Parity, "CB_Parity_Serial");
    one(SC::DataBits, "CB_Ser_DataBits");
    // M-Bus
    one(Baudrate, "CB_Baud_Mbus");
    one(SC::Parity, "CB_Parity_Mbus");
    one(SC::CyclicDelayS, "E_CD_Mbus");
    one(SC::NodeStateValue, "E_NSE_MBus");
    // Modbus TCP master
    address(QStringLiteral("E_"), QStringLiteral("_Modbus_TCP_Master"), QStringLiteral("CB_En_GAT_Modbus_TCP_Master"));
    one(SC::TimeOutMs, "E_TO_Modbus_TCP_Master");
    one(SC::CyclicDelayMs, "E_CD_Modbus_TCP_Master");
    // Modbus TCP slave
    address(QStringLiteral("E_"), QStringLiteral("_Modbus_TCP_Slave"), QStringLiteral("CB_En_GAT_Modbus_TCP_Slave"));
    one(SC::Port, "E_Port_Modbus_TCP_Slave");
    one(SC::ReadInputRegister, "CB_Modbus_TCP_Slave_Read_IR", S::Span);
    one(SC::SwapBytes, "CB_Modbus_TCP_SLave_SwapBytes", S::Span);
    // EtherNet/IP
    address(QStringLiteral("E_EIP_"), QString(), QStringLiteral("CB_EIP_EN_GAT"));
    one(SC::Port, "E_EIP_PORT");
    one(NumberByteIn, "E_EIP_Byte_IN");
    one(NumberByteOut, "E_EIP_Byte_OUT");
    // SNMP (the second group of type 20)
    address(QStringLiteral("E_SNMP_"), QString(), QStringLiteral("CB_SNMP_En_Gat"));
    one(SnmpNameOfStation, "E_SNMP_Name_Of_Station");
    one(SC::Contact, "E_SNMP_Contact");
    one(SC::Location, "E_SNMP_Location");
    snmpBlock(QStringLiteral("SNMP"), false);
    // DMX
    one(SC::Dmx, "CB_DMX_DMX");
    one(SC::ChannelNumber, "E_DMX_Num_Channel");
    // Ethernet
    address(QStringLiteral("E_Ethernet_"), QString(), QStringLiteral("CB_Ethernet_En_GAT"));
    one(SC::TcpPort, "E_Ethernet_TCP_Port");
    one(SC::UdpPort, "E_Ethernet_UDP_Port");
    return rows;
}

// Build order matters. The groups, scroll area and buttons must exist before Set_Lang and
// syncFromModel, because both end in Move_GroupBoxs, which measures them.
TFParGen::TFParGen(Workspace &workspace, int converterType, QWidget *parent)
    : QDialog(parent)
    , m_workspace(workspace)
    , m_form(converterType)
{
    setObjectName(QStringLiteral("TFParGen"));
    setModal(true);

    m_title = new QLabel(this);
    m_title->setObjectName(QStringLiteral("L_Title"));
    QFont titleFont = m_title->font();
    titleFont.setBold(true);
    // Title text 15 % larger than the label's default font.
    titleFont.setPointSizeF(titleFont.pointSizeF() * 1.15);
    m_title->setFont(titleFont);
    // The software code of the converter type, shown greyed out.
    m_softwareCode = new QLabel(VariantCatalogue::record(converterType).softwareCode, this);
    m_softwareCode->setObjectName(QStringLiteral("L_SW_Code"));
    m_softwareCode->setEnabled(false);

    // Created without a parent; setWidget below hands it to the scroll area.
    m_content = new QWidget;
    m_content->setObjectName(QStringLiteral("GroupsPanel"));
    auto *columns = new QHBoxLayout(m_content);
    columns->setContentsMargins(0, 0, 0, 0);
    columns->setSpacing(10);

    QList<QWidget *> tabOrder;
    // One group when the type has no second group, otherwise two. The group index g is compared
    // with m_form.group() when rows are chosen.
    const int groupCount = VariantCatalogue::secondGroup(converterType) == SecondGroup::None ? 1 : 2;
    for (int g = 0; g < groupCount; ++g) {
        buildGroup(g, m_content, tabOrder);
        // buildGroup appends the group it built, so last() is that group.
        columns->addWidget(m_groups.last().box, 0, Qt::AlignTop);
    }

    m_scroll = new QScrollArea(this);
    m_scroll->setObjectName(QStringLiteral("SB_Groups"));
    m_scroll->setFrameShape(QFrame::NoFrame);
    m_scroll->setWidgetResizable(true);
    m_scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    m_scroll->setWidget(m_content);

    m_ok = new QPushButton(this);
    m_ok->setObjectName(QStringLiteral("Btn_OK"));
    m_ok->setDefault(true);
    m_cancel = new QPushButton(this);
    m_cancel->setObjectName(QStringLiteral("Btn_Cancel"));
    tabOrder << m_ok << m_cancel;

    auto *head = new QHBoxLayout;
    head->addWidget(m_title);
    head->addStretch();
    head->addWidget(m_softwareCode);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(m_ok);
    buttons->addWidget(m_cancel);
    auto *layout = new QVBoxLayout(this);
    // The dialog always takes its layout's size hint. Its size follows the fixed size that
    // Move_GroupBoxs gives the scroll area.
    layout->setSizeConstraint(QLayout::SetFixedSize);
    layout->addLayout(head);
    layout->addWidget(m_scroll);
    layout->addLayout(buttons);

    // Focus moves in the order the widgets were collected: each group's collapse and expand
    // buttons, then its controls, then OK and Cancel.
    for (int i = 1; i < tabOrder.size(); ++i)
        setTabOrder(tabOrder.at(i - 1), tabOrder.at(i));

    connect(m_ok, &QPushButton::clicked, this, &TFParGen::Btn_OK_Click);
    // Cancel goes through the overridden reject, which asks before dropping unsaved changes.
    connect(m_cancel, &QPushButton::clicked, this, &TFParGen::reject);

    Set_Lang();
    syncFromModel();
    LanguageRegistry::add(this);
}

QGroupBox *TFParGen::firstGroup() const
{
    // value() does not assert on a missing index; a missing group gives the box of a
    // default-constructed Group.
    return m_groups.value(0).box;
}

QGroupBox *TFParGen::secondGroup() const
{
    // For a type with one group, this returns the box of a default-constructed Group.
    return m_groups.value(1).box;
}

void TFParGen::buildGroup(int group, QWidget *parent, QList<QWidget *> &tabOrder)
{
    const int type = m_form.type();
    Group g;
    g.box = new QGroupBox(parent);
    g.box->setObjectName(group == 0 ? QStringLiteral("GB_First") : QStringLiteral("GB_Second"));
    // Group 0 is captioned as the SNMP agent or as PROFINET, depending on the type record. Group 1
    // takes the caption of the type's second group.
    g.caption = group == 0 ? (VariantCatalogue::record(type).snmpAgent ? int(GroupSnmp) : int(GroupProfinet))
                           : secondGroupCaption(VariantCatalogue::secondGroup(type));
    // The arrow buttons are children of the box but not part of its layout. eventFilter places
    // them at the box's top right.
    g.collapse = new QToolButton(g.box);
    g.collapse->setObjectName(QStringLiteral("Btn_GB_Collapse"));
    g.collapse->setArrowType(Qt::UpArrow);
    g.expand = new QToolButton(g.box);
    g.expand->setObjectName(QStringLiteral("Btn_GB_Expande"));
    g.expand->setArrowType(Qt::DownArrow);
    for (QToolButton *b : {g.collapse, g.expand}) {
        b->setAutoRaise(true);
        b->setFixedSize(18, 16);
    }
    // The group starts expanded, so only the collapse arrow is visible.
    g.expand->hide();
    connect(g.collapse, &QToolButton::clicked, this, [this, group] { setExpanded(group, false); });
    connect(g.expand, &QToolButton::clicked, this, [this, group] { setExpanded(group, true); });
    // Lets eventFilter move the arrow buttons whenever the box is resized or shown.
    g.box->installEventFilter(this);
    tabOrder << g.collapse << g.expand;

    auto *boxLayout = new QVBoxLayout(g.box);
    boxLayout->setContentsMargins(8, 14, 8, 6);
    g.body = new QWidget(g.box);
    boxLayout->addWidget(g.body);
    auto *form = new QFormLayout(g.body);
    form->setContentsMargins(0, 0, 0, 0);
    form->setLabelAlignment(Qt::AlignRight | Qt::AlignVCenter);
    // Fields keep their own width instead of stretching to the column.
    form->setFieldGrowthPolicy(QFormLayout::FieldsStayAtSizeHint);
    form->setHorizontalSpacing(10);
    form->setVerticalSpacing(5);

    // The row table is rebuilt for each group. A row whose first control belongs to the other
    // group, or is absent, is skipped here.
    for (const RowDef &def : rowTable()) {
        const QString &first = def.controls.first();
        if (!m_form.hasControl(first) || m_form.group(first) != group)
            continue;
        Row row;
        row.def = def;
        row.layout = form;
        QWidget *field = nullptr;
        switch (def.style) {
        case RowStyle::Span: {
            // Under the fields, so that every box of the group starts in one column.
            QWidget *check = makeControl(first, g.body);
            row.lead = check;
            tabOrder << check;
            form->addRow(static_cast<QWidget *>(nullptr), check);
            break;
        }
        case RowStyle::Radio: {
            // Built directly rather than through makeControl, so it has no signal of its own. The
            // exclusive QButtonGroup unchecks the single-slave button when this one is checked,
            // and that button's toggled(false) reaches onSingleSlave.
            auto *normal = new QRadioButton(g.body);
            normal->setObjectName(kNormalMode);
            auto *single = static_cast<QRadioButton *>(makeControl(kSingleSlave, g.body));
            auto *pair = new QButtonGroup(g.body);
            pair->addButton(normal);
            pair->addButton(single);
            // Registered so that syncFromModel can check it and Set_Lang can give it its own
            // caption.
            m_controls.insert(kNormalMode, normal);
            row.lead = new QLabel(g.body);
            field = new QWidget(g.body);
            auto *h = new QHBoxLayout(field);
            h->setContentsMargins(0, 0, 0, 0);
            h->addWidget(normal);
            h->addWidget(single);
            h->addStretch();
            tabOrder << normal << single;
            form->addRow(row.lead, field);
            break;
        }
        case RowStyle::Label:
        case RowStyle::Check: {
            // In a Check row, takeFirst removes the check box's name, so `rest` holds only the
            // field controls.
            QStringList rest = def.controls;
            if (def.style == RowStyle::Check) {
                // The caption stands with the other captions; the box sits beside its field.
                row.lead = makeControl(rest.takeFirst(), g.body);
                // Right-to-left puts the tick box after its text, next to the field it governs.
                row.lead->setLayoutDirection(Qt::RightToLeft);
                tabOrder << row.lead;
            } else {
                row.lead = new QLabel(g.body);
            }
            field = new QWidget(g.body);
            auto *h = new QHBoxLayout(field);
            h->setContentsMargins(0, 0, 0, 0);
            h->setSpacing(4);
            // Example: a gateway row keeps four GAT octets after its check is taken off, so it
            // becomes one address entry. The E_PORT row has one name and gets a plain box.
            if (rest.size() == 4 && std::all_of(rest.cbegin(), rest.cend(), [this](const QString &n) { return m_form.isAddressBox(n); })) {
                // The four octets of an address: one address entry, each box under its own name.
                auto *address = new Ipv4AddressEdit(field, rest);
                for (int i = 0; i < 4; ++i) {
                    m_controls.insert(rest.at(i), address->box(i));
                    // Each octet box reports under its own name, so the model stores four separate
                    // values.
                    connectControl(rest.at(i), address->box(i));
                    tabOrder << address->box(i);
                }
                const QString last = rest.last();
                connect(address, &Ipv4AddressEdit::dotAfterLast, this, [this, last] {
                    // The "." after the last octet goes on to the next address of the group.
                    if (auto *next = qobject_cast<QLineEdit *>(m_controls.value(m_form.nextAddressBox(last)))) {
                        next->setFocus(Qt::TabFocusReason);
                        next->selectAll();
                    }
                });
                h->addWidget(address);
            } else {
                // Later controls of a row may be missing for this type, such as the hex check box.
                // Those are skipped rather than built.
                for (const QString &name : rest) {
                    if (!m_form.hasControl(name))
                        continue;
                    QWidget *w = makeControl(name, field);
                    h->addWidget(w);
                    tabOrder << w;
                }
            }
            h->addStretch();
            // Only a label lead gets a buddy. A check-box lead is itself a control.
            if (auto *label = qobject_cast<QLabel *>(row.lead); label && !rest.isEmpty())
                label->setBuddy(m_controls.value(rest.first()));
            form->addRow(row.lead, field);
            break;
        }
        }
        // The row's position is recorded right after it is added. syncFromModel hides and shows
        // the row by this index.
        row.index = form->rowCount() - 1;
        m_rows.append(row);
    }
    m_groups.append(g);
}

// The single-slave control is always a radio button. Every other control takes the kind the model
// gives for its name. Each control is named, registered in m_controls and connected before it is
// returned.
QWidget *TFParGen::makeControl(const QString &name, QWidget *parent)
{
    QWidget *w = nullptr;
    if (name == kSingleSlave) {
        w = new QRadioButton(parent);
    } else {
        switch (m_form.kind(name)) {
        case ParGenControlKind::Edit: {
            auto *edit = new QLineEdit(parent);
            // Fields with a length limit are sized for about 15 characters, others for 8.
            if (m_form.maxLength(name) > 0) {
                // Names and pass phrases: room for the usual length, not for the largest.
                edit->setFixedWidth(boxWidth(edit, 15));
            } else {
                edit->setFixedWidth(boxWidth(edit, 8));
            }
            if (m_form.isPassPhrase(name))
                edit->setEchoMode(QLineEdit::Password);
            if (m_form.digitsOnly(name))
                edit->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), edit));
            w = edit;
            break;
        }
        case ParGenControlKind::Check:
            w = new QCheckBox(parent);
            break;
        case ParGenControlKind::List: {
            auto *combo = new QComboBox(parent);
            combo->addItems(m_form.items(name));
            // The box widens to its longest item. Set_Lang may later replace an item's text.
            combo->setSizeAdjustPolicy(QComboBox::AdjustToContents);
            w = combo;
            break;
        }
        }
    }
    w->setObjectName(name);
    m_controls.insert(name, w);
    connectControl(name, w);
    return w;
}

// The special names are tested first. The auto-calc box is a QCheckBox, and without its own branch
// it would take the generic check handler instead of onAutoCalc.
void TFParGen::connectControl(const QString &name, QWidget *w)
{
    if (name == kSingleSlave) {
        connect(static_cast<QRadioButton *>(w), &QRadioButton::toggled, this, &TFParGen::onSingleSlave);
    } else if (name == kAutoCalc) {
        connect(static_cast<QCheckBox *>(w), &QCheckBox::toggled, this, &TFParGen::onAutoCalc);
    } else if (auto *edit = qobject_cast<QLineEdit *>(w)) {
        connect(edit, &QLineEdit::textChanged, this, [this, name](const QString &t) { onEdited(name, t); });
    } else if (auto *check = qobject_cast<QCheckBox *>(w)) {
        connect(check, &QCheckBox::toggled, this, [this, name](bool on) {
            // syncFromModel sets controls itself, which fires these signals. Without the guard,
            // each of those changes would be written back and would restart the sync.
            if (m_syncing)
                return;
            m_form.setChecked(name, on);
            syncFromModel();
        });
    } else if (auto *combo = qobject_cast<QComboBox *>(w)) {
        connect(combo, &QComboBox::currentIndexChanged, this, [this, name](int i) {
            if (m_syncing)
                return;
            m_form.setIndex(name, i);
            syncFromModel();
        });
    }
}

// The model takes the new text, then the sync updates dependent rows. The edited box already holds
// the text, so its cursor stays where it is.
void TFParGen::onEdited(const QString &name, const QString &text)
{
    if (m_syncing)
        return;
    m_form.setText(name, text);
    syncFromModel();
}

// When switched on, the M-Bus file is located first. The project's own entry is used, else a path
// in the project folder. existingPath is used when it finds the file, otherwise the built path.
// Switching off passes 0 bytes.
void TFParGen::onAutoCalc(bool on)
{
    if (m_syncing)
        return;
    int bytes = 0;
    if (on) {
        QString file = m_workspace.projectFile(QStringLiteral("M_Bus.xml"));
        if (file.isEmpty() && m_workspace.hasProject())
            file = QDir(m_workspace.projectFolder()).filePath(QStringLiteral("M_Bus.xml"));
        const QString existing = ProjectXml::existingPath(file);
        bytes = MBusBytesUsed::fromFile(existing.isEmpty() ? file : existing);
    }
    // A positive return value is the language index of a refusal message. The sync runs first, so
    // the controls show the model's decision before the message box opens.
    const int refusal = m_form.setAutoCalcBytes(on, bytes);
    syncFromModel();
    if (refusal > 0)
        MessageBox::error(this, Lang::text(refusal));
}

void TFParGen::onSingleSlave(bool on)
{
    if (m_syncing)
        return;
    // Same pattern as onAutoCalc: the model decides, the controls follow, and then any refusal is
    // shown.
    const int refusal = m_form.setSingleSlaveMode(on);
    syncFromModel();
    if (refusal > 0)
        MessageBox::error(this, Lang::text(refusal));
}

// Example: when E_PORT is enabled, its row reads as the tunnelling port, otherwise as a plain
// port. Fixed captions pass through unchanged.
int TFParGen::captionOf(const RowDef &row) const
{
    switch (row.caption) {
    case kCaptionPort:
        return m_form.enabled(QStringLiteral("E_PORT")) ? int(TunnelingPort) : int(SC::Port);
    case kCaptionStation:
        return VariantCatalogue::record(m_form.type()).snmpAgent ? int(SnmpNameOfStation) : int(NameOfStation);
    case kCaptionPolls:
        return VariantCatalogue::record(m_form.type()).pollCount == PollCount::CanFrames ? SC::EnCanPolls
                                                                                         : SC::EnModbusPolls;
    default:
        return row.caption;
    }
}

// Texts are set in this order: window and title, group titles, row leads (a label or a check box),
// buttons that carry their own text, the first PROFIBUS baud item, and OK and Cancel.
// Move_GroupBoxs runs last because new texts change the sizes.
void TFParGen::Set_Lang()
{
    setWindowTitle(Lang::text(WindowCaption));
    m_title->setText(Lang::text(TitleLabel));
    for (const Group &g : std::as_const(m_groups))
        g.box->setTitle(Lang::text(g.caption));
    for (const Row &row : std::as_const(m_rows)) {
        const QString caption = Lang::text(captionOf(row.def));
        if (auto *label = qobject_cast<QLabel *>(row.lead))
            label->setText(caption);
        else if (auto *button = qobject_cast<QAbstractButton *>(row.lead))
            button->setText(caption);
    }
    for (auto it = m_controls.cbegin(); it != m_controls.cend(); ++it) {
        const int own = ownCaption(it.key());
        if (own >= 0)
            static_cast<QAbstractButton *>(it.value())->setText(Lang::text(own));
    }
    // Only item 0 is translated here; the other items keep the texts from the model.
    if (auto *profibus = qobject_cast<QComboBox *>(m_controls.value(QStringLiteral("CB_Baud_PROFI_Slave"))))
        profibus->setItemText(0, Lang::text(SC::AutoBaudrate));
    m_ok->setText(Lang::text(Ok));
    m_cancel->setText(Lang::text(Cancel));
    Move_GroupBoxs();
}

void TFParGen::showEvent(QShowEvent *event)
{
    // Only a show requested by the program reloads the file. A spontaneous show, such as a restore
    // from minimised, leaves the edits alone.
    if (!event->spontaneous()) {
        loadFromProject();
        if (QWidget *first = m_controls.value(QStringLiteral("E_IP1")))
            first->setFocus(Qt::OtherFocusReason);
    }
    QDialog::showEvent(event);
}

// OK is enabled only with a project. A load error is kept in m_unreadable and shown after the
// sync, so the controls already show what was loaded. The error stays until a save succeeds, and
// Btn_OK_Click uses it to ask before overwriting.
void TFParGen::loadFromProject()
{
    m_unreadable.clear();
    m_ok->setEnabled(m_workspace.hasProject());
    if (m_workspace.hasProject()) {
        const ParGenFile::LoadResult result = ProjectParGen::load(m_form, m_workspace.projectFolder());
        if (!result.ok())
            m_unreadable = result.error;
    } else {
        m_form.loadDefaults();
    }
    syncFromModel();
    if (!m_unreadable.isEmpty())
        MessageBox::error(this, m_unreadable);
}

// Rows are updated first: a row is shown if any control it lists is visible. Then each model
// control found in m_controls gets its value, visibility and enabled state. m_syncing is set for
// the whole pass.
void TFParGen::syncFromModel()
{
    m_syncing = true;
    for (const Row &row : std::as_const(m_rows)) {
        bool any = false;
        for (const QString &name : row.def.controls)
            any = any || m_form.visible(name);
        row.layout->setRowVisible(row.index, any);
    }
    const QStringList names = m_form.controlNames();
    for (const QString &name : names) {
        QWidget *w = m_controls.value(name);
        if (!w)
            continue;
        if (auto *edit = qobject_cast<QLineEdit *>(w)) {
            const QString text = m_form.text(name);
            // The limit holds for typing; a longer text read from the file stays as it is.
            const int limit = m_form.maxLength(name);
            // Example: a limit of 16 and a loaded text of 20 characters gives a maximum of 20, so
            // the text is not cut. No limit gives 32767, QLineEdit's own default.
            edit->setMaxLength(limit > 0 ? std::max(limit, int(text.size())) : 32767);
            // Setting the text only when it differs keeps the cursor while typing, since setText
            // would move it to the end. The old position is clamped to the new length.
            if (edit->text() != text) {
                const int cursor = edit->cursorPosition();
                edit->setText(text);
                edit->setCursorPosition(std::min(cursor, int(text.size())));
            }
        } else if (name == kSingleSlave) {
            // An exclusive pair: the button to select is checked, the other follows.
            auto *normal = qobject_cast<QRadioButton *>(m_controls.value(kNormalMode));
            // Checking the single-slave button clears the normal one through the button group.
            // With the normal button absent, the single one is checked whatever the model says.
            if (m_form.checked(name) || !normal)
                static_cast<QRadioButton *>(w)->setChecked(true);
            else
                normal->setChecked(true);
            if (normal) {
                normal->setVisible(m_form.visible(name));
                normal->setEnabled(m_form.enabled(name));
            }
        } else if (auto *check = qobject_cast<QCheckBox *>(w)) {
            check->setChecked(m_form.checked(name));
        } else if (auto *combo = qobject_cast<QComboBox *>(w)) {
            combo->setCurrentIndex(m_form.index(name));
        }
        w->setVisible(m_form.visible(name));
        w->setEnabled(m_form.enabled(name));
    }
    m_syncing = false;
    Move_GroupBoxs();
}

// Shows or hides each group's body and arrows, then sizes the scroll area to fit the content
// within the screen.
void TFParGen::Move_GroupBoxs()
{
    for (Group &g : m_groups) {
        g.body->setVisible(g.expanded);
        g.collapse->setVisible(g.expanded);
        g.expand->setVisible(!g.expanded);
    }
    if (!m_scroll)
        return;
    // The groups take their natural size; beyond the screen the panel scrolls. The rows just
    // shown or hidden count at once, not after the next pass of the event loop.
    for (const Group &g : std::as_const(m_groups)) {
        g.body->updateGeometry();
        g.box->updateGeometry();
    }
    m_content->adjustSize();
    const QSize want = m_content->sizeHint();
    // Used when the dialog has no screen yet.
    QRect avail(0, 0, 1366, 768);
    if (const QScreen *s = screen())
        avail = s->availableGeometry();
    // Vertical space kept for the title, the buttons and the margins outside the scroll area.
    const int chrome = 40 + m_title->sizeHint().height() + m_ok->sizeHint().height() + 40;
    QSize room(avail.width() - 40, avail.height() - chrome);
    // Example: content 900×1200, screen 1920×1040, title 20, OK 30 gives chrome 130 and room
    // 1880×910. The size becomes 900×910, and because the height overflows, the width grows by the
    // scroll bar's extent.
    QSize size = want.boundedTo(room);
    const int bar = style()->pixelMetric(QStyle::PM_ScrollBarExtent);
    if (want.height() > room.height())
        size.rwidth() = std::min(size.width() + bar, room.width());
    if (want.width() > room.width())
        size.rheight() = std::min(size.height() + bar, room.height());
    m_scroll->setFixedSize(size);
    // Keeps the title bar from ending up above the screen's usable area after a size change.
    if (isVisible() && geometry().top() < avail.top())
        move(x(), avail.top());
}

// Out-of-range groups are ignored.
void TFParGen::setExpanded(int group, bool expanded)
{
    if (group < 0 || group >= m_groups.size())
        return;
    Group &g = m_groups[group];
    // A collapsed group keeps its width, so that the window does not jump sideways.
    g.box->setMinimumWidth(expanded ? 0 : g.box->width());
    // The minimum width is set first, from the box's current width, before the body is hidden.
    g.expanded = expanded;
    Move_GroupBoxs();
}

bool TFParGen::eventFilter(QObject *watched, QEvent *event)
{
    for (int i = 0; i < m_groups.size(); ++i) {
        const Group &g = m_groups.at(i);
        // Runs for every box, whichever group is watched, and always passes the event on
        // unchanged.
        if (watched == g.box && (event->type() == QEvent::Resize || event->type() == QEvent::Show)) {
            // The arrows sit 6 px from the box's right edge on the top line, raised above the
            // body.
            const int x = g.box->width() - g.collapse->width() - 6;
            g.collapse->move(x, 0);
            g.expand->move(x, 0);
            g.collapse->raise();
            g.expand->raise();
        }
    }
    return QDialog::eventFilter(watched, event);
}

// Does nothing without a project. Validation comes first, then the overwrite question for an
// unreadable file, then the save. Any failure keeps the dialog open.
void TFParGen::Btn_OK_Click()
{
    if (!m_workspace.hasProject())
        return;
    const ParGenCheckResult check = Controllo_Dati(m_form);
    if (!check.ok()) {
        MessageBox::error(this, check.message);
        QWidget *w = m_controls.value(check.control);
        if (w) {
            const int g = m_form.group(check.control);
            // A failed control inside a collapsed group cannot take focus until that group is
            // expanded.
            if (g < m_groups.size() && !m_groups.at(g).expanded)
                setExpanded(g, true);
            // The control may be hidden by the model. Focus and selection apply only when it can
            // be seen.
            if (w->isVisibleTo(this)) {
                w->setFocus(Qt::OtherFocusReason);
                if (auto *edit = qobject_cast<QLineEdit *>(w))
                    edit->selectAll();
            }
        }
        return;
    }
    if (!m_unreadable.isEmpty()) {
        // The file on disk could not be read: replacing it is the user's decision.
        const QString question = m_unreadable + QStringLiteral("\n\n") + Lang::text(AskOverwriteFile);
        if (MessageBox::ask(this, question, QMessageBox::Yes | QMessageBox::No) != QMessageBox::Yes)
            return;
    }
    QString error;
    if (!ParGenFile::save(m_form, m_workspace.projectFolder(), &error)) {
        MessageBox::error(this, error);
        return;
    }
    m_unreadable.clear();
    // Clears the changed flag so the next cancel or close does not ask about edits that were
    // already saved.
    m_form.clearChanged();
    accept();
}

// Escape and the window's close button also end here. Only a model with changes asks, and any
// answer but Yes keeps the dialog open.
void TFParGen::reject()
{
    if (m_form.changed()
        && MessageBox::ask(this, Lang::text(AskExitWithoutSaving), QMessageBox::Yes | QMessageBox::No,
                           QMessageBox::Question)
               != QMessageBox::Yes)
        return;
    QDialog::reject();
}
