/*
 * Carries telegrams between the scan engine and the bus, over UDP to a gateway or over a serial
 * line. The UDP transport binds an ephemeral local port, sends each frame as one datagram to the
 * gateway's address and port, and its poll drains every pending datagram but keeps only those from
 * that address and port and no longer than MaxAnswer. The serial transport configures the port on
 * open and hands each chunk its poll reads, stamped by a timer started at open, to an
 * MBusFrameAssembler. The assembler cuts the byte stream into answers by frame length or by an
 * inter-character pause. Both send and poll do nothing until open has succeeded.
 */
#include "core/mbus/MBusTransport.h"

#include <QSerialPort>
#include <QUdpSocket>
#include <QVariant>

#include "core/mbus/MBusFrames.h"

// --- UDP ---

MBusUdpTransport::MBusUdpTransport(const QHostAddress &gateway, quint16 port) : m_gateway(gateway), m_port(port) {}

MBusUdpTransport::~MBusUdpTransport() = default;

bool MBusUdpTransport::open(QString *error)
{
    m_socket = std::make_unique<QUdpSocket>();
    // A loopback gateway is reached from the loopback address, any other from any IPv4 interface;
    // port 0 lets the system choose the local port.
    const QHostAddress local = m_gateway.isLoopback() ? QHostAddress(QHostAddress::LocalHost)
                                                      : QHostAddress(QHostAddress::AnyIPv4);
    // A null or non-IPv4 gateway fails before bind is tried, because the condition stops at the
    // first true test.
    if (m_gateway.isNull() || m_gateway.protocol() != QAbstractSocket::IPv4Protocol || !m_socket->bind(local, 0)) {
        if (error)
            *error = m_gateway.isNull() ? QStringLiteral("Not an IPv4 address") : m_socket->errorString();
        // Dropping the socket makes later send and poll calls do nothing.
        m_socket.reset();
        return false;
    }
    m_socket->setSocketOption(QAbstractSocket::ReceiveBufferSizeSocketOption, QVariant(8192));
    return true;
}

void MBusUdpTransport::close()
{
    if (m_socket)
        m_socket->close();
    m_socket.reset();
}

bool MBusUdpTransport::send(const QByteArray &frame)
{
    // A partial write counts as a failure, as does a missing socket.
    return m_socket && m_socket->writeDatagram(frame, m_gateway, m_port) == frame.size();
}

void MBusUdpTransport::poll(QList<QByteArray> &answers)
{
    if (!m_socket)
        return;
    while (m_socket->hasPendingDatagrams()) {
        const qint64 size = m_socket->pendingDatagramSize();
        // The size is clamped to 0..65536; readDatagram discards whatever part of a datagram does
        // not fit the buffer.
        QByteArray data(int(qBound(qint64(0), size, qint64(65536))), Qt::Uninitialized);
        QHostAddress from;
        quint16 port = 0;
        const qint64 n = m_socket->readDatagram(data.data(), data.size(), &from, &port);
        if (n < 0)
            break;
        // Only the gateway's own port answers; anything else, or too long, is not an answer.
        if (n > MBusFrames::MaxAnswer || port != m_port || !from.isEqual(m_gateway, QHostAddress::TolerantConversion))
            continue;
        data.truncate(int(n));
        answers.append(data);
    }
}

// --- frame assembly on a serial line ---

int MBusFrameAssembler::gapFor(int baud)
{
    // Three character times plus half of one, at 11 bits per character, with a floor of 20 ms. At
    // 2400 baud: 33000/2400 = 13 and 11000/4800 = 2, so 15, raised to 20. At 300 baud: 110 + 18 =
    // 128 ms.
    return qMax(20, 3 * 11 * 1000 / qMax(1, baud) + 11 * 1000 / qMax(1, 2 * baud));
}

int MBusFrameAssembler::completeLength() const
{
    // Called only right after a byte is appended, so m_pending is never empty here.
    const auto b0 = quint8(m_pending.at(0));
    if (b0 == 0xE5)
        return 1;
    if (b0 == 0x10)
        return 5;
    // A long frame is 68 L L 68, then L bytes, checksum and 16, so L + 6 bytes in all: L = 0x1F
    // gives 37.
    if (b0 == 0x68 && m_pending.size() >= 4 && m_pending.at(1) == m_pending.at(2) && quint8(m_pending.at(3)) == 0x68)
        return quint8(m_pending.at(1)) + 6;
    // 0 while fewer than four bytes of a long frame are in, when the two L bytes differ, or for
    // any other start byte; only the pause or the MaxAnswer cap then ends the answer.
    return 0;
}

void MBusFrameAssembler::add(const QByteArray &bytes, qint64 nowMs, QList<QByteArray> &answers)
{
    // A pause before these bytes first closes the earlier partial answer, so new bytes never join
    // it.
    if (!m_pending.isEmpty() && nowMs - m_last > m_gapMs)
        idle(nowMs, answers);
    for (char c : bytes) {
        m_pending.append(c);
        const int want = completeLength();
        // The size cap ends an answer even when its length is unknown or larger.
        if ((want > 0 && m_pending.size() >= want) || m_pending.size() >= MBusFrames::MaxAnswer) {
            answers.append(m_pending);
            m_pending.clear();
        }
    }
    // The pause is measured from the last chunk received.
    m_last = nowMs;
}

void MBusFrameAssembler::idle(qint64 nowMs, QList<QByteArray> &answers)
{
    if (!m_pending.isEmpty() && nowMs - m_last > m_gapMs) {
        answers.append(m_pending);
        m_pending.clear();
    }
}

// --- serial ---

MBusSerialTransport::MBusSerialTransport(const QString &device, int baud, int parity)
    : m_device(device), m_baud(baud), m_parity(parity), m_assembler(MBusFrameAssembler::gapFor(baud))
{
}

MBusSerialTransport::~MBusSerialTransport() = default;

bool MBusSerialTransport::open(QString *error)
{
    m_port = std::make_unique<QSerialPort>();
    m_port->setPortName(m_device);
    m_port->setReadBufferSize(4096);
    if (!m_port->open(QIODevice::ReadWrite)) {
        if (error)
            *error = m_port->errorString();
        m_port.reset();
        return false;
    }
    // Line settings are applied only after the port is open.
    m_port->setBaudRate(m_baud);
    m_port->setDataBits(QSerialPort::Data8);
    m_port->setStopBits(QSerialPort::OneStop);
    m_port->setFlowControl(QSerialPort::NoFlowControl);
    m_port->setParity(m_parity == 1 ? QSerialPort::EvenParity
                      : m_parity == 2 ? QSerialPort::OddParity
                                      : QSerialPort::NoParity);
    // The clock restarts and leftover bytes from an earlier session are discarded.
    m_clock.start();
    m_assembler.clear();
    return true;
}

void MBusSerialTransport::close()
{
    if (m_port)
        m_port->close();
    m_port.reset();
}

bool MBusSerialTransport::send(const QByteArray &frame)
{
    if (!m_port)
        return false;
    const bool ok = m_port->write(frame) == frame.size();
    // Waits up to 1 s for the bytes to leave; the result depends only on the write.
    m_port->waitForBytesWritten(1000);
    return ok;
}

void MBusSerialTransport::poll(QList<QByteArray> &answers)
{
    if (!m_port)
        return;
    // Blocks for at most 1 ms, keeping each worker step short.
    m_port->waitForReadyRead(1);
    const QByteArray bytes = m_port->readAll();
    if (!bytes.isEmpty())
        m_assembler.add(bytes, m_clock.elapsed(), answers);
    // Runs even when nothing was read, so an answer whose pause has passed completes without
    // further bytes.
    m_assembler.idle(m_clock.elapsed(), answers);
}
