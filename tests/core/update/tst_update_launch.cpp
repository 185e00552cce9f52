/*
 * Tests UpdaterLaunch by installing the StandIn executable in a temporary home folder, creating
 * the image files a request names, starting an update and reading back what the program recorded
 * about each run. Each test builds an UpdateRequest with request() and calls start(). When start()
 * returns false, the test checks the outcome it reports at once through result(). Otherwise it
 * waits for the finished signal, directly or through runToEnd(), and checks the final Result. The
 * cases cover a job file written beside the updater, a command line given to it, exit codes,
 * missing files, a job file that cannot be written, a program that cannot start, and the time
 * limit after which the updater is left running and further starts are refused until it ends.
 */
#include <QDir>
#include <QFileInfo>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include "StandInUpdater.h"
#include "core/update/UpdateJob.h"
#include "core/update/UpdaterLaunch.h"
#include "support/TestSupport.h"

namespace {

// Both firmware flags follow f and both project flags follow c. The program folder is the
// temporary home and the project folder is PROJECTS/P1 under it, which is where
// StandIn::createImages puts the images for project "P1".
UpdateRequest request(const QTemporaryDir &home, int type, bool f, bool c, const QString &address = "10.0.0.7")
{
    UpdateRequest r;
    r.type = type;
    r.options.firmware = f;
    r.options.readFirmware = f;
    r.options.project = c;
    r.options.readProject = c;
    r.address = address;
    r.folders.program = home.path();
    r.folders.project = home.path() + "/PROJECTS/P1";
    return r;
}

// The first list is created under MASTER and the second under the project's bin folder, as the
// missing-file rows show with their removed paths.
const QStringList kType8Master{"Sim5108.sim", "Sim5108_K64.sim"};
const QStringList kType8Bin{"bank1.bin", "bank2.bin", "bank3.bin", "bank4.bin"};

// Starts and waits for the end of the wait; the outcome.
UpdaterLaunch::Result runToEnd(UpdaterLaunch &launch, const UpdateRequest &r)
{
    // The spy is connected before start(), so no finished emission that follows the start can be
    // missed.
    QSignalSpy spy(&launch, &UpdaterLaunch::finished);
    // When start() returns false the outcome is already in result(), so there is nothing to wait
    // for.
    if (!launch.start(r))
        return launch.result();
    // After 30 s without finished, a default Result is returned, and the caller's checks meet that
    // instead of a real outcome.
    if (!spy.wait(30000))
        return {};
    return launch.result();
}

} // namespace

class TestUpdateLaunch : public QObject {
    Q_OBJECT
private slots:
    void initTestCase()
    {
        // Every test runs this binary, so a failure in initTestCase stops the whole run here with
        // the hint, instead of each test failing on its own.
        QVERIFY2(QFileInfo(StandIn::binary()).isExecutable(), qPrintable("build the stand-in first: " + StandIn::binary()));
    }

    // The updater finds beside itself exactly the job file the request describes, and is
    // started without arguments in the program folder.
    void jobFileUpdater()
    {
        QTemporaryDir home;
        QVERIFY(StandIn::install(home.path(), "Ethernet_Update"));
        StandIn::createImages(home.path(), "P1", kType8Master, kType8Bin);
        UpdaterLaunch launch;
        const UpdateRequest r = request(home, 8, true, true);
        const UpdaterLaunch::Result result = runToEnd(launch, r);
        QVERIFY2(result.success(), qPrintable(result.message));
        QVERIFY(result.message.isEmpty());

        // Each start of the installed program leaves one run folder, so a count of one shows it
        // ran exactly once.
        const QStringList runs = StandIn::runFolders(home.path());
        QCOMPARE(runs.size(), 1);
        const StandIn::Run run = StandIn::read(runs.first());
        QVERIFY(run.done);
        QCOMPARE(run.program, QStringLiteral("Ethernet_Update"));
        QCOMPARE(run.arguments, QStringList());
        QVERIFY(run.hadJob);
        // The expected XML comes from the same UpdateJob::build call with the same options and
        // folders, so the comparison is byte for byte.
        const QByteArray expected = UpdateJob::build(8, r.options, "10.0.0.7", r.folders, 1).toXml();
        QCOMPARE(run.job, expected);
        // The job file stays in the program folder after the run, named after the updater with
        // .xml added.
        QCOMPARE(TestSupport::readFile(home.filePath("Ethernet_Update.xml")), expected);
        // The last bank image appears in the job with its full path under the project folder.
        QVERIFY(run.job.contains("<Ope_FileName>" + home.path().toUtf8() + "/PROJECTS/P1/bin/bank4.bin</Ope_FileName>"));
        QVERIFY(!launch.isBusy());
    }

    // The per-type updaters get their command line as separate arguments, and no job file.
    void commandLineUpdater()
    {
        QTemporaryDir home;
        QVERIFY(StandIn::install(home.path(), "TCP_5105_Update"));
        StandIn::createImages(home.path(), "P1", {"sim5105.sim"}, {"bank.bin"});
        UpdaterLaunch launch;
        UpdateRequest r = request(home, 5, true, true);
        // With readProject off, the sixth argument becomes NO while the three option flags before
        // it stay set.
        r.options.readProject = false;
        const UpdaterLaunch::Result result = runToEnd(launch, r);
        QVERIFY2(result.success(), qPrintable(result.message));
        const StandIn::Run run = StandIn::read(StandIn::runFolders(home.path()).value(0));
        QCOMPARE(run.program, QStringLiteral("TCP_5105_Update"));
        // The address, then 2007 as it stands, the four option flags, the firmware image and the
        // bin image each arrive as separate arguments, with both images given as full paths.
        QCOMPARE(run.arguments, QStringList({"10.0.0.7", "2007", "FW", "FR", "PW", "NO", home.path() + "/MASTER/sim5105.sim",
                                             home.path() + "/PROJECTS/P1/bin/bank.bin"}));
        QVERIFY(!run.hadJob);
        // A type 5 update writes no job file, so none exists after this run.
        QVERIFY(!QFileInfo::exists(home.filePath("Ethernet_Update.xml")));
    }

    void exitCodeReported()
    {
        QTemporaryDir home;
        // Installed with the .exe suffix, the program is still found and run, and the failure
        // message names it with that suffix.
        QVERIFY(StandIn::install(home.path(), "Ethernet_Update.exe"));
        // The program is configured to end at once with exit code 3.
        QVERIFY(StandIn::configure(home.path(), 0, 3));
        StandIn::createImages(home.path(), "P1", kType8Master, kType8Bin);
        UpdaterLaunch launch;
        const UpdaterLaunch::Result result = runToEnd(launch, request(home, 8, true, true));
        // A nonzero exit still has the status Exited, and only success() tells it apart from a
        // good run.
        QCOMPARE(result.status, UpdaterLaunch::Status::Exited);
        QCOMPARE(result.exitCode, 3);
        QVERIFY(!result.success());
        QCOMPARE(result.message, QStringLiteral("The updater Ethernet_Update.exe ended with exit code 3."));
    }

    // Whatever is missing, nothing starts and no job file is written.
    void nothingStarts_data()
    {
        QTest::addColumn<QString>("installAs");
        QTest::addColumn<QString>("removeFile");
        QTest::addColumn<int>("type");
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("message");
        // Installed under a different name, Ethernet_Update is absent from HOME, so the status is
        // Missing. HOME in each message is replaced with the real folder when the row runs.
        QTest::newRow("updater missing") << "Ethernet_Update_OV" << "" << 8 << int(UpdaterLaunch::Status::Missing)
                                         << "The updater Ethernet_Update.exe was not found in HOME: the update was not started.";
        QTest::newRow("bank file missing") << "Ethernet_Update" << "PROJECTS/P1/bin/bank3.bin" << 8
                                           << int(UpdaterLaunch::Status::Missing)
                                           << "The image HOME/PROJECTS/P1/bin/bank3.bin does not exist: the update was not started.";
        QTest::newRow("firmware missing") << "Ethernet_Update" << "MASTER/Sim5108_K64.sim" << 8
                                          << int(UpdaterLaunch::Status::Missing)
                                          << "The image HOME/MASTER/Sim5108_K64.sim does not exist: the update was not started.";
        // Type 36 with every option set is refused, and the expected text is whatever
        // UpdateJob::refusal gives for the same options.
        QTest::newRow("type 36 project") << "Ethernet_Update" << "" << 36 << int(UpdaterLaunch::Status::Refused)
                                         << UpdateJob::refusal(36, UpdateOptions{true, true, true, true});
    }

    void nothingStarts()
    {
        QFETCH(QString, installAs);
        QFETCH(QString, removeFile);
        QFETCH(int, type);
        QFETCH(int, status);
        QFETCH(QString, message);
        QTemporaryDir home;
        QVERIFY(StandIn::install(home.path(), installAs));
        StandIn::createImages(home.path(), "P1", kType8Master, kType8Bin);
        // Rows with an empty removeFile keep every image, so their failure comes only from the
        // installed name or the type.
        if (!removeFile.isEmpty())
            QVERIFY(QFile::remove(home.filePath(removeFile)));
        UpdaterLaunch launch;
        QSignalSpy spy(&launch, &UpdaterLaunch::finished);
        QVERIFY(!launch.start(request(home, type, true, true)));
        QCOMPARE(int(launch.result().status), status);
        // HOME is replaced with the temporary folder path, which is not known when the rows are
        // built.
        QCOMPARE(launch.result().message, QString(message).replace("HOME", home.path()));
        QVERIFY(!launch.isBusy());
        // The short wait lets any queued finished emission arrive, so a count of zero means none
        // was sent, not only that none had arrived yet.
        QTest::qWait(50);
        QCOMPARE(spy.count(), 0);
        QVERIFY(StandIn::runFolders(home.path()).isEmpty());
        QVERIFY(!QFileInfo::exists(home.filePath("Ethernet_Update.xml")));
    }

    void jobFileNotWritten()
    {
        QTemporaryDir home;
        QVERIFY(StandIn::install(home.path(), "Ethernet_Update"));
        StandIn::createImages(home.path(), "P1", kType8Master, kType8Bin);
        // A folder in the job file's place cannot be replaced by a file.
        QVERIFY(QDir(home.path()).mkdir("Ethernet_Update.xml"));
        UpdaterLaunch launch;
        QVERIFY(!launch.start(request(home, 8, true, true)));
        QCOMPARE(launch.result().status, UpdaterLaunch::Status::JobNotWritten);
        // Only the opening of the message, which names the job file path, is checked.
        QVERIFY(launch.result().message.startsWith("The update job file " + home.filePath("Ethernet_Update.xml")));
        QTest::qWait(50);
        QVERIFY(StandIn::runFolders(home.path()).isEmpty());
    }

    void failedToStart()
    {
        QTemporaryDir home;
        // An executable file that is no program.
        TestSupport::writeFile(home.filePath("Ethernet_Update"), QByteArray(64, '\x01'));
        // The file is made executable, so the outcome is FailedToStart when it is run, not
        // Missing.
        QFile::setPermissions(home.filePath("Ethernet_Update"), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        UpdaterLaunch launch;
        // All options are off and no images exist in this test, so no image check stands in the
        // way of the start.
        const UpdaterLaunch::Result result = runToEnd(launch, request(home, 8, false, false));
        QCOMPARE(result.status, UpdaterLaunch::Status::FailedToStart);
        QVERIFY2(result.message.startsWith("The updater Ethernet_Update could not be started: "), qPrintable(result.message));
        QVERIFY(!launch.isBusy());
    }

    // At the limit the wait ends and the updater is left running; until it ends, a second
    // update starts nothing and leaves the job file as the running updater found it.
    void timeOutAndSecondPress()
    {
        QTemporaryDir home;
        QVERIFY(StandIn::install(home.path(), "Ethernet_Update"));
        // The program runs for 1500 ms, well beyond the 300 ms limit set below.
        QVERIFY(StandIn::configure(home.path(), 1500, 0));
        StandIn::createImages(home.path(), "P1", kType8Master, kType8Bin);
        UpdaterLaunch launch;
        launch.setLimitMs(300);
        QSignalSpy spy(&launch, &UpdaterLaunch::finished);
        QVERIFY(launch.start(request(home, 8, true, true)));
        // isWaiting() is true while the launcher waits within the limit.
        QVERIFY(launch.isWaiting());
        // The job as first written is kept so it can be compared after the refused starts.
        const QByteArray job = TestSupport::readFile(home.filePath("Ethernet_Update.xml"));

        // A press while waiting.
        QVERIFY(!launch.start(request(home, 8, true, true, "10.0.0.8")));
        QCOMPARE(launch.result().status, UpdaterLaunch::Status::Busy);

        QVERIFY(spy.wait(5000));
        // When the limit ends, finished is emitted with StillRunning, and the 300 ms limit appears
        // in the message as 0.3 s.
        QCOMPARE(launch.result().status, UpdaterLaunch::Status::StillRunning);
        QCOMPARE(launch.result().message,
                 QStringLiteral("The updater Ethernet_Update is still running after 0.3 s; it is left running."));
        QVERIFY(!launch.isWaiting());
        // Waiting has ended, but the launcher stays busy while the process runs.
        QVERIFY(launch.isBusy());

        // A press after the wait ended, while the updater still runs.
        QVERIFY(!launch.start(request(home, 8, true, true, "10.0.0.9")));
        QCOMPARE(launch.result().status, UpdaterLaunch::Status::Busy);
        QCOMPARE(launch.result().message,
                 QStringLiteral("The updater Ethernet_Update is still running: wait for it to end before starting another update."));
        // The job file is unchanged, so neither refused start rewrote it, despite their different
        // addresses.
        QCOMPARE(TestSupport::readFile(home.filePath("Ethernet_Update.xml")), job);

        QVERIFY(StandIn::waitAllDone(home.path()));
        // Busy clears only once the process has ended, which can come a little after the run is
        // marked done, so the check retries.
        QTRY_VERIFY_WITH_TIMEOUT(!launch.isBusy(), 5000);
        QCOMPARE(StandIn::runFolders(home.path()).size(), 1);
        // Only one finished was emitted, when the limit ended; the process ending later did not
        // emit another.
        QCOMPARE(spy.count(), 1);

        // Once it has ended, the next press starts again.
        QVERIFY(StandIn::configure(home.path(), 0, 0));
        // The limit is reset so that this run ends normally within it.
        launch.setLimitMs(UpdaterLaunch::DefaultLimitMs);
        const UpdaterLaunch::Result again = runToEnd(launch, request(home, 8, true, true, "10.0.0.9"));
        QVERIFY2(again.success(), qPrintable(again.message));
        QCOMPARE(StandIn::runFolders(home.path()).size(), 2);
        // The file now holds the new address, so this start did rewrite the job.
        QVERIFY(TestSupport::readFile(home.filePath("Ethernet_Update.xml")).contains("<IP_Address_Dev>10.0.0.9<"));
    }

    // An updater left running outlives its launcher.
    void leftRunningOutlivesTheLauncher()
    {
        QTemporaryDir home;
        QVERIFY(StandIn::install(home.path(), "Ethernet_Update"));
        QVERIFY(StandIn::configure(home.path(), 800, 0));
        {
            // The launcher is destroyed at the end of this block while the program, set to run 800
            // ms, is still running past the 100 ms limit.
            UpdaterLaunch launch;
            launch.setLimitMs(100);
            QSignalSpy spy(&launch, &UpdaterLaunch::finished);
            QVERIFY(launch.start(request(home, 8, false, false)));
            QVERIFY(spy.wait(5000));
            QCOMPARE(launch.result().status, UpdaterLaunch::Status::StillRunning);
        }
        // On a loaded machine the updater may not have recorded its start yet.
        QTRY_COMPARE_WITH_TIMEOUT(StandIn::runFolders(home.path()).size(), 1, 20000);
        // The single run still reaches done, so destroying the launcher neither stopped the
        // process nor started another run.
        QVERIFY(StandIn::waitAllDone(home.path()));
        QCOMPARE(StandIn::runFolders(home.path()).size(), 1);
    }
};

// QTEST_GUILESS_MAIN provides a QCoreApplication event loop, which spy.wait() and qWait() need to
// deliver signals.
QTEST_GUILESS_MAIN(TestUpdateLaunch)
#include "tst_update_launch.moc"
