#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

#include <sys/stat.h>

#include "core/editors/CanopenFiles.h"
#include "support/TestSupport.h"

using TestSupport::runCli;

namespace {

// A document whose elements nest `levels` deep.
QByteArray nested(int levels)
{
    QByteArray bytes;
    bytes.reserve(levels * 7);
    for (int i = 0; i < levels; ++i)
        bytes += "<a>";
    for (int i = 0; i < levels; ++i)
        bytes += "</a>";
    return bytes;
}

// Puts a hostile file of the given kind at `path`; returns the words the refusal must hold.
QByteArray plant(const QString &kind, const QString &path, qint64 cap)
{
    QFile::remove(path);
    if (kind == QLatin1String("deep")) {
        TestSupport::writeFile(path, nested(100000));
        return "nested deeper than 64 levels";
    }
    if (kind == QLatin1String("wide")) {
        // Far more keys than any type writes, each one small.
        QByteArray bytes("<Par_Gen>");
        for (int i = 0; i < 300000; ++i)
            bytes += "<UNUSED_" + QByteArray::number(i) + ">1</UNUSED_" + QByteArray::number(i) + '>';
        TestSupport::writeFile(path, bytes + "</Par_Gen>");
        return "more than 4096 elements under its root";
    }
    if (kind == QLatin1String("devzero")) {
        QFile::link(QStringLiteral("/dev/zero"), path);
        return "not a regular file";
    }
    if (kind == QLatin1String("fifo")) {
        ::mkfifo(QFile::encodeName(path).constData(), 0600);
        return "not a regular file";
    }
    // One byte over the cap, without writing it: the file is sparse.
    QFile f(path);
    if (f.open(QIODevice::WriteOnly))
        f.resize(cap + 1);
    return "larger than";
}

const qint64 XmlCap = qint64(16) * 1024 * 1024;
const qint64 LanguageCap = qint64(4) * 1024 * 1024;

} // namespace

class TestCliHostile : public QObject {
    Q_OBJECT
private slots:
    // Every command that reads the project refuses a project file it must not or cannot read,
    // at once, naming the file and the reason, and writes nothing.
    void hostileProjectFile_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("command");
        // Every command that reads the general parameters (the EDS does not).
        const QStringList commands{"check", "compile", "pargen show", "gsdml"};
        for (const char *kind : {"deep", "wide", "devzero", "fifo", "huge"}) {
            for (const QString &command : commands)
                QTest::addRow("ParGen %s %s", qPrintable(kind), qPrintable(command)) << "ParGen.xml" << kind << command;
        }
        for (const char *kind : {"deep", "devzero", "fifo"}) {
            for (const char *command : {"check", "compile", "eds"})
                QTest::addRow("SDO server %s %s", qPrintable(kind), qPrintable(command))
                    << "SDO_Server_CANopen.xml" << kind << command;
        }
    }

    void hostileProjectFile()
    {
        QFETCH(QString, file);
        QFETCH(QString, kind);
        QFETCH(QString, command);
        QTemporaryDir home;
        QCOMPARE(runCli({"--home", home.path(), "new", "P"}).exitCode, 0);
        const QString project = home.filePath("PROJECTS/P");
        const QByteArray reason = plant(kind, project + '/' + file, XmlCap);
        const QString out = home.filePath("out");
        QVERIFY(QDir().mkpath(out));

        QStringList args{"--home", home.path(), "--type", "8"};
        args += command.split(' ');
        args += "P";
        if (command == QLatin1String("gsdml"))
            args += {"--dir", out};
        if (command == QLatin1String("eds"))
            args += out + "/P.eds";
        // The guard only keeps a hang from stalling the suite; the refusal is immediate.
        const auto r = runCli(args, 30000);
        QCOMPARE(r.exitCode, 1);
        QVERIFY2(r.err.contains(file.toUtf8()), r.err.constData());
        QVERIFY2(r.err.contains(reason), r.err.constData());
        QCOMPARE(QDir(out).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::System), QStringList());
        QCOMPARE(QDir(project + "/bin").entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::System),
                 QStringList());
    }

    // A row whose key cell is empty is never written by the editors; in a file changed by hand
    // it is refused by the check, the compile and the EDS writer alike, and nothing is written.
    void emptyKeyCell_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<QString>("attribute");
        QTest::addColumn<bool>("inEds");
        QTest::newRow("SDO server Index") << "SDO_Server_CANopen.xml" << "Index" << true;
        QTest::newRow("SDO client Device_ID") << "SDO_Client_CANopen.xml" << "Device_ID" << false;
        QTest::newRow("PDO COB-ID") << "PDO_CANopen.xml" << "COB-ID" << true;
        QTest::newRow("node-guard NodeID") << "NodeGuard.xml" << "NodeID" << false;
    }

    void emptyKeyCell()
    {
        QFETCH(QString, file);
        QFETCH(QString, attribute);
        QFETCH(bool, inEds);
        QTemporaryDir home;
        QCOMPARE(runCli({"--home", home.path(), "new", "P"}).exitCode, 0);
        const QString project = home.filePath("PROJECTS/P");
        const QString path = project + '/' + file;
        // A good first row, then the same row with its key cell blanked.
        if (file.startsWith("SDO_Server")) {
            const SdoServerRow good{"0x2000", "1", "1", {"0", "", "", ""}, "a"};
            SdoServerRow bad = good;
            bad.index = " ";
            QVERIFY(CanopenFiles::writeSdoServer(path, {{good, bad}, {}}, "1.512"));
        } else if (file.startsWith("SDO_Client")) {
            const SdoClientRow good{"1", "0x2000", "1", "1", "100", "N", {"0", "", "", ""}, "a"};
            SdoClientRow bad = good;
            bad.deviceId.clear();
            QVERIFY(CanopenFiles::writeSdoClient(path, {{good, bad}, {}}, "1.512"));
        } else if (file.startsWith("PDO")) {
            PdoRow good;
            good.cobId = "0x201";
            good.addId = "N";
            good.dimension = "1";
            good.address = {"0", "", "", "", "", "", "", ""};
            good.timeOut = "0";
            PdoRow bad = good;
            bad.cobId.clear();
            QVERIFY(CanopenFiles::writePdo(path, {{good, bad}, {}}, "1.512"));
        } else {
            const NodeGuardRow good{"1", "100", "2", "a"};
            NodeGuardRow bad = good;
            bad.nodeId.clear();
            QVERIFY(CanopenFiles::writeNodeGuard(path, {good, bad}, "1.512"));
        }
        const QStringList base{"--home", home.path(), "--type", "8"};
        auto r = runCli(base + QStringList{"check", "P"});
        QCOMPARE(r.exitCode, 1);
        QVERIFY2(r.err.contains(file.toUtf8()) && r.err.contains("row 2") && r.err.contains(attribute.toUtf8()),
                 r.err.constData());

        r = runCli(base + QStringList{"compile", "P"});
        QCOMPARE(r.exitCode, 1);
        QVERIFY2(r.err.contains(file.toUtf8()) && r.err.contains(attribute.toUtf8()), r.err.constData());
        QCOMPARE(QDir(project + "/bin").entryList(QDir::Files | QDir::Hidden), QStringList());

        r = runCli(base + QStringList{"eds", "P", home.filePath("P.eds")});
        QCOMPARE(r.exitCode, inEds ? 1 : 0);
        QCOMPARE(QFileInfo::exists(home.filePath("P.eds")), !inEds);
        if (inEds)
            QVERIFY2(r.err.contains(attribute.toUtf8()), r.err.constData());
    }

    void emptyHomeIsAUsageError()
    {
        for (const QStringList &args : {QStringList{"--home", "", "list"}, QStringList{"--home=", "list"}}) {
            const auto r = runCli(args);
            QCOMPARE(r.exitCode, 2);
            QVERIFY2(r.err.contains("--home"), r.err.constData());
        }
    }

    // Commands that only read leave a program folder that does not exist as it is.
    void readOnlyCommandsCreateNoFolder_data()
    {
        QTest::addColumn<QStringList>("command");
        QTest::addColumn<int>("exitCode");
        QTest::newRow("list") << QStringList{"list"} << 0;
        QTest::newRow("info") << QStringList{"info"} << 0;
        QTest::newRow("lang") << QStringList{"lang", "get", "45"} << 0;
        QTest::newRow("check") << QStringList{"check", "P"} << 1;
    }

    void readOnlyCommandsCreateNoFolder()
    {
        QFETCH(QStringList, command);
        QFETCH(int, exitCode);
        QTemporaryDir dir;
        const QString home = dir.filePath("not/yet");
        const auto r = runCli(QStringList{"--home", home} + command);
        QCOMPARE(r.exitCode, exitCode);
        QVERIFY(!QFileInfo::exists(dir.filePath("not")));
    }

    // When no project can be created at all, the message names the cause, not the name.
    void newNamesTheRealCause_data()
    {
        QTest::addColumn<QString>("setup");
        QTest::addColumn<QString>("message");
        QTest::newRow("home is a file") << "home-file" << "is not a folder";
        QTest::newRow("PROJECTS is a file") << "projects-file" << "PROJECTS is not a folder";
        QTest::newRow("PROJECTS read-only") << "projects-readonly" << "is not writable";
    }

    void newNamesTheRealCause()
    {
        QFETCH(QString, setup);
        QFETCH(QString, message);
        QTemporaryDir dir;
        QString home = dir.filePath("home");
        if (setup == "home-file") {
            QVERIFY(TestSupport::writeFile(home, "x"));
        } else if (setup == "projects-file") {
            QVERIFY(TestSupport::writeFile(home + "/PROJECTS", "x"));
        } else {
            QVERIFY(QDir().mkpath(home + "/PROJECTS"));
            QVERIFY(QFile::setPermissions(home + "/PROJECTS", QFile::ReadOwner | QFile::ExeOwner));
            if (QFileInfo(home + "/PROJECTS").isWritable())
                QSKIP("the user may write into read-only folders");
        }
        const auto r = runCli({"--home", home, "new", "A"});
        QCOMPARE(r.exitCode, 1);
        QVERIFY2(r.err.contains(message.toUtf8()), r.err.constData());
        QVERIFY(!r.err.contains("Name project is not valid"));
    }

    // A language file that is a device, a FIFO or too large leaves the English texts and is
    // reported; a readable one with control characters in its values loses them.
    void hostileLanguageFile_data()
    {
        QTest::addColumn<QString>("kind");
        for (const char *kind : {"devzero", "fifo", "huge"})
            QTest::newRow(kind) << kind;
    }

    void hostileLanguageFile()
    {
        QFETCH(QString, kind);
        QTemporaryDir home;
        QVERIFY(QDir().mkpath(home.filePath("LANGUAGE")));
        const QString file = home.filePath("LANGUAGE/English.lng");
        const QByteArray reason = plant(kind, file, LanguageCap);
        const auto r = runCli({"--home", home.path(), "lang", "get", "45"}, 30000);
        QCOMPARE(r.exitCode, 1);
        QVERIFY2(r.err.contains("English.lng"), r.err.constData());
        QVERIFY2(r.err.contains(reason), r.err.constData());
    }

    void languageValuesLoseControlCharacters()
    {
        QTemporaryDir home;
        static const char line[] = "STR45 = a\0b\x1b[31mc\td\x7f" "e\n";
        QVERIFY(TestSupport::writeFile(home.filePath("LANGUAGE/English.lng"), QByteArray(line, sizeof line - 1)));
        const auto r = runCli({"--home", home.path(), "lang", "get", "45"});
        QCOMPARE(r.exitCode, 0);
        QCOMPARE(r.out, QByteArray("ab[31mc\tde\n"));
    }
};

QTEST_GUILESS_MAIN(TestCliHostile)
#include "tst_cli_hostile.moc"
