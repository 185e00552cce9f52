/*
 * Tests the table reader's two paths against each other. TableXml::quickScan accepts only a plain
 * subset of XML and returns nothing for anything else. TableXml::parse is the full reader, and
 * TableXml::read must always give what parse gives. Each result is turned into text by dump, so
 * shapes compare as strings. Fixed-seed random edits to table files from the data folder check
 * that whatever the quick scan accepts parses as well-formed and identical. TableFile::fromXml is
 * checked against streamingRead, a QXmlStreamReader walk that rebuilds rows, error text and the
 * first incomplete row.
 */
#include <QRandomGenerator>
#include <QTest>
#include <QXmlStreamReader>

#include "core/editors/CanopenFiles.h"
#include "core/editors/TableFile.h"
#include "core/editors/TableXml.h"
#include "support/TestSupport.h"

namespace {

// A shape as plain text, for comparing the quick scan with the full parse.
QString dump(const TableXmlShape &s)
{
    // Any shape that is not ok dumps as this one marker, so two failed reads compare equal
    // whatever else they hold.
    if (!s.ok)
        return QStringLiteral("not ok");
    QString out;
    // Prints the pool entries from first to first+count-1 as " name=value". For example, first 3
    // and count 2 prints pool entries 3 and 4.
    auto record = [&](const TableXmlRecord &r) {
        for (qsizetype i = r.first; i < r.first + r.count; ++i) {
            const TableXmlAttribute &a = s.pool.at(i);
            out += QLatin1Char(' ') + QString::fromUtf8(s.name(a)) + QLatin1Char('=') + QString::fromUtf8(s.value(a));
        }
    };
    // Each element becomes "[name attrs {child} ... (group {row} ...)]" on its own line: child
    // records go in braces and groups in parentheses with their rows.
    for (const TableXmlElement &e : s.elements) {
        out += QLatin1Char('[') + e.name;
        record(e.attributes);
        for (const TableXmlRecord &c : e.children) {
            out += QStringLiteral(" {");
            record(c);
            out += QLatin1Char('}');
        }
        for (const TableXmlGroup &g : e.groups) {
            out += QStringLiteral(" (") + g.name;
            for (const TableXmlRecord &r : g.rows) {
                out += QStringLiteral(" {");
                record(r);
                out += QLatin1Char('}');
            }
            out += QLatin1Char(')');
        }
        out += QStringLiteral("]\n");
    }
    return out;
}

// The editors' rows as a plain walk of Qt's reader finds them: the reference for the rows
// TableFile builds on the shared reader.
TableFile::ReadResult streamingRead(const QByteArray &bytes, const QList<TableFile::Section> &sections)
{
    using namespace TableFile;
    ReadResult result;
    // There is one Rows per spec section, in spec order, so a section whose element never appears
    // stays as an empty list.
    result.sections = QList<Rows>(sections.size());
    // Cells follow the section's attribute order. A present attribute gives its text. An absent
    // one gives "N" for Missing::No and an empty cell otherwise. Only the first absent Required
    // attribute in the whole document is recorded, because incompleteRow starts below zero. Its
    // row index is the section's size before the append.
    auto row = [&](const QXmlStreamAttributes &attributes, int s) {
        Row cells;
        for (const Attribute &a : sections.at(s).attributes) {
            if (attributes.hasAttribute(a.name)) {
                cells << attributes.value(a.name).toString();
                continue;
            }
            if (a.missing == Missing::Required && result.incompleteRow < 0) {
                result.incompleteSection = s;
                result.incompleteRow = int(result.sections.at(s).size());
                result.incompleteAttribute = a.name;
            }
            cells << (a.missing == Missing::No ? QStringLiteral("N") : QString());
        }
        result.sections[s].append(cells);
    };
    // Sections with an empty element name take the root's direct children as rows; when several
    // have one, the loop leaves the last of them.
    int underRoot = -1;
    for (int s = 0; s < sections.size(); ++s) {
        if (sections.at(s).element.isEmpty())
            underRoot = s;
    }
    // A named section matches only one element: a second depth-2 element of that name goes to a
    // later unfound section with the same name, or to none.
    QList<bool> found(sections.size(), false);
    QXmlStreamReader xml(bytes);
    // depth counts open elements. current is the section whose element is open at depth 2, or -1.
    int depth = 0, current = -1;
    bool root = false;
    while (!xml.atEnd()) {
        const auto token = xml.readNext();
        if (token == QXmlStreamReader::StartElement) {
            ++depth;
            if (depth == 1) {
                root = true;
            } else if (depth == 2) {
                if (underRoot >= 0)
                    row(xml.attributes(), underRoot);
                current = -1;
                for (int s = 0; s < sections.size() && current < 0; ++s) {
                    if (!found.at(s) && !sections.at(s).element.isEmpty() && xml.name() == sections.at(s).element) {
                        found[s] = true;
                        current = s;
                    }
                }
            } else if (depth == 3 && current >= 0) {
                row(xml.attributes(), current);
            }
        } else if (token == QXmlStreamReader::EndElement) {
            // Closing a depth-2 element ends its section, so stray depth-3 elements elsewhere are
            // not added to it.
            if (depth == 2)
                current = -1;
            --depth;
        }
    }
    // On any reader error, or when no start element was ever seen, rows built so far are dropped
    // and a fresh result carries only status and error text.
    if (xml.hasError() || !root) {
        ReadResult bad;
        bad.status = Status::Unreadable;
        bad.error = xml.hasError() ? QStringLiteral("line %1, column %2: %3")
                                         .arg(xml.lineNumber())
                                         .arg(xml.columnNumber())
                                         .arg(xml.errorString())
                                   : QStringLiteral("the document has no root element");
        return bad;
    }
    result.status = Status::Ok;
    return result;
}

// Prints status, error and the incomplete section/row/attribute triple, then every section's rows
// with cells joined by '|'.
QString dump(const TableFile::ReadResult &r)
{
    QString out = QStringLiteral("status %1 error '%2' incomplete %3/%4/%5\n")
                      .arg(int(r.status))
                      .arg(r.error)
                      .arg(r.incompleteSection)
                      .arg(r.incompleteRow)
                      .arg(r.incompleteAttribute);
    for (const TableFile::Rows &rows : r.sections) {
        out += QStringLiteral("section\n");
        for (const TableFile::Row &row : rows)
            out += QLatin1Char('[') + row.join(QLatin1Char('|')) + QStringLiteral("]\n");
    }
    return out;
}

} // namespace

// Every slot is one test case. The _data slots feed rows to the slot of the same name.
class TestEditorsTableXml : public QObject {
    Q_OBJECT
private slots:
    // The quick scan takes the plain files and leaves everything else to the full parse.
    void quickScanSubset_data()
    {
        // quick says whether quickScan returns a shape, and wellFormed whether parse reports ok.
        QTest::addColumn<QByteArray>("xml");
        QTest::addColumn<bool>("quick");
        QTest::addColumn<bool>("wellFormed");
        // A comment after the root element still leaves the file inside the quick subset.
        QTest::newRow("editor file") << QByteArray("<R>\n  <S>\n    <row A=\"1\" B=\"x y\"/>\n  </S>\n</R>\n<!--SW_VERSION = 1.512-->\n") << true << true;
        QTest::newRow("single quotes, spaces around =") << QByteArray("<R><S><row A = '1'/></S></R>") << true << true;
        QTest::newRow("comment inside") << QByteArray("<!-- a --><R><!-- b --><S a=\"1\">text > more<row/></S ></R>") << true << true;
        QTest::newRow("empty root") << QByteArray("<R/>") << true << true;
        QTest::newRow("deeper elements ignored") << QByteArray("<R><S><row><x y=\"1\"/></row></S></R>") << true << true;
        // These rows are well-formed but outside the quick subset: a declaration, references, line
        // breaks or non-ASCII bytes in values, and CDATA.
        QTest::newRow("declaration") << QByteArray("<?xml version=\"1.0\"?><R/>") << false << true;
        QTest::newRow("reference in a value") << QByteArray("<R><S><row A=\"a&amp;b\"/></S></R>") << false << true;
        QTest::newRow("line break in a value") << QByteArray("<R><S><row A=\"a\nb\"/></S></R>") << false << true;
        QTest::newRow("non-ASCII") << QByteArray("<R><S><row A=\"\xc3\xa9\"/></S></R>") << false << true;
        QTest::newRow("CDATA") << QByteArray("<R><![CDATA[x]]></R>") << false << true;
        // From here on, both paths reject the bytes.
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
        // A shape from the quick scan must dump exactly as the full parse does.
        if (scanned)
            QCOMPARE(dump(*scanned), dump(full));
        // read must match parse on every row, whichever way the bytes go.
        QCOMPARE(dump(TableXml::read(xml)), dump(full));
    }

    // Random damage to real table files: whatever the quick scan accepts, the full parse
    // reads the same way.
    void quickScanAgreesWithTheFullParse()
    {
        const QString folder = TestSupport::dataDir() + QStringLiteral("/compiler/type8_full/");
        const char *const files[] = {"SDO_Server_CANopen.xml", "SDO_Client_CANopen.xml", "PDO_CANopen.xml", "NodeGuard.xml"};
        // These are the characters most likely to change XML structure. sizeof minus one leaves
        // out the terminating NUL from the random pick.
        const char alphabet[] = "<>/=\"' \n!-?&:ab1";
        // A fixed seed makes the same damaged copies on every run, so a failure can be reproduced.
        QRandomGenerator random(20261213);
        int quick = 0;
        for (const char *name : files) {
            const QByteArray original = TestSupport::readFile(folder + QLatin1String(name));
            QVERIFY(!original.isEmpty());
            const auto plain = TableXml::quickScan(original);
            // The undamaged files themselves must fall inside the quick subset and match the full
            // parse.
            QVERIFY(plain.has_value());
            QCOMPARE(dump(*plain), dump(TableXml::parse(original)));
            for (int i = 0; i < 1500; ++i) {
                QByteArray damaged = original;
                // One to three edits are made per copy, each a replacement, a deletion or an
                // insertion at a random position.
                const int edits = 1 + random.bounded(3);
                for (int k = 0; k < edits; ++k) {
                    const int at = random.bounded(int(damaged.size()));
                    switch (random.bounded(3)) {
                    case 0: damaged[at] = alphabet[random.bounded(int(sizeof(alphabet) - 1))]; break;
                    case 1: damaged.remove(at, 1); break;
                    default: damaged.insert(at, alphabet[random.bounded(int(sizeof(alphabet) - 1))]); break;
                    }
                }
                const auto scanned = TableXml::quickScan(damaged);
                // A copy the quick scan rejects has nothing to compare, and the full parse may
                // accept it or not.
                if (!scanned)
                    continue;
                ++quick;
                const TableXmlShape full = TableXml::parse(damaged);
                // Quick acceptance must imply well-formedness; the damaged bytes are the failure
                // message.
                QVERIFY2(full.ok, damaged.constData());
                QCOMPARE(dump(*scanned), dump(full));
            }
        }
        // This guards against damage that pushes every copy off the quick path, which would leave
        // the comparisons untested.
        QVERIFY(quick > 0);
        qInfo("%d damaged files went the quick way", quick);
    }

    // Rows one level deeper (the DeviceNet offsets file): both readers keep every child's name
    // and its rows' attributes, only when asked.
    void groupsOneLevelDeeper()
    {
        // The first Nodo_DNET holds ByteIN with two rows and an empty ByteOUT. The second holds x
        // with attribute k and one row.
        const QByteArray xml = "<Define_Offset>\n  <Nodo_DNET>\n    <ByteIN>\n      <row Offset=\"1\" Mnemonic=\"a\"/>\n"
                               "      <row Mnemonic=\"b\"/>\n    </ByteIN>\n    <ByteOUT/>\n  </Nodo_DNET>\n"
                               "  <Nodo_DNET><x k=\"v\"><row Offset=\"2\"/></x></Nodo_DNET>\n</Define_Offset>\n"
                               "<!--SW_VERSION = 1.102-->\n";
        // With Groups, each depth-2 child appears both as a child record in braces (empty when it
        // has no attributes) and as a named group with its rows.
        const QString expected = QStringLiteral("[Nodo_DNET {} {} (ByteIN { Offset=1 Mnemonic=a} { Mnemonic=b}) (ByteOUT)]\n"
                                                "[Nodo_DNET { k=v} (x { Offset=2})]\n");
        const auto scanned = TableXml::quickScan(xml, TableXml::Depth::Groups);
        QVERIFY(scanned.has_value());
        QCOMPARE(dump(*scanned), expected);
        QCOMPARE(dump(TableXml::parse(xml, TableXml::Depth::Groups)), expected);
        // Text the quick scan leaves to the full parse reads the same way.
        QByteArray escaped = xml;
        // The character reference moves the file out of the quick subset. Because the expected
        // dump stays the same, read must resolve it to the same text.
        escaped.replace("Mnemonic=\"b\"", "Mnemonic=\"&#98;\"");
        // read falls back to the full parse here and must still give the same groups.
        QVERIFY(!TableXml::quickScan(escaped, TableXml::Depth::Groups).has_value());
        QCOMPARE(dump(TableXml::read(escaped, TableXml::Depth::Groups)), expected);
        // Without the request the shape holds no groups.
        QCOMPARE(dump(TableXml::read(xml)), QStringLiteral("[Nodo_DNET {} {}]\n[Nodo_DNET { k=v}]\n"));
    }

    // The editors' rows come from the shared reader: on the real files and on damaged copies
    // of them (missing attributes, sections, broken documents), TableFile reads what a plain
    // walk of Qt's reader reads, down to the error text and the first incomplete row.
    void tableFileAgreesWithAStreamingRead()
    {
        const QString folder = TestSupport::dataDir() + QStringLiteral("/compiler/type8_full/");
        // These are five table specs; each names its own file in the data folder.
        const TableFileSpec *const specs[] = {&CanopenFiles::sdoServerSpec(), &CanopenFiles::sdoClientSpec(),
                                              &CanopenFiles::pdoSpec(), &CanopenFiles::nodeGuardSpec(),
                                              &CanopenFiles::reStartSpec()};
        const char alphabet[] = "<>/=\"' \n!-?&:ab1";
        // A different seed from the quick-scan test gives a different set of damaged copies.
        QRandomGenerator random(20261214);
        int readable = 0, unreadable = 0;
        for (const TableFileSpec *spec : specs) {
            const QByteArray original = TestSupport::readFile(folder + spec->fileName);
            QVERIFY(!original.isEmpty());
            const TableFile::ReadResult plain = TableFile::fromXml(original, spec->sections);
            QVERIFY(plain.ok());
            // The undamaged files must read cleanly and match the plain walk before any damage.
            QCOMPARE(dump(plain), dump(streamingRead(original, spec->sections)));
            for (int i = 0; i < 600; ++i) {
                QByteArray damaged = original;
                const int edits = 1 + random.bounded(3);
                for (int k = 0; k < edits; ++k) {
                    const int at = random.bounded(int(damaged.size()));
                    switch (random.bounded(3)) {
                    case 0: damaged[at] = alphabet[random.bounded(int(sizeof(alphabet) - 1))]; break;
                    case 1: damaged.remove(at, 1); break;
                    default: damaged.insert(at, alphabet[random.bounded(int(sizeof(alphabet) - 1))]); break;
                    }
                }
                const TableFile::ReadResult r = TableFile::fromXml(damaged, spec->sections);
                // Both outcomes are counted so the checks below can show that the damage produced
                // readable and unreadable documents.
                ++(r.ok() ? readable : unreadable);
                // Every copy is compared, so error text, line and column must match the plain walk
                // too.
                QCOMPARE(dump(r), dump(streamingRead(damaged, spec->sections)));
            }
        }
        QVERIFY(readable > 0);
        QVERIFY(unreadable > 0);
    }

    // Text that UTF-8 does not carry back unchanged reaches the editors as the document holds
    // it, while the compile sees the UTF-8 bytes it always saw.
    void textAsTheDocumentHoldsIt_data()
    {
        QTest::addColumn<QByteArray>("xml");
        QTest::addColumn<QString>("mnemonic");
        // A lone high surrogate is a value a QString can hold but UTF-8 cannot carry unchanged.
        QString lone = QStringLiteral("<R><row NodeID=\"1\" Mnemonic=\"a");
        lone += QChar(0xD800);
        lone += QStringLiteral("b\"/></R>");
        QByteArray utf16("\xff\xfe", 2);
        // The string's UTF-16 code units are appended as raw bytes after the byte order mark.
        utf16.append(reinterpret_cast<const char *>(lone.utf16()), lone.size() * 2);
        QString expected = QStringLiteral("a");
        expected += QChar(0xD800);
        expected += QLatin1Char('b');
        QTest::newRow("lone surrogate, UTF-16") << utf16 << expected;
        // A U+FEFF at the start of a value, given as a reference or raw, must stay in the text and
        // not be dropped.
        QTest::newRow("leading U+FEFF") << QByteArray("<R><row NodeID=\"1\" Mnemonic=\"&#xFEFF;x\"/></R>")
                                        << QString(QChar(0xFEFF)) + QLatin1Char('x');
        QTest::newRow("leading U+FEFF, raw") << QByteArray("<R><row NodeID=\"1\" Mnemonic=\"\xef\xbb\xbfx\"/></R>")
                                             << QString(QChar(0xFEFF)) + QLatin1Char('x');
        QTest::newRow("non-ASCII") << QByteArray("<R><row NodeID=\"1\" Mnemonic=\"\xc3\xa9t\xc3\xa9\"/></R>")
                                   << QStringLiteral("\u00e9t\u00e9");
    }
    void textAsTheDocumentHoldsIt()
    {
        QFETCH(QByteArray, xml);
        QFETCH(QString, mnemonic);
        // The rows are read with the node-guard spec's sections, so the row element sits directly
        // under the root.
        const TableFile::ReadResult r = TableFile::fromXml(xml, CanopenFiles::nodeGuardSpec().sections);
        QVERIFY(r.ok());
        QCOMPARE(r.sections.at(0).size(), 1);
        // NodeID comes first, the two absent attributes read as empty cells, and the mnemonic
        // comes fourth.
        QCOMPARE(r.sections.at(0).at(0), (QStringList{"1", QString(), QString(), mnemonic}));
        QCOMPARE(dump(r), dump(streamingRead(xml, CanopenFiles::nodeGuardSpec().sections)));
        const TableXmlShape shape = TableXml::read(xml);
        const TableXmlAttribute *a = shape.find(shape.elements.at(0).attributes, QLatin1StringView("Mnemonic"));
        QVERIFY(a);
        // value gives the UTF-8 bytes the compile uses, and string gives the text as the document
        // holds it.
        QCOMPARE(shape.value(*a), mnemonic.toUtf8());
        QCOMPARE(shape.string(*a), mnemonic);
    }
};

// Runs the tests without a GUI application.
QTEST_GUILESS_MAIN(TestEditorsTableXml)
#include "tst_editors_tablexml.moc"
