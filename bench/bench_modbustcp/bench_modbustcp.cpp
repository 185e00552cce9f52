// Check and save of two full 480-row Modbus TCP access tables, and the compile of a type-11
// project with 960 requests, each timed over repeated runs; then the access window opened on
// the full tables and saved with OK, offscreen. Run by hand from a Release build.
#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QTextStream>
#include <algorithm>
#include <ctime>

#include "core/compiler/Compiler.h"
#include "core/editors/ModbusTcpMasterChecks.h"
#include "core/editors/ModbusTcpMasterFiles.h"
#include "core/shell/Workspace.h"
#include "gui/editors/TFModbus_TCP_Master_Set_Access.h"
#include "gui/shell/MessageBox.h"

namespace {

using namespace ModbusTcpMasterFiles;

// The project type given to every write and compile, and to the workspace and the window below.
constexpr int Type = 11;

// Each row's address parts come from the index and stay from 1 to 250 in the last part. For i =
// 300 the third part is 300 / 250 = 1, the last is 1 + 300 % 250 = 51, and the unit is 300 % 256 =
// 44. Read rows use port 502, write rows 1502.
Tables fullTables()
{
    Tables t;
    for (int i = 0; i < Rows; ++i) {
        const QString ip = QStringLiteral("192.168.%1.%2").arg(i / 250).arg(1 + i % 250);
        t.read.append({ip, "502", QString::number(i % 256), "Holding Register", QString::number(i), "1", "100", "3",
                       QString::number(i * 2 % 1020), "", "N", "N", "Byte", QStringLiteral("read%1").arg(i)});
        t.write.append({ip, "1502", QString::number(i % 256), "Coil Status", QString::number(i), "8", "0", "N", "0",
                        QString::number(i % 1000), "0", "N", "N", "Byte", "N", QStringLiteral("write%1").arg(i)});
    }
    return t;
}

// Runs f the given number of times, each call timed alone in milliseconds, and returns the middle
// value after sorting.
template <typename F>
double medianMs(int runs, F f)
{
    QList<double> times;
    for (int i = 0; i < runs; ++i) {
        QElapsedTimer t;
        t.start();
        f();
        times.append(t.nsecsElapsed() / 1e6);
    }
    std::sort(times.begin(), times.end());
    // For an even count this is the upper middle value: 50 runs give index 25.
    return times.at(runs / 2);
}

// The processor time of the process, which a busy disk under the file's commit does not add to.
double processMs()
{
    // Zero-initialised, then filled by clock_gettime with the processor time of the whole process,
    // all its threads together.
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    // Seconds and nanoseconds to milliseconds: 2 s and 500000 ns give 2000.5.
    return t.tv_sec * 1e3 + t.tv_nsec / 1e6;
}

// Like medianMs, but each sample is the difference of processMs around the call. Time spent
// waiting, as for a busy disk, adds nothing to it.
template <typename F>
double medianProcessMs(int runs, F f)
{
    QList<double> times;
    for (int i = 0; i < runs; ++i) {
        const double start = processMs();
        f();
        times.append(processMs() - start);
    }
    std::sort(times.begin(), times.end());
    return times.at(runs / 2);
}

// Areas of 1024 bytes, as the tables use them.
void writeParGen(const QString &folder)
{
    // The QFile closes when it leaves scope at the end of the function, so the file is complete
    // once writeParGen returns.
    QFile parGen(folder + QStringLiteral("/ParGen.xml"));
    // WriteOnly truncates an existing ParGen.xml, such as the one the new project starts with
    // further down. A negative write result is fatal.
    if (!parGen.open(QIODevice::WriteOnly)
        || parGen.write("<Par_Gen><MODBUS_TCP_MASTER_NB_IN>1024</MODBUS_TCP_MASTER_NB_IN>"
                        "<MODBUS_TCP_MASTER_NB_OUT>1024</MODBUS_TCP_MASTER_NB_OUT></Par_Gen>") < 0)
        qFatal("ParGen.xml not written");
}

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    QTextStream out(stdout);
    QTemporaryDir dir;
    const QString folder = dir.filePath("P");
    QDir().mkpath(folder + "/bin");
    // Written before the first compile, so the folder holds the 1024-byte areas from the start.
    writeParGen(folder);
    const Tables tables = fullTables();
    const QString path = folder + "/" + fileName();
    // One lambda serves both timings, so wall-clock and processor time measure the same check and
    // save. A failing check or save ends the program.
    auto checkAndSave = [&] {
        const CheckFault f = ModbusTcpMasterChecks::check(tables, {1024, 1024}, false);
        if (!f.ok())
            qFatal("check failed: %s", qPrintable(f.message));
        if (!ModbusTcpMasterFiles::write(path, tables, Type))
            qFatal("save failed");
    };
    const double checkSave = medianMs(50, checkAndSave);
    // A second set of 50 runs, not a reading of the same ones. A wall median well above this one
    // points to time spent waiting rather than computing.
    const double checkSaveProcess = medianProcessMs(50, checkAndSave);
    out << "check + save of 2 x 480 rows: " << checkSave << " ms, processor time " << checkSaveProcess
        << " ms (medians of 50)\n";
    const double checkOnly = medianMs(50, [&] { ModbusTcpMasterChecks::check(tables, {1024, 1024}, false); });
    const double xmlOnly = medianMs(50, [&] { ModbusTcpMasterFiles::toXml(tables, Type); });
    out << "  of which the check " << checkOnly << " ms, the document " << xmlOnly << " ms, the rest writing the file\n";
    const double compile = medianMs(50, [&] {
        const CompileResult r = Compiler::compile(Type, folder);
        // The second file (index 1) must be 960 * 32 = 30720 bytes. value() gives an empty entry
        // when that file is missing, which fails the size test as well.
        if (!r.ok || r.files.value(1).bytes.size() != 960 * 32)
            qFatal("compile failed: %s", qPrintable(r.message));
    });
    out << "compile of a type-11 project with 960 requests: " << compile << " ms (median of 50)\n";

    MessageBox::setScripted(true);
    QTemporaryDir home;
    Workspace ws(Type, home.path());
    ws.startUp();
    if (ws.createProject(QStringLiteral("Bench")) != Workspace::CreateResult::Created)
        qFatal("no project");
    // Overwrites the ParGen.xml the project was created with, so the window sees the same
    // 1024-byte areas as the check.
    writeParGen(ws.projectFolder());
    if (!ModbusTcpMasterFiles::write(ws.projectFolder() + QLatin1Char('/') + fileName(), tables, Type))
        qFatal("save failed");
    // Made once and used by both loops below, so later runs show the same window again.
    TFModbus_TCP_Master_Set_Access window(ws, Type);
    // processEvents runs the pending show and paint events inside the timed span, then the window
    // is hidden for the next run.
    const double open = medianMs(10, [&] {
        window.show();
        QCoreApplication::processEvents();
        window.hide();
    });
    // Each run ends with Btn_OKClick. The next run's show brings the window back.
    const double openSave = medianMs(10, [&] {
        window.show();
        QCoreApplication::processEvents();
        window.Btn_OKClick();
    });
    out << "window open (2 x 480 rows): " << open << " ms; open and save with OK: " << openSave
        << " ms (medians of 10)\n";
    const QList<MessageBox::Shown> shown = MessageBox::takeShown();
    // Checked once after all runs. The result reflects the last OK, and a message from any run is
    // fatal, naming the first.
    if (window.result() != QDialog::Accepted || !shown.isEmpty())
        qFatal("OK did not save: %s", shown.isEmpty() ? "" : qPrintable(shown.first().text));
    return 0;
}
