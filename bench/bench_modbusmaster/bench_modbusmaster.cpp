// Check and save of two full 512-row access tables, and the compile of a project with 1024
// enabled requests (type 4), each timed over repeated runs; then the access window opened on
// the full tables and saved with OK, offscreen. Run by hand from a Release build.
#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QTextStream>
#include <algorithm>

#include "core/compiler/Compiler.h"
#include "core/editors/ModbusMasterChecks.h"
#include "core/editors/ModbusMasterFiles.h"
#include "core/shell/Workspace.h"
#include "gui/editors/TFSetAccess.h"
#include "gui/shell/MessageBox.h"

namespace {

using namespace ModbusMasterFiles;

// Builds Rows read rows and Rows write rows, every one enabled with "Y", whose numbers follow the
// row index. For i = 300 the read row gets 1 + 300 % 247 = 54, then 300, then 300 * 2 % 1020 =
// 600. The write row gets 300 % 248 = 52 and 300 % 1000 = 300.
Tables fullTables()
{
    Tables t;
    for (int i = 0; i < Rows; ++i) {
        t.read.append({"Y", QString::number(1 + i % 247), "Holding Register", QString::number(i), "1", "100", "3",
                       QString::number(i * 2 % 1020), "", "N", "N", "Byte", QStringLiteral("read%1").arg(i)});
        t.write.append({"Y", QString::number(i % 248), "Coil Status", QString::number(i), "8", "0", "N", "0",
                        QString::number(i % 1000), "0", "N", "N", "Byte", "N", QStringLiteral("write%1").arg(i)});
    }
    return t;
}

// Runs f the given number of times and times each call alone, in milliseconds (nanoseconds / 1e6).
// It returns the middle value after sorting, so a few slow runs do not move the result.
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
    // With an even count this is the upper of the two middle values: for 50 runs, index 25, the
    // 26th smallest.
    return times.at(runs / 2);
}

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    QTextStream out(stdout);
    QTemporaryDir dir;
    const QString folder = dir.filePath("P");
    QDir().mkpath(folder + "/bin");
    const Tables tables = fullTables();
    const QString path = folder + "/" + fileName();
    // A failing check or save ends the program, so the median only counts runs that passed and
    // wrote the file. The file left at path stays in folder for the compile below.
    const double checkSave = medianMs(50, [&] {
        // The two 1024 limits match the area sizes written into ParGen.xml for the window further
        // down.
        const CheckFault f = ModbusMasterChecks::check(tables, {1024, 1024}, false);
        if (!f.ok())
            qFatal("check failed: %s", qPrintable(f.message));
        if (!write(path, tables, 4))
            qFatal("save failed");
    });
    out << "check + save of 2 x 512 rows: " << checkSave << " ms (median of 50)\n";
    // The check alone, with its result discarded and no fatal exit. The document build below is
    // timed the same way, so the file writing is what remains of checkSave.
    const double checkOnly = medianMs(50, [&] { ModbusMasterChecks::check(tables, {1024, 1024}, false); });
    const double xmlOnly = medianMs(50, [&] { toXml(tables, 4); });
    out << "  of which the check " << checkOnly << " ms, the document " << xmlOnly << " ms, the rest writing the file\n";
    const double compile = medianMs(50, [&] {
        const CompileResult r = Compiler::compile(4, folder);
        // QList::value gives an empty entry when there is no third file, so a missing file fails
        // the size test too. 1024 * 32 is 32768 bytes.
        if (!r.ok || r.files.value(2).bytes.size() != 1024 * 32)
            qFatal("compile failed: %s", qPrintable(r.message));
    });
    out << "compile of 1024 enabled requests: " << compile << " ms (median of 50)\n";

    // Set before the workspace and the window exist. takeShown at the end must then find no
    // message from any of the timed runs.
    MessageBox::setScripted(true);
    QTemporaryDir home;
    Workspace ws(4, home.path());
    ws.startUp();
    if (ws.createProject(QStringLiteral("Bench")) != Workspace::CreateResult::Created)
        qFatal("no project");
    // Areas of 1024 bytes, as the tables use them.
    QFile parGen(ws.projectFolder() + QStringLiteral("/ParGen.xml"));
    // WriteOnly truncates whatever ParGen.xml the new project holds. A negative write result means
    // the bytes did not go out, which is fatal.
    if (!parGen.open(QIODevice::WriteOnly)
        || parGen.write("<Par_Gen><MODBUS_MASTER_NB_IN>1024</MODBUS_MASTER_NB_IN>"
                        "<MODBUS_MASTER_NB_OUT>1024</MODBUS_MASTER_NB_OUT></Par_Gen>") < 0)
        qFatal("ParGen.xml not written");
    // Closed here so the bytes are in the file before the save and the window that follow.
    parGen.close();
    if (!write(ws.projectFolder() + QLatin1Char('/') + fileName(), tables, 4))
        qFatal("save failed");
    // Made once and reused by both loops, so after the first run each show only shows the same
    // window again.
    TFSetAccess window(ws, 4);
    // show, processEvents and hide are timed as one open. processEvents lets the pending show and
    // paint events run inside the timed span.
    const double open = medianMs(10, [&] {
        window.show();
        QCoreApplication::processEvents();
        window.hide();
    });
    // Each run ends with Btn_OKClick in place of hide. The next run's show brings the window back.
    const double openSave = medianMs(10, [&] {
        window.show();
        QCoreApplication::processEvents();
        window.Btn_OKClick();
    });
    out << "window open (2 x 512 rows): " << open << " ms; open and save with OK: " << openSave
        << " ms (medians of 10)\n";
    const QList<MessageBox::Shown> shown = MessageBox::takeShown();
    // Checked once after all ten runs. The result reflects the last OK, and a message shown in any
    // run fails the program, naming the first one.
    if (window.result() != QDialog::Accepted || !shown.isEmpty())
        qFatal("OK did not save: %s", shown.isEmpty() ? "" : qPrintable(shown.first().text));
    return 0;
}
