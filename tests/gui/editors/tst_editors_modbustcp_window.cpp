/*
 * Drives the Modbus TCP master access window offscreen through QTest data-driven slots. Each slot
 * opens a project of a given type, with optional ParGen.xml content, and builds the window over
 * the shared Workspace. It fills the read and write grids with setRows and clicks OK. The outcome
 * is checked through shownTexts, the selected cell, the active tab and the project file named by
 * fileName(). Every grid has a leading N column, so row cell c sits at model column c + 1.
 */
#include <QFile>
#include <QPushButton>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>

#include "core/editors/ModbusTcpMasterFiles.h"
#include "core/shell/Workspace.h"
#include "gui/editors/TFModbus_TCP_Master_Set_Access.h"
#include "gui/shell/MessageBox.h"
#include "support/TestSupport.h"
#include "support/WindowTestSupport.h"

using namespace WindowTestSupport;

// The Modbus TCP master access window offscreen: its columns per type and map type, the
// Position lists from the project's areas, the check, the file it saves and loads.
namespace {

using namespace ModbusTcpMasterFiles;

// A full read row of 14 cells, one per read column after N; only the Slave IP Address and the
// Mnemonic vary between calls.
GridRows::Row readRow(const QString &ip, const QString &mnemonic = QStringLiteral("m"))
{
    return {ip, "502", "1", "Holding Register", "0", "2", "100", "0", "0", "", "N", "N", "Byte", mnemonic};
}

// A full write row of 16 cells where the IP and the Position vary; Format SNMP holds "Int 2 bytes"
// so saveAndLoad can tell it apart from the "Byte" that type 11 loads.
GridRows::Row writeRow(const QString &ip, const QString &position = QStringLiteral("0"))
{
    return {ip, "503", "255", "Coil Status", "10", "1", "0", "Y", "0", position, "3", "N", "Y", "Int 2 bytes", "N", "w"};
}

// Header text of every model column in order, the N column first.
QStringList headers(EditorGrid *grid)
{
    QStringList out;
    for (int c = 0; c < grid->gridModel()->columnCount(); ++c)
        out << grid->gridModel()->headerData(c, Qt::Horizontal, Qt::DisplayRole).toString();
    return out;
}

} // namespace

class TestEditorsModbusTcpWindow : public QObject {
    Q_OBJECT

    QTemporaryDir m_home;
    // Handed to openProject by reference; the windows dereference it afterwards, so every slot
    // calls open() before building one.
    std::unique_ptr<Workspace> m_ws;

    // QVERIFY returns from this helper only, not from the calling slot, so a failed open is
    // recorded but the slot carries on.
    void open(int type, const QByteArray &parGen = {})
    {
        QVERIFY(openProject(m_ws, m_home.path(), type, parGen));
    }

    // Pictures of both tabs when CORMANDER_SCREENSHOT_DIR names a folder.
    void picture(TFModbus_TCP_Master_Set_Access &w, const QString &name)
    {
        const QString pictures = qEnvironmentVariable("CORMANDER_SCREENSHOT_DIR");
        // No folder named means no pictures, and the active tab is left as it was.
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
    // Format SNMP is shown on type 19 with map type 0 only; the headers, tabs, rows, buttons.
    void layout_data()
    {
        // The row with an empty parGen is tagged as having no ParGen.xml and expects Format SNMP
        // hidden; a Par_Gen without SNMP_MapType expects it shown, like map type 0.
        QTest::addColumn<int>("type");
        QTest::addColumn<QByteArray>("parGen");
        QTest::addColumn<bool>("format");
        const QByteArray map0 = "<Par_Gen><SNMP_MapType>0</SNMP_MapType></Par_Gen>";
        QTest::newRow("11") << 11 << map0 << false;
        QTest::newRow("19 map 0") << 19 << map0 << true;
        QTest::newRow("19 key missing") << 19 << QByteArray("<Par_Gen/>") << true;
        QTest::newRow("19 no ParGen.xml") << 19 << QByteArray() << false;
        QTest::newRow("19 map 1") << 19 << QByteArray("<Par_Gen><SNMP_MapType>1</SNMP_MapType></Par_Gen>") << false;
    }

    void layout()
    {
        QFETCH(int, type);
        QFETCH(QByteArray, parGen);
        QFETCH(bool, format);
        open(type, parGen);
        TFModbus_TCP_Master_Set_Access w(*m_ws, type);
        w.show();
        EditorGrid *read = w.findChild<EditorGrid *>("ACG_Modbus_Read");
        EditorGrid *write = w.findChild<EditorGrid *>("ACG_Modbus_Write");
        QVERIFY(read && write);
        QVERIFY(w.findChild<QWidget *>("TS_Modbus_Read") && w.findChild<QWidget *>("TS_Modbus_Write"));
        // FormatSnmp is a row cell index; + 1 skips the N column to reach the model column.
        QCOMPARE(read->isColumnHidden(ReadCell::FormatSnmp + 1), !format);
        QCOMPARE(write->isColumnHidden(WriteCell::FormatSnmp + 1), !format);
        // Force F16 stays visible on every row of the data.
        QVERIFY(!write->isColumnHidden(WriteCell::ForceF16 + 1));
        // Both tables open with 480 rows.
        QCOMPARE(read->gridModel()->rowCount(), 480);
        QCOMPARE(write->gridModel()->rowCount(), 480);
        QCOMPARE(w.windowTitle(), QString("Set Modbus TCP Master Access"));
        QCOMPARE(w.findChild<QTabWidget *>("PC_Tables")->tabText(0), QString("Modbus Read"));
        QCOMPARE(headers(read), (QStringList{"N", "Slave IP Address", "Port", "Slave ID", "Type", "Address", "NPoint",
                                             "Poll Time", "Max Error", "Position", "Start Bit", "Swap", "Swap Word",
                                             "Format SNMP", "Mnemonic"}));
        QCOMPARE(headers(write), (QStringList{"N", "Slave IP Address", "Port", "Slave ID", "Type", "Address", "NPoint",
                                              "Poll Time", "On Change", "Max Error", "Position", "Start Bit", "Swap",
                                              "Swap Word", "Format SNMP", "Force F16", "Mnemonic"}));
        for (const char *name : {"Btn_OK", "Btn_DelRow", "Btn_InsRow"})
            QVERIFY2(button(&w, name), name);
        for (const char *name : {"Btn_CopyRow", "Btn_PasteRow", "Btn_Export_CSV", "Btn_Import_CSV"})
            QVERIFY2(!button(&w, name), name);
        // The pick lists: the request types, the Start Bit 0..7, the formats.
        const QList<GridColumn> &cols = write->gridModel()->columns();
        QCOMPARE(cols.at(WriteCell::Type).items, (QStringList{"Coil Status", "Holding Register"}));
        QCOMPARE(cols.at(WriteCell::Bit).items.size(), 8);
        QCOMPARE(cols.at(WriteCell::FormatSnmp).items.first(), QString("Byte"));
        QCOMPARE(read->gridModel()->columns().at(ReadCell::Type).items.size(), 4);
        // The last row, index 479, opens blank and its N shows "480", so the number is the index
        // plus one.
        QCOMPARE(read->gridModel()->rows().at(479), blankRow(false));
        QCOMPARE(read->gridModel()->data(read->gridModel()->index(479, 0), Qt::DisplayRole).toString(), QString("480"));
        const QByteArray tag = QTest::currentDataTag();
        // Only these two tags fill rows, to give the pictures content; the rows are not checked
        // here.
        if (tag == "11" || tag == "19 map 0") {
            setRows(read, {readRow("192.168.0.20", "temperature"), readRow("10.0.0.2")});
            setRows(write, {writeRow("192.168.0.21"), writeRow("192.168.0.22", "2")});
            picture(w, QStringLiteral("modbustcp_%1").arg(type));
        }
    }

    // The Position lists follow the project's areas at every opening; the check uses them.
    void areas()
    {
        // NB_IN 50 and NB_OUT 100 give a read Position list ending at "99" (100 entries) and a
        // write list of 50, so read positions follow the out area and write positions the in area.
        open(11, "<Par_Gen><MODBUS_TCP_MASTER_NB_IN>50</MODBUS_TCP_MASTER_NB_IN><MODBUS_TCP_MASTER_NB_OUT>100</MODBUS_TCP_MASTER_NB_OUT></Par_Gen>");
        TFModbus_TCP_Master_Set_Access w(*m_ws, 11);
        w.show();
        EditorGrid *read = w.findChild<EditorGrid *>("ACG_Modbus_Read");
        EditorGrid *write = w.findChild<EditorGrid *>("ACG_Modbus_Write");
        QCOMPARE(read->gridModel()->columns().at(ReadCell::Position).items.last(), QString("99"));
        QCOMPARE(write->gridModel()->columns().at(WriteCell::Position).items.size(), 50);
        setRows(read, {readRow("192.168.0.20"), readRow("192.168.0.30")});
        // Position 50 is one past the 50-entry write list, so OK must fail on row 1 of the write
        // tab.
        setRows(write, {writeRow("192.168.0.21", "50")});
        button(&w, "Btn_OK")->click();
        QCOMPARE(shownTexts(), QStringList{"Error row 1!! [Modbus Write] Position must be between 0 and 49"});
        // The failure switches to the write tab and puts the cursor on its Position column.
        QCOMPARE(w.activeTable(), 1);
        QCOMPARE(write->currentIndex().column(), WriteCell::Position + 1);
        QVERIFY(!QFile::exists(m_ws->projectFile(fileName())));
        w.hide();
        // With the window hidden, ParGen.xml gets NB_IN 5000 and no NB_OUT; shown again, both
        // Position lists come out at 512 entries.
        TestSupport::writeFile(m_ws->projectFile("ParGen.xml"), "<Par_Gen><MODBUS_TCP_MASTER_NB_IN>5000</MODBUS_TCP_MASTER_NB_IN></Par_Gen>");
        w.show();
        QCOMPARE(write->gridModel()->columns().at(WriteCell::Position).items.size(), 512);
        QCOMPARE(read->gridModel()->columns().at(ReadCell::Position).items.size(), 512);
    }

    // The address check selects the failing cell; OK writes nothing then.
    void addressCheck()
    {
        open(19);
        TFModbus_TCP_Master_Set_Access w(*m_ws, 19);
        w.show();
        EditorGrid *read = w.findChild<EditorGrid *>("ACG_Modbus_Read");
        // An octet of 300 is no valid IPv4 address, so the second row fails while the first
        // passes.
        setRows(read, {readRow("192.168.0.20"), readRow("192.168.0.300")});
        button(&w, "Btn_OK")->click();
        QCOMPARE(shownTexts(), QStringList{"Error row 2!! [Modbus Read] Slave IP Address must be a valid TCP IP Address (Ex. 192.168.1.125)"});
        // currentIndex().row() counts from 0, so "row 2" in the message is index 1.
        QCOMPARE(read->currentIndex().row(), 1);
        QCOMPARE(read->currentIndex().column(), ReadCell::IpAddress + 1);
        // The failed check keeps the window open and writes no file.
        QVERIFY(w.isVisible());
        QVERIFY(!QFile::exists(m_ws->projectFile(fileName())));
    }

    // OK writes the rows in use with the type's version; a Slave IP Address of blanks ends
    // the table; the file loads back on the next opening.
    void saveAndLoad_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<QByteArray>("version");
        QTest::addColumn<bool>("format");
        // The version comment expected at the file's end differs by type.
        QTest::newRow("11") << 11 << QByteArray("<!--SW_VERSION = 1.205-->\n") << false;
        QTest::newRow("19") << 19 << QByteArray("<!--SW_VERSION = 1.505-->\n") << true;
    }

    void saveAndLoad()
    {
        QFETCH(int, type);
        QFETCH(QByteArray, version);
        QFETCH(bool, format);
        open(type, "<Par_Gen><SNMP_MapType>0</SNMP_MapType></Par_Gen>");
        TFModbus_TCP_Master_Set_Access w(*m_ws, type);
        w.show();
        EditorGrid *read = w.findChild<EditorGrid *>("ACG_Modbus_Read");
        EditorGrid *write = w.findChild<EditorGrid *>("ACG_Modbus_Write");
        setRows(read, {readRow("192.168.0.20"), readRow("10.0.0.2")});
        // The second write row's IP is only blanks, which ends the table. The third row holds an
        // invalid address, yet OK still closes the window because the Yes answer drops it.
        setRows(write, {writeRow("192.168.0.21"), writeRow("   "), writeRow("192.168.0.300")});
        MessageBox::queueAnswer(QMessageBox::Yes);     // drop the row after the empty one
        button(&w, "Btn_OK")->click();
        QVERIFY(!w.isVisible());
        const QByteArray saved = TestSupport::readFile(m_ws->projectFile(fileName()));
        QVERIFY(saved.startsWith("<PROFINET_Master_to_Modbus_TCP_Master>"));
        QVERIFY(saved.endsWith(version));
        QCOMPARE(saved.contains("Format_SNMP"), format);
        // Three rows: the two read rows and the single write row before the blank one.
        QCOMPARE(saved.count("<row "), 3);
        QVERIFY(!saved.contains("192.168.0.300"));
        // Shown again, the window loads the saved file back into the grids.
        w.show();
        QCOMPARE(read->gridModel()->rows().at(1), readRow("10.0.0.2"));
        // Without the column in its file, type 11 loads Format SNMP as "Byte".
        GridRows::Row first = writeRow("192.168.0.21");
        if (!format)
            first[WriteCell::FormatSnmp] = QStringLiteral("Byte");
        QCOMPARE(write->gridModel()->rows().at(0), first);
        // The blank-IP row was not saved, so index 1 comes back as a blank write row.
        QCOMPARE(write->gridModel()->rows().at(1), blankRow(true));
    }
};

QTEST_MAIN(TestEditorsModbusTcpWindow)
#include "tst_editors_modbustcp_window.moc"
