/*
 * Tests drive the J1939 and NMEA 2000 frame windows the way a user would, each on a fresh project.
 * project() builds a Workspace for a variant type, starts it and creates a project with a unique
 * name. Each test then opens a window on that project, fills or reads its grid, clicks buttons,
 * and checks the messages shown and the XML file written. MessageBox is switched to scripted mode
 * before every test, so messages are recorded for shownTexts() and answers come from queueAnswer()
 * instead of a person.
 */
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

#include "core/editors/J1939Files.h"
#include "core/shell/Workspace.h"
#include "gui/editors/TFReceiveJ1939.h"
#include "gui/editors/TFReceiveNMEA.h"
#include "gui/editors/TFTransmitJ1939.h"
#include "gui/editors/TFTransmitNMEA.h"
#include "gui/shell/MessageBox.h"
#include "support/TestSupport.h"
#include "support/WindowTestSupport.h"

// The four frame windows of the J1939 and NMEA 2000 types, driven as a user would.
using namespace WindowTestSupport;

namespace {

// Maps the class name from a layout data row to a new window on the workspace; any name not
// matched by the first three tests falls through to TFTransmitNMEA.
std::unique_ptr<TableEditorBase> window(const QString &name, Workspace &ws, int type)
{
    if (name == "TFReceiveJ1939")
        return std::make_unique<TFReceiveJ1939>(ws, type);
    if (name == "TFTransmitJ1939")
        return std::make_unique<TFTransmitJ1939>(ws, type);
    if (name == "TFReceiveNMEA")
        return std::make_unique<TFReceiveNMEA>(ws, type);
    return std::make_unique<TFTransmitNMEA>(ws, type);
}

} // namespace

class TestEditorsJ1939Windows : public QObject {
    Q_OBJECT

    QTemporaryDir m_home;
    // Replaced on each call of project(), while m_home lasts for the whole run, so every project
    // of every test lives under one temporary home and project names must differ.
    std::unique_ptr<Workspace> m_ws;

    QString file(const QString &name) const { return m_ws->projectFile(name); }

    void project(int type)
    {
        m_ws = std::make_unique<Workspace>(type, m_home.path());
        m_ws->startUp();
        // Joins the test function, the type and the data tag, then removes blanks: layout with
        // type 6 and tag "J1939 receive" gives "Playout_6_J1939receive", so createProject gets a
        // name no earlier row used and reports Created.
        QString name = QStringLiteral("P%1_%2_%3").arg(QTest::currentTestFunction()).arg(type).arg(QTest::currentDataTag());
        QCOMPARE(m_ws->createProject(name.remove(' ')), Workspace::CreateResult::Created);
    }

private slots:
    // Runs before each test function and each data row, so every test starts with messages
    // recorded rather than shown.
    void init() { MessageBox::setScripted(true); }

    // Each row gives the window class, the variant type, the expected title and header texts, and
    // the zero-based indices of the columns that must be check boxes.
    void layout_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("type");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QStringList>("headers");
        QTest::addColumn<QList<int>>("checkBoxes");
        QTest::newRow("J1939 receive") << "TFReceiveJ1939" << 6 << "Receive J1939 Frames"
                                       << QStringList{"Data Page", "PGN", "Source Address", "Transport Protocol", "Start Byte",
                                                      "N° Byte", "Cancel Data", "On Request", "Time(ms)", "Mnemonic"}
                                       << QList<int>{3, 6, 7};
        QTest::newRow("J1939 transmit") << "TFTransmitJ1939" << 32 << "Transmit J1939 Frames"
                                        << QStringList{"Priority", "Data Page", "PGN", "Source Address", "Num Byte", "Request",
                                                       "Data Change", "On Timer", "Send Timer", "Mnemonic"}
                                        << QList<int>{5, 6, 7};
        QTest::newRow("NMEA receive") << "TFReceiveNMEA" << 7 << "Receive NMEA 2000 Frames"
                                      << QStringList{"PGN", "Source Address", "Transport Protocol", "Fast Packet", "Start Byte",
                                                     "N° Byte", "Cancel Data", "Mnemonic"}
                                      << QList<int>{2, 3, 6};
        QTest::newRow("NMEA transmit") << "TFTransmitNMEA" << 28 << "Transmit NMEA 2000 Frames"
                                       << QStringList{"Priority", "PGN", "Source Address", "Fast Packet", "Num Byte", "Request",
                                                      "Data Change", "On Timer", "Send Timer", "Mnemonic"}
                                       << QList<int>{3, 5, 6, 7};
    }
    void layout()
    {
        QFETCH(QString, name);
        QFETCH(int, type);
        QFETCH(QStringList, headers);
        QFETCH(QList<int>, checkBoxes);
        project(type);
        auto w = window(name, *m_ws, type);
        QCOMPARE(w->objectName(), name);
        // QTEST reads the "title" column of the current data row directly, without a QFETCH.
        QTEST(w->windowTitle(), "title");
        EditorGrid *grid = w->grid(0);
        QCOMPARE(grid->objectName(), QStringLiteral("sga"));
        GridModel *m = grid->gridModel();
        // The grid always opens with 62 rows, the same limit moreRowsThanTheWindowHolds loads
        // against.
        QCOMPARE(m->rowCount(), 62);
        QStringList shown;
        for (int c = 0; c < headers.size(); ++c)
            shown << m->headerText(c);
        QCOMPARE(shown, headers);
        // Checked both ways: a listed index must be a check box and every unlisted column must not
        // be.
        for (int c = 0; c < headers.size(); ++c)
            QCOMPARE(m->columns().at(c).kind == GridColumn::CheckBox, checkBoxes.contains(c));
        if (name.contains("J1939"))
            QCOMPARE(m->columns().at(name.contains("Receive") ? 0 : 1).items, QStringList({"0", "1"}));
        for (const char *b : {"Btn_OK", "Btn_Cancel", "Btn_InsRow", "Btn_DelRow"})
            QVERIFY(button(w.get(), b));
    }

    // An older send file: T_Type "ON TIMER" ticks On Timer alone; a missing byte count is 8.
    void olderSendFileLoads()
    {
        project(6);
        QVERIFY(TestSupport::writeFile(file("J1939_Send_Frames.xml"),
                                       "<Receive_J1939><row Priority=\"6\" DP=\"0\" PGN=\"65262\" SA=\"5\" T_Type=\"ON TIMER\" "
                                       "On_Request=\"Y\" On_Data_Change=\"Y\" SendTimer=\"100\" Mnemonic=\"old\"/></Receive_J1939>"));
        TFTransmitJ1939 w(*m_ws, 6);
        w.show();
        // An empty list means loading the older file raised no message.
        QCOMPARE(shownTexts(), QStringList());
        // The file gave no byte count, so Num Byte becomes "8"; Request and Data Change show "N"
        // despite the file's "Y", and On Timer shows "Y" from T_Type alone.
        QCOMPARE(w.grid(0)->gridModel()->rows().at(0),
                 (QStringList{"6", "0", "65262", "5", "8", "N", "N", "Y", "100", "old"}));
        // Saving writes the three check boxes and no T_Type.
        button(&w, "Btn_OK")->click();
        QCOMPARE(shownTexts(), QStringList());
        const QByteArray saved = TestSupport::readFile(file("J1939_Send_Frames.xml"));
        QVERIFY2(saved.contains("On_Request=\"N\" On_Data_Change=\"N\" On_Timer=\"Y\""), saved.constData());
        QVERIFY(!saved.contains("T_Type"));
        QVERIFY(saved.contains("<!--SW_VERSION = 1.209-->"));
    }

    void checkAndSave()
    {
        project(14);
        TFReceiveJ1939 w(*m_ws, 14);
        w.show();
        // A PGN of one blank is in use, and the single-frame bytes must come in pairs.
        setRows(w.grid(0), {{"0", "65262", "0", "N", "", "", "N", "N", "1000", "a"},
                            {"1", " ", "0", "N", "", "", "N", "N", "1000", ""}});
        button(&w, "Btn_OK")->click();
        // Row 2's PGN of a single blank fails the range check, so the window stays open and no
        // file is written.
        QCOMPARE(shownTexts(), QStringList{"Error in row 2!! PGN must be between 0x0000 and 0xFFFF"});
        QVERIFY(w.isVisible());
        QVERIFY(!QFile::exists(file("J1939_Rec_Frames.xml")));

        w.grid(0)->gridModel()->setCell(1, 1, "0xFEF1");
        // Once the PGN is valid, a Start Byte of 1 with no N° Byte trips the pairing rule; row 2
        // passes once N° Byte is set to 7.
        w.grid(0)->gridModel()->setCell(1, 4, "1");
        button(&w, "Btn_OK")->click();
        QCOMPARE(shownTexts(), QStringList{"Error in row 2!! Start Byte and Number Bytes must be both compiled"});
        w.grid(0)->gridModel()->setCell(1, 5, "7");
        button(&w, "Btn_OK")->click();
        QCOMPARE(shownTexts(), QStringList());
        QCOMPARE(w.result(), int(QDialog::Accepted));
        // Read back through the receive specification: both rows are saved, and row 2's N° Byte is
        // "7".
        const TableFile::ReadResult back = J1939Files::read(J1939Files::j1939Rec(), file("J1939_Rec_Frames.xml"));
        QCOMPARE(back.sections.value(0).size(), 2);
        QCOMPARE(back.sections.value(0).at(1).at(5), QStringLiteral("7"));
        QVERIFY(TestSupport::readFile(file("J1939_Rec_Frames.xml")).contains("<!--SW_VERSION = 1.100-->"));

        // A new row starts unticked.
        w.show();
        // After reopening, row 3 is the first unfilled row, and its Transport Protocol check box
        // (column 3) reads "N".
        QCOMPARE(w.grid(0)->gridModel()->cell(2, 3), QStringLiteral("N"));
    }

    void budgetMessageStandsAlone()
    {
        project(7);
        TFTransmitNMEA w(*m_ws, 7);
        w.show();
        // The byte counts 500 and 13 add up to 513, one more than the 512 allowed. The message
        // names no row, because the limit applies to the whole table.
        setRows(w.grid(0), {{"0", "1", "1", "Y", "500", "N", "N", "N", "", ""}, {"0", "2", "1", "N", "13", "N", "N", "N", "", ""}});
        button(&w, "Btn_OK")->click();
        QCOMPARE(shownTexts(), QStringList{"Error!! Too many bytes of data, the max number is 512"});
        QVERIFY(!QFile::exists(file("NMEA_Send_Frames.xml")));
    }

    void rowsAfterAnEmptyPgnAreAskedAbout()
    {
        project(28);
        TFReceiveNMEA w(*m_ws, 28);
        w.show();
        setRows(w.grid(0), {{"1", "0", "N", "N", "", "", "N", ""}, {"", "0", "N", "N", "", "", "N", ""},
                            {"3", "0", "N", "N", "", "", "N", ""}});
        // Row 2 has an empty PGN, so OK asks one question. Answering No keeps the window and
        // writes nothing; answering Yes saves, and only row 1, the row before the empty PGN, is
        // read back.
        MessageBox::queueAnswer(QMessageBox::No);
        button(&w, "Btn_OK")->click();
        QCOMPARE(shownTexts().size(), 1);
        QVERIFY(w.isVisible());
        QVERIFY(!QFile::exists(file("NMEA_Rec_Frames.xml")));
        MessageBox::queueAnswer(QMessageBox::Yes);
        button(&w, "Btn_OK")->click();
        QCOMPARE(J1939Files::read(J1939Files::nmeaRec(), file("NMEA_Rec_Frames.xml")).sections.value(0).size(), 1);
    }

    void moreRowsThanTheWindowHolds()
    {
        project(32);
        QByteArray rows;
        // Seventy rows with PGNs 0 to 69, eight more than the window's 62 rows.
        for (int i = 0; i < 70; ++i)
            rows += "<row DP=\"0\" PGN=\"" + QByteArray::number(i) + "\" SA=\"1\"/>";
        QVERIFY(TestSupport::writeFile(file("J1939_Rec_Frames.xml"), "<Receive_J1939>" + rows + "</Receive_J1939>"));
        TFReceiveJ1939 w(*m_ws, 32);
        w.show();
        const QStringList shown = shownTexts();
        QCOMPARE(shown.size(), 1);
        // The single message names both the 70 rows found and the 62 the window holds, and row
        // index 61 holds PGN "61", so the first 62 rows are loaded in file order.
        QVERIFY2(shown.first().contains("70") && shown.first().contains("62"), qPrintable(shown.first()));
        QCOMPARE(w.grid(0)->gridModel()->cell(61, 1), QStringLiteral("61"));
    }
};

// The moc include is needed because a Q_OBJECT class is declared in this .cpp file.
QTEST_MAIN(TestEditorsJ1939Windows)
#include "tst_editors_j1939_windows.moc"
