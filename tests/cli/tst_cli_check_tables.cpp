/*
 * Each test uses its own temporary home, creates a project and initialises its general parameters
 * so that check reaches the table files. Bad table files are then added one at a time. Which
 * message appears, or whether check passes, shows the order of the steps and which types run each
 * one.
 */
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include "support/TestSupport.h"

using TestSupport::runCli;

// `cormander-cli check` runs the table files' checks after the general parameters, in the
// main window's step order.
class TestCliCheckTables : public QObject {
    Q_OBJECT
private slots:
    void tableChecksFollowTheGeneralParameters()
    {
        QTemporaryDir home;
        // pargen init writes the general parameters, after which check passes and prints OK.
        QCOMPARE(runCli({"--home", home.path(), "--type", "8", "new", "P"}).exitCode, 0);
        QCOMPARE(runCli({"--home", home.path(), "--type", "8", "pargen", "init", "P"}).exitCode, 0);
        auto r = runCli({"--home", home.path(), "--type", "8", "check", "P"});
        QCOMPARE(r.exitCode, 0);
        QCOMPARE(r.out.trimmed(), QByteArray("OK"));

        const QString project = home.filePath("PROJECTS/P");
        // A GuardTime of 0 lies below the range of 1 to 65535 ms and makes check fail.
        TestSupport::writeFile(project + "/NodeGuard.xml",
                               "<Node_Guarding><row NodeID=\"5\" GuardTime=\"0\" LifeTimeFactor=\"1\"/></Node_Guarding>");
        r = runCli({"--home", home.path(), "--type", "8", "check", "P"});
        QCOMPARE(r.exitCode, 1);
        QVERIFY2(r.err.contains("Error row 1!! Guard Time must be between 1 and 65535 ms"), r.err.constData());

        // Type 24 has no node-guarding step, so the same file is not its concern.
        r = runCli({"--home", home.path(), "--type", "24", "check", project});
        QCOMPARE(r.exitCode, 0);

        // An earlier step's file fails first.
        TestSupport::writeFile(project + "/SDO_Server_CANopen.xml", "<broken");
        // NodeGuard.xml still holds the bad row, yet the message names the broken SDO file,
        // because the earlier step's file is checked first.
        r = runCli({"--home", home.path(), "--type", "8", "check", "P"});
        QCOMPARE(r.exitCode, 1);
        QVERIFY2(r.err.contains("SDO_Server_CANopen.xml"), r.err.constData());
    }

    // The SNMP trap lists are checked for the types that have them, after the CANopen files.
    void snmpTrapListsAfterTheCanopenFiles()
    {
        QTemporaryDir home;
        QCOMPARE(runCli({"--home", home.path(), "--type", "33", "new", "P"}).exitCode, 0);
        QCOMPARE(runCli({"--home", home.path(), "--type", "33", "pargen", "init", "P"}).exitCode, 0);
        const QString project = home.filePath("PROJECTS/P");
        // A single read trap row with an empty Type is enough to fail check for type 33.
        TestSupport::writeFile(project + "/SNMP_Trap.xml",
                               "<SNMP_Trap><SNMP_Trap_Read>"
                               "<row Enable=\"Y\" Community_Name=\"Zenith\" Type=\"\" Position=\"0\" Bit=\"0\" NumBits=\"8\"/>"
                               "</SNMP_Trap_Read><SNMP_Trap_Write/></SNMP_Trap>");
        auto r = runCli({"--home", home.path(), "--type", "33", "check", "P"});
        QCOMPARE(r.exitCode, 1);
        QVERIFY2(r.err.contains("Error row 1!! [SNMP Read] Type must be selected"), r.err.constData());

        // A broken CANopen file is reported first; a type without trap lists ignores the file.
        TestSupport::writeFile(project + "/NodeGuard.xml", "<broken");
        // SNMP_Trap.xml still holds the bad row, yet NodeGuard.xml is the file reported.
        r = runCli({"--home", home.path(), "--type", "33", "check", "P"});
        QCOMPARE(r.exitCode, 1);
        QVERIFY2(r.err.contains("NodeGuard.xml"), r.err.constData());
        QFile::remove(project + "/NodeGuard.xml");
        // A fresh type 8 project Q gets a copy of the same invalid trap file and still passes
        // check.
        QCOMPARE(runCli({"--home", home.path(), "--type", "8", "new", "Q"}).exitCode, 0);
        QCOMPARE(runCli({"--home", home.path(), "--type", "8", "pargen", "init", "Q"}).exitCode, 0);
        QVERIFY(QFile::copy(project + "/SNMP_Trap.xml", home.filePath("PROJECTS/Q/SNMP_Trap.xml")));
        QCOMPARE(runCli({"--home", home.path(), "--type", "8", "check", "Q"}).exitCode, 0);

        // A trap file that is not well-formed is reported by name for type 33.
        TestSupport::writeFile(project + "/SNMP_Trap.xml", "<SNMP_Trap><row");
        r = runCli({"--home", home.path(), "--type", "33", "check", "P"});
        QCOMPARE(r.exitCode, 1);
        QVERIFY2(r.err.contains("SNMP_Trap.xml"), r.err.constData());
    }
};

QTEST_GUILESS_MAIN(TestCliCheckTables)
#include "tst_cli_check_tables.moc"
