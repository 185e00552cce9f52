/*
 * Starts the cormander-sim tool as a child process on a random loopback address and reads its
 * standard output. start must be called first: it writes each meter's telegrams into a hex file in
 * the temporary folder, waits until the tool prints READY, and keeps the pseudo-terminal path from
 * its "PTY " line. received parses all output gathered so far into the frames the tool logged as
 * received. The destructor kills a process that is still running.
 */
#pragma once
#include <QByteArray>
#include <QList>
#include <QProcess>
#include <QRandomGenerator>
#include <QStringList>
#include <QTemporaryDir>

#include "core/mbus/MBusSimBus.h"
#include "support/TestSupport.h"

// The simulator on a loopback address of its own, so that parallel runs do not meet.
class MbusSimulator {
public:
    ~MbusSimulator()
    {
        if (m_process.state() != QProcess::NotRunning) {
            m_process.kill();
            m_process.waitForFinished(5000);
        }
    }
    bool start(const QList<MBusSimBus::Meter> &meters, const QStringList &extra = {})
    {
        QStringList args;
        for (int i = 0; i < meters.size(); ++i) {
            QByteArray text;
            for (const QByteArray &t : meters.at(i).telegrams)
                text += t.toHex(' ') + '\n';
            const QString path = m_dir.filePath(QStringLiteral("meter%1.hex").arg(i));
            if (!TestSupport::writeFile(path, text))
                return false;
            args << "--meter" << path;
        }
        auto *rng = QRandomGenerator::global();
        // Octets come from 1..254, 0..254 and 2..254.
        m_address = QStringLiteral("127.%1.%2.%3").arg(rng->bounded(1, 255)).arg(rng->bounded(0, 255)).arg(rng->bounded(2, 255));
        args << "--bind" << m_address << "--pty" << extra;
        m_process.start(TestSupport::binDir() + QStringLiteral("/tools/cormander-sim/cormander-sim"), args);
        if (!m_process.waitForStarted(10000))
            return false;
        // Output arrives in pieces, so it is gathered until READY appears; start fails if no
        // output arrives for 10 s.
        while (!m_output.contains("READY\n")) {
            if (!m_process.waitForReadyRead(10000))
                return false;
            m_output += m_process.readAllStandardOutput();
        }
        // --pty is always passed, so the "PTY " line comes before READY; "PTY /dev/pts/7\n" yields
        // "/dev/pts/7".
        const int p = int(m_output.indexOf("PTY "));
        m_pty = QString::fromLocal8Bit(m_output.mid(p + 4, m_output.indexOf('\n', p) - p - 4));
        return true;
    }
    QString address() const { return m_address; }
    QString pty() const { return m_pty; }
    // Frames the simulator received, in order.
    QList<QByteArray> received()
    {
        // Waits up to 200 ms so lines just printed are included; the whole output is reparsed each
        // call, so the list always starts at the first frame.
        m_process.waitForReadyRead(200);
        m_output += m_process.readAllStandardOutput();
        QList<QByteArray> list;
        for (const QByteArray &line : m_output.split('\n'))
            if (line.startsWith("RX "))
                list.append(QByteArray::fromHex(line.mid(3)));
        return list;
    }

private:
    QTemporaryDir m_dir;
    QProcess m_process;
    QByteArray m_output;
    QString m_address;
    QString m_pty;
};
