/*
 * Drives the compile subcommand in four cases. By project name with --json, it lists each bank
 * file's name, size and SHA-256. By folder path, it prints plain "name size" lines. It also covers
 * a type with no compile rule and files that stop the compile. Every failing case must leave the
 * bin folder without bank files.
 */
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <QTest>

#include "support/TestSupport.h"

using TestSupport::runCli;

class TestCliCompile : public QObject {
    Q_OBJECT
private slots:
    void compileByNameWritesTheBankFiles()
    {
        QTemporaryDir home;
        // A new type 8 project with its default files compiles to four bank files.
        QCOMPARE(runCli({"--home", home.path(), "--type", "8", "new", "Line1"}).exitCode, 0);
        const auto r = runCli({"--home", home.path(), "--type", "8", "compile", "Line1", "--json"});
        QCOMPARE(r.exitCode, 0);
        const QJsonArray files = QJsonDocument::fromJson(r.out).object()["files"].toArray();
        QCOMPARE(files.size(), 4);
        // The files are listed in bank order. Each size and hash is checked against the file on
        // disk, so the JSON describes what was actually written.
        const QList<QPair<QString, int>> expected{{"bank1.bin", 2560}, {"bank2.bin", 57344}, {"bank3.bin", 2048}, {"bank4.bin", 57856}};
        for (int i = 0; i < files.size(); ++i) {
            const QJsonObject f = files.at(i).toObject();
            QCOMPARE(f["name"].toString(), expected.at(i).first);
            QCOMPARE(f["size"].toInt(), expected.at(i).second);
            const QByteArray bytes = TestSupport::readFile(home.filePath("PROJECTS/Line1/bin/") + expected.at(i).first);
            QCOMPARE(bytes.size(), expected.at(i).second);
            QCOMPARE(f["sha256"].toString().toLatin1(), QCryptographicHash::hash(bytes, QCryptographicHash::Sha256).toHex());
        }
    }

    void compileByPathPrintsNameAndSize()
    {
        QTemporaryDir home;
        QTemporaryDir work;
        const QString project = work.filePath("p24");
        QVERIFY(QDir().mkpath(project));
        // The folder lies outside PROJECTS, and compile creates its bin folder and writes the bank
        // files there.
        const auto r = runCli({"--home", home.path(), "--type", "24", "compile", project});
        QCOMPARE(r.exitCode, 0);
        QCOMPARE(r.out, QByteArray("bank1.bin 2048\nbank2.bin 57344\n"));
        QVERIFY(QFileInfo(project + "/bin/bank2.bin").isFile());
    }

    // Type 36 has no compile rule: nothing is written and earlier bank files stay.
    void typeWithoutCompileRule()
    {
        QTemporaryDir home;
        QTemporaryDir work;
        const QString project = work.filePath("p36");
        QVERIFY(QDir().mkpath(project + "/bin"));
        TestSupport::writeFile(project + "/bin/bank.bin", "earlier");
        // Exit is 0 with an empty files list, and the bin folder holds only the earlier file, with
        // its content unchanged.
        const auto r = runCli({"--home", home.path(), "--type", "36", "compile", project, "--json"});
        QCOMPARE(r.exitCode, 0);
        QCOMPARE(QJsonDocument::fromJson(r.out).object()["files"].toArray().size(), 0);
        QCOMPARE(QDir(project + "/bin").entryList(QDir::Files), QStringList{"bank.bin"});
        QCOMPARE(TestSupport::readFile(project + "/bin/bank.bin"), QByteArray("earlier"));
    }

    void compileErrors()
    {
        QTemporaryDir home;
        // The project is created without --type, and each compile below names its type.
        QCOMPARE(runCli({"--home", home.path(), "new", "Bad"}).exitCode, 0);
        const QString folder = home.filePath("PROJECTS/Bad");
        // A COB-ID of "x" fails the type 8 compile. The message names the file, section, row and
        // attribute.
        TestSupport::writeFile(folder + "/PDO_CANopen.xml",
                               "<EtherNetIP_to_SDO_CANopen><Receive_PDO><row COB-ID=\"x\"/></Receive_PDO></EtherNetIP_to_SDO_CANopen>");
        auto r = runCli({"--home", home.path(), "--type", "8", "compile", "Bad"});
        QCOMPARE(r.exitCode, 1);
        QVERIFY2(r.err.contains("PDO_CANopen.xml, section Receive_PDO, row 1: the attribute \"COB-ID\""), r.err.constData());
        // entryList of a missing folder is also empty, so this line only proves that no bank file
        // exists.
        QCOMPARE(QDir(folder + "/bin").entryList(QDir::Files), QStringList());

        // Type 33 reads the same file; then an SNMP_Trap.xml that is not well-formed stops it too.
        r = runCli({"--home", home.path(), "--type", "33", "compile", "Bad"});
        QCOMPARE(r.exitCode, 1);
        QVERIFY2(r.err.contains("PDO_CANopen.xml, section Receive_PDO, row 1"), r.err.constData());
        QFile::remove(folder + "/PDO_CANopen.xml");
        // With the PDO file gone, a trap file cut off mid-element stops the type 33 compile on its
        // own.
        TestSupport::writeFile(folder + "/SNMP_Trap.xml", "<SNMP_Trap><SNMP_Trap_Read>");
        r = runCli({"--home", home.path(), "--type", "33", "compile", "Bad"});
        QCOMPARE(r.exitCode, 1);
        QVERIFY2(r.err.contains("SNMP_Trap.xml"), r.err.constData());
        QCOMPARE(QDir(folder + "/bin").entryList(QDir::Files), QStringList());

        // An unknown project name ends with exit 1. A compile with no project argument ends with
        // exit 2.
        r = runCli({"--home", home.path(), "compile", "Missing"});
        QCOMPARE(r.exitCode, 1);
        r = runCli({"--home", home.path(), "compile"});
        QCOMPARE(r.exitCode, 2);
    }
};

QTEST_GUILESS_MAIN(TestCliCompile)
#include "tst_cli_compile.moc"
