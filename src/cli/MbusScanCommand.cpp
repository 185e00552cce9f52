/*
 * Implements "mbus-scan": validates the connection and scan options, runs a TMBusScanDecode scan
 * on its own thread while the main thread polls it, then reports the meters found and can save
 * them. Progress reports reach this thread through a queued connection and are printed as the
 * polling loop processes events. SIGINT and SIGTERM set a flag that the loop turns into
 * Abort_Scan, so an interrupted scan still ends through the engine. Results go to stdout as text
 * or JSON and can be written to a CSV file. Unless the scan was aborted, they can also be added to
 * a project's M-Bus network or replace it.
 */
#include <QCoreApplication>
#include <QHostAddress>
#include <QJsonArray>
#include <QThread>

#include <atomic>
#include <csignal>

#include "CliCommand.h"
#include "MbusText.h"
#include "core/mbus/MBusDecoder.h"
#include "core/mbus/MBusScanSave.h"
#include "core/mbus/TMBusScanDecode.h"
#include "core/project/MBusProject.h"
#include "core/shell/AtomicFile.h"
#include "core/shell/IntegerRule.h"

namespace {

// Set by the signal handler and read by the polling loop. It is atomic because the handler may run
// at any point of that loop.
std::atomic<bool> s_interrupted{false};

extern "C" void onInterrupt(int)
{
    // The handler only sets the flag, and the polling loop acts on it.
    s_interrupted = true;
}

// Ctrl+C aborts the scan the way the window's Abort does, so that the gateway is switched
// out of analyzer mode before the program ends.
class InterruptGuard {
public:
    // Clears any flag left from before, then installs the handler for SIGINT and SIGTERM and keeps
    // the previous actions for the destructor.
    InterruptGuard()
    {
        s_interrupted = false;
        struct sigaction sa {};
        sa.sa_handler = onInterrupt;
        sigemptyset(&sa.sa_mask);
        sigaction(SIGINT, &sa, &m_oldInt);
        sigaction(SIGTERM, &sa, &m_oldTerm);
    }
    ~InterruptGuard()
    {
        // Restores the previous actions, so once run returns, Ctrl+C behaves as it did before the
        // scan.
        sigaction(SIGINT, &m_oldInt, nullptr);
        sigaction(SIGTERM, &m_oldTerm, nullptr);
    }

private:
    struct sigaction m_oldInt {};
    struct sigaction m_oldTerm {};
};

class MbusScanCommand : public CliCommand {
public:
    QString name() const override { return QStringLiteral("mbus-scan"); }
    QString usage() const override
    {
        return QStringLiteral("mbus-scan (--udp IP | --serial DEVICE) [--secondary] [--baud N] "
                              "[--parity none|even|odd] [--cut-after N] [--snd-nke] [--app-reset] [--remote] [--from A] [--to B] "
                              "[--save PROJECT] [--add] [--replace] [--csv FILE] [--json]");
    }
    QString summary() const override { return QStringLiteral("find and read the meters on an M-Bus line"); }

    int run(CliContext &c) override
    {
        const bool json = c.takeFlag(QStringLiteral("--json"));
        const bool secondary = c.takeFlag(QStringLiteral("--secondary"));
        const bool sndNke = c.takeFlag(QStringLiteral("--snd-nke"));
        const bool appReset = c.takeFlag(QStringLiteral("--app-reset"));
        const bool remote = c.takeFlag(QStringLiteral("--remote"));
        const bool add = c.takeFlag(QStringLiteral("--add"));
        const bool replace = c.takeFlag(QStringLiteral("--replace"));
        bool fromGiven = false, toGiven = false, saveGiven = false, csvGiven = false;
        const QString fromText = c.takeOption(QStringLiteral("--from"), &fromGiven);
        const QString toText = c.takeOption(QStringLiteral("--to"), &toGiven);
        const QString saveProject = c.takeOption(QStringLiteral("--save"), &saveGiven);
        const QString csvPath = c.takeOption(QStringLiteral("--csv"), &csvGiven);
        bool udpGiven = false, serialGiven = false, baudGiven = false, parityGiven = false, cutGiven = false;
        const QString ip = c.takeOption(QStringLiteral("--udp"), &udpGiven);
        const QString device = c.takeOption(QStringLiteral("--serial"), &serialGiven);
        const QString baudText = c.takeOption(QStringLiteral("--baud"), &baudGiven);
        const QString parityText = c.takeOption(QStringLiteral("--parity"), &parityGiven);
        const QString cutText = c.takeOption(QStringLiteral("--cut-after"), &cutGiven);
        // Exactly one of --udp and --serial must be given. --save needs exactly one of --add and
        // --replace, and either of those without --save is a usage error.
        if (!c.args.isEmpty() || udpGiven == serialGiven || (saveGiven && add == replace) || (!saveGiven && (add || replace)))
            return usageError(c);
        // Addresses that do not parse become -1. A bad --from fails first < 0, and a bad --to
        // fails first > last: --to x with the default --from 0 gives 0 > -1.
        const int first = fromGiven ? IntegerRule::toInt32(fromText, -1) : 0;
        const int last = toGiven ? IntegerRule::toInt32(toText, -1) : 250;
        if (first < 0 || last > 250 || first > last) {
            *c.err << "--from and --to must be addresses 0..250, --from not above --to" << Qt::endl;
            return ExitUsage;
        }
        QString saveFolder;
        if (saveGiven) {
            // projectFolder prints its own message when the project is not found, so only the exit
            // code is returned here.
            saveFolder = c.projectFolder(saveProject);
            if (saveFolder.isEmpty())
                return ExitRefused;
        }

        QHostAddress gateway;
        if (udpGiven && (!gateway.setAddress(ip) || gateway.protocol() != QAbstractSocket::IPv4Protocol)) {
            *c.err << "Not an IPv4 address: " << ip << Qt::endl;
            return ExitUsage;
        }
        if (serialGiven && device.isEmpty())
            return usageError(c);
        const int baud = baudGiven ? IntegerRule::toInt32(baudText, -1) : 2400;
        if (baud < 300 || baud > 115200) {
            *c.err << "Baud rate must be between 300 and 115200: " << baudText << Qt::endl;
            return ExitUsage;
        }
        // The value is an index into names: 0 none, 1 even (the default), 2 odd. The match ignores
        // case, so "ODD" gives 2.
        int parity = 1;
        if (parityGiven) {
            static const QStringList names{QStringLiteral("none"), QStringLiteral("even"), QStringLiteral("odd")};
            parity = int(names.indexOf(parityText.toLower()));
            if (parity < 0)
                return usageError(c);
        }
        // 0 by default; the value goes to Start_Scan unchanged and is raised to at least 1 only
        // for the save options.
        const int cutAfter = cutGiven ? IntegerRule::toInt32(cutText, -1) : 0;
        if (cutAfter < 0 || cutAfter > 250) {
            *c.err << "--cut-after must be between 0 and 250: " << cutText << Qt::endl;
            return ExitUsage;
        }

        // A faster clock for trials against the simulator (1 = wall time).
        const int speedUp = qBound(1, IntegerRule::toInt32(qEnvironmentVariable("CORMANDER_MBUS_TIME_SCALE"), 1), 1000);
        TMBusScanDecode engine(std::make_shared<MBusRealClock>(speedUp));
        // With --json, progress goes to stderr so that stdout carries only the JSON object.
        QTextStream &progress = json ? *c.err : *c.out;
        QObject receiver;
        // The connection is queued, so the lambda runs on this thread inside processEvents below,
        // whichever thread emits the report. Only address reports are printed.
        QObject::connect(&engine, &TMBusScanDecode::scanReport, &receiver,
                         [&](int kind, int value, int found, int scanType) {
                             if (kind != TMBusScanDecode::ReportAddress)
                                 return;
                             if (scanType == TMBusScanDecode::saPrimaryAddress)
                                 progress << "primary " << value;
                             else
                                 progress << "secondary " << MBusDecoder::secondaryText(quint32(value));
                             progress << (found ? ": found" : ": not found") << Qt::endl;
                         },
                         Qt::QueuedConnection);

        // Installed before the scan starts and removed when run returns, on every path out.
        InterruptGuard guard;
        engine.setPrimaryRange(first, last);
        engine.startThread();
        engine.setGate(true);
        const bool started = engine.Start_Scan(
            secondary ? TMBusScanDecode::saSecondaryAddress : TMBusScanDecode::saPrimaryAddress,
            udpGiven ? TMBusScanDecode::shEthernet : TMBusScanDecode::shSerial, nullptr, remote, 0, false, cutAfter,
            sndNke, appReset, parity, baud, udpGiven ? gateway.toString() : device);
        if (!started) {
            *c.err << "The scan could not start." << Qt::endl;
            return ExitRefused;
        }
        bool aborted = false;
        // Polls about every 20 ms. A pending interrupt is consumed once and turned into
        // Abort_Scan, then queued reports are delivered and the thread sleeps.
        while (engine.inScan()) {
            if (s_interrupted.exchange(false)) {
                engine.Abort_Scan();
                aborted = true;
            }
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
            QThread::msleep(20);
        }
        engine.stopThread();
        // Delivers reports that were queued after the last pass of the loop.
        QCoreApplication::processEvents();  // the last reports

        const int result = engine.result();
        // A port that cannot be opened ends the command before any meters are printed.
        if (result == TMBusScanDecode::ResultNoPort) {
            *c.err << "Cannot open " << (udpGiven ? ip : device) << ": " << engine.portError() << Qt::endl;
            return ExitRefused;
        }
        const QList<TSlave_MBus> meters = engine.foundMeters();
        // Meters are printed even when the analyzer was not found or the scan was aborted; those
        // cases are reported afterwards.
        if (json) {
            QJsonArray list;
            for (const TSlave_MBus &m : meters)
                list.append(MBusDecoder::toJson(m));
            QJsonObject o;
            o[QStringLiteral("scan")] = secondary ? QStringLiteral("secondary") : QStringLiteral("primary");
            o[QStringLiteral("result")] = result;
            o[QStringLiteral("aborted")] = aborted;
            o[QStringLiteral("meters")] = list;
            c.printJson(o);
        } else {
            for (const TSlave_MBus &m : meters) {
                *c.out << "\n";
                printMbusMeter(*c.out, m);
            }
        }
        if (result == TMBusScanDecode::ResultNoAnalyzer) {
            *c.err << "Error! Device Analyzer not found" << Qt::endl;
            return ExitRefused;
        }
        // The CSV is written even for an aborted scan, unlike the project save below.
        if (csvGiven) {
            QString error;
            if (!AtomicFile::write(csvPath, MBusScanSave::csv(meters), &error)) {
                *c.err << csvPath << ": " << error << Qt::endl;
                return ExitRefused;
            }
        }
        if (saveGiven && !aborted) {
            MBusScanSave::Options o;
            o.secondaryScan = secondary;
            o.sndNke = sndNke;
            o.appReset = appReset;
            // A cutAfter of 0 is stored as 1.
            o.cutAfter = qMax(1, cutAfter);   // telegrams read per meter
            const MBusScanSave::Result saved =
                MBusScanSave::write(MBusProject::networkPath(saveFolder), meters, {}, o,
                                    add ? MBusScanSave::Mode::Add : MBusScanSave::Mode::Replace);
            // Save warnings go to stderr whether or not the save succeeds.
            for (const QString &w : saved.warnings)
                *c.err << w << Qt::endl;
            if (!saved.ok) {
                *c.err << saved.error << Qt::endl;
                return ExitRefused;
            }
        }
        // An aborted scan exits 1 only after everything above has been printed or written.
        if (aborted) {
            *c.err << "Scan aborted." << Qt::endl;
            return ExitRefused;
        }
        return ExitOk;
    }

private:
    int usageError(CliContext &c)
    {
        *c.err << "usage: cormander-cli " << usage() << Qt::endl;
        return ExitUsage;
    }
};

} // namespace

CORMANDER_CLI_COMMAND(MbusScanCommand)
