#pragma once
#include <QByteArray>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>

// Shared helpers of the test programs.
namespace TestSupport {

// Folder of the shared test material (meter telegrams, validators), from the environment.
// It comes from outside the project and may be absent: read it through sharedPath or
// CORMANDER_SHARED_OR_SKIP, which skip the case and say what it would have checked.
QString sharedDir();
// The path of `relative` below the shared material, or empty when it is not there.
QString sharedPath(const QString &relative);
// The skip message for missing shared material; it is also noted in the file named by
// CORMANDER_SKIP_LOG, which ./test.sh counts at the end of the run.
QByteArray sharedSkip(const QString &relative, const QString &what);
// Folder of the project's own fixtures (tests/data).
QString dataDir();
// The build folder (to find cormander-cli and the tools).
QString binDir();

struct CliResult {
    int exitCode = -1;
    QByteArray out;
    QByteArray err;
};
// Runs one cormander-cli command line inside the test program (the same entry point as the
// program's main, with the build's converter type and program folder); only the command-line
// tests link it. `timeoutMs` is for the process form.
CliResult runCli(const QStringList &args, int timeoutMs = 60000);
// The same command line in a real cormander-cli process, for what only a process shows
// (exit status of the program, signals, standard streams, start-up).
CliResult runCliProcess(const QStringList &args, int timeoutMs = 60000);
// Runs any program with the environment and working folder given (exit code -1 when it
// could not start, crashed or ran past the time limit).
CliResult runProgram(const QString &program, const QStringList &args,
                     const QProcessEnvironment &environment = QProcessEnvironment::systemEnvironment(),
                     const QString &workingDir = QString(), int timeoutMs = 120000);

QByteArray readFile(const QString &path);
bool writeFile(const QString &path, const QByteArray &bytes);
// A device node of the test's own at `path` (the null device's numbers), so that a writer
// that wrongly replaced a device would replace this one, never a node of the system. False
// when the test may not make device nodes.
bool makeDevice(const QString &path);
// What lies at `path`, a link not followed: "none", "file", "folder", "fifo", "socket",
// "device", "link to TARGET" or "other".
QString fileKind(const QString &path);

} // namespace TestSupport

// Declares `var` as the path of the shared material `relative`, or skips the test case
// ("needs ../shared/RELATIVE: WHAT") when it is absent.
#define CORMANDER_SHARED_OR_SKIP(var, relative, what)             \
    const QString var = TestSupport::sharedPath(relative);        \
    if (var.isEmpty())                                            \
        QSKIP(TestSupport::sharedSkip(relative, what).constData())
