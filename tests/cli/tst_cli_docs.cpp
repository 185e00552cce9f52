/*
 * Checks the manual page and the bash completion script under dist against the help text the built
 * program prints. initTestCase runs --help once and parses it into the list of commands, each with
 * the long options of its usage, and into the list of global options. It also saves that help
 * beside a small shell script named cormander-cli that prints it, and that script's folder goes
 * first on PATH when the completion runs. everyCommand_data builds one row per parsed command, so
 * initTestCase must fill m_commands first. Completion cases are batched into one bash process: the
 * words go through a file, with fields separated by 0x1f, and each reply comes back ended by a
 * 0x1e line.
 */
#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

#include "support/TestSupport.h"

// The manual page and the bash completion of cormander-cli against the program's own
// --help: every command and option the program lists is described and completed, so a new
// command that is not documented fails here.
namespace {

QString sourceDir()
{
    // The repository root is taken as two levels above the test data folder; if the path does not
    // resolve, canonicalPath gives an empty string and the existence checks in initTestCase fail.
    return QDir(TestSupport::dataDir() + QStringLiteral("/../..")).canonicalPath();
}

QString manPagePath()
{
    return sourceDir() + QStringLiteral("/dist/man/cormander-cli.1");
}

QString completionPath()
{
    return sourceDir() + QStringLiteral("/dist/completion/cormander-cli");
}

// name is the first word of a usage line; options are the long options found in that usage.
struct HelpCommand {
    QString name;
    QStringList options;
};

QStringList optionsIn(const QString &text)
{
    QStringList options;
    // The lookbehind rejects a match that follows a word character or a hyphen. For "gsdml P --dir
    // DIR [--json]" it yields --dir and --json, in first-seen order, with repeats dropped.
    static const QRegularExpression option(QStringLiteral("(?<![\\w-])--[a-z][a-z-]*"));
    for (const QRegularExpressionMatch &m : option.globalMatch(text)) {
        if (!options.contains(m.captured()))
            options.append(m.captured());
    }
    return options;
}

// The commands of "cormander-cli --help": a usage of up to 40 characters shares its line
// with the summary; a longer one has the line to itself.
QList<HelpCommand> helpCommands(const QByteArray &help, QStringList *globalOptions)
{
    const QStringList lines = QString::fromUtf8(help).split(QLatin1Char('\n'));
    QList<HelpCommand> commands;
    QString section;
    for (int i = 0; i < lines.size(); ++i) {
        const QString &line = lines.at(i);
        // A line starting "Options:" or "Commands:" opens a section, and a blank line closes it.
        if (line.startsWith(QLatin1String("Options:")) || line.startsWith(QLatin1String("Commands:"))) {
            section = line;
            continue;
        }
        if (line.isEmpty()) {
            section.clear();
            continue;
        }
        if (section.startsWith(QLatin1String("Options")) && line.startsWith(QLatin1String("  -")))
            globalOptions->append(line.mid(2).section(QLatin1Char(' '), 0, 0));
        // Lines with a third leading space are continued summaries, not commands, and are skipped.
        if (!section.startsWith(QLatin1String("Commands")) || !line.startsWith(QLatin1String("  "))
            || line.at(2) == QLatin1Char(' '))
            continue;
        // If the next line starts with ten spaces, this usage fills its line and the summary sits
        // below it. Otherwise only the first 40 characters are the usage, so options named in the
        // summary text are not collected.
        const bool ownLine = i + 1 < lines.size() && lines.at(i + 1).startsWith(QString(10, QLatin1Char(' ')));
        const QString usage = ownLine ? line.mid(2) : line.mid(2, 40);
        commands.append({usage.section(QLatin1Char(' '), 0, 0), optionsIn(usage)});
    }
    return commands;
}

// The manual page's source with the font escapes and the escaped hyphens undone.
QString manPageText()
{
    QString text = QString::fromUtf8(TestSupport::readFile(manPagePath()));
    // Undoing "\-" and the \fB, \fI, \fR and \fP escapes turns "\fB\-\-dir\fR" into "--dir", which
    // plain contains() can then find.
    text.replace(QLatin1String("\\-"), QLatin1String("-"));
    static const QRegularExpression font(QStringLiteral("\\\\f[BIRP]"));
    text.remove(font);
    return text;
}

// A folder with a stand-in "cormander-cli" that prints the help the built program printed:
// the completion asks the program for its help on every Tab, and a sanitizer build starts
// too slowly to be run for each of the cases below.
QString s_helpStandInDir;

// Runs the completion function once for each case (the words typed, the last being the
// word under the cursor) in one shell; returns COMPREPLY of each, sorted.
QList<QStringList> completeAll(const QList<QStringList> &cases, const QString &workingDir = QString())
{
    QByteArray input;
    for (const QStringList &words : cases)
        input += QByteArray::number(words.size() - 1) + '\x1f' + words.join(QChar(0x1f)).toUtf8() + '\n';
    QTemporaryDir dir;
    // If the cases file cannot be written, the result is an empty list, which makes the callers'
    // size or content checks fail.
    if (!TestSupport::writeFile(dir.filePath(QStringLiteral("cases")), input))
        return {};
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // Putting the script's folder first makes the completion's own call to cormander-cli print the
    // saved help.
    env.insert(QStringLiteral("PATH"), s_helpStandInDir + QLatin1Char(':') + env.value(QStringLiteral("PATH")));
    env.insert(QStringLiteral("CORMANDER_COMPLETION"), completionPath());
    env.insert(QStringLiteral("CORMANDER_CASES"), dir.filePath(QStringLiteral("cases")));
    // If sourcing fails, bash exits with 3. Each case resets COMPREPLY, calls the completion
    // function and prints the replies followed by a 0x1e line, so an empty reply still produces
    // its own entry.
    const QString script = QStringLiteral(
        "source \"$CORMANDER_COMPLETION\" || exit 3\n"
        "while IFS=$'\\x1f' read -r -a words; do\n"
        "  COMP_CWORD=${words[0]}; COMP_WORDS=(\"${words[@]:1}\"); COMPREPLY=()\n"
        "  _cormander_cli\n"
        "  printf '%s\\n' \"${COMPREPLY[@]}\" $'\\x1e'\n"
        "done <\"$CORMANDER_CASES\"\n");
    const TestSupport::CliResult r = TestSupport::runProgram(
        QStringLiteral("bash"), {QStringLiteral("--norc"), QStringLiteral("--noprofile"), QStringLiteral("-c"), script},
        env, workingDir);
    // A failing shell is only reported as a warning; the comparisons on the replies then fail.
    if (r.exitCode != 0 || !r.err.isEmpty())
        qWarning("completion failed (%d): %s", r.exitCode, r.err.constData());
    QList<QStringList> replies;
    QStringList reply;
    for (const QString &line : QString::fromUtf8(r.out).split(QLatin1Char('\n'), Qt::SkipEmptyParts)) {
        if (line == QChar(0x1e)) {
            // Replies are sorted, so the expected lists do not depend on the order in which the
            // completion produced them.
            reply.sort();
            replies.append(reply);
            reply.clear();
        } else {
            reply.append(line);
        }
    }
    return replies;
}

QStringList complete(const QStringList &words, const QString &workingDir = QString())
{
    // value(0) gives an empty list if no reply came back.
    return completeAll({words}, workingDir).value(0);
}

} // namespace

class TestCliDocs : public QObject {
    Q_OBJECT
private slots:
    void initTestCase()
    {
        QVERIFY2(QFile::exists(manPagePath()), qPrintable(manPagePath()));
        QVERIFY2(QFile::exists(completionPath()), qPrintable(completionPath()));
        const TestSupport::CliResult help = TestSupport::runCli({QStringLiteral("--help")});
        QCOMPARE(help.exitCode, 0);
        QVERIFY(m_standIn.isValid());
        s_helpStandInDir = m_standIn.path();
        QVERIFY(TestSupport::writeFile(m_standIn.filePath("help.txt"), help.out));
        QVERIFY(TestSupport::writeFile(m_standIn.filePath("cormander-cli"),
                                       "#!/bin/sh\nexec cat \"$(dirname \"$0\")/help.txt\"\n"));
        QVERIFY(QFile::setPermissions(m_standIn.filePath("cormander-cli"),
                                      QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
        // QtTest runs initTestCase before any _data slot, which is what lets everyCommand_data
        // read m_commands.
        m_commands = helpCommands(help.out, &m_globalOptions);
        QVERIFY2(m_commands.size() >= 10, "cormander-cli --help lists no commands");
        // The comparison includes order, so any change in the global options listed by --help
        // fails here.
        QCOMPARE(m_globalOptions, (QStringList{"--home", "--type", "--version", "--help"}));
    }

    void everyCommand_data()
    {
        QTest::addColumn<QString>("command");
        QTest::addColumn<QStringList>("options");
        for (const HelpCommand &c : std::as_const(m_commands))
            QTest::newRow(qPrintable(c.name)) << c.name << c.options;
    }

    void everyCommand()
    {
        QFETCH(QString, command);
        QFETCH(QStringList, options);
        const QString page = manPageText();

        // The manual page: one ".B command ..." entry, and every option of the usage.
        const QRegularExpression entry(QStringLiteral("^\\.B %1( |$)").arg(QRegularExpression::escape(command)),
                                       QRegularExpression::MultilineOption);
        QVERIFY2(page.contains(entry), qPrintable(QStringLiteral("no \".B %1\" entry in dist/man/cormander-cli.1").arg(command)));
        for (const QString &o : options)
            QVERIFY2(page.contains(o), qPrintable(QStringLiteral("%1 %2 is not in the manual page").arg(command, o)));

        // The completion: the command itself, then each of its options.
        const QList<QStringList> replies = completeAll(
            {{"cormander-cli", ""}, {"cormander-cli", "--type", "8", command.left(2)}, {"cormander-cli", command, "--"}});
        QCOMPARE(replies.size(), 3);
        QVERIFY(replies.at(0).contains(command));
        QVERIFY(replies.at(1).contains(command));
        const QStringList offered = replies.at(2);
        for (const QString &o : options)
            QVERIFY2(offered.contains(o), qPrintable(QStringLiteral("%1 %2 is not completed").arg(command, o)));
    }

    void globalOptions()
    {
        const QString page = manPageText();
        const QStringList offered = complete({"cormander-cli", "-"});
        for (const QString &o : std::as_const(m_globalOptions)) {
            // Global options may also be entered as .BI or .BR, so they can carry an italic or
            // roman argument.
            const QRegularExpression entry(QStringLiteral("^\\.B[IR]? %1( |$)").arg(QRegularExpression::escape(o)),
                                           QRegularExpression::MultilineOption);
            QVERIFY2(page.contains(entry), qPrintable(o + QStringLiteral(" has no entry in the manual page")));
            QVERIFY2(offered.contains(o), qPrintable(o));
        }
    }

    void completion_data()
    {
        QTest::addColumn<QStringList>("words");
        QTest::addColumn<QStringList>("expected");

        // Type values are completed by prefix: "10" offers 10 and 1018.
        QTest::newRow("types starting with 10") << QStringList{"cormander-cli", "--type", "10"} << QStringList{"10", "1018"};
        QTest::newRow("types starting with 20") << QStringList{"cormander-cli", "--type", "20"} << QStringList{"20", "2004"};
        // In the --type= form each candidate keeps the option in front of it.
        QTest::newRow("--type=3") << QStringList{"cormander-cli", "--type=3"}
                                  << QStringList{"--type=3", "--type=30", "--type=31", "--type=32", "--type=33",
                                                 "--type=34", "--type=35", "--type=36", "--type=37"};
        // No type starts with 38, so nothing is offered.
        QTest::newRow("no type 38") << QStringList{"cormander-cli", "--type", "38"} << QStringList{};
        QTest::newRow("command after --home and --type")
            << QStringList{"cormander-cli", "--home", "h", "--type", "8", "mbus-d"} << QStringList{"mbus-decode"};
        QTest::newRow("pargen actions") << QStringList{"cormander-cli", "pargen", ""} << QStringList{"init", "show"};
        QTest::newRow("lang actions") << QStringList{"cormander-cli", "lang", ""} << QStringList{"dump", "get"};
        QTest::newRow("parity words") << QStringList{"cormander-cli", "mbus-scan", "--parity", ""}
                                      << QStringList{"even", "none", "odd"};
        // update has a usage long enough to sit on its own help line.
        QTest::newRow("option of a long usage") << QStringList{"cormander-cli", "update", "P", "--read"}
                                                << QStringList{"--read-back"};
        // The word after --baud is that option's value, so neither commands nor options are
        // offered.
        QTest::newRow("a value is not a command word") << QStringList{"cormander-cli", "mbus-scan", "--baud", ""}
                                                       << QStringList{};
        QTest::newRow("unknown command offers no options") << QStringList{"cormander-cli", "nosuch", "--"} << QStringList{};
    }

    void completion()
    {
        QFETCH(QStringList, words);
        QFETCH(QStringList, expected);
        QCOMPARE(complete(words), expected);
    }

    void folderAndFileValues()
    {
        // The completion runs in this folder, so file and folder names are offered relative to it.
        QTemporaryDir dir;
        QVERIFY(QDir(dir.path()).mkdir("out"));
        QVERIFY(TestSupport::writeFile(dir.filePath("telegram.hex"), "68"));
        // --dir DIR offers folders only; --file F and the project argument offer files too.
        QCOMPARE(complete({"cormander-cli", "gsdml", "P", "--dir", ""}, dir.path()), QStringList{"out"});
        QCOMPARE(complete({"cormander-cli", "mbus-decode", "--file", ""}, dir.path()),
                 (QStringList{"out", "telegram.hex"}));
        QCOMPARE(complete({"cormander-cli", "--home", "o"}, dir.path()), QStringList{"out"});
        QCOMPARE(complete({"cormander-cli", "check", "t"}, dir.path()), QStringList{"telegram.hex"});
    }

    void registeredForTheProgram()
    {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("CORMANDER_COMPLETION"), completionPath());
        const TestSupport::CliResult r = TestSupport::runProgram(
            QStringLiteral("bash"),
            {QStringLiteral("--norc"), QStringLiteral("--noprofile"), QStringLiteral("-c"),
             QStringLiteral("source \"$CORMANDER_COMPLETION\" && complete -p cormander-cli")},
            env);
        QCOMPARE(r.exitCode, 0);
        // complete -p must show the function bound with -F to the program name and nothing else.
        QCOMPARE(QString::fromUtf8(r.out).trimmed(), QStringLiteral("complete -F _cormander_cli cormander-cli"));
    }

private:
    // As a member, the folder lasts for the whole run; QTemporaryDir removes its folder when
    // destroyed, so a local in initTestCase would delete the script before the completion tests
    // used it.
    QTemporaryDir m_standIn;
    QList<HelpCommand> m_commands;
    QStringList m_globalOptions;
};

QTEST_GUILESS_MAIN(TestCliDocs)
#include "tst_cli_docs.moc"
