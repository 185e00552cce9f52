/*
 * Checks that each table editor opens with columns wide enough for the widest value the column
 * accepts, even while the table is empty. Rows pair a window kind and a workspace type with a data
 * column and a value. make builds the matching window, and the test compares the text room of that
 * column with the font's advance for the value. Columns in the data are counted from the first
 * grid's data, so the grid column is one more.
 */
#include <QStyle>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>
#include <memory>

#include "core/editors/J1939Files.h"
#include "core/editors/ModbusMasterFiles.h"
#include "core/editors/ModbusTcpMasterFiles.h"
#include "core/editors/SnmpTrapFile.h"
#include "gui/editors/TFCAN_Rec_Frames.h"
#include "gui/editors/TFCAN_Send_Frame.h"
#include "gui/editors/TFModbus_TCP_Master_Set_Access.h"
#include "gui/editors/TFReceiveJ1939.h"
#include "gui/editors/TFSNMP_Trap_Access.h"
#include "gui/editors/TFSetAccess.h"
#include "gui/editors/TFTransmitJ1939.h"
#include "support/WindowTestSupport.h"

namespace {

// Kinds of window built by make; stored as int in the test data.
enum Window { CanReceive, CanSend, J1939Receive, J1939Send, SnmpTrap, ModbusTcp, ModbusAccess };

// Returns the editor through its common base; ModbusAccess and any unlisted number give
// TFSetAccess.
std::unique_ptr<TableEditorBase> make(int window, Workspace &ws, int type)
{
    switch (window) {
    case CanReceive: return std::make_unique<TFCAN_Rec_Frames>(ws, type);
    case CanSend: return std::make_unique<TFCAN_Send_Frame>(ws, type);
    case J1939Receive: return std::make_unique<TFReceiveJ1939>(ws, type);
    case J1939Send: return std::make_unique<TFTransmitJ1939>(ws, type);
    case SnmpTrap: return std::make_unique<TFSNMP_Trap_Access>(ws, type);
    case ModbusTcp: return std::make_unique<TFModbus_TCP_Master_Set_Access>(ws, type);
    default: return std::make_unique<TFSetAccess>(ws, type);
    }
}

QString longest(const QStringList &items)
{
    // Longest item by character count, the first one on ties; the list must not be empty, since
    // max_element would return end.
    return *std::max_element(items.cbegin(), items.cend(),
                             [](const QString &a, const QString &b) { return a.size() < b.size(); });
}

} // namespace

// A column is as wide as the widest value its rule admits from the moment the window opens,
// empty or not: a value typed into an empty table shows whole, not cut to its first characters.
class TestEditorsColumnWidths : public QObject {
    Q_OBJECT

    QTemporaryDir m_home;
    std::unique_ptr<Workspace> m_ws;

private slots:
    void widestValueShowsWhole_data()
    {
        QTest::addColumn<int>("window");
        QTest::addColumn<int>("type");
        QTest::addColumn<int>("column");   // data column of the first grid
        QTest::addColumn<QString>("value");
        // 0x1FFFFFFF is the largest 29-bit Cob-ID, the widest text the column admits.
        QTest::newRow("CAN receive Cob-ID") << int(CanReceive) << 0 << 0 << "0x1FFFFFFF";
        QTest::newRow("CAN send Cob-ID") << int(CanSend) << 0 << 0 << "0x1FFFFFFF";
        // The PGN column is looked up by header name in the file layout, so the row follows any
        // change in column order.
        QTest::newRow("J1939 receive PGN") << int(J1939Receive) << 14
                                           << J1939Files::j1939Rec().sections.first().column(QLatin1StringView("PGN"))
                                           << "65535";
        QTest::newRow("J1939 send PGN") << int(J1939Send) << 14
                                        << J1939Files::j1939Send().sections.first().column(QLatin1StringView("PGN"))
                                        << "131071";
        QTest::newRow("trap IP address") << int(SnmpTrap) << 33 << int(SnmpTrapFile::ReadCell::IpAddress)
                                         << "255.255.255.255";
        QTest::newRow("trap conversion, longest item") << int(SnmpTrap) << 33 << int(SnmpTrapFile::ReadCell::Conversion)
                                                       << longest(SnmpTrapFile::conversionItems());
        QTest::newRow("Modbus TCP slave IP address") << int(ModbusTcp) << 11
                                                     << int(ModbusTcpMasterFiles::ReadCell::IpAddress)
                                                     << "255.255.255.255";
        QTest::newRow("Modbus request type, longest item") << int(ModbusAccess) << 4
                                                           << int(ModbusMasterFiles::ReadCell::Type)
                                                           << longest(ModbusMasterFiles::readTypes());
    }
    void widestValueShowsWhole()
    {
        QFETCH(int, window);
        QFETCH(int, type);
        QFETCH(int, column);
        QFETCH(QString, value);
        QVERIFY(column >= 0);
        // Opens a project of the row's type; widths are checked before any value is entered.
        QVERIFY(WindowTestSupport::openProject(m_ws, m_home.path(), type, QByteArray()));
        std::unique_ptr<TableEditorBase> w = make(window, *m_ws, type);
        w->show();
        EditorGrid *grid = w->grid(0);
        // The room a cell gives its text: the column less the style's text margins.
        const int margins = 2 * (grid->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, grid) + 1);
        // Data column n is grid column n + 1.
        const int room = grid->columnWidth(column + 1) - margins;
        QVERIFY2(room >= grid->fontMetrics().horizontalAdvance(value),
                 qPrintable(QStringLiteral("%1 px for \"%2\"").arg(room).arg(value)));
        // Rejected so nothing is saved.
        w->reject();
    }
};

QTEST_MAIN(TestEditorsColumnWidths)
#include "tst_editors_column_widths.moc"
