/*
 * Tests PickList, the rule that turns typed text into an item of a pick-list cell. match trims the
 * text and ignores letter case. It takes an equal item first, then the first item in list order
 * that starts with the text, then the first that contains it, and returns an empty string when
 * none does or the text is blank. Text that reads as a number only matches an item of equal value.
 * completion offers only equal or prefix items, filter lists prefix matches before substring ones,
 * and describe sums a list up as a range, a full list or a cut list with its count.
 */
#include <QTest>

#include "core/editors/PickList.h"

// How typed text picks an item of a pick-list cell: the keyboard, a paste and a loaded value
// all go through this one rule.
namespace {

const QStringList kTypes = {"Coil Status", "Input Status", "Holding Register", "Input Register"};
// Several items begin with "Float", so list order and the equal-item rule decide which one is
// picked.
const QStringList kConversions = {"None",        "Float",       "Float * 10", "Float * 100", "Float * 1000", "Float / 10",
                                  "Float / 100", "Float / 1000", "Int * 10",  "Int * 100",   "Int * 1000"};
// Item texts "0" to count-1, e.g. numbers(3) gives "0", "1", "2".
QStringList numbers(int count)
{
    QStringList out;
    for (int i = 0; i < count; ++i)
        out << QString::number(i);
    return out;
}

} // namespace

class TestEditorsPickList : public QObject {
    Q_OBJECT
private slots:
    // Each row gives the items, the typed text and the expected item, which is empty when nothing
    // is chosen.
    void match_data()
    {
        QTest::addColumn<QStringList>("items");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("item");
        QTest::newRow("whole item with a space") << kTypes << "Holding Register" << "Holding Register";
        QTest::newRow("letter case ignored") << kTypes << "holding register" << "Holding Register";
        QTest::newRow("blanks around") << kTypes << "  Coil Status " << "Coil Status";
        QTest::newRow("prefix: the first item") << kTypes << "input" << "Input Status";
        QTest::newRow("substring after no prefix") << kTypes << "REGISTER" << "Holding Register";
        // "Float" equals the second item and also starts the six items after it; the equal item is
        // chosen.
        QTest::newRow("equal beats prefix") << kConversions << "Float" << "Float";
        QTest::newRow("item with operator") << kConversions << "Float * 10" << "Float * 10";
        QTest::newRow("prefix of item with operator") << kConversions << "float *" << "Float * 10";
        QTest::newRow("nothing matches") << kTypes << "Discrete" << "";
        QTest::newRow("empty") << kTypes << "" << "";
        QTest::newRow("only blanks") << kTypes << "   " << "";
        QTest::newRow("number in the list") << numbers(32) << "4" << "4";
        // Numeric text matches by value only, and no item has the value 40, so nothing is picked.
        QTest::newRow("number past the list is no prefix") << numbers(32) << "40" << "";
        // "0x1F" is read as hexadecimal, 31, which names the last item.
        QTest::newRow("number by its value") << numbers(32) << "0x1F" << "31";
        QTest::newRow("number is no part of an item") << kConversions << "10" << "";
        // "1" starts "16", but as a number it only matches an equal value.
        QTest::newRow("number not a prefix of a longer one") << QStringList{"8", "16", "32"} << "1" << "";
    }
    void match()
    {
        QFETCH(QStringList, items);
        QFETCH(QString, typed);
        QTEST(PickList::match(items, typed), "item");
    }

    void completionShowsTheItemBeingTyped_data()
    {
        QTest::addColumn<QStringList>("items");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("shown");
        QTest::newRow("first letter") << kTypes << "H" << "Holding Register";
        QTest::newRow("through the space") << kTypes << "Holding " << "Holding Register";
        QTest::newRow("equal item, not a longer one") << kConversions << "Float * 10" << "Float * 10";
        QTest::newRow("substring is not completed") << kTypes << "Reg" << "";
        QTest::newRow("number is not completed") << QStringList{"8", "16"} << "1" << "";
        // "1" equals an item though it also starts "10" to "19"; the equal item is shown.
        QTest::newRow("number equal to an item") << numbers(20) << "1" << "1";
    }
    void completionShowsTheItemBeingTyped()
    {
        QFETCH(QStringList, items);
        QFETCH(QString, typed);
        QTEST(PickList::completion(items, typed), "shown");
    }

    void filterPutsPrefixesFirst()
    {
        // "in" starts both Input items, which keep list order, and lies inside "Holding", which
        // comes after them.
        QCOMPARE(PickList::filter(kTypes, "in"), QStringList({"Input Status", "Input Register", "Holding Register"}));
        QCOMPARE(PickList::filter(kTypes, "reg"), QStringList({"Holding Register", "Input Register"}));
        QCOMPARE(PickList::filter(kTypes, ""), kTypes);
        // Only "5" has the value 5; "50" and "511" are left out.
        QCOMPARE(PickList::filter(numbers(512), "5"), QStringList{"5"});
        QCOMPARE(PickList::filter(numbers(32), "40"), QStringList());
    }

    void describeNamesTheItems()
    {
        QCOMPARE(PickList::describe(numbers(512)), QStringLiteral("0 to 511"));
        QCOMPARE(PickList::describe({"0", "1"}), QStringLiteral("0, 1"));
        QCOMPARE(PickList::describe(kTypes), QStringLiteral("Coil Status, Input Status, Holding Register, Input Register"));
        // The 11 conversions plus the 4 types give 15 items, too many to list in full.
        QVERIFY(PickList::describe(kConversions + kTypes).endsWith(QStringLiteral(", … (15 items)")));
    }
};

QTEST_MAIN(TestEditorsPickList)
#include "tst_editors_picklist.moc"
