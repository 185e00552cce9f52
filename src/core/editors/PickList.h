#pragma once
#include <QString>
#include <QStringList>

// How typed text picks an item of a pick-list cell. The same rule serves the keyboard, a
// paste and a value read back into a fixed list:
// - letter case is ignored;
// - an item equal to the text wins; otherwise the first item that begins with it, then the
//   first item that contains it;
// - text that is a number (by the shared integer rule) picks only an item of the same value
//   (or text), never an item it merely begins or is part of: "40" is not "4", "400" or "Int * 40";
// - empty text and text that matches nothing pick no item.
namespace PickList {

// The item `typed` picks; empty when none.
QString match(const QStringList &items, const QString &typed);
// The item shown while `typed` is being typed, the rest of it selected after the text: the
// item equal to it, else the first beginning with it; none for a number that is no item.
QString completion(const QStringList &items, const QString &typed);
// The items `typed` narrows the list to: those beginning with it, then those containing it
// (a number: only the item it picks). Every item for empty text.
QStringList filter(const QStringList &items, const QString &typed);
// The items as a short text for a message: "A, B, C", or "0 to 511" for a run of numbers.
QString describe(const QStringList &items);

} // namespace PickList
