/*
 * Converts text to a 32-bit or 64-bit integer with one parser, parse, which is given the bounds of
 * the target type. The optional forms report failure, and the forms with a default replace a
 * failure with def.
 */
#include "core/shell/IntegerRule.h"

#include <limits>

namespace {

// Magnitude limit is the larger of |min| and max so that the most negative value converts.
std::optional<qint64> parse(const QString &text, qint64 minValue, qint64 maxValue)
{
    const int n = text.size();
    int i = 0;
    // Only spaces are skipped; a tab or any other blank makes the text fail.
    while (i < n && text.at(i) == QLatin1Char(' '))
        ++i;
    bool negative = false;
    if (i < n && (text.at(i) == QLatin1Char('+') || text.at(i) == QLatin1Char('-'))) {
        negative = text.at(i) == QLatin1Char('-');
        ++i;
    }
    int base = 10;
    // The sign comes before the hex prefix, so "-$ff" gives -255. "$-ff" fails.
    if (i < n && text.at(i) == QLatin1Char('$')) {
        base = 16;
        ++i;
    } else if (i < n && (text.at(i) == QLatin1Char('x') || text.at(i) == QLatin1Char('X'))) {
        base = 16;
        ++i;
    } else if (i + 1 < n && text.at(i) == QLatin1Char('0')
               && (text.at(i + 1) == QLatin1Char('x') || text.at(i + 1) == QLatin1Char('X'))) {
        base = 16;
        i += 2;
    }
    // Fails on an empty text, on blanks alone, and on a sign or prefix with no digits after it,
    // such as "-" or "0x".
    if (i >= n)
        return std::nullopt;
    // Accumulate as a non-negative magnitude in unsigned 64 bits; the limit keeps it exact.
    const quint64 limit = negative ? quint64(-(minValue + 1)) + 1 : quint64(maxValue);
    quint64 value = 0;
    for (; i < n; ++i) {
        const char16_t c = text.at(i).unicode();
        int digit;
        if (c >= u'0' && c <= u'9')
            digit = c - u'0';
        else if (base == 16 && c >= u'a' && c <= u'f')
            digit = c - u'a' + 10;
        else if (base == 16 && c >= u'A' && c <= u'F')
            digit = c - u'A' + 10;
        else
            return std::nullopt;
        // This holds exactly when value * base + digit is at most limit, with no overflow. For
        // "2147483648" in 32 bits, value 214748364 exceeds (2147483647 - 8) / 10 = 214748363, so
        // the text is rejected.
        if (value > (limit - quint64(digit)) / quint64(base))
            return std::nullopt;
        value = value * quint64(base) + quint64(digit);
    }
    if (negative)
        return value == 0 ? qint64(0) : qint64(-qint64(value - 1) - 1);
    return qint64(value);
}

} // namespace

namespace IntegerRule {

std::optional<qint32> toInt32(const QString &text)
{
    const auto v = parse(text, std::numeric_limits<qint32>::min(), std::numeric_limits<qint32>::max());
    if (!v)
        return std::nullopt;
    // parse was bounded by the 32-bit range, so this narrowing never changes the value.
    return qint32(*v);
}

std::optional<qint64> toInt64(const QString &text)
{
    return parse(text, std::numeric_limits<qint64>::min(), std::numeric_limits<qint64>::max());
}

qint32 toInt32(const QString &text, qint32 def)
{
    return toInt32(text).value_or(def);
}

qint64 toInt64(const QString &text, qint64 def)
{
    return toInt64(text).value_or(def);
}

} // namespace IntegerRule
