/*
 * Checks the dialog that builds a PROFINET GSDML file name from fixed parts and a typed user part,
 * comparing what the window hands back with GsdmlFileName's own results. Each test builds a
 * Workspace in a throwaway folder and a TFProfinetFileName with a fixed start date, so the date
 * part is predictable. It then drives the line edit and buttons found by object name. MessageBox
 * is put in scripted mode once, and init empties its record of shown boxes before every test, so
 * each test counts only its own messages. Data-driven cases cover composing, refused characters,
 * cancelling, layout geometry, the creation date and captions.
 */
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

#include "core/descriptors/GsdmlFileName.h"
#include "core/shell/LanguageTable.h"
#include "core/shell/Workspace.h"
#include "gui/descriptors/TFProfinetFileName.h"
#include "gui/shell/MessageBox.h"

namespace {
// Passed as the dialog's date, so the last fixed part reads -20241223.xml in every expected name;
// dateIsFixedAtCreation is the one test that leaves it out.
const QDate kStart(2024, 12, 23);
}

class TestDescriptorsFileName : public QObject {
    Q_OBJECT
private slots:
    // Set once for the whole run: in scripted mode boxes are recorded and read back with
    // takeShown, which every check on messages below relies on.
    void initTestCase() { MessageBox::setScripted(true); }
    // Taking the list throws away boxes left by an earlier test, so counts checked later start
    // from zero.
    void init() { MessageBox::takeShown(); }

    void compose_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<QString>("user");
        QTest::addColumn<QString>("name");

        // The rows show the rules: blank-only input adds nothing, a leading underscore is not
        // doubled, and other text is kept as typed after one added underscore (a leading blank and
        // dots stay). The number after GW is 5100 plus the type, so type 29 gives GW5129 and type
        // 0 gives GW5100.
        QTest::newRow("empty") << 8 << "" << "GSDML-V2.31-Tornav-GW5108-20241223.xml";
        QTest::newRow("blanks only") << 8 << "   " << "GSDML-V2.31-Tornav-GW5108-20241223.xml";
        QTest::newRow("PLC1") << 8 << "PLC1" << "GSDML-V2.31-Tornav-GW5108_PLC1-20241223.xml";
        QTest::newRow("_PLC1") << 8 << "_PLC1" << "GSDML-V2.31-Tornav-GW5108_PLC1-20241223.xml";
        QTest::newRow("blank then A") << 8 << " A" << "GSDML-V2.31-Tornav-GW5108_ A-20241223.xml";
        QTest::newRow("dots stay") << 8 << "v1.2" << "GSDML-V2.31-Tornav-GW5108_v1.2-20241223.xml";
        QTest::newRow("type 29") << 29 << "x" << "GSDML-V2.31-Tornav-GW5129_x-20241223.xml";
        QTest::newRow("type 0") << 0 << "" << "GSDML-V2.31-Tornav-GW5100-20241223.xml";
        // Type 33 has no product code, so the name has an empty field between two hyphens and a
        // different version part.
        QTest::newRow("no PROFINET side") << 33 << "" << "GSDML-V2.25-Tornav--20241223.xml";
    }

    void compose()
    {
        QFETCH(int, type);
        QFETCH(QString, user);
        QFETCH(QString, name);
        // Each row gets its own temporary home, so files from earlier rows cannot reach this
        // workspace.
        QTemporaryDir home;
        Workspace ws(type, home.path());
        TFProfinetFileName window(ws, type, nullptr, kStart);
        window.findChild<QLineEdit *>("E_XML_User")->setText(user);
        window.findChild<QPushButton *>("Btn_OK")->click();
        // The result is Accepted even though show() was never called, so the OK click alone ran
        // the check and closed the dialog.
        QCOMPARE(window.result(), int(QDialog::Accepted));
        QCOMPARE(window.Name_File_XML(), name);
        QVERIFY(MessageBox::takeShown().isEmpty());
        // The core composer must give the same name as the dialog for every row, so a change in
        // either one shows up here.
        QCOMPARE(GsdmlFileName::compose(type, user, kStart), name);
    }

    void refused_data()
    {
        QTest::addColumn<QString>("user");
        // Each row holds something that cannot go into a file name: path separators, reserved
        // punctuation, and control characters including tab, newline and DEL (0x7F).
        QTest::newRow("slash") << "a/b";
        QTest::newRow("parent") << "../x";
        QTest::newRow("backslash") << "..\\x";
        QTest::newRow("colon") << "c:x";
        QTest::newRow("star") << "a*";
        QTest::newRow("question") << "a?";
        QTest::newRow("quote") << "a\"b";
        QTest::newRow("angle") << "<a>";
        QTest::newRow("pipe") << "a|b";
        QTest::newRow("tab") << "a\tb";
        QTest::newRow("newline") << "a\nb";
        QTest::newRow("delete") << QString("a") + QChar(0x7F);
    }

    void refused()
    {
        QFETCH(QString, user);
        QTemporaryDir home;
        Workspace ws(8, home.path());
        TFProfinetFileName window(ws, 8, nullptr, kStart);
        // Shown so that isVisible can tell whether a refused OK kept the window open.
        window.show();
        window.findChild<QLineEdit *>("E_XML_User")->setText(user);
        window.findChild<QPushButton *>("Btn_OK")->click();
        // The window stays open and no name is handed on.
        QVERIFY(window.isVisible());
        QCOMPARE(window.Name_File_XML(), QString());
        const QList<MessageBox::Shown> shown = MessageBox::takeShown();
        QCOMPARE(shown.size(), 1);
        QCOMPARE(shown.first().icon, QMessageBox::Critical);
        // The box text is whatever checkUserPart returns for the same input, so the dialog and the
        // core check report with one text, and that text is never empty.
        QCOMPARE(shown.first().text, GsdmlFileName::checkUserPart(user));
        QVERIFY(!shown.first().text.isEmpty());
        // Correcting the text lets OK through.
        window.findChild<QLineEdit *>("E_XML_User")->setText("ab");
        window.findChild<QPushButton *>("Btn_OK")->click();
        QVERIFY(!window.isVisible());
        // After a refusal the dialog still works: a valid part composes the normal name with the
        // fixed date.
        QCOMPARE(window.Name_File_XML(), QStringLiteral("GSDML-V2.31-Tornav-GW5108_ab-20241223.xml"));
    }

    void cancelAndKeepUserPart()
    {
        QTemporaryDir home;
        Workspace ws(8, home.path());
        TFProfinetFileName window(ws, 8, nullptr, kStart);
        window.show();
        window.findChild<QLineEdit *>("E_XML_User")->setText("PLC1");
        window.findChild<QPushButton *>("Btn_Cancel")->click();
        // Cancel rejects and hands on no name, even though a user part was typed.
        QCOMPARE(window.result(), int(QDialog::Rejected));
        QCOMPARE(window.Name_File_XML(), QString());
        // The window is created once; the user part is still there at the next opening.
        window.show();
        QCOMPARE(window.findChild<QLineEdit *>("E_XML_User")->text(), QStringLiteral("PLC1"));
    }

    void layout_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<int>("width");
        QTest::addColumn<int>("userX");
        QTest::addColumn<int>("lastX");
        // Base geometry per type: window width, x of the user-part column and x of the last
        // column; types 25, 26 and 29 sit 10 pixels further right than 8, 24 and 15.
        QTest::newRow("8") << 8 << 540 << 179 << 447;
        QTest::newRow("24") << 24 << 540 << 179 << 447;
        QTest::newRow("25") << 25 << 550 << 189 << 457;
        QTest::newRow("26") << 26 << 550 << 189 << 457;
        QTest::newRow("29") << 29 << 550 << 189 << 457;
        QTest::newRow("15, no product code") << 15 << 540 << 179 << 447;
    }

    void layout()
    {
        QFETCH(int, type);
        QFETCH(int, width);
        QFETCH(int, userX);
        QFETCH(int, lastX);
        QTemporaryDir home;
        Workspace ws(type, home.path());
        TFProfinetFileName window(ws, type, nullptr, kStart);
        // The drawn layout, moved right as one where the font needs room for a fixed part.
        const int x = window.findChild<QLabel *>("L_UsedPart")->x();
        // A font that needs more room only moves things right. shift is that distance, and every
        // later x is checked as base plus the same shift, e.g. L_UsedPart at 185 for type 8 gives
        // shift 6, so E_XML_User must be at 185.
        QVERIFY(x >= userX);
        const int shift = x - userX;
        // The height stays fixed whatever the font; only width and positions grow.
        QCOMPARE(window.height(), 205);
        QVERIFY(window.width() >= width + shift);
        QCOMPARE(window.findChild<QLineEdit *>("E_XML_User")->x(), userX + shift);
        QCOMPARE(window.findChild<QLabel *>("L_FixPart_2")->x(), lastX + shift);
        QCOMPARE(window.findChild<QLabel *>("L_XML_Fix2")->x(), lastX + shift);
        // Both fixed parts show whole, each left of what follows it and inside the window.
        for (const char *name : {"L_XML_Fix1", "L_XML_Fix2", "L_FixPart_1", "L_FixPart_2"}) {
            const QLabel *part = window.findChild<QLabel *>(name);
            // At least the size hint wide, so no label text is cut.
            QVERIFY2(part->width() >= part->sizeHint().width(), name);
            QVERIFY2(part->geometry().right() < window.width(), name);
        }
        // The first fixed name part ends before the user edit starts, so the two never overlap.
        QVERIFY(window.findChild<QLabel *>("L_XML_Fix1")->geometry().right() < userX + shift);
        QCOMPARE(window.findChild<QLabel *>("L_XML_Fix1")->text(), GsdmlFileName::fixedFirstPart(type));
        QCOMPARE(window.findChild<QLabel *>("L_XML_Fix2")->text(), QStringLiteral("-20241223.xml"));
        // The code label is CFG followed by 5100 plus the type, e.g. CFG5108 for type 8 and
        // CFG5115 for type 15, which has no product code in its file name.
        QCOMPARE(window.findChild<QLabel *>("L_SW_Code")->text(), QStringLiteral("CFG%1").arg(5100 + type));
    }

    void dateIsFixedAtCreation()
    {
        // The date is written as year, month and day with zero padding: 5 January 2025 gives
        // -20250105.xml.
        QCOMPARE(GsdmlFileName::fixedLastPart(QDate(2025, 1, 5)), QStringLiteral("-20250105.xml"));
        QTemporaryDir home;
        Workspace ws(8, home.path());
        // No date is passed, so the window takes the current date when it is built, and the label
        // must match it.
        TFProfinetFileName window(ws, 8);
        const QString created = GsdmlFileName::fixedLastPart(QDate::currentDate());
        QCOMPARE(window.findChild<QLabel *>("L_XML_Fix2")->text(), created);
        window.findChild<QPushButton *>("Btn_OK")->click();
        // OK with an empty user part, so the name ends in that same creation date.
        QVERIFY(window.Name_File_XML().endsWith(created));
    }

    void captions()
    {
        QTemporaryDir home;
        Workspace ws(8, home.path());
        TFProfinetFileName window(ws, 8, nullptr, kStart);
        // Every title, caption and button text is compared in full.
        QCOMPARE(window.windowTitle(), QStringLiteral("PROFINET XML File Name"));
        QCOMPARE(window.findChild<QLabel *>("L_SW_Desc")->text(), QStringLiteral("Create the PROFINET XML GSD File"));
        QCOMPARE(window.findChild<QLabel *>("L_Select_Name")->text(), QStringLiteral("Select the PROFINET XML File Name"));
        QCOMPARE(window.findChild<QLabel *>("L_FixPart_1")->text(), QStringLiteral("Fixed Part"));
        QCOMPARE(window.findChild<QLabel *>("L_UsedPart")->text(), QStringLiteral("User Part"));
        QCOMPARE(window.findChild<QLabel *>("L_FixPart_2")->text(), QStringLiteral("Fixed Part"));
        QCOMPARE(window.findChild<QPushButton *>("Btn_OK")->text(), QStringLiteral("OK"));
        QCOMPARE(window.findChild<QPushButton *>("Btn_Cancel")->text(), QStringLiteral("Cancel"));
    }
};

QTEST_MAIN(TestDescriptorsFileName)
#include "tst_descriptors_filename.moc"
