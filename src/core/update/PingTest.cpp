/*
 * Runs the reachability test as a chain of event-loop steps. start resolves the address and opens
 * the echo socket, and attempt sends one request and arms the reply timer. Either onReply or the
 * timer's timeout then reaches endAttempt, which schedules the next attempt or calls finish.
 * m_running and m_waiting guard each step, so stale timers and late replies do nothing once a test
 * or an attempt is over.
 */
#include "core/update/PingTest.h"

#include "core/shell/LanguageTable.h"
#include "core/update/DeviceAddress.h"

#include <QTimer>

PingTest::PingTest(QObject *parent)
    : QObject(parent)
    , m_replyTimer(new QTimer(this))
{
    m_replyTimer->setSingleShot(true);
    connect(m_replyTimer, &QTimer::timeout, this, &PingTest::endAttempt);
    connect(&m_echo, &IcmpEcho::replied, this, &PingTest::onReply);
}

QByteArray PingTest::payload()
{
    return QByteArrayLiteral("abcdefghijklmnopqrstuvwa");
}

void PingTest::setLimits(int replyMs, int totalMs)
{
    m_replyMs = replyMs;
    m_totalMs = totalMs;
}

QString PingTest::resultText(Result result)
{
    switch (result) {
    case Result::Found: return Lang::text(82);
    case Result::NotFound: return Lang::text(83);
    case Result::Error: return Lang::text(84);
    }
    return {};
}

void PingTest::start(const QString &host)
{
    cancel();
    m_running = true;
    m_ping = NoAnswer;
    m_counted = 0;
    m_attempts = 0;
    m_error.clear();
    m_socketUnavailable = false;
    m_clock.start();

    const auto target = DeviceAddress::toIPv4(host);
    if (!target) {
        m_error = QStringLiteral("\"%1\" is not an IPv4 address").arg(host);
        // The result is delivered from the event loop, so finished never fires inside start
        // itself.
        QTimer::singleShot(0, this, [this] { finish(Result::Error); });
        return;
    }
    m_target = *target;
    if (!m_echo.open(m_prefer)) {
        m_error = m_echo.errorString();
        m_socketUnavailable = true;
        QTimer::singleShot(0, this, [this] { finish(Result::Error); });
        return;
    }
    QTimer::singleShot(0, this, &PingTest::attempt);
}

void PingTest::cancel()
{
    m_running = false;
    m_waiting = false;
    m_replyTimer->stop();
    // A later start uses new sequence numbers, so a late reply to this test is not taken.
    ++m_sequence;
}

void PingTest::attempt()
{
    if (!m_running)
        return;
    // Each attempt uses a new sequence number, so a reply to an earlier attempt fails the match in
    // onReply.
    ++m_sequence;
    ++m_attempts;
    if (!m_echo.send(m_target, m_sequence, payload())) {
        m_error = m_echo.errorString();
        finish(Result::Error);
        return;
    }
    m_waiting = true;
    m_replyTimer->start(m_replyMs);
    emit requestSent(m_target, m_sequence);
}

void PingTest::onReply(quint32 from, quint16 sequence, const QByteArray &data)
{
    // Only the target's reply to the request in flight counts, and only with our payload
    // (or none at all).
    if (!m_running || !m_waiting || from != m_target || sequence != m_sequence)
        return;
    if (!data.isEmpty() && data != payload())
        return;
    // m_ping is not reset between attempts, so after a data reply, an attempt that times out still
    // finds AnsweredWithData and counts again. For example, a reply with data (count 1) followed
    // by a timeout (count 2) ends the test as Found.
    m_ping = data.isEmpty() ? AnsweredWithoutData : AnsweredWithData;
    m_replyTimer->stop();
    endAttempt();
}

void PingTest::endAttempt()
{
    if (!m_running || !m_waiting)
        return;
    m_waiting = false;
    if (m_ping == AnsweredWithData)
        ++m_counted;
    if (m_counted >= 2 || m_clock.elapsed() > m_totalMs) {
        finish(m_ping == AnsweredWithData ? Result::Found : Result::NotFound);
        return;
    }
    // A device that answers at once is asked again after a short pause, not in a tight loop.
    QTimer::singleShot(10, this, &PingTest::attempt);
}

void PingTest::finish(Result result)
{
    if (!m_running)
        return;
    m_running = false;
    m_waiting = false;
    m_replyTimer->stop();
    // Closing the socket here means each start opens a fresh one.
    m_echo.close();
    emit finished(result);
}
