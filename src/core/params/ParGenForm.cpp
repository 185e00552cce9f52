/*
 * Holds the Set Communication controls of one converter type as named entries with a text, a check
 * state or a list index, built from that type's schema keys and kept in schema order. Values come
 * in through loadDefaults (new-project defaults) and load (the file's keys), change through the
 * setters, which raise the changed flag, and go out through keyValue and toXml in schema order.
 * visible, enabled, maxLength and group derive the window's layout from the type's catalogue
 * record and from current values such as the map type, SNMP version and security level. The
 * constructor ends with loadDefaults, so a new form always holds values.
 */
#include "core/params/ParGenForm.h"

#include <QRegularExpression>
#include <QSet>

#include <initializer_list>

#include "core/params/ParGenKeys.h"
#include "core/params/SnmpMapType.h"
#include "core/shell/ProjectXml.h"
#include "core/shell/VariantCatalogue.h"

namespace {

// The name of station, contact and location of at most 15 characters.
bool shortStationName(int t)
{
    return VariantCatalogue::record(t).shortStationName;
}

// The SNMP agent's map type is the user's choice.
bool mapTypeChosen(int t)
{
    return SnmpMapType::fromParGen(t);
}

// The SNMP agents whose map is always the dynamic one: no choice is shown.
bool alwaysDynamicMap(int t)
{
    return VariantCatalogue::record(t).fixedDynamicMap;
}

// The SNMP agents whose block is always shown, with no map type.
bool agentBlockAlwaysShown(int t)
{
    return VariantCatalogue::record(t).agentBlockAlwaysShown;
}

// A type whose schema lacks one of these controls gets the fallbacks: hasControl false, index -1,
// empty text.
const QString kMapType = QStringLiteral("CB_SNMP_PROFINET_Map_Type");
const QString kAutoCalc = QStringLiteral("CB_Auto_Calc_Bytes");
const QString kSingleSlave = QStringLiteral("RB_WM_Single_Slave_Mbus");
const QString kNbOut = QStringLiteral("E_NB_OUT_PROFINET");
const QString kDmxChannel = QStringLiteral("E_DMX_Num_Channel");
const QString kDmxType = QStringLiteral("CB_DMX_DMX");

bool isAddressRowOfFirstGroup(const QString &n)
{
    // Built once on first use: CB_EN_GAT, the station name box and E_IP1..4, E_SM1..4, E_GAT1..4,
    // fourteen names in all; they are always visible when present and always in group 0.
    static const QSet<QString> names = [] {
        QSet<QString> s{QStringLiteral("CB_EN_GAT"), QStringLiteral("E_Profinet_Name_Station")};
        for (int i = 1; i <= 4; ++i) {
            s.insert(QStringLiteral("E_IP%1").arg(i));
            s.insert(QStringLiteral("E_SM%1").arg(i));
            s.insert(QStringLiteral("E_GAT%1").arg(i));
        }
        return s;
    }();
    return names.contains(n);
}

} // namespace

ParGenForm::ParGenForm(int type)
    : m_type(type)
{
    for (const ParGenKey &k : ParGenSchema::keys(type)) {
        // Keys without a control still reach the file, because keyValue falls back to the key's
        // default when no control is found.
        if (!k.control.isEmpty())
            addControl(k.control, ParGenSchema::controlKind(k.encoding), k.list);
    }
    // These SNMP agents have no map type choice: the map is always the dynamic one.
    if (alwaysDynamicMap(type) && !hasControl(kMapType))
        addControl(kMapType, ParGenControlKind::List, ParGenList::MapType);
    // A duplicate name is ignored, so the first key that names a control fixes its kind and list.
    loadDefaults();
}

void ParGenForm::addControl(const QString &name, ParGenControlKind kind, ParGenList list)
{
    if (m_controls.contains(name))
        return;
    Control c;
    c.kind = kind;
    c.list = list;
    m_controls.insert(name, c);
    m_order.append(name);
}

const ParGenForm::Control *ParGenForm::find(const QString &name) const
{
    auto it = m_controls.constFind(name);
    return it == m_controls.constEnd() ? nullptr : &*it;
}

ParGenForm::Control *ParGenForm::find(const QString &name)
{
    auto it = m_controls.find(name);
    return it == m_controls.end() ? nullptr : &*it;
}

ParGenControlKind ParGenForm::kind(const QString &name) const
{
    const Control *c = find(name);
    // An unknown name reads as an Edit control.
    return c ? c->kind : ParGenControlKind::Edit;
}

QString ParGenForm::text(const QString &name) const
{
    const Control *c = find(name);
    return c ? c->text : QString();
}

void ParGenForm::setText(const QString &name, const QString &text)
{
    Control *c = find(name);
    if (!c)
        return;
    // Only typed text is folded to lower case; load assigns c->text directly, so a stored
    // upper-case name stays as it is.
    const bool lower = name == QLatin1String("E_Profinet_Name_Station") || name == QLatin1String("E_SNMP_Name_Of_Station");
    c->text = lower ? text.toLower() : text;
    m_changed = true;
}

bool ParGenForm::checked(const QString &name) const
{
    const Control *c = find(name);
    return c && c->checked;
}

void ParGenForm::setChecked(const QString &name, bool on)
{
    if (Control *c = find(name)) {
        c->checked = on;
        m_changed = true;
    }
}

int ParGenForm::index(const QString &name) const
{
    const Control *c = find(name);
    return c ? c->index : -1;
}

void ParGenForm::setIndex(const QString &name, int index)
{
    Control *c = find(name);
    // An unknown control or an index outside the list changes nothing and leaves the changed flag
    // alone; a list of 3 items accepts only 0, 1 and 2.
    if (!c || index < 0 || index >= ParGenSchema::items(c->list).size())
        return;
    c->index = index;
    m_changed = true;
}

QStringList ParGenForm::items(const QString &name) const
{
    const Control *c = find(name);
    return c ? ParGenSchema::items(c->list) : QStringList();
}

QString ParGenForm::currentItem(const QString &name) const
{
    // QStringList::value gives an empty string for index -1 or past the end, so an unknown control
    // yields "".
    return items(name).value(index(name));
}

bool ParGenForm::snmpBlockShown() const
{
    if (agentBlockAlwaysShown(m_type))
        return true;
    // For these types the block follows the map choice: index 1, which loadDefaults forces for the
    // always-dynamic agents.
    if (mapTypeChosen(m_type) || alwaysDynamicMap(m_type))
        return index(kMapType) == 1;
    return false;
}

// Progressive disclosure of the version 3 rows: user and security level for version 3,
// authority for "Auth NoPriv" and "Auth Priv", privacy for "Auth Priv", "Hex" for AES.
bool ParGenForm::snmpBlockRowVisible(const QString &prefix, const QString &name) const
{
    // The row is the part of the name after the prefix: for "CB_PROFI_SNMP_Priv_Pass_Hex" with
    // prefix "PROFI_SNMP", indexOf gives 3, plus 10 gives 13, and the row is "_Priv_Pass_Hex".
    const QString row = name.mid(name.indexOf(prefix) + prefix.size());
    if (row == QLatin1String("_Version"))
        return true;
    // Index 2 is version 3, as load and keyValue map a version number v to index v - 1.
    if (index(QStringLiteral("CB_%1_Version").arg(prefix)) != 2)
        return false;
    if (row == QLatin1String("_User") || row == QLatin1String("_Secure_Lev"))
        return true;
    const int level = index(QStringLiteral("CB_%1_Secure_Lev").arg(prefix));
    // Level 0 shows no pass rows; 1 and 2 show the authority rows.
    if (row == QLatin1String("_Auth_Pass") || row == QLatin1String("_Auth_Mode"))
        return level == 1 || level == 2;
    if (level != 2)
        return false;
    if (row == QLatin1String("_Priv_Pass") || row == QLatin1String("_Priv_Mode"))
        return true;
    // Privacy mode index 1 is the AES choice that shows the Hex switch.
    if (row == QLatin1String("_Priv_Pass_Hex"))
        return index(QStringLiteral("CB_%1_Priv_Mode").arg(prefix)) == 1;
    return false;
}

bool ParGenForm::visible(const QString &n) const
{
    if (!hasControl(n))
        return false;
    const int t = m_type;
    const VariantRecord &r = VariantCatalogue::record(t);
    const bool snmp = r.snmpAgent;
    // A type without a second group shows only the address rows of the first.
    const bool addressOnly = r.secondGroup == SecondGroup::None;
    // The rules are tried from top to bottom and the first that matches decides;
    // E_PROFINET_Diagnostic_Address, for example, would otherwise fall to the generic E_PROFINET_
    // rule further down.
    if (isAddressRowOfFirstGroup(n))
        return true;
    if (n == QLatin1String("E_PORT"))
        return !addressOnly && (!snmp || ParGenSchema::hasTunnelingPort(t));
    if (n == QLatin1String("CB_SendBack_CAN_Mess") || n == QLatin1String("CB_Reply_Tunnel_Port"))
        return r.family == Family::Can;
    const bool mbusMaster = r.family == Family::MBus && !snmp;
    if (n == kSingleSlave || n == kAutoCalc)
        return mbusMaster;
    if (n == QLatin1String("CB_Aux_Int_Dim"))
        return r.family == Family::MBus && snmp;
    if (n == QLatin1String("E_SNMP_PROFINET_Contact") || n == QLatin1String("E_SNMP_PROFINET_Location"))
        return shortStationName(t);
    if (n == kMapType)
        return mapTypeChosen(t);
    if (n == QLatin1String("E_NB_IN_PROFINET") || n == kNbOut) {
        // An M-Bus master shows only the output count; the others show both counts unless they are
        // address-only or SNMP agents.
        if (mbusMaster)
            return n == kNbOut;
        return !addressOnly && !snmp;
    }
    if (n == QLatin1String("CB_PROFINET_En_Diagnostic") || n == QLatin1String("E_PROFINET_Diagnostic_Address"))
        return !addressOnly && !snmp;
    if (n == QLatin1String("CB_PROFINET_En_Modbus_Poll") || n == QLatin1String("E_PROFINET_ModPolls_Address"))
        return !addressOnly && !snmp;
    if (n.contains(QLatin1String("_PROFI_SNMP_")) && n != QLatin1String("CB_PROFI_SNMP_Map"))
        return snmpBlockShown() && snmpBlockRowVisible(QStringLiteral("PROFI_SNMP"), n);
    if (n == QLatin1String("CB_PROFI_SNMP_Map"))
        return r.family == Family::MBus && snmp;
    if (n.startsWith(QLatin1String("E_PROFINET_")) || n.startsWith(QLatin1String("CB_PROFINET_")))
        return r.canopenProfinetRows; // node, command index, status byte and sync time-out rows
    // The second group; type 2004 has none.
    if (addressOnly)
        return false;
    if (r.secondGroup == SecondGroup::Snmp) {
        static const QStringList block{"CB_SNMP_Version", "E_SNMP_User", "CB_SNMP_Secure_Lev", "E_SNMP_Auth_Pass",
                                       "CB_SNMP_Auth_Mode", "E_SNMP_Priv_Pass", "CB_SNMP_Priv_Mode"};
        // The second group's SNMP rows follow the same version and level disclosure under the
        // prefix "SNMP"; every other second-group control is shown.
        if (block.contains(n))
            return snmpBlockRowVisible(QStringLiteral("SNMP"), n);
    }
    return true;
}

bool ParGenForm::enabled(const QString &n) const
{
    if (!hasControl(n))
        return false;
    if (n == QLatin1String("E_PORT"))
        return ParGenSchema::hasTunnelingPort(m_type);
    if (n == QLatin1String("CB_Baud_PROFI_Slave") || n == QLatin1String("E_EIP_PORT"))
        return false;
    // The M-Bus master's auto calculation of the bytes sets the output area itself.
    if (n == kNbOut && hasControl(kAutoCalc))
        return !checked(kAutoCalc);
    return true;
}

int ParGenForm::maxLength(const QString &n) const
{
    if (!hasControl(n))
        return 0;
    if (n == QLatin1String("E_Profinet_Name_Station"))
        return shortStationName(m_type) ? 15 : VariantCatalogue::record(m_type).stationNameBytes - 1;
    if (n == QLatin1String("E_SNMP_Name_Of_Station"))
        return 15;
    // This also catches E_SNMP_PROFINET_Contact and _Location, which get 16 here.
    if (n.endsWith(QLatin1String("_Contact")) || n.endsWith(QLatin1String("_Location")))
        return 16;
    if (n.endsWith(QLatin1String("_User")))
        return 19;
    if (n.endsWith(QLatin1String("_Auth_Pass")))
        return 15;
    if (n == QLatin1String("E_PROFI_SNMP_Priv_Pass")) {
        const int plain = agentBlockAlwaysShown(m_type) ? 15 : 16;
        const QString hex = QStringLiteral("CB_PROFI_SNMP_Priv_Pass_Hex");
        // Two hex digits per byte double the limit while the Hex switch is shown and checked: 16
        // gives 32.
        return visible(hex) && checked(hex) ? 2 * plain : plain;
    }
    if (n == QLatin1String("E_SNMP_Priv_Pass"))
        return 16;
    // 0 for every control without a length rule.
    return 0;
}

int ParGenForm::group(const QString &n) const
{
    // Group 0 takes the same names as the first-group rules in visible; every other name, known or
    // not, is group 1.
    if (isAddressRowOfFirstGroup(n) || n == QLatin1String("E_PORT") || n == QLatin1String("CB_SendBack_CAN_Mess")
        || n == QLatin1String("CB_Reply_Tunnel_Port") || n == kSingleSlave || n == kAutoCalc
        || n == QLatin1String("CB_Aux_Int_Dim") || n.startsWith(QLatin1String("E_SNMP_PROFINET_")) || n == kMapType
        || n == QLatin1String("E_NB_IN_PROFINET") || n == kNbOut || n.startsWith(QLatin1String("E_PROFINET_"))
        || n.startsWith(QLatin1String("CB_PROFINET_")) || n.contains(QLatin1String("_PROFI_SNMP_")))
        return 0;
    return 1;
}

bool ParGenForm::digitsOnly(const QString &n) const
{
    return n == QLatin1String("E_PROFINET_Node_Not_Present") && hasControl(n);
}

QString ParGenForm::nextAddressBox(const QString &n) const
{
    static const QRegularExpression re(QStringLiteral("^(.*)(IP|SM|GAT)([1-4])(.*)$"));
    const QRegularExpressionMatch m = re.match(n);
    if (!hasControl(n) || !m.hasMatch())
        return {};
    static const QStringList rows{QStringLiteral("IP"), QStringLiteral("SM"), QStringLiteral("GAT")};
    // Boxes are numbered 1..12 as IP1..IP4, SM1..SM4, GAT1..GAT4; the next box is number position
    // + 1. E_SM4: 1 * 4 + 4 = 8, rows.at(8 / 4) is "GAT" and 8 % 4 + 1 is 1, giving E_GAT1.
    const int position = rows.indexOf(m.captured(2)) * 4 + m.captured(3).toInt(); // 1..12
    // GAT4 (12) is the last box and has no successor.
    if (position >= 12)
        return {};
    const QString next = m.captured(1) + rows.at(position / 4) + QString::number(position % 4 + 1) + m.captured(4);
    // The prefix and suffix are kept, so a box moves only within its own family of names, and only
    // to a control the form has.
    return hasControl(next) ? next : QString();
}

bool ParGenForm::isAddressBox(const QString &n) const
{
    static const QRegularExpression re(QStringLiteral("^E_(.*_)?(IP|SM|GAT)[1-4](_.*)?$"));
    // The name must start with "E_", with an optional part ending in "_" before IP, SM or GAT and
    // a digit 1..4, and an optional suffix starting with "_": E_IP1 and E_X_GAT3_Y both match.
    return hasControl(n) && kind(n) == ParGenControlKind::Edit && re.match(n).hasMatch();
}

bool ParGenForm::isPassPhrase(const QString &n) const
{
    for (const ParGenKey &k : ParGenSchema::keys(m_type)) {
        // A control bound to several keys counts when any one of them is a pass-phrase key.
        if (k.control == n && ParGenSchema::isPassPhraseKey(k.key))
            return true;
    }
    return false;
}

int ParGenForm::setAutoCalcBytes(bool on, int bytesUsed)
{
    if (!hasControl(kAutoCalc))
        return 0;
    // The two M-Bus modes exclude each other: turning one on while the other is checked changes
    // nothing and returns a nonzero number (859 here, 858 in setSingleSlaveMode); turning either
    // off is always accepted.
    if (on && checked(kSingleSlave))
        return 859;
    setChecked(kAutoCalc, on);
    if (on)
        setText(kNbOut, QString::number(bytesUsed));
    return 0;
}

int ParGenForm::setSingleSlaveMode(bool on)
{
    if (!hasControl(kSingleSlave))
        return 0;
    if (on && checked(kAutoCalc))
        return 858;
    setChecked(kSingleSlave, on);
    return 0;
}

void ParGenForm::loadDefaults()
{
    // New projects take newDef, while load falls back on def for keys the file lacks.
    for (const ParGenKey &k : ParGenSchema::keys(m_type)) {
        Control *c = find(k.control);
        if (!c)
            continue;
        switch (k.encoding) {
        case ParGenEncoding::Text:
        case ParGenEncoding::FixedText:
        case ParGenEncoding::DmxBytesIn:
        case ParGenEncoding::DmxBytesOut:
            c->text = k.newDef;
            break;
        case ParGenEncoding::Switch:
            c->checked = k.newDef == QLatin1String("1");
            break;
        case ParGenEncoding::Index:
        case ParGenEncoding::ItemText:
        case ParGenEncoding::FixedIndex:
        case ParGenEncoding::SnmpVersion:
        case ParGenEncoding::DmxType:
            // QString::toInt yields 0 for a default that is not a number.
            c->index = k.newDef.toInt();
            break;
        }
    }
    if (Control *c = find(kMapType); c && alwaysDynamicMap(m_type))
        c->index = 1;
    // Defaults do not count as user changes.
    m_changed = false;
}

void ParGenForm::load(const ParGenKeys &keys)
{
    const QList<ParGenKey> &schema = ParGenSchema::keys(m_type);
    for (const ParGenKey &k : schema) {
        // Each version has its own key bound to the same control, and only a key stored as "1"
        // moves the index, so this first pass makes version 3 stand when none is "1".
        if (k.encoding == ParGenEncoding::SnmpVersion) {
            if (Control *c = find(k.control))
                c->index = 2; // version 3 unless a key says otherwise
        }
    }
    for (const ParGenKey &k : schema) {
        Control *c = find(k.control);
        if (!c)
            continue;
        const bool has = keys.has(k.key);
        const QString value = keys.text(k.key);
        switch (k.encoding) {
        case ParGenEncoding::Text:
            // As stored: the name boxes fold what is typed, never what the file holds, so the
            // check sees the name the compile writes.
            c->text = has ? value : k.def;
            break;
        case ParGenEncoding::FixedText:
            c->text = k.def;
            break;
        case ParGenEncoding::Switch:
            // A present key checks only for exactly "1"; an absent one follows def.
            c->checked = has ? value == QLatin1String("1") : k.def == QLatin1String("1");
            break;
        case ParGenEncoding::Index: {
            const int def = k.def.toInt();
            const int v = keys.toInt(k.key, def);
            // A stored value outside the list falls back to def: with 4 items, 7 gives def.
            c->index = v >= 0 && v < ParGenSchema::items(k.list).size() ? v : def;
            break;
        }
        case ParGenEncoding::ItemText: {
            c->index = k.def.toInt();
            if (has) {
                const QStringList items = ParGenSchema::items(k.list);
                const QString wanted = value.trimmed();
                // The match ignores case and surrounding spaces; the last matching item wins, and
                // with no match def stays.
                for (int i = 0; i < items.size(); ++i) {
                    if (items.at(i).compare(wanted, Qt::CaseInsensitive) == 0)
                        c->index = i;
                }
            }
            break;
        }
        case ParGenEncoding::FixedIndex:
            c->index = k.def.toInt();
            break;
        case ParGenEncoding::SnmpVersion:
            if (value == QLatin1String("1"))
                c->index = k.version - 1;
            break;
        case ParGenEncoding::DmxType:
            // Only a stored "0" selects index 0; a missing key or any other value gives 1.
            c->index = has && value == QLatin1String("0") ? 0 : 1;
            break;
        case ParGenEncoding::DmxBytesIn:
        case ParGenEncoding::DmxBytesOut:
            break; // after the direction is known
        }
    }
    // The channel count waits for the DMX type so that the key read matches the direction: type 0
    // reads PROFINET_NB_OUT, otherwise PROFINET_NB_IN, with 512 when the key is absent.
    if (Control *channel = find(kDmxChannel)) {
        const bool in = index(kDmxType) == 0;
        channel->text = keys.text(in ? QStringLiteral("PROFINET_NB_OUT") : QStringLiteral("PROFINET_NB_IN"),
                                  QStringLiteral("512"));
    }
    // A load leaves the form unchanged for the window.
    m_changed = false;
}

QString ParGenForm::keyValue(const ParGenKey &k) const
{
    const Control *c = find(k.control);
    const QString one = QStringLiteral("1");
    switch (k.encoding) {
    case ParGenEncoding::FixedText:
    case ParGenEncoding::FixedIndex:
        return k.def;
    case ParGenEncoding::Text:
        // Each case falls back to the key's default (or "0" for the switches) when the form has no
        // control for the key.
        return c ? c->text : k.def;
    case ParGenEncoding::Switch:
        return c && c->checked ? one : QStringLiteral("0");
    case ParGenEncoding::Index:
    case ParGenEncoding::DmxType:
        return QString::number(c ? c->index : k.def.toInt());
    case ParGenEncoding::ItemText:
        return ParGenSchema::items(k.list).value(c ? c->index : k.def.toInt());
    case ParGenEncoding::SnmpVersion:
        // Only the chosen version's key is written as "1": index 2 writes "1" to the version-3 key
        // and "0" to the others.
        return c && c->index == k.version - 1 ? one : QStringLiteral("0");
    case ParGenEncoding::DmxBytesIn:
        // The channel count goes to the key of the chosen direction and the other key gets "1".
        return index(kDmxType) == 1 ? text(kDmxChannel) : one;
    case ParGenEncoding::DmxBytesOut:
        return index(kDmxType) == 0 ? text(kDmxChannel) : one;
    }
    return {};
}

QByteArray ParGenForm::toXml() const
{
    ProjectXml::Writer w;
    QXmlStreamWriter &xml = w.xml();
    // One element per schema key, in schema order, with keys that have no control included, all
    // under a Par_Gen root.
    xml.writeStartElement(QStringLiteral("Par_Gen"));
    for (const ParGenKey &k : ParGenSchema::keys(m_type))
        xml.writeTextElement(k.key, keyValue(k));
    xml.writeEndElement();
    // The document is completed with the type's firmware version from the catalogue.
    return w.finish(VariantCatalogue::record(m_type).firmwareVersion);
}
