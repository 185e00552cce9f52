/*
 * Parses the global options of cormander-cli and hands the rest to one registered command. run
 * first takes --home out through ProgramFolder, then the first --type it finds, and answers help
 * and --version itself; any other first argument names a command looked up in CliRegistry. A
 * CliContext is then filled with the type, the resolved program folder (created only for commands
 * that are not read-only), the leftover arguments and the two streams. Both streams are flushed
 * after the command returns, so all of its output is out before the exit code is handed back.
 */
#include "CliMain.h"

#include <algorithm>

#include "CliCommand.h"
#include "core/shell/IntegerRule.h"
#include "core/shell/ProgramFolder.h"
#include "core/shell/VariantCatalogue.h"

namespace {

void printHelp(QTextStream &out, int type)
{
    out << "cormander-cli: configure converters of the Cormander family without windows.\n\n"
        << "Usage: cormander-cli [--home DIR] [--type N] COMMAND [ARGUMENTS]\n\n"
        << "Options:\n"
        << "  --home DIR   program folder (settings, PROJECTS, LANGUAGE, MASTER);\n"
        << "               default: CORMANDER_HOME, else the program's folder when writable,\n"
        << "               else the per-user data folder\n"
        << "  --type N     converter type (0..37, 1018, 2004); default: " << type << "\n"
        << "  --version    print the version and the converter type\n"
        << "  --help       this text\n\n"
        << "Commands:\n";
    // Copied and sorted by name, so the help lists commands alphabetically whatever order
    // CliRegistry::all holds them in.
    QList<CliCommand *> commands = CliRegistry::all();
    std::sort(commands.begin(), commands.end(),
              [](CliCommand *a, CliCommand *b) { return a->name() < b->name(); });
    for (CliCommand *c : commands) {
        // Usages of up to 40 characters share a line with the summary, padded to a 40-wide column.
        // Longer ones get a line of their own, and the summary follows on the next line indented
        // by 43 spaces (2 of margin, 40 of column, 1 of gap), so it lines up with the others.
        if (c->usage().size() <= 40)
            out << "  " << c->usage().leftJustified(40) << " " << c->summary() << "\n";
        else
            out << "  " << c->usage() << "\n" << QString(43, QLatin1Char(' ')) << c->summary() << "\n";
    }
    out << "\nExit codes: 0 success, 1 refused or failed (message on stderr), 2 bad usage.\n";
}

} // namespace

namespace CliMain {

int run(const QStringList &arguments, QTextStream &out, QTextStream &err, int defaultType, const QString &programDir)
{
    QStringList args = arguments;

    bool homeGiven = false;
    const QString homeArg = ProgramFolder::takeHomeArgument(args, &homeGiven);
    // An explicit but empty --home is a usage error; it does not fall back to the default folder.
    if (homeGiven && homeArg.isEmpty()) {
        err << "The program folder given with --home is empty." << Qt::endl;
        return ExitUsage;
    }

    int type = defaultType;
    // Scans every argument, so --type is taken even when it follows the command name; only the
    // first occurrence is used, and the loop stops there.
    for (int i = 0; i < args.size(); ++i) {
        QString value;
        if (args.at(i) == QLatin1String("--type") && i + 1 < args.size()) {
            value = args.at(i + 1);
            args.remove(i, 2);
        } else if (args.at(i).startsWith(QLatin1String("--type="))) {
            value = args.at(i).mid(7);
            args.removeAt(i);
        } else {
            continue;
        }
        const auto parsed = IntegerRule::toInt32(value);
        // toInt32 yields nothing for text that is not a number, and a number the catalogue does
        // not accept is refused the same way.
        if (!parsed || !VariantCatalogue::isValidType(*parsed)) {
            err << "Not a converter type: " << value << " (use 0 to 37, 1018 or 2004)" << Qt::endl;
            return ExitUsage;
        }
        type = *parsed;
        break;
    }

    if (args.isEmpty() || args.first() == QLatin1String("--help") || args.first() == QLatin1String("-h")
        || args.first() == QLatin1String("help")) {
        printHelp(out, type);
        // With no arguments at all the help is printed but the exit code is 2, because no command
        // was given; an explicit help request exits 0.
        return args.isEmpty() ? ExitUsage : ExitOk;
    }
    if (args.first() == QLatin1String("--version")) {
        const VariantRecord &r = VariantCatalogue::record(type);
        out << "cormander-cli " << CORMANDER_VERSION_TEXT << " (" << r.softwareCode << ", converter type " << type
            << ", firmware " << r.firmwareVersion << ")\n";
        return ExitOk;
    }

    const QString name = args.takeFirst();
    CliCommand *command = CliRegistry::find(name);
    if (!command) {
        err << "Unknown command: " << name << " (see cormander-cli --help)" << Qt::endl;
        return ExitUsage;
    }
    CliContext context;
    context.type = type;
    context.readOnly = command->readOnly();
    // Read-only commands resolve the folder without creating it.
    context.home = ProgramFolder::resolve(homeArg, programDir, !context.readOnly);
    context.args = args;
    context.out = &out;
    context.err = &err;
    const int code = command->run(context);
    out.flush();
    err.flush();
    return code;
}

} // namespace CliMain
