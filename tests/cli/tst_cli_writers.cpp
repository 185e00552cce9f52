#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringEncoder>
#include <QTemporaryDir>
#include <QTest>

#include <sys/stat.h>

#include "support/TestSupport.h"

using TestSupport::runCli;

// Every command that writes a file, walked with what lies at and beside its output: the
// user's own files beside it survive, what is not a regular file is never replaced, an export
// never lands on a file of its project, and the CSV exchange survives a spreadsheet.
namespace {

QStringList base(const QTemporaryDir &home, int type)
{
    return {"--home", home.path(), "--type", QString::number(type)};
}

QByteArray accessFixture()
{
    return TestSupport::readFile(TestSupport::dataDir() + "/compiler/modbusmaster_full/ModbusM_SetAccess.xml");
}

// The access table of the fixture with `mnemonic` in read row 1, in project P; its path.
QString putAccessTable(const QTemporaryDir &home, const QByteArray &mnemonic)
{
    const QString table = home.filePath("PROJECTS/P/ModbusM_SetAccess.xml");
    TestSupport::writeFile(table, QByteArray(accessFixture()).replace("Mnemonic=\"R1\"", "Mnemonic=\"" + mnemonic + "\""));
    return table;
}

const QByteArray kReadHeaders =
    "Enable;Slave ID;Type;Address;NPoint;Poll Time;Max Error;Position;Start Bit;Swap;Swap Word;Mnemonic;\r\n";

// Project P of the type, ready for the writer: "project" new, "access" with the access table
// of the fixture, "pargen" with the new-project ParGen.xml, "csv" also with the read table's
// CSV export at HOME/in.csv.
bool setUp(const QTemporaryDir &home, int type, const QString &setup)
{
    if (runCli(base(home, type) << "new" << "P").exitCode != 0)
        return false;
    const QString project = home.filePath("PROJECTS/P");
    if (setup == "pargen")
        return runCli(base(home, type) << "pargen" << "init" << "P").exitCode == 0;
    if (setup == "access" || setup == "csv") {
        if (!TestSupport::writeFile(project + "/ModbusM_SetAccess.xml", accessFixture()))
            return false;
        if (setup == "csv")
            return runCli(base(home, type) << "export-csv" << "P" << "read" << home.filePath("in.csv")).exitCode == 0;
    }
    return true;
}

// The writer's arguments with "@OUT" (the output file), "@DIR" (its folder) and "@CSV" put in.
QStringList arguments(const QTemporaryDir &home, const QStringList &args, const QString &out)
{
    QStringList list;
    for (const QString &a : args) {
        if (a == "@OUT")
            list << out;
        else if (a == "@DIR")
            list << QFileInfo(out).absolutePath();
        else if (a == "@CSV")
            list << home.filePath("in.csv");
        else
            list << a;
    }
    return list;
}

// The GSDML writer composes its file name: the name one run gives, in the folder of `out`.
QString gsdmlName(const QTemporaryDir &home, int type, const QStringList &args)
{
    QTemporaryDir probe;
    if (runCli(base(home, type) + arguments(home, args, probe.filePath("x"))).exitCode != 0)
        return {};
    const QStringList files = QDir(probe.path()).entryList(QDir::Files);
    return files.size() == 1 ? files.first() : QString();
}

// The commands that write a file, each with the file it writes ("@" in place of the name: the
// GSDML file's, which the writer composes).
struct Writer {
    const char *name;
    int type;
    const char *setup;
    QStringList args;
    const char *out;    // below the home
};

const QList<Writer> &allWriters()
{
    static const QList<Writer> list{
        {"compile bank file", 8, "project", {"compile", "P"}, "PROJECTS/P/bin/bank1.bin"},
        {"compile manifest", 8, "project", {"compile", "P"}, "PROJECTS/P/bank.manifest"},
        {"export-csv", 4, "access", {"export-csv", "P", "read", "@OUT"}, "out/t.csv"},
        {"import-csv", 4, "csv", {"import-csv", "P", "read", "@CSV"}, "PROJECTS/P/ModbusM_SetAccess.xml"},
        {"eds", 8, "project", {"eds", "P", "@OUT", "--now", "2026-01-01T00:00"}, "out/device.eds"},
        {"mib", 15, "project", {"mib", "P", "@OUT"}, "out/traps.mib"},
        {"gsdml", 8, "project", {"gsdml", "P", "--date", "20260101", "--dir", "@DIR"}, "out/@"},
        {"gsd", 3, "pargen", {"gsd", "P", "@OUT"}, "out/station.gsd"},
        {"ParGen save", 8, "project", {"pargen", "init", "P", "--force"}, "PROJECTS/P/ParGen.xml"},
        {"mbus-map", 10, "project", {"mbus-map", "P", "@OUT"}, "out/map.csv"},
    };
    return list;
}

void writerColumns()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<QString>("setup");
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<QString>("out");
}

// Prepares a writer's row: the output path, or empty when setting up failed.
QString prepare(const QTemporaryDir &home, int type, const QString &setup, const QStringList &args, QString out)
{
    if (!setUp(home, type, setup) || !QDir().mkpath(home.filePath("out")))
        return {};
    if (out.endsWith('@')) {
        const QString name = gsdmlName(home, type, args);
        if (name.isEmpty())
            return {};
        out.chop(1);
        out += name;
    }
    return home.filePath(out);
}

} // namespace

class TestCliWriters : public QObject {
    Q_OBJECT
private slots:
    // Files beside an output that merely look like a save's leftovers are the user's.
    void userFilesBesideSurvive_data()
    {
        writerColumns();
        for (const Writer &w : allWriters())
            QTest::newRow(w.name) << w.type << QString(w.setup) << w.args << QString(w.out);
    }

    void userFilesBesideSurvive()
    {
        QFETCH(int, type);
        QFETCH(QString, setup);
        QFETCH(QStringList, args);
        QFETCH(QString, out);
        QTemporaryDir home;
        const QString path = prepare(home, type, setup, args, out);
        QVERIFY(!path.isEmpty());
        const QStringList suffixes{".backup", ".before", ".v2orig", ".Backup", ".Ab3xZ9", ".000000"};
        for (const QString &s : suffixes)
            QVERIFY(TestSupport::writeFile(path + s, "the user's " + s.toUtf8()));
        const auto r = runCli(base(home, type) + arguments(home, args, path));
        QVERIFY2(r.exitCode == 0, r.err.constData());
        QVERIFY(QFileInfo(path).isFile());
        for (const QString &s : suffixes)
            QCOMPARE(TestSupport::readFile(path + s), "the user's " + s.toUtf8());
    }

    // A FIFO, a folder or a link to a device (one of the test's own) at the output is refused
    // with the reason and left as it was.
    void nonRegularOutputRefused_data()
    {
        writerColumns();
        QTest::addColumn<QString>("kind");
        // Every writer with a FIFO; the other kinds (which the save helper's own test walks) with
        // a few writers.
        for (const Writer &w : allWriters()) {
            QStringList kinds{"fifo"};
            const QByteArray name(w.name);
            if (name == "export-csv" || name == "gsdml")
                kinds << "folder";
            if (name == "compile bank file" || name == "mib")
                kinds << "devnull";
            for (const QString &kind : kinds)
                QTest::addRow("%s %s", w.name, qPrintable(kind)) << w.type << QString(w.setup) << w.args << QString(w.out)
                                                                  << kind;
        }
    }

    void nonRegularOutputRefused()
    {
        QFETCH(int, type);
        QFETCH(QString, setup);
        QFETCH(QStringList, args);
        QFETCH(QString, out);
        QFETCH(QString, kind);
        QTemporaryDir home;
        const QString path = prepare(home, type, setup, args, out);
        QVERIFY(!path.isEmpty());
        QFile::remove(path);
        if (kind == "fifo")
            QCOMPARE(::mkfifo(QFile::encodeName(path).constData(), 0600), 0);
        if (kind == "folder")
            QVERIFY(QDir().mkdir(path));
        const QString device = home.filePath("null");
        if (kind == "devnull") {
            // Never a node of the system: one of the test's own, in its home.
            if (!TestSupport::makeDevice(device))
                QSKIP("device nodes cannot be made here");
            QVERIFY(QFile::link(device, path));
        }
        const QString before = TestSupport::fileKind(path);
        // The guard only keeps a hang from stalling the suite.
        const auto r = runCli(base(home, type) + arguments(home, args, path), 30000);
        QCOMPARE(r.exitCode, 1);
        QVERIFY2(r.err.contains("regular file"), r.err.constData());
        QCOMPARE(TestSupport::fileKind(path), before);
        if (kind == "folder")
            QCOMPARE(QDir(path).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot), QStringList());
        if (kind == "devnull")
            QCOMPARE(TestSupport::fileKind(device), QStringLiteral("device"));
    }

    // An export never replaces a file of its own project; into the project folder under a
    // name of its own it is written.
    void exportNeverOverAProjectFile_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<QString>("setup");
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<QString>("target");    // the file that must stay, below the home
        QTest::addColumn<bool>("refused");
        QTest::newRow("export-csv over the access table")
            << 4 << "access" << QStringList{"export-csv", "P", "read", "@OUT"} << "PROJECTS/P/ModbusM_SetAccess.xml" << true;
        QTest::newRow("export-csv over ParGen.xml")
            << 4 << "pargen" << QStringList{"export-csv", "P", "read", "@OUT"} << "PROJECTS/P/ParGen.xml" << true;
        QTest::newRow("export-csv into bin")
            << 4 << "access" << QStringList{"export-csv", "P", "read", "@OUT"} << "PROJECTS/P/bin/read.csv" << true;
        QTest::newRow("eds over ParGen.xml")
            << 8 << "pargen" << QStringList{"eds", "P", "@OUT", "--now", "2026-01-01T00:00"} << "PROJECTS/P/ParGen.xml"
            << true;
        QTest::newRow("eds over a table of another type")
            << 8 << "project" << QStringList{"eds", "P", "@OUT", "--now", "2026-01-01T00:00"}
            << "PROJECTS/P/ModbusM_SetAccess.xml" << true;
        QTest::newRow("mib over a table of another type") << 15 << "project" << QStringList{"mib", "P", "@OUT"}
                                                          << "PROJECTS/P/ModbusM_SetAccess.xml" << true;
        QTest::newRow("gsd into bin") << 3 << "pargen" << QStringList{"gsd", "P", "@OUT"} << "PROJECTS/P/bin/bank.gsd"
                                      << true;
        QTest::newRow("mbus-map into bin") << 10 << "project" << QStringList{"mbus-map", "P", "@OUT"}
                                           << "PROJECTS/P/bin/map.csv" << true;
        QTest::newRow("gsdml into bin") << 8 << "project"
                                        << QStringList{"gsdml", "P", "--date", "20260101", "--dir", "@DIR"}
                                        << "PROJECTS/P/bin/@" << true;
        QTest::newRow("export-csv beside the project's files")
            << 4 << "access" << QStringList{"export-csv", "P", "read", "@OUT"} << "PROJECTS/P/read.csv" << false;
        QTest::newRow("eds beside the project's files")
            << 8 << "project" << QStringList{"eds", "P", "@OUT", "--now", "2026-01-01T00:00"} << "PROJECTS/P/P.eds"
            << false;
    }

    void exportNeverOverAProjectFile()
    {
        QFETCH(int, type);
        QFETCH(QString, setup);
        QFETCH(QStringList, args);
        QFETCH(QString, target);
        QFETCH(bool, refused);
        QTemporaryDir home;
        const QString path = prepare(home, type, setup, args, target);
        QVERIFY(!path.isEmpty());
        if (!QFileInfo::exists(path))
            QVERIFY(TestSupport::writeFile(path, "the project's"));
        const QByteArray before = TestSupport::readFile(path);
        const auto r = runCli(base(home, type) + arguments(home, args, path));
        if (!refused) {
            QVERIFY2(r.exitCode == 0, r.err.constData());
            QVERIFY(TestSupport::readFile(path) != before);
            return;
        }
        QCOMPARE(r.exitCode, 1);
        QVERIFY2(r.err.contains("it is a file of the project P, which an export never replaces"), r.err.constData());
        QCOMPARE(TestSupport::readFile(path), before);
    }

    // What the export writes, a spreadsheet opens without running a formula, and the import
    // reads back unchanged.
    void csvRoundTrip_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QByteArray>("cell");
        QStringEncoder windows1252("windows-1252");
        QTest::newRow("=cmd") << "=cmd" << QByteArray(";'=cmd;");
        QTest::newRow("+1") << "+1" << QByteArray(";+1;");
        QTest::newRow("-2") << "-2" << QByteArray(";-2;");
        QTest::newRow("@x") << "@x" << QByteArray(";'@x;");
        QTest::newRow("-2+3") << "-2+3" << QByteArray(";'-2+3;");
        QTest::newRow("Gr\u00f6\u00dfe") << QStringLiteral("Gr\u00f6\u00dfe")
                                         << ";" + QByteArray(windows1252.encode(QStringLiteral("Gr\u00f6\u00dfe"))) + ";";
    }

    void csvRoundTrip()
    {
        QFETCH(QString, text);
        QFETCH(QByteArray, cell);
        QTemporaryDir home;
        QVERIFY(setUp(home, 4, "access"));
        const QString table = putAccessTable(home, text.toUtf8());
        const QString csv = home.filePath("t.csv");
        auto r = runCli(base(home, 4) << "export-csv" << "P" << "read" << csv);
        QVERIFY2(r.exitCode == 0, r.err.constData());
        QVERIFY2(TestSupport::readFile(csv).contains(";Y;N" + cell + "\r\n"), TestSupport::readFile(csv).constData());
        QVERIFY(TestSupport::writeFile(table, accessFixture()));
        r = runCli(base(home, 4) << "import-csv" << "P" << "read" << csv);
        QVERIFY2(r.exitCode == 0, r.err.constData());
        QVERIFY(TestSupport::readFile(table).contains("Mnemonic=\"" + text.toUtf8() + "\""));
    }

    // The import takes UTF-8 (as spreadsheets write it, with or without a byte-order mark).
    void csvImportUtf8_data()
    {
        QTest::addColumn<QByteArray>("prefix");
        QTest::addColumn<QString>("text");
        QTest::newRow("Gr\u00f6\u00dfe") << QByteArray() << QStringLiteral("Gr\u00f6\u00dfe");
        QTest::newRow("Gr\u00f6\u00dfe with BOM") << QByteArray("\xef\xbb\xbf") << QStringLiteral("Gr\u00f6\u00dfe");
        QTest::newRow("\u6e29\u5ea6 with BOM") << QByteArray("\xef\xbb\xbf") << QStringLiteral("\u6e29\u5ea6");
    }

    void csvImportUtf8()
    {
        QFETCH(QByteArray, prefix);
        QFETCH(QString, text);
        QTemporaryDir home;
        QVERIFY(setUp(home, 4, "access"));
        const QString csv = home.filePath("t.csv");
        QVERIFY(TestSupport::writeFile(csv, prefix + kReadHeaders + "Y;1;Coil Status;0;1;1;0;0;0;N;N;" + text.toUtf8()
                                                + ";\r\n"));
        const auto r = runCli(base(home, 4) << "import-csv" << "P" << "read" << csv);
        QVERIFY2(r.exitCode == 0, r.err.constData());
        QVERIFY(TestSupport::readFile(home.filePath("PROJECTS/P/ModbusM_SetAccess.xml"))
                    .contains("Mnemonic=\"" + text.toUtf8() + "\""));
    }

    // What the export cannot write as it stands it refuses, and writes nothing: a text outside
    // the code page, a table whose columns depend on a ParGen.xml that cannot be read.
    void csvExportRefused_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<QByteArray>("mnemonic");
        QTest::addColumn<QByteArray>("parGen");
        QTest::addColumn<QByteArray>("message");
        QTest::newRow("\u6e29\u5ea6") << 4 << QStringLiteral("\u6e29\u5ea6").toUtf8() << QByteArray()
                                      << QStringLiteral("Error! Row 1, column \"Mnemonic\": the text \"\u6e29\u5ea6\" holds "
                                                        "characters that the CSV file's code page (Windows-1252) cannot "
                                                        "hold. Nothing has been written.")
                                             .toUtf8();
        QTest::newRow("type 18, ParGen.xml broken") << 18 << QByteArray("R1") << QByteArray("<Par_Gen><SNMP_MapType>0")
                                                    << QByteArray("Error! The file ParGen.xml cannot be read (");
    }

    void csvExportRefused()
    {
        QFETCH(int, type);
        QFETCH(QByteArray, mnemonic);
        QFETCH(QByteArray, parGen);
        QFETCH(QByteArray, message);
        QTemporaryDir home;
        QVERIFY(setUp(home, type, "access"));
        putAccessTable(home, mnemonic);
        if (!parGen.isEmpty())
            QVERIFY(TestSupport::writeFile(home.filePath("PROJECTS/P/ParGen.xml"), parGen));
        const auto r = runCli(base(home, type) << "export-csv" << "P" << "read" << home.filePath("t.csv"));
        QCOMPARE(r.exitCode, 1);
        QVERIFY2(r.err.startsWith(message), r.err.constData());
        QVERIFY(!QFileInfo::exists(home.filePath("t.csv")));
    }

    // import-csv replaces the table only when the whole project passes its check with it, and
    // refuses with the check's first message, never a negative bound.
    void csvImportRunsTheProjectCheck()
    {
        QTemporaryDir home;
        QVERIFY(setUp(home, 4, "access"));
        const QString project = home.filePath("PROJECTS/P");
        QVERIFY(TestSupport::writeFile(project + "/ParGen.xml",
                                       "<Par_Gen><MODBUS_MASTER_NB_IN>20</MODBUS_MASTER_NB_IN>"
                                       "<MODBUS_MASTER_NB_OUT>512</MODBUS_MASTER_NB_OUT>"
                                       "<PROFINET_ENABLE_MODBUS_POLLS>1</PROFINET_ENABLE_MODBUS_POLLS></Par_Gen>"));
        QByteArray csv = kReadHeaders;
        for (int i = 0; i < 512; ++i)
            csv += "Y;1;Coil Status;" + QByteArray::number(i) + ";1;1000;0;0;0;N;N;m;\r\n";
        QVERIFY(TestSupport::writeFile(home.filePath("t.csv"), csv));
        const QByteArray before = TestSupport::readFile(project + "/ModbusM_SetAccess.xml");
        const auto r = runCli(base(home, 4) << "import-csv" << "P" << "read" << home.filePath("t.csv"));
        QCOMPARE(r.exitCode, 1);
        QCOMPARE(r.err.trimmed(), QByteArray("Error PROFINET!! To use the Modbus Polls Address the Profinet needs in Input at "
                                             "least 65 bytes"));
        QCOMPARE(TestSupport::readFile(project + "/ModbusM_SetAccess.xml"), before);
    }
};

QTEST_GUILESS_MAIN(TestCliWriters)
#include "tst_cli_writers.moc"
