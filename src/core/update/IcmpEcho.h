#pragma once
#include <QByteArray>
#include <QObject>
#include <QString>

class QSocketNotifier;

// ICMP echo over IPv4. It opens an unprivileged ICMP datagram socket, and falls back to a
// raw socket when the kernel does not let this user open one (net.ipv4.ping_group_range)
// but the process may open raw sockets. Replies arrive through the event loop.
class IcmpEcho : public QObject {
    Q_OBJECT
public:
    enum class SocketKind { None, Datagram, Raw };
    enum class Prefer { Any, DatagramOnly, RawOnly };

    explicit IcmpEcho(QObject *parent = nullptr);
    ~IcmpEcho() override;

    // Opens the socket when it is not open. On failure errorString() says why.
    bool open(Prefer prefer = Prefer::Any);
    void close();
    SocketKind socketKind() const { return m_kind; }
    QString errorString() const { return m_error; }

    // Sends one echo request to the host-order IPv4 address. False when the request could
    // not be sent (no route, no socket); errorString() says why.
    bool send(quint32 target, quint16 sequence, const QByteArray &payload);

signals:
    // An echo reply from `target` to a request of ours with this sequence number; `data` is
    // the payload it carried (empty when it carried none).
    void replied(quint32 from, quint16 sequence, const QByteArray &data);

private:
    void readPending();

    int m_fd = -1;
    SocketKind m_kind = SocketKind::None;
    quint16 m_identifier = 0;
    QSocketNotifier *m_notifier = nullptr;
    QString m_error;
};
