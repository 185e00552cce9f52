/*
 * Tests ProjectXml and AtomicFile. The writer keeps attributes in the order given, indents by two
 * spaces, escapes text and appends a version comment after the root element; parse reads the
 * result back. read tells a missing file from one that cannot be parsed, skips the prolog to reach
 * the first element, and looks names up regardless of case but prefers an exact match. AtomicFile
 * writes whole files, can withhold read access from group and others, and reports an error when
 * the folder is missing.
 */
#include <QTemporaryDir>
#include <QTest>

#include "core/shell/AtomicFile.h"
#include "core/shell/ProjectXml.h"
#include "support/TestSupport.h"

class TestProjectXml : public QObject {
    Q_OBJECT
private slots:
    void writerKeepsOrderAndAddsVersionComment()
    {
        ProjectXml::Writer w;
        w.xml().writeStartElement("Root");
        w.xml().writeStartElement("Row");
        w.xml().writeAttribute("Zeta", "1");
        w.xml().writeAttribute("Alpha", "2");
        w.xml().writeEndElement();
        w.xml().writeTextElement("Key", "a<b");
        // finish closes the document, adds a final newline and then the version comment after the
        // root element.
        const QByteArray bytes = w.finish("1.512");
        QCOMPARE(bytes, QByteArray("<Root>\n  <Row Zeta=\"1\" Alpha=\"2\"/>\n  <Key>a&lt;b</Key>\n</Root>\n"
                                   "<!--SW_VERSION = 1.512-->\n"));
        const auto doc = ProjectXml::parse(bytes);
        QVERIFY(doc.ok());
        QCOMPARE(doc.root.tagName(), QStringLiteral("Root"));
        QCOMPARE(ProjectXml::childText(doc.root, "Key"), QStringLiteral("a<b"));
    }

    void readerTakesFirstElementAndReportsBadFiles()
    {
        QTemporaryDir dir;
        // An absent file is reported as missing, not as Unreadable.
        auto r = ProjectXml::read(dir.filePath("none.xml"));
        QVERIFY(r.missing());
        TestSupport::writeFile(dir.filePath("bad.xml"), "<Root><Unclosed></Root>");
        r = ProjectXml::read(dir.filePath("bad.xml"));
        QCOMPARE(r.status, ProjectXml::ReadResult::Unreadable);
        QVERIFY(!r.error.isEmpty());
        // The declaration and the comment come before the root, so the root is the first element.
        TestSupport::writeFile(dir.filePath("ok.xml"), "<?xml version=\"1.0\"?><!-- c --><Root><K>5</K></Root>");
        r = ProjectXml::read(dir.filePath("ok.xml"));
        QVERIFY(r.ok());
        QCOMPARE(ProjectXml::childText(r.root, "K"), QStringLiteral("5"));
    }

    void caseInsensitiveLookup()
    {
        QTemporaryDir dir;
        TestSupport::writeFile(dir.filePath("pargen.XML"), "<Root/>");
        // Only a differently cased file exists, so the lookup returns its real name.
        QCOMPARE(ProjectXml::existingPath(dir.filePath("ParGen.xml")), dir.filePath("pargen.XML"));
        QVERIFY(ProjectXml::read(dir.filePath("ParGen.xml")).ok());
        // Once the exact name exists as well, it wins over the differently cased file.
        TestSupport::writeFile(dir.filePath("ParGen.xml"), "<Exact/>");
        QCOMPARE(ProjectXml::read(dir.filePath("ParGen.xml")).root.tagName(), QStringLiteral("Exact"));
    }

    void atomicWrite()
    {
        QTemporaryDir dir;
        QVERIFY(AtomicFile::write(dir.filePath("f.bin"), "abc"));
        QCOMPARE(TestSupport::readFile(dir.filePath("f.bin")), QByteArray("abc"));
        // The fourth argument, true, leaves the file unreadable for group and others.
        QVERIFY(AtomicFile::write(dir.filePath("secret.xml"), "k", nullptr, true));
        QCOMPARE(QFile::permissions(dir.filePath("secret.xml")) & (QFile::ReadOther | QFile::ReadGroup),
                 QFileDevice::Permissions());
        QString error;
        // The parent folder does not exist: write is expected to fail and fill in the error.
        QVERIFY(!AtomicFile::write(dir.filePath("missing/f.bin"), "abc", &error));
        QVERIFY(!error.isEmpty());
    }
};

QTEST_GUILESS_MAIN(TestProjectXml)
#include "tst_projectxml.moc"
