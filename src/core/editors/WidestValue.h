#pragma once
#include <QString>

// The widest text a column's rule lets the user type. A grid column is at least as wide as
// this from the start, so that a value being typed shows whole (a Cob-ID typed as
// "0x1FFFFFFF"), not only after the window is opened again.
namespace WidestValue {

// A number from 0 to `max`: its decimal digits; with `hexadecimal` the longer of those and
// "0x" with its hexadecimal digits.
QString number(qint64 max, bool hexadecimal);
// A dotted IPv4 address.
QString ipv4();

} // namespace WidestValue
