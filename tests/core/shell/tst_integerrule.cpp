/*
 * Checks IntegerRule's conversion from text to integer. It accepts decimal, or hex with a $, x, X,
 * 0x or 0X prefix, with an optional sign and leading spaces. Any other text, or any value outside
 * the range, is refused. Each 32-bit row is tried both through the form that returns an optional
 * and through the form that takes a fallback value.
 */
#include <QTest>

#include "core/shell/IntegerRule.h"

class TestIntegerRule : public QObject {
    Q_OBJECT
private slots:
    void int32_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("converts");
        QTest::addColumn<qint64>("value");
        // Only spaces before the number are skipped. A tab, a trailing blank or a blank after the
        // sign makes the text fail.
        QTest::newRow("decimal") << "1234" << true << qint64(1234);
        QTest::newRow("leading blanks") << "   42" << true << qint64(42);
        QTest::newRow("plus sign") << "+7" << true << qint64(7);
        QTest::newRow("negative") << "-15" << true << qint64(-15);
        QTest::newRow("dollar hex") << "$1F" << true << qint64(31);
        QTest::newRow("x hex") << "x10" << true << qint64(16);
        QTest::newRow("X hex") << "X10" << true << qint64(16);
        QTest::newRow("0x hex") << "0x7FFFFFFF" << true << qint64(2147483647);
        QTest::newRow("0X hex lower digits") << "0Xff" << true << qint64(255);
        // The sign comes before the hex prefix.
        QTest::newRow("negative hex") << "-$10" << true << qint64(-16);
        QTest::newRow("max") << "2147483647" << true << qint64(2147483647);
        QTest::newRow("min") << "-2147483648" << true << qint64(-2147483648LL);
        QTest::newRow("overflow") << "2147483648" << false << qint64(0);
        // Hex is read as a plain value, not as a 32-bit bit pattern, so $80000000 is 2147483648
        // and overflows just as its decimal form does.
        QTest::newRow("hex overflow") << "$80000000" << false << qint64(0);
        QTest::newRow("underflow") << "-2147483649" << false << qint64(0);
        QTest::newRow("empty") << "" << false << qint64(0);
        QTest::newRow("blanks only") << "   " << false << qint64(0);
        QTest::newRow("sign only") << "-" << false << qint64(0);
        QTest::newRow("prefix only") << "0x" << false << qint64(0);
        QTest::newRow("trailing blank") << "12 " << false << qint64(0);
        QTest::newRow("trailing letter") << "12a" << false << qint64(0);
        QTest::newRow("decimal point") << "1.5" << false << qint64(0);
        // Hex digits are accepted only after a hex prefix; without one, the text must be decimal.
        QTest::newRow("hex digit in decimal") << "1F" << false << qint64(0);
        QTest::newRow("blank after sign") << "- 5" << false << qint64(0);
        QTest::newRow("tab is not a blank") << "\t5" << false << qint64(0);
        QTest::newRow("zero") << "0" << true << qint64(0);
        QTest::newRow("leading zeros") << "007" << true << qint64(7);
    }
    void int32()
    {
        QFETCH(QString, text);
        QFETCH(bool, converts);
        QFETCH(qint64, value);
        const auto parsed = IntegerRule::toInt32(text);
        QCOMPARE(parsed.has_value(), converts);
        if (converts)
            QCOMPARE(qint64(*parsed), value);
        // With a fallback of -1, the same text gives the parsed value, or -1 when it does not
        // convert.
        QCOMPARE(qint64(IntegerRule::toInt32(text, -1)), converts ? value : qint64(-1));
    }

    void int64()
    {
        // In 64 bits, hex values above the 32-bit range fit, and only values past the qint64 range
        // fall back.
        QCOMPARE(IntegerRule::toInt64(QStringLiteral("$FFFFFFFF"), -1), qint64(0xFFFFFFFFLL));
        QCOMPARE(IntegerRule::toInt64(QStringLiteral("0x80000000"), -1), qint64(0x80000000LL));
        QCOMPARE(IntegerRule::toInt64(QStringLiteral("9223372036854775807"), -1), qint64(9223372036854775807LL));
        QCOMPARE(IntegerRule::toInt64(QStringLiteral("-9223372036854775808"), 0),
                 qint64(std::numeric_limits<qint64>::min()));
        QCOMPARE(IntegerRule::toInt64(QStringLiteral("9223372036854775808"), -1), qint64(-1));
        // Seventeen hex digits need more than 64 bits, so the fallback -1 is returned.
        QCOMPARE(IntegerRule::toInt64(QStringLiteral("$1FFFFFFFFFFFFFFFF"), -1), qint64(-1));
    }
};

QTEST_APPLESS_MAIN(TestIntegerRule)
#include "tst_integerrule.moc"
