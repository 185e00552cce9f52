#pragma once
#include <QByteArray>
#include <QHostAddress>
#include <QList>
#include <QMutex>
#include <QRandomGenerator>
#include <QThread>
#include <QUdpSocket>
#include <atomic>

// A converter's side of the advanced-function commands, for the tests: bound to UDP port 5000
// of a loopback address on its own thread, it records every datagram with its sender and
// answers B0 with its poll status, B2 with its error counters and B4 with its transparent
// mode (to the sender's address and port); B1 and B3 change what it answers. Silent, it
// answers nothing.
class AdvancedFunctionsSim : public QThread {
public:
    struct Received {
        QByteArray bytes;
        QHostAddress from;
        quint16 port = 0;
    };

    explicit AdvancedFunctionsSim(const QHostAddress &address)
        : m_address(address)
    {
    }
    ~AdvancedFunctionsSim() override { stop(); }

    // Two addresses of one random 127.x.y.0/24, so that test programs running at the same
    // time do not meet on port 5000: .1 for the program, .2 for the device.
    static std::pair<QHostAddress, QHostAddress> loopbackPair()
    {
        const quint32 net = 0x7F000000u | (QRandomGenerator::global()->bounded(1u, 255u) << 16)
                            | (QRandomGenerator::global()->bounded(1u, 255u) << 8);
        return {QHostAddress(net | 1u), QHostAddress(net | 2u)};
    }

    // Starts the thread; false when the port could not be bound.
    bool begin()
    {
        start();
        while (!m_ready.load())
            QThread::msleep(5);
        return m_bound.load();
    }
    void stop()
    {
        m_stop = true;
        wait();
    }

    void setStatus(const QByteArray &bits) { QMutexLocker l(&m_mutex); m_status = bits; }
    void setErrors(const QList<quint32> &counts) { QMutexLocker l(&m_mutex); m_errors = counts; }
    void setSilent(bool silent) { m_silent = silent; }
    bool transparent() const { return m_transparent.load(); }
    QList<Received> received() const { QMutexLocker l(&m_mutex); return m_received; }
    QByteArray status() const { QMutexLocker l(&m_mutex); return m_status; }

protected:
    void run() override
    {
        QUdpSocket socket;
        m_bound = socket.bind(m_address, 5000);
        m_ready = true;
        if (!m_bound)
            return;
        while (!m_stop.load()) {
            if (!socket.waitForReadyRead(20))
                continue;
            while (socket.hasPendingDatagrams()) {
                QByteArray bytes(int(socket.pendingDatagramSize()), '\0');
                QHostAddress from;
                quint16 port = 0;
                socket.readDatagram(bytes.data(), bytes.size(), &from, &port);
                const QByteArray answer = handle(bytes, from, port);
                if (!answer.isEmpty() && !m_silent.load())
                    socket.writeDatagram(answer, from, port);
            }
        }
    }

private:
    QByteArray handle(const QByteArray &bytes, const QHostAddress &from, quint16 port)
    {
        QMutexLocker l(&m_mutex);
        m_received.append({bytes, from, port});
        if (bytes.isEmpty())
            return {};
        switch (quint8(bytes.at(0))) {
        case 0xB0:
            return QByteArray(1, char(0xB0)) + m_status;
        case 0xB1:
            m_status = bytes.mid(1, 128);
            return {};
        case 0xB2: {
            QByteArray a(1, char(0xB2));
            for (quint32 c : m_errors) {
                for (int i = 0; i < 4; ++i)
                    a.append(char((c >> (8 * i)) & 0xFF));
            }
            return a;
        }
        case 0xB3:
            m_transparent = bytes.size() > 1 && bytes.at(1) == 1;
            return {};
        case 0xB4: {
            QByteArray a(2, '\0');
            a[0] = char(0xB4);
            a[1] = char(m_transparent.load() ? 1 : 0);
            return a;
        }
        default:
            return {};
        }
    }

    QHostAddress m_address;
    std::atomic<bool> m_stop{false}, m_ready{false}, m_bound{false}, m_silent{false}, m_transparent{false};
    mutable QMutex m_mutex;
    QByteArray m_status;
    QList<quint32> m_errors;
    QList<Received> m_received;
};
