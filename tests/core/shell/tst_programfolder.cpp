/*
 * Tests the order in which ProgramFolder picks the folder for settings and projects: the home
 * argument, then the home environment variable, then the executable's folder, unless that folder
 * belongs to an installed copy, in which case the per-user folder under XDG_DATA_HOME is used.
 * Each data row builds a fresh temporary tree, sets the environment, and checks both isInstalled
 * and resolve. init and cleanup clear both variables, so no row sees the setting of another.
 */
#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

#include "core/shell/ProgramFolder.h"

// Where settings and projects go: the given home, the executable's own folder for an
// unpacked build, and the per-user data folder for an installed copy.
class TestProgramFolder : public QObject {
    Q_OBJECT
private slots:
    void init()
    {
        // XDG_DATA_HOME points inside m_root, so the per-user folder never touches the real user
        // data.
        QVERIFY(m_root.isValid());
        qunsetenv("CORMANDER_HOME");
        qputenv("XDG_DATA_HOME", m_root.filePath("xdg").toLocal8Bit());
    }
    void cleanup()
    {
        qunsetenv("CORMANDER_HOME");
        qunsetenv("XDG_DATA_HOME");
    }

    // A copy counts as installed when share/cormander sits beside its bin folder; a bin folder
    // alone does not.
    void resolve_data()
    {
        QTest::addColumn<QString>("homeArgument");
        QTest::addColumn<QString>("environment");
        QTest::addColumn<QString>("executableDir");
        QTest::addColumn<QStringList>("makeDirs");   // folders that exist before the start
        QTest::addColumn<QString>("expected");
        QTest::addColumn<bool>("installed");

        QTest::newRow("home argument beats everything")
            << "given" << "env" << "build/src/cli" << QStringList{"build/src/cli"} << "given" << false;
        QTest::newRow("environment beats the executable's folder")
            << "" << "env" << "build/src/cli" << QStringList{"build/src/cli"} << "env" << false;
        QTest::newRow("unpacked build: the executable's folder")
            << "" << "" << "build/src/cli" << QStringList{"build/src/cli"} << "build/src/cli" << false;
        QTest::newRow("a bin folder without installed data is an unpacked copy")
            << "" << "" << "copy/bin" << QStringList{"copy/bin"} << "copy/bin" << false;
        QTest::newRow("installed: per-user folder although bin is writable")
            << "" << "" << "usr/bin" << QStringList{"usr/bin", "usr/share/cormander"} << "xdg/cormander" << true;
        QTest::newRow("installed under another prefix")
            << "" << "" << "opt/cm/bin" << QStringList{"opt/cm/bin", "opt/cm/share/cormander"} << "xdg/cormander"
            << true;
        QTest::newRow("installed, but the home argument still wins")
            << "given" << "" << "usr/bin" << QStringList{"usr/bin", "usr/share/cormander"} << "given" << true;
        // With no executable folder known, only the per-user folder is left.
        QTest::newRow("no executable folder known")
            << "" << "" << "" << QStringList{} << "xdg/cormander" << false;
    }

    void resolve()
    {
        QFETCH(QString, homeArgument);
        QFETCH(QString, environment);
        QFETCH(QString, executableDir);
        QFETCH(QStringList, makeDirs);
        QFETCH(QString, expected);
        QFETCH(bool, installed);

        QTemporaryDir root;
        // Replaces the XDG_DATA_HOME set in init with one inside this row's own root.
        qputenv("XDG_DATA_HOME", root.filePath("xdg").toLocal8Bit());
        for (const QString &d : makeDirs)
            QVERIFY(QDir().mkpath(root.filePath(d)));
        if (!environment.isEmpty())
            qputenv("CORMANDER_HOME", root.filePath(environment).toLocal8Bit());
        const QString exe = executableDir.isEmpty() ? QString() : root.filePath(executableDir);

        QCOMPARE(ProgramFolder::isInstalled(exe), installed);
        const QString folder =
            ProgramFolder::resolve(homeArgument.isEmpty() ? QString() : root.filePath(homeArgument), exe);
        QCOMPARE(folder, QDir::cleanPath(root.filePath(expected)));
        // "given", "env" and "xdg/cormander" are never created by the row, yet they must exist
        // afterwards, so resolve creates the folder it picks.
        QVERIFY(QFileInfo(folder).isDir());
    }

    // The GUI and the command-line program must find the same per-user folder.
    void perUserFolderIsSharedByBothPrograms()
    {
        // The name does not follow the running program's name (cormander vs cormander-cli).
        QCOMPARE(ProgramFolder::perUserFolder(), m_root.filePath("xdg") + "/cormander");
    }

private:
    QTemporaryDir m_root;
};

QTEST_GUILESS_MAIN(TestProgramFolder)
#include "tst_programfolder.moc"
