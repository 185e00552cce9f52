/*
 * Creates projects with cormander-cli new, writes an SNMP_Trap.xml into them, and checks the MIB
 * module that the mib command writes. validModule first checks the file's framing, line endings
 * and permissions. When the shared IETF modules and the smitools programs are present, it then
 * lints the module with smilint and lists its identifiers with smidump, to check the name and OID
 * of every item. refused checks that bad Descriptions make the command exit 1 with a message
 * naming the row, and that they leave an existing output file untouched. usage covers a missing
 * argument and a project type without SNMP traps.
 */
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include "support/TestSupport.h"

using TestSupport::runCli;

namespace {

// An SNMP_Trap.xml with `read` and `write` enabled rows; every third read row is a string.
QByteArray trapFile(int read, int write, bool describe = true)
{
    QByteArray out = "<SNMP_Trap><SNMP_Trap_Read>";
    for (int i = 1; i <= read; ++i)
        out += "<row Enable=\"Y\" Type=\"" + QByteArray(i % 3 ? "Int" : "String") + "\" Description=\""
               + (describe ? "in" + QByteArray::number(i) : QByteArray()) + "\"/>";
    out += "</SNMP_Trap_Read><SNMP_Trap_Write>";
    // Write rows spell Enable and Type in different letter case from the read rows. With describe
    // false, every Description is left empty.
    for (int i = 1; i <= write; ++i)
        out += "<row Enable=\"y\" Type=\"INT\" Description=\"" + (describe ? "out" + QByteArray::number(i) : QByteArray())
               + "\"/>";
    return out + "</SNMP_Trap_Write></SNMP_Trap>";
}

// ran stays false when smilint is not on the PATH, so the caller can skip the test rather than
// fail it.
struct Lint {
    bool ran = false;
    QStringList reports;    // every line but the allowed "not reverse mappable" warnings
    int notifications = 0;  // the allowed warnings
};

QProcessEnvironment smiEnvironment()
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("SMIPATH", TestSupport::sharedDir() + "/validators/mibs");
    return env;
}

Lint smilint(const QString &path)
{
    Lint lint;
    if (QStandardPaths::findExecutable("smilint").isEmpty())
        return lint;
    QProcess p;
    // The base modules the MIB imports are found through the SMIPATH set by smiEnvironment.
    p.setProcessEnvironment(smiEnvironment());
    p.start("smilint", {"-c", "/dev/null", "-s", "-m", "-l", "6", path});
    p.waitForFinished(60000);
    lint.ran = true;
    // stdout and stderr are joined, so a message counts whichever stream it comes on; any line
    // left in reports fails the test.
    const QString text = QString::fromUtf8(p.readAllStandardOutput() + p.readAllStandardError());
    for (const QString &line : text.split('\n', Qt::SkipEmptyParts)) {
        // Only the notification-not-reversible warning is tolerated, and it is counted;
        // validModule expects exactly one per read item.
        if (line.contains("{notification-not-reversible}") && line.contains("is not reverse mappable"))
            ++lint.notifications;
        else
            lint.reports << line;
    }
    return lint;
}

// "name kind oid" per identifier, as smidump lists them.
QStringList identifiers(const QString &path)
{
    QProcess p;
    p.setProcessEnvironment(smiEnvironment());
    p.start("smidump", {"-f", "identifiers", path});
    p.waitForFinished(60000);
    QStringList out;
    for (const QString &line : QString::fromUtf8(p.readAllStandardOutput()).split('\n', Qt::SkipEmptyParts)) {
        const QStringList words = line.split(' ', Qt::SkipEmptyParts);
        // Lines of other modules, and lines that do not split into four words, are dropped. The
        // module name is then cut off, so each entry reads "name kind oid".
        if (words.size() == 4 && words.at(0) == "TORNAV-GATEWAY-MIB")
            out << words.mid(1).join(' ');
    }
    return out;
}

// The prefix of every OID in the module. chopped(1) removes the trailing dot to give the OID of
// the root node.
const QString kBase = "1.3.6.1.4.1.57193.";

} // namespace

class TestCliMib : public QObject {
    Q_OBJECT
private slots:
    void validModule_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<int>("readItems");
        QTest::addColumn<int>("writeItems");
        // readItems and writeItems are what the module should hold. 300 read rows are capped at
        // 256, type 21 gets no write items, and the type 15 row is the only one written without
        // Descriptions.
        QTest::newRow("empty project") << 33 << QByteArray() << 0 << 0;
        QTest::newRow("full 256 + 256") << 33 << trapFile(256, 256) << 256 << 256;
        QTest::newRow("generated names") << 15 << trapFile(3, 2, false) << 3 << 2;
        QTest::newRow("type 21 has no write items") << 21 << trapFile(2, 2) << 2 << 0;
        QTest::newRow("300 rows: 256 items") << 16 << trapFile(300, 1) << 256 << 1;
    }
    void validModule()
    {
        QFETCH(int, type);
        QFETCH(QByteArray, file);
        QFETCH(int, readItems);
        QFETCH(int, writeItems);
        QTemporaryDir home;
        QVERIFY(runCli({"--home", home.path(), "--type", QString::number(type), "new", "P"}).exitCode == 0);
        // With no file written, the project keeps what new created, and the module holds no items.
        if (!file.isEmpty())
            TestSupport::writeFile(home.filePath("PROJECTS/P/SNMP_Trap.xml"), file);
        const QString path = home.filePath("OUT.mib");
        const auto r = runCli({"--home", home.path(), "--type", QString::number(type), "mib", "P", path});
        QCOMPARE(r.exitCode, 0);
        const QByteArray bytes = TestSupport::readFile(path);
        QVERIFY(bytes.startsWith("TORNAV-GATEWAY-MIB DEFINITIONS ::= BEGIN\r\nIMPORTS\r\n"));
        QVERIFY(bytes.endsWith("\r\nEND\r\n"));
        // Equal counts mean every newline in the file is part of a CRLF pair.
        QCOMPARE(bytes.count("\r\n"), bytes.count("\n"));
        // Neither the group nor others may read the written module.
        QCOMPARE(QFile::permissions(path) & (QFile::ReadGroup | QFile::ReadOther), QFile::Permissions());

        // Skips when the shared IETF modules are absent, because smilint could not resolve the
        // imports without them.
        CORMANDER_SHARED_OR_SKIP(mibs, "validators/mibs", "the MIB module passes smilint against the IETF base modules");
        Q_UNUSED(mibs)
        const Lint lint = smilint(path);
        if (!lint.ran)
            QSKIP("smilint (Debian package smitools) is not installed");
        QVERIFY2(lint.reports.isEmpty(), qPrintable(lint.reports.join('\n')));
        QCOMPARE(lint.notifications, readItems);

        const QStringList ids = identifiers(path);
        QVERIFY(ids.contains("tornav node " + kBase.chopped(1)));
        QVERIFY(ids.contains("hellostring scalar " + kBase + "1.1.1.1"));
        QVERIFY(ids.contains("bufferinblk8 scalar " + kBase + "1.1.1.4.8"));
        QVERIFY(ids.contains("bufferoutval node " + kBase + "1.1.1.5.9"));
        QVERIFY(ids.contains("trapsval node " + kBase + "1.1.2.1"));
        QVERIFY(ids.contains("identity node " + kBase + "2"));
        // This is tied to the data rows, since only type 15 runs without Descriptions. For n = 2
        // it expects bufferinval2 at the base OID plus 1.1.1.4.9.2, instead of in2. A new row
        // without Descriptions needs this line changed.
        const bool described = type != 15;
        for (int n = 1; n <= readItems; ++n) {
            const QString name = described ? QString("in%1").arg(n) : QString("bufferinval%1").arg(n);
            QVERIFY2(ids.contains(name + " scalar " + kBase + "1.1.1.4.9." + QString::number(n)), qPrintable(name));
            QVERIFY(ids.contains(QString("trapval%1 notification ").arg(n) + kBase + "1.1.2.1." + QString::number(n)));
        }
        for (int n = 1; n <= writeItems; ++n) {
            const QString name = described ? QString("out%1").arg(n) : QString("bufferoutval%1").arg(n);
            QVERIFY2(ids.contains(name + " scalar " + kBase + "1.1.1.5.9." + QString::number(n)), qPrintable(name));
        }
        // No notification exists past the last read item, so in the 300-row case trapval257 must
        // be absent.
        QVERIFY(!ids.contains(QString("trapval%1 notification ").arg(readItems + 1) + kBase + "1.1.2.1."
                              + QString::number(readItems + 1)));
        // The write scalars are counted exactly, so type 21 must have none.
        QCOMPARE(ids.filter(" scalar " + kBase + "1.1.1.5.9.").size(), writeItems);
    }

    // Each refusal exits 1 with a message naming the list and row, and leaves an existing file as it was.
    void refused_data()
    {
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<QString>("message");
        // "Temp" is the fourth row but the third enabled one, so row numbers count enabled rows
        // only. Its capital first letter is what is refused; lowercase names such as "a" and "b"
        // pass.
        QTest::newRow("not an identifier")
            << QByteArray(R"(<SNMP_Trap><SNMP_Trap_Read><row Enable="Y" Description="a"/><row Enable="N"/>)"
                          R"(<row Enable="Y" Description="b"/><row Enable="Y" Description="Temp"/></SNMP_Trap_Read></SNMP_Trap>)")
            << R"(SNMP Read row 3: the Description "Temp" is not a valid MIB name)";
        QTest::newRow("a fixed name")
            << QByteArray(R"(<SNMP_Trap><SNMP_Trap_Write><row Enable="Y" Description="data"/></SNMP_Trap_Write></SNMP_Trap>)")
            << R"(SNMP Write row 1: the Description "data" gives the same MIB name as "data".)";
        // Rows 2 and 3 have a missing or empty Description, so row 3 is given the generated name
        // bufferinval3. Row 1's Description collides with that name.
        QTest::newRow("a generated name")
            << QByteArray(R"(<SNMP_Trap><SNMP_Trap_Read><row Enable="Y" Description="bufferinval3"/><row Enable="Y"/>)"
                          R"(<row Enable="Y" Description=""/></SNMP_Trap_Read></SNMP_Trap>)")
            << R"(SNMP Read row 1: the Description "bufferinval3" gives the same MIB name as "bufferinval3".)";
        // The clash with the notification name trapval1 is found even though the case differs.
        QTest::newRow("a notification's name")
            << QByteArray(R"(<SNMP_Trap><SNMP_Trap_Read><row Enable="Y" Description="trapVal1"/></SNMP_Trap_Read></SNMP_Trap>)")
            << R"(SNMP Read row 1: the Description "trapVal1" gives the same MIB name as "trapval1".)";
        // The clash is reported on the later row, in the write list, and the message quotes the
        // earlier spelling.
        QTest::newRow("same name but for case")
            << QByteArray(R"(<SNMP_Trap><SNMP_Trap_Read><row Enable="Y" Description="temp"/></SNMP_Trap_Read>)"
                          R"(<SNMP_Trap_Write><row Enable="Y" Description="tEMP"/></SNMP_Trap_Write></SNMP_Trap>)")
            << R"(SNMP Write row 1: the Description "tEMP" gives the same MIB name as "temp".)";
        // 65 letters, one over the 64-character limit; only the end of the message is checked.
        QTest::newRow("too long")
            << QByteArray(R"(<SNMP_Trap><SNMP_Trap_Read><row Enable="Y" Description=")" + QByteArray(65, 'a')
                          + R"("/></SNMP_Trap_Read></SNMP_Trap>)")
            << "is longer than 64 characters.";
        // The tags are never closed; the message only has to name the file.
        QTest::newRow("not well-formed") << QByteArray("<SNMP_Trap><SNMP_Trap_Read>") << "SNMP_Trap.xml";
    }
    void refused()
    {
        QFETCH(QByteArray, file);
        QFETCH(QString, message);
        QTemporaryDir home;
        QVERIFY(runCli({"--home", home.path(), "--type", "33", "new", "P"}).exitCode == 0);
        TestSupport::writeFile(home.filePath("PROJECTS/P/SNMP_Trap.xml"), file);
        const QString path = home.filePath("OUT.mib");
        // A placeholder output file, so the test can show that a refusal leaves it exactly as it
        // was.
        TestSupport::writeFile(path, "old");
        const auto r = runCli({"--home", home.path(), "--type", "33", "mib", "P", path});
        QCOMPARE(r.exitCode, 1);
        QVERIFY2(QString::fromUtf8(r.err).contains(message), r.err.constData());
        QCOMPARE(TestSupport::readFile(path), QByteArray("old"));
    }

    void usage()
    {
        QTemporaryDir home;
        QVERIFY(runCli({"--home", home.path(), "--type", "8", "new", "P"}).exitCode == 0);
        // A missing output path is a usage error and exits 2.
        QCOMPARE(runCli({"--home", home.path(), "--type", "33", "mib", "P"}).exitCode, 2);
        // A type-8 project exits 1 and must not create the output file.
        QCOMPARE(runCli({"--home", home.path(), "--type", "8", "mib", "P", home.filePath("x.mib")}).exitCode, 1);
        QVERIFY(!QFile::exists(home.filePath("x.mib")));
    }
};

QTEST_GUILESS_MAIN(TestCliMib)
#include "tst_cli_mib.moc"
