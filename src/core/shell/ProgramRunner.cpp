/*
 * Runs an external program through QProcess and reports its end as an Outcome through the finished
 * signal, either asynchronously through start or blocking through run. start launches the process
 * and a repeating timer whose poll checks for the exit or the deadline. finish is the one place
 * that stops polling and emits, and m_running lets it emit only once per start. A process that
 * outlives its wait or its runner is passed to the application by handOver instead of being
 * killed.
 */
#include "core/shell/ProgramRunner.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QEventLoop>
#include <QFileInfo>
#include <QProcess>
#include <QTimer>

QString ProgramRunner::Outcome::describe(const QString &program, int limitMs) const
{
    const QString name = QFileInfo(program).fileName();
    switch (kind) {
    case Kind::FailedToStart:
        return QStringLiteral("%1 could not be started: %2").arg(name, error);
    case Kind::Exited:
        return QStringLiteral("%1 ended with exit code %2").arg(name).arg(exitCode);
    case Kind::Crashed:
        return QStringLiteral("%1 ended abnormally").arg(name);
    case Kind::StillRunning:
        // Seconds are shown with fractions: a limit of 2500 ms reads "2.5 s", the default 150000
        // ms reads "150 s".
        return QStringLiteral("%1 is still running after %2 s").arg(name).arg(limitMs / 1000.0);
    }
    return QString();
}

ProgramRunner::ProgramRunner(QObject *parent)
    : QObject(parent)
{
}

ProgramRunner::~ProgramRunner()
{
    handOver();
}

bool ProgramRunner::programRunning() const
{
    return m_process && m_process->state() != QProcess::NotRunning;
}

void ProgramRunner::handOver()
{
    // A program still running is handed over to the application rather than killed.
    if (!programRunning())
        return;
    // Disconnecting keeps the old process from reaching this runner; deleteLater on finished frees
    // it once the program ends.
    m_process->disconnect(this);
    m_process->setParent(QCoreApplication::instance());
    QObject::connect(m_process, &QProcess::finished, m_process, &QObject::deleteLater);
    m_process = nullptr;
}

void ProgramRunner::start(const QString &program, const QStringList &arguments, bool hidden, int limitMs)
{
    if (m_running)
        return;
    m_running = true;
    m_outcome = Outcome();
    // A still running earlier process is handed away and m_process cleared; a finished one is
    // deleted on the next line.
    handOver();
    delete m_process;
    m_process = nullptr;
    m_process = new QProcess(this);
    m_process->setProgram(program);
    m_process->setArguments(arguments);
    m_process->setStandardInputFile(QProcess::nullDevice());
    // Output is never collected: a chatty program must not stall on a full pipe.
    if (hidden) {
        m_process->setStandardOutputFile(QProcess::nullDevice());
        m_process->setStandardErrorFile(QProcess::nullDevice());
    } else {
        m_process->setProcessChannelMode(QProcess::ForwardedChannels);
    }
    // The deadline starts before the launch, so time spent starting counts against the limit.
    m_deadline = QDeadlineTimer(limitMs);
    m_process->start();
    // Waits without limit until the program has started or failed.
    if (!m_process->waitForStarted(-1)) {
        Outcome failed;
        failed.kind = Outcome::Kind::FailedToStart;
        failed.error = m_process->errorString();
        // A zero-delay timer emits the failure after start returns, so run's event loop (isRunning
        // is still true) receives it and quits.
        QTimer::singleShot(0, this, [this, failed] { finish(failed); });
        return;
    }
    if (!m_poll) {
        m_poll = new QTimer(this);
        m_poll->setInterval(PollMs);
        connect(m_poll, &QTimer::timeout, this, &ProgramRunner::poll);
    }
    m_poll->start();
}

void ProgramRunner::poll()
{
    if (!m_running)
        return;
    // The finished signal is delivered by the event loop; the state is asked directly too.
    m_process->waitForFinished(0);
    if (m_process->state() == QProcess::NotRunning) {
        Outcome done;
        if (m_process->exitStatus() == QProcess::CrashExit) {
            done.kind = Outcome::Kind::Crashed;
        } else {
            done.kind = Outcome::Kind::Exited;
            done.exitCode = m_process->exitCode();
        }
        finish(done);
        return;
    }
    // The program keeps running; programRunning stays true after this outcome.
    if (m_deadline.hasExpired()) {
        Outcome running;
        running.kind = Outcome::Kind::StillRunning;
        finish(running);
    }
}

void ProgramRunner::finish(const Outcome &outcome)
{
    // A second call for the same start, such as a late timer, is ignored.
    if (!m_running)
        return;
    m_running = false;
    if (m_poll)
        m_poll->stop();
    m_outcome = outcome;
    emit finished(outcome);
}

ProgramRunner::Outcome ProgramRunner::run(const QString &program, const QStringList &arguments, bool hidden,
                                          int limitMs)
{
    ProgramRunner runner;
    QEventLoop loop;
    connect(&runner, &ProgramRunner::finished, &loop, &QEventLoop::quit);
    runner.start(program, arguments, hidden, limitMs);
    // User input waits while the loop runs; a start that already ended skips the loop.
    if (runner.isRunning())
        loop.exec(QEventLoop::ExcludeUserInputEvents);
    // The runner is destroyed on return; its destructor hands a still running program to the
    // application.
    return runner.outcome();
}
