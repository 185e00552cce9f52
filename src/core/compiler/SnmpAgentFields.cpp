/*
 * Turns the SNMP agent keys of ParGen.xml into a flags word and fixed-width text fields at the
 * offsets of one block layout. flags() decides which SNMPv3 fields exist. write() computes it
 * first and then uses its bits to skip the user name and pass phrases.
 */
#include "core/compiler/SnmpAgentFields.h"

#include "core/compiler/CompileParGen.h"
#include "core/compiler/ParamBlock.h"

namespace {

QString upperTrimmed(const CompileParGen &p, const char *key)
{
    // A missing key becomes an empty string, which matches none of the texts compared against.
    return p.text(QLatin1String(key), QString()).trimmed().toUpper();
}

int hexDigit(QChar c)
{
    // Returns -1 for anything that is not a hexadecimal digit; privacyBytes turns such a pair into
    // a 0 byte.
    const char16_t u = c.unicode();
    if (u >= '0' && u <= '9')
        return u - '0';
    if (u >= 'a' && u <= 'f')
        return u - 'a' + 10;
    if (u >= 'A' && u <= 'F')
        return u - 'A' + 10;
    return -1;
}

} // namespace

SnmpAgentOffsets SnmpAgentOffsets::baseBlock()
{
    SnmpAgentOffsets o;
    o.stationName = 440;
    return o;
}

SnmpAgentOffsets SnmpAgentOffsets::extendedBlock()
{
    SnmpAgentOffsets o;
    o.flags = 1452;
    o.stationName = 1396;
    o.user = 1456;
    o.authentication = 1476;
    o.privacy = 1492;
    o.contact = 1856;
    o.location = 1872;
    return o;
}

namespace SnmpAgentFields {

quint32 flags(const CompileParGen &p)
{
    quint32 f = 0;
    if (p.isOn(QStringLiteral("SNMP_VERSION1")))
        f |= Version1;
    if (p.isOn(QStringLiteral("SNMP_VERSION2")))
        f |= Version2;
    // Without version 3, no security bit is set, whatever the level and mode keys say.
    if (!p.isOn(QStringLiteral("SNMP_VERSION3")))
        return f;
    f |= Version3;
    const QString level = upperTrimmed(p, "SNMP_VER3_SECURITY_LEVEL");
    const bool priv = level == QLatin1String("AUTH PRIV");
    // Only the two levels "AUTH NOPRIV" and "AUTH PRIV" turn on authentication; any other level,
    // an empty one included, returns with the version bits alone.
    if (!priv && level != QLatin1String("AUTH NOPRIV"))
        return f;
    f |= Authentication;
    // Any mode other than SHA, an empty one included, selects MD5; further down, any mode other
    // than AES selects DES.
    f |= upperTrimmed(p, "SNMP_VER3_AUTHORITY_MODE") == QLatin1String("SHA") ? AuthSha : AuthMd5;
    if (priv) {
        f |= Privacy;
        f |= upperTrimmed(p, "SNMP_VER3_PRIVACY_MODE") == QLatin1String("AES") ? PrivAes : PrivDes;
    }
    return f;
}

QByteArray privacyBytes(const CompileParGen &p, quint32 flags)
{
    const QString text = p.text(QStringLiteral("SNMP_VER3_PRIVACY"), QString());
    QByteArray bytes;
    if ((flags & PrivAes) && p.isOn(QStringLiteral("SNMP_VER3_PRIVACY_HEX"))) {
        // Example: "0aFz12" gives 0x0A, 0x00 (because z is not hexadecimal) and 0x12. The loop
        // stops at 16 bytes or when only one digit is left.
        for (qsizetype i = 0; i + 1 < text.size() && bytes.size() < PassPhraseWidth; i += 2) {
            const int high = hexDigit(text.at(i));
            const int low = hexDigit(text.at(i + 1));
            bytes.append(char(high < 0 || low < 0 ? 0 : high * 16 + low));
        }
        return bytes;
    }
    for (qsizetype i = 0; i < text.size() && bytes.size() < PassPhraseWidth; ++i)
        bytes.append(char(text.at(i).unicode() & 0xFF));
    return bytes;
}

void write(const CompileParGen &p, ParamBlock &block, const SnmpAgentOffsets &at)
{
    if (!p.exists())
        return;
    const quint32 f = flags(p);
    if (at.flags >= 0)
        block.put32(at.flags, f);
    if (at.stationName >= 0)
        block.putText(at.stationName, NameWidth, p.text(at.stationKey, at.stationDefault));
    if (at.contact >= 0)
        block.putText(at.contact, NameWidth, p.text(QStringLiteral("SNMP_Contact"), QString()));
    if (at.location >= 0)
        block.putText(at.location, NameWidth, p.text(QStringLiteral("SNMP_Location"), QString()));
    if (at.user >= 0 && (f & Version3))
        block.putText(at.user, UserWidth, p.text(QStringLiteral("SNMP_VER3_USER"), QString()));
    if (at.authentication >= 0 && (f & Authentication))
        block.putText(at.authentication, PassPhraseWidth, p.text(QStringLiteral("SNMP_VER3_AUTHORITY"), QString()));
    if (at.privacy >= 0 && (f & Privacy)) {
        // Clearing first leaves the tail zero when the phrase is shorter than 16 bytes.
        block.clear(at.privacy, PassPhraseWidth);
        block.putBytes(at.privacy, privacyBytes(p, f));
    }
}

} // namespace SnmpAgentFields
