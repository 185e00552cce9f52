// cormander-cli: the configurator's core without windows, for scripted and batch use.
#include <QCoreApplication>
#include <QTextStream>

#include "CliMain.h"

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    QTextStream out(stdout);
    QTextStream err(stderr);
    QStringList args = app.arguments();
    args.removeFirst();
    return CliMain::run(args, out, err, CORMANDER_CONVERTER_TYPE, QCoreApplication::applicationDirPath());
}
