#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

#include "../core/update/StandInUpdater.h"
#include "core/update/UpdateJob.h"
#include "support/TestSupport.h"

using TestSupport::runCli;

namespace {

// Global arguments for every call; the type defaults to 8.
QStringList base(const QTemporaryDir &home, int type = 8)
{
    return {"--home", home.path(), "--type", QString::number(type)};
}

// Every flag set, which is what --firmware, --project and --read-back together give.
UpdateOptions all()
{
    return UpdateOptions{true, true, true, true};
}

// A project P1 and the firmware images of type 8.
bool prepare(const QTemporaryDir &home, int type = 8)
{
    // Returns false instead of asserting so callers can wrap it in QVERIFY; after "new" it lays
    // down the two firmware images.
    if (runCli(base(home, type) << "new" << "P1").exitCode != 0)
        return false;
    StandIn::createImages(home.path(), "P1", {"Sim5108.sim", "Sim5108_K64.sim"}, {});
    return true;
}

} // namespace

class TestCliUpdate : public QObject {
    Q_OBJECT
private slots:
    void jobOnlyCompilesAndWritesTheJob()
    {
        QTemporaryDir home;
        QVERIFY(prepare(home));
        // --job-only compiles and writes the job, prints its path, and starts nothing; the empty
        // list of run folders below confirms no updater ran.
        const auto r = runCli(base(home) << "update" << "P1" << "--ip" << "10.0.0.7" << "--firmware" << "--project"
                                         << "--read-back" << "--job-only");
        QVERIFY2(r.exitCode == 0, r.err.constData());
        const QString job = home.filePath("Ethernet_Update.xml");
        QCOMPARE(QString::fromUtf8(r.out).trimmed(), job);
        const UpdateFolders folders{home.path(), home.path() + "/PROJECTS/P1"};
        QCOMPARE(TestSupport::readFile(job), UpdateJob::build(8, all(), "10.0.0.7", folders, 1).toXml());
        // The compile wrote the bank files the job names.
        for (const char *f : {"bank1.bin", "bank2.bin", "bank3.bin", "bank4.bin"})
            QVERIFY(QFileInfo(home.filePath("PROJECTS/P1/bin/") + f).size() > 0);
        QVERIFY(StandIn::runFolders(home.path()).isEmpty());

        // Only --project: four operations, no read-back.
        QCOMPARE(runCli(base(home) << "update" << "P1" << "--ip" << " 10 . 0 . 0 . 7" << "--project" << "--job-only").exitCode, 0);
        QCOMPARE(TestSupport::readFile(job),
                 UpdateJob::build(8, UpdateOptions{false, false, true, false}, "10.0.0.7", folders, 1).toXml());
    }

    void jobOnlyCommandLineType()
    {
        QTemporaryDir home;
        QVERIFY(runCli(base(home, 24) << "new" << "P1").exitCode == 0);
        // A dummy firmware file under MASTER is all this type needs to find its image.
        TestSupport::writeFile(home.filePath("MASTER/sim5124.sim"), "sim");
        const auto r = runCli(base(home, 24) << "update" << "P1" << "--ip" << "10.0.0.7" << "--firmware" << "--project"
                                            << "--read-back" << "--job-only");
        QVERIFY2(r.exitCode == 0, r.err.constData());
        // For type 24 --job-only prints one argument per line instead of a job file: the address,
        // a fixed number, four operation codes, the firmware path and the project's bin folder.
        QCOMPARE(QString::fromUtf8(r.out).split('\n', Qt::SkipEmptyParts),
                 QStringList({"10.0.0.7", "2007", "FW", "FR", "PW", "PR", home.path() + "/MASTER/sim5124.sim",
                              home.path() + "/PROJECTS/P1/bin"}));
        QVERIFY(QFileInfo::exists(home.filePath("PROJECTS/P1/bin/bank2.bin")));
        QVERIFY(!QFileInfo::exists(home.filePath("Ethernet_Update.xml")));
    }

    void runsTheUpdater()
    {
        QTemporaryDir home;
        QVERIFY(prepare(home));
        QVERIFY(StandIn::install(home.path(), "Ethernet_Update"));
        const auto r = runCli(base(home) << "update" << "P1" << "--ip" << "10.0.0.7" << "--firmware" << "--project");
        QVERIFY2(r.exitCode == 0, r.err.constData());
        const QStringList runs = StandIn::runFolders(home.path());
        QCOMPARE(runs.size(), 1);
        const StandIn::Run run = StandIn::read(runs.first());
        QVERIFY(run.done);
        QCOMPARE(run.arguments, QStringList());
        const UpdateFolders folders{home.path(), home.path() + "/PROJECTS/P1"};
        QCOMPARE(run.job, UpdateJob::build(8, UpdateOptions{true, false, true, false}, "10.0.0.7", folders, 1).toXml());
    }

    void failuresNameTheirCause_data()
    {
        QTest::addColumn<QString>("installAs");
        QTest::addColumn<int>("sleepMs");
        QTest::addColumn<int>("exitCode");
        QTest::addColumn<QStringList>("extra");
        QTest::addColumn<QString>("message");
        QTest::newRow("exit code 3") << "Ethernet_Update" << 0 << 3 << QStringList{}
                                     << "The updater Ethernet_Update ended with exit code 3.";
        QTest::newRow("updater missing") << "" << 0 << 0 << QStringList{}
                                         << "The updater Ethernet_Update.exe was not found in HOME: the update was not started.";
        QTest::newRow("time-out") << "Ethernet_Update" << 2000 << 0 << QStringList{"--timeout", "1"}
                                  << "The updater Ethernet_Update is still running after 1 s; it is left running.";
    }

    void failuresNameTheirCause()
    {
        QFETCH(QString, installAs);
        QFETCH(int, sleepMs);
        QFETCH(int, exitCode);
        QFETCH(QStringList, extra);
        QFETCH(QString, message);
        QTemporaryDir home;
        QVERIFY(prepare(home));
        // For the missing-updater row nothing is installed or configured, so the message names the
        // file the tool looked for.
        if (!installAs.isEmpty()) {
            QVERIFY(StandIn::install(home.path(), installAs));
            QVERIFY(StandIn::configure(home.path(), sleepMs, exitCode));
        }
        const auto r = runCli(base(home) << "update" << "P1" << "--ip" << "10.0.0.7" << "--firmware" << extra);
        QCOMPARE(r.exitCode, 1);
        // replace puts the temporary home path in place of HOME before the comparison.
        QCOMPARE(QString::fromUtf8(r.err).trimmed(), message.replace("HOME", home.path()));
        // An updater left running at the limit goes on to its end.
        QVERIFY(StandIn::waitAllDone(home.path()));
        for (const QString &run : StandIn::runFolders(home.path()))
            QVERIFY(StandIn::read(run).done);
    }

    void refusals()
    {
        QTemporaryDir home;
        QVERIFY(prepare(home));
        // An octet above 255 and a missing --ip are usage errors (exit 2).
        auto r = runCli(base(home) << "update" << "P1" << "--ip" << "10.0.0.256" << "--firmware");
        QCOMPARE(r.exitCode, 2);
        r = runCli(base(home) << "update" << "P1" << "--firmware");
        QCOMPARE(r.exitCode, 2);
        // A limit is a finite number of seconds from 1 s to a day.
        for (const char *limit : {"nan", "inf", "-1", "0", "1e-9", "0.5", "86401", "1e300", "ten"}) {
            r = runCli(base(home) << "update" << "P1" << "--ip" << "10.0.0.7" << "--firmware" << "--timeout" << limit);
            // Each refused value is named in the failure message.
            QVERIFY2(r.exitCode == 2, limit);
            QVERIFY2(r.err.contains("Not a time in seconds"), limit);
        }
        // An unknown project exits 1.
        r = runCli(base(home) << "update" << "Nope" << "--ip" << "10.0.0.7");
        QCOMPARE(r.exitCode, 1);
        QVERIFY(runCli(base(home, 36) << "new" << "P36").exitCode == 0);
        // For type 36 the error text must equal UpdateJob::refusal(36, all()), and no job file may
        // appear.
        r = runCli(base(home, 36) << "update" << "P36" << "--ip" << "10.0.0.7" << "--project" << "--job-only");
        QCOMPARE(r.exitCode, 1);
        QCOMPARE(QString::fromUtf8(r.err).trimmed(), UpdateJob::refusal(36, all()));
        QVERIFY(!QFileInfo::exists(home.filePath("Ethernet_Update.xml")));
    }

    // The single-block types compile their bank.bin and hand it on: type 31 through the job
    // file of the new boot loader, types 3 and 23 on their updater's command line.
    void singleBlockTypesReachTheUpdater_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<bool>("jobFile");
        QTest::addColumn<QString>("firmware");
        QTest::newRow("3") << 3 << false << "sim5103.sim";
        QTest::newRow("23") << 23 << false << "sim5123.sim";
        QTest::newRow("31") << 31 << true << "Sim5131.sim";
    }
    void singleBlockTypesReachTheUpdater()
    {
        QFETCH(int, type);
        QFETCH(bool, jobFile);
        QFETCH(QString, firmware);
        QTemporaryDir home;
        QVERIFY(runCli(base(home, type) << "new" << "P1").exitCode == 0);
        TestSupport::writeFile(home.filePath("MASTER/" + firmware), "sim");
        QVERIFY(runCli(base(home, type) << "pargen" << "init" << "P1").exitCode == 0);
        const auto r = runCli(base(home, type) << "update" << "P1" << "--ip" << "10.0.0.7" << "--firmware" << "--project"
                                               << "--job-only");
        QVERIFY2(r.exitCode == 0, r.err.constData());
        const QString bank = home.filePath("PROJECTS/P1/bin/bank.bin");
        // The compile leaves a single 2048-byte bank.bin and nothing else in bin.
        QCOMPARE(QFileInfo(bank).size(), 2048);
        QCOMPARE(QDir(home.filePath("PROJECTS/P1/bin")).entryList(QDir::Files), QStringList{"bank.bin"});
        const UpdateFolders folders{home.path(), home.path() + "/PROJECTS/P1"};
        const UpdateOptions options{true, false, true, false};
        // Type 31 writes a job whose operation file is the absolute path of bank.bin; types 3 and
        // 23 print the lines of UpdateJob::commandLine and write no job.
        if (jobFile) {
            const QString job = home.filePath("Ethernet_Update.xml");
            QCOMPARE(QString::fromUtf8(r.out).trimmed(), job);
            const QByteArray xml = TestSupport::readFile(job);
            QCOMPARE(xml, UpdateJob::build(type, options, "10.0.0.7", folders, 1).toXml());
            QVERIFY(xml.contains("<Ope_FileName>" + bank.toUtf8() + "</Ope_FileName>"));
        } else {
            QCOMPARE(QString::fromUtf8(r.out).split('\n', Qt::SkipEmptyParts),
                     UpdateJob::commandLine(type, options, "10.0.0.7", folders));
            QVERIFY(!QFileInfo::exists(home.filePath("Ethernet_Update.xml")));
        }
    }
};

QTEST_GUILESS_MAIN(TestCliUpdate)
#include "tst_cli_update.moc"
