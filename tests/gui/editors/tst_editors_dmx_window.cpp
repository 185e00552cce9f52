/*
 * Drives the DMX default-value window (TFDMXDefVal): the channel count comes from PROFINET_NB_IN
 * in ParGen.xml, the rows from the DMX default file, and OK checks every value before writing.
 * init builds a new Workspace and a numbered project per test, with message boxes scripted so
 * their texts collect for shownTexts, and cleanup drains what a test left unread. Most tests write
 * ParGen.xml, open the window with show() and work on its grid model. The last one opens it
 * through the main window's step button.
 */
#include <QApplication>
#include <QTimer>
#include <QFile>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QUndoStack>

#include "core/editors/DmxDefaultFile.h"
#include "core/shell/LanguageTable.h"
#include "core/shell/Workspace.h"
#include "gui/editors/TFDMXDefVal.h"
#include "gui/shell/MessageBox.h"
#include "gui/shell/TFMain.h"
#include "gui/steps/StepWiring.h"
#include "support/TestSupport.h"

// The "DMX Default Value" window: one row per channel, the channel count from the project.
namespace {

// Takes and clears the texts recorded since the last call, so each check sees only new messages.
QStringList shownTexts()
{
    QStringList out;
    for (const auto &s : MessageBox::takeShown())
        out << s.text;
    return out;
}

QPushButton *button(QWidget *w, const char *name)
{
    return w->findChild<QPushButton *>(QString::fromLatin1(name));
}

// Values wrap at 256 and mnemonics count from ch1: row 99 is value 99 with ch100, row 300 would be
// 44 with ch301.
QByteArray rowsXml(int count)
{
    QByteArray xml = "<DMX_Default_Values>";
    for (int i = 0; i < count; ++i)
        xml += "<Row Default_Value=\"" + QByteArray::number(i % 256) + "\" Mnemonic=\"ch" + QByteArray::number(i + 1) + "\"/>";
    return xml + "</DMX_Default_Values>";
}

} // namespace

class TestEditorsDmxWindow : public QObject {
    Q_OBJECT

    QTemporaryDir m_home;
    std::unique_ptr<Workspace> m_ws;
    // Counts up so each init creates P1, P2 and so on under the shared home directory.
    int m_projects = 0;

    QString file(const QString &name) const { return m_ws->projectFile(name); }
    void setChannels(const QByteArray &nbIn)
    {
        TestSupport::writeFile(file("ParGen.xml"), "<Par_Gen><PROFINET_NB_IN>" + nbIn + "</PROFINET_NB_IN></Par_Gen>");
    }

private slots:
    void init()
    {
        MessageBox::setScripted(true);
        m_ws = std::make_unique<Workspace>(22, m_home.path());
        m_ws->startUp();
        QCOMPARE(m_ws->createProject(QStringLiteral("P%1").arg(++m_projects)), Workspace::CreateResult::Created);
    }
    void cleanup() { shownTexts(); }

    void captionsAndChannels()
    {
        setChannels("100");
        TFDMXDefVal w(*m_ws, 22);
        w.show();
        QCOMPARE(w.windowTitle(), QStringLiteral("DMX Default Value"));
        QCOMPARE(button(&w, "Btn_OK")->text(), QStringLiteral("OK"));
        QCOMPARE(button(&w, "Btn_Cancel")->text(), QStringLiteral("Cancel"));
        QVERIFY(!button(&w, "Btn_InsRow"));
        QVERIFY(!button(&w, "Btn_DelRow"));
        EditorGrid *grid = w.findChild<EditorGrid *>("ACG_DMX_Def_Val");
        QVERIFY(grid);
        GridModel *m = grid->gridModel();
        QCOMPARE(m->headerData(0, Qt::Horizontal, Qt::DisplayRole).toString(), QStringLiteral("Channel"));
        QCOMPARE(m->headerData(1, Qt::Horizontal, Qt::DisplayRole).toString(), QStringLiteral("Default Value"));
        QCOMPARE(m->headerData(2, Qt::Horizontal, Qt::DisplayRole).toString(), QStringLiteral("Mnemonic"));
        QCOMPARE(m->rowCount(), 100);
        // The Channel column counts from 1 and is left out of rows(), which holds value and
        // mnemonic, 0 and empty on every channel without a file.
        QCOMPARE(m->index(99, 0).data().toString(), QStringLiteral("100"));
        QCOMPARE(m->rows(), GridRows::Rows(100, {"0", ""}));
        QCOMPARE(shownTexts(), QStringList());

        // OK with nothing changed writes all 100 channels.
        button(&w, "Btn_OK")->click();
        QCOMPARE(w.result(), int(QDialog::Accepted));
        const QByteArray saved = TestSupport::readFile(file(DmxDefaultFile::fileName()));
        QCOMPARE(saved.count("<Row "), 100);
        // Every row is written though none was edited, and the file ends with the root end tag and
        // a trailing comment line.
        QVERIFY(saved.endsWith("</DMX_Default_Values>\n<!--SW_VERSION = 1.002-->\n"));
    }

    // The channel count follows the project each time the window opens; out of range or not a
    // number gives 512.
    void channelCountFollowsTheProject_data()
    {
        QTest::addColumn<QByteArray>("nbIn");
        QTest::addColumn<int>("rows");
        QTest::newRow("1") << QByteArray("1") << 1;
        QTest::newRow("512") << QByteArray("512") << 512;
        // 0, 600, -3, a non-number and a missing ParGen.xml all give 512.
        QTest::newRow("0") << QByteArray("0") << 512;
        QTest::newRow("600") << QByteArray("600") << 512;
        QTest::newRow("-3") << QByteArray("-3") << 512;
        QTest::newRow("not a number") << QByteArray("x") << 512;
        QTest::newRow("no ParGen.xml") << QByteArray() << 512;
    }
    void channelCountFollowsTheProject()
    {
        QFETCH(QByteArray, nbIn);
        QFETCH(int, rows);
        // With an empty nbIn, ParGen.xml is not written at all.
        if (!nbIn.isEmpty())
            setChannels(nbIn);
        TFDMXDefVal w(*m_ws, 29);
        w.show();
        QCOMPARE(w.grid(0)->gridModel()->rowCount(), rows);
        w.reject();
        // The count is read again on each show, so the same window reopens with 7 rows.
        setChannels("7");
        w.show();
        QCOMPARE(w.grid(0)->gridModel()->rowCount(), 7);
    }

    // A file written for 512 channels after the count dropped to 100: the window says so,
    // shows the first 100 and the next OK writes 100.
    void longerFileLoadsTheFirstChannels()
    {
        setChannels("100");
        const QString path = file(DmxDefaultFile::fileName());
        // 512 rows against a count of 100: one message names the file and both counts, and rows 0
        // to 99 are kept.
        TestSupport::writeFile(path, rowsXml(512));
        TFDMXDefVal w(*m_ws, 22);
        w.show();
        const QStringList shown = shownTexts();
        QCOMPARE(shown.size(), 1);
        QVERIFY2(shown.first().contains("DMX_Default_Values.xml") && shown.first().contains("512")
                     && shown.first().contains("100"),
                 qPrintable(shown.first()));
        GridModel *m = w.grid(0)->gridModel();
        QCOMPARE(m->rowCount(), 100);
        QCOMPARE(m->rows().at(0), QStringList({"0", "ch1"}));
        QCOMPARE(m->rows().at(99), QStringList({"99", "ch100"}));
        button(&w, "Btn_OK")->click();
        QCOMPARE(w.result(), int(QDialog::Accepted));
        QCOMPARE(TestSupport::readFile(path).count("<Row "), 100);
        QCOMPARE(DmxDefaultFile::load(path, 100).rows.at(99), QStringList({"99", "ch100"}));
    }

    // OK checks every channel: a value out of range or empty keeps the window open on its cell;
    // "0x10" is saved as typed.
    void okChecksAndSaves()
    {
        setChannels("5");
        const QString path = file(DmxDefaultFile::fileName());
        TFDMXDefVal w(*m_ws, 22);
        w.show();
        GridModel *m = w.grid(0)->gridModel();
        for (const QString &bad : {QStringLiteral("256"), QString(), QStringLiteral("-1"), QStringLiteral("ten")}) {
            // Cell column 0 is Default Value, the channel column not counted, so this sets channel
            // 4; each bad value gives the same message and leaves its cell current.
            m->setCell(3, 0, bad);
            button(&w, "Btn_OK")->click();
            QCOMPARE(shownTexts(), QStringList{"Error row 4!! Default Value must be between 0 and 255"});
            QVERIFY(w.isVisible());
            QCOMPARE(w.grid(0)->currentIndex().row(), 3);
            QVERIFY(!QFile::exists(path));
        }
        // 0x10 passes the check and is stored exactly as typed.
        m->setCell(3, 0, "0x10");
        m->setCell(0, 1, "front wash");
        button(&w, "Btn_OK")->click();
        QCOMPARE(shownTexts(), QStringList());
        QVERIFY(!w.isVisible());
        const QByteArray saved = TestSupport::readFile(path);
        QVERIFY2(saved.contains("<Row Default_Value=\"0x10\" Mnemonic=\"\"/>"), saved.constData());
        QVERIFY2(saved.contains("<Row Default_Value=\"0\" Mnemonic=\"front wash\"/>"), saved.constData());
    }

    // A value of the file that does not convert is shown as the file holds it and fails the check.
    void valueThatDoesNotConvertIsShownAsTyped()
    {
        setChannels("3");
        TestSupport::writeFile(file(DmxDefaultFile::fileName()),
                               "<DMX_Default_Values><Row Default_Value=\"7\"/><Row Default_Value=\"seven\" "
                               "Mnemonic=\"m\"/></DMX_Default_Values>");
        TFDMXDefVal w(*m_ws, 29);
        w.show();
        GridModel *m = w.grid(0)->gridModel();
        // Two file rows for three channels: the missing row becomes 0 with an empty mnemonic, the
        // missing Mnemonic attribute reads as empty, and seven is kept as text.
        QCOMPARE(m->rows(), (GridRows::Rows{{"7", ""}, {"seven", "m"}, {"0", ""}}));
        button(&w, "Btn_OK")->click();
        QCOMPARE(shownTexts(), QStringList{"Error row 2!! Default Value must be between 0 and 255"});
        QVERIFY(w.isVisible());
    }

    void undoRedoAndCancel()
    {
        setChannels("3");
        TFDMXDefVal w(*m_ws, 22);
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        GridModel *m = w.grid(0)->gridModel();
        // Model indices count the channel column, so index column 1 is cell column 0 read back
        // below.
        QVERIFY(m->setData(m->index(1, 1), "12", Qt::EditRole));
        QCOMPARE(m->cell(1, 0), QStringLiteral("12"));
        QTest::keyClick(&w, Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(m->cell(1, 0), QStringLiteral("0"));
        QTest::keyClick(&w, Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
        QCOMPARE(m->cell(1, 0), QStringLiteral("12"));
        MessageBox::queueAnswer(QMessageBox::Yes);      // discard the changes
        button(&w, "Btn_Cancel")->click();
        // Cancel with changes asks first; Yes closes without writing the file.
        QCOMPARE(shownTexts(), QStringList{"Discard your changes?"});
        QVERIFY(!w.isVisible());
        QVERIFY(!QFile::exists(file(DmxDefaultFile::fileName())));
        // Opening again starts from the file (still missing): every channel 0, nothing to undo.
        w.show();
        QCOMPARE(m->cell(1, 0), QStringLiteral("0"));
        // Reopening rebuilds from the file and leaves nothing to undo.
        QVERIFY(!w.undoStack()->canUndo());
    }

    // A file that cannot be read is named on opening and replaced only when the user says so.
    void unreadableFileIsNotOverwrittenSilently()
    {
        setChannels("2");
        const QString path = file(DmxDefaultFile::fileName());
        // A truncated document cannot be parsed, and the opening message names the file.
        TestSupport::writeFile(path, "<DMX_Default_Values><Row");
        TFDMXDefVal w(*m_ws, 22);
        w.show();
        const QStringList shown = shownTexts();
        QCOMPARE(shown.size(), 1);
        QVERIFY2(shown.first().contains("DMX_Default_Values.xml"), qPrintable(shown.first()));
        MessageBox::queueAnswer(QMessageBox::No);
        // OK asks before replacing the unreadable file; No keeps the window open and the file
        // unchanged.
        button(&w, "Btn_OK")->click();
        QCOMPARE(shownTexts().size(), 1);
        QVERIFY(w.isVisible());
        QCOMPARE(TestSupport::readFile(path), QByteArray("<DMX_Default_Values><Row"));
        MessageBox::queueAnswer(QMessageBox::Yes);
        button(&w, "Btn_OK")->click();
        shownTexts();
        QVERIFY(!w.isVisible());
        QCOMPARE(TestSupport::readFile(path).count("<Row "), 2);
    }

    // The step of both DMX types opens the window; a picture of it for a person to look at,
    // when asked for.
    void stepOpensTheWindow_data()
    {
        QTest::addColumn<int>("type");
        QTest::newRow("22") << 22;
        QTest::newRow("29") << 29;
    }
    void stepOpensTheWindow()
    {
        QFETCH(int, type);
        QTemporaryDir home;
        TFMain main(type, home.path());
        wireSteps(main);
        QVERIFY(main.hasStepAction(Step::DmxDefault));
        QCOMPARE(main.workspace().createProject("P"), Workspace::CreateResult::Created);
        TestSupport::writeFile(main.workspace().projectFile("ParGen.xml"),
                               "<Par_Gen><PROFINET_NB_IN>512</PROFINET_NB_IN></Par_Gen>");
        // Only 40 rows in the file against 512 channels, yet the grid shows 512.
        TestSupport::writeFile(main.workspace().projectFile(DmxDefaultFile::fileName()), rowsXml(40));
        QString title;
        int rows = 0;
        // The button opens the window modally, so the zero timer runs inside its event loop: it
        // reads title and row count, saves a picture only when CORMANDER_SCREENSHOT_DIR is set,
        // and rejects the window so click() returns.
        QTimer::singleShot(0, this, [&] {
            auto *w = qobject_cast<TFDMXDefVal *>(QApplication::activeModalWidget());
            // If no DMX window is the active modal, title stays empty and the checks below fail.
            if (!w)
                return;
            title = w->windowTitle();
            rows = w->grid(0)->gridModel()->rowCount();
            const QString pictures = qEnvironmentVariable("CORMANDER_SCREENSHOT_DIR");
            if (!pictures.isEmpty()) {
                QTest::qWait(100);
                w->grab().save(pictures + QStringLiteral("/dmx_default_values_%1.png").arg(type));
            }
            w->reject();
        });
        main.show();
        main.findChild<QPushButton *>("Btn_DMX_Default")->click();
        QCOMPARE(title, QStringLiteral("DMX Default Value"));
        QCOMPARE(rows, 512);
    }
};

QTEST_MAIN(TestEditorsDmxWindow)
#include "tst_editors_dmx_window.moc"
