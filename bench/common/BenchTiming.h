// Timing shared by the benchmark programs: each step runs a number of times and the median and
// the extremes are reported in milliseconds, of wall clock and of processor time. The machine
// the benchmarks run on is often shared, so the processor time of the running thread stands
// beside the wall-clock time: it leaves out the time other processes held the processor.
#pragma once

#include <QElapsedTimer>
#include <QList>

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <functional>

namespace Bench {

inline double threadCpuMs()
{
    timespec ts;
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
    return ts.tv_sec * 1e3 + ts.tv_nsec / 1e6;
}

inline double median(QList<double> v)
{
    std::sort(v.begin(), v.end());
    return v.isEmpty() ? 0.0 : v.at(v.size() / 2);
}

struct Timing {
    double wallMedian = 0;
    double wallMin = 0;
    double wallMax = 0;
    double cpuMedian = 0;
    double cpuMax = 0;
    int runs = 0;
};

inline Timing time(int runs, const std::function<void()> &step)
{
    QList<double> wall, cpu;
    for (int i = 0; i < runs; ++i) {
        QElapsedTimer t;
        const double c = threadCpuMs();
        t.start();
        step();
        wall << t.nsecsElapsed() / 1e6;
        cpu << threadCpuMs() - c;
    }
    std::sort(wall.begin(), wall.end());
    std::sort(cpu.begin(), cpu.end());
    if (wall.isEmpty())
        return {};
    return {wall.at(wall.size() / 2), wall.first(), wall.last(), cpu.at(cpu.size() / 2), cpu.last(), runs};
}

// Runs the step and prints one line: the name, then the wall and processor medians and maxima.
inline Timing measure(const char *name, int runs, const std::function<void()> &step)
{
    const Timing t = time(runs, step);
    std::printf("%-44s wall median %7.2f max %7.2f | cpu median %7.2f max %7.2f ms (%d runs)\n", name,
                t.wallMedian, t.wallMax, t.cpuMedian, t.cpuMax, runs);
    std::fflush(stdout);
    return t;
}

} // namespace Bench
