/*
 * Checks CommonRoutines: its lookups from names to codes, its IPv4 and identifier checks, the
 * serial port list and two scan constants. Name lookups ignore case, and an unknown name gives 0,
 * the same code as the first name, so isDataType is the way to tell the two apart. parseIpv4
 * returns true on error and writes into the caller's array, so the rows also pin down which bytes
 * change when it fails.
 */
#include <QTemporaryDir>
#include <QTest>

#include "core/shell/CommonRoutines.h"
#include "support/TestSupport.h"

using Bytes = std::array<quint8, 4>;
// Registers the four-byte array type so it can be used as a QTest data column.
Q_DECLARE_METATYPE(Bytes)

class TestCommonRoutines : public QObject {
    Q_OBJECT
private slots:
    void dataTypeCode_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("code");
        // The index of each name is the code it must map to, from 0 to 9.
        const char *names[] = {"Byte", "Int 1 byte", "Int 2 bytes", "Int 4 bytes", "Int 8 bytes", "Octet String",
                               "Float to Int 1 byte", "Float to Int 2 bytes", "Float to Int 4 bytes",
                               "Float to Int 8 bytes"};
        for (int code = 0; code < 10; ++code)
            QTest::addRow("%s", names[code]) << QString::fromLatin1(names[code]) << code;
        QTest::newRow("lower case") << "float to int 4 bytes" << 8;
        QTest::newRow("upper case") << "OCTET STRING" << 5;
        QTest::newRow("unknown") << "Double" << 0;
        QTest::newRow("empty") << "" << 0;
        // Data type names are not trimmed, so a leading blank makes the text unknown.
        QTest::newRow("blank around is another text") << " Int 2 bytes" << 0;
    }

    void dataTypeCode()
    {
        QFETCH(QString, text);
        QFETCH(int, code);
        QCOMPARE(CommonRoutines::dataTypeCode(text), code);
    }

    // The names the code is found for, and only those.
    void isDataType()
    {
        // Case does not matter here either, while blanks and names outside the list do.
        for (const char *name : {"Byte", "int 8 BYTES", "Octet String", "Float to Int 1 byte"})
            QVERIFY2(CommonRoutines::isDataType(QString::fromLatin1(name)), name);
        for (const char *text : {"", "Double", " Byte", "Int 3 bytes"})
            QVERIFY2(!CommonRoutines::isDataType(QString::fromLatin1(text)), text);
    }

    void snmpNames()
    {
        QCOMPARE(CommonRoutines::securityLevelCode("Auth NoPriv"), 1);
        // SNMP names are trimmed and compared without regard to case, but the inner blank must be
        // there: "AUTHPRIV" gives 0.
        QCOMPARE(CommonRoutines::securityLevelCode("  auth priv "), 2);
        QCOMPARE(CommonRoutines::securityLevelCode("NoAuth NoPriv"), 0);
        QCOMPARE(CommonRoutines::securityLevelCode("AUTHPRIV"), 0);
        QCOMPARE(CommonRoutines::authModeCode(" sha"), 1);
        QCOMPARE(CommonRoutines::authModeCode("MD5"), 0);
        QCOMPARE(CommonRoutines::privacyModeCode("Aes "), 1);
        QCOMPARE(CommonRoutines::privacyModeCode("DES"), 0);
        QCOMPARE(CommonRoutines::snmpMapCode(" Variable "), 1);
        QCOMPARE(CommonRoutines::snmpMapCode("Fixed"), 0);
        QCOMPARE(CommonRoutines::snmpMapCode(""), 0);
    }

    void parseIpv4_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("error");
        // Each row's bytes are what the array holds afterwards; it starts as 9.9.9.9.
        QTest::addColumn<Bytes>("bytes");  // starting from 9.9.9.9
        QTest::newRow("valid") << "192.168.0.5" << false << Bytes{192, 168, 0, 5};
        // A bad octet is set to 0 while the others are still written, so this text leaves
        // 192.168.0.0.
        QTest::newRow("fourth too large") << "192.168.0.300" << true << Bytes{192, 168, 0, 0};
        QTest::newRow("three octets") << "10.1.2" << true << Bytes{10, 1, 2, 0};
        QTest::newRow("second not a number") << "10.x.2.3" << true << Bytes{10, 0, 2, 3};
        QTest::newRow("empty octet") << "10..2.3" << true << Bytes{10, 0, 2, 3};
        // A fifth part is an error, and the fourth byte ends up as 0.
        QTest::newRow("fifth part") << "1.2.3.4.5" << true << Bytes{1, 2, 3, 0};
        QTest::newRow("negative") << "1.-2.3.4" << true << Bytes{1, 0, 3, 4};
        // Leading zeros stay decimal, so 010 is 10, and $ or 0x gives hex, as in the integer rule.
        QTest::newRow("leading zeros and hex") << "010.$10.0x0A.255" << false << Bytes{10, 16, 10, 255};
        QTest::newRow("leading blank allowed") << " 1. 2. 3. 4" << false << Bytes{1, 2, 3, 4};
        QTest::newRow("trailing blank refused") << "1.2.3.4 " << true << Bytes{1, 2, 3, 0};
        // Empty text is an error that writes nothing. By contrast, "12345" zeroes all four bytes.
        QTest::newRow("empty keeps the bytes") << "" << true << Bytes{9, 9, 9, 9};
        QTest::newRow("no dot") << "12345" << true << Bytes{0, 0, 0, 0};
    }

    void parseIpv4()
    {
        QFETCH(QString, text);
        QFETCH(bool, error);
        QFETCH(Bytes, bytes);
        // Preset so that each row can show which bytes the parse wrote.
        Bytes parsed{9, 9, 9, 9};
        QCOMPARE(CommonRoutines::parseIpv4(text, parsed), error);
        QCOMPARE(parsed, bytes);
    }

    void identifier_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("mode");
        QTest::addColumn<bool>("invalid");
        // Mode 0 allows letters and digits in any order, and an accented letter is refused. Mode 1
        // also requires a lower-case first letter. Empty text is valid in both modes.
        QTest::newRow("mode 0 letters and digits") << "Abc123" << 0 << false;
        QTest::newRow("mode 0 digit first") << "1abc" << 0 << false;
        QTest::newRow("mode 0 underscore") << "ab_c" << 0 << true;
        QTest::newRow("mode 0 blank") << "ab c" << 0 << true;
        QTest::newRow("mode 0 accented letter") << "caf\u00E9" << 0 << true;
        QTest::newRow("mode 0 empty") << "" << 0 << false;
        QTest::newRow("mode 1 lower first") << "temp1" << 1 << false;
        QTest::newRow("mode 1 upper first") << "Temp1" << 1 << true;
        QTest::newRow("mode 1 digit first") << "1temp" << 1 << true;
        QTest::newRow("mode 1 underscore") << "temp_1" << 1 << true;
        QTest::newRow("mode 1 upper later") << "tEMP" << 1 << false;
        QTest::newRow("mode 1 empty") << "" << 1 << false;
    }

    void identifier()
    {
        QFETCH(QString, text);
        QFETCH(int, mode);
        QFETCH(bool, invalid);
        QCOMPARE(CommonRoutines::isInvalidIdentifier(text, mode), invalid);
    }

    void serialPortsWithExtraPaths()
    {
        QTemporaryDir dir;
        const QString a = dir.filePath("ttyV10");
        const QString b = dir.filePath("ttyV2");
        QVERIFY(TestSupport::writeFile(a, {}));
        QVERIFY(TestSupport::writeFile(b, {}));
        // The extra list is split on colons. The empty part and the missing path are dropped, and
        // a path given twice appears once.
        qputenv("CORMANDER_EXTRA_SERIAL_PORTS", (a + "::" + dir.filePath("missing") + ":" + b + ":" + a).toUtf8());
        const QStringList ports = CommonRoutines::serialPorts();
        // The variable is unset before the checks, because a failing QVERIFY leaves the slot at
        // once and would keep the variable set for later tests.
        qunsetenv("CORMANDER_EXTRA_SERIAL_PORTS");
        QVERIFY(ports.contains(a));
        QVERIFY(ports.contains(b));
        QVERIFY(!ports.contains(dir.filePath("missing")));
        QCOMPARE(ports.count(a), 1);
        QVERIFY(ports.indexOf(b) < ports.indexOf(a));  // natural order: 2 before 10
        QVERIFY(!ports.contains(QString()));
    }

    void scanConstants()
    {
        // 10 and 21 map to different codes, while 8 gives 0.
        QCOMPARE(CommonRoutines::scanDeviceCode(10), 11);
        QCOMPARE(CommonRoutines::scanDeviceCode(21), 20);
        QCOMPARE(CommonRoutines::scanDeviceCode(8), 0);
        QCOMPARE(CommonRoutines::scanWindowKind(), 0);
    }
};

QTEST_GUILESS_MAIN(TestCommonRoutines)
#include "tst_lang_common_routines.moc"
