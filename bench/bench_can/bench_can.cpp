// The CAN family at its largest: 500 receive and 500 send frames with all eight bytes mapped.
// Measures the compile of the whole project (core only), load + check + save of a 500-row
// frame table, and opening the Info Receive window on 500 frames offscreen. Prints the median
// and the slowest of each step in milliseconds, wall clock and processor time.
#include <QApplication>
#include <QElapsedTimer>
#include <QListWidget>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <functional>
#include <time.h>

#include "core/compiler/Compiler.h"
#include "core/editors/CanFrameChecks.h"
#include "core/editors/CanFrameFiles.h"
#include "core/shell/AtomicFile.h"
#include "core/shell/Workspace.h"
#include "gui/editors/TFCAN_Rec_Frames.h"
#include "gui/editors/TF_Rec_Info.h"
#include "gui/shell/MessageBox.h"

namespace {

// Reads the CPU clock of the whole process, so time spent by any of its threads counts, and folds
// seconds and nanoseconds into one millisecond value; only the difference between two calls means
// anything.
double cpuMs()
{
    timespec ts;
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &ts);
    return ts.tv_sec * 1e3 + ts.tv_nsec / 1e6;
}

// Runs the step `runs` times, timing each run by wall clock and by process CPU time, then sorts
// both lists so that the middle element is the median and the last is the slowest. With 10 runs
// the printed median is the element at index 5, the upper of the two middle values.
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
    std::printf("%-40s wall median %7.2f max %7.2f | cpu median %7.2f max %7.2f ms (%d runs)\n", name,
                wall.at(wall.size() / 2), wall.last(), cpu.at(cpu.size() / 2), cpu.last(), runs);
}

// Receive rows get identifiers padded to three lowercase hex digits, so i = 26 gives "0x01a". Even
// rows are 11-bit and odd rows 29-bit, and every row is eight bytes with 1000 in the fourth cell.
QList<CanRecFrameRow> recRows(int n)
{
    QList<CanRecFrameRow> rows;
    for (int i = 0; i < n; ++i)
        rows.append({QStringLiteral("0x%1").arg(i, 3, 16, QLatin1Char('0')),
                     i % 2 ? CanFrameFiles::type29Bits() : CanFrameFiles::type11Bits(), QStringLiteral("8"),
                     QStringLiteral("1000"), QStringLiteral("Frame number %1").arg(i)});
    return rows;
}

// Send identifiers are decimal, counting up from 1024 (0x400), so i = 3 gives "1027". Rows with i
// divisible by 3 carry "Y" and the rest "N", and every row runs on the timer with 100.
QList<CanSendFrameRow> sendRows(int n)
{
    QList<CanSendFrameRow> rows;
    for (int i = 0; i < n; ++i)
        rows.append(CanSendFrameRow::fromCells({QString::number(0x400 + i), CanFrameFiles::type11Bits(), "8",
                                                i % 3 ? "N" : "Y", CanFrameFiles::onTimer(), "100", "out"}));
    return rows;
}

// Every byte of the area used once on the receive side (the 1440-byte area holds 180 frames of
// eight bytes; the rest map to none), every frame fully mapped on the send side.
QList<CanFrameInfo> infos(int n, bool receive)
{
    QList<CanFrameInfo> list;
    for (int i = 0; i < n; ++i) {
        CanFrameInfo f;
        f.cobId = QString::number(i);
        f.dimension = 8;
        for (int k = 0; k < 8; ++k)
            f.position[k] = receive ? (i * 8 + k < 1440 ? i * 8 + k : CanFrameInfo::None) : (i + k) % 1440;
        list.append(f);
    }
    return list;
}

void writeProject(Workspace &ws)
{
    // Writes the general parameters, then the four CAN files, each with 500 rows and the same
    // version string.
    AtomicFile::write(ws.projectFile("ParGen.xml"),
                      "<Par_Gen><PROFINET_NB_IN>1440</PROFINET_NB_IN><PROFINET_NB_OUT>1440</PROFINET_NB_OUT>"
                      "<CAN_BAUDRATE>6</CAN_BAUDRATE><PROFINET_NAME_STA>bench</PROFINET_NAME_STA></Par_Gen>");
    CanFrameFiles::writeRecFrames(ws.projectFile("CAN_Rec_Frames.xml"), recRows(500), "1.115");
    CanFrameFiles::writeSendFrames(ws.projectFile("CAN_Send_Frames.xml"), sendRows(500), "1.115");
    CanFrameFiles::writeInfo(ws.projectFile("CAN_Rec_Info.xml"), true, infos(500, true), "1.115");
    CanFrameFiles::writeInfo(ws.projectFile("CAN_Send_Info.xml"), false, infos(500, false), "1.115");
}

// Builds a separate small project with three receive frames and one info entry. It shows the frame
// table and the Info Receive window, saves each as a PNG into folder, and returns 0 whatever the
// saves return.
int grab(const QString &folder)
{
    QTemporaryDir home;
    Workspace ws(0, home.path());
    ws.startUp();
    ws.createProject(QStringLiteral("Pictures"));
    AtomicFile::write(ws.projectFile("ParGen.xml"), "<Par_Gen><PROFINET_NB_OUT>1440</PROFINET_NB_OUT></Par_Gen>");
    CanFrameFiles::writeRecFrames(ws.projectFile("CAN_Rec_Frames.xml"),
                                  {{"0x100", CanFrameFiles::type11Bits(), "3", "500", "Temperatures"},
                                   {"0x18FF0001", CanFrameFiles::type29Bits(), "8", "1000", "Drive status"},
                                   {"0x201", CanFrameFiles::type11Bits(), "2", "0", "Valve"}},
                                  "1.115");
    CanFrameInfo first;
    first.dimension = 3;
    // Bytes 0 to 2 are mapped, which matches dimension 3. The other five bytes are None; cobId is
    // left at its default.
    first.position = {0, 1, 2, CanFrameInfo::None, CanFrameInfo::None, CanFrameInfo::None, CanFrameInfo::None,
                      CanFrameInfo::None};
    CanFrameFiles::writeInfo(ws.projectFile("CAN_Rec_Info.xml"), true, {first}, "1.115");
    MessageBox::setScripted(true);
    TFCAN_Rec_Frames frames(ws, 0);
    frames.show();
    // Lets pending layout and paint events run before grab(), so the picture shows the window as
    // loaded.
    QCoreApplication::processEvents();
    frames.grab().save(folder + QStringLiteral("/can_rec_frames.png"));
    TF_Rec_Info info(ws, 0);
    info.show();
    // Selects frame 0 before grabbing, so the picture shows that frame's mapping.
    info.selectFrame(0);
    QCoreApplication::processEvents();
    info.grab().save(folder + QStringLiteral("/can_rec_info.png"));
    return 0;
}

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    const QStringList args = app.arguments();
    // The grab mode returns before the bench project is created, and any further arguments are
    // ignored.
    if (args.size() >= 3 && args.at(1) == QLatin1String("--grab"))
        return grab(args.at(2));
    QTemporaryDir home;
    Workspace ws(0, home.path());
    ws.startUp();
    ws.createProject(QStringLiteral("Bench"));
    writeProject(ws);

    // A failed compile prints its message, but the run still counts in the timings.
    measure("compile (500 + 500 frames with info)", 50, [&] {
        const CompileResult r = Compiler::compile(0, ws.projectFolder());
        if (!r.ok)
            std::printf("%s\n", qPrintable(r.message));
    });
    const QString recPath = ws.projectFile("CAN_Rec_Frames.xml");
    // Each run rewrites the file it read, so every later run reads what the previous run saved.
    measure("frame table load + check + save (500)", 50, [&] {
        const auto r = CanFrameFiles::readRecFrames(recPath);
        if (!CanFrameChecks::recFrames(r.rows).ok())
            std::printf("check failed\n");
        CanFrameFiles::writeRecFrames(recPath, r.rows, "1.115");
    });

    MessageBox::setScripted(true);
    // The window is built once, outside measure(), so its construction is not timed; each run only
    // shows it, processes events and hides it.
    TF_Rec_Info info(ws, 0);
    measure("Info Receive open (500 frames)", 10, [&] {
        info.show();
        QCoreApplication::processEvents();
        info.hide();
    });
    measure("Info Receive OK (check + save)", 10, [&] {
        info.show();
        QCoreApplication::processEvents();
        // Each run ends with the OK handler instead of hide(), and the dialog result left by the
        // last run decides the exit code.
        info.bitbtn1Click();
    });
    TFCAN_Rec_Frames frames(ws, 0);
    measure("Receive Frames open (500 rows)", 10, [&] {
        frames.show();
        QCoreApplication::processEvents();
        frames.hide();
    });
    // Returns 0 only if the dialog's result after the last OK run is Accepted.
    return info.result() == QDialog::Accepted ? 0 : 1;
}
