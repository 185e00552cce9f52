#pragma once
#include <QList>
#include <QString>
#include <QStringList>

// The keys of ParGen.xml per converter type, in writing order, with their encodings, the
// control of the Set Communication window each one feeds, the default a reader applies to a
// missing key and the value of a new project. One table for the file, the form and the checks.

// The pick lists whose zero-based positions (or item texts) the file stores.
enum class ParGenList {
    None,
    CanRatesCan,        // CAN family
    CanRatesCANopen,    // CANopen, J1939, NMEA 2000
    DeviceNetRates,
    ModbusMasterRates,
    ModbusSlaveRates,
    SerialRates,
    MBusRates,
    Parity,
    MBusParity,         // NONE, EVEN, ODD: not the order of Parity
    Line,
    StopBits,
    DataBits,
    EnableMode,
    IntegerSize,
    MapType,
    ProfibusRate,
    DmxDirection,
    SnmpVersion,
    SecurityLevel,
    AuthorityMode,
    PrivacyMode,
    SnmpMap,
};

enum class ParGenEncoding {
    Text,        // the box's text as typed
    Switch,      // "1" ticked, else "0"; ticked exactly when the text is "1"
    Index,       // list position as decimal text; a text that does not convert, or lies
                 // outside the list, reads as the default
    ItemText,    // the item's text; read trimmed and without regard to letter case
    FixedText,   // always the default, whatever the file says
    FixedIndex,  // always the default position, whatever the file says
    SnmpVersion, // one of three one-hot switches of the version list
    DmxType,     // "0" IN, anything else OUT
    DmxBytesIn,  // the channel number when the direction is OUT, else "1"
    DmxBytesOut, // the channel number when the direction is IN, else "1"
};

enum class ParGenControlKind { Edit, Check, List };

struct ParGenKey {
    QString key;
    QString control;      // the window control the key feeds; empty when none
    ParGenEncoding encoding = ParGenEncoding::Text;
    QString def;          // missing key: text, "1"/"0", or list position in decimal
    QString newDef;       // a new project (no file yet)
    ParGenList list = ParGenList::None;
    int version = 0;      // SnmpVersion: 1, 2 or 3
};

namespace ParGenSchema {

QStringList items(ParGenList list);

// Every key the type writes, in writing order.
const QList<ParGenKey> &keys(int type);

ParGenControlKind controlKind(ParGenEncoding encoding);

// The type has a first-group port the user may set (the tunneling port).
bool hasTunnelingPort(int type);

// The type's file holds SNMP pass phrases; it is kept readable by its owner only.
bool holdsPassPhrases(int type);
// Keys whose values are pass phrases and never shown in clear outside the window.
bool isPassPhraseKey(const QString &key);

} // namespace ParGenSchema
