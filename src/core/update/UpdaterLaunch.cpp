#include "core/update/UpdaterLaunch.h"

#include "core/compiler/BankWriter.h"
#include "core/compiler/Composition.h"
#include "core/shell/AtomicFile.h"
#include "core/shell/ProgramRunner.h"
#include "core/update/UpdateJob.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

UpdatePlan UpdaterLaunch::plan(const UpdateRequest &r, bool needUpdater)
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

    // The device image goes out only as the complete set one compile wrote, never a mix of
    // two compiles or files changed since.
    if (r.options.project) {
        QStringList names;
        for (const BankFileSpec &file : CompositionTable::forType(r.type).files)
            names.append(file.name);
        const QString mismatch = names.isEmpty() ? QString() : BankWriter::verify(r.folders.project, names);
        if (!mismatch.isEmpty()) {
            p.problem = UpdatePlan::Problem::Missing;
            p.error = mismatch + QStringLiteral(" The update was not started.");
            return p;
        }
    }

    p.program = UpdateJob::findUpdater(r.folders.program, r.type);
    if (p.program.isEmpty() && needUpdater) {
        p.problem = UpdatePlan::Problem::Missing;
        p.error = QStringLiteral("The updater %1 was not found in %2: the update was not started.")
                      .arg(UpdateJob::updaterName(r.type), QDir::toNativeSeparators(r.folders.program));
        return p;
    }
    p.program = QDir::toNativeSeparators(p.program);
    return p;
}

bool UpdaterLaunch::writeJob(const UpdatePlan &p, QString *error)
{
    QString why;
    if (p.jobPath.isEmpty() || AtomicFile::write(p.jobPath, p.jobXml, &why))
        return true;
    if (error)
        *error = QStringLiteral("The update job file %1 could not be written (%2): the update was not started.")
                     .arg(p.jobPath, why);
    return false;
}

UpdaterLaunch::UpdaterLaunch(QObject *parent)
    : QObject(parent)
    , m_runner(new ProgramRunner(this))
{
    connect(m_runner, &ProgramRunner::finished, this, &UpdaterLaunch::onRunnerFinished);
}

namespace {

// Runners whose updater was still running when their launcher went away. The updater is
// never killed (cut off in the middle of a transfer it can leave the converter without
// firmware), not even when the program ends, so its runner is never destroyed. The list is
// never destroyed either (no exit-time destructor), so it keeps them reachable to the end.
QList<ProgramRunner *> &orphans()
{
    static QList<ProgramRunner *> *list = new QList<ProgramRunner *>;
    return *list;
}

} // namespace

UpdaterLaunch::~UpdaterLaunch()
{
    if (m_runner->programRunning()) {
        m_runner->disconnect(this);
        m_runner->setParent(nullptr);
        orphans().append(m_runner);
    }
}

bool UpdaterLaunch::isBusy() const
{
    // Also after the wait limit, while the updater it left running goes on.
    return m_runner->isRunning() || m_runner->programRunning();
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
    if (!writeJob(p, &r.message)) {
        r.status = Status::JobNotWritten;
        m_result = r;
        return false;
    }
    m_waiting = true;
    m_result = Result();
    m_result.status = Status::Running;
    // The arguments are passed as they are, never through a shell.
    m_runner->start(p.program, p.arguments, false, m_limitMs);
    return true;
}

void UpdaterLaunch::onRunnerFinished()
{
    const ProgramRunner::Outcome o = m_runner->outcome();
    Result r;
    switch (o.kind) {
    case ProgramRunner::Outcome::Kind::FailedToStart:
        r.status = Status::FailedToStart;
        r.message = QStringLiteral("The updater %1 could not be started: %2").arg(m_programName, o.error);
        break;
    case ProgramRunner::Outcome::Kind::Exited:
        r.status = Status::Exited;
        r.exitCode = o.exitCode;
        if (o.exitCode != 0)
            r.message = QStringLiteral("The updater %1 ended with exit code %2.").arg(m_programName).arg(o.exitCode);
        break;
    case ProgramRunner::Outcome::Kind::Crashed:
        r.status = Status::Crashed;
        r.message = QStringLiteral("The updater %1 ended abnormally.").arg(m_programName);
        break;
    case ProgramRunner::Outcome::Kind::StillRunning:
        r.status = Status::StillRunning;
        r.message = QStringLiteral("The updater %1 is still running after %2 s; it is left running.")
                        .arg(m_programName)
                        .arg(m_limitMs / 1000.0);
        break;
    }
    m_waiting = false;
    m_result = r;
    emit finished(r);
}
