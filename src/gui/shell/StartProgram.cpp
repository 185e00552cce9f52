/*
 * Runs a ProgramRunner inside a local event loop that the runner's finished signal ends, with a
 * busy, cancel-less, application-modal progress box on screen meanwhile. The outcome is read from
 * the runner once the loop has returned.
 */
#include "gui/shell/StartProgram.h"

#include <QEventLoop>
#include <QFileInfo>
#include <QProgressDialog>

ProgramRunner::Outcome Start_Program(QWidget *parent, const QString &program, const QStringList &arguments,
                                     bool hidden, int limitMs)
{
    QProgressDialog progress(parent);
    progress.setObjectName(QStringLiteral("Start_Program_Progress"));
    progress.setWindowTitle(QFileInfo(program).fileName());
    progress.setLabelText(QStringLiteral("Waiting for %1 to end...").arg(QFileInfo(program).fileName()));
    progress.setCancelButton(nullptr);
    // A 0..0 range turns the bar into a busy indicator.
    progress.setRange(0, 0);  // busy indicator: the program reports no progress
    progress.setMinimumDuration(0);
    progress.setWindowModality(Qt::ApplicationModal);
    progress.setAutoClose(false);
    progress.setAutoReset(false);

    ProgramRunner runner;
    QEventLoop loop;
    // Connected before start so a quick finish is not missed.
    QObject::connect(&runner, &ProgramRunner::finished, &loop, &QEventLoop::quit);
    runner.start(program, arguments, hidden, limitMs);
    // The box and the loop are used only while the program is running. A program that failed to
    // start or is already over returns its outcome at once, and no loop is left waiting for a
    // signal that has already come.
    if (runner.isRunning()) {
        progress.show();
        // Paint and timer events keep flowing; keyboard and mouse input waits until the loop
        // returns.
        loop.exec(QEventLoop::ExcludeUserInputEvents);
    }
    progress.hide();
    return runner.outcome();
}
