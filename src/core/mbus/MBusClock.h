#pragma once
#include <QElapsedTimer>
#include <QtGlobal>

// The engine's sense of time: a millisecond tick that may wrap, and a pause. Tests hand in
// their own clock so that the scan runs without waiting.
class MBusClock {
public:
    virtual ~MBusClock() = default;
    virtual quint32 tick() = 0;
    virtual void sleep(int ms) = 0;

    // Milliseconds from `start` to `now`, across a wrap of the tick counter.
    static quint32 elapsed(quint32 start, quint32 now) { return now - start; }
};

// Wall time. A speed-up above 1 makes every pause and answer time that many times shorter
// (test runs against the simulator).
class MBusRealClock : public MBusClock {
public:
    explicit MBusRealClock(int speedUp = 1);
    quint32 tick() override;
    void sleep(int ms) override;

private:
    QElapsedTimer m_timer;
    int m_speedUp;
};
