#include "core/update/UpdaterLaunch.h"

#include "core/shell/AtomicFile.h"
#include "core/update/UpdateJob.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QTimer>

namespace {

// Updaters still running when their launcher went away. They are never killed (an updater
// cut off in the middle of a transfer can leave the converter without firmware); the list
// keeps them reachable until they end.
QList<QProcess *> &orphans()
{
    static QList<QProcess *> list;
    return list;
}

} // namespace

UpdatePlan UpdaterLaunch::plan(const UpdateRequest &r)
{
    UpdatePlan p;
    const QString refusal = UpdateJob::refusal(r.type, r.options);
    if (!refusal.isEmpty()) {
        p.problem = UpdatePlan::Problem::Refused;
        p.error = refusal;
        return p;
    }

    UpdateJobFile job;
    if (UpdateJob::usesJobFile(r.type)) {
        int mapType = 1;
        if (UpdateJob::needsMapType(r.type))
            mapType = UpdateJob::Get_Map_Type_5118(r.type, r.folders.project + QStringLiteral("/ParGen.xml"));
        job = UpdateJob::build(r.type, r.options, r.address, r.folders, mapType);
        p.jobPath = QDir::toNativeSeparators(r.folders.program + QLatin1Char('/') + UpdateJob::jobFileName());
        p.jobXml = job.toXml();
    } else {
        p.arguments = UpdateJob::commandLine(r.type, r.options, r.address, r.folders);
    }

    for (const QString &file : UpdateJob::requiredFiles(r.type, r.options, r.folders, job)) {
        if (!QFileInfo::exists(file)) {
            p.problem = UpdatePlan::Problem::Missing;
            p.error = QStringLiteral("The image %1 does not exist: the update was not started.").arg(file);
            return p;
        }
    }

    p.program = UpdateJob::findUpdater(r.folders.program, r.type);
    if (p.program.isEmpty()) {
        p.problem = UpdatePlan::Problem::Missing;
        p.error = QStringLiteral("The updater %1 was not found in %2: the update was not started.")
                      .arg(UpdateJob::updaterName(r.type), QDir::toNativeSeparators(r.folders.program));
        return p;
    }
    p.program = QDir::toNativeSeparators(p.program);
    return p;
}

UpdaterLaunch::UpdaterLaunch(QObject *parent)
    : QObject(parent)
    , m_poll(new QTimer(this))
{
    m_poll->setInterval(PollMs);
    connect(m_poll, &QTimer::timeout, this, &UpdaterLaunch::poll);
}

UpdaterLaunch::~UpdaterLaunch()
{
    if (m_process && m_process->state() != QProcess::NotRunning) {
        QProcess *p = m_process;
        p->disconnect(this);
        p->setParent(nullptr);
        orphans().append(p);
        QObject::connect(p, &QProcess::finished, p, [p] {
            orphans().removeAll(p);
            p->deleteLater();
        });
    }
}

bool UpdaterLaunch::isBusy() const
{
    return m_process && m_process->state() != QProcess::NotRunning;
}

bool UpdaterLaunch::start(const UpdateRequest &request)
{
    Result r;
    if (isBusy()) {
        // The job file is not touched either: the running updater may still read it.
        r.status = Status::Busy;
        r.message = QStringLiteral("The updater %1 is still running: wait for it to end before starting another update.")
                        .arg(m_programName);
        m_result = r;
        return false;
    }
    const UpdatePlan p = plan(request);
    if (!p.ok()) {
        r.status = p.problem == UpdatePlan::Problem::Refused ? Status::Refused : Status::Missing;
        r.message = p.error;
        m_result = r;
        return false;
    }
    m_programName = QFileInfo(p.program).fileName();
    if (!p.jobPath.isEmpty()) {
        QString error;
        if (!AtomicFile::write(p.jobPath, p.jobXml, &error)) {
            r.status = Status::JobNotWritten;
            r.message = QStringLiteral("The update job file %1 could not be written (%2): the update was not started.")
                            .arg(p.jobPath, error);
            m_result = r;
            return false;
        }
    }

    delete m_process;
    m_process = new QProcess(this);
    m_process->setProgram(p.program);
    m_process->setArguments(p.arguments);   // passed as they are, never through a shell
    m_process->setWorkingDirectory(request.folders.program);
    m_process->setStandardInputFile(QProcess::nullDevice());
    // Output is not collected: a chatty updater must not stall on a full pipe.
    m_process->setProcessChannelMode(QProcess::ForwardedChannels);
    m_process->start();
    if (!m_process->waitForStarted(30000)) {
        r.status = Status::FailedToStart;
        r.message = QStringLiteral("The updater %1 could not be started: %2").arg(m_programName, m_process->errorString());
        delete m_process;
        m_process = nullptr;
        m_result = r;
        return false;
    }
    m_deadline = QDeadlineTimer(m_limitMs);
    m_waiting = true;
    m_result = Result();
    m_result.status = Status::Running;
    m_poll->start();
    return true;
}

void UpdaterLaunch::poll()
{
    if (!m_waiting || !m_process)
        return;
    // The end of the child is also noticed without the event loop delivering its signal.
    m_process->waitForFinished(0);
    Result r;
    if (m_process->state() == QProcess::NotRunning) {
        if (m_process->exitStatus() == QProcess::CrashExit) {
            r.status = Status::Crashed;
            r.message = QStringLiteral("The updater %1 ended abnormally.").arg(m_programName);
        } else {
            r.status = Status::Exited;
            r.exitCode = m_process->exitCode();
            if (r.exitCode != 0)
                r.message = QStringLiteral("The updater %1 ended with exit code %2.").arg(m_programName).arg(r.exitCode);
        }
        finish(r);
    } else if (m_deadline.hasExpired()) {
        r.status = Status::StillRunning;
        r.message = QStringLiteral("The updater %1 is still running after %2 s; it is left running.")
                        .arg(m_programName)
                        .arg(m_limitMs / 1000.0);
        finish(r);
    }
}

void UpdaterLaunch::finish(const Result &result)
{
    m_poll->stop();
    m_waiting = false;
    m_result = result;
    emit finished(result);
}
