// The M-Bus gateway's figures on a 250-node, 2000-variable network (eight values per meter,
// working mode 1 so that every meter starts at address 4): compile of type 10 (core only),
// the network window's open (show, with its tree) and save (OK), and the byte count after an
// edit. Prints the median of each.
#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QPushButton>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>

#include "BenchTiming.h"
#include "core/compiler/Compiler.h"
#include "core/mbus/MBusNetworkFile.h"
#include "core/project/MBusProject.h"
#include "core/shell/Workspace.h"
#include "gui/mbus/TFMeter_Bus.h"
#include "gui/shell/MessageBox.h"

namespace {

// 250 nodes with primary IDs 0 to 249, each holding eight variables whose Dimension cycles through
// 0, 1, 2 and whose Storage_Number equals the variable's position.
QList<TNodo> network()
{
    QList<TNodo> nodes;
    for (int n = 0; n < 250; ++n) {
        TNodo node;
        node.Node_ID_Primary = n;
        node.Description = QStringLiteral("meter%1").arg(n);
        node.Node_State = 1;
        for (int v = 0; v < 8; ++v) {
            TVariabile var;
            var.Description = QStringLiteral("value%1").arg(v);
            var.Dimension = v % 3;
            var.Storage_Number = quint32(v);
            node.Var_List.append(var);
        }
        nodes.append(node);
    }
    return nodes;
}

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    MessageBox::setScripted(true);
    QTemporaryDir home;
    Workspace ws(10, home.path());
    ws.startUp();
    ws.createProject(QStringLiteral("Bench"));
    const QString folder = ws.projectFolder();
    const QList<TNodo> nodes = network();
    MBusNetworkFile::write(QDir(folder).filePath(QStringLiteral("M_Bus.xml")), nodes, false);
    QFile par(QDir(folder).filePath(QStringLiteral("ParGen.xml")));
    par.open(QIODevice::WriteOnly);
    par.write("<Par_Gen><Working_mode>1</Working_mode><Meter_Baud>3</Meter_Baud><Meter_Par>1</Meter_Par>"
              "<Meter_Req_Delay>100</Meter_Req_Delay></Par_Gen>\n");
    par.close();

    // The first failing compile returns 1 before any window is timed.
    QList<double> compile;
    for (int i = 0; i < 30; ++i) {
        QElapsedTimer t;
        t.start();
        const CompileResult r = Compiler::compile(10, folder);
        compile << t.nsecsElapsed() / 1e6;
        if (!r.ok) {
            std::printf("compile failed: %s\n", qPrintable(r.message));
            return 1;
        }
    }

    QList<double> open, save;
    TFMeter_Bus window(ws, 10);
    for (int i = 0; i < 10; ++i) {
        QElapsedTimer t;
        t.start();
        // The open time covers show() alone; no events are processed before the timer is read.
        window.show();
        open << t.nsecsElapsed() / 1e6;
        t.restart();
        // The OK button is looked up by object name on each run and clicked to save; the next
        // run's show() opens the window again.
        window.findChild<QPushButton *>(QStringLiteral("Btn_OK"))->click();
        save << t.nsecsElapsed() / 1e6;
    }

    QList<double> bytes;
    const MBusSettings settings = MBusProject::settings(10, folder);
    // Works on a copy, so nodes stays as written to the file.
    QList<TNodo> edited = nodes;
    for (int i = 0; i < 200; ++i) {
        // Each step edits node i % 250, variable i % 8, and sets Dimension to i % 7, so i = 203
        // sets node 203, variable 3 to 0.
        edited[i % 250].Var_List[i % 8].Dimension = i % 7;
        QElapsedTimer t;
        t.start();
        // The volatile store keeps the call from being optimised away, since its result is
        // otherwise unused.
        volatile int count = MBusProject::bytesUsed(edited, settings);
        (void)count;
        bytes << t.nsecsElapsed() / 1e6;
    }

    std::printf("compile type 10 (250 nodes, 2000 variables): median %.2f ms\n", Bench::median(compile));
    std::printf("network window open: median %.1f ms, save (OK): median %.1f ms\n", Bench::median(open), Bench::median(save));
    std::printf("bytes used after an edit: median %.3f ms\n", Bench::median(bytes));
    return 0;
}
