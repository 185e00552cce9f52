// Compiles a type-8 project whose every table is full and reports the compile time (core
// only) and the compile-and-write time. With --keep DIR the project stays in DIR for timing
// the whole `cormander-cli compile` process.
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QTextStream>

#include <algorithm>

#include "BenchTiming.h"
#include "core/compiler/BankWriter.h"
#include "core/compiler/Compiler.h"
#include "core/shell/AtomicFile.h"
#include "core/editors/CanopenFiles.h"

namespace {

// Joins n generated rows, each indented four spaces and ended by a newline; n = 0 gives an empty
// array.
QByteArray rows(int n, const std::function<QByteArray(int)> &row)
{
    QByteArray out;
    for (int i = 0; i < n; ++i)
        out += "    " + row(i) + "\n";
    return out;
}

QByteArray num(int v) { return QByteArray::number(v); }

// Fills folder with a complete project: first the bin subfolder, then six XML files, each closed
// by the same SW_VERSION comment.
void writeProject(const QString &folder)
{
    // mkpath also creates folder itself, which the writes below rely on when --keep names a folder
    // that does not exist yet.
    QDir().mkpath(folder + "/bin");
    auto put = [&](const char *name, const QByteArray &bytes) { AtomicFile::write(folder + "/" + name, bytes); };
    put("ParGen.xml",
        "<Par_Gen>\n  <PROFINET_IP1>10</PROFINET_IP1><PROFINET_IP2>1</PROFINET_IP2><PROFINET_IP3>2</PROFINET_IP3>"
        "<PROFINET_IP4>3</PROFINET_IP4><PROFINET_EN_GAT>1</PROFINET_EN_GAT><PROFINET_NAME_STA>bench</PROFINET_NAME_STA>"
        "<PROFINET_NB_IN>1439</PROFINET_NB_IN><PROFINET_NB_OUT>1439</PROFINET_NB_OUT>"
        "<PROFINET_ENABLE_DIAGNOSTIC>1</PROFINET_ENABLE_DIAGNOSTIC><PROFINET_DIAGNOSTIC_ADDRESS>100</PROFINET_DIAGNOSTIC_ADDRESS>"
        "<CANopen_IDDev>1</CANopen_IDDev><CANopen_BAUDRATE>6</CANopen_BAUDRATE><CANopen_Sync_Enable>1</CANopen_Sync_Enable>"
        "<CANopen_Enable_Restart>1</CANopen_Enable_Restart>\n</Par_Gen>\n<!--SW_VERSION = 1.512-->\n");
    // Each SDO server row maps four bytes at consecutive addresses starting at i % 1436. For i =
    // 511 that gives index 0x21ff and addresses 511 to 514.
    auto sdoServer = [](int i) {
        return "<row Index=\"0x" + QByteArray::number(0x2000 + i, 16) + "\" SubIndex=\"1\" NByte=\"4\" Address_B1=\""
            + num(i % 1436) + "\" Address_B2=\"" + num(i % 1436 + 1) + "\" Address_B3=\"" + num(i % 1436 + 2)
            + "\" Address_B4=\"" + num(i % 1436 + 3) + "\" Mnemonic=\"object " + num(i) + "\"/>";
    };
    // The same generator fills both sections, so read and write hold 512 identical rows.
    put("SDO_Server_CANopen.xml", "<EtherNetIP_to_SDO_CANopen>\n  <SDO_Read>\n" + rows(512, sdoServer)
                                      + "  </SDO_Read>\n  <SDO_Write>\n" + rows(512, sdoServer)
                                      + "  </SDO_Write>\n</EtherNetIP_to_SDO_CANopen>\n<!--SW_VERSION = 1.512-->\n");
    // Returns a row generator; only the write side adds On_Change. Device IDs cycle through 1 to
    // 127 and SubIndex through 0 to 255, so i = 127 gives Device_ID 1 and SubIndex 127.
    auto sdoClient = [](bool write) {
        return [write](int i) {
            return "<row Device_ID=\"" + num(i % 127 + 1) + "\" Index=\"0x6000\" SubIndex=\"" + num(i % 256)
                + "\" NByte=\"4\" Poll_Time=\"100\"" + (write ? QByteArray(" On_Change=\"Y\"") : QByteArray())
                + " Address_B1=\"1\" Address_B2=\"2\" Address_B3=\"3\" Address_B4=\"4\" Mnemonic=\"remote\"/>";
        };
    };
    put("SDO_Client_CANopen.xml", "<EtherNetIP_to_SDO_CANopen>\n  <SDO_Read>\n" + rows(256, sdoClient(false))
                                      + "  </SDO_Read>\n  <SDO_Write>\n" + rows(256, sdoClient(true))
                                      + "  </SDO_Write>\n</EtherNetIP_to_SDO_CANopen>\n<!--SW_VERSION = 1.512-->\n");
    // The same eight addresses are used by every PDO row in both directions.
    const QByteArray addresses = " Address_B1=\"1\" Address_B2=\"2\" Address_B3=\"3\" Address_B4=\"4\" Address_B5=\"5\""
                                 " Address_B6=\"6\" Address_B7=\"7\" Address_B8=\"8\"";
    // num() writes decimal, so receive COB-IDs run from 384 to 511 and transmit COB-IDs from 512
    // to 639.
    put("PDO_CANopen.xml",
        "<EtherNetIP_to_SDO_CANopen>\n  <Receive_PDO>\n"
            + rows(128, [&](int i) { return "<row COB-ID=\"" + num(0x180 + i) + "\" ADD_ID=\"N\" Dimension=\"8\"" + addresses + " TimeOut=\"1000\" Mnemonic=\"rx\"/>"; })
            + "  </Receive_PDO>\n  <Transmit_PDO>\n"
            + rows(128, [&](int i) { return "<row COB-ID=\"" + num(0x200 + i) + "\" ADD_ID=\"Y\" Dimension=\"8\"" + addresses + " Send_Time=\"100\" On_Change=\"N\" EnableSync=\"Y\" NumSync=\"3\" Mnemonic=\"tx\"/>"; })
            + "  </Transmit_PDO>\n</EtherNetIP_to_SDO_CANopen>\n<!--SW_VERSION = 1.512-->\n");
    // Node IDs cycle through 1 to 127, so row 127 repeats ID 1.
    put("NodeGuard.xml", "<Node_Guarding>\n" + rows(128, [](int i) { return "<row NodeID=\"" + num(i % 127 + 1) + "\" GuardTime=\"1000\" LifeTimeFactor=\"3\" Mnemonic=\"n\"/>"; })
                             + "</Node_Guarding>\n<!--SW_VERSION = 1.512-->\n");
    // 127 restart rows alternate, starting with N at i = 0 and then Y.
    put("ReStart_CANopen.xml", "<Enable_ReStart_CANopen>\n" + rows(127, [](int i) { return QByteArray(i % 2 ? "<row Enable_ReStart=\"Y\" Mnemonic=\"\"/>" : "<row Enable_ReStart=\"N\" Mnemonic=\"\"/>"); })
                                   + "</Enable_ReStart_CANopen>\n<!--SW_VERSION = 1.512-->\n");
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    QTextStream out(stdout);
    QStringList args = app.arguments();
    int runs = 200;
    QString keep;
    // Arguments are read as flag and value pairs. A flag in the last position has no value and is
    // skipped, and unknown arguments are passed over.
    for (int i = 1; i + 1 < args.size(); ++i) {
        if (args.at(i) == "--runs")
            runs = args.at(i + 1).toInt();
        else if (args.at(i) == "--keep")
            keep = args.at(i + 1);
    }
    QTemporaryDir tmp;
    // With --keep the project is written to DIR and stays there after exit; otherwise it goes
    // under tmp and is removed with it.
    const QString folder = keep.isEmpty() ? tmp.filePath("full8") : keep;
    writeProject(folder);

    // One untimed compile first proves the project compiles, returning 1 with its message if not,
    // so the timed loop does not check.
    const CompileResult first = Compiler::compile(8, folder);
    if (!first.ok) {
        out << "compile failed: " << first.message << "\n";
        return 1;
    }
    QList<double> compileMs, compileCpuMs, writeMs;
    QElapsedTimer t;
    for (int i = 0; i < runs; ++i) {
        const double cpu = Bench::threadCpuMs();
        t.start();
        const CompileResult r = Compiler::compile(8, folder);
        compileMs.append(t.nsecsElapsed() / 1e6);
        compileCpuMs.append(Bench::threadCpuMs() - cpu);
        // The timer is restarted here, so the write time excludes the compile, and each write
        // saves the files of the same run's compile.
        t.start();
        BankWriter::write(folder, r.files);
        writeMs.append(t.nsecsElapsed() / 1e6);
    }
    // Setting the environment variable to any value adds a timing of the five editor readers on
    // the same files.
    if (qEnvironmentVariableIsSet("BENCH_EDITOR_READERS")) {
        QList<double> cpuMs;
        for (int i = 0; i < runs; ++i) {
            const double cpu = Bench::threadCpuMs();
            CanopenFiles::readSdoServer(folder + "/SDO_Server_CANopen.xml");
            CanopenFiles::readSdoClient(folder + "/SDO_Client_CANopen.xml");
            CanopenFiles::readPdo(folder + "/PDO_CANopen.xml");
            CanopenFiles::readNodeGuard(folder + "/NodeGuard.xml");
            CanopenFiles::readReStart(folder + "/ReStart_CANopen.xml");
            cpuMs.append(Bench::threadCpuMs() - cpu);
        }
        out << "editor readers of the five files, processor time: median " << Bench::median(cpuMs) << " ms\n";
    }
    out << "type 8, full tables, " << runs << " runs\n"
        << "compile (core only): median " << Bench::median(compileMs) << " ms, min "
        << *std::min_element(compileMs.begin(), compileMs.end()) << " ms\n"
        << "compile, processor time of the thread: median " << Bench::median(compileCpuMs) << " ms\n"
        << "bank-file write:     median " << Bench::median(writeMs) << " ms\n";
    return 0;
}
