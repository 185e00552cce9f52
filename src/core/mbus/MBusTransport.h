#pragma once
#include <QByteArray>
#include <QElapsedTimer>
#include <QHostAddress>
#include <QList>
#include <QString>
#include <memory>

class QUdpSocket;
class QSerialPort;

// How the scan engine reaches the bus. The engine's worker opens it, sends requests and
// polls for answers once per step, all on its own thread; each answer is one whole telegram
// or text, at most 2051 bytes.
class MBusTransport {
public:
    virtual ~MBusTransport() = default;
    virtual bool open(QString *error) = 0;
    virtual void close() = 0;
    virtual bool send(const QByteArray &frame) = 0;
    // Appends the answers completed since the last call, oldest first.
    virtual void poll(QList<QByteArray> &answers) = 0;
    virtual bool isEthernet() const = 0;
};

// The gateway in analyzer mode: UDP to its port 10000. Only datagrams from that address and
// port are answers; longer ones than 2051 bytes are dropped.
class MBusUdpTransport : public MBusTransport {
public:
    MBusUdpTransport(const QHostAddress &gateway, quint16 port);
    ~MBusUdpTransport() override;
    bool open(QString *error) override;
    void close() override;
    bool send(const QByteArray &frame) override;
    void poll(QList<QByteArray> &answers) override;
    bool isEthernet() const override { return true; }

private:
    QHostAddress m_gateway;
    quint16 m_port;
    std::unique_ptr<QUdpSocket> m_socket;
};

// Decides when the bytes read from a serial line make one answer: a single E5, a 5-byte
// short frame, L + 6 bytes of a long frame, else a pause between characters; at most
// 2051 bytes.
class MBusFrameAssembler {
public:
    explicit MBusFrameAssembler(int gapMs) : m_gapMs(gapMs) {}
    // Adds bytes received at `nowMs`; completed answers go to `answers`.
    void add(const QByteArray &bytes, qint64 nowMs, QList<QByteArray> &answers);
    // A pause since the last byte completes what is pending.
    void idle(qint64 nowMs, QList<QByteArray> &answers);
    void clear() { m_pending.clear(); }
    static int gapFor(int baud);  // three and a half characters of 11 bits, at least 20 ms

private:
    int completeLength() const;  // length of the answer when known from its first bytes, else 0
    QByteArray m_pending;
    qint64 m_last = 0;
    int m_gapMs;
};

// An M-Bus level converter on a serial port: 8 data bits, 1 stop bit, the scan's baud rate
// and parity.
class MBusSerialTransport : public MBusTransport {
public:
    MBusSerialTransport(const QString &device, int baud, int parity);
    ~MBusSerialTransport() override;
    bool open(QString *error) override;
    void close() override;
    bool send(const QByteArray &frame) override;
    void poll(QList<QByteArray> &answers) override;
    bool isEthernet() const override { return false; }

private:
    QString m_device;
    int m_baud;
    int m_parity;
    std::unique_ptr<QSerialPort> m_port;
    MBusFrameAssembler m_assembler;
    QElapsedTimer m_clock;
};
