/*
 * Tests the release check against a loopback HTTP server whose reply each case chooses: a normal
 * page, raw bytes as the whole response, a 10 MB flood, or silence. Each network case points the
 * web-base environment variable at the fake server and calls Check_Version. It then checks the
 * verdict, the elapsed time and the single request line the server recorded. Version-text parsing,
 * page URL building and the default limits are checked directly, without a server. Each case
 * clears the variable at its end so the next case starts from the built-in base.
 */
#include <QElapsedTimer>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTest>

#include "core/shell/ReleaseCheck.h"
#include "core/shell/VariantCatalogue.h"

// A loopback web server that answers the release query the way a test asks.
class FakeServer : public QObject {
    Q_OBJECT
public:
    // Answer wraps payload in a 200 header, Raw sends payload as the whole response, Huge sends a
    // header and then a 10 MB body, and Silent reads the request and never replies.
    enum class Mode { Answer, Silent, Huge, Raw };
    Mode mode = Mode::Answer;
    QByteArray payload;  // body for Answer, whole response for Raw
    // One entry per connection, holding the complete request header; the tests expect exactly one.
    QList<QByteArray> requests;

    FakeServer()
    {
        // Each pending connection is parented to this object so it is deleted with the server, and
        // its reads go to onRead.
        connect(&m_server, &QTcpServer::newConnection, this, [this] {
            while (QTcpSocket *s = m_server.nextPendingConnection()) {
                s->setParent(this);
                connect(s, &QTcpSocket::readyRead, this, [this, s] { onRead(s); });
            }
        });
        // Port 0 lets the system pick a free port, and base() reads the chosen one back.
        m_server.listen(QHostAddress::LocalHost, 0);
    }
    QString base() const { return QStringLiteral("http://127.0.0.1:%1").arg(m_server.serverPort()); }

private:
    void onRead(QTcpSocket *s)
    {
        // Bytes are collected per socket because a request may arrive over several readyRead
        // signals. Nothing is answered until the CRLF CRLF that ends the header is in the buffer.
        QByteArray &buf = m_buffers[s];
        buf += s->readAll();
        if (!buf.contains("\r\n\r\n") || s->property("answered").toBool())
            return;
        // The flag stops later reads on the same socket from recording a second request or
        // answering twice.
        s->setProperty("answered", true);
        requests.append(buf);
        switch (mode) {
        case Mode::Answer:
            // HTTP/1.0 with no Content-Length, so the client can only find the end of the body
            // from the disconnect.
            s->write("HTTP/1.0 200 OK\r\nContent-Type: text/html\r\n\r\n" + payload);
            s->disconnectFromHost();
            break;
        case Mode::Raw:
            s->write(payload);
            s->disconnectFromHost();
            break;
        case Mode::Huge: {
            s->write("HTTP/1.0 200 OK\r\n\r\n");
            const QByteArray chunk(64 * 1024, 'A');
            // 160 chunks of 65,536 bytes make 10,485,760 bytes, far above the 65,536-byte answer
            // cap checked in defaultLimits.
            for (int i = 0; i < 160; ++i)  // 10 MB
                s->write(chunk);
            s->disconnectFromHost();
            break;
        }
        case Mode::Silent:
            // Leaves the connection open, so only the client's time limit can end it.
            break;
        }
    }

    QTcpServer m_server;
    QHash<QTcpSocket *, QByteArray> m_buffers;
};

class TestReleaseCheck : public QObject {
    Q_OBJECT
private slots:
    void convVersion_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("number");
        // The rows expect five characters, a digit, a dot and three digits, optionally after
        // "VER." and blanks, turned into an integer without the dot. Anything shorter or
        // containing letters gives -1.
        QTest::newRow("local version") << "1.512" << 1512;
        QTest::newRow("answer") << "VER. 1.600" << 1600;
        QTest::newRow("blanks around") << "VER.   1.513  " << 1513;
        QTest::newRow("characters after the fifth ignored") << "VER. 1.513 beta" << 1513;
        QTest::newRow("too short") << "VER. 1.5" << -1;
        QTest::newRow("letters") << "VER. 1.5x3" << -1;
        QTest::newRow("empty") << "" << -1;
        QTest::newRow("garbage") << "<html>" << -1;
    }
    void convVersion()
    {
        QFETCH(QString, text);
        QFETCH(int, number);
        QCOMPARE(ReleaseCheck::Conv_Version(text), number);
    }

    void pages()
    {
        // The base ends with a slash, and that slash is the separator before the page path.
        qputenv("CORMANDER_WEB_BASE", "http://www.maker.example/");
        QCOMPARE(ReleaseCheck::productPageUrl(8).toString(),
                 QStringLiteral("http://www.maker.example/HOME/default.asp?frompg=CFG5108"));
        QCOMPARE(ReleaseCheck::downloadPageUrl(8).toString(),
                 QStringLiteral("http://www.maker.example/Home/download/download.asp#GW5108"));
        // The two OEM types are released under type 0.
        QCOMPARE(ReleaseCheck::downloadPageUrl(2004).fragment(), QStringLiteral("GW5100"));
        // The address text is the base without its scheme and without the trailing slash.
        QCOMPARE(ReleaseCheck::webAddressText(), QStringLiteral("www.maker.example"));
        qunsetenv("CORMANDER_WEB_BASE");
        // With the variable unset, the built-in default base is used.
        QVERIFY(ReleaseCheck::webBase().startsWith(QLatin1String("http")));
    }

    void answers_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<int>("mode");
        QTest::addColumn<QByteArray>("payload");
        QTest::addColumn<bool>("newer");
        // Type 8's local firmware is 1.512, so 1.513 and 1.600 are newer while 1.512, 1.400 and
        // 0.000 are not. Lower case and surrounding blanks in the answer are tolerated.
        const int answer = int(FakeServer::Mode::Answer);
        QTest::newRow("newer") << 8 << answer << QByteArray("VER. 1.513") << true;
        QTest::newRow("lower case, blanks") << 8 << answer << QByteArray("  ver. 1.600\r\n") << true;
        QTest::newRow("same") << 8 << answer << QByteArray("VER. 1.512") << false;
        QTest::newRow("older") << 8 << answer << QByteArray("VER. 1.400") << false;
        QTest::newRow("none published") << 8 << answer << QByteArray("VER. 0.000") << false;
        QTest::newRow("empty") << 8 << answer << QByteArray() << false;
        QTest::newRow("garbage") << 8 << answer << QByteArray("\x01\xff<html>oops</html>") << false;
        // Type 2004 is compared with type 0's firmware 1.115 rather than its own 1.817, so 1.116
        // counts as newer. Type 1018 is treated the same way, so 1.115 is not newer.
        QTest::newRow("type 2004 compares type 0") << 2004 << answer << QByteArray("VER. 1.116") << true;
        QTest::newRow("type 1018 same as type 0") << 1018 << answer << QByteArray("VER. 1.115") << false;
        // A 404 status, or a reply without a header end, gives false even when it names a higher
        // version. A Content-Length header is accepted.
        QTest::newRow("not found page") << 8 << int(FakeServer::Mode::Raw)
                                        << QByteArray("HTTP/1.0 404 Not Found\r\n\r\nVER. 9.999") << false;
        QTest::newRow("no header end") << 8 << int(FakeServer::Mode::Raw) << QByteArray("VER. 9.999") << false;
        QTest::newRow("length announced") << 8 << int(FakeServer::Mode::Raw)
                                          << QByteArray("HTTP/1.1 200 OK\r\nContent-Length: 10\r\n\r\nVER. 1.600") << true;
        QTest::newRow("10 MB answer") << 8 << int(FakeServer::Mode::Huge) << QByteArray() << false;
    }
    void answers()
    {
        QFETCH(int, type);
        QFETCH(int, mode);
        QFETCH(QByteArray, payload);
        QFETCH(bool, newer);
        FakeServer server;
        server.mode = FakeServer::Mode(mode);
        server.payload = payload;
        qputenv("CORMANDER_WEB_BASE", server.base().toUtf8());
        QElapsedTimer clock;
        clock.start();
        QCOMPARE(Check_Version(type), newer);
        // Every row, the 10 MB flood included, must finish in under 5 s, half the default time
        // limit.
        QVERIFY(clock.elapsed() < 5000);
        QCOMPARE(server.requests.size(), 1);
        // The query names the software code of the local record, for example CFG5108 for type 8.
        const QByteArray code = ReleaseCheck::localRecord(type).softwareCode.toLatin1();
        QCOMPARE(server.requests.first().left(server.requests.first().indexOf("\r\n")),
                 "GET /home/download/GetversionSW.asp?nomesw=" + code + " HTTP/1.0");
        QVERIFY(!server.requests.first().toLower().contains("cookie"));
        qunsetenv("CORMANDER_WEB_BASE");
    }

    void silentServerEndsAtTheLimit()
    {
        FakeServer server;
        server.mode = FakeServer::Mode::Silent;
        qputenv("CORMANDER_WEB_BASE", server.base().toUtf8());
        QElapsedTimer clock;
        clock.start();
        // The second argument is the time limit in milliseconds. With 800 against a silent server,
        // the check must give false after at least 700 ms and before 3 s.
        QCOMPARE(Check_Version(8, 800), false);
        QVERIFY(clock.elapsed() >= 700);
        QVERIFY(clock.elapsed() < 3000);
        QCOMPARE(server.requests.size(), 1);
        qunsetenv("CORMANDER_WEB_BASE");
    }

    void unreachableServer_data()
    {
        QTest::addColumn<QByteArray>("base");
        // A closed port, a non-HTTP scheme and a base without a host must each report no newer
        // release within 500 ms beyond the 3 s limit.
        QTest::newRow("nothing listening") << QByteArray("http://127.0.0.1:1");
        QTest::newRow("not http") << QByteArray("ftp://127.0.0.1:21");
        QTest::newRow("no host") << QByteArray("nonsense");
    }
    void unreachableServer()
    {
        QFETCH(QByteArray, base);
        qputenv("CORMANDER_WEB_BASE", base);
        QElapsedTimer clock;
        clock.start();
        QCOMPARE(Check_Version(8, 3000), false);
        QVERIFY(clock.elapsed() < 3500);
        qunsetenv("CORMANDER_WEB_BASE");
    }

    void defaultLimits()
    {
        // The defaults are 10 s for the whole check and 64 KiB for the answer.
        QCOMPARE(ReleaseCheck::TimeLimitMs, 10000);
        QCOMPARE(ReleaseCheck::AnswerCapBytes, 65536);
    }
};

QTEST_GUILESS_MAIN(TestReleaseCheck)
#include "tst_releasecheck.moc"
