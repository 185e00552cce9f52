/*
 * Checks that TableXml's quick scan and its full parse agree. A table of small inputs fixes which
 * inputs each of them accepts, and random edits of stored table files test that any input the
 * quick scan accepts parses the same way in full. Shapes are compared through dump, which flattens
 * a shape into text, so a mismatch shows as a readable difference. read is also held to the full
 * parse.
 */
#include <QRandomGenerator>
#include <QTest>

#include "core/compiler/TableXml.h"
#include "support/TestSupport.h"

namespace {

// A shape as plain text, for comparing the quick scan with the full parse.
QString dump(const TableXmlShape &s)
{
    // Every failed shape prints the same text, so two failures compare equal no matter where each
    // parser stopped.
    if (!s.ok)
        return QStringLiteral("not ok");
    QString out;
    // An attribute record is a slice of the shape's shared pool: first is where it starts and
    // count is its length, so the attributes of all elements sit in one list.
    auto record = [&](const TableXmlRecord &r) {
        for (qsizetype i = r.first; i < r.first + r.count; ++i) {
            const TableXmlAttribute &a = s.pool.at(i);
            // Each attribute prints as a space and then name=value, both decoded from UTF-8; an
            // element S with a=1 and one child holding A=1 prints as "[S a=1 { A=1}]".
            out += QLatin1Char(' ') + QString::fromUtf8(s.name(a)) + QLatin1Char('=') + QString::fromUtf8(s.value(a));
        }
    };
    for (const TableXmlElement &e : s.elements) {
        out += QLatin1Char('[') + e.name;
        record(e.attributes);
        // Children print in order, each in braces, so a change in the number or order of children
        // changes the text.
        for (const TableXmlRecord &c : e.children) {
            out += QStringLiteral(" {");
            record(c);
            out += QLatin1Char('}');
        }
        out += QStringLiteral("]\n");
    }
    return out;
}

} // namespace

class TestCompilerTableXml : public QObject {
    Q_OBJECT
private slots:
    // The quick scan takes the plain files and leaves everything else to the full parse.
    void quickScanSubset_data()
    {
        // quick tells whether quickScan accepts the input and wellFormed whether the full parse
        // succeeds; a row with false and then true marks input that the quick scan hands over to
        // the full parse.
        QTest::addColumn<QByteArray>("xml");
        QTest::addColumn<bool>("quick");
        QTest::addColumn<bool>("wellFormed");
        QTest::newRow("editor file") << QByteArray("<R>\n  <S>\n    <row A=\"1\" B=\"x y\"/>\n  </S>\n</R>\n<!--SW_VERSION = 1.512-->\n") << true << true;
        QTest::newRow("single quotes, spaces around =") << QByteArray("<R><S><row A = '1'/></S></R>") << true << true;
        QTest::newRow("comment inside") << QByteArray("<!-- a --><R><!-- b --><S a=\"1\">text > more<row/></S ></R>") << true << true;
        QTest::newRow("empty root") << QByteArray("<R/>") << true << true;
        QTest::newRow("deeper elements ignored") << QByteArray("<R><S><row><x y=\"1\"/></row></S></R>") << true << true;
        // From here on the quick scan refuses every row; this row and the four after it are still
        // well-formed, and the rest are not.
        QTest::newRow("declaration") << QByteArray("<?xml version=\"1.0\"?><R/>") << false << true;
        QTest::newRow("reference in a value") << QByteArray("<R><S><row A=\"a&amp;b\"/></S></R>") << false << true;
        QTest::newRow("line break in a value") << QByteArray("<R><S><row A=\"a\nb\"/></S></R>") << false << true;
        QTest::newRow("non-ASCII") << QByteArray("<R><S><row A=\"\xc3\xa9\"/></S></R>") << false << true;
        QTest::newRow("CDATA") << QByteArray("<R><![CDATA[x]]></R>") << false << true;
        QTest::newRow("namespace prefix") << QByteArray("<R><a:S/></R>") << false << false;
        QTest::newRow("mismatched end tag") << QByteArray("<R><S></T></R>") << false << false;
        QTest::newRow("duplicate attribute") << QByteArray("<R><S><row A=\"1\" A=\"2\"/></S></R>") << false << false;
        QTest::newRow("unclosed") << QByteArray("<R><S>") << false << false;
        QTest::newRow("two roots") << QByteArray("<R/><R/>") << false << false;
        QTest::newRow("text after the root") << QByteArray("<R/>x") << false << false;
        QTest::newRow("end tag first") << QByteArray("</R>") << false << false;
        QTest::newRow("no root") << QByteArray("  <!-- c -->") << false << false;
        QTest::newRow("double hyphen in a comment") << QByteArray("<R><!-- a -- b --></R>") << false << false;
        QTest::newRow("attribute without space") << QByteArray("<R><S a=\"1\"b=\"2\"/></R>") << false << false;
        QTest::newRow("unquoted value") << QByteArray("<R><S a=1/></R>") << false << false;
        QTest::newRow("< in a value") << QByteArray("<R><S a=\"<\"/></R>") << false << false;
        QTest::newRow("control character") << QByteArray("<R>\x01</R>") << false << false;
    }
    void quickScanSubset()
    {
        QFETCH(QByteArray, xml);
        QFETCH(bool, quick);
        QFETCH(bool, wellFormed);
        const auto scanned = TableXml::quickScan(xml);
        QCOMPARE(scanned.has_value(), quick);
        const TableXmlShape full = TableXml::parse(xml);
        QCOMPARE(full.ok, wellFormed);
        // Shapes are compared only when the quick scan accepted, because a refusal carries no
        // shape.
        if (scanned)
            QCOMPARE(dump(*scanned), dump(full));
        // Whichever way read goes for an input, its result must print the same as the full parse,
        // failures included.
        QCOMPARE(dump(TableXml::read(xml)), dump(full));
    }

    // Random damage to real table files: whatever the quick scan accepts, the full parse
    // reads the same way.
    void quickScanAgreesWithTheFullParse()
    {
        const QString folder = TestSupport::dataDir() + QStringLiteral("/compiler/type8_full/");
        const char *const files[] = {"SDO_Server_CANopen.xml", "SDO_Client_CANopen.xml", "PDO_CANopen.xml", "NodeGuard.xml"};
        // Edits draw from XML markup characters plus two letters and a digit; sizeof minus one
        // leaves out the terminating NUL so it is never picked.
        const char alphabet[] = "<>/=\"' \n!-?&:ab1";
        // A fixed seed makes every run apply the same edits, so a failure can be reproduced.
        QRandomGenerator random(20261213);
        int quick = 0;
        for (const char *name : files) {
            const QByteArray original = TestSupport::readFile(folder + QLatin1String(name));
            QVERIFY(!original.isEmpty());
            const auto plain = TableXml::quickScan(original);
            // Each undamaged file must pass the quick scan and match the full parse, or its
            // damaged copies would start from a file the quick scan already refuses.
            QVERIFY(plain.has_value());
            QCOMPARE(dump(*plain), dump(TableXml::parse(original)));
            for (int i = 0; i < 1500; ++i) {
                QByteArray damaged = original;
                // One to three edits per copy, each a replacement, a deletion or an insertion; the
                // position is drawn from the current size, so later edits see the effect of
                // earlier deletions and insertions.
                const int edits = 1 + random.bounded(3);
                for (int k = 0; k < edits; ++k) {
                    const int at = random.bounded(int(damaged.size()));
                    switch (random.bounded(3)) {
                    case 0: damaged[at] = alphabet[random.bounded(int(sizeof(alphabet) - 1))]; break;
                    case 1: damaged.remove(at, 1); break;
                    // Inserting at an index below the size puts the new byte before an existing
                    // one, not after the last one.
                    default: damaged.insert(at, alphabet[random.bounded(int(sizeof(alphabet) - 1))]); break;
                    }
                }
                const auto scanned = TableXml::quickScan(damaged);
                // Copies the quick scan refuses are skipped; this test checks only what it
                // accepts.
                if (!scanned)
                    continue;
                ++quick;
                const TableXmlShape full = TableXml::parse(damaged);
                // Whatever the quick scan accepts must also be well-formed to the full parse; the
                // damaged text is printed if it is not.
                QVERIFY2(full.ok, damaged.constData());
                QCOMPARE(dump(*scanned), dump(full));
            }
        }
        // At least one damaged copy must have gone the quick way, or the comparison above never
        // ran.
        QVERIFY(quick > 0);
        qInfo("%d damaged files went the quick way", quick);
    }
};

QTEST_GUILESS_MAIN(TestCompilerTableXml)
#include "tst_compiler_tablexml.moc"
