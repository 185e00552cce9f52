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
        QCOMPARE(runCli({"--home", home.path(), "--type", "8", "new", "P"}).exitCode, 0);
        QCOMPARE(runCli({"--home", home.path(), "--type", "8", "pargen", "init", "P"}).exitCode, 0);
        auto r = runCli({"--home", home.path(), "--type", "8", "check", "P"});
        QCOMPARE(r.exitCode, 0);
        QCOMPARE(r.out.trimmed(), QByteArray("OK"));

        const QString project = home.filePath("PROJECTS/P");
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
        r = runCli({"--home", home.path(), "--type", "8", "check", "P"});
        QCOMPARE(r.exitCode, 1);
        QVERIFY2(r.err.contains("SDO_Server_CANopen.xml"), r.err.constData());
    }
};

QTEST_GUILESS_MAIN(TestCliCheckTables)
#include "tst_cli_check_tables.moc"
