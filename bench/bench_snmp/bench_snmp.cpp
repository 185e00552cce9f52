// The SNMP trap lists at their full size (256 read and 256 write rows): load, check and save
// of SNMP_Trap.xml, the type-33 compile and the MIB module, each timed over many runs.
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QTextStream>

#include <algorithm>
#include <ctime>
#include <functional>

#include "core/compiler/Compiler.h"
#include "core/descriptors/MibWriter.h"
#include "core/editors/SnmpTrapChecks.h"
#include "core/editors/SnmpTrapFile.h"

namespace {

// Each read row is copied into the write list with only the description changed. For i = 3 the row
// gets "Zenith", "String" (3 % 3 is 0), 8 bits, position 12 and time 1003.
SnmpTrapTables fullTables()
{
    SnmpTrapTables t;
    for (int i = 0; i < SnmpTrapFile::Rows; ++i) {
        SnmpTrapRow r;
        r.enable = "Y";
        r.communityName = i % 2 ? "Zenith" : "Harbour";
        r.type = i % 3 ? "Int" : "String";
        r.onChange = "Y";
        r.onCommand = "N";
        r.onTimer = "Y";
        r.time = QString::number(1000 + i);
        r.position = QString::number(i * 4);
        r.bit = "0";
        r.numBits = i % 3 ? "16" : "8";
        r.description = "read" + QString::number(i);
        r.ipAddress = "192.168.1." + QString::number(i % 255);
        r.conversion = "Float / 10";
        r.mnemonic = "value " + QString::number(i);
        t.read.append(r);
        r.description = "write" + QString::number(i);
        t.write.append(r);
    }
    return t;
}

// The calling thread's processor time in milliseconds.
double threadCpuMs()
{
    timespec ts;
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
    return ts.tv_sec * 1e3 + ts.tv_nsec / 1e6;
}

// Median wall-clock and processor time of `runs` calls.
void time(QTextStream &out, const char *what, int runs, const std::function<void()> &f)
{
    // Wall and processor lists are sorted apart, so the two medians and the maximum (the last wall
    // entry) may come from different runs.
    QList<double> wall, cpu;
    QElapsedTimer t;
    for (int i = 0; i < runs; ++i) {
        const double c = threadCpuMs();
        t.start();
        f();
        wall.append(t.nsecsElapsed() / 1e6);
        cpu.append(threadCpuMs() - c);
    }
    std::sort(wall.begin(), wall.end());
    std::sort(cpu.begin(), cpu.end());
    out << what << ": median " << wall.at(runs / 2) << " ms (processor " << cpu.at(runs / 2) << " ms), max "
        << wall.last() << " ms\n";
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    QTextStream out(stdout);
    // Fixed at 100, with no command-line option.
    const int runs = 100;
    QTemporaryDir tmp;
    const QString folder = tmp.filePath("full33");
    QDir().mkpath(folder + "/bin");
    const QString path = folder + "/SNMP_Trap.xml";
    const SnmpTrapTables tables = fullTables();
    // The tables must save and pass the check once before any timing. The flag true is the same
    // one every timed check uses.
    if (!SnmpTrapFile::write(path, tables, 33) || !SnmpTrapChecks::check(tables, true).ok()) {
        out << "the full tables do not pass\n";
        return 1;
    }
    out << "SNMP_Trap.xml, 256 + 256 rows, " << runs << " runs\n";
    // Reads back the file the write above left at path, with the result discarded.
    time(out, "load", runs, [&] { SnmpTrapFile::read(path, 33); });
    time(out, "check", runs, [&] { SnmpTrapChecks::check(tables, true); });
    // Rewrites the same file on every run.
    time(out, "save", runs, [&] { SnmpTrapFile::write(path, tables, 33); });
    time(out, "type-33 compile", runs, [&] { Compiler::compile(33, folder); });
    MibWriter::Input input;
    MibWriter::readProject(33, folder, &input);
    // A fresh Input each run, so every run reads the project again before the check and the text.
    time(out, "MIB (read, check, text)", runs, [&] {
        MibWriter::Input in;
        MibWriter::readProject(33, folder, &in);
        MibWriter::check(33, in);
        MibWriter::document(33, in);
    });
    // Written into the temporary folder beside the project, the same file on every run.
    time(out, "MIB written", runs, [&] { MibWriter::write(33, folder, tmp.filePath("out.mib")); });
    return 0;
}
