/*
 * Implements "lang": builds a LanguageTable from the workspace's LANGUAGE folder and prints either
 * one entry or all of them. The requested language is --lang when given, otherwise the one in the
 * workspace settings. When the table reports a different language in effect, a note goes to stderr
 * and the output still follows.
 */
#include "CliCommand.h"

#include "core/shell/IntegerRule.h"
#include "core/shell/LanguageTable.h"

namespace {

// `lang get N` and `lang dump`: the language table as the program would build it, for the
// settings' language or the one given with --lang, from the LANGUAGE folder.
class LangCommand : public CliCommand {
public:
    QString name() const override { return QStringLiteral("lang"); }
    QString usage() const override { return QStringLiteral("lang get N | dump [--lang NAME]"); }
    QString summary() const override { return QStringLiteral("entry N, or all 2100 entries as N<TAB>text"); }
    bool readOnly() const override { return true; }

    int run(CliContext &c) override
    {
        bool named = false;
        // --lang is taken out first, so it may stand anywhere among the arguments without
        // upsetting the argument counts checked next.
        const QString requested = c.takeOption(QStringLiteral("--lang"), &named);
        const QString action = c.args.value(0);
        // get needs exactly one argument after it and dump needs none, so "lang get" alone or
        // "lang dump 3" is a usage error.
        const bool get = action == QLatin1String("get") && c.args.size() == 2;
        const bool dump = action == QLatin1String("dump") && c.args.size() == 1;
        if (!get && !dump) {
            *c.err << "usage: cormander-cli " << usage() << Qt::endl;
            return ExitUsage;
        }
        int index = -1;
        if (get) {
            // Text that is not a number becomes -1 and so fails the range check below, which
            // allows only 0 to LanguageTable::Size - 1.
            index = IntegerRule::toInt32(c.args.at(1), -1);
            if (index < 0 || index >= LanguageTable::Size) {
                *c.err << "The entry must be between 0 and " << (LanguageTable::Size - 1) << "." << Qt::endl;
                return ExitUsage;
            }
        }

        const Workspace ws = c.workspace();
        const QString language = named ? requested : ws.settings().language;
        LanguageTable table;
        QString error;
        const QString inEffect = table.build(ws.languageFolder(), language, &error);
        if (!error.isEmpty()) {
            *c.err << error << Qt::endl;
            return ExitRefused;
        }
        // A fallback language is only reported, not refused: the command still prints and exits 0.
        if (inEffect != language)
            *c.err << "No language file for \"" << language << "\": " << inEffect << " is used." << Qt::endl;

        if (get) {
            *c.out << table.text(index) << "\n";
        } else {
            for (int i = 0; i < LanguageTable::Size; ++i)
                *c.out << i << "\t" << table.text(i) << "\n";
        }
        return ExitOk;
    }
};

} // namespace

CORMANDER_CLI_COMMAND(LangCommand)
