#pragma once
#include <QByteArray>
#include <QObject>
#include <QString>
#include <QUrl>
#include <optional>

class QTcpSocket;
class QTimer;
struct VariantRecord;

// The maker's web server: the release query, the product page and the download page.
// The address is the build's default unless CORMANDER_WEB_BASE names another one.
namespace ReleaseCheck {

constexpr int TimeLimitMs = 10000;        // the whole query, from connect to last byte
constexpr int AnswerCapBytes = 64 * 1024; // a longer answer is no release announcement

QString webBase();            // "http://host[:port][/prefix]", no trailing slash
QString webAddressText();     // what the link labels show: the host name
QUrl productPageUrl(int type);
QUrl downloadPageUrl(int type);

// The software code and version compared with the server's: types 1018 and 2004 are
// released under type 0's code.
const VariantRecord &localRecord(int type);

// The request sent for the type: one GET line, a Host line, no cookies.
QByteArray request(int type);

// Version-number rule: the text after the first blank (or the whole text), trimmed,
// characters 1, 3, 4 and 5 joined and read as an integer; -1 when it does not convert.
int Conv_Version(const QString &text);
std::optional<int> versionNumber(const QString &text);

// Whether the server's answer body announces a release newer than `localVersion`.
bool isNewer(const QString &localVersion, const QByteArray &answerBody);

// The body of a complete HTTP answer; nothing unless the status is 200.
std::optional<QByteArray> responseBody(const QByteArray &response);

} // namespace ReleaseCheck

// One release query over HTTP/1.0. `finished` comes once, with the body on success.
class VersionQuery : public QObject {
    Q_OBJECT
public:
    explicit VersionQuery(int type, QObject *parent = nullptr);
    void start(int timeLimitMs = ReleaseCheck::TimeLimitMs);
    bool isRunning() const { return m_running; }

signals:
    void finished(bool ok, const QByteArray &body);

private:
    void fail();
    void complete();
    void onReadyRead();

    int m_type;
    QTcpSocket *m_socket = nullptr;
    QTimer *m_timer = nullptr;
    QByteArray m_received;
    bool m_running = false;
};

// Runs the release query for the type and answers whether a newer release exists. Waits in
// a local event loop (windows keep repainting, user input waits) for at most the time limit;
// any failure is "no newer release".
bool Check_Version(int type, int timeLimitMs = ReleaseCheck::TimeLimitMs);
