/*
 * initTestCase runs cmake --install once, with DESTDIR set to the temporary folder m_dest and the
 * prefix /usr. Every later test reads that single tree through m_usr. cmake is required, but the
 * tests that need another outside tool skip when it is absent, naming the Debian package to
 * install. debianPackage builds the package with cpack, compares its files with the installed
 * tree, and then installs, upgrades and purges it with dpkg in a scratch root folder.
 */
#include <QDir>
#include <QDirIterator>
#include <QFileInfo>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include "support/TestSupport.h"

// Installing Cormander as a desktop program: the tree `cmake --install` gives, the installed
// command-line tool and its per-user program folder, the validators of the desktop entry,
// AppStream metadata and manual pages, and the Debian package made by cpack.
namespace {

// Every file below `root`, as paths relative to it.
QStringList filesBelow(const QString &root)
{
    QStringList files;
    // Hidden and System are included so that dot files and special files count too; folders
    // themselves are not listed.
    QDirIterator it(root, QDir::Files | QDir::System | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext())
        files.append(QDir(root).relativeFilePath(it.next()));
    // Sorting makes two trees compare equal whatever order the iterator visits them in.
    files.sort();
    return files;
}

// Takes the tool's name as %1 and the Debian package that provides it as %2.
const char *const kMissingTool = "%1 is missing; scripts/setup.sh installs the Debian package %2";

} // namespace

class TestInstall : public QObject {
    Q_OBJECT
private slots:
    // Runs once before all tests. m_dest lives as long as the test object, so the installed tree
    // stays in place for every test; with DESTDIR set, /usr is written as m_dest/usr.
    void initTestCase()
    {
        QVERIFY(m_dest.isValid());
        QVERIFY2(!QStandardPaths::findExecutable("cmake").isEmpty(), "cmake is not on PATH");
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("DESTDIR", m_dest.path());
        const TestSupport::CliResult r = TestSupport::runProgram(
            "cmake", {"--install", TestSupport::binDir(), "--prefix", "/usr"}, env);
        // A failed install puts cmake's error output into the failure message.
        QVERIFY2(r.exitCode == 0, r.err.constData());
        m_usr = m_dest.filePath("usr");
    }

    void installedTree_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<bool>("executable");
        QTest::newRow("configurator") << "bin/cormander" << true;
        QTest::newRow("command-line tool") << "bin/cormander-cli" << true;
        QTest::newRow("simulator, off the PATH") << "lib/cormander/cormander-sim" << true;
        QTest::newRow("stand-in updater, off the PATH") << "lib/cormander/stand-in-updater" << true;
        QTest::newRow("language table") << "share/cormander/english.txt" << false;
        QTest::newRow("desktop entry") << "share/applications/cormander.desktop" << false;
        QTest::newRow("metainfo") << "share/metainfo/example.tornav.cormander.metainfo.xml" << false;
        QTest::newRow("scalable icon") << "share/icons/hicolor/scalable/apps/cormander.svg" << false;
        QTest::newRow("48 px icon") << "share/icons/hicolor/48x48/apps/cormander.png" << false;
        QTest::newRow("256 px icon") << "share/icons/hicolor/256x256/apps/cormander.png" << false;
        QTest::newRow("manual of the configurator") << "share/man/man1/cormander.1" << false;
        QTest::newRow("manual of the tool") << "share/man/man1/cormander-cli.1" << false;
        QTest::newRow("bash completion") << "share/bash-completion/completions/cormander-cli" << false;
    }

    void installedTree()
    {
        QFETCH(QString, path);
        QFETCH(bool, executable);
        const QFileInfo info(m_usr + "/" + path);
        QVERIFY2(info.isFile(), qPrintable(path));
        // QCOMPARE rather than a one-sided check, so a data file with its executable bit set fails
        // too.
        QCOMPARE(info.isExecutable(), executable);
    }

    void nothingElseOnThePath()
    {
        // The bin folder must hold exactly the two programs, and the DESTDIR root only usr.
        QCOMPARE(QDir(m_usr + "/bin").entryList(QDir::Files | QDir::NoDotAndDotDot),
                 (QStringList{"cormander", "cormander-cli"}));
        // Everything goes below the prefix: nothing in /etc, /var or a home folder.
        QCOMPARE(QDir(m_dest.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), QStringList{"usr"});
    }

    void iconSizes_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QByteArray>("size");   // width and height as stored in the PNG header
        QTest::newRow("48") << "share/icons/hicolor/48x48/apps/cormander.png" << QByteArray::fromHex("0000003000000030");
        QTest::newRow("256") << "share/icons/hicolor/256x256/apps/cormander.png" << QByteArray::fromHex("0000010000000100");
    }

    void iconSizes()
    {
        QFETCH(QString, path);
        QFETCH(QByteArray, size);
        const QByteArray png = TestSupport::readFile(m_usr + "/" + path);
        QVERIFY(png.startsWith("\x89PNG\r\n\x1a\n"));
        // A PNG begins with an 8-byte signature followed by the IHDR chunk's 4-byte length and
        // 4-byte type, so bytes 16 to 23 are its big-endian width and height.
        QCOMPARE(png.mid(16, 8).toHex(), size.toHex());
    }

    void installedToolRuns()
    {
        const TestSupport::CliResult r = TestSupport::runProgram(m_usr + "/bin/cormander-cli", {"--version"});
        QCOMPARE(r.exitCode, 0);
        // The banner must start with the tool's name, version 1.0 and " (".
        QVERIFY2(r.out.startsWith("cormander-cli 1.0 ("), r.out.constData());
    }

    // An installed program keeps settings and projects in the per-user folder, even when
    // its own folder is writable (as it is for root), and creates its folders there.
    void installedToolUsesThePerUserFolder()
    {
        QTemporaryDir home;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        // CORMANDER_HOME is removed so the program picks its folder by itself; with HOME and
        // XDG_DATA_HOME in a temporary folder, the per-user folder becomes data/cormander there.
        env.remove("CORMANDER_HOME");
        env.insert("HOME", home.path());
        env.insert("XDG_DATA_HOME", home.filePath("data"));
        const TestSupport::CliResult r = TestSupport::runProgram(m_usr + "/bin/cormander-cli", {"new", "Plant"}, env);
        QVERIFY2(r.exitCode == 0, r.err.constData());
        const QString folder = home.filePath("data/cormander");
        // The tool prints the path of the project it created, which must lie inside the per-user
        // folder.
        QCOMPARE(r.out.trimmed(), (folder + "/PROJECTS/Plant").toUtf8());
        for (const char *sub : {"PROJECTS/Plant/bin", "LANGUAGE", "MASTER"})
            QVERIFY2(QFileInfo(folder + "/" + sub).isDir(), sub);
        // Creating the project wrote nothing beside the installed programs.
        QCOMPARE(QDir(m_usr + "/bin").entryList(QDir::AllEntries | QDir::NoDotAndDotDot),
                 (QStringList{"cormander", "cormander-cli"}));
    }

    void validators_data()
    {
        QTest::addColumn<QString>("program");
        QTest::addColumn<QString>("package");
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<bool>("outputIsReport");   // else the output is the rendered page
        QTest::newRow("desktop entry") << "desktop-file-validate" << "desktop-file-utils"
                                       << QStringList{"share/applications/cormander.desktop"} << true;
        QTest::newRow("metainfo") << "appstreamcli" << "appstream"
                                  << QStringList{"validate", "--no-net",
                                                 "share/metainfo/example.tornav.cormander.metainfo.xml"}
                                  << true;
        QTest::newRow("cormander.1") << "man" << "man-db"
                                     << QStringList{"--warnings", "-l", "share/man/man1/cormander.1"} << false;
        QTest::newRow("cormander-cli.1") << "man" << "man-db"
                                         << QStringList{"--warnings", "-l", "share/man/man1/cormander-cli.1"} << false;
    }

    void validators()
    {
        QFETCH(QString, program);
        QFETCH(QString, package);
        QFETCH(QStringList, arguments);
        QFETCH(bool, outputIsReport);
        if (QStandardPaths::findExecutable(program).isEmpty())
            QSKIP(qPrintable(QString::fromLatin1(kMissingTool).arg(program, package)));
        // The last argument is the file to check, made absolute by putting the installed prefix in
        // front of it.
        arguments.last() = m_usr + "/" + arguments.last();
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        // MANWIDTH and MANPAGER make man print the page to standard output at a fixed width
        // instead of opening a pager, and LC_ALL fixes the locale of the output.
        env.insert("MANWIDTH", "80");
        env.insert("MANPAGER", "cat");
        env.insert("LC_ALL", "C.UTF-8");
        const TestSupport::CliResult r = TestSupport::runProgram(program, arguments, env);
        QVERIFY2(r.exitCode == 0, (r.out + r.err).constData());
        // Any error output fails the row even when the exit code is 0; man --warnings reports
        // formatting problems there.
        QVERIFY2(r.err.isEmpty(), r.err.constData());
        if (outputIsReport) {
            // Nothing but AppStream's closing line and its notes ("I:") on the example domain.
            for (const QByteArray &line : r.out.split('\n')) {
                // A report line fails if it starts with "E:" or "W:" or contains "warning" or
                // "error" anywhere; the match is case-sensitive.
                QVERIFY2(!line.startsWith("E:") && !line.startsWith("W:") && !line.contains("warning")
                             && !line.contains("error"),
                         line.constData());
            }
        } else {
            // A rendered page must contain its SYNOPSIS section.
            QVERIFY(r.out.contains("SYNOPSIS"));
        }
    }

    // The desktop entry starts the program by name, without a shell and without passing
    // anything a user or a file manager supplies (no field codes).
    void desktopEntryStartsWithoutUserText()
    {
        const QString entry = QString::fromUtf8(TestSupport::readFile(m_usr + "/share/applications/cormander.desktop"));
        // With MultilineOption, ^ and $ anchor to a whole line, so Exec must be the program's name
        // alone, with no arguments or field codes.
        QVERIFY(entry.contains(QRegularExpression("^Exec=cormander$", QRegularExpression::MultilineOption)));
        QVERIFY(entry.contains(QRegularExpression("^Categories=Development;Engineering;$", QRegularExpression::MultilineOption)));
        // Without a MimeType key, the entry claims no file types.
        QVERIFY(!entry.contains("MimeType"));
    }

    void metainfoCarriesTheProjectVersion()
    {
        const QByteArray xml = TestSupport::readFile(m_usr + "/share/metainfo/example.tornav.cormander.metainfo.xml");
        const TestSupport::CliResult version = TestSupport::runProgram(m_usr + "/bin/cormander-cli", {"--version"});
        // The second space-separated word of the banner is the version number; value(1) gives an
        // empty array when there is no such word, which the next check catches.
        const QByteArray number = version.out.split(' ').value(1);
        QVERIFY(!number.isEmpty());
        QVERIFY2(xml.contains("<release version=\"" + number + "\""), xml.constData());
    }

    // cpack -G DEB from this build: the control fields, the Qt 6 libraries among the
    // computed dependencies, and the same tree as the install.
    void debianPackage()
    {
        // Each tool is paired with the Debian package that provides it, for the skip message.
        const QList<QPair<QString, QString>> tools{
            {"cpack", "cmake"}, {"dpkg-deb", "dpkg"}, {"dpkg-shlibdeps", "dpkg-dev"}, {"file", "file"}};
        for (const auto &[tool, package] : tools) {
            if (QStandardPaths::findExecutable(tool).isEmpty())
                QSKIP(qPrintable(QString::fromLatin1(kMissingTool).arg(tool, package)));
        }
        QTemporaryDir out;
        const TestSupport::CliResult made = TestSupport::runProgram(
            "cpack", {"-G", "DEB", "-B", out.path(), "--config", TestSupport::binDir() + "/CPackConfig.cmake"});
        QVERIFY2(made.exitCode == 0, (made.out + made.err).constData());
        // Exactly one package file may result.
        const QStringList debs = QDir(out.path()).entryList({"cormander_*.deb"}, QDir::Files);
        QCOMPARE(debs.size(), 1);
        const QString deb = out.filePath(debs.first());

        // dpkg-deb -f prints the value of one control field; trimmed drops the trailing newline.
        const auto field = [&](const char *name) {
            return TestSupport::runProgram("dpkg-deb", {"-f", deb, name}).out.trimmed();
        };
        QCOMPARE(field("Package"), QByteArray("cormander"));
        QCOMPARE(field("Section"), QByteArray("electronics"));
        QVERIFY(field("Version").startsWith("1.0"));
        QVERIFY(!field("Description").isEmpty());
        const QByteArray depends = field("Depends");
        // Each of these library names must appear somewhere in the Depends field.
        for (const char *lib : {"libqt6core6", "libqt6widgets6", "libqt6network6", "libqt6xml6", "libqt6serialport6"})
            QVERIFY2(depends.contains(lib), depends.constData());

        // No maintainer scripts: installing over an older version or removing the package
        // never reaches into a user's program folder.
        const TestSupport::CliResult info = TestSupport::runProgram("dpkg-deb", {"-I", deb});
        // dpkg-deb -I lists the control members among its output, so any of these names appearing
        // in it fails the test.
        for (const char *script : {"preinst", "postinst", "prerm", "postrm"})
            QVERIFY2(!info.out.contains(script), info.out.constData());

        // The package holds exactly the installed tree.
        QTemporaryDir unpacked;
        QCOMPARE(TestSupport::runProgram("dpkg-deb", {"-x", deb, unpacked.path()}).exitCode, 0);
        // The comparison covers the whole DESTDIR tree, so any file the package adds or lacks
        // shows up.
        QCOMPARE(filesBelow(unpacked.path()), filesBelow(m_dest.path()));

        // The output folder doubles as the work folder for the older package and the scratch root.
        upgradeAndRemoveKeepTheUserFolder(deb, out.path());
    }

private:
    // dpkg in an empty root folder (dependencies not installed there, hence forced): an
    // older version, this one over it, then removal. A user's program folder in that root
    // stays as it was, and nothing of the package is left.
    void upgradeAndRemoveKeepTheUserFolder(const QString &deb, const QString &work)
    {
        // The older version: this package with its version lowered.
        const QString tree = work + "/older";
        // dpkg-deb -R unpacks the files and the DEBIAN control folder; the Version line is then
        // set to 0.9, below the 1.0 checked earlier, and -b rebuilds an uncompressed package from
        // that tree.
        QCOMPARE(TestSupport::runProgram("dpkg-deb", {"-R", deb, tree}).exitCode, 0);
        QString text = QString::fromUtf8(TestSupport::readFile(tree + "/DEBIAN/control"));
        text.replace(QRegularExpression("(?m)^Version: .*$"), "Version: 0.9");
        QVERIFY(TestSupport::writeFile(tree + "/DEBIAN/control", text.toUtf8()));
        const QString older = work + "/cormander_0.9.deb";
        QCOMPARE(TestSupport::runProgram("dpkg-deb", {"-Znone", "-b", tree, older}).exitCode, 0);

        const QString root = work + "/root";
        // An info folder, an updates folder and an empty status file form an empty dpkg database,
        // so dpkg can work with --root in a new folder.
        QVERIFY(QDir().mkpath(root + "/var/lib/dpkg/info"));
        QVERIFY(QDir().mkpath(root + "/var/lib/dpkg/updates"));
        QVERIFY(TestSupport::writeFile(root + "/var/lib/dpkg/status", ""));
        // The user folder follows the per-user layout, with a settings file, a project file and a
        // MASTER folder; before records its file list.
        const QString user = root + "/home/ann/.local/share/cormander";
        QVERIFY(TestSupport::writeFile(user + "/Cormander.xml", "<Conf_Settings/>\n"));
        QVERIFY(TestSupport::writeFile(user + "/PROJECTS/Plant/ParGen.xml", "<ParGen/>\n"));
        QVERIFY(QDir().mkpath(user + "/MASTER"));
        const QStringList before = filesBelow(user);

        // --force-depends because the dependencies are not installed in this root,
        // --force-not-root to run without root rights, and --force-script-chrootless so dpkg does
        // not chroot into the root folder.
        const QStringList dpkg{"--root=" + root, "--force-depends", "--force-not-root", "--force-script-chrootless"};
        // The steps run in order: install the older package, upgrade to this one, and purge. After
        // each step, the user folder's files and the settings file's content must be unchanged.
        for (const QStringList &step : {QStringList{"-i", older}, QStringList{"-i", deb}, QStringList{"--purge", "cormander"}}) {
            const TestSupport::CliResult r = TestSupport::runProgram("dpkg", dpkg + step);
            QVERIFY2(r.exitCode == 0, (step.join(' ').toUtf8() + ": " + r.err).constData());
            QCOMPARE(filesBelow(user), before);
            QCOMPARE(TestSupport::readFile(user + "/Cormander.xml"), QByteArray("<Conf_Settings/>\n"));
        }
        // After the purge, no installed file of the package remains in the root.
        QVERIFY(!QFileInfo::exists(root + "/usr/bin/cormander-cli"));
        QVERIFY(!QFileInfo::exists(root + "/usr/share/cormander"));
    }

    // The DESTDIR folder of the install, removed when the test object is destroyed; m_usr is its
    // usr folder, set in initTestCase.
    QTemporaryDir m_dest;
    QString m_usr;
};

// QTEST_GUILESS_MAIN creates only a QCoreApplication, since these tests use no widgets.
QTEST_GUILESS_MAIN(TestInstall)
#include "tst_install.moc"
