#pragma once
#include <QString>
#include <optional>

// The one rule for every number typed in a box or cell and every number read back
// from a project file: leading blanks, an optional sign, then decimal digits, or
// hexadecimal digits after "$", "x", "X", "0x" or "0X". Trailing characters of any
// kind make the text not convert; so does a value outside the target width.
namespace IntegerRule {

std::optional<qint32> toInt32(const QString &text);
std::optional<qint64> toInt64(const QString &text);

// The value, or `def` when the text does not convert.
qint32 toInt32(const QString &text, qint32 def);
qint64 toInt64(const QString &text, qint64 def);

} // namespace IntegerRule
