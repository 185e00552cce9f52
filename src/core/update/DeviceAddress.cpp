/*
 * Checks a dotted IPv4 text octet by octet and converts an accepted text to a number.
 */
#include "core/update/DeviceAddress.h"

#include "core/shell/IntegerRule.h"

namespace DeviceAddress {

bool Valid_IP(const QString &text, QStringList *octets)
{
    QString rest = text.trimmed();
    QStringList parts;
    // A text with four dots fails: "1.2.3.4.5" leaves "4.5" as the fourth part, and that part is
    // not an integer.
    for (int i = 0; i < 3; ++i) {
        const int dot = rest.indexOf(QLatin1Char('.'));
        if (dot < 0)
            return false;
        parts << rest.left(dot).trimmed();
        rest = rest.mid(dot + 1);
    }
    parts << rest.trimmed();
    for (const QString &p : parts) {
        const qint32 v = IntegerRule::toInt32(p, 1000);
        if (v < 0 || v > 255)
            return false;
    }
    if (octets)
        *octets = parts;
    return true;
}

std::optional<quint32> toIPv4(const QString &text)
{
    QStringList parts;
    if (!Valid_IP(text, &parts))
        return std::nullopt;
    quint32 address = 0;
    for (const QString &p : parts)
        address = (address << 8) | static_cast<quint32>(IntegerRule::toInt32(p, 0));
    return address;
}

} // namespace DeviceAddress
