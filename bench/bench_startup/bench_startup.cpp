// Start-up of the configurator against a minimal Qt Widgets window built the same way: each
// runs as a process of its own, from the process start to the first paint of its window,
// many times over, alternating so that both meet the same machine load. Prints the medians
// and their ratio.
//   bench_startup [RUNS]            (the two kinds of child are this program with --child)
#include <QApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QProcess>
#include <QTemporaryDir>
#include <QTimer>
#include <QWidget>

#include <cstdio>
#include <cstring>
#include <memory>

#include "BenchTiming.h"
#include "gui/shell/TFMain.h"
#include "gui/steps/StepWiring.h"

namespace {

// Ends the event loop once any widget has painted: the window's first frame (a window whose
// children cover it whole gets no paint event of its own).
class FirstPaint : public QObject {
public:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Paint && !m_seen) {
            m_seen = true;
            QTimer::singleShot(0, qApp, [] { QCoreApplication::exit(0); });
        }
        return QObject::eventFilter(watched, event);
    }

private:
    bool m_seen = false;
};

int child(int argc, char **argv, const char *kind, const char *home)
{
    QApplication app(argc, argv);
    FirstPaint watcher;
    std::unique_ptr<QWidget> window;
    if (std::strcmp(kind, "minimal") == 0) {
        window = std::make_unique<QWidget>();
        window->resize(640, 480);
    } else {
        auto main = std::make_unique<TFMain>(8, QString::fromLocal8Bit(home));
        wireSteps(*main);
        window = std::move(main);
    }
    app.installEventFilter(&watcher);
    window->show();
    return app.exec();
}

double runChild(const QString &program, const QString &kind, const QString &home)
{
    QProcess p;
    QElapsedTimer t;
    t.start();
    p.start(program, {QStringLiteral("--child"), kind, home});
    if (!p.waitForFinished(60000) || p.exitCode() != 0)
        qFatal("%s child failed: %s", qPrintable(kind), p.readAllStandardError().constData());
    return t.nsecsElapsed() / 1e6;
}

} // namespace

int main(int argc, char **argv)
{
    if (argc >= 4 && std::strcmp(argv[1], "--child") == 0)
        return child(argc, argv, argv[2], argv[3]);
    QCoreApplication app(argc, argv);
    const int runs = argc >= 2 ? std::atoi(argv[1]) : 21;
    QTemporaryDir home;
    const QString program = QCoreApplication::applicationFilePath();
    runChild(program, QStringLiteral("cormander"), home.path());  // creates the folders and settings once
    QList<double> minimal, cormander;
    for (int i = 0; i < runs; ++i) {
        minimal << runChild(program, QStringLiteral("minimal"), home.path());
        cormander << runChild(program, QStringLiteral("cormander"), home.path());
    }
    const double m = Bench::median(minimal), c = Bench::median(cormander);
    std::printf("start-up to the first paint, median of %d runs each (QT_QPA_PLATFORM=%s)\n", runs,
                qgetenv("QT_QPA_PLATFORM").constData());
    std::printf("minimal Qt Widgets window: %7.1f ms\n", m);
    std::printf("configurator main window:  %7.1f ms\n", c);
    std::printf("ratio:                     %7.2f\n", c / m);
    return 0;
}
