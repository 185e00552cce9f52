/*
 * Wall-clock time scaled by a speed-up: ticks run faster, pauses shorter.
 */
#include "core/mbus/MBusClock.h"

#include <QThread>

MBusRealClock::MBusRealClock(int speedUp) : m_speedUp(qMax(1, speedUp))
{
    m_timer.start();
}

quint32 MBusRealClock::tick()
{
    return quint32(m_timer.elapsed() * m_speedUp);
}

void MBusRealClock::sleep(int ms)
{
    // Non-positive pauses are skipped; shortened ones last at least 1 ms.
    if (ms > 0)
        QThread::msleep(qMax(1, ms / m_speedUp));
}
