// cormander: the configurator's windows.
#include <QApplication>

#include "core/shell/ProgramFolder.h"
#include "gui/shell/StepWiring.h"
#include "gui/shell/TFMain.h"

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QStringList args = app.arguments();
    args.removeFirst();
    const QString home = ProgramFolder::resolve(ProgramFolder::takeHomeArgument(args),
                                                QCoreApplication::applicationDirPath());
    // The main window first (folders, settings, language, remembered project), then every
    // step window once, kept for the whole run.
    TFMain window(CORMANDER_CONVERTER_TYPE, home);
    wireSteps(window);
    window.show();
    return app.exec();
}
