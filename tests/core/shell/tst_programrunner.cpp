/*
 * Tests ProgramRunner by running this very test executable as the external program: main hands any
 * "--child" call to childMain, so each kind of behaviour is a command-line verb. The tests cover
 * exit codes, a flood of output from a hidden program, the time limit, a program that cannot be
 * started, arguments passed unchanged, and the messages describe builds. The synchronous run
 * returns once the program ends or the limit passes. The asynchronous start signals finished at
 * the limit and keeps the program running, handing it to the application object when the next
 * program starts.
 */
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>

#include <cstdio>

#include "core/shell/ProgramRunner.h"

using Kind = ProgramRunner::Outcome::Kind;

// The test program doubles as the external program: "--child exit N", "--child sleep MS",
// "--child flood", "--child args FILE ...".
static int childMain(int argc, char **argv)
{
    // argv[1] is "--child", argv[2] the verb and argv[3] its argument.
    const QByteArray what = argc > 2 ? QByteArray(argv[2]) : QByteArray();
    if (what == "exit")
        return QByteArray(argv[3]).toInt();
    if (what == "sleep") {
        QThread::msleep(QByteArray(argv[3]).toULong());
        return 0;
    }
    if (what == "flood") {
        // 4096 lines of 1024 bytes each, about 4 MiB, which is far more than a pipe holds, so the
        // run ends within its limit only if output is never left to pile up unread.
        const QByteArray line(1023, 'x');
        for (int i = 0; i < 4096; ++i)
            std::fprintf(stdout, "%s\n", line.constData());
        return 0;
    }
    if (what == "args") {
        QFile out(QString::fromLocal8Bit(argv[3]));
        if (!out.open(QIODevice::WriteOnly))
            return 9;
        for (int i = 4; i < argc; ++i)
            out.write(QByteArray(argv[i]) + '\n');
        return 0;
    }
    // An unknown verb returns 100, which no test expects, so a wrong call shows up as a wrong exit
    // code.
    return 100;
}

class TestProgramRunner : public QObject {
    Q_OBJECT
    QString self() const { return QCoreApplication::applicationFilePath(); }

private slots:
    void outcomes_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<bool>("hidden");
        QTest::addColumn<int>("kind");
        QTest::addColumn<int>("exitCode");
        QTest::newRow("exit 0") << QStringList{"--child", "exit", "0"} << false << int(Kind::Exited) << 0;
        QTest::newRow("exit 3") << QStringList{"--child", "exit", "3"} << true << int(Kind::Exited) << 3;
        QTest::newRow("large output, hidden") << QStringList{"--child", "flood"} << true << int(Kind::Exited) << 0;
    }
    void outcomes()
    {
        QFETCH(QStringList, args);
        QFETCH(bool, hidden);
        QFETCH(int, kind);
        QFETCH(int, exitCode);
        const ProgramRunner::Outcome outcome = ProgramRunner::run(self(), args, hidden, 20000);
        QCOMPARE(int(outcome.kind), kind);
        QCOMPARE(outcome.exitCode, exitCode);
    }

    void stillRunningAtTheLimit()
    {
        QElapsedTimer clock;
        clock.start();
        // The child sleeps for 3 s but the limit is 300 ms, so an elapsed time between 290 and
        // 2500 ms shows that run returns at the limit rather than waiting for the exit.
        const auto outcome = ProgramRunner::run(self(), {"--child", "sleep", "3000"}, true, 300);
        QCOMPARE(int(outcome.kind), int(Kind::StillRunning));
        QVERIFY(clock.elapsed() >= 290);
        QVERIFY(clock.elapsed() < 2500);
        // describe names the program by its file name only and gives the limit in seconds: 300 ms
        // becomes "0.3 s".
        QCOMPARE(outcome.describe(self(), 300), QStringLiteral("tst_programrunner is still running after 0.3 s"));
    }

    void programLeftRunningIsNotKilled()
    {
        ProgramRunner runner;
        QSignalSpy done(&runner, &ProgramRunner::finished);
        // Asynchronous run: finished is emitted once the 100 ms limit passes, while the child
        // sleeps on for 1.5 s.
        runner.start(self(), {"--child", "sleep", "1500"}, true, 100);
        QVERIFY(done.wait(3000));
        QCOMPARE(int(runner.outcome().kind), int(Kind::StillRunning));
        // The runner no longer waits, yet the program it started is still running.
        QVERIFY(!runner.isRunning());
        QVERIFY(runner.programRunning());
        // At this point the process is a child object of the runner.
        auto *process = runner.findChild<QProcess *>();
        QVERIFY(process);
        const qint64 pid = process->processId();
        // Starting the next program hands the first one over instead of killing it.
        runner.start(self(), {"--child", "exit", "0"}, true, 5000);
        QVERIFY(done.wait(3000));
        QCOMPARE(int(runner.outcome().kind), int(Kind::Exited));
        QVERIFY(!runner.programRunning());
        bool alive = false;
        // After the next start the first process must show up, still running, as a direct child of
        // the application object: it was handed over, not killed.
        for (QProcess *p : QCoreApplication::instance()->findChildren<QProcess *>(Qt::FindDirectChildrenOnly))
            alive = alive || (p->processId() == pid && p->state() == QProcess::Running);
        QVERIFY(alive);
    }

    void missingProgram()
    {
        QTemporaryDir dir;
        const QString missing = dir.filePath("no-such-updater");
        const auto outcome = ProgramRunner::run(missing, {}, false, 1000);
        QCOMPARE(int(outcome.kind), int(Kind::FailedToStart));
        QVERIFY(!outcome.error.isEmpty());
        QVERIFY(outcome.describe(missing, 1000).startsWith("no-such-updater could not be started: "));
    }

    void argumentsReachTheProgramUntouched()
    {
        QTemporaryDir dir;
        const QString file = dir.filePath("args.txt");
        // Backslashes, blanks, shell metacharacters, quotes and a glob. The child writes them back
        // one per line, so any shell expansion or splitting would change the file.
        const QStringList given{"C:\\Program Files\\x.sim", "a b;$(rm -rf x) `y` \"q\"", "*"};
        const auto outcome = ProgramRunner::run(self(), QStringList{"--child", "args", file} + given, true, 20000);
        QCOMPARE(int(outcome.kind), int(Kind::Exited));
        QCOMPARE(outcome.exitCode, 0);
        QFile in(file);
        QVERIFY(in.open(QIODevice::ReadOnly));
        QCOMPARE(QString::fromLocal8Bit(in.readAll()), given.join('\n') + '\n');
    }

    void describe()
    {
        ProgramRunner::Outcome exited;
        exited.kind = Kind::Exited;
        exited.exitCode = 3;
        // For an exited program the limit plays no part, and only the file name appears.
        QCOMPARE(exited.describe("/opt/x/Updater", 150000), QStringLiteral("Updater ended with exit code 3"));
        QCOMPARE(ProgramRunner::DefaultLimitMs, 150000);
    }
};

int main(int argc, char **argv)
{
    // Checked before QCoreApplication is created, so a child never starts the test harness.
    if (argc > 1 && QByteArray(argv[1]) == "--child")
        return childMain(argc, argv);
    QCoreApplication app(argc, argv);
    TestProgramRunner test;
    return QTest::qExec(&test, argc, argv);
}
#include "tst_programrunner.moc"
