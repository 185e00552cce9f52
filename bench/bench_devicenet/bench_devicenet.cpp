// The DeviceNet master's speed targets: the compile of 64 slaves with 1536 placed bytes each
// way; loading and saving an offsets file of 64 slaves x 1000 bytes each way; showing a slave
// of 65535 bytes in the offset window offscreen. Prints the median and the slowest of each step.
#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTableView>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <functional>
#include <time.h>

#include "core/compiler/Compiler.h"
#include "core/editors/DeviceNetFiles.h"
#include "core/shell/Workspace.h"
#include "gui/editors/TFDefOffset.h"
#include "gui/shell/MessageBox.h"

namespace {

double cpuMs()
{
    timespec ts;
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &ts);
    return ts.tv_sec * 1e3 + ts.tv_nsec / 1e6;
}

// Wall time and the process's CPU time: on a shared machine the wall time mostly measures the
// other processes.
void measure(const char *name, int runs, const std::function<void()> &step)
{
    QList<double> wall, cpu;
    for (int i = 0; i < runs; ++i) {
        QElapsedTimer t;
        const double c = cpuMs();
        t.start();
        step();
        wall << t.nsecsElapsed() / 1e6;
        cpu << cpuMs() - c;
    }
    std::sort(wall.begin(), wall.end());
    std::sort(cpu.begin(), cpu.end());
    std::printf("%-44s wall median %7.2f max %7.2f | cpu median %7.2f max %7.2f ms (%d runs)\n", name,
                wall.at(wall.size() / 2), wall.last(), cpu.at(cpu.size() / 2), cpu.last(), runs);
}

// Writes one net row per slave, with IDs from 0 upward and the same input and output byte counts
// on every row.
void writeNet(const QString &path, int slaves, int bytesIn, int bytesOut)
{
    QList<DNetNetRow> rows;
    for (int s = 0; s < slaves; ++s) {
        DNetNetRow r;
        r.id = QString::number(s);
        r.nbIn = QString::number(bytesIn);
        r.nbOut = QString::number(bytesOut);
        r.mnemonic = QStringLiteral("Slave %1").arg(s);
        rows.append(r);
    }
    DeviceNetFiles::writeNet(path, rows, QStringLiteral("1.102"));
}

// Every slave's bytes placed at distinct offsets until `placed` bytes per direction are placed.
QList<TSlave_DN> slaves(int count, int bytes, int placed)
{
    QList<DNetNetRow> rows;
    for (int s = 0; s < count; ++s) {
        DNetNetRow r;
        r.id = QString::number(s);
        r.nbIn = r.nbOut = QString::number(bytes);
        rows.append(r);
    }
    QList<TSlave_DN> list = DeviceNetFiles::slavesFromNet(rows);
    int n = 0;
    for (TSlave_DN &s : list) {
        for (int b = 0; b < bytes; ++b) {
            // n counts bytes across all slaves in order, and the first `placed` of them get offset
            // n % 1438, the same for input and output. Byte 1440 gets offset 2, and later bytes
            // get none.
            const QString offset = n < placed ? QString::number(n % 1438) : DeviceNetFiles::none();
            s.SL_ByteIN.append(offset);
            s.SL_ByteIN_M.append(QStringLiteral("In %1").arg(b));
            s.SL_ByteOUT.append(offset);
            s.SL_ByteOUT_M.append(QStringLiteral("Out %1").arg(b));
            ++n;
        }
    }
    return list;
}

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    MessageBox::setScripted(true);
    QTemporaryDir dir;

    {
        // Each block has its own folder and locals, so the three parts do not see each other's
        // files.
        const QString folder = dir.filePath(QStringLiteral("compile"));
        QDir().mkpath(folder + QStringLiteral("/bin"));
        // 64 slaves of 24 bytes make 1536 per direction, equal to the placed count, so every byte
        // gets an offset.
        writeNet(folder + QStringLiteral("/DNETM_Net.xml"), 64, 24, 24);
        DeviceNetFiles::writeOffsets(folder + QStringLiteral("/DNETM_DefOff.xml"), slaves(64, 24, 1536),
                                     QStringLiteral("1.102"));
        measure("compile 64 slaves, 1536 bytes each way", 50, [&] {
            const CompileResult r = Compiler::compile(1, folder);
            // A run is reported when the compile fails or the first file's size is not 16384
            // bytes; either case prints the compiler's message.
            if (!r.ok || r.files.first().bytes.size() != 16384)
                std::printf("compile failed: %s\n", qPrintable(r.message));
        });
    }

    {
        // 64 x 1000 = 64000 placed bytes, so every byte is placed, with offsets wrapping at 1438.
        const QList<TSlave_DN> big = slaves(64, 1000, 64000);
        const QString path = dir.filePath(QStringLiteral("DNETM_DefOff.xml"));
        // The net rows are rebuilt from the slaves' IDs, so the load step can rebuild the slave
        // list without reading a net file.
        QList<DNetNetRow> rows;
        for (const TSlave_DN &s : big) {
            DNetNetRow r;
            r.id = QString::number(s.ID);
            r.nbIn = r.nbOut = QStringLiteral("1000");
            rows.append(r);
        }
        DeviceNetFiles::writeOffsets(path, big, QStringLiteral("1.102"));
        std::printf("offsets file of 64 x 1000 bytes each way: %lld bytes\n", QFile(path).size());
        // Times the rebuild of the slaves from rows plus the parse of the offsets file and its
        // application; writing is timed on its own below.
        measure("load 64 x 1000 bytes each way", 20, [&] {
            QList<TSlave_DN> s = DeviceNetFiles::slavesFromNet(rows);
            DeviceNetFiles::applyOffsets(s, DeviceNetFiles::readOffsets(path).nodes);
        });
        measure("save 64 x 1000 bytes each way", 20, [&] {
            DeviceNetFiles::writeOffsets(path, big, QStringLiteral("1.102"));
        });
    }

    {
        QDir().mkpath(dir.filePath(QStringLiteral("home")));
        Workspace ws(1, dir.filePath(QStringLiteral("home")));
        ws.startUp();
        ws.createProject(QStringLiteral("P"));
        // Two slaves of 65535 bytes each way with only 1536 placed: the first slave's input and
        // output bytes 0 to 1535 get offsets, and everything else is none.
        writeNet(ws.projectFile(QStringLiteral("DNETM_Net.xml")), 2, 65535, 65535);
        DeviceNetFiles::writeOffsets(ws.projectFile(QStringLiteral("DNETM_DefOff.xml")), slaves(2, 65535, 1536),
                                     QStringLiteral("1.102"));
        TFDefOffset w(ws, 1);
        w.show();
        app.processEvents();
        // Prints what the window loaded before timing, so a failed load shows in the output.
        std::printf("offset window: %lld slaves, the first with %d input bytes\n", qlonglong(w.slaves().size()),
                    w.slaves().isEmpty() ? 0 : int(w.slaves().first().ByteIN));
        measure("offset window: two slaves of 65535 bytes shown", 20, [&] {
            // Selecting slave 1 and then slave 0 makes the window switch contents twice per run,
            // and repaint() paints at once instead of waiting for the event loop.
            w.ACG_DN_SlavesClick(1);
            w.ACG_DN_SlavesClick(0);
            w.repaint();
        });
        measure("offset window: reload 2 x 65535 bytes each way", 5, [&] {
            w.FormShow();
            w.repaint();
        });
        w.hide();
    }
    return 0;
}
