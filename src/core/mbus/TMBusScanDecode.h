#pragma once
#include <QByteArray>
#include <QList>
#include <QMutex>
#include <QObject>
#include <QString>
#include <QWaitCondition>
#include <atomic>
#include <functional>
#include <memory>

#include "core/mbus/MBusClock.h"
#include "core/mbus/MBusTransport.h"
#include "core/mbus/MBusTypes.h"

class QThread;

// Finds the meters on a wired M-Bus line through the gateway (UDP, analyzer mode) or a
// level converter on a serial port, and reads and decodes their telegrams. A worker thread
// advances the scan state machine one step per pass; the window starts, stops and aborts,
// and reads the found meters as a copy.
class TMBusScanDecode : public QObject {
    Q_OBJECT
public:
    enum TScanType { saPrimaryAddress = 1, saSecondaryAddress = 2 };
    enum TSelectHardware { shEthernet = 0, shSerial = 1 };
    enum ReportKind { ReportStart = 1, ReportAddress = 2, ReportEnd = 3 };
    enum Result { ResultOk = 1, ResultNoAnalyzer = 2, ResultNoPort = 3 };

    // Called on the worker thread: kind, value, found, scan type (see ReportKind).
    using Callback = std::function<void(int kind, int value, int found, int scanType)>;
    using TransportFactory = std::function<std::unique_ptr<MBusTransport>(TSelectHardware, const QString &address,
                                                                          int baud, int parity)>;

    // The clock is the engine's (wall time when none is given); the transports come from the
    // factory (UDP to the gateway's port 10000, or the serial port, when none is given).
    explicit TMBusScanDecode(std::shared_ptr<MBusClock> clock = nullptr, TransportFactory factory = nullptr,
                             QObject *parent = nullptr);
    ~TMBusScanDecode() override;

    // Refused (false) while a scan runs. `address` is the gateway's IPv4 text or the serial device.
    bool Start_Scan(TScanType scanType, TSelectHardware hardware, Callback callback, bool remoteScan,
                    int fixCFieldValue, bool fixCField, int cutAfter, bool sndNke, bool appReset, int parity,
                    int baudrate, const QString &address);
    // The primary addresses a primary scan asks, from `first` to `last` (0..250 by default);
    // taken by the next Start_Scan. Out-of-range values are bounded to 0..250.
    void setPrimaryRange(int first, int last);
    void Stop_Scan();   // after the current meter
    void Abort_Scan();  // at once; the gateway still leaves analyzer mode

    bool inScan() const { return m_inScan.load(); }
    int result() const { return m_result.load(); }
    int state() const { return m_step; }  // worker-side; for tests that step by hand
    QString portError() const;

    // A copy of the found meters; safe while the worker appends.
    QList<TSlave_MBus> foundMeters() const;
    void clearFoundMeters();  // the window's "New Scan"

    // The worker thread: started once, paused while the gate is closed (the window is hidden).
    void startThread();
    void stopThread();
    void setGate(bool open);

    // One pass of the worker loop (a state step and its pause); tests call it without a thread.
    void runPass();

signals:
    // The callback's report as a signal; connect it queued to reach the window's thread.
    void scanReport(int kind, int value, int found, int scanType);

private:
    void step();
    void report(int kind, int value, int found);
    void sendFrame(const QByteArray &frame, int answerTime);
    void pollAnswers();
    bool timedOut() const;
    bool answerIs(const QByteArray &expected) const { return m_answerArrived && m_answer == expected; }
    bool readTelegram();  // decodes m_answer into the current meter; false when not a valid long frame
    // Whether the meter being read announced more telegrams (1F).
    bool currentMeterHasMore() const;
    int afterStart() const { return m_scanType == saPrimaryAddress ? 2 : 100; }
    quint32 selectedIdentification() const;

    std::shared_ptr<MBusClock> m_clock;
    TransportFactory m_factory;
    std::unique_ptr<MBusTransport> m_transport;

    // Settings of the running scan (written by Start_Scan while idle).
    TScanType m_scanType = saPrimaryAddress;
    TSelectHardware m_hardware = shEthernet;
    QString m_address;
    int m_baud = 2400;
    int m_parity = 1;
    bool m_appReset = false;
    bool m_sndNke = false;
    int m_cutAfter = 0;
    int m_firstPrimary = 0;
    int m_lastPrimary = 250;
    int m_nextFirstPrimary = 0;
    int m_nextLastPrimary = 250;
    bool m_fixCField = false;
    int m_fixCFieldValue = 0;
    int m_addTimeout = 0;
    Callback m_callback;

    // Run state.
    std::atomic<bool> m_inScan{false};
    std::atomic<bool> m_stopScan{false};
    std::atomic<bool> m_abortScan{false};
    std::atomic<int> m_result{ResultOk};
    int m_step = 0;
    bool m_answerArrived = false;
    QByteArray m_answer;
    quint32 m_startSend = 0;
    int m_timeoutCalc = 0;
    int m_idDevPrimary = -1;
    int m_numFrameRead = 0;
    int m_index[8] = {-1, -1, -1, -1, -1, -1, -1, -1};
    int m_secAddNextStep = 108;
    int m_countDisableAnalyzer = 0;
    bool m_endReported = false;
    bool m_startReported = false;
    int m_currentMeter = -1;  // index in the found list of the meter being read
    QString m_portError;

    mutable QMutex m_foundMutex;
    QList<TSlave_MBus> m_found;

    // Worker thread and its gate.
    QThread *m_thread = nullptr;
    std::atomic<bool> m_exit{false};
    QMutex m_gateMutex;
    QWaitCondition m_gateCondition;
    bool m_gateOpen = false;
    mutable QMutex m_errorMutex;
};
