/*
 * Builds, for each catalogue type, the ordered list of ParGenKey records that the
 * general-parameter file holds. Each record carries the file key, the control it feeds, its
 * encoding, its load default, its new-project default and its pick list. A type's list is
 * assembled in three steps: head (the first group's address rows, port and station name), then the
 * SNMP agent block when the catalogue record has an SNMP agent, then the keys of the record's
 * second group. keys() builds every type once and hands out references to the cached lists.
 * items() gives the pick-list texts whose positions the index keys store.
 */
#include "core/params/ParGenSchema.h"

#include <QHash>

#include <initializer_list>

#include "core/shell/VariantCatalogue.h"

namespace {

using E = ParGenEncoding;
using L = ParGenList;

// Collects keys in call order, and that order is the key order of the file. The helpers read `t`
// for their catalogue look-ups.
class Builder {
public:
    explicit Builder(int type) : t(type) {}

    // A null `newDef` makes the new-project default equal the load default. For example,
    // text("PROFINET_PORT", "E_PORT", "2000") stores "2000" twice. QString("") is not null, so an
    // empty `def` is kept as the empty string.
    void text(const QString &key, const QString &control, const QString &def, const QString &newDef = QString())
    {
        add({key, control, E::Text, def, newDef.isNull() ? def : newDef});
    }
    // A switch always loads as "0" when the key is missing. `newProjectTicked` only changes the
    // new-project value, for example to "1" for MODBUS_SLAVE_READ_INPUT_REG.
    void sw(const QString &key, const QString &control, bool newProjectTicked = false)
    {
        add({key, control, E::Switch, QStringLiteral("0"), newProjectTicked ? QStringLiteral("1") : QStringLiteral("0")});
    }
    // Both defaults are list positions written as decimal text. A negative `newDef` means "same as
    // def", so index(..., 0, 1) stores "0" and "1".
    void index(const QString &key, const QString &control, L list, int def, int newDef = -1)
    {
        ParGenKey k{key, control, E::Index, QString::number(def), QString::number(newDef < 0 ? def : newDef), list};
        add(k);
    }
    // Writes `value` as both defaults, under an encoding of its own rather than Index.
    void fixedIndex(const QString &key, const QString &control, L list, int value)
    {
        ParGenKey k{key, control, E::FixedIndex, QString::number(value), QString::number(value), list};
        add(k);
    }
    void fixedText(const QString &key, const QString &control, const QString &value)
    {
        add({key, control, E::FixedText, value, value});
    }
    // Stores position "0" as both defaults, under the ItemText encoding.
    void itemText(const QString &key, const QString &control, L list)
    {
        ParGenKey k{key, control, E::ItemText, QStringLiteral("0"), QStringLiteral("0"), list};
        add(k);
    }
    void snmpVersion(const QString &control)
    {
        // Adds three keys, SNMP_VERSION1 to SNMP_VERSION3, all bound to the one version control
        // and told apart by their number `v`. Each has "2" as both defaults.
        for (int v = 1; v <= 3; ++v) {
            ParGenKey k{QStringLiteral("SNMP_VERSION%1").arg(v), control, E::SnmpVersion, QStringLiteral("2"),
                        QStringLiteral("2"), L::SnmpVersion, v};
            add(k);
        }
    }
    // Four octet keys prefix + "1".."4" feeding control prefix + "1".."4" + suffix.
    void octets(const QString &keyPrefix, const QString &controlPrefix, const QString &controlSuffix,
                const QStringList &defs)
    {
        // `defs` needs at least four entries. For example, octets("PROFINET_IP", "E_IP", "", kIp)
        // gives PROFINET_IP1 → E_IP1 with "192" through PROFINET_IP4 → E_IP4 with "5". A suffix
        // goes after the digit, as in E_IP1_Modbus_TCP_Master.
        for (int i = 0; i < 4; ++i)
            text(keyPrefix + QString::number(i + 1), controlPrefix + QString::number(i + 1) + controlSuffix, defs.at(i));
    }
    void add(const ParGenKey &k) { keys.append(k); }

    int t;
    QList<ParGenKey> keys;
};

const QStringList kIp{"192", "168", "0", "5"};
const QStringList kMask{"255", "255", "255", "0"};
const QStringList kGateway{"192", "168", "0", "1"};

// Both keys feed the first group's SNMP PROFINET boxes, whichever step adds them, and both start
// empty.
void contactLocation(Builder &b)
{
    b.text(QStringLiteral("SNMP_Contact"), QStringLiteral("E_SNMP_PROFINET_Contact"), QString(""));
    b.text(QStringLiteral("SNMP_Location"), QStringLiteral("E_SNMP_PROFINET_Location"), QString(""));
}

// Every type's list begins with these keys. The port is an editable key defaulting to 2000 for
// types with a tunneling port; otherwise it is a fixed 34964.
void head(Builder &b)
{
    b.octets(QStringLiteral("PROFINET_IP"), QStringLiteral("E_IP"), QString(), kIp);
    b.octets(QStringLiteral("PROFINET_SM"), QStringLiteral("E_SM"), QString(), kMask);
    b.octets(QStringLiteral("PROFINET_GAT"), QStringLiteral("E_GAT"), QString(), kGateway);
    b.sw(QStringLiteral("PROFINET_EN_GAT"), QStringLiteral("CB_EN_GAT"));
    if (ParGenSchema::hasTunnelingPort(b.t))
        b.text(QStringLiteral("PROFINET_PORT"), QStringLiteral("E_PORT"), QStringLiteral("2000"));
    else
        b.fixedText(QStringLiteral("PROFINET_PORT"), QStringLiteral("E_PORT"), QStringLiteral("34964"));
    b.text(QStringLiteral("PROFINET_NAME_STA"), QStringLiteral("E_Profinet_Name_Station"), QStringLiteral("devicename1"));
}

// The SNMP version 3 settings; `prefix` names the controls ("PROFI_SNMP" in the first group,
// "SNMP" in the SNMP group of type 20).
void snmpV3(Builder &b, const QString &prefix, bool hexSwitch)
{
    // The control names follow `prefix`, for example CB_PROFI_SNMP_Version in the first group or
    // CB_SNMP_Version in the SNMP group.
    b.snmpVersion(QStringLiteral("CB_%1_Version").arg(prefix));
    b.text(QStringLiteral("SNMP_VER3_USER"), QStringLiteral("E_%1_User").arg(prefix), QString(""));
    // The security level, authority mode and privacy mode are written as list items under the
    // ItemText encoding rather than as positions.
    b.itemText(QStringLiteral("SNMP_VER3_SECURITY_LEVEL"), QStringLiteral("CB_%1_Secure_Lev").arg(prefix), L::SecurityLevel);
    b.text(QStringLiteral("SNMP_VER3_AUTHORITY"), QStringLiteral("E_%1_Auth_Pass").arg(prefix), QString(""));
    b.itemText(QStringLiteral("SNMP_VER3_AUTHORITY_MODE"), QStringLiteral("CB_%1_Auth_Mode").arg(prefix), L::AuthorityMode);
    b.text(QStringLiteral("SNMP_VER3_PRIVACY"), QStringLiteral("E_%1_Priv_Pass").arg(prefix), QString(""));
    b.itemText(QStringLiteral("SNMP_VER3_PRIVACY_MODE"), QStringLiteral("CB_%1_Priv_Mode").arg(prefix), L::PrivacyMode);
    // Only the first-group call passes true, so the SNMP group of the SNMP family has no hex
    // switch.
    if (hexSwitch)
        b.sw(QStringLiteral("SNMP_VER3_PRIVACY_HEX"), QStringLiteral("CB_%1_Priv_Pass_Hex").arg(prefix));
}

// Where contact and location fall depends on the family. For M-Bus they come before the version 3
// keys, with SNMP_MAP after them. For J1939 and EtherNet/IP they come after the version 3 keys.
void snmpAgentBlock(Builder &b)
{
    const Family family = VariantCatalogue::record(b.t).family;
    if (family == Family::MBus)
        contactLocation(b);
    snmpV3(b, QStringLiteral("PROFI_SNMP"), true);
    if (family == Family::MBus)
        b.itemText(QStringLiteral("SNMP_MAP"), QStringLiteral("CB_PROFI_SNMP_Map"), L::SnmpMap);
    // The J1939 and EtherNet/IP keys bring no contact and location of their own.
    if (family == Family::J1939 || family == Family::EtherNetIP)
        contactLocation(b);
}

// Whatever the key prefix, the pair always feeds the same two boxes, E_NB_IN_PROFINET and
// E_NB_OUT_PROFINET. For example, MODBUS_MASTER_NB_IN still fills E_NB_IN_PROFINET.
void nbInOut(Builder &b, const QString &inKey, const QString &outKey, const QString &def)
{
    b.text(inKey, QStringLiteral("E_NB_IN_PROFINET"), def);
    b.text(outKey, QStringLiteral("E_NB_OUT_PROFINET"), def);
}

void diagnostic(Builder &b)
{
    b.sw(QStringLiteral("PROFINET_ENABLE_DIAGNOSTIC"), QStringLiteral("CB_PROFINET_En_Diagnostic"));
    b.text(QStringLiteral("PROFINET_DIAGNOSTIC_ADDRESS"), QStringLiteral("E_PROFINET_Diagnostic_Address"), QStringLiteral("0"));
}

void modbusPolls(Builder &b)
{
    b.sw(QStringLiteral("PROFINET_ENABLE_MODBUS_POLLS"), QStringLiteral("CB_PROFINET_En_Modbus_Poll"));
    b.text(QStringLiteral("PROFINET_MODBUS_POLLS_ADDRESS"), QStringLiteral("E_PROFINET_ModPolls_Address"), QStringLiteral("0"));
}

void sendBack(Builder &b)
{
    b.sw(QStringLiteral("PROFINET_SEND_BACK_CAN_MESS"), QStringLiteral("CB_SendBack_CAN_Mess"));
    b.sw(QStringLiteral("PROFINET_SEND_REPLAY_TUNNEL_PORT"), QStringLiteral("CB_Reply_Tunnel_Port"));
}

// With a fixed dynamic map the key is pinned to position 1 of the MapType list ("Dynamic Map
// (Recommended)"). Otherwise a missing key loads as position 0, and a new project takes the
// record's mapTypeDefault.
void mapType(Builder &b)
{
    const QString key = QStringLiteral("SNMP_MapType");
    const QString control = QStringLiteral("CB_SNMP_PROFINET_Map_Type");
    const VariantRecord &r = VariantCatalogue::record(b.t);
    if (r.fixedDynamicMap)
        b.fixedIndex(key, control, L::MapType, 1);
    else // the user's choice; a new project starts at the type's own default
        b.index(key, control, L::MapType, 0, r.mapTypeDefault);
}

// Passing `full` false leaves out the stop bits, the two poll and clear switches and the enable
// mode; the SNMP variants call it that way. Baud position 7 of ModbusMasterRates is "115200".
void modbusMaster(Builder &b, bool full)
{
    b.index(QStringLiteral("MODBUS_MASTER_SERIAL"), QStringLiteral("CB_Serial_Modbus_Master"), L::Line, 0);
    b.index(QStringLiteral("MODBUS_MASTER_BAUDRATE"), QStringLiteral("CB_Baud_Modbus_Master"), L::ModbusMasterRates, 7);
    b.index(QStringLiteral("MODBUS_MASTER_PARITY"), QStringLiteral("CB_Par_Modbus_Master"), L::Parity, 0);
    if (full)
        b.index(QStringLiteral("MODBUS_MASTER_STOPBITS"), QStringLiteral("CB_Stop_Modbus_Master"), L::StopBits, 0);
    b.text(QStringLiteral("MODBUS_MASTER_TIMEOUT"), QStringLiteral("E_TO_Modbus_Master"), QStringLiteral("1000"));
    b.text(QStringLiteral("MODBUS_MASTER_CYCLICDELAY"), QStringLiteral("E_CD_Modbus_Master"), QStringLiteral("100"));
    if (full) {
        b.sw(QStringLiteral("MODBUS_MASTER_ENABLE_POLL"), QStringLiteral("CB_En_Poll_PROFI_OK_Modbus_Master"));
        b.sw(QStringLiteral("MODBUS_MASTER_CLEAR_DATA"), QStringLiteral("CB_Clear_data_PROFI_Fault_Modbus_Master"));
        b.index(QStringLiteral("MODBUS_MASTER_ENABLE_MODE"), QStringLiteral("CB_ModMaster_EnableMode"), L::EnableMode, 0);
    }
}

// `stopBits` false drops the stop-bits key. Baud position 7 of ModbusSlaveRates is also "115200".
void modbusSlaveLine(Builder &b, bool stopBits)
{
    b.index(QStringLiteral("MODBUS_SLAVE_SERIAL"), QStringLiteral("CB_Serial_Modbus_Slave"), L::Line, 0);
    b.index(QStringLiteral("MODBUS_SLAVE_BAUDRATE"), QStringLiteral("CB_Baud_Modbus_Slave"), L::ModbusSlaveRates, 7);
    b.index(QStringLiteral("MODBUS_SLAVE_PARITY"), QStringLiteral("CB_Par_Modbus_Slave"), L::Parity, 0);
    if (stopBits)
        b.index(QStringLiteral("MODBUS_SLAVE_STOPBITS"), QStringLiteral("CB_Stop_Modbus_Slave"), L::StopBits, 0);
    b.text(QStringLiteral("MODBUS_SLAVE_IDDEVICE"), QStringLiteral("E_ID_Modbus_Slave"), QStringLiteral("10"));
}

// Working_mode feeds the radio pair's check. Meter_Baud position 0 is "300". Meter_Par position 2
// of MBusParity is "ODD", because that list orders EVEN before ODD.
void mbusKeys(Builder &b)
{
    b.sw(QStringLiteral("Working_mode"), QStringLiteral("RB_WM_Single_Slave_Mbus"));
    b.index(QStringLiteral("Meter_Baud"), QStringLiteral("CB_Baud_Mbus"), L::MBusRates, 0);
    b.index(QStringLiteral("Meter_Par"), QStringLiteral("CB_Parity_Mbus"), L::MBusParity, 2);
    b.text(QStringLiteral("Meter_Req_Delay"), QStringLiteral("E_CD_Mbus"), QStringLiteral("100"));
    b.text(QStringLiteral("Meter_NS_Error_Code"), QStringLiteral("E_NSE_MBus"), QStringLiteral("0"));
}

// Adds nine octet keys and a gateway switch. Only the IP row's defaults vary by caller; mask and
// gateway always use kMask and kGateway.
void addressRows(Builder &b, const QString &keyPrefix, const QString &ctlPrefix, const QString &ctlSuffix,
                 const QStringList &ip, const QString &enGatKey, const QString &enGatControl)
{
    b.octets(keyPrefix + QStringLiteral("IP"), ctlPrefix + QStringLiteral("IP"), ctlSuffix, ip);
    b.octets(keyPrefix + QStringLiteral("SM"), ctlPrefix + QStringLiteral("SM"), ctlSuffix, kMask);
    b.octets(keyPrefix + QStringLiteral("GAT"), ctlPrefix + QStringLiteral("GAT"), ctlSuffix, kGateway);
    b.sw(enGatKey, enGatControl);
}

// The CANopen second group. SNMP-agent types get contact and location first and lose the three
// PROFINET fault and ID keys at the end. The record's canopenProfinetRows adds the diagnostic and
// the node, command, status and sync rows.
void canopenTail(Builder &b)
{
    const VariantRecord &r = VariantCatalogue::record(b.t);
    if (r.snmpAgent)
        contactLocation(b);
    nbInOut(b, QStringLiteral("PROFINET_NB_IN"), QStringLiteral("PROFINET_NB_OUT"), QStringLiteral("1439"));
    if (r.canopenProfinetRows) {
        diagnostic(b);
        b.text(QStringLiteral("PROFINET_WHEN_NODE_IS_NOT_PRESENT"), QStringLiteral("E_PROFINET_Node_Not_Present"), QStringLiteral("0"));
        b.sw(QStringLiteral("PROFINET_ENABLE_CANOPEN_CMD"), QStringLiteral("CB_PROFINET_CANopen_CMD"));
        b.text(QStringLiteral("PROFINET_CANOPEN_CMD_INDEX"), QStringLiteral("E_PROFINET_CANopen_CMD"), QStringLiteral("0"));
        b.sw(QStringLiteral("PROFINET_ENABLE_CANOPEN_STATUS_BYTE"), QStringLiteral("CB_PROFINET_En_Status_Byte"));
        b.text(QStringLiteral("PROFINET_CANOPEN_STATUS_BYTE"), QStringLiteral("E_PROFINET_En_Status_Byte"), QStringLiteral("0"));
        b.sw(QStringLiteral("PROFINET_ENABLE_CANOPEN_TIMEOUT_SYNC"), QStringLiteral("CB_PROFINET_En_TimeOut_Sync"));
        b.text(QStringLiteral("PROFINET_CANOPEN_TIMEOUT_SYNC"), QStringLiteral("E_PROFINET_TimeOut_Sync"), QStringLiteral("1000"));
    }
    b.text(QStringLiteral("CANopen_IDDev"), QStringLiteral("E_ID_CANopen"), QStringLiteral("1"));
    // Position 5 of CanRatesCANopen is "250K".
    b.index(QStringLiteral("CANopen_BAUDRATE"), QStringLiteral("CB_Baud_CANopen"), L::CanRatesCANopen, 5);
    b.sw(QStringLiteral("CANopen_Set_Operational"), QStringLiteral("CB_Set_Ope_CANopen"));
    b.sw(QStringLiteral("CANopen_Network_Start"), QStringLiteral("CB_Net_Ope_CANopen"));
    b.text(QStringLiteral("CANopen_Delay"), QStringLiteral("E_NO_Delay_CANopen"), QStringLiteral("0"));
    b.text(QStringLiteral("CANopen_SDO_TimeOut"), QStringLiteral("E_SDO_TO_CANopen"), QStringLiteral("10000"));
    b.sw(QStringLiteral("CANopen_Sync_Enable"), QStringLiteral("CB_CANopen_En_Sync"));
    b.text(QStringLiteral("CANopen_Sync_Time"), QStringLiteral("E_CANopen_Sync_Time"), QStringLiteral("1000"));
    // The restart keys belong to the types with the ReStart Devices step.
    if (VariantCatalogue::hasStep(b.t, Step::ReStart)) {
        b.sw(QStringLiteral("CANopen_Enable_Restart"), QStringLiteral("CB_CANopen_En_Restart"));
        b.sw(QStringLiteral("CANopen_Enable_Reset_Data"), QStringLiteral("CB_CANopen_En_Reset_Data"));
    }
    b.sw(QStringLiteral("CANopen_Triggered_SDO_Enable"), QStringLiteral("CB_CANopen_En_TSDO"));
    b.text(QStringLiteral("CANopen_Triggered_SDO_Address_Input"), QStringLiteral("E_CANopen_TSDO_Add_In"), QStringLiteral("0"));
    b.text(QStringLiteral("CANopen_Triggered_SDO_Address_Output"), QStringLiteral("E_CANopen_TSDO_Add_Out"), QStringLiteral("0"));
    b.text(QStringLiteral("CANopen_HeartBeat_Time"), QStringLiteral("E_CANopen_HeartBeatTime"), QStringLiteral("1000"));
    if (!r.snmpAgent) {
        b.sw(QStringLiteral("CANopen_Reset_Data_PROFINET_Fault"), QStringLiteral("CB_CANopen_Reset_Data_PROFINET_Fault"));
        b.sw(QStringLiteral("CANopen_Enable_ID_Baud_ProfiNet"), QStringLiteral("CB_CANopen_ID_BAUD_Profinet"));
        b.text(QStringLiteral("CANopen_ID_Baud_ProfiNet"), QStringLiteral("E_CANopen_ID_BAUD_Profinet"), QStringLiteral("0"));
    }
}

// Picks one branch by second group. Branch order matters, because each "&& !snmp" branch must be
// tested before the plain branch of the same group. A type whose group stays None after the
// fallback matches no branch and gets no tail keys.
void tail(Builder &b)
{
    const int t = b.t;
    const QString k1439 = QStringLiteral("1439");
    const QString k512 = QStringLiteral("512");
    using G = SecondGroup;
    const VariantRecord &r = VariantCatalogue::record(t);
    // The keys follow the second group; a type without one (2004) keeps its family's keys.
    const G side = r.secondGroup == G::None && r.family == Family::SerialModbusMaster ? G::ModbusMaster : r.secondGroup;
    const bool snmp = r.snmpAgent;
    if (side == G::CANopen) {
        canopenTail(b);
    } else if (side == G::Can && !snmp) {
        sendBack(b);
        nbInOut(b, QStringLiteral("PROFINET_NB_IN"), QStringLiteral("PROFINET_NB_OUT"), k1439);
        diagnostic(b);
        // The Modbus poll keys are added only when the record counts polls over the CAN frames.
        if (r.pollCount == PollCount::CanFrames) // the Modbus polls over the CAN frames
            modbusPolls(b);
        // Position 9 of CanRatesCan is "1000K"; that list has "62.5K", which CanRatesCANopen
        // lacks.
        b.index(QStringLiteral("CAN_BAUDRATE"), QStringLiteral("CAN_Baud"), L::CanRatesCan, 9);
    } else if (side == G::DeviceNetMaster) {
        nbInOut(b, QStringLiteral("PROFINET_NB_IN"), QStringLiteral("PROFINET_NB_OUT"), k1439);
        diagnostic(b);
        b.text(QStringLiteral("DNETM_ID_DEV"), QStringLiteral("E_ID_DNET_Master"), QStringLiteral("0"));
        // Position 2 of DeviceNetRates is "500K".
        b.index(QStringLiteral("DNETM_BAUDRATE"), QStringLiteral("CB_Baud_DNET_Master"), L::DeviceNetRates, 2);
    } else if (side == G::DeviceNetSlave) {
        b.text(QStringLiteral("DNETS_ID_DEV"), QStringLiteral("E_ID_DNET_Slave"), QStringLiteral("10"));
        b.index(QStringLiteral("DNETS_BAUDRATE"), QStringLiteral("CB_Baud_DNET_Slave"), L::DeviceNetRates, 2);
        b.text(QStringLiteral("DNETS_NB_IN"), QStringLiteral("E_NB_IN_DNET_Slave"), QStringLiteral("455"));
        b.text(QStringLiteral("DNETS_NB_OUT"), QStringLiteral("E_NB_OUT_DNET_Slave"), QStringLiteral("455"));
    } else if (side == G::ProfibusSlave) {
        b.text(QStringLiteral("PROFIBUS_SLAVE_ID_DEV"), QStringLiteral("E_ID_DEV_PROFI_Slave"), QStringLiteral("10"));
        // ProfibusRate has the single item "Auto Baudrate", so position 0 is pinned.
        b.fixedIndex(QStringLiteral("PROFIBUS_SLAVE_BAUDRATE"), QStringLiteral("CB_Baud_PROFI_Slave"), L::ProfibusRate, 0);
        b.text(QStringLiteral("PROFIBUS_SLAVE_NB_IN"), QStringLiteral("E_B_IN_PROFI_Slave"), QStringLiteral("244"));
        b.text(QStringLiteral("PROFIBUS_SLAVE_NB_OUT"), QStringLiteral("E_B_OUT_PROFI_Slave"), QStringLiteral("244"));
        // The reset-data switch is only added for types without an SNMP agent.
        if (!snmp)
            b.sw(QStringLiteral("PROFIBUS_SLAVE_RESET_DATA"), QStringLiteral("CB_PROFI_Slave_Reset_Data"));
    } else if (side == G::ModbusMaster && !snmp) {
        nbInOut(b, QStringLiteral("MODBUS_MASTER_NB_IN"), QStringLiteral("MODBUS_MASTER_NB_OUT"), k512);
        diagnostic(b);
        modbusPolls(b);
        // Here the full master keys follow the byte counts, the diagnostic and the polls; the SNMP
        // branch below writes contact, location and map type first.
        modbusMaster(b, true);
    } else if (side == G::ModbusMaster) {
        contactLocation(b);
        mapType(b);
        modbusMaster(b, false);
    } else if (side == G::ModbusSlave && !snmp) {
        nbInOut(b, QStringLiteral("MODBUS_SLAVE_NB_IN"), QStringLiteral("MODBUS_SLAVE_NB_OUT"), k512);
        modbusSlaveLine(b, true);
        b.sw(QStringLiteral("MODBUS_SLAVE_READ_INPUT_REG"), QStringLiteral("CB_Read_IR"), true);
    } else if (side == G::ModbusSlave) {
        modbusSlaveLine(b, false);
        b.sw(QStringLiteral("MODBUS_SLAVE_SWAPBYTES"), QStringLiteral("CB_ModSlave_SwapBytes"));
        contactLocation(b);
        mapType(b);
    } else if (side == G::J1939) {
        b.index(QStringLiteral("J1939_BAUDRATE"), QStringLiteral("CB_Baud_J1939"), L::CanRatesCANopen, 5);
        b.text(QStringLiteral("J1939_TIMEOUT"), QStringLiteral("E_TO_J1939"), QStringLiteral("0"));
        b.sw(QStringLiteral("J1939_PEER_TO_PEER"), QStringLiteral("CB_En_Peer_J1939"));
        b.text(QStringLiteral("J1939_ID"), QStringLiteral("E_J1939_DeviceID"), QStringLiteral("0"));
        b.sw(QStringLiteral("J1939_EN_NOT_STANDARD_CANCEL_DATA"), QStringLiteral("CB_J1939_En_Not_Std_Cancel_Data"));
        b.text(QStringLiteral("J1939_NOT_STANDARD_CANCEL_DATA_VALUE"), QStringLiteral("E_J1939_En_Not_Std_Cancel_Data"), QStringLiteral("255"));
    } else if (side == G::Nmea2000) {
        b.index(QStringLiteral("NMEA2000_BAUDRATE"), QStringLiteral("CB_Baud_NMEA2000"), L::CanRatesCANopen, 5);
        b.text(QStringLiteral("NMEA2000_TIMEOUT"), QStringLiteral("E_TO_NMEA2000"), QStringLiteral("0"));
        b.sw(QStringLiteral("NMEA2000_PEER_TO_PEER"), QStringLiteral("CB_En_Peer_NMEA2000"));
    } else if (side == G::Serial) {
        nbInOut(b, QStringLiteral("PROFINET_NB_IN"), QStringLiteral("PROFINET_NB_OUT"), QStringLiteral("500"));
        b.index(QStringLiteral("SERIAL_SERIAL"), QStringLiteral("CB_Serial_Serial"), L::Line, 0);
        b.index(QStringLiteral("SERIAL_BAUDRATE"), QStringLiteral("CB_Baud_Serial"), L::SerialRates, 7);
        b.index(QStringLiteral("SERIAL_PARITY"), QStringLiteral("CB_Parity_Serial"), L::Parity, 0);
        b.index(QStringLiteral("SERIAL_DATABITS"), QStringLiteral("CB_Ser_DataBits"), L::DataBits, 0);
    } else if (side == G::MBus && !snmp) {
        b.text(QStringLiteral("PROFINET_NB_OUT"), QStringLiteral("E_NB_OUT_PROFINET"), k1439);
        b.sw(QStringLiteral("PROFINET_AUTO_CALC_BYTE"), QStringLiteral("CB_Auto_Calc_Bytes"));
        mbusKeys(b);
    } else if (side == G::MBus) {
        // The SNMP M-Bus types write constants with an empty control name, so no box shows them.
        // Non-SNMP M-Bus types edit the same two keys.
        b.fixedText(QStringLiteral("PROFINET_NB_OUT"), QString(), QStringLiteral("1024"));
        b.fixedText(QStringLiteral("PROFINET_AUTO_CALC_BYTE"), QString(), QStringLiteral("0"));
        mbusKeys(b);
        // Position 0 of IntegerSize is "2 Bytes".
        b.index(QStringLiteral("SNMP_AUX_INT_DIM"), QStringLiteral("CB_Aux_Int_Dim"), L::IntegerSize, 0);
    } else if (side == G::ModbusTcpMaster) {
        if (!snmp) {
            nbInOut(b, QStringLiteral("MODBUS_TCP_MASTER_NB_IN"), QStringLiteral("MODBUS_TCP_MASTER_NB_OUT"), k512);
            diagnostic(b);
        } else {
            contactLocation(b);
            mapType(b);
        }
        b.text(QStringLiteral("Modbus_TCP_Master_TimeOut"), QStringLiteral("E_TO_Modbus_TCP_Master"), QStringLiteral("1000"));
        b.text(QStringLiteral("Modbus_TCP_Master_Cyclic"), QStringLiteral("E_CD_Modbus_TCP_Master"), QStringLiteral("100"));
        addressRows(b, QStringLiteral("Modbus_TCP_Master_"), QStringLiteral("E_"), QStringLiteral("_Modbus_TCP_Master"), kIp,
                    QStringLiteral("Modbus_TCP_Master_EN_GAT"), QStringLiteral("CB_En_GAT_Modbus_TCP_Master"));
    } else if (side == G::ModbusTcpSlave) {
        if (!snmp)
            nbInOut(b, QStringLiteral("MODBUS_TCP_Slave_NB_IN"), QStringLiteral("MODBUS_TCP_Slave_NB_OUT"), k512);
        // The slave port defaults to 502 and, unlike EtherNetIP_PORT, stays editable.
        b.text(QStringLiteral("Modbus_TCP_Slave_Port"), QStringLiteral("E_Port_Modbus_TCP_Slave"), QStringLiteral("502"));
        addressRows(b, QStringLiteral("Modbus_TCP_Slave_"), QStringLiteral("E_"), QStringLiteral("_Modbus_TCP_Slave"), kIp,
                    QStringLiteral("Modbus_TCP_Slave_EN_GAT"), QStringLiteral("CB_En_GAT_Modbus_TCP_Slave"));
        // The read-input-register switch is ticked in a new project and unticked when a loaded
        // file lacks it.
        b.sw(QStringLiteral("Modbus_TCP_Slave_READ_INPUT_REG"), QStringLiteral("CB_Modbus_TCP_Slave_Read_IR"), true);
        if (snmp) {
            contactLocation(b);
            mapType(b);
            b.sw(QStringLiteral("Modbus_TCP_Slave_SWAPBYTES"), QStringLiteral("CB_Modbus_TCP_SLave_SwapBytes"));
        }
    } else if (side == G::EtherNetIP) {
        nbInOut(b, QStringLiteral("PROFINET_NB_IN"), QStringLiteral("PROFINET_NB_OUT"), QStringLiteral("496"));
        addressRows(b, QStringLiteral("EtherNetIP_"), QStringLiteral("E_EIP_"), QString(), {"192", "168", "0", "10"},
                    QStringLiteral("EtherNetIP_EN_GAT"), QStringLiteral("CB_EIP_EN_GAT"));
        b.fixedText(QStringLiteral("EtherNetIP_PORT"), QStringLiteral("E_EIP_PORT"), QStringLiteral("44818"));
        if (snmp) {
            b.text(QStringLiteral("EtherNetIP_Num_Byte_In"), QStringLiteral("E_EIP_Byte_IN"), QStringLiteral("500"));
            b.text(QStringLiteral("EtherNetIP_Num_Byte_Out"), QStringLiteral("E_EIP_Byte_OUT"), QStringLiteral("496"));
        }
    } else if (side == G::Can) {
        sendBack(b);
        b.index(QStringLiteral("SNMP_AUX_INT_DIM"), QStringLiteral("CB_Aux_Int_Dim"), L::IntegerSize, 0);
        contactLocation(b);
        b.index(QStringLiteral("CAN_BAUDRATE"), QStringLiteral("CAN_Baud"), L::CanRatesCan, 9);
    } else if (side == G::Snmp) {
        nbInOut(b, QStringLiteral("PROFINET_NB_IN"), QStringLiteral("PROFINET_NB_OUT"), k1439);
        addressRows(b, QStringLiteral("SNMP_"), QStringLiteral("E_SNMP_"), QString(), {"192", "168", "0", "11"},
                    QStringLiteral("SNMP_EN_GAT"), QStringLiteral("CB_SNMP_En_Gat"));
        b.text(QStringLiteral("SNMP_Name_of_Station"), QStringLiteral("E_SNMP_Name_Of_Station"), QStringLiteral("snmpname1"));
        b.text(QStringLiteral("SNMP_Contact"), QStringLiteral("E_SNMP_Contact"), QString(""));
        b.text(QStringLiteral("SNMP_Location"), QStringLiteral("E_SNMP_Location"), QString(""));
        snmpV3(b, QStringLiteral("SNMP"), false);
    } else if (side == G::Dmx) {
        // Both byte counts come from the one channel box, through the DmxBytesIn and DmxBytesOut
        // encodings. DMX_TYPE has "1" as both defaults.
        const QString channel = QStringLiteral("E_DMX_Num_Channel");
        b.add({QStringLiteral("PROFINET_NB_IN"), channel, E::DmxBytesIn, k512, k512});
        b.add({QStringLiteral("PROFINET_NB_OUT"), channel, E::DmxBytesOut, k512, k512});
        ParGenKey type{QStringLiteral("DMX_TYPE"), QStringLiteral("CB_DMX_DMX"), E::DmxType, QStringLiteral("1"),
                       QStringLiteral("1"), L::DmxDirection};
        b.add(type);
    } else if (side == G::Ethernet) {
        nbInOut(b, QStringLiteral("PROFINET_NB_IN"), QStringLiteral("PROFINET_NB_OUT"), k1439);
        addressRows(b, QStringLiteral("Ethernet_"), QStringLiteral("E_Ethernet_"), QString(), {"192", "168", "0", "10"},
                    QStringLiteral("Ethernet_EN_GAT"), QStringLiteral("CB_Ethernet_En_GAT"));
        b.text(QStringLiteral("Ethernet_TCP_Port"), QStringLiteral("E_Ethernet_TCP_Port"), QStringLiteral("2000"));
        b.text(QStringLiteral("Ethernet_UDP_Port"), QStringLiteral("E_Ethernet_UDP_Port"), QStringLiteral("2000"));
    }
}

// The order of the three steps fixes the key order of the file.
QList<ParGenKey> build(int type)
{
    Builder b(type);
    head(b);
    if (VariantCatalogue::record(type).snmpAgent)
        snmpAgentBlock(b);
    tail(b);
    return b.keys;
}

} // namespace

namespace ParGenSchema {

// Index keys store positions into these lists, so reordering an item changes what saved files
// mean. Note that Parity puts EVEN at 2 while MBusParity puts it at 1.
QStringList items(ParGenList list)
{
    switch (list) {
    case L::None: return {};
    case L::CanRatesCan: return {"10K", "20K", "50K", "62.5K", "100K", "125K", "250K", "500K", "800K", "1000K"};
    case L::CanRatesCANopen: return {"10K", "20K", "50K", "100K", "125K", "250K", "500K", "800K", "1000K"};
    case L::DeviceNetRates: return {"125K", "250K", "500K"};
    case L::ModbusMasterRates:
        return {"1200", "2400", "4800", "9600", "19200", "38400", "57600", "115200", "230400", "500000", "625000"};
    case L::ModbusSlaveRates:
        return {"1200", "2400", "4800", "9600", "19200", "38400", "57600", "115200", "230400", "460800"};
    case L::SerialRates: return {"1200", "2400", "4800", "9600", "19200", "38400", "57600", "115200"};
    case L::MBusRates: return {"300", "600", "1200", "2400", "4800", "9600", "19200", "38400"};
    case L::Parity: return {"NONE", "ODD", "EVEN"};
    case L::MBusParity: return {"NONE", "EVEN", "ODD"};
    case L::Line: return {"RS232", "RS485"};
    case L::StopBits: return {"1 Stop Bit", "2 Stop Bits"};
    case L::DataBits: return {"8 bits", "7 Bits"};
    case L::EnableMode: return {"0=Enable, 1=Disable", "0=Disable, 1=Enable"};
    case L::IntegerSize: return {"2 Bytes", "4 Bytes", "8 Bytes"};
    case L::MapType: return {"Fixed Map", "Dynamic Map (Recommended)"};
    case L::ProfibusRate: return {"Auto Baudrate"};
    case L::DmxDirection: return {"IN", "OUT"};
    case L::SnmpVersion: return {"1", "2", "3"};
    case L::SecurityLevel: return {"NoAuth NoPriv", "Auth NoPriv", "Auth Priv"};
    case L::AuthorityMode: return {"MD5", "SHA"};
    case L::PrivacyMode: return {"DES", "AES"};
    case L::SnmpMap: return {"Fixed", "Variable"};
    }
    // Only reached for a value outside the enumeration; it gives an empty list.
    return {};
}

// On the first call, every catalogue type's list is built into a static hash, whose initialisation
// C++ runs once. An unknown type gets a reference to a static empty list. The references stay
// valid for the life of the program.
const QList<ParGenKey> &keys(int type)
{
    static const QHash<int, QList<ParGenKey>> all = [] {
        QHash<int, QList<ParGenKey>> h;
        for (int t : VariantCatalogue::allTypes())
            h.insert(t, build(t));
        return h;
    }();
    static const QList<ParGenKey> none;
    auto it = all.constFind(type);
    return it == all.constEnd() ? none : *it;
}

// The DMX byte counts are edit boxes even though they have encodings of their own. Every
// list-based encoding maps to a pick list.
ParGenControlKind controlKind(ParGenEncoding encoding)
{
    switch (encoding) {
    case E::Text:
    case E::FixedText:
    case E::DmxBytesIn:
    case E::DmxBytesOut:
        return ParGenControlKind::Edit;
    case E::Switch:
        return ParGenControlKind::Check;
    case E::Index:
    case E::ItemText:
    case E::FixedIndex:
    case E::SnmpVersion:
    case E::DmxType:
        return ParGenControlKind::List;
    }
    // Only reached for a value outside the enumeration.
    return ParGenControlKind::Edit;
}

bool hasTunnelingPort(int type)
{
    return VariantCatalogue::record(type).tunnelingPort;
}

bool isPassPhraseKey(const QString &key)
{
    // The match is exact and case-sensitive on the two version 3 pass-phrase keys.
    return key == QLatin1String("SNMP_VER3_AUTHORITY") || key == QLatin1String("SNMP_VER3_PRIVACY");
}

// True when the type's list has either pass-phrase key. In this file only snmpV3 adds them,
// through the agent block or the SNMP group.
bool holdsPassPhrases(int type)
{
    for (const ParGenKey &k : keys(type)) {
        if (isPassPhraseKey(k.key))
            return true;
    }
    return false;
}

} // namespace ParGenSchema
