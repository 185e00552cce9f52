// The J1939 and NMEA 2000 families at their largest: 62 receive and 62 send rows, the most the
// windows hold. Measures the compile of the whole project (core only), load + check + save of a
// full table, and opening a frame window offscreen. Prints the median and the slowest of each
// step in milliseconds, wall clock and processor time.
#include <QApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <functional>
#include <time.h>

#include "core/compiler/Compiler.h"
#include "core/editors/J1939Checks.h"
#include "core/editors/J1939Files.h"
#include "core/shell/AtomicFile.h"
#include "core/shell/Workspace.h"
#include "gui/editors/TFReceiveJ1939.h"
#include "gui/editors/TFTransmitNMEA.h"
#include "gui/shell/MessageBox.h"

namespace {

double cpuMs()
{
    timespec ts;
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &ts);
    return ts.tv_sec * 1e3 + ts.tv_nsec / 1e6;
}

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

// 62 rows each: a mixture of transport-protocol and single-frame rows within the budget.
TableFile::Rows recRows(int n)
{
    // Every fourth row (i % 4 == 0) uses transport protocol with "0" and "20", and the others use
    // "N", "1" and "7". For i = 4 the row is "0", "65028", "4", "Y", "0", "20", "N", "N", "1000".
    TableFile::Rows rows;
    for (int i = 0; i < n; ++i) {
        const bool tp = i % 4 == 0;
        rows.append({QString::number(i % 2), QString::number(0xFE00 + i), QString::number(i), tp ? "Y" : "N",
                     tp ? "0" : "1", tp ? "20" : "7", i % 3 ? "N" : "Y", i % 5 ? "N" : "Y", "1000",
                     QStringLiteral("Group %1").arg(i)});
    }
    return rows;
}

// The third cell is 0xFF00 + i in decimal. Odd rows take "8" with "Y", "N" and even rows take "12"
// with "N", "Y", so i = 1 gives "65281" and "8".
TableFile::Rows sendRows(int n)
{
    TableFile::Rows rows;
    for (int i = 0; i < n; ++i)
        rows.append({"6", "0", QString::number(0xFF00 + i), "5", i % 2 ? "8" : "12", "N", i % 2 ? "Y" : "N",
                     i % 2 ? "N" : "Y", "100", QStringLiteral("Out %1").arg(i)});
    return rows;
}

// Writes the rows as the only section of the registered file, using the version the registration
// gives for type.
void writeFile(Workspace &ws, const TableRegistration &r, const TableFile::Rows &rows, int type)
{
    const TableFileSpec spec = r.spec();
    TableFile::write(ws.projectFile(r.name()), spec.root, spec.sections, {rows}, r.swVersion(type));
}

int grab(const QString &folder)
{
    MessageBox::setScripted(true);
    QTemporaryDir home;
    Workspace j(6, home.path());
    j.startUp();
    j.createProject(QStringLiteral("PicturesJ1939"));
    writeFile(j, J1939Files::j1939Rec(), recRows(5), 6);
    TFReceiveJ1939 rec(j, 6);
    rec.show();
    QCoreApplication::processEvents();
    rec.grab().save(folder + QStringLiteral("/j1939_receive.png"));

    // The NMEA workspace shares the J1939 workspace's home folder but gets its own project.
    Workspace n(7, home.path());
    n.startUp();
    n.createProject(QStringLiteral("PicturesNmea"));
    writeFile(n, J1939Files::nmeaSend(),
              {{"3", "130306", "1", "Y", "240", "N", "N", "Y", "500", "Wind data"},
               {"2", "127488", "0", "N", "8", "N", "Y", "N", "", "Engine rapid"},
               {"6", "60928", "0", "N", "8", "Y", "N", "N", "", "Address claim"}},
              7);
    TFTransmitNMEA send(n, 7);
    send.show();
    QCoreApplication::processEvents();
    send.grab().save(folder + QStringLiteral("/nmea_transmit.png"));
    return 0;
}

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() >= 3 && args.at(1) == QLatin1String("--grab"))
        return grab(args.at(2));
    MessageBox::setScripted(true);
    QTemporaryDir home;
    Workspace ws(6, home.path());
    ws.startUp();
    ws.createProject(QStringLiteral("Bench"));
    AtomicFile::write(ws.projectFile("ParGen.xml"),
                      "<Par_Gen><J1939_BAUDRATE>5</J1939_BAUDRATE><J1939_TIMEOUT>2</J1939_TIMEOUT>"
                      "<PROFINET_NAME_STA>bench</PROFINET_NAME_STA></Par_Gen>");
    writeFile(ws, J1939Files::j1939Rec(), recRows(62), 6);
    writeFile(ws, J1939Files::j1939Send(), sendRows(62), 6);
    // The rows are checked once, untimed, and a failure is only printed; the timings still run.
    if (!J1939Checks::j1939Rec(recRows(62)).ok() || !J1939Checks::j1939Send(sendRows(62)).ok())
        std::printf("the bench rows do not pass their checks\n");

    measure("compile (62 + 62 rows)", 200, [&] {
        const CompileResult r = Compiler::compile(6, ws.projectFolder());
        if (!r.ok)
            std::printf("%s\n", qPrintable(r.message));
    });
    const QString recPath = ws.projectFile("J1939_Rec_Frames.xml");
    measure("receive table load + check + save (62)", 200, [&] {
        const TableFile::ReadResult r = J1939Files::read(J1939Files::j1939Rec(), recPath);
        // value(0) yields an empty row list if the read returned no section.
        if (!J1939Checks::j1939Rec(r.sections.value(0)).ok())
            std::printf("check failed\n");
        const TableFileSpec spec = J1939Files::j1939Rec().spec();
        // Writes back with a fixed version string instead of the registration's.
        TableFile::write(recPath, spec.root, spec.sections, r.sections, "1.209");
    });
    measure("open J1939 receive window (62 rows)", 20, [&] {
        // The window is built and destroyed inside each run, so the time includes construction and
        // teardown.
        TFReceiveJ1939 w(ws, 6);
        w.show();
        QCoreApplication::processEvents();
    });
    return 0;
}
