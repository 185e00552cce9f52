#pragma once
#include <QByteArray>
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

QByteArray readFile(const QString &path);
bool writeFile(const QString &path, const QByteArray &bytes);

} // namespace TestSupport
