/*
 * Builds the addresses and the raw HTTP/1.0 request for the release query, turns version texts
 * into comparable integers, and runs the query over a plain TCP socket. VersionQuery::start
 * connects, writes request() once the connection is up and collects bytes in onReadyRead. The
 * answer ends when the server closes the connection or when a Content-Length header is satisfied,
 * and complete() then takes the body out with responseBody(). Both complete() and fail() clear
 * m_running before they emit, so finished comes once per start. Check_Version runs one query in a
 * local event loop and compares the body with the catalogue's firmware version.
 */
#include "core/shell/ReleaseCheck.h"

#include <QEventLoop>
#include <QTcpSocket>
#include <QTimer>
#include <QUrlQuery>

#include "core/shell/IntegerRule.h"
#include "core/shell/VariantCatalogue.h"

#ifndef CORMANDER_WEB_BASE_DEFAULT
#define CORMANDER_WEB_BASE_DEFAULT "http://www.tornav.example"
#endif

namespace ReleaseCheck {

QString webBase()
{
    QString base = qEnvironmentVariable("CORMANDER_WEB_BASE");
    if (base.trimmed().isEmpty())
        base = QStringLiteral(CORMANDER_WEB_BASE_DEFAULT);
    base = base.trimmed();
    while (base.endsWith(QLatin1Char('/')))
        base.chop(1);
    return base;
}

QString webAddressText()
{
    const QUrl url(webBase());
    // When the base does not parse to a host, the whole base text is shown instead.
    return url.host().isEmpty() ? webBase() : url.host();
}

static QUrl pageUrl(const QString &path)
{
    return QUrl(webBase() + path);
}

// An unknown type resolves to the catalogue's shared empty record, so the reference is always
// valid.
const VariantRecord &localRecord(int type)
{
    // The other brands' types are looked up as the first type of the maker's range.
    return VariantCatalogue::record(VariantCatalogue::record(type).oem() ? VariantCatalogue::allTypes().first() : type);
}

QUrl productPageUrl(int type)
{
    // Uses the type's own software code, not localRecord's.
    QUrl url = pageUrl(QStringLiteral("/HOME/default.asp"));
    QUrlQuery query;
    query.addQueryItem(QStringLiteral("frompg"), VariantCatalogue::record(type).softwareCode);
    url.setQuery(query);
    return url;
}

QUrl downloadPageUrl(int type)
{
    QUrl url = pageUrl(QStringLiteral("/Home/download/download.asp"));
    // The fragment is localRecord's hardware code, e.g. "GW5100" for type 0 and for every type
    // that resolves to it.
    url.setFragment(localRecord(type).hardwareCode);
    return url;
}

QByteArray request(int type)
{
    const QUrl base(webBase());
    QByteArray target = base.path(QUrl::FullyEncoded).toLatin1();
    while (target.endsWith('/'))
        target.chop(1);
    target += "/home/download/GetversionSW.asp?nomesw=";
    target += QUrl::toPercentEncoding(localRecord(type).softwareCode);
    // The host goes out in its ASCII-compatible form, and the port only when the base names one.
    QByteArray host = QUrl::toAce(base.host());
    if (base.port() > 0)
        host += ':' + QByteArray::number(base.port());
    return "GET " + target + " HTTP/1.0\r\nHost: " + host + "\r\nAccept: */*\r\n\r\n";
}

std::optional<int> versionNumber(const QString &text)
{
    // Worked example: "Ver. 1.817" drops "Ver." and keeps "1.817", whose characters at 0, 2, 3 and
    // 4 give "1817", read as 1817. "1.115" has no blank and gives 1115. Fewer than five characters
    // after trimming gives nothing.
    QString rest = text;
    const int blank = rest.indexOf(QLatin1Char(' '));
    if (blank >= 0)
        rest = rest.mid(blank + 1);
    rest = rest.trimmed();
    if (rest.size() < 5)
        return std::nullopt;
    // The character at index 1 is skipped without checking that it is a dot.
    const QString digits = QString(rest.at(0)) + rest.at(2) + rest.at(3) + rest.at(4);
    const std::optional<qint32> value = IntegerRule::toInt32(digits);
    if (!value)
        return std::nullopt;
    return int(*value);
}

int Conv_Version(const QString &text)
{
    return versionNumber(text).value_or(-1);
}

bool isNewer(const QString &localVersion, const QByteArray &answerBody)
{
    // An empty body or "VER. 0.000", compared upper-cased and trimmed, means no release is
    // offered.
    const QString answer = QString::fromUtf8(answerBody).toUpper().trimmed();
    if (answer.isEmpty() || answer == QLatin1String("VER. 0.000"))
        return false;
    const std::optional<int> local = versionNumber(localVersion);
    const std::optional<int> remote = versionNumber(answer);
    // A version on either side that does not convert makes the answer "not newer".
    return local && remote && *local < *remote;
}

std::optional<QByteArray> responseBody(const QByteArray &response)
{
    // Without the blank line that ends the headers the answer is incomplete.
    const qsizetype end = response.indexOf("\r\n\r\n");
    if (end < 0)
        return std::nullopt;
    const QByteArray statusLine = response.left(response.indexOf("\r\n"));
    // simplified() collapses runs of blanks, so "HTTP/1.1  200 OK" still splits into version, code
    // and reason.
    const QList<QByteArray> parts = statusLine.simplified().split(' ');
    if (parts.size() < 2 || !parts.at(0).startsWith("HTTP/1.") || parts.at(1) != "200")
        return std::nullopt;
    return response.mid(end + 4);
}

} // namespace ReleaseCheck

VersionQuery::VersionQuery(int type, QObject *parent)
    : QObject(parent)
    , m_type(type)
{
}

void VersionQuery::start(int timeLimitMs)
{
    // A second start while running is ignored. Each new start builds a fresh socket and timer.
    if (m_running)
        return;
    m_running = true;
    m_received.clear();
    const QUrl base(ReleaseCheck::webBase());
    // Only plain http with a host is served. The failure is posted through the event loop instead
    // of being emitted here, so Check_Version sees isRunning() true, enters its loop and then
    // receives finished.
    if (base.scheme().compare(QLatin1String("http"), Qt::CaseInsensitive) != 0 || base.host().isEmpty()) {
        QTimer::singleShot(0, this, &VersionQuery::fail);
        return;
    }
    m_socket = new QTcpSocket(this);
    m_timer = new QTimer(this);
    m_timer->setSingleShot(true);
    connect(m_timer, &QTimer::timeout, this, &VersionQuery::fail);
    connect(m_socket, &QTcpSocket::connected, this, [this] { m_socket->write(ReleaseCheck::request(m_type)); });
    connect(m_socket, &QTcpSocket::readyRead, this, &VersionQuery::onReadyRead);
    connect(m_socket, &QTcpSocket::disconnected, this, &VersionQuery::complete);
    connect(m_socket, &QTcpSocket::errorOccurred, this, [this](QAbstractSocket::SocketError error) {
        // HTTP/1.0: the server ends the answer by closing the connection.
        if (error == QAbstractSocket::RemoteHostClosedError)
            complete();
        else
            fail();
    });
    // The timer covers the whole exchange, connect included; on timeout fail() aborts the socket.
    m_timer->start(timeLimitMs);
    // Port 80 when the base names none.
    m_socket->connectToHost(base.host(), quint16(base.port(80)));
}

void VersionQuery::onReadyRead()
{
    if (!m_running)
        return;
    // Reads at most one byte beyond the cap, so an oversized answer is caught while at most
    // AnswerCapBytes + 1 bytes are held.
    m_received += m_socket->read(ReleaseCheck::AnswerCapBytes + 1 - m_received.size());
    if (m_received.size() > ReleaseCheck::AnswerCapBytes) {
        fail();
        return;
    }
    // A server that announces the length and keeps the connection open is done early.
    const qsizetype end = m_received.indexOf("\r\n\r\n");
    if (end < 0)
        return;
    for (const QByteArray &line : m_received.left(end).split('\n')) {
        const QByteArray l = line.trimmed();
        if (l.toLower().startsWith("content-length:")) {
            bool ok = false;
            // Offset 15 is the length of "content-length:". With "Content-Length: 12" the answer
            // is done once 12 bytes follow the blank line, and any extra bytes are cut off. An
            // unreadable length or a short body waits for more data or for the close.
            const qint64 length = l.mid(15).trimmed().toLongLong(&ok);
            if (ok && m_received.size() - (end + 4) >= length) {
                m_received.truncate(end + 4 + length);
                complete();
            }
            return;
        }
    }
}

void VersionQuery::complete()
{
    if (!m_running)
        return;
    // Bytes may still be buffered when the close is signalled. Reading them may itself complete or
    // fail the query, hence the second check.
    if (m_socket && m_socket->bytesAvailable() > 0)
        onReadyRead();
    if (!m_running)
        return;
    const std::optional<QByteArray> body = ReleaseCheck::responseBody(m_received);
    // A status other than 200, or a missing header end, is a failure and not an empty success.
    if (!body) {
        fail();
        return;
    }
    m_running = false;
    m_timer->stop();
    // Signals are detached before abort, so the abort's own disconnected or error signals cannot
    // re-enter complete or fail.
    m_socket->disconnect(this);
    m_socket->abort();
    emit finished(true, *body);
}

void VersionQuery::fail()
{
    if (!m_running)
        return;
    m_running = false;
    // Timer and socket are still null when start refused the address.
    if (m_timer)
        m_timer->stop();
    if (m_socket) {
        m_socket->disconnect(this);
        m_socket->abort();
    }
    emit finished(false, QByteArray());
}

bool Check_Version(int type, int timeLimitMs)
{
    VersionQuery query(type);
    QEventLoop loop;
    bool ok = false;
    QByteArray body;
    // The locals are captured by reference; query and loop both live until the function returns.
    QObject::connect(&query, &VersionQuery::finished, &loop, [&](bool success, const QByteArray &answer) {
        ok = success;
        body = answer;
        loop.quit();
    });
    query.start(timeLimitMs);
    // ExcludeUserInputEvents keeps input queued while socket, timer and paint events are
    // processed.
    if (query.isRunning())
        loop.exec(QEventLoop::ExcludeUserInputEvents);
    // The local version is localRecord's firmware, so other-brand types compare type 0's version.
    // A failed query gives false.
    return ok && ReleaseCheck::isNewer(ReleaseCheck::localRecord(type).firmwareVersion, body);
}
