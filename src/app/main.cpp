// cormander: the configurator's windows.
#include <QApplication>
#include <QTextStream>

#include <cstring>

#include "core/shell/ProgramFolder.h"
#include "core/shell/VariantCatalogue.h"
#include "gui/shell/TFMain.h"
#include "gui/steps/StepWiring.h"

namespace {

// --help and --version answer on the terminal before anything else happens: no window, no
// display needed, and no folder or settings file is created beside the program.
bool answeredOnTerminal(int argc, char *argv[])
{
    for (int i = 1; i < argc; ++i) {
        const char *a = argv[i];
        QTextStream out(stdout);
        const VariantRecord &r = VariantCatalogue::record(CORMANDER_CONVERTER_TYPE);
        if (std::strcmp(a, "--help") == 0 || std::strcmp(a, "-h") == 0) {
            out << "cormander: the configurator of the " << r.description << " (" << r.softwareCode << ").\n\n"
                << "Usage: cormander [--home DIR]\n\n"
                << "Options:\n"
                << "  --home DIR   program folder (settings, PROJECTS, LANGUAGE, MASTER);\n"
                << "               default: CORMANDER_HOME, else the program's folder when writable,\n"
                << "               else the per-user data folder\n"
                << "  --version    print the version and the converter type\n"
                << "  --help       this text\n\n"
                << "Without a display, use cormander-cli for the same work in scripts.\n";
            return true;
        }
        if (std::strcmp(a, "--version") == 0) {
            out << "cormander " << CORMANDER_VERSION_TEXT << " (" << r.softwareCode << ", converter type "
                << CORMANDER_CONVERTER_TYPE << ", firmware " << r.firmwareVersion << ")\n";
            return true;
        }
    }
    return false;
}

} // namespace

int main(int argc, char *argv[])
{
    if (answeredOnTerminal(argc, argv))
        return 0;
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
