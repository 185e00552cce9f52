// cormander: the configurator's windows.
#include <QApplication>

#include "core/shell/ProgramFolder.h"
#include "gui/steps/StepWiring.h"
#include "gui/shell/TFMain.h"

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QStringList args = app.arguments();
    args.removeFirst();
    const QString home = ProgramFolder::resolve(ProgramFolder::takeHomeArgument(args),
                                                QCoreApplication::applicationDirPath());
    // The main window first (folders, settings, language, remembered project), then the steps;
    // each step window is created when it is first opened.
    TFMain window(CORMANDER_CONVERTER_TYPE, home);
    wireSteps(window);
    window.show();
    return app.exec();
}
