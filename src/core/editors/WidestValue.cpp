/*
 * Gives the widest text a column's value can take by comparing the character counts of its
 * possible forms.
 */
#include "core/editors/WidestValue.h"

namespace WidestValue {

QString number(qint64 max, bool hexadecimal)
{
    const QString decimal = QString::number(max);
    if (!hexadecimal)
        return decimal;
    const QString hex = QStringLiteral("0x") + QString::number(max, 16).toUpper();
    // Max 255 gives "0xFF" (4 characters over 3); a tie keeps the decimal.
    return hex.size() > decimal.size() ? hex : decimal;
}

QString ipv4()
{
    return QStringLiteral("255.255.255.255");
}

} // namespace WidestValue
