// Times the compile (core only) of types 3, 23 and 31 and the GSD writing of types 3 and 23
// on projects whose ParGen.xml holds every key the blocks read.
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QTextStream>

#include <algorithm>
#include <ctime>

#include "core/compiler/Compiler.h"
#include "core/descriptors/GsdWriter.h"
#include "core/shell/AtomicFile.h"

namespace {

// One ParGen.xml serves every type timed below, with the PROFINET, PROFIBUS_SLAVE and Ethernet
// keys side by side.
const QByteArray kParGen =
    "<Par_Gen>\n"
    "  <PROFINET_IP1>10</PROFINET_IP1><PROFINET_IP2>1</PROFINET_IP2><PROFINET_IP3>2</PROFINET_IP3><PROFINET_IP4>3</PROFINET_IP4>\n"
    "  <PROFINET_SM1>255</PROFINET_SM1><PROFINET_SM2>255</PROFINET_SM2><PROFINET_SM3>255</PROFINET_SM3><PROFINET_SM4>0</PROFINET_SM4>\n"
    "  <PROFINET_GAT1>10</PROFINET_GAT1><PROFINET_GAT2>1</PROFINET_GAT2><PROFINET_GAT3>2</PROFINET_GAT3><PROFINET_GAT4>1</PROFINET_GAT4>\n"
    "  <PROFINET_EN_GAT>1</PROFINET_EN_GAT><PROFINET_PORT>2000</PROFINET_PORT><PROFINET_NAME_STA>bench-station</PROFINET_NAME_STA>\n"
    "  <PROFINET_NB_IN>1000</PROFINET_NB_IN><PROFINET_NB_OUT>1000</PROFINET_NB_OUT>\n"
    "  <PROFIBUS_SLAVE_ID_DEV>10</PROFIBUS_SLAVE_ID_DEV><PROFIBUS_SLAVE_BAUDRATE>0</PROFIBUS_SLAVE_BAUDRATE>\n"
    "  <PROFIBUS_SLAVE_NB_IN>244</PROFIBUS_SLAVE_NB_IN><PROFIBUS_SLAVE_NB_OUT>244</PROFIBUS_SLAVE_NB_OUT>\n"
    "  <PROFIBUS_SLAVE_RESET_DATA>1</PROFIBUS_SLAVE_RESET_DATA>\n"
    "  <Ethernet_IP1>192</Ethernet_IP1><Ethernet_IP2>168</Ethernet_IP2><Ethernet_IP3>0</Ethernet_IP3><Ethernet_IP4>10</Ethernet_IP4>\n"
    "  <Ethernet_SM1>255</Ethernet_SM1><Ethernet_SM2>255</Ethernet_SM2><Ethernet_SM3>255</Ethernet_SM3><Ethernet_SM4>0</Ethernet_SM4>\n"
    "  <Ethernet_GAT1>192</Ethernet_GAT1><Ethernet_GAT2>168</Ethernet_GAT2><Ethernet_GAT3>0</Ethernet_GAT3><Ethernet_GAT4>1</Ethernet_GAT4>\n"
    "  <Ethernet_EN_GAT>1</Ethernet_EN_GAT><Ethernet_TCP_Port>2000</Ethernet_TCP_Port><Ethernet_UDP_Port>2000</Ethernet_UDP_Port>\n"
    "</Par_Gen>\n<!--SW_VERSION = 1.512-->\n";

// The machine is shared, so the processor time of this thread is reported beside the
// wall-clock time: it leaves out the time other processes held the processor.
double threadCpuMs()
{
    // The calling thread's processor time, seconds and nanoseconds added up in milliseconds.
    timespec ts;
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
    return ts.tv_sec * 1e3 + ts.tv_nsec / 1e6;
}

// Takes the list by value, so sorting leaves the caller's list as it was. For an even count it
// returns the upper of the two middle values.
double median(QList<double> v)
{
    std::sort(v.begin(), v.end());
    return v.at(v.size() / 2);
}

// Runs work runs times and prints the median wall time, the median processor time and the smallest
// wall time. The two medians are taken apart, so they may come from different runs.
template <typename F>
void measure(QTextStream &out, const QString &what, int runs, F &&work)
{
    QList<double> wall, cpu;
    QElapsedTimer t;
    for (int i = 0; i < runs; ++i) {
        // Read before the timer starts, so both spans wrap the same call.
        const double c = threadCpuMs();
        t.start();
        work();
        wall.append(t.nsecsElapsed() / 1e6);
        cpu.append(threadCpuMs() - c);
    }
    out << what << ": median " << median(wall) << " ms (processor time " << median(cpu) << " ms), min "
        << *std::min_element(wall.begin(), wall.end()) << " ms\n";
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    QTextStream out(stdout);
    const QStringList args = app.arguments();
    // Only "--runs N" as the first two arguments changes the count; anything else leaves 500.
    const int runs = args.size() > 2 && args.at(1) == "--runs" ? args.at(2).toInt() : 500;
    QTemporaryDir tmp;
    const QString folder = tmp.filePath("P");
    QDir().mkpath(folder + "/bin");
    // The bin folder and ParGen.xml are the whole project every compile and GSD below works from.
    AtomicFile::write(folder + "/ParGen.xml", kParGen);

    // Each type is compiled once untimed first. A failure is reported once and ends with exit code
    // 1, and the timed runs then ignore the result.
    for (int type : {3, 23, 31}) {
        if (!Compiler::compile(type, folder).ok) {
            out << "compile of type " << type << " failed\n";
            return 1;
        }
        measure(out, QStringLiteral("type %1 compile (core only)").arg(type), runs, [&] { Compiler::compile(type, folder); });
    }
    // Only types 3 and 23 get a GSD; type 31 is compiled above but has none written here.
    for (int type : {3, 23}) {
        // The GSD goes into the temporary folder beside the project, not into it, and the same
        // path is rewritten on every run.
        const QString path = tmp.filePath(QStringLiteral("out%1.gsd").arg(type));
        if (!GsdWriter::write(type, folder, path).ok) {
            out << "GSD of type " << type << " failed\n";
            return 1;
        }
        measure(out, QStringLiteral("type %1 GSD (read, build, write)").arg(type), runs,
                [&] { GsdWriter::write(type, folder, path); });
    }
    return 0;
}
