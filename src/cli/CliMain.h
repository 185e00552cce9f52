#pragma once
#include <QString>
#include <QStringList>
#include <QTextStream>

// The command line of cormander-cli, without the process around it: the global options
// (--home, --type), help and version, then the chosen command with the two output streams.
// main() hands it the process's arguments and standard streams; the tests call it directly.
namespace CliMain {

// `arguments` without the program's name; `defaultType` is the build's converter type;
// `programDir` is the folder of the program (the default program folder when writable).
int run(const QStringList &arguments, QTextStream &out, QTextStream &err, int defaultType,
        const QString &programDir);

} // namespace CliMain
