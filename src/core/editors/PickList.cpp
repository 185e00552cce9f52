/*
 * Resolves typed text against a pick list's items for four uses: picking a value, inline
 * completion, narrowing the shown list and describing the list in a message. equalItem is the
 * first step of match and is tried before any partial match. Text that parses as an integer never
 * falls through to prefix or substring matching, so match and filter give at most the item of that
 * value. match and filter trim the text first, while completion works on it as typed.
 */
#include "core/editors/PickList.h"

#include "core/shell/IntegerRule.h"

namespace PickList {

namespace {

// A number is any text IntegerRule::toInt64 accepts; the same rule decides numeric equality in
// equalItem.
bool isNumber(const QString &text)
{
    return IntegerRule::toInt64(text).has_value();
}

// The item equal to the text, letter case ignored; a number also matches the item of its value.
int equalItem(const QStringList &items, const QString &text)
{
    // Text equality is tried before numeric equality, so an item spelled exactly like the text
    // wins even when another item has the same value.
    for (int i = 0; i < items.size(); ++i) {
        if (items.at(i).compare(text, Qt::CaseInsensitive) == 0)
            return i;
    }
    // Numeric pass: an item matches when both it and the text parse to the same integer, whatever
    // their spelling.
    if (const auto value = IntegerRule::toInt64(text)) {
        for (int i = 0; i < items.size(); ++i) {
            const auto item = IntegerRule::toInt64(items.at(i));
            if (item && *item == *value)
                return i;
        }
    }
    return -1;
}

} // namespace

QString match(const QStringList &items, const QString &typed)
{
    const QString text = typed.trimmed();
    if (text.isEmpty())
        return {};
    if (const int i = equalItem(items, text); i >= 0)
        return items.at(i);
    // A number that equals no item stops here, so "40" never picks "400" or "Int * 40".
    if (isNumber(text))
        return {};
    // Prefix matches are tried before substring matches. With "Float * 10" and "Int * 10", "int"
    // picks "Int * 10" by prefix, and "* 10" picks "Float * 10", the first containing it.
    for (const QString &item : items) {
        if (item.startsWith(text, Qt::CaseInsensitive))
            return item;
    }
    for (const QString &item : items) {
        if (item.contains(text, Qt::CaseInsensitive))
            return item;
    }
    return {};
}

// Untrimmed, because the completed item is shown right after the text typed so far; only text
// equality is tried, not numeric value.
QString completion(const QStringList &items, const QString &typed)
{
    if (typed.isEmpty())
        return {};
    for (const QString &item : items) {
        if (item.compare(typed, Qt::CaseInsensitive) == 0)
            return item;
    }
    if (isNumber(typed))
        return {};
    for (const QString &item : items) {
        if (item.startsWith(typed, Qt::CaseInsensitive))
            return item;
    }
    return {};
}

QStringList filter(const QStringList &items, const QString &typed)
{
    const QString text = typed.trimmed();
    if (text.isEmpty())
        return items;
    // A number narrows the list to at most one item: the one match picks for it.
    if (isNumber(text)) {
        const QString item = match(items, text);
        return item.isEmpty() ? QStringList() : QStringList{item};
    }
    QStringList begin, inside;
    for (const QString &item : items) {
        if (item.startsWith(text, Qt::CaseInsensitive))
            begin << item;
        else if (item.contains(text, Qt::CaseInsensitive))
            inside << item;
    }
    // Items that begin with the text come first, then those that merely contain it, each group in
    // list order.
    return begin + inside;
}

QString describe(const QStringList &items)
{
    if (items.isEmpty())
        return {};
    // A run of consecutive decimal numbers: its ends.
    bool run = items.size() > 2;
    // A run needs at least three items, each written exactly as QString::number prints it ("01" or
    // "+1" fails), each one more than the one before. "0","1","2" gives "0 to 2", while "0","1"
    // gives "0, 1".
    for (int i = 0; run && i < items.size(); ++i) {
        bool ok = false;
        const qint64 v = items.at(i).toLongLong(&ok);
        run = ok && QString::number(v) == items.at(i) && (i == 0 || v == items.at(i - 1).toLongLong() + 1);
    }
    if (run)
        return items.first() + QStringLiteral(" to ") + items.last();
    // At most 12 items are listed; 20 items show the first 12 followed by ", … (20 items)".
    constexpr int Shown = 12;
    QString out = items.mid(0, Shown).join(QStringLiteral(", "));
    if (items.size() > Shown)
        out += QStringLiteral(", … (%1 items)").arg(items.size());
    return out;
}

} // namespace PickList
