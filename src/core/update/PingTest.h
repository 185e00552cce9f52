#pragma once
#include <QElapsedTimer>
#include <QObject>
#include <QString>

#include "core/update/IcmpEcho.h"

class QTimer;

// The reachability test of the Update Device window. Each attempt sends one echo request with
// the 24-character payload and waits up to 400 ms for the reply; a reply that carries data
// sets the result to "answered with data", an empty one to "answered without data", and no
// reply leaves the result as it was. The test counts the attempts that end with "answered
// with data" and stops after two of them or once 10 s have passed; the device is found when
// the last result is "answered with data". Everything runs from the event loop: nothing
// waits in a nested loop.
class PingTest : public QObject {
    Q_OBJECT
public:
    enum class Result { Found, NotFound, Error };
    enum PingState { NoAnswer = 0, AnsweredWithData = 1, AnsweredWithoutData = 2 };

    static QByteArray payload();   // "abcdefghijklmnopqrstuvwa"

    explicit PingTest(QObject *parent = nullptr);

    // Test seams: the per-reply wait, the whole test's limit, and which socket to open.
    void setLimits(int replyMs, int totalMs);
    void setSocketPreference(IcmpEcho::Prefer prefer) { m_prefer = prefer; }

    // Starts the test of `host` (the four octet texts joined with "."). The result arrives
    // through finished(); a test still running is abandoned.
    void start(const QString &host);
    void cancel();
    bool isRunning() const { return m_running; }

    int state() const { return m_ping; }
    int attempts() const { return m_attempts; }
    IcmpEcho::SocketKind socketKind() const { return m_echo.socketKind(); }
    // Why the test ended with Error: the socket could not be opened, the address is unusable
    // or the request could not be sent.
    QString errorString() const { return m_error; }
    // True when the error is that no ICMP socket could be opened (as opposed to an unusable
    // address); errorString() then names the cause.
    bool socketUnavailable() const { return m_socketUnavailable; }

    // The text the window shows for a result (language entries 82, 83, 84).
    static QString resultText(Result result);

    // Test seam: the echo socket, whose replies a test may also feed in.
    IcmpEcho &echo() { return m_echo; }

signals:
    void requestSent(quint32 target, quint16 sequence);
    void finished(PingTest::Result result);

private:
    void attempt();
    void endAttempt();
    void onReply(quint32 from, quint16 sequence, const QByteArray &data);
    void finish(Result result);

    IcmpEcho m_echo;
    IcmpEcho::Prefer m_prefer = IcmpEcho::Prefer::Any;
    QTimer *m_replyTimer;
    QElapsedTimer m_clock;
    int m_replyMs = 400;
    int m_totalMs = 10000;
    quint32 m_target = 0;
    quint16 m_sequence = 0;
    bool m_waiting = false;
    bool m_running = false;
    bool m_socketUnavailable = false;
    int m_ping = NoAnswer;
    int m_counted = 0;
    int m_attempts = 0;
    QString m_error;
};
