/*
 * Sends ICMP echo requests and reports matching echo replies through the replied signal. open
 * picks a socket kind, and a QSocketNotifier on that descriptor calls readPending whenever data is
 * waiting. readPending drains the socket and emits one signal per valid reply. The socket kind
 * decides the parsing: a raw socket delivers the IP header and every ICMP message on the host, so
 * replies are filtered by the identifier chosen at construction, while a datagram socket hands
 * over only the ICMP part. close, which the destructor also calls, releases the notifier and the
 * descriptor, and open may then be called again.
 */
#include "core/update/IcmpEcho.h"

#include <QCoreApplication>
#include <QRandomGenerator>
#include <QSocketNotifier>

#ifdef Q_OS_UNIX
#include <arpa/inet.h>
#include <cerrno>
#include <cstring>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>
#endif

namespace {

constexpr int kHeaderSize = 8;          // type, code, checksum, identifier, sequence
constexpr int kMaxDatagram = 2048;      // every received length is bounded by this buffer
constexpr quint8 kEchoReply = 0;
constexpr quint8 kEchoRequest = 8;

// The ones'-complement sum of the packet as big-endian 16-bit words, where an odd last byte counts
// as the high byte of a final word. Carries are folded back in until the sum fits 16 bits, and the
// result is inverted. It is computed while the checksum field is still zero.
quint16 checksum(const QByteArray &bytes)
{
    quint32 sum = 0;
    const int n = bytes.size();
    for (int i = 0; i + 1 < n; i += 2)
        sum += (static_cast<quint8>(bytes[i]) << 8) | static_cast<quint8>(bytes[i + 1]);
    if (n % 2)
        sum += static_cast<quint8>(bytes[n - 1]) << 8;
    while (sum >> 16)
        sum = (sum & 0xFFFF) + (sum >> 16);
    return static_cast<quint16>(~sum);
}

#ifdef Q_OS_UNIX
QString systemError(int code)
{
    return QString::fromLocal8Bit(std::strerror(code));
}
#endif

} // namespace

// The identifier is drawn from 1..0xFFFE, because the upper bound is exclusive, so it is never
// zero.
IcmpEcho::IcmpEcho(QObject *parent)
    : QObject(parent)
    , m_identifier(static_cast<quint16>(QRandomGenerator::global()->bounded(1, 0xFFFF)))
{
}

IcmpEcho::~IcmpEcho()
{
    close();
}

void IcmpEcho::close()
{
    delete m_notifier;
    m_notifier = nullptr;
#ifdef Q_OS_UNIX
    if (m_fd >= 0)
        ::close(m_fd);
#endif
    m_fd = -1;
    m_kind = SocketKind::None;
}

bool IcmpEcho::open(Prefer prefer)
{
    // An open socket is kept as it is, even when prefer asks for another kind.
    if (m_fd >= 0)
        return true;
#ifdef Q_OS_UNIX
    int datagramError = 0;
    int rawError = 0;
    // The datagram socket is tried first unless RawOnly is asked. A raw socket is tried only when
    // no datagram socket was opened and DatagramOnly was not asked. Both are non-blocking, which
    // readPending relies on.
    if (prefer != Prefer::RawOnly) {
        m_fd = ::socket(AF_INET, SOCK_DGRAM | SOCK_NONBLOCK | SOCK_CLOEXEC, IPPROTO_ICMP);
        if (m_fd >= 0)
            m_kind = SocketKind::Datagram;
        else
            datagramError = errno;
    }
    if (m_fd < 0 && prefer != Prefer::DatagramOnly) {
        m_fd = ::socket(AF_INET, SOCK_RAW | SOCK_NONBLOCK | SOCK_CLOEXEC, IPPROTO_ICMP);
        if (m_fd >= 0)
            m_kind = SocketKind::Raw;
        else
            rawError = errno;
    }
    if (m_fd < 0) {
        // A permission refusal from either attempt gets the explanatory message. Otherwise the
        // datagram attempt's error is reported when there was one, else the raw attempt's.
        if (datagramError == EACCES || datagramError == EPERM || rawError == EPERM || rawError == EACCES) {
            m_error = QStringLiteral(
                "This user may not send ICMP echo requests: the kernel setting net.ipv4.ping_group_range "
                "does not include the user's group, and raw sockets need the CAP_NET_RAW capability. "
                "Widen net.ipv4.ping_group_range (for example with sysctl) to test the connection.");
        } else {
            m_error = QStringLiteral("The ICMP socket could not be opened: %1")
                          .arg(systemError(datagramError ? datagramError : rawError));
        }
        m_kind = SocketKind::None;
        return false;
    }
    // The notifier, owned by this object, fires when the descriptor becomes readable.
    m_notifier = new QSocketNotifier(m_fd, QSocketNotifier::Read, this);
    connect(m_notifier, &QSocketNotifier::activated, this, &IcmpEcho::readPending);
    m_error.clear();
    return true;
#else
    Q_UNUSED(prefer);
    m_error = QStringLiteral("ICMP echo is not available on this platform.");
    return false;
#endif
}

bool IcmpEcho::send(quint32 target, quint16 sequence, const QByteArray &payload)
{
#ifdef Q_OS_UNIX
    if (m_fd < 0) {
        m_error = QStringLiteral("The ICMP socket is not open.");
        return false;
    }
    // Header fields are written big-endian: type 8, code 0, a checksum placeholder, the
    // identifier, the sequence, and then the payload.
    QByteArray packet(kHeaderSize, '\0');
    packet[0] = static_cast<char>(kEchoRequest);
    // A datagram socket puts its own identifier in place of this one.
    packet[4] = static_cast<char>(m_identifier >> 8);
    packet[5] = static_cast<char>(m_identifier & 0xFF);
    packet[6] = static_cast<char>(sequence >> 8);
    packet[7] = static_cast<char>(sequence & 0xFF);
    packet += payload;
    const quint16 sum = checksum(packet);
    packet[2] = static_cast<char>(sum >> 8);
    packet[3] = static_cast<char>(sum & 0xFF);

    sockaddr_in to{};
    to.sin_family = AF_INET;
    to.sin_addr.s_addr = htonl(target);
    const ssize_t sent = ::sendto(m_fd, packet.constData(), static_cast<size_t>(packet.size()), 0,
                                  reinterpret_cast<const sockaddr *>(&to), sizeof to);
    if (sent != packet.size()) {
        m_error = sent < 0 ? systemError(errno) : QStringLiteral("the request was cut short");
        return false;
    }
    return true;
#else
    Q_UNUSED(target);
    Q_UNUSED(sequence);
    Q_UNUSED(payload);
    return false;
#endif
}

void IcmpEcho::readPending()
{
#ifdef Q_OS_UNIX
    char buffer[kMaxDatagram];
    for (;;) {
        sockaddr_in from{};
        socklen_t fromLength = sizeof from;
        // The socket is non-blocking, so the loop reads every waiting datagram and ends when
        // recvfrom fails.
        const ssize_t n = ::recvfrom(m_fd, buffer, sizeof buffer, 0, reinterpret_cast<sockaddr *>(&from), &fromLength);
        if (n < 0)
            return;   // nothing more to read (or an error report we do not use)
        if (fromLength < static_cast<socklen_t>(sizeof from) || from.sin_family != AF_INET)
            continue;
        const quint8 *p = reinterpret_cast<const quint8 *>(buffer);
        qsizetype length = n;
        if (m_kind == SocketKind::Raw) {
            // A raw socket delivers the IP header first, and every ICMP message of the host.
            if (length < 20)
                continue;
            // The low four bits of the first byte give the IP header length in 32-bit words, so
            // 0x45 means 20 bytes.
            const int ipHeader = (p[0] & 0x0F) * 4;
            if (ipHeader < 20 || ipHeader + kHeaderSize > length)
                continue;
            p += ipHeader;
            length -= ipHeader;
        }
        // Only echo replies with code 0 pass; every other ICMP type is skipped.
        if (length < kHeaderSize || p[0] != kEchoReply || p[1] != 0)
            continue;
        const quint16 identifier = static_cast<quint16>((p[4] << 8) | p[5]);
        if (m_kind == SocketKind::Raw && identifier != m_identifier)
            continue;
        const quint16 sequence = static_cast<quint16>((p[6] << 8) | p[7]);
        const QByteArray data(reinterpret_cast<const char *>(p + kHeaderSize), length - kHeaderSize);
        emit replied(ntohl(from.sin_addr.s_addr), sequence, data);
        // A receiver of replied may have closed the socket, and reading on would use a closed
        // descriptor.
        if (m_fd < 0)
            return;   // closed by a receiver
    }
#endif
}
