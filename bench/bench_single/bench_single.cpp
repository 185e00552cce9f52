// Times the compile (core only) of the types without an access table on a full project
// (every key of ParGen.xml, a trap file with both lists full, 512 DMX default values), the
// DMX default values' load, check and save, and the "DMX Default Value" window opened with 512
// channels offscreen.
#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QTextStream>

#include <algorithm>
#include <ctime>

#include "core/compiler/Compiler.h"
#include "core/editors/DmxDefaultFile.h"
#include "core/shell/AtomicFile.h"
#include "core/shell/Workspace.h"
#include "gui/editors/TFDMXDefVal.h"
#include "gui/shell/MessageBox.h"

namespace {

// Builds ParGen.xml from the key and value pairs in list order, one element per line, with each
// value written in as it stands.
QByteArray parGen()
{
    // Groups of keys for several blocks, among them PROFINET, MODBUS_SLAVE, SNMP and DMX_TYPE, so
    // that every type compiled below finds its own.
    const QList<QPair<const char *, const char *>> keys{
        {"PROFINET_IP1", "10"}, {"PROFINET_IP2", "1"}, {"PROFINET_IP3", "2"}, {"PROFINET_IP4", "3"},
        {"PROFINET_SM1", "255"}, {"PROFINET_SM2", "255"}, {"PROFINET_SM3", "255"}, {"PROFINET_SM4", "0"},
        {"PROFINET_GAT1", "10"}, {"PROFINET_GAT2", "1"}, {"PROFINET_GAT3", "2"}, {"PROFINET_GAT4", "1"},
        {"PROFINET_EN_GAT", "1"}, {"PROFINET_PORT", "2000"}, {"PROFINET_NAME_STA", "bench-station"},
        {"PROFINET_NB_IN", "512"}, {"PROFINET_NB_OUT", "512"},
        {"MODBUS_SLAVE_BAUDRATE", "7"}, {"MODBUS_SLAVE_PARITY", "0"}, {"MODBUS_SLAVE_STOPBITS", "1"},
        {"MODBUS_SLAVE_IDDEVICE", "5"}, {"MODBUS_SLAVE_SERIAL", "0"}, {"MODBUS_SLAVE_READ_INPUT_REG", "1"},
        {"MODBUS_SLAVE_SWAPBYTES", "1"}, {"MODBUS_SLAVE_NB_IN", "512"}, {"MODBUS_SLAVE_NB_OUT", "512"},
        {"DNETS_BAUDRATE", "1"}, {"DNETS_ID_DEV", "3"}, {"DNETS_NB_IN", "100"}, {"DNETS_NB_OUT", "100"},
        {"SERIAL_SERIAL", "0"}, {"SERIAL_BAUDRATE", "5"}, {"SERIAL_PARITY", "1"}, {"SERIAL_DATABITS", "1"},
        {"EtherNetIP_IP1", "172"}, {"EtherNetIP_IP2", "16"}, {"EtherNetIP_IP3", "0"}, {"EtherNetIP_IP4", "9"},
        {"EtherNetIP_SM1", "255"}, {"EtherNetIP_SM2", "255"}, {"EtherNetIP_SM3", "0"}, {"EtherNetIP_SM4", "0"},
        {"EtherNetIP_GAT1", "172"}, {"EtherNetIP_GAT2", "16"}, {"EtherNetIP_GAT3", "0"}, {"EtherNetIP_GAT4", "1"},
        {"EtherNetIP_EN_GAT", "1"}, {"EtherNetIP_Num_Byte_In", "200"}, {"EtherNetIP_Num_Byte_Out", "200"},
        {"SNMP_IP1", "10"}, {"SNMP_IP2", "9"}, {"SNMP_IP3", "8"}, {"SNMP_IP4", "7"},
        {"SNMP_SM1", "255"}, {"SNMP_SM2", "255"}, {"SNMP_SM3", "0"}, {"SNMP_SM4", "0"},
        {"SNMP_GAT1", "10"}, {"SNMP_GAT2", "9"}, {"SNMP_GAT3", "8"}, {"SNMP_GAT4", "1"}, {"SNMP_EN_GAT", "1"},
        {"SNMP_Name_of_Station", "agent"}, {"SNMP_MapType", "1"},
        {"SNMP_VERSION1", "1"}, {"SNMP_VERSION2", "1"}, {"SNMP_VERSION3", "1"},
        {"SNMP_VER3_SECURITY_LEVEL", "AUTH PRIV"}, {"SNMP_VER3_AUTHORITY_MODE", "SHA"},
        {"SNMP_VER3_PRIVACY_MODE", "AES"}, {"SNMP_VER3_PRIVACY_HEX", "1"}, {"SNMP_VER3_USER", "operator"},
        {"SNMP_VER3_AUTHORITY", "authpass"}, {"SNMP_VER3_PRIVACY", "00112233445566778899AABBCCDDEEFF"},
        {"SNMP_Contact", "office"}, {"SNMP_Location", "hall"}, {"DMX_TYPE", "1"}};
    QByteArray xml = "<Par_Gen>\n";
    // In Qt 6 QPair is std::pair, so each pair binds directly to k and v.
    for (const auto &[k, v] : keys)
        xml += QByteArray("  <") + k + ">" + v + "</" + k + ">\n";
    return xml + "</Par_Gen>\n";
}

// Builds SNMP_Trap.xml with 256 read and 256 write rows, all enabled. Row i sits at Position i * 2
// with 16 bits, so row 100 is at 200 and the last row at 510.
QByteArray trapFile()
{
    QByteArray read, write;
    for (int i = 0; i < 256; ++i) {
        read += "<row Enable=\"Y\" Community_Name=\"public\" Type=\"INT\" On_Change=\"Y\" On_Command=\"N\" On_Timer=\"Y\" "
                "Time=\"10\" Position=\"" + QByteArray::number(i * 2) + "\" Bit=\"0\" NumBits=\"16\" Description=\"read"
                + QByteArray::number(i) + "\" IP_Address=\"10.0.0.1\" Conversion=\"FLOAT\"/>\n";
        write += "<row Enable=\"Y\" Community_Name=\"private\" Type=\"INT\" Position=\"" + QByteArray::number(i * 2)
                 + "\" Bit=\"0\" NumBits=\"16\" Description=\"write" + QByteArray::number(i) + "\" Conversion=\"FLOAT\"/>\n";
    }
    // The read list is wrapped in SNMP_Trap_Read and the write list in SNMP_Trap_Write, both under
    // one SNMP_Trap root.
    return "<SNMP_Trap><SNMP_Trap_Read>\n" + read + "</SNMP_Trap_Read><SNMP_Trap_Write>\n" + write
           + "</SNMP_Trap_Write></SNMP_Trap>\n";
}

// One row per channel up to DmxDefaultFile::MaxChannels. The value cycles from 0 to 255 and the
// description is numbered from 1, so i = 300 gives 44 and "channel 301".
TableFile::Rows dmxRows()
{
    TableFile::Rows rows;
    for (int i = 0; i < DmxDefaultFile::MaxChannels; ++i)
        rows.append({QString::number(i % 256), QStringLiteral("channel %1").arg(i + 1)});
    return rows;
}

// The machine is shared, so the processor time of this thread is reported beside the
// wall-clock time: it leaves out the time other processes held the processor.
double threadCpuMs()
{
    // The calling thread's processor time in milliseconds, taken beside the wall clock in measure.
    timespec ts;
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
    return ts.tv_sec * 1e3 + ts.tv_nsec / 1e6;
}

// Sorts a copy and returns the upper middle value for an even count.
double median(QList<double> v)
{
    std::sort(v.begin(), v.end());
    return v.at(v.size() / 2);
}

// Runs work runs times and prints the median wall time, the median processor time and the smallest
// wall time. The two medians may come from different runs.
template <typename F>
void measure(QTextStream &out, const QString &what, int runs, F &&work)
{
    QList<double> wall, cpu;
    QElapsedTimer t;
    for (int i = 0; i < runs; ++i) {
        const double c = threadCpuMs();
        t.start();
        work();
        wall.append(t.nsecsElapsed() / 1e6);
        cpu.append(threadCpuMs() - c);
    }
    out << what << ": median " << median(wall) << " ms (processor time " << median(cpu) << " ms), min "
        << *std::min_element(wall.begin(), wall.end()) << " ms\n";
    // Flushed after every line, so results appear while the later steps still run.
    out.flush();
}

} // namespace

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QTextStream out(stdout);
    const QStringList args = app.arguments();
    // Only "--runs N" as the first two arguments changes the count; otherwise 200.
    const int runs = args.size() > 2 && args.at(1) == "--runs" ? args.at(2).toInt() : 200;

    QTemporaryDir tmp;
    const QString folder = tmp.filePath("P");
    QDir().mkpath(folder + "/bin");
    // ParGen.xml and SNMP_Trap.xml go in before the DMX file, and all three stay in place for
    // every compile below.
    AtomicFile::write(folder + "/ParGen.xml", parGen());
    AtomicFile::write(folder + "/SNMP_Trap.xml", trapFile());
    const QString dmxPath = folder + "/" + DmxDefaultFile::fileName();
    // Saved with type 22, the type the workspace and the window below use as well.
    if (!DmxDefaultFile::save(dmxPath, 22, dmxRows()))
        qFatal("DMX file not written");

    // Each type is compiled once untimed. A failure ends the program with the compiler's message
    // before that type is timed.
    for (int type : {5, 26, 16, 37, 2, 9, 13, 35, 20, 22, 29}) {
        const CompileResult first = Compiler::compile(type, folder);
        if (!first.ok)
            qFatal("compile of type %d failed: %s", type, qPrintable(first.message));
        measure(out, QStringLiteral("type %1 compile (core only)").arg(type), runs, [&] { Compiler::compile(type, folder); });
    }

    // The loaded result is discarded; only the reading and parsing are timed.
    measure(out, QStringLiteral("DMX default values, 512 channels: load"), runs,
            [&] { DmxDefaultFile::load(dmxPath, 512); });
    // Loaded once outside the timing, so the check and save runs that follow time only their own
    // step.
    const TableFile::Rows rows = DmxDefaultFile::load(dmxPath, 512).rows;
    measure(out, QStringLiteral("DMX default values, 512 channels: check"), runs, [&] { DmxDefaultFile::check(rows); });
    // Rewrites the same file on each run, and the combined step below loads it back.
    measure(out, QStringLiteral("DMX default values, 512 channels: save"), runs,
            [&] { DmxDefaultFile::save(dmxPath, 22, rows); });
    // In this step alone every run must pass: a failed check or save is fatal.
    measure(out, QStringLiteral("DMX default values, 512 channels: load + check + save"), runs, [&] {
        const DmxDefaultFile::Loaded l = DmxDefaultFile::load(dmxPath, 512);
        if (!DmxDefaultFile::check(l.rows).ok() || !DmxDefaultFile::save(dmxPath, 22, l.rows))
            qFatal("check or save failed");
    });

    MessageBox::setScripted(true);
    QTemporaryDir home;
    Workspace ws(22, home.path());
    ws.startUp();
    if (ws.createProject(QStringLiteral("Bench")) != Workspace::CreateResult::Created)
        qFatal("no project");
    // Replaces the new project's ParGen.xml with the full one and puts the 512 channels beside it,
    // so the window opens on full data.
    AtomicFile::write(ws.projectFolder() + "/ParGen.xml", parGen());
    DmxDefaultFile::save(ws.projectFolder() + "/" + DmxDefaultFile::fileName(), 22, dmxRows());
    TFDMXDefVal window(ws, 22);
    // Fixed at 20 runs, whatever --runs says.
    measure(out, QStringLiteral("DMX Default Value window open, 512 channels (offscreen)"), 20, [&] {
        window.show();
        QCoreApplication::processEvents();
        window.hide();
    });
    // The last timed run hid the window, so it is shown once more and its events run before OK is
    // pressed.
    window.show();
    QCoreApplication::processEvents();
    window.Btn_OKClick();
    // The dialog must be accepted, and no message may have been shown during the timed opens or
    // the OK.
    if (window.result() != QDialog::Accepted || !MessageBox::takeShown().isEmpty())
        qFatal("OK did not save");
    return 0;
}
