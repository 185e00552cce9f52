#pragma once
#include <QByteArray>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>

// Shared helpers of the test programs.
namespace TestSupport {

// Folder of the shared test material (meter telegrams, validators), from the environment.
QString sharedDir();
// Folder of the project's own fixtures (tests/data).
QString dataDir();
// The build folder (to find cormander-cli and the tools).
QString binDir();

struct CliResult {
    int exitCode = -1;
    QByteArray out;
    QByteArray err;
};
// Runs cormander-cli with the arguments; `input` goes to its standard input.
CliResult runCli(const QStringList &args, int timeoutMs = 60000);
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
