/*
 * Tests how SNMP agent settings from ParGen keys become a flag word and fixed-width text fields in
 * a parameter block. Each test builds a CompileParGen from an XML fragment. It then either calls
 * SnmpAgentFields::flags and privacyBytes directly, or lets SnmpAgentFields::write fill a reset
 * ParamBlock at the offsets given by SnmpAgentOffsets. The base and extended blocks use separate
 * offset sets, and writing one set must leave the other untouched. Texts are cut at their widths
 * and zero-filled, and fields whose settings are off or missing keep their reset values.
 */
#include <QTest>

#include "core/compiler/CompileParGen.h"
#include "core/compiler/ParamBlock.h"
#include "core/compiler/SnmpAgentFields.h"
#include "core/params/ParGenKeys.h"

namespace {

CompileParGen parGen(const QByteArray &keys)
{
    // Wraps the fragment in a Par_Gen root so each test lists only its keys; an empty fragment
    // gives a root with no keys, which the "no keys" row relies on.
    return CompileParGen::fromKeys(ParGenKeys::fromXml("<Par_Gen>" + keys + "</Par_Gen>"));
}

QByteArray bytesAt(const QByteArray &block, int offset, int width)
{
    return block.mid(offset, width);
}

// `text` as a field of `width` bytes, zero-filled.
QByteArray field(const QByteArray &text, int width)
{
    // left cuts a long text to the width, and qMax stops the padding count going negative. For
    // "here" and width 16 that is 4 bytes plus 12 zeros; for a 23-byte text and width 20 it is the
    // first 20 bytes with no padding.
    return text.left(width) + QByteArray(qMax(0, width - int(text.size())), '\0');
}

// Shared by the flag table and the base-block test. The blanks around "auth priv" and " Aes" and
// the mixed case show that level and mode are trimmed and compared without regard to case. The hex
// switch is exactly 1, so the privacy text is decoded.
const QByteArray v3AuthPrivAesHex = "<SNMP_VERSION3>1</SNMP_VERSION3>"
                                    "<SNMP_VER3_SECURITY_LEVEL> auth priv </SNMP_VER3_SECURITY_LEVEL>"
                                    "<SNMP_VER3_AUTHORITY_MODE>sha</SNMP_VER3_AUTHORITY_MODE>"
                                    "<SNMP_VER3_PRIVACY_MODE> Aes</SNMP_VER3_PRIVACY_MODE>"
                                    "<SNMP_VER3_PRIVACY_HEX>1</SNMP_VER3_PRIVACY_HEX>";

} // namespace

class TestCompilerSnmpAgent : public QObject {
    Q_OBJECT
private slots:
    void flags_data()
    {
        QTest::addColumn<QByteArray>("keys");
        QTest::addColumn<quint32>("expected");
        QTest::newRow("no keys") << QByteArray() << 0u;
        QTest::newRow("version 1") << QByteArray("<SNMP_VERSION1>1</SNMP_VERSION1>") << 0x001u;
        QTest::newRow("version 2") << QByteArray("<SNMP_VERSION2>1</SNMP_VERSION2>") << 0x002u;
        // A leading blank makes the switch fail, so version switches are compared as written,
        // unlike the trimmed security level.
        QTest::newRow("switch must be exactly 1") << QByteArray("<SNMP_VERSION1> 1</SNMP_VERSION1>") << 0u;
        QTest::newRow("v3 no auth") << QByteArray("<SNMP_VERSION3>1</SNMP_VERSION3>"
                                                  "<SNMP_VER3_SECURITY_LEVEL>NoAuth NoPriv</SNMP_VER3_SECURITY_LEVEL>")
                                    << 0x004u;
        // With no authority mode key the word is 0x054, not the 0x094 of the SHA row below, so a
        // missing mode is not read as SHA.
        QTest::newRow("v3 auth md5") << QByteArray("<SNMP_VERSION3>1</SNMP_VERSION3>"
                                                   "<SNMP_VER3_SECURITY_LEVEL>Auth NoPriv</SNMP_VER3_SECURITY_LEVEL>")
                                     << 0x054u;
        // The privacy mode counts only when the level includes privacy, so AES here leaves the
        // word equal to plain SHA authentication.
        QTest::newRow("v3 auth sha, privacy mode ignored without privacy")
            << QByteArray("<SNMP_VERSION3>1</SNMP_VERSION3><SNMP_VER3_SECURITY_LEVEL>AUTH NOPRIV</SNMP_VER3_SECURITY_LEVEL>"
                          "<SNMP_VER3_AUTHORITY_MODE> SHA </SNMP_VER3_AUTHORITY_MODE>"
                          "<SNMP_VER3_PRIVACY_MODE>AES</SNMP_VER3_PRIVACY_MODE>")
            << 0x094u;
        QTest::newRow("v3 auth priv des") << QByteArray("<SNMP_VERSION3>1</SNMP_VERSION3>"
                                                        "<SNMP_VER3_SECURITY_LEVEL>Auth Priv</SNMP_VER3_SECURITY_LEVEL>")
                                          << 0x174u;
        QTest::newRow("v3 auth priv aes sha, any case and blanks") << v3AuthPrivAesHex << 0x2B4u;
        // The level is read only under version 3, so here the word holds the version 2 bit alone.
        QTest::newRow("security level without version 3")
            << QByteArray("<SNMP_VERSION2>1</SNMP_VERSION2><SNMP_VER3_SECURITY_LEVEL>Auth Priv</SNMP_VER3_SECURITY_LEVEL>")
            << 0x002u;
    }
    void flags()
    {
        QFETCH(QByteArray, keys);
        QFETCH(quint32, expected);
        QCOMPARE(SnmpAgentFields::flags(parGen(keys)), expected);
    }

    // The fields of the base block: flags and texts at their offsets, texts cut at their widths.
    void baseBlockFields()
    {
        const CompileParGen p = parGen(v3AuthPrivAesHex
                                       + "<PROFINET_NAME_STA>station</PROFINET_NAME_STA>"
                                         "<SNMP_Contact>contact text that is long</SNMP_Contact>"
                                         "<SNMP_Location>here</SNMP_Location>"
                                         "<SNMP_VER3_USER>user name of twenty-two</SNMP_VER3_USER>"
                                         "<SNMP_VER3_AUTHORITY>authpass</SNMP_VER3_AUTHORITY>"
                                         "<SNMP_VER3_PRIVACY>0aFf</SNMP_VER3_PRIVACY>");
        // Starting from the reset base block makes every untouched byte equal the reset image.
        ParamBlock block = ParamBlock::baseReset();
        SnmpAgentFields::write(p, block, SnmpAgentOffsets::baseBlock());
        const QByteArray b = block.serialise();
        QCOMPARE(block.get32(432), 0x2B4u);
        QCOMPARE(bytesAt(b, 440, 16), field("station", 16));
        // A contact longer than its field fills all 16 bytes and gets no terminating zero.
        QCOMPARE(bytesAt(b, 456, 16), QByteArray("contact text tha"));
        QCOMPARE(bytesAt(b, 472, 16), field("here", 16));
        // The user field is 20 bytes wide, four more than the other texts, so 23 characters are
        // cut to 20.
        QCOMPARE(bytesAt(b, 488, 20), QByteArray("user name of twenty-"));
        QCOMPARE(bytesAt(b, 508, 16), field("authpass", 16));
        // Four hexadecimal digits: two bytes, the value of each pair.
        QCOMPARE(bytesAt(b, 524, 16), field(QByteArray("\x0a\xff", 2), 16));
    }

    void extendedBlockFields()
    {
        const CompileParGen p = parGen("<SNMP_VERSION3>1</SNMP_VERSION3>"
                                       "<SNMP_VER3_SECURITY_LEVEL>Auth Priv</SNMP_VER3_SECURITY_LEVEL>"
                                       "<SNMP_Contact>c</SNMP_Contact><SNMP_Location>l</SNMP_Location>"
                                       "<SNMP_VER3_USER>u</SNMP_VER3_USER><SNMP_VER3_AUTHORITY>a</SNMP_VER3_AUTHORITY>"
                                       "<SNMP_VER3_PRIVACY>p</SNMP_VER3_PRIVACY>");
        ParamBlock block = ParamBlock::extendedReset();
        // This copy is taken before writing so the base offsets can be compared afterwards.
        const ParamBlock before = block;
        SnmpAgentFields::write(p, block, SnmpAgentOffsets::extendedBlock());
        // In the extended block the flags sit at 1452. User, authority and privacy come at 1456,
        // 1476 and 1492, before contact and location at 1856 and 1872.
        QCOMPARE(block.get32(1452), 0x174u);
        QCOMPARE(block.get8(1396), quint8('d')); // the station name's default
        QCOMPARE(block.get8(1856), quint8('c'));
        QCOMPARE(block.get8(1872), quint8('l'));
        QCOMPARE(block.get8(1456), quint8('u'));
        QCOMPARE(block.get8(1476), quint8('a'));
        QCOMPARE(block.get8(1492), quint8('p'));
        // Nothing is written at the base offsets.
        for (int o : {432, 440, 456, 472, 488, 508, 524})
            QCOMPARE(block.get32(o), before.get32(o));
    }

    // The user and pass phrases only with the settings that use them.
    void fieldsFollowSecurity_data()
    {
        QTest::addColumn<QByteArray>("level");
        QTest::addColumn<bool>("version3");
        QTest::addColumn<bool>("user");
        QTest::addColumn<bool>("auth");
        QTest::addColumn<bool>("priv");
        QTest::newRow("version 2") << QByteArray("Auth Priv") << false << false << false << false;
        QTest::newRow("noauth") << QByteArray("NoAuth NoPriv") << true << true << false << false;
        QTest::newRow("auth") << QByteArray("Auth NoPriv") << true << true << true << false;
        QTest::newRow("priv") << QByteArray("Auth Priv") << true << true << true << true;
    }
    void fieldsFollowSecurity()
    {
        QFETCH(QByteArray, level);
        QFETCH(bool, version3);
        QFETCH(bool, user);
        QFETCH(bool, auth);
        QFETCH(bool, priv);
        // Each row picks version 2 or 3 and supplies the same level and three one-letter texts, so
        // only level and version decide which fields are written.
        const CompileParGen p = parGen(QByteArray(version3 ? "<SNMP_VERSION3>1</SNMP_VERSION3>" : "<SNMP_VERSION2>1</SNMP_VERSION2>")
                                       + "<SNMP_VER3_SECURITY_LEVEL>" + level + "</SNMP_VER3_SECURITY_LEVEL>"
                                       + "<SNMP_VER3_USER>U</SNMP_VER3_USER><SNMP_VER3_AUTHORITY>A</SNMP_VER3_AUTHORITY>"
                                         "<SNMP_VER3_PRIVACY>P</SNMP_VER3_PRIVACY>");
        ParamBlock block = ParamBlock::baseReset();
        SnmpAgentFields::write(p, block, SnmpAgentOffsets::baseBlock());
        // A field that is not written keeps the reset block's zero, so 0 here means the field was
        // skipped.
        QCOMPARE(block.get8(488), user ? quint8('U') : quint8(0));
        QCOMPARE(block.get8(508), auth ? quint8('A') : quint8(0));
        QCOMPARE(block.get8(524), priv ? quint8('P') : quint8(0));
    }

    void privacyBytes_data()
    {
        QTest::addColumn<QByteArray>("keys");
        QTest::addColumn<QByteArray>("expected");
        const QByteArray aes = "<SNMP_VERSION3>1</SNMP_VERSION3><SNMP_VER3_SECURITY_LEVEL>Auth Priv</SNMP_VER3_SECURITY_LEVEL>"
                               "<SNMP_VER3_PRIVACY_MODE>AES</SNMP_VER3_PRIVACY_MODE>";
        const QByteArray hex = "<SNMP_VER3_PRIVACY_HEX>1</SNMP_VER3_PRIVACY_HEX>";
        // Each pair of hex digits becomes one byte: 12ab gives 0x12 and 0xAB.
        QTest::newRow("hex pairs") << aes + hex + "<SNMP_VER3_PRIVACY>12ab</SNMP_VER3_PRIVACY>" << QByteArray("\x12\xab", 2);
        // With three digits the unpaired final 3 is dropped, leaving one byte.
        QTest::newRow("odd digit dropped") << aes + hex + "<SNMP_VER3_PRIVACY>123</SNMP_VER3_PRIVACY>" << QByteArray("\x12", 1);
        // The pair 1g does not convert and gives 0, while the next pair, 34, still converts.
        QTest::newRow("pair not hexadecimal gives 0")
            << aes + hex + "<SNMP_VER3_PRIVACY>1g34</SNMP_VER3_PRIVACY>" << QByteArray("\x00\x34", 2);
        // Forty digits decode to twenty bytes; only the first 16 are kept.
        QTest::newRow("hex cut at 16 bytes") << aes + hex + "<SNMP_VER3_PRIVACY>" + QByteArray(40, '1') + "</SNMP_VER3_PRIVACY>"
                                             << QByteArray(16, '\x11');
        // 01 is not exactly 1, so the text is copied as characters.
        QTest::newRow("hex switch not exactly 1: text")
            << aes + "<SNMP_VER3_PRIVACY_HEX>01</SNMP_VER3_PRIVACY_HEX><SNMP_VER3_PRIVACY>12ab</SNMP_VER3_PRIVACY>"
            << QByteArray("12ab");
        // Without an AES privacy mode the switch is ignored and the text is kept as characters.
        QTest::newRow("DES: text even with the switch")
            << "<SNMP_VERSION3>1</SNMP_VERSION3><SNMP_VER3_SECURITY_LEVEL>Auth Priv</SNMP_VER3_SECURITY_LEVEL>" + hex
                   + "<SNMP_VER3_PRIVACY>12ab</SNMP_VER3_PRIVACY>"
            << QByteArray("12ab");
    }
    void privacyBytes()
    {
        QFETCH(QByteArray, keys);
        QFETCH(QByteArray, expected);
        const CompileParGen p = parGen(keys);
        // privacyBytes takes the flag word as input, so the choice between hex and text follows
        // the flags computed from the same keys.
        QCOMPARE(SnmpAgentFields::privacyBytes(p, SnmpAgentFields::flags(p)), expected);
        ParamBlock block = ParamBlock::baseReset();
        SnmpAgentFields::write(p, block, SnmpAgentOffsets::baseBlock());
        QCOMPARE(block.serialise().mid(524, 16), field(expected, 16));
    }

    // Without ParGen.xml every field keeps its reset value; a missing key leaves its text zero.
    void missingFileAndKeys()
    {
        ParamBlock block = ParamBlock::baseReset();
        const QByteArray reset = block.serialise();
        // With no keys at all, write changes nothing, not even the flag word at 432.
        SnmpAgentFields::write(CompileParGen::fromKeys(ParGenKeys()), block, SnmpAgentOffsets::baseBlock());
        QCOMPARE(block.serialise(), reset);

        SnmpAgentOffsets at = SnmpAgentOffsets::baseBlock();
        // A negative offset makes write skip the station name, while the flags are still written
        // at their base offset.
        at.stationName = -1;
        // The block is reused here; after the first write it still equals the reset image.
        SnmpAgentFields::write(parGen("<SNMP_VERSION1>1</SNMP_VERSION1>"), block, at);
        QCOMPARE(block.get32(432), 1u);
        // Bytes 440 to 539 span station name through privacy. No text key is present, so all of
        // them keep their reset values.
        QCOMPARE(block.serialise().mid(440, 100), reset.mid(440, 100));
    }
};

// Runs the slots without creating a GUI application.
QTEST_GUILESS_MAIN(TestCompilerSnmpAgent)
#include "tst_compiler_snmpagent.moc"
