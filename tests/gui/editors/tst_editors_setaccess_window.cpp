/*
 * Drives the Modbus master set-access window offscreen: its column layout per type and map type,
 * Position lists drawn from the project's areas, row copy and paste, CSV export and import, and
 * saving. Each slot calls open(), which also turns on scripted file dialogs, and builds a
 * TFSetAccess over the workspace. It then fills the grids with setRows and presses buttons found
 * by object name. Outcomes are read from shownTexts, the grid model rows, the undo stack and the
 * project file. The row helpers give 13 read cells and 15 write cells, Enable first, with the N
 * column ahead of them in the model.
 */
#include <QFile>
#include <QPushButton>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QUndoStack>

#include "core/editors/ModbusMasterFiles.h"
#include "core/shell/Workspace.h"
#include "gui/editors/TFSetAccess.h"
#include "gui/shell/FileDialogs.h"
#include "gui/shell/MessageBox.h"
#include "support/TestSupport.h"
#include "support/WindowTestSupport.h"

using namespace WindowTestSupport;

namespace {

using namespace ModbusMasterFiles;

// A used read row: Enable "Y", then the Slave ID, with only the Mnemonic varying.
GridRows::Row readRow(const QString &slave, const QString &mnemonic = QStringLiteral("m"))
{
    return {"Y", slave, "Holding Register", "0", "2", "100", "0", "0", "", "N", "N", "Byte", mnemonic};
}

// A used write row of 15 cells; the Slave ID and the Position vary.
GridRows::Row writeRow(const QString &slave, const QString &position = QStringLiteral("0"))
{
    return {"Y", slave, "Holding Register", "0", "1", "0", "N", "0", position, "", "N", "N", "Byte", "N", "w"};
}

// Takes the row by value, so the caller's row is untouched, and returns it with one cell replaced.
GridRows::Row with(GridRows::Row row, int cell, const QString &text)
{
    row[cell] = text;
    return row;
}

} // namespace

class TestEditorsSetAccessWindow : public QObject {
    Q_OBJECT

    QTemporaryDir m_home;
    std::unique_ptr<Workspace> m_ws;

    void open(int type, const QByteArray &parGen = {})
    {
        // Switched on before the project opens; the csv slot then feeds paths to the Export and
        // Import buttons with queueSavePath.
        FileDialogs::setScripted(true);
        QVERIFY(openProject(m_ws, m_home.path(), type, parGen));
    }

    void picture(TFSetAccess &w, const QString &name)
    {
        const QString pictures = qEnvironmentVariable("CORMANDER_SCREENSHOT_DIR");
        // Without the variable set, no pictures are taken and the active tab is left alone.
        if (pictures.isEmpty())
            return;
        for (int t = 0; t < 2; ++t) {
            w.setActiveTable(t);
            QTest::qWait(50);
            w.grab().save(pictures + QStringLiteral("/%1_tab%2.png").arg(name).arg(t));
        }
        // Tab 0 is set back so later checks see the read table active.
        w.setActiveTable(0);
    }

private slots:
    // Format SNMP is shown on the SNMP agent types with map type 0 only; headers, tabs, rows.
    void layout_data()
    {
        // Format SNMP is expected only for type 18 with SNMP_MapType 0 or with the key absent.
        // Type 18 without ParGen.xml or with map 1 hides it, and so does every other type listed.
        QTest::addColumn<int>("type");
        QTest::addColumn<QByteArray>("parGen");
        QTest::addColumn<bool>("format");
        const QByteArray map0 = "<Par_Gen><SNMP_MapType>0</SNMP_MapType></Par_Gen>";
        QTest::newRow("4") << 4 << QByteArray() << false;
        QTest::newRow("25") << 25 << map0 << false;
        QTest::newRow("18 map 0") << 18 << map0 << true;
        QTest::newRow("18 key missing") << 18 << QByteArray("<Par_Gen/>") << true;
        QTest::newRow("18 no ParGen.xml") << 18 << QByteArray() << false;
        QTest::newRow("18 map 1") << 18 << QByteArray("<Par_Gen><SNMP_MapType>1</SNMP_MapType></Par_Gen>") << false;
        QTest::newRow("30") << 30 << map0 << false;
        QTest::newRow("1018") << 1018 << map0 << false;
    }

    void layout()
    {
        QFETCH(int, type);
        QFETCH(QByteArray, parGen);
        QFETCH(bool, format);
        open(type, parGen);
        TFSetAccess w(*m_ws, type);
        w.show();
        EditorGrid *read = w.findChild<EditorGrid *>("ACG_Modbus_Read");
        EditorGrid *write = w.findChild<EditorGrid *>("ACG_Modbus_Write");
        QVERIFY(read && write);
        QVERIFY(w.findChild<QWidget *>("TS_Modbus_Read") && w.findChild<QWidget *>("TS_Modbus_Write"));
        QCOMPARE(read->isColumnHidden(ReadCell::FormatSnmp + 1), !format);
        QCOMPARE(write->isColumnHidden(WriteCell::FormatSnmp + 1), !format);
        QVERIFY(!write->isColumnHidden(WriteCell::ForceF16 + 1));
        // 512 rows here, against 480 in the TCP window.
        QCOMPARE(read->gridModel()->rowCount(), 512);
        QCOMPARE(w.windowTitle(), QString("Set Modbus Access"));
        QCOMPARE(w.findChild<QTabWidget *>("PC_Tables")->tabText(1), QString("Modbus Write"));
        // Header text of every write column, the N column first.
        QStringList headers;
        for (int c = 0; c < write->gridModel()->columnCount(); ++c)
            headers << write->gridModel()->headerData(c, Qt::Horizontal, Qt::DisplayRole).toString();
        QCOMPARE(headers, (QStringList{"N", "Enable", "Slave ID", "Type", "Address", "NPoint", "Poll Time", "On Change",
                                       "Max Error", "Position", "Start Bit", "Swap", "Swap Word", "Format SNMP",
                                       "Force F16", "Mnemonic"}));
        // All four copy, paste and CSV buttons must exist in this window.
        for (const char *name : {"Btn_CopyRow", "Btn_PasteRow", "Btn_Export_CSV", "Btn_Import_CSV"})
            QVERIFY2(button(&w, name), name);
        QCOMPARE(button(&w, "Btn_CopyRow")->text(), QString("Copy Row"));
        QCOMPARE(button(&w, "Btn_Export_CSV")->text(), QString("Export CSV"));
        // Every row opens numbered and enabled.
        QCOMPARE(read->gridModel()->rows().at(511), blankRow(false));
        // The last row, index 511, shows N "512": the index plus one.
        QCOMPARE(read->gridModel()->data(read->gridModel()->index(511, 0), Qt::DisplayRole).toString(), QString("512"));
        const QByteArray tag = QTest::currentDataTag();
        if (tag == "4" || tag == "18 map 0") {
            // with() turns the second row into a Coil Status request so the pictures show both
            // request types.
            setRows(read, {readRow("1", "temperature"), with(readRow("2"), ReadCell::Type, "Coil Status")});
            setRows(write, {writeRow("3"), writeRow("4", "2")});
            picture(w, QStringLiteral("setaccess_%1").arg(type));
        }
    }

    // The Position lists follow the project's areas at every opening; the check uses them.
    void areas()
    {
        // NB_IN 100 and NB_OUT 200: the read Position list takes 200 entries from the out area and
        // the write list ends at "99" from the in area.
        open(4, "<Par_Gen><MODBUS_MASTER_NB_IN>100</MODBUS_MASTER_NB_IN><MODBUS_MASTER_NB_OUT>200</MODBUS_MASTER_NB_OUT></Par_Gen>");
        TFSetAccess w(*m_ws, 4);
        w.show();
        EditorGrid *read = w.findChild<EditorGrid *>("ACG_Modbus_Read");
        EditorGrid *write = w.findChild<EditorGrid *>("ACG_Modbus_Write");
        QCOMPARE(read->gridModel()->columns().at(ReadCell::Position).items.size(), 200);
        QCOMPARE(write->gridModel()->columns().at(WriteCell::Position).items.last(), QString("99"));
        // Position 150 lies outside the write list of 0..99, so OK fails on row 1 of the write
        // tab.
        setRows(write, {writeRow("1", "150")});
        button(&w, "Btn_OK")->click();
        QCOMPARE(shownTexts(), QStringList{"Error row 1!! [Modbus Write] Position must be between 0 and 99"});
        QCOMPARE(w.activeTable(), 1);
        QCOMPARE(write->currentIndex().column(), WriteCell::Position + 1);
        QVERIFY(!QFile::exists(m_ws->projectFile(fileName())));
        w.hide();
        // With only NB_IN 5000 in ParGen.xml, the write list grows to 512 entries when the window
        // shows again.
        TestSupport::writeFile(m_ws->projectFile("ParGen.xml"), "<Par_Gen><MODBUS_MASTER_NB_IN>5000</MODBUS_MASTER_NB_IN></Par_Gen>");
        w.show();
        QCOMPARE(write->gridModel()->columns().at(WriteCell::Position).items.size(), 512);
    }

    // Copy Row and Paste Row: the marks per tab, the shape, the question on a used row.
    void copyPaste()
    {
        open(4);
        TFSetAccess w(*m_ws, 4);
        w.show();
        EditorGrid *read = w.findChild<EditorGrid *>("ACG_Modbus_Read");
        EditorGrid *write = w.findChild<EditorGrid *>("ACG_Modbus_Write");
        setRows(read, {readRow("1"), readRow("2")});
        // Nothing copied yet.
        read->selectCell(3, 1);
        button(&w, "Btn_PasteRow")->click();
        QCOMPARE(shownTexts(), QStringList{"Error!!! Copy a valid row before Paste it"});
        // A row holding only Enable "Y" takes the copy without a question.
        read->selectCell(1, 1);
        button(&w, "Btn_CopyRow")->click();
        // selectCell counts rows from 1: selectCell(3, 1) targets rows().at(2), as the check below
        // shows.
        read->selectCell(3, 1);
        button(&w, "Btn_PasteRow")->click();
        QCOMPARE(shownTexts(), QStringList());
        QCOMPARE(read->gridModel()->rows().at(2), readRow("1"));
        // A used row asks; No keeps it.
        read->selectCell(2, 1);
        // The queued No answers the overwrite question, so row 2 keeps readRow("2").
        MessageBox::queueAnswer(QMessageBox::No);
        button(&w, "Btn_PasteRow")->click();
        QCOMPARE(shownTexts(), QStringList{"Row Already used. Do you want to overwrite the values?"});
        QCOMPARE(read->gridModel()->rows().at(1), readRow("2"));
        // The copy belongs to the read tab only.
        w.setActiveTable(1);
        write->selectCell(1, 1);
        // The write tab has no copy of its own, so the paste fails even though the read tab holds
        // one.
        button(&w, "Btn_PasteRow")->click();
        QCOMPARE(shownTexts(), QStringList{"Error!!! Copy a valid row before Paste it"});
        // A clipboard of another shape (another window copied meanwhile).
        w.setActiveTable(0);
        // Two cells against 13 read columns trip the size check, which has its own message.
        GridRows::Clipboard::set({"1", "2"});
        read->selectCell(4, 1);
        button(&w, "Btn_PasteRow")->click();
        QCOMPARE(shownTexts(), QStringList{"Error in the Copy values!!! Copy a valid row before Paste it"});
        // Paste is one undo step.
        read->selectCell(1, 1);
        button(&w, "Btn_CopyRow")->click();
        read->selectCell(5, 1);
        button(&w, "Btn_PasteRow")->click();
        QCOMPARE(read->gridModel()->rows().at(4), readRow("1"));
        // A single undo empties the pasted row again.
        w.undoStack()->undo();
        QCOMPARE(read->gridModel()->rows().at(4), blankRow(false));
        // Opening the window again clears the marks.
        w.hide();
        // Shown again, the window holds no copy, so the same paste now fails.
        w.show();
        read->selectCell(5, 1);
        button(&w, "Btn_PasteRow")->click();
        QCOMPARE(shownTexts(), QStringList{"Error!!! Copy a valid row before Paste it"});
    }

    // Export CSV writes the visible headers and the rows in use; Import CSV reads it back into
    // the active table (undoable) and refuses what does not fit.
    void csv()
    {
        open(18, "<Par_Gen><SNMP_MapType>0</SNMP_MapType></Par_Gen>");
        TFSetAccess w(*m_ws, 18);
        w.show();
        EditorGrid *read = w.findChild<EditorGrid *>("ACG_Modbus_Read");
        EditorGrid *write = w.findChild<EditorGrid *>("ACG_Modbus_Write");
        // Mnemonics holding the separator and quotes exercise CSV quoting.
        setRows(read, {readRow("1", "a;b"), readRow("2", "say \"hi\""), readRow("3")});
        const QString path = m_ws->projectFolder() + QStringLiteral("/read.csv");
        FileDialogs::queueSavePath(path);
        button(&w, "Btn_Export_CSV")->click();
        const QByteArray bytes = TestSupport::readFile(path);
        // The header line has no N; each line ends with ";" and CRLF; a cell holding ";" is
        // quoted, and quotes inside it are doubled. Only the three used rows are written, and
        // Format SNMP is included because type 18 with map 0 shows it.
        QCOMPARE(bytes,
                 QByteArray("Enable;Slave ID;Type;Address;NPoint;Poll Time;Max Error;Position;Start Bit;Swap;Swap Word;"
                            "Format SNMP;Mnemonic;\r\n"
                            "Y;1;Holding Register;0;2;100;0;0;;N;N;Byte;\"a;b\";\r\n"
                            "Y;2;Holding Register;0;2;100;0;0;;N;N;Byte;\"say \"\"hi\"\"\";\r\n"
                            "Y;3;Holding Register;0;2;100;0;0;;N;N;Byte;m;\r\n"));
        // An existing file is replaced only on Yes.
        FileDialogs::queueSavePath(path);
        // No to the overwrite question; the rows changed in between must not reach the file.
        MessageBox::queueAnswer(QMessageBox::No);
        setRows(read, {readRow("9")});
        button(&w, "Btn_Export_CSV")->click();
        QCOMPARE(shownTexts(), QStringList{"File already exists. Do you want to overwrite?"});
        QCOMPARE(TestSupport::readFile(path), bytes);

        // Import into the write tab: its headers differ, nothing changes.
        w.setActiveTable(1);
        const GridRows::Rows writeBefore = write->gridModel()->rows();
        // The import dialog also takes its path from the queued path.
        FileDialogs::queueSavePath(path);
        button(&w, "Btn_Import_CSV")->click();
        // The write table's own headers are named in the message; they differ from the file's
        // after Poll Time, where On Change follows.
        QVERIFY(shownTexts().value(0).startsWith("Error! Line 1 of the CSV file must hold the headers of the table: Enable;Slave ID;Type;Address;NPoint;Poll Time;On Change;"));
        QCOMPARE(write->gridModel()->rows(), writeBefore);

        // Import into the read tab: the exported rows come back, the rest is emptied; undo.
        w.setActiveTable(0);
        // Four used rows, so importing three must empty the fourth.
        setRows(read, {readRow("7"), readRow("8"), readRow("9"), readRow("10")});
        const GridRows::Rows readBefore = read->gridModel()->rows();
        // importCsv returns whether the file was taken into the active table.
        QVERIFY(w.importCsv(path));
        QCOMPARE(read->gridModel()->rows().at(0), readRow("1", "a;b"));
        QCOMPARE(read->gridModel()->rows().at(1), readRow("2", "say \"hi\""));
        QCOMPARE(read->gridModel()->rows().at(3), blankRow(false));
        // One undo restores all four earlier rows; redo brings back the imported three.
        w.undoStack()->undo();
        QCOMPARE(read->gridModel()->rows(), readBefore);
        w.undoStack()->redo();
        QCOMPARE(read->gridModel()->rows().at(2), readRow("3"));
        // Nothing is written until OK passes.
        QVERIFY(!QFile::exists(m_ws->projectFile(fileName())));
        // OK passes with the imported rows and writes three read rows to the project file.
        button(&w, "Btn_OK")->click();
        QVERIFY(!w.isVisible());
        const ReadResult saved = ModbusMasterFiles::read(m_ws->projectFile(fileName()));
        QCOMPARE(saved.tables.read.size(), 3);
        QCOMPARE(saved.tables.read.at(0), readRow("1", "a;b"));

        // A line with another cell count is refused and names the line.
        w.show();
        QByteArray bad = bytes;
        bad.replace("Y;3;", "Y;3;extra;");
        TestSupport::writeFile(path, bad);
        QVERIFY(!w.importCsv(path));
        QCOMPARE(shownTexts(), QStringList{"Error! Line 4 of the CSV file holds 14 cells, the table 13 columns."});
    }

    // OK writes the rows in use with the type's version; hidden Format SNMP is not in the file.
    void save()
    {
        // Type 4 hides Format SNMP, so the file must not hold it, and the version comment is the
        // type's own.
        open(4);
        TFSetAccess w(*m_ws, 4);
        w.show();
        setRows(w.findChild<EditorGrid *>("ACG_Modbus_Read"), {readRow("1"), readRow("2")});
        setRows(w.findChild<EditorGrid *>("ACG_Modbus_Write"), {writeRow("0")});
        button(&w, "Btn_OK")->click();
        QVERIFY(!w.isVisible());
        const QByteArray saved = TestSupport::readFile(m_ws->projectFile(fileName()));
        QVERIFY(saved.endsWith("<!--SW_VERSION = 1.817-->\n"));
        QVERIFY(!saved.contains("Format_SNMP"));
        // Three rows: two read and one write.
        QCOMPARE(saved.count("<row "), 3);
        // Reopened, the rows come back and Insert Row gives an enabled row.
        w.show();
        EditorGrid *read = w.findChild<EditorGrid *>("ACG_Modbus_Read");
        QCOMPARE(read->gridModel()->rows().at(1), readRow("2"));
        // Insert Row at the first row leaves a blank enabled row at index 0 and pushes
        // readRow("2") from index 1 to index 2.
        read->selectCell(1, 1);
        button(&w, "Btn_InsRow")->click();
        QCOMPARE(read->gridModel()->rows().at(0), blankRow(false));
        QCOMPARE(read->gridModel()->rows().at(2), readRow("2"));
    }
};

QTEST_MAIN(TestEditorsSetAccessWindow)
#include "tst_editors_setaccess_window.moc"
