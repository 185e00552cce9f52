#pragma once
#include <QDeadlineTimer>
#include <QObject>
#include <QString>
#include <QStringList>

class QProcess;
class QTimer;

// Starts an external program (never through a shell) and waits for its end, at most for a
// time limit, checking every 10 ms. A program still running at the limit is left running:
// an updater cut off in the middle of a transfer could leave the converter without firmware.
class ProgramRunner : public QObject {
    Q_OBJECT
public:
    static constexpr int DefaultLimitMs = 150000;
    static constexpr int PollMs = 10;

    struct Outcome {
        enum class Kind { FailedToStart, Exited, Crashed, StillRunning };
        Kind kind = Kind::FailedToStart;
        int exitCode = 0;
        QString error;  // why the start failed

        // One line for the user: "... could not be started: ...", "... ended with exit
        // code N", "... is still running after N s".
        QString describe(const QString &program, int limitMs) const;
    };

    explicit ProgramRunner(QObject *parent = nullptr);
    ~ProgramRunner() override;

    // `hidden`: the program gets no console and its output is discarded; otherwise it
    // shares the configurator's standard output and error.
    void start(const QString &program, const QStringList &arguments, bool hidden,
               int limitMs = DefaultLimitMs);
    // Waiting for a program (between start and `finished`).
    bool isRunning() const { return m_running; }
    // The last program started is still running, waited for or not (after the limit).
    bool programRunning() const;
    Outcome outcome() const { return m_outcome; }

    // Starts and waits in a local event loop: windows keep repainting, user input waits.
    static Outcome run(const QString &program, const QStringList &arguments, bool hidden,
                       int limitMs = DefaultLimitMs);

signals:
    void finished(const ProgramRunner::Outcome &outcome);

private:
    void poll();
    void finish(const Outcome &outcome);
    void handOver();

    QProcess *m_process = nullptr;
    QTimer *m_poll = nullptr;
    QDeadlineTimer m_deadline;
    bool m_running = false;
    Outcome m_outcome;
};
