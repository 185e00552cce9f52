/*
 * Drives the new-project and open-project dialogs against a Workspace rooted in a temporary home
 * folder. MessageBox runs scripted, so each message is recorded and read back with takeShown
 * instead of blocking. Each slot builds its own Workspace and calls startUp before making a
 * dialog. Outcomes are read through the dialog's result(), Name_Conf and the Workspace's project
 * state.
 */
#include <QDir>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

#include "core/shell/Workspace.h"
#include "gui/shell/MessageBox.h"
#include "gui/shell/TFNew_Project.h"
#include "gui/shell/TFOpenConf.h"

class TestProjectWindows : public QObject {
    Q_OBJECT
private slots:
    // init runs before each slot, so every test starts with scripted boxes.
    void init() { MessageBox::setScripted(true); }

    void newProjectMessages()
    {
        QTemporaryDir home;
        Workspace ws(8, home.path());
        ws.startUp();
        // An existing folder under PROJECTS makes "Old" a duplicate name for the cases below.
        QDir(home.path()).mkpath("PROJECTS/Old");
        TFNew_Project window(ws);
        window.show();
        auto *name = window.findChild<QLineEdit *>("E_New_Proj");
        auto *ok = window.findChild<QPushButton *>("Btn_OK");
        QVERIFY(name && ok);

        // Each message says what a valid name is.
        const QString rule = QStringLiteral("\nA configuration name is one folder name: not blank, without blanks at "
                                            "either end, without / \\ : * ? \" < > | and not \".\" or \"..\".");
        // Blank and whitespace-only names expect the "Name Project" wording. A trailing blank, a
        // path separator, a colon or a duplicate expects the lower-case "Name project" wording, so
        // both spellings are pinned.
        const QList<QPair<QString, QString>> cases{
            {"", "Error! Name Project is not valid" + rule},
            {"  ", "Error! Name Project is not valid" + rule},
            {"New1 ", "Error! Name project is not valid" + rule},
            {"Old", "Error! Name project is not valid because directory already exists" + rule},
            {"../x", "Error! Name project is not valid" + rule},
            {"a:b", "Error! Name project is not valid" + rule}};
        for (const auto &[typed, message] : cases) {
            name->setText(typed);
            ok->click();
            auto shown = MessageBox::takeShown();
            QCOMPARE(shown.size(), 1);
            QCOMPARE(shown.first().text, message);
            // A refused name leaves the dialog open, so the same window takes the next case.
            QVERIFY(window.isVisible());
            // Enter in the name box is one attempt too: one message.
            QTest::keyClick(name, Qt::Key_Return);
            shown = MessageBox::takeShown();
            QCOMPARE(shown.size(), 1);
            QCOMPARE(shown.first().text, message);
        }
        name->setText("New1");
        QTest::keyClick(name, Qt::Key_Return);
        // A valid name shows no box and accepts the dialog. It creates the project folder with its
        // bin subfolder and makes it the Workspace's open project.
        QVERIFY(MessageBox::takeShown().isEmpty());
        QCOMPARE(window.result(), int(QDialog::Accepted));
        QVERIFY(QDir(home.filePath("PROJECTS/New1/bin")).exists());
        QCOMPARE(ws.projectName(), QStringLiteral("New1"));

        // The name box is cleared each time the window is shown.
        window.show();
        QCOMPARE(name->text(), QString());
    }

    void openPreselectsActiveProject()
    {
        QTemporaryDir home;
        for (const char *n : {"alpha", "Beta", "gamma"})
            QDir(home.path()).mkpath(QStringLiteral("PROJECTS/") + n);
        Workspace ws(8, home.path());
        ws.startUp();
        // The requested name differs from the folder only in letter case; the preselection must
        // still find Beta.
        ws.openProject("BETA");  // another letter case than the folder
        TFOpenConf window(ws);
        window.show();
        auto *list = window.findChild<QListWidget *>("ListBox1");
        QVERIFY(list);
        QCOMPARE(list->count(), 3);
        QCOMPARE(list->item(0)->text(), QStringLiteral("alpha"));
        // Name_Conf gives the selected row's text, so the match reports the folder's own spelling,
        // Beta.
        QCOMPARE(window.Name_Conf(), QStringLiteral("Beta"));
        list->setCurrentRow(2);
        QCOMPARE(window.Name_Conf(), QStringLiteral("gamma"));

        // Not found: the first row.
        ws.openProject("missing");
        // reload rereads the list and the Workspace's project; with no matching folder the first
        // row is selected.
        window.reload();
        QCOMPARE(window.Name_Conf(), QStringLiteral("alpha"));
    }

    void openWithEmptyListGivesNoProject()
    {
        QTemporaryDir home;
        Workspace ws(8, home.path());
        ws.startUp();
        TFOpenConf window(ws);
        window.show();
        // No PROJECTS subfolders exist, so the list has no rows.
        QCOMPARE(window.findChild<QListWidget *>("ListBox1")->count(), 0);
        window.findChild<QPushButton *>("Btn_OK")->click();
        QCOMPARE(window.result(), int(QDialog::Accepted));
        // OK still accepts with nothing listed, and whatever Name_Conf then returns must not open
        // a project.
        ws.openProject(window.Name_Conf());
        QVERIFY(!ws.hasProject());
    }
};

QTEST_MAIN(TestProjectWindows)
#include "tst_projectwindows.moc"
