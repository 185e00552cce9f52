// cormander: the configurator's windows.
#include <QApplication>

#include "core/shell/ProgramFolder.h"
#include "gui/shell/TFMain.h"

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QStringList args = app.arguments();
    args.removeFirst();
    const QString home = ProgramFolder::resolve(ProgramFolder::takeHomeArgument(args),
                                                QCoreApplication::applicationDirPath());
    TFMain window(CORMANDER_CONVERTER_TYPE, home);
    window.show();
    return app.exec();
}
