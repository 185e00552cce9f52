/*
 * Runs an M-Bus meter scan as a state machine on a worker thread and collects the decoded meters.
 * Start_Scan stores the settings, builds the transport and sets m_inScan; the worker's runPass
 * then calls step once about every 40 ms until step 203 clears m_inScan. Each step polls for
 * answers, then either sends one request and records the send time, or inspects the latest answer
 * or a timeout and picks the next step. The steps open the transport, switch an Ethernet gateway
 * into analyzer mode, scan primary addresses or search secondary addresses digit by digit, and
 * finally disable analyzer mode and close. Found meters live in m_found under m_foundMutex;
 * progress goes to the callback and the scanReport signal.
 */
#include "core/mbus/TMBusScanDecode.h"

#include <QHostAddress>
#include <QThread>

#include "core/mbus/MBusDecoder.h"
#include "core/mbus/MBusFrames.h"

namespace {

// Ethernet uses the address as the gateway IP; any other hardware uses it as the serial device
// name.
std::unique_ptr<MBusTransport> defaultTransport(TMBusScanDecode::TSelectHardware hardware, const QString &address,
                                                int baud, int parity)
{
    if (hardware == TMBusScanDecode::shEthernet)
        return std::make_unique<MBusUdpTransport>(QHostAddress(address), MBusFrames::GatewayPort);
    return std::make_unique<MBusSerialTransport>(address, baud, parity);
}

} // namespace

// A null clock or factory is replaced by the real clock or defaultTransport.
TMBusScanDecode::TMBusScanDecode(std::shared_ptr<MBusClock> clock, TransportFactory factory, QObject *parent)
    : QObject(parent),
      m_clock(clock ? std::move(clock) : std::make_shared<MBusRealClock>()),
      m_factory(factory ? std::move(factory) : TransportFactory(defaultTransport))
{
}

TMBusScanDecode::~TMBusScanDecode()
{
    // The worker is joined first so it no longer touches the transport when it is closed here.
    stopThread();
    if (m_transport)
        m_transport->close();
}

void TMBusScanDecode::setPrimaryRange(int first, int last)
{
    // Clamped to 0..250 and applied only at the next Start_Scan. With first 5 and last 3, step 2
    // sets the counter to 4, and step 4 raises it to 5, which exceeds 3, so the scan ends at once.
    m_nextFirstPrimary = qBound(0, first, 250);
    m_nextLastPrimary = qBound(0, last, 250);
}

bool TMBusScanDecode::Start_Scan(TScanType scanType, TSelectHardware hardware, Callback callback, bool remoteScan,
                                 int fixCFieldValue, bool fixCField, int cutAfter, bool sndNke, bool appReset,
                                 int parity, int baudrate, const QString &address)
{
    // Refused while a scan runs.
    if (m_inScan.load())
        return false;
    m_scanType = scanType;
    m_hardware = hardware;
    m_callback = std::move(callback);
    // The extra time is passed to every answer-time calculation in step.
    m_addTimeout = remoteScan ? 10000 : 0;
    m_fixCFieldValue = fixCFieldValue;
    m_fixCField = fixCField;
    m_cutAfter = cutAfter;
    m_sndNke = sndNke;
    m_appReset = appReset;
    m_parity = parity;
    // A baud rate of zero or less means 2400.
    m_baud = baudrate > 0 ? baudrate : 2400;
    m_address = address;
    m_firstPrimary = m_nextFirstPrimary;
    m_lastPrimary = m_nextLastPrimary;
    // The transport is only created here; step 0 opens it on the worker.
    m_transport = m_factory(hardware, address, m_baud, parity);
    m_step = 0;
    m_answerArrived = false;
    m_answer.clear();
    m_numFrameRead = 0;
    m_currentMeter = -1;
    m_endReported = false;
    m_startReported = false;
    m_stopScan = false;
    m_abortScan = false;
    m_result = ResultOk;
    {
        QMutexLocker lock(&m_errorMutex);
        m_portError.clear();
    }
    m_inScan = true;  // publishes the settings above to the worker
    return true;
}

void TMBusScanDecode::Stop_Scan()
{
    // Read by the worker at step 4 and at each digit step of the secondary search.
    m_stopScan = true;
}

void TMBusScanDecode::Abort_Scan()
{
    // At the next step the worker jumps to the ending unless it is already at step 200 or beyond.
    m_abortScan = true;
}

QString TMBusScanDecode::portError() const
{
    QMutexLocker lock(&m_errorMutex);
    return m_portError;
}

QList<TSlave_MBus> TMBusScanDecode::foundMeters() const
{
    QMutexLocker lock(&m_foundMutex);
    return m_found;
}

void TMBusScanDecode::clearFoundMeters()
{
    QMutexLocker lock(&m_foundMutex);
    m_found.clear();
}

void TMBusScanDecode::startThread()
{
    if (m_thread)
        return;
    m_exit = false;
    // After each pass the worker waits while the gate is closed, so a closed gate pauses the scan
    // between steps. On exit the worker closes and drops the transport.
    m_thread = QThread::create([this] {
        while (!m_exit.load()) {
            runPass();
            QMutexLocker lock(&m_gateMutex);
            while (!m_gateOpen && !m_exit.load())
                m_gateCondition.wait(&m_gateMutex);
        }
        if (m_transport)
            m_transport->close();
        m_transport.reset();
    });
    m_thread->start();
}

void TMBusScanDecode::stopThread()
{
    if (!m_thread)
        return;
    {
        QMutexLocker lock(&m_gateMutex);
        // Setting exit under the gate mutex and waking the condition ensures a worker waiting at
        // the gate sees it.
        m_exit = true;
        m_gateCondition.wakeAll();
    }
    m_thread->wait();
    delete m_thread;
    m_thread = nullptr;
}

void TMBusScanDecode::setGate(bool open)
{
    QMutexLocker lock(&m_gateMutex);
    m_gateOpen = open;
    m_gateCondition.wakeAll();
}

void TMBusScanDecode::runPass()
{
    // One step and a 40 ms pause while scanning; otherwise a 10 ms idle.
    if (m_inScan.load()) {
        step();
        m_clock->sleep(40);
    } else {
        m_clock->sleep(10);
    }
}

void TMBusScanDecode::report(int kind, int value, int found)
{
    // Steps 4 and 108 report the end and step 203 reports it again; only the first ReportEnd of a
    // scan gets through, until Start_Scan resets the flag.
    if (kind == ReportEnd) {
        if (m_endReported)
            return;
        m_endReported = true;
    }
    if (kind == ReportStart)
        m_startReported = true;
    if (m_callback) {
        try {
            m_callback(kind, value, found, int(m_scanType));
        } catch (...) {
            // a failing window must not stop the scan
        }
    }
    // The signal is emitted even when the callback threw.
    emit scanReport(kind, value, found, int(m_scanType));
}

void TMBusScanDecode::pollAnswers()
{
    if (!m_transport)
        return;
    QList<QByteArray> answers;
    m_transport->poll(answers);
    // Only the last valid answer of a batch is kept; oversized ones are skipped.
    for (const QByteArray &a : answers) {
        if (a.size() > MBusFrames::MaxAnswer)
            continue;
        m_answer = a;  // a new answer replaces the previous one as a whole
        m_answerArrived = true;
    }
}

void TMBusScanDecode::sendFrame(const QByteArray &frame, int answerTime)
{
    pollAnswers();  // whatever came before this request does not answer it
    m_answerArrived = false;
    m_answer.clear();
    if (m_transport)
        m_transport->send(frame);
    // A failed send is not detected here; the step simply times out later.
    m_startSend = m_clock->tick();
    m_timeoutCalc = answerTime;
}

bool TMBusScanDecode::timedOut() const
{
    // The answer time is the elapsed time since the send; a negative limit counts as 0.
    return MBusClock::elapsed(m_startSend, m_clock->tick()) > quint32(qMax(0, m_timeoutCalc));
}

bool TMBusScanDecode::readTelegram()
{
    // Anything but a valid long frame returns false, and the step treats it as a failed answer.
    if (!MBusDecoder::isValidLongFrame(m_answer))
        return false;
    const MBusDecoder::Context context = MBusDecoder::Context::now();
    QMutexLocker lock(&m_foundMutex);
    // The first telegram from an address, or a current index no longer in the list (for example
    // after clearFoundMeters), starts a new meter; later telegrams decode into the same meter.
    if (m_numFrameRead == 0 || m_currentMeter < 0 || m_currentMeter >= m_found.size()) {
        TSlave_MBus meter;
        MBusDecoder::decodeTelegram(m_answer, meter, context);
        m_found.append(meter);
        m_currentMeter = int(m_found.size()) - 1;
    } else {
        MBusDecoder::decodeTelegram(m_answer, m_found[m_currentMeter], context, false);
    }
    return true;
}

quint32 TMBusScanDecode::selectedIdentification() const
{
    QMutexLocker lock(&m_foundMutex);
    if (m_currentMeter >= 0 && m_currentMeter < m_found.size())
        return m_found.at(m_currentMeter).Identification;
    // 0 when there is no current meter.
    return 0;
}

bool TMBusScanDecode::currentMeterHasMore() const
{
    // The found list is shared with the window's thread.
    QMutexLocker lock(&m_foundMutex);
    return m_currentMeter >= 0 && m_currentMeter < m_found.size() && m_found.at(m_currentMeter).more;
}

void TMBusScanDecode::step()
{
    pollAnswers();
    // Steps 300 and 301 are 200 or above, so an abort does not redirect them.
    if (m_abortScan.load() && m_step < 200)
        m_step = 200;

    const int shortTime = MBusFrames::shortAnswerTime(m_baud, m_addTimeout);
    const int longTime = MBusFrames::reqUd2AnswerTime(m_baud, m_addTimeout);
    const int textTime = MBusFrames::textAnswerTime(m_addTimeout);
    const quint8 sendC = MBusFrames::sendCField(m_fixCField, m_fixCFieldValue);
    const bool ethernet = m_hardware == shEthernet;

    switch (m_step) {
    case 0: {
        m_result = ResultOk;
        QString error;
        // A failed open records the error and goes straight to 203, skipping the analyzer steps.
        if (!m_transport || !m_transport->open(&error)) {
            QMutexLocker lock(&m_errorMutex);
            m_portError = error;
            m_result = ResultNoPort;
            m_step = 203;
            break;
        }
        // Ethernet first switches the gateway into analyzer mode; the answer is checked in step 1.
        if (ethernet) {
            sendFrame(MBusFrames::enableAnalyzer(), textTime);
            m_step = 1;
        } else {
            m_step = afterStart();
        }
        break;
    }
    case 1:
        if (answerIs(MBusFrames::enableAnalyzerAnswer())) {
            m_step = 300;
        } else if (m_answerArrived || timedOut()) {
            m_result = ResultNoAnalyzer;
            m_step = 200;
        }
        break;
    case 300:
        if (ethernet) {
            // Sends the scan's baud rate and parity to the gateway's serial side.
            sendFrame(MBusFrames::serialSetting(quint32(m_baud), m_parity), textTime);
            m_step = 301;
        } else {
            m_step = afterStart();
        }
        break;
    case 301:
        if (answerIs(MBusFrames::serialSettingAnswer())) {
            m_step = afterStart();
        } else if (m_answerArrived || timedOut()) {
            m_result = ResultNoAnalyzer;
            m_step = 200;
        }
        break;

    // --- primary addresses, 0..250 unless a range was set ---
    case 2:
        m_timeoutCalc = shortTime;
        // One below the first address, so step 4's increment lands on it: first 0 starts the
        // counter at -1.
        m_idDevPrimary = m_firstPrimary - 1;
        report(ReportStart, 0, 0);
        m_clock->sleep(500);
        sendFrame(MBusFrames::sndNke(MBusFrames::Broadcast), shortTime);
        m_step = 3;
        break;
    case 3:
        // The broadcast answer's content is not checked.
        if (m_answerArrived || timedOut())
            m_step = 4;
        break;
    case 4:
        m_timeoutCalc = shortTime;
        m_numFrameRead = 0;
        ++m_idDevPrimary;
        // The scan ends past the last address or on a stop request.
        if (m_idDevPrimary > m_lastPrimary || m_stopScan.load()) {
            report(ReportEnd, 0, 0);
            m_result = ResultOk;
            m_step = 200;
        } else {
            // Application reset, then SND_NKE, then REQ_UD2, each of the first two optional.
            m_step = m_appReset ? 5 : m_sndNke ? 7 : 9;
        }
        break;
    case 5:
        m_clock->sleep(500);
        sendFrame(MBusFrames::applicationReset(quint8(m_idDevPrimary), sendC), shortTime);
        m_step = 6;
        break;
    case 6:
        // Only an E5 ends the wait early; any other answer waits until the timeout.
        if ((m_answerArrived && MBusFrames::isE5(m_answer)) || timedOut())
            m_step = m_sndNke ? 7 : 9;
        break;
    case 7:
        m_clock->sleep(500);
        sendFrame(MBusFrames::sndNke(quint8(m_idDevPrimary)), shortTime);
        m_step = 8;
        break;
    case 8:
        if ((m_answerArrived && MBusFrames::isE5(m_answer)) || timedOut())
            m_step = 9;
        break;
    case 9:
        m_timeoutCalc = longTime;
        m_clock->sleep(500);
        // The C field depends on how many telegrams were already read from this address.
        sendFrame(MBusFrames::reqUd2(quint8(m_idDevPrimary),
                                     MBusFrames::reqUd2CField(m_numFrameRead, m_fixCField, m_fixCFieldValue)),
                  longTime);
        m_step = 10;
        break;
    case 10:
        if (m_answerArrived && readTelegram()) {
            ++m_numFrameRead;
            // Another telegram is requested only while the meter announces more and fewer than
            // m_cutAfter have been read; a cutAfter of 1 or less stops after the first.
            if (currentMeterHasMore() && m_numFrameRead < m_cutAfter) {
                m_step = 9;
            } else {
                report(ReportAddress, m_idDevPrimary, 1);
                m_step = 4;
            }
        } else if (m_answerArrived || timedOut()) {
            // A meter that already sent telegrams stays found when a later one fails.
            report(ReportAddress, m_idDevPrimary, m_numFrameRead > 0 ? 1 : 0);
            m_step = 4;
        }
        break;

    // --- secondary addresses: search digit by digit ---
    case 100:
        m_timeoutCalc = shortTime;
        report(ReportStart, 0, 0);
        // Optional SND_NKE to the selected meter and broadcast application reset, then always a
        // broadcast SND_NKE.
        m_step = m_sndNke ? 101 : m_appReset ? 103 : 105;
        break;
    case 101:
        m_clock->sleep(800);
        sendFrame(MBusFrames::sndNke(MBusFrames::Selected), shortTime);
        m_step = 102;
        break;
    case 102:
        if ((m_answerArrived && MBusFrames::isE5(m_answer)) || timedOut())
            m_step = m_appReset ? 103 : 105;
        break;
    case 103:
        m_clock->sleep(800);
        sendFrame(MBusFrames::applicationReset(MBusFrames::Broadcast, sendC), shortTime);
        m_step = 104;
        break;
    case 104:
        if ((m_answerArrived && MBusFrames::isE5(m_answer)) || timedOut())
            m_step = 105;
        break;
    case 105:
        m_clock->sleep(800);
        sendFrame(MBusFrames::sndNke(MBusFrames::Broadcast), shortTime);
        m_step = 106;
        break;
    case 106:
        if (m_answerArrived || timedOut())
            m_step = 107;
        break;
    case 107:
        // -1 marks each of the eight digits as not fixed yet.
        for (int &d : m_index)
            d = -1;
        m_step = 108;
        break;
    case 108: case 110: case 112: case 114: case 116: case 118: case 120: case 122: {
        if (m_stopScan.load()) {
            m_step = 200;
            break;
        }
        // Step 108 + 2d handles digit d: step 114 is digit 3. Each later digit is reset to -1
        // after this digit advances.
        const int digit = (m_step - 108) / 2;
        ++m_index[digit];
        for (int j = digit + 1; j < 8; ++j)
            m_index[j] = -1;
        if (m_index[digit] <= 9) {
            m_clock->sleep(800);
            sendFrame(MBusFrames::selectSecondary(m_index, sendC), shortTime);
            m_step = m_step + 1;
        } else if (digit == 0) {
            report(ReportEnd, 0, 0);
            m_result = ResultOk;
            m_step = 200;
        } else {
            // Past 9 on a later digit, control returns to the previous digit's step to advance it.
            m_step = m_step - 2;
        }
        break;
    }
    case 109: case 111: case 113: case 115: case 117: case 119: case 121:
        // An E5 means exactly one meter matched: read it, then return to this digit to try its
        // next value. An answer equal to noSlave() or a timeout also moves to this digit's next
        // value.
        if (m_answerArrived) {
            if (MBusFrames::isE5(m_answer)) {
                m_numFrameRead = 0;
                m_secAddNextStep = m_step - 1;
                m_step = 124;
            } else if (m_answer == MBusFrames::noSlave()) {
                m_step = m_step - 1;
            } else {
                m_step = m_step + 1;  // several meters answered: decide the next digit
            }
        } else if (timedOut()) {
            m_step = m_step - 1;
        }
        break;
    case 123:
        // The last digit has no further digit to refine, so a collision just tries the next value.
        if (m_answerArrived && MBusFrames::isE5(m_answer)) {
            m_numFrameRead = 0;
            m_secAddNextStep = 122;
            m_step = 124;
        } else if (m_answerArrived || timedOut()) {
            m_step = 122;
        }
        break;
    case 124:
        m_timeoutCalc = longTime;
        m_clock->sleep(800);
        sendFrame(MBusFrames::reqUd2(MBusFrames::Selected,
                                     MBusFrames::reqUd2CField(m_numFrameRead, m_fixCField, m_fixCFieldValue)),
                  longTime);
        m_step = 125;
        break;
    case 125:
        if (m_answerArrived && readTelegram()) {
            ++m_numFrameRead;
            if (currentMeterHasMore() && m_numFrameRead < m_cutAfter) {
                m_step = 124;
            } else {
                report(ReportAddress, int(selectedIdentification()), 1);
                m_step = m_secAddNextStep;
            }
        } else if (m_answerArrived) {
            if (m_numFrameRead > 0) {
                report(ReportAddress, int(selectedIdentification()), 1);
            } else if (m_secAddNextStep < 122) {
                m_secAddNextStep += 2;  // garbled answer: several meters selected, decide the next digit
            }
            m_step = m_secAddNextStep;
        } else if (timedOut()) {
            if (m_numFrameRead > 0)
                report(ReportAddress, int(selectedIdentification()), 1);
            m_step = m_secAddNextStep;
        }
        break;

    // --- ending: the gateway leaves analyzer mode ---
    case 200:
        m_countDisableAnalyzer = 0;
        // Cleared so the abort check does not interfere with the ending steps.
        m_abortScan = false;
        m_step = 201;
        break;
    case 201:
        // Up to three attempts to disable analyzer mode, made only over Ethernet with a transport.
        if (ethernet && m_transport && m_countDisableAnalyzer < 3) {
            ++m_countDisableAnalyzer;
            sendFrame(MBusFrames::disableAnalyzer(), textTime);
            m_step = 202;
        } else {
            m_step = 203;
        }
        break;
    case 202:
        if (answerIs(MBusFrames::disableAnalyzerAnswer()))
            m_step = 203;
        else if (m_answerArrived || timedOut())
            m_step = 201;
        break;
    case 203:
        if (m_transport)
            m_transport->close();
        m_transport.reset();
        report(ReportEnd, 0, 0);
        // Clearing m_inScan makes runPass idle and lets Start_Scan accept a new scan.
        m_inScan = false;
        break;
    default:
        // An unknown step goes to the ending.
        m_step = 200;
        break;
    }
}
