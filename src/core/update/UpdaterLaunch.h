#pragma once
#include <QObject>
#include <QString>
#include <QStringList>

#include "core/update/UpdateJob.h"

class ProgramRunner;

// What "Execute update firmware" asks for.
struct UpdateRequest {
    int type = 8;
    UpdateOptions options;
    QString address;          // the four octet texts joined with "."
    UpdateFolders folders;
};

// What will be started for a request: the updater, its arguments and the job file.
struct UpdatePlan {
    enum class Problem { None, Refused, Missing };
    Problem problem = Problem::None;
    QString error;            // not empty: nothing may be started, and this says why
    QString program;          // full path of the updater
    QStringList arguments;
    QString jobPath;          // empty for the per-type updaters
    QByteArray jobXml;

    bool ok() const { return error.isEmpty(); }
};

// Starts the external updater for an update request through the program runner and waits
// for it, at most for a time limit (150 s), from the event loop. An updater that is still
// running at the limit is left running, and while it runs no second update starts: two
// updaters talking to the same boot loader would corrupt the flash.
class UpdaterLaunch : public QObject {
    Q_OBJECT
public:
    static constexpr int DefaultLimitMs = 150000;

    enum class Status {
        None,            // nothing started yet
        Refused,         // the request cannot be carried out (see message)
        Busy,            // an updater started earlier still runs
        Missing,         // an image or the updater program does not exist
        JobNotWritten,   // the job file could not be written
        FailedToStart,
        Running,         // started, still waiting
        Exited,          // ended; exitCode holds its code
        Crashed,
        StillRunning,    // the limit passed while the updater still runs
    };

    struct Result {
        Status status = Status::None;
        int exitCode = 0;
        QString message;      // one line for the user; empty on success
        bool success() const { return status == Status::Exited && exitCode == 0; }
    };
    // What the user is told when the updater ended with success.
    static QString successText() { return QStringLiteral("The updater ended with exit code 0."); }

    // The updater, arguments and job file for a request; the checks that need no process
    // (type, images, and the updater present when `needUpdater`) are made here.
    static UpdatePlan plan(const UpdateRequest &request, bool needUpdater = true);
    // Writes the job file of a plan through a temporary file; false with `error` when it
    // could not be written.
    static bool writeJob(const UpdatePlan &plan, QString *error);

    explicit UpdaterLaunch(QObject *parent = nullptr);
    ~UpdaterLaunch() override;

    void setLimitMs(int limitMs) { m_limitMs = limitMs; }
    int limitMs() const { return m_limitMs; }

    // Checks the request, writes the job file and starts the updater. Returns false (and sets
    // result()) when it was refused before any start; otherwise finished() follows with the
    // outcome (which may be that the start failed).
    bool start(const UpdateRequest &request);

    // True while the wait for the updater goes on.
    bool isWaiting() const { return m_waiting; }
    // True while an updater this object started has not ended (also after the wait ended).
    bool isBusy() const;
    Result result() const { return m_result; }

signals:
    void finished(const UpdaterLaunch::Result &result);

private:
    void onRunnerFinished();

    ProgramRunner *m_runner;
    int m_limitMs = DefaultLimitMs;
    bool m_waiting = false;
    QString m_programName;
    Result m_result;
};
