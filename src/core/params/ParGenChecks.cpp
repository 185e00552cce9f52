#include "core/params/ParGenChecks.h"

#include <initializer_list>

#include "core/descriptors/GsdmlWriter.h"
#include "core/params/ParGenAreaBlocks.h"
#include "core/params/ParGenForm.h"
#include "core/params/ParGenKeys.h"
#include "core/params/ParGenSchema.h"
#include "core/shell/IntegerRule.h"
#include "core/shell/LanguageIndex.h"
#include "core/shell/LanguageTable.h"
#include "core/shell/VariantCatalogue.h"

using VariantCatalogue::oneOf;

namespace {

const QString kNbIn = QStringLiteral("E_NB_IN_PROFINET");
// The caption of the name of station ("PROFINET Name of Station", "SNMP Name of Station").
constexpr int kStationNameCaption = 93;
constexpr int kSnmpStationNameCaption = 864;
const QString kNbOut = QStringLiteral("E_NB_OUT_PROFINET");

// Each check returns true when it passes; the first failure is kept in `result`.
class Checker {
public:
    explicit Checker(const ParGenForm &form) : f(form), t(form.type()) {}

    qint64 num(const QString &control) const { return IntegerRule::toInt32(f.text(control), -1); }
    bool ticked(const QString &control) const { return f.checked(control); }
    int pos(const QString &control) const { return f.index(control); }

    bool fail(int textIndex, const QString &control, const QString &message)
    {
        result.textIndex = textIndex;
        result.message = message;
        result.control = control;
        return false;
    }
    bool fail(int textIndex, const QString &control) { return fail(textIndex, control, Lang::text(textIndex)); }
    // Text N followed directly by the number.
    bool failWith(int textIndex, const QString &control, qint64 number)
    {
        return fail(textIndex, control, Lang::text(textIndex) + QString::number(number));
    }

    bool range(const QString &control, qint64 lo, qint64 hi, int textIndex)
    {
        const qint64 v = num(control);
        return (v >= lo && v <= hi) || fail(textIndex, control);
    }
    // A range whose message ends with its upper bound. The bound is the size of an area (the
    // box `area`) less the bytes `need` the value reserves from there on; an area smaller than
    // that leaves no value at all, and the message then says how large the area must be
    // instead of showing a bound below 0.
    bool rangeShowingTop(const QString &control, const QString &area, qint64 need, int textIndex)
    {
        const qint64 hi = num(area) - need;
        const qint64 v = num(control);
        if (v >= 0 && v <= hi)
            return true;
        if (hi < 0)
            return areaTooSmall(textIndex, area, need);
        return failWith(textIndex, control, hi);
    }
    // "To use <what> the Profinet needs in Input|Output at least <need> bytes", in the words of
    // the Triggered SDO messages; `textIndex` is the range message, whose subject and
    // "Error ...!! " prefix it keeps.
    bool areaTooSmall(int textIndex, const QString &area, qint64 need)
    {
        const QString range = Lang::text(textIndex);
        const qsizetype mark = range.indexOf(QLatin1String("!! "));
        const QString prefix = mark < 0 ? QString() : range.left(mark + 3);
        qsizetype end = range.indexOf(QLatin1String(" must be between"));
        if (end < 0)
            end = range.size();
        const QString subject = range.mid(prefix.size(), end - prefix.size()).trimmed();
        return fail(textIndex, area,
                    prefix + QStringLiteral("To use the ") + subject + QStringLiteral(" the Profinet needs in ")
                        + (area == kNbIn ? QStringLiteral("Input") : QStringLiteral("Output"))
                        + QStringLiteral(" at least ") + QString::number(need) + QStringLiteral(" bytes"));
    }

    // Four octet boxes each, then four mask boxes, then (when the gateway is used) four
    // gateway boxes, 0..255; the messages of one row are consecutive texts.
    bool addressRows(const QString &prefix, const QString &suffix, int ipText, int smText, bool gateway, int gatText)
    {
        for (int i = 1; i <= 4; ++i) {
            if (!range(QStringLiteral("%1IP%2%3").arg(prefix).arg(i).arg(suffix), 0, 255, ipText + i - 1))
                return false;
        }
        for (int i = 1; i <= 4; ++i) {
            if (!range(QStringLiteral("%1SM%2%3").arg(prefix).arg(i).arg(suffix), 0, 255, smText + i - 1))
                return false;
        }
        if (gateway) {
            for (int i = 1; i <= 4; ++i) {
                if (!range(QStringLiteral("%1GAT%2%3").arg(prefix).arg(i).arg(suffix), 0, 255, gatText + i - 1))
                    return false;
            }
        }
        return true;
    }

    // The privacy pass phrase at "Auth Priv": in hexadecimal (when "Hex" is on screen and
    // ticked) an even number of hex digits, otherwise at most 16 characters.
    bool privacy(const QString &control, const QString &hexControl)
    {
        const QString phrase = f.text(control).trimmed();
        if (!hexControl.isEmpty() && f.visible(hexControl) && ticked(hexControl)) {
            if (phrase.size() % 2 != 0)
                return fail(1801, control);
            for (QChar c : phrase) {
                const bool hex = (c >= QLatin1Char('0') && c <= QLatin1Char('9'))
                                 || (c >= QLatin1Char('A') && c <= QLatin1Char('F'))
                                 || (c >= QLatin1Char('a') && c <= QLatin1Char('f'));
                if (!hex)
                    return fail(1802, control);
            }
            return true;
        }
        return phrase.size() <= 16 || fail(1803, control);
    }

    bool nbInOut1439() { return range(kNbIn, 1, 1439, 166) && range(kNbOut, 1, 1439, 167); }

    // Diagnostic area: 0..NB_OUT - reserve, the message ends with that upper bound.
    bool diagnostic(int reserve)
    {
        if (!ticked(QStringLiteral("CB_PROFINET_En_Diagnostic")))
            return true;
        return rangeShowingTop(QStringLiteral("E_PROFINET_Diagnostic_Address"), kNbOut, reserve, 712);
    }

    bool step1();
    bool step2();
    bool step3();
    bool step4();
    bool stationName();
    bool textLengths();
    bool canopen();
    bool modbusMaster();

    const ParGenForm &f;
    const int t;
    ParGenCheckResult result;
};

bool Checker::step1()
{
    const bool snmp = VariantCatalogue::record(t).snmpAgent;
    return addressRows(QStringLiteral("E_"), QString(), snmp ? 865 : 152, snmp ? 869 : 156, ticked(QStringLiteral("CB_EN_GAT")),
                       snmp ? 873 : 160);
}

bool Checker::step2()
{
    if (!VariantCatalogue::record(t).snmpAgent || pos(QStringLiteral("CB_PROFI_SNMP_Version")) != 2)
        return true;
    const int level = pos(QStringLiteral("CB_PROFI_SNMP_Secure_Lev"));
    if (level == 1 || level == 2) {
        const QString auth = QStringLiteral("E_PROFI_SNMP_Auth_Pass");
        if (f.text(auth).trimmed().size() < 8)
            return fail(1836, auth);
    }
    if (level == 2)
        return privacy(QStringLiteral("E_PROFI_SNMP_Priv_Pass"), QStringLiteral("CB_PROFI_SNMP_Priv_Pass_Hex"));
    return true;
}

bool Checker::step3()
{
    const QString port = QStringLiteral("E_PORT");
    const qint64 v = num(port);
    const bool tunnelOk = v >= 1 && v <= 65535 && !oneOf(v, {5000, 10000, 10001, 34962, 34963, 34964});
    const VariantRecord &r = VariantCatalogue::record(t);
    if (ParGenSchema::hasTunnelingPort(t))
        return tunnelOk || fail(r.snmpAgent ? 877 : 164, port);
    if (r.snmpAgent)
        return true;
    return v == 34964 || fail(165, port);
}

bool Checker::canopen()
{
    if (!nbInOut1439())
        return false;
    const qint64 nbIn = num(kNbIn);
    const qint64 nbOut = num(kNbOut);
    const VariantRecord &r = VariantCatalogue::record(t);
    if (r.canopenProfinetRows) {
        if (!diagnostic(ParGenAreaBlocks::diagnosticBytes(t)))
            return false;
        // The absent-node value belongs to the diagnostic area and is tested only with it.
        if (ticked(QStringLiteral("CB_PROFINET_En_Diagnostic"))
            && !range(QStringLiteral("E_PROFINET_Node_Not_Present"), 0, 255, 1859))
            return false;
        if (ticked(QStringLiteral("CB_PROFINET_CANopen_CMD"))
            && !rangeShowingTop(QStringLiteral("E_PROFINET_CANopen_CMD"), kNbOut, ParGenAreaBlocks::CanopenCommandBytes, 976))
            return false;
        if (ticked(QStringLiteral("CB_PROFINET_En_Status_Byte"))
            && !rangeShowingTop(QStringLiteral("E_PROFINET_En_Status_Byte"), kNbOut, ParGenAreaBlocks::CanopenStatusBytes, 1854))
            return false;
        if (ticked(QStringLiteral("CB_PROFINET_En_TimeOut_Sync"))
            && !range(QStringLiteral("E_PROFINET_TimeOut_Sync"), 1, 10000000, 1856))
            return false;
    }
    if (!range(QStringLiteral("E_ID_CANopen"), 1, 127, 180))
        return false;
    if (ticked(QStringLiteral("CB_Net_Ope_CANopen")) && !range(QStringLiteral("E_NO_Delay_CANopen"), 0, 255, 181))
        return false;
    if (!range(QStringLiteral("E_SDO_TO_CANopen"), 0, 100000, 182))
        return false;
    if (ticked(QStringLiteral("CB_CANopen_En_Sync")) && !range(QStringLiteral("E_CANopen_Sync_Time"), 1, 4000000, 905))
        return false;
    if (ticked(QStringLiteral("CB_CANopen_En_TSDO"))) {
        using namespace ParGenAreaBlocks;
        if (nbIn < TriggeredSdoInBytes)
            return fail(993, kNbIn);
        if (!rangeShowingTop(QStringLiteral("E_CANopen_TSDO_Add_In"), kNbIn, TriggeredSdoInBytes, 994))
            return false;
        if (nbOut < TriggeredSdoOutBytes)
            return fail(995, kNbOut);
        if (!rangeShowingTop(QStringLiteral("E_CANopen_TSDO_Add_Out"), kNbOut, TriggeredSdoOutBytes, 996))
            return false;
    }
    if (!range(QStringLiteral("E_CANopen_HeartBeatTime"), 10, 30000, 1832))
        return false;
    const QString idBaud = QStringLiteral("E_CANopen_ID_BAUD_Profinet");
    if (!r.snmpAgent && ticked(QStringLiteral("CB_CANopen_ID_BAUD_Profinet"))) {
        const qint64 v = num(idBaud);
        if (nbIn < ParGenAreaBlocks::IdBaudBytes)
            return areaTooSmall(1848, kNbIn, ParGenAreaBlocks::IdBaudBytes);
        if (v < 0 || v > nbIn - ParGenAreaBlocks::IdBaudBytes) {
            // The one message with a placeholder: "%d" is replaced as text, never used as a format.
            QString message = Lang::text(1848);
            message.replace(QLatin1String("%d"), QString::number(nbIn - ParGenAreaBlocks::IdBaudBytes));
            return fail(1848, idBaud, message);
        }
    }
    return true;
}

bool Checker::modbusMaster()
{
    const QString baud = QStringLiteral("CB_Baud_Modbus_Master");
    // RS232 cannot run at 500000 or 625000.
    if (pos(QStringLiteral("CB_Serial_Modbus_Master")) == 0 && (pos(baud) == 9 || pos(baud) == 10))
        return fail(967, baud);
    if (!range(QStringLiteral("E_TO_Modbus_Master"), 0, 100000, 175)
        || !range(QStringLiteral("E_CD_Modbus_Master"), 0, 10000, 176))
        return false;
    // The SNMP agents among the Modbus masters have no PROFINET areas to check.
    if (VariantCatalogue::record(t).snmpAgent)
        return true;
    if (!nbInOut1439() || !diagnostic(ParGenAreaBlocks::diagnosticBytes(t)))
        return false;
    // "958 + that number": the message ends with the upper bound of the range, NB_IN minus the
    // number of Modbus polls, as every other range message does.
    if (ticked(QStringLiteral("CB_PROFINET_En_Modbus_Poll"))
        && !rangeShowingTop(QStringLiteral("E_PROFINET_ModPolls_Address"), kNbIn, f.numModbusPolls(), 958))
        return false;
    const QString stop = QStringLiteral("CB_Stop_Modbus_Master");
    if (pos(stop) == 1 && pos(QStringLiteral("CB_Par_Modbus_Master")) != 0)
        return fail(960, stop);
    return true;
}

bool Checker::step4()
{
    using G = SecondGroup;
    const VariantRecord &r = VariantCatalogue::record(t);
    const G side = r.secondGroup;
    const bool snmp = r.snmpAgent;
    if (side == G::CANopen)
        return canopen();
    if (side == G::Can && !snmp) {
        if (!nbInOut1439() || !diagnostic(ParGenAreaBlocks::diagnosticBytes(t)))
            return false;
        // "1839 + that number": the upper bound, NB_OUT minus the number of CAN polls.
        if (r.pollCount == PollCount::CanFrames && ticked(QStringLiteral("CB_PROFINET_En_Modbus_Poll")))
            return rangeShowingTop(QStringLiteral("E_PROFINET_ModPolls_Address"), kNbOut, f.numCanPolls(), 1839);
        return true;
    }
    if (side == G::DeviceNetMaster)
        return nbInOut1439() && diagnostic(ParGenAreaBlocks::diagnosticBytes(t)) && range(QStringLiteral("E_ID_DNET_Master"), 0, 63, 168);
    if (side == G::DeviceNetSlave)
        return range(QStringLiteral("E_ID_DNET_Slave"), 0, 63, 169) && range(QStringLiteral("E_NB_IN_DNET_Slave"), 0, 455, 170)
               && range(QStringLiteral("E_NB_OUT_DNET_Slave"), 0, 455, 171);
    if (side == G::ProfibusSlave)
        return range(QStringLiteral("E_ID_DEV_PROFI_Slave"), 1, 125, 172) && range(QStringLiteral("E_B_IN_PROFI_Slave"), 0, 244, 173)
               && range(QStringLiteral("E_B_OUT_PROFI_Slave"), 0, 244, 174);
    if (side == G::ModbusMaster)
        return modbusMaster();
    if (side == G::ModbusSlave && !snmp) {
        const QString stop = QStringLiteral("CB_Stop_Modbus_Slave");
        if (pos(stop) == 1 && pos(QStringLiteral("CB_Par_Modbus_Slave")) != 0)
            return fail(1830, stop);
        return range(QStringLiteral("E_ID_Modbus_Slave"), 1, 247, 177) && nbInOut1439();
    }
    if (side == G::J1939)
        return range(QStringLiteral("E_TO_J1939"), 0, 100000, 178) && range(QStringLiteral("E_J1939_DeviceID"), 0, 255, 998)
               && (!ticked(QStringLiteral("CB_J1939_En_Not_Std_Cancel_Data"))
                   || range(QStringLiteral("E_J1939_En_Not_Std_Cancel_Data"), 0, 255, 999));
    if (side == G::Nmea2000)
        return range(QStringLiteral("E_TO_NMEA2000"), 0, 100000, 179);
    if (side == G::Serial) {
        if (!range(kNbIn, 1, 500, 183) || !range(kNbOut, 1, 500, 184))
            return false;
        const QString bits = QStringLiteral("CB_Ser_DataBits");
        return !(pos(bits) == 1 && pos(QStringLiteral("CB_Parity_Serial")) == 0) || fail(1834, bits);
    }
    if (side == G::MBus)
        return (snmp || range(kNbOut, 1, 1439, 167)) && range(QStringLiteral("E_CD_Mbus"), 0, 864000, 185)
               && range(QStringLiteral("E_NSE_MBus"), 0, 255, 186);
    if (side == G::ModbusTcpMaster)
        return range(QStringLiteral("E_TO_Modbus_TCP_Master"), 0, 100000, 651)
               && range(QStringLiteral("E_CD_Modbus_TCP_Master"), 0, 10000, 652) && (snmp || nbInOut1439())
               && addressRows(QStringLiteral("E_"), QStringLiteral("_Modbus_TCP_Master"), 719, 723,
                              ticked(QStringLiteral("CB_En_GAT_Modbus_TCP_Master")), 727);
    if (side == G::ModbusTcpSlave) {
        const QString port = QStringLiteral("E_Port_Modbus_TCP_Slave");
        const qint64 v = num(port);
        // The SNMP agent (17) has no first-group port to differ from.
        if (v < 0 || v > 65535 || v == 10000 || (!snmp && v == num(QStringLiteral("E_PORT"))))
            return fail(653, port);
        return (snmp || nbInOut1439())
               && addressRows(QStringLiteral("E_"), QStringLiteral("_Modbus_TCP_Slave"), 731, 735,
                              ticked(QStringLiteral("CB_En_GAT_Modbus_TCP_Slave")), 739);
    }
    if (side == G::EtherNetIP)
        return (snmp || (range(kNbIn, 1, 496, 885) && range(kNbOut, 1, 496, 886)))
               && addressRows(QStringLiteral("E_EIP_"), QString(), 887, 891, ticked(QStringLiteral("CB_EIP_EN_GAT")), 895)
               && (!snmp
                   || (range(QStringLiteral("E_EIP_Byte_IN"), 0, 500, 1842) && range(QStringLiteral("E_EIP_Byte_OUT"), 0, 496, 1843)));
    if (side == G::ModbusSlave)
        return range(QStringLiteral("E_ID_Modbus_Slave"), 1, 247, 177);
    if (side == G::Snmp) {
        if (!range(kNbIn, 1, 1023, 922) || !range(kNbOut, 1, 1023, 923)
            || !addressRows(QStringLiteral("E_SNMP_"), QString(), 924, 928, ticked(QStringLiteral("CB_SNMP_En_Gat")), 932))
            return false;
        // No authority length check here, and no "Hex" box.
        if (pos(QStringLiteral("CB_SNMP_Version")) == 2 && pos(QStringLiteral("CB_SNMP_Secure_Lev")) == 2)
            return privacy(QStringLiteral("E_SNMP_Priv_Pass"), QString());
        return true;
    }
    if (side == G::Dmx)
        return range(QStringLiteral("E_DMX_Num_Channel"), 1, 512, 939);
    if (side == G::Ethernet) {
        if (!nbInOut1439()
            || !addressRows(QStringLiteral("E_Ethernet_"), QString(), 1811, 1815, ticked(QStringLiteral("CB_Ethernet_En_GAT")), 1819))
            return false;
        for (const auto &[control, text] : {std::pair{QStringLiteral("E_Ethernet_TCP_Port"), 1823},
                                            std::pair{QStringLiteral("E_Ethernet_UDP_Port"), 1824}}) {
            const qint64 v = num(control);
            if (v < 0 || v > 65535 || oneOf(v, {5000, 36962, 36963, 36964, 49154, 49155}))
                return fail(text, control);
        }
        return true;
    }
    return true; // the CAN SNMP agents and a type without a second group: nothing beyond the first three steps
}

} // namespace

// The PROFINET name of station is the device's name on the network and the one its GSDML
// file carries: it must be a valid station name, checked as the GSDML writer checks it, or
// empty (the device is then named by the controller). It is refused, never altered.
bool Checker::stationName()
{
    const QString control = QStringLiteral("E_Profinet_Name_Station");
    if (VariantCatalogue::record(t).snmpAgent || !f.visible(control))
        return true;
    const QString name = f.text(control);
    if (name.isEmpty() || GsdmlWriter::isValidStationName(name))
        return true;
    return fail(kStationNameCaption, control,
                QStringLiteral("Error PROFINET!! ") + Lang::text(kStationNameCaption).trimmed() + QStringLiteral(" \"")
                    + name
                    + QStringLiteral("\" is not valid: use lower-case letters a-z, digits 0-9 and \"-\", in labels "
                                     "separated by \".\" (each label 1 to 63 characters, not beginning or ending "
                                     "with \"-\"), 240 characters at most; no blanks, capitals or other signs."));
}

namespace {

// The caption of a text box whose length is limited, as the window labels it (the SNMP agents
// call their name of station "SNMP Name of Station").
int textCaption(const QString &control, bool snmpAgent)
{
    namespace SC = LangIndex::SetCommunication;
    if (control == QLatin1String("E_SNMP_Name_Of_Station") || (snmpAgent && control == QLatin1String("E_Profinet_Name_Station")))
        return kSnmpStationNameCaption;
    if (control.endsWith(QLatin1String("_Contact")))
        return SC::Contact;
    if (control.endsWith(QLatin1String("_Location")))
        return SC::Location;
    if (control.endsWith(QLatin1String("_User")))
        return SC::SnmpUser;
    if (control.endsWith(QLatin1String("_Auth_Pass")))
        return SC::SnmpAuthority;
    if (control.endsWith(QLatin1String("_Priv_Pass")))
        return SC::SnmpPrivacy;
    return kStationNameCaption;
}

} // namespace

// The names and pass phrases go to fixed fields of the device, as many characters as their
// boxes take: a longer text (read from the file; the box takes no more when typed) would be
// cut or run into the next field. Only the boxes on screen count: the others are not compiled.
bool Checker::textLengths()
{
    for (const QString &control : f.controlNames()) {
        const int limit = f.maxLength(control);
        if (limit <= 0 || f.kind(control) != ParGenControlKind::Edit || !f.visible(control)
            || f.text(control).size() <= limit)
            continue;
        const bool snmp = VariantCatalogue::record(t).snmpAgent || control.contains(QLatin1String("SNMP"));
        const int caption = textCaption(control, VariantCatalogue::record(t).snmpAgent);
        const QString group = snmp ? QStringLiteral("SNMP") : QStringLiteral("PROFINET");
        return fail(caption, control,
                    QStringLiteral("Error ") + group + QStringLiteral("!! ") + Lang::text(caption).trimmed()
                        + QStringLiteral(" must have at max ") + QString::number(limit) + QStringLiteral(" characters"));
    }
    return true;
}

ParGenCheckResult Controllo_Dati(const ParGenForm &form)
{
    Checker c(form);
    if (c.step1() && c.step2() && c.step3() && c.step4() && c.stationName() && c.textLengths())
        return {};
    return c.result;
}

namespace ParGenChecks {

ParGenCheckResult storedValues(const ParGenForm &form, const ParGenKeys &keys)
{
    ParGenCheckResult result;
    for (const ParGenKey &k : ParGenSchema::keys(form.type())) {
        const bool list = k.encoding == ParGenEncoding::Index;
        if ((!list && k.encoding != ParGenEncoding::Switch) || !keys.has(k.key) || !form.hasControl(k.control))
            continue;
        // A switch is 0 or 1: the window ticks it for "1" alone, the compile reads the number.
        const int items = list ? int(ParGenSchema::items(k.list).size()) : 2;
        if (items == 0)
            continue;
        const QString text = keys.text(k.key);
        const std::optional<qint64> v = IntegerRule::toInt64(text);
        if (list ? v && *v >= 0 && *v < items : text == QLatin1String("0") || text == QLatin1String("1"))
            continue;
        result.textIndex = 0;   // no language entry: the message is built here
        result.control = k.control;
        // The value itself is not repeated: it may be any length.
        result.message = QStringLiteral("Error! ParGen.xml: the value of ") + k.key
                         + (list ? QStringLiteral(" is not a position of its list (0 to ") + QString::number(items - 1)
                                       + QStringLiteral(")")
                                 : QStringLiteral(" is neither 0 nor 1"))
                         + QStringLiteral("; the window would show and save another choice than the compile takes.");
        return result;
    }
    return result;
}

} // namespace ParGenChecks
