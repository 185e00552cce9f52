/*
 * Checks bounded reading of input files. InputFile::read accepts only regular files, or links to
 * them, up to a size cap, and both XML readers refuse documents nested past 64 levels. The FIFO
 * and /dev/zero cases are ones where a plain read would block or never end, and each must be
 * refused. Settings loading goes through the same bounds and falls back to the defaults.
 */
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <sys/stat.h>

#include "core/editors/TableXml.h"
#include "core/shell/InputFile.h"
#include "core/shell/ProjectXml.h"
#include "core/shell/Settings.h"
#include "support/TestSupport.h"

namespace {

// Builds levels opening <a> tags followed by as many closing ones. For example, nested(2) gives
// "<a><a></a></a>", so the depth equals levels.
QByteArray nested(int levels)
{
    QByteArray bytes;
    for (int i = 0; i < levels; ++i)
        bytes += "<a>";
    for (int i = 0; i < levels; ++i)
        bytes += "</a>";
    return bytes;
}

} // namespace

class TestInputFile : public QObject {
    Q_OBJECT
private slots:
    // What sits under a file's name decides whether it is read: only a regular file (or a link
    // to one) within the cap.
    void kindsOfFile_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("reason");
        // The status is stored as an int so it can pass through QFETCH. An empty reason matches
        // any error text.
        QTest::newRow("missing") << "missing" << int(InputFile::Result::Missing) << "";
        QTest::newRow("dangling link") << "dangling" << int(InputFile::Result::Missing) << "";
        QTest::newRow("regular") << "regular" << int(InputFile::Result::Ok) << "";
        QTest::newRow("link to a regular file") << "link" << int(InputFile::Result::Ok) << "";
        QTest::newRow("exactly the cap") << "cap" << int(InputFile::Result::Ok) << "";
        QTest::newRow("one byte over the cap") << "over" << int(InputFile::Result::Refused) << "larger than 1 MiB";
        QTest::newRow("link to /dev/zero") << "devzero" << int(InputFile::Result::Refused) << "not a regular file";
        QTest::newRow("FIFO") << "fifo" << int(InputFile::Result::Refused) << "not a regular file";
        QTest::newRow("folder") << "folder" << int(InputFile::Result::Refused) << "not a regular file";
    }

    void kindsOfFile()
    {
        QFETCH(QString, kind);
        QFETCH(int, status);
        QFETCH(QString, reason);
        // One mebibyte, the limit that the "larger than 1 MiB" reason names.
        const qint64 cap = 1024 * 1024;
        QTemporaryDir dir;
        const QString path = dir.filePath("f");
        const QByteArray content("<Root/>");
        if (kind == "dangling")
            QVERIFY(QFile::link(dir.filePath("nowhere"), path));
        // For "link", the content goes to a separate target file and the link is made at path just
        // below.
        if (kind == "regular" || kind == "link")
            QVERIFY(TestSupport::writeFile(kind == "link" ? dir.filePath("target") : path, content));
        if (kind == "link")
            QVERIFY(QFile::link(dir.filePath("target"), path));
        if (kind == "cap" || kind == "over")
            QVERIFY(TestSupport::writeFile(path, QByteArray(kind == "cap" ? cap : cap + 1, 'x')));
        if (kind == "devzero")
            QVERIFY(QFile::link("/dev/zero", path));
        if (kind == "fifo")
            QCOMPARE(::mkfifo(QFile::encodeName(path).constData(), 0600), 0);
        if (kind == "folder")
            QVERIFY(QDir().mkdir(path));

        const InputFile::Result r = InputFile::read(path, cap);
        QCOMPARE(int(r.status), status);
        // contains("") is always true, so rows with no reason check only the status.
        QVERIFY2(r.error.contains(reason), qPrintable(r.error));
        if (kind == "regular" || kind == "link")
            QCOMPARE(r.bytes, content);
        if (kind == "cap")
            QCOMPARE(r.bytes.size(), cap);
    }

    // Both XML readers take a document nested to the cap and refuse one level more, before
    // building anything; a file of a hundred thousand levels is refused as quickly.
    void nestingCap_data()
    {
        QTest::addColumn<int>("levels");
        QTest::addColumn<bool>("accepted");
        QTest::newRow("64 levels") << 64 << true;
        QTest::newRow("65 levels") << 65 << false;
        QTest::newRow("100000 levels") << 100000 << false;
    }

    void nestingCap()
    {
        QFETCH(int, levels);
        QFETCH(bool, accepted);
        const QByteArray bytes = nested(levels);
        // The project reader and both table readers get the same bytes and must agree on accepting
        // or refusing them.
        const ProjectXml::ReadResult project = ProjectXml::parse(bytes);
        QCOMPARE(project.ok(), accepted);
        const TableXml::File table = TableXml::readDocument(bytes);
        QCOMPARE(table.status == TableXml::Status::Ok, accepted);
        QCOMPARE(TableXml::parse(bytes).ok, accepted);
        if (!accepted) {
            QVERIFY2(project.error.contains("nested deeper than 64 levels"), qPrintable(project.error));
            QVERIFY2(table.error.contains("nested deeper than 64 levels"), qPrintable(table.error));
        }
        // The table reader's quick scan gives such a document to the full parse.
        QCOMPARE(TableXml::quickScan(bytes).has_value(), accepted);
    }

    // The settings file is read through the same bounds: what cannot be read gives the defaults.
    void settingsFromHostileFiles()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(Settings::fileName());
        // A link to /dev/zero, a FIFO and a 100000-level document must each leave the loaded
        // settings at their defaults.
        QVERIFY(QFile::link("/dev/zero", path));
        QCOMPARE(Settings::load(path).language, Settings().language);
        // The link is removed so that mkfifo can create the FIFO under the same name.
        QFile::remove(path);
        QCOMPARE(::mkfifo(QFile::encodeName(path).constData(), 0600), 0);
        QCOMPARE(Settings::load(path).ipAddress, Settings().ipAddress);
        QFile::remove(path);
        QVERIFY(TestSupport::writeFile(path, "<Conf_Settings>" + nested(100000) + "</Conf_Settings>"));
        QCOMPARE(Settings::load(path).projectName, QString());
    }
};

QTEST_GUILESS_MAIN(TestInputFile)
#include "tst_inputfile.moc"
