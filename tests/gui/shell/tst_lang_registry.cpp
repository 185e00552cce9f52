/*
 * Tests that LanguageRegistry::Change_Language pushes the active language table into every
 * registered window, and how the registry keeps its entries. The first test builds two real
 * dialogs on a fresh Workspace, overlays a few translated strings, reapplies them, then resets to
 * English and reapplies again. The second uses plain QObjects with recording callbacks to check
 * call order, re-registration, destruction and removal.
 */
#include <QLabel>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

#include "core/shell/LanguageTable.h"
#include "core/shell/Workspace.h"
#include "gui/shell/LanguageRegistry.h"
#include "gui/shell/TFNew_Project.h"
#include "gui/shell/TFOpenConf.h"

class TestLangRegistry : public QObject {
    Q_OBJECT
private slots:
    // Runs after each test, so an overlay left by a failed comparison cannot change the English
    // texts the next test expects.
    void cleanup() { Lang::active().resetToEnglish(); }

    void changeLanguageReappliesEveryWindow()
    {
        QTemporaryDir home;
        Workspace ws(8, home.path());
        ws.startUp();
        TFNew_Project newProject(ws);
        TFOpenConf openConf(ws);
        QCOMPARE(newProject.windowTitle(), QStringLiteral("Create New Configuration"));
        QCOMPARE(openConf.windowTitle(), QStringLiteral("Open Configuration"));

        // The overlay changes only the table: windows already built keep their English text until
        // Change_Language runs.
        Lang::active().overlay(QStringLiteral("STR38 = Crea nuova configurazione\n"
                                              "STR40 = Bene\n"
                                              "STR46 = Apri configurazione\n"
                                              "STR49 = Annulla\n"));
        LanguageRegistry::Change_Language();
        QCOMPARE(newProject.windowTitle(), QStringLiteral("Crea nuova configurazione"));
        QCOMPARE(newProject.findChild<QPushButton *>("Btn_OK")->text(), QStringLiteral("Bene"));
        QCOMPARE(openConf.windowTitle(), QStringLiteral("Apri configurazione"));
        QCOMPARE(openConf.findChild<QPushButton *>("Btn_Cancel")->text(), QStringLiteral("Annulla"));

        // Back to English for every window at once.
        Lang::active().resetToEnglish();
        LanguageRegistry::Change_Language();
        QCOMPARE(newProject.windowTitle(), QStringLiteral("Create New Configuration"));
        QCOMPARE(openConf.findChild<QPushButton *>("Btn_Cancel")->text(), QStringLiteral("Cancel"));
    }

    void registrationOrderAndDestroyedWindows()
    {
        QStringList calls;
        auto *first = new QObject;
        QObject second;
        QObject third;
        LanguageRegistry::add(first, [&] { calls << "first"; });
        LanguageRegistry::add(&second, [&] { calls << "second"; });
        LanguageRegistry::add(&third, [&] { calls << "third"; });
        // The second call for the same object replaces its callback but keeps its first slot,
        // which is why "second again" comes before "third".
        LanguageRegistry::add(&second, [&] { calls << "second again"; });  // re-registering keeps the place
        const int before = LanguageRegistry::count();
        // Deleting a registered object drops its entry at once, so its callback is never called
        // afterwards.
        delete first;
        QCOMPARE(LanguageRegistry::count(), before - 1);
        LanguageRegistry::Change_Language();
        QCOMPARE(calls, QStringList({"second again", "third"}));

        // After remove, only the callback for second still runs.
        LanguageRegistry::remove(&third);
        calls.clear();
        LanguageRegistry::Change_Language();
        QCOMPARE(calls, QStringList({"second again"}));
        LanguageRegistry::remove(&second);
    }
};

QTEST_MAIN(TestLangRegistry)
#include "tst_lang_registry.moc"
