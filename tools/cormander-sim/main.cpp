// cormander-sim: simulated M-Bus gateway (analyzer mode, UDP) and meter line (pseudo-terminal).
//
//   cormander-sim [--bind 127.x.y.z] [--port N] [--pty] [--meter FILE]... [--fault MODE]
//
// Meters come from telegram files: one long frame per line in hex; a meter with several lines
// answers them in turn (end them with 1F for a multi-telegram meter). Fault modes of the gateway:
//   silent     never answers
//   wrong      answers the text commands with other texts
//   oversize   sends every answer as a 3000-byte datagram
//   other-port sends every answer from another port
//   noise      sends a 3000-byte datagram and a datagram from another port before every answer
// The program prints "UDP addr:port", "PTY path" and "READY", then one line per frame:
// "RX hex" (received) and "TX hex" (answered).
#include <QCoreApplication>
#include <QFile>
#include <QHostAddress>
#include <QSocketNotifier>
#include <QTextStream>
#include <QUdpSocket>

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <termios.h>
#include <unistd.h>

#include "core/mbus/MBusFrames.h"
#include "core/mbus/MBusSimBus.h"
#include "core/mbus/MBusTransport.h"

namespace {

QTextStream &out()
{
    static QTextStream s(stdout);
    return s;
}

void logFrame(const char *what, const QByteArray &bytes)
{
    out() << what << ' ' << bytes.toHex().toUpper() << Qt::endl;
}

int usage(const QString &why)
{
    QTextStream(stderr) << why << "\nusage: cormander-sim [--bind 127.x.y.z] [--port N] [--pty] "
                        << "[--meter FILE]... [--fault silent|wrong|oversize|other-port|noise]\n";
    return 2;
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    QStringList args = app.arguments();
    args.removeFirst();

    QHostAddress bindAddress(QHostAddress::LocalHost);
    quint16 port = MBusFrames::GatewayPort;
    bool pty = false;
    QString fault;
    MBusSimBus bus;
    for (int i = 0; i < args.size(); ++i) {
        const QString a = args.at(i);
        auto value = [&]() -> QString { return i + 1 < args.size() ? args.at(++i) : QString(); };
        if (a == QLatin1String("--bind")) {
            bindAddress = QHostAddress(value());
        } else if (a == QLatin1String("--port")) {
            bool ok = false;
            port = quint16(value().toUInt(&ok));
            if (!ok)
                return usage(QStringLiteral("bad port"));
        } else if (a == QLatin1String("--pty")) {
            pty = true;
        } else if (a == QLatin1String("--meter")) {
            const QString path = value();
            QFile f(path);
            if (!f.open(QIODevice::ReadOnly))
                return usage(QStringLiteral("cannot read ") + path);
            QString error;
            const auto meter = MBusSimBus::meterFromText(f.read(1 << 20), &error);
            if (!meter)
                return usage(path + QStringLiteral(": ") + error);
            bus.addMeter(*meter);
        } else if (a == QLatin1String("--fault")) {
            fault = value();
            static const QStringList modes{"silent", "wrong", "oversize", "other-port", "noise"};
            if (!modes.contains(fault))
                return usage(QStringLiteral("unknown fault mode ") + fault);
        } else {
            return usage(QStringLiteral("unknown argument ") + a);
        }
    }
    // Outside traffic never reaches the simulator.
    if (bindAddress.isNull() || !bindAddress.isLoopback())
        return usage(QStringLiteral("--bind must be a loopback address"));

    MBusSimGateway gateway(&bus);
    QUdpSocket socket;
    QUdpSocket otherSocket;
    if (!socket.bind(bindAddress, port) || !otherSocket.bind(bindAddress, 0)) {
        QTextStream(stderr) << "cannot bind " << bindAddress.toString() << ":" << port << ": " << socket.errorString()
                            << "\n";
        return 1;
    }
    out() << "UDP " << bindAddress.toString() << ":" << socket.localPort() << Qt::endl;

    QObject::connect(&socket, &QUdpSocket::readyRead, [&] {
        while (socket.hasPendingDatagrams()) {
            QByteArray data(int(qMax<qint64>(0, socket.pendingDatagramSize())), Qt::Uninitialized);
            QHostAddress from;
            quint16 fromPort = 0;
            const qint64 n = socket.readDatagram(data.data(), data.size(), &from, &fromPort);
            if (n < 0 || !from.isLoopback())
                continue;
            data.truncate(int(n));
            logFrame("RX", data);
            if (fault == QLatin1String("silent"))
                continue;
            std::optional<QByteArray> reply = gateway.handle(data);
            if (!reply)
                continue;
            if (fault == QLatin1String("wrong") && data.startsWith("Tornav_"))
                reply = QByteArrayLiteral("\n\rError!\n\r");
            if (fault == QLatin1String("oversize")) {
                QByteArray big = *reply;
                big.append(QByteArray(3000 - int(big.size() % 3000), '\0'));
                socket.writeDatagram(big.left(3000), from, fromPort);
                logFrame("TX", big.left(16));
                continue;
            }
            if (fault == QLatin1String("other-port")) {
                otherSocket.writeDatagram(*reply, from, fromPort);
                logFrame("TX", *reply);
                continue;
            }
            if (fault == QLatin1String("noise")) {
                socket.writeDatagram(QByteArray(3000, char(0xE5)), from, fromPort);
                otherSocket.writeDatagram(QByteArray(1, char(0xE5)), from, fromPort);
            }
            socket.writeDatagram(*reply, from, fromPort);
            logFrame("TX", *reply);
        }
    });

    // The same meters on a pseudo-terminal: the master side is the bus, the slave the port.
    int master = -1;
    int slaveKeep = -1;
    std::unique_ptr<QSocketNotifier> notifier;
    MBusFrameAssembler assembler(20);
    QElapsedTimer clock;
    clock.start();
    if (pty) {
        master = posix_openpt(O_RDWR | O_NOCTTY);
        if (master < 0 || grantpt(master) != 0 || unlockpt(master) != 0) {
            QTextStream(stderr) << "cannot create a pseudo-terminal\n";
            return 1;
        }
        const char *name = ptsname(master);
        if (!name) {
            QTextStream(stderr) << "cannot name the pseudo-terminal\n";
            return 1;
        }
        const QString slaveName = QString::fromLocal8Bit(name);
        // Kept open so that the master never sees a hang-up between two users of the port.
        slaveKeep = ::open(name, O_RDWR | O_NOCTTY);
        if (slaveKeep >= 0) {
            termios t{};
            if (tcgetattr(slaveKeep, &t) == 0) {
                cfmakeraw(&t);
                tcsetattr(slaveKeep, TCSANOW, &t);
            }
        }
        ::fcntl(master, F_SETFL, ::fcntl(master, F_GETFL) | O_NONBLOCK);
        out() << "PTY " << slaveName << Qt::endl;
        notifier = std::make_unique<QSocketNotifier>(master, QSocketNotifier::Read);
        QObject::connect(notifier.get(), &QSocketNotifier::activated, [&] {
            char buffer[4096];
            const ssize_t n = ::read(master, buffer, sizeof buffer);
            if (n <= 0)
                return;
            QList<QByteArray> frames;
            assembler.add(QByteArray(buffer, int(n)), clock.elapsed(), frames);
            for (const QByteArray &f : frames) {
                logFrame("RX", f);
                const MBusSimBus::Reply r = bus.answer(f);
                if (r.outcome == MBusSimBus::Silent)
                    continue;
                logFrame("TX", r.bytes);
                const char *p = r.bytes.constData();
                qsizetype left = r.bytes.size();
                while (left > 0) {
                    const ssize_t w = ::write(master, p, size_t(left));
                    if (w < 0 && errno == EAGAIN) {
                        usleep(1000);
                        continue;
                    }
                    if (w <= 0)
                        break;
                    p += w;
                    left -= w;
                }
            }
        });
    }
    out() << "READY" << Qt::endl;
    const int rc = app.exec();
    if (master >= 0)
        ::close(master);
    if (slaveKeep >= 0)
        ::close(slaveKeep);
    return rc;
}
