#include <QDir>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QtTest>

#include "core/shell/AtomicFile.h"
#include "gui/project/ProcessImageGrid.h"
#include "gui/project/TFIOMap.h"
#include "support/TestSupport.h"

// The I/O Map window on a Modbus master project whose read rows 2 and 3 write bytes 8..11.
namespace {

QByteArray readRow(int position, int points, const QByteArray &name)
{
    return "<row Enable=\"Y\" Slave_ID=\"1\" Type=\"Holding Register\" Address=\"0\" NPoint=\"" + QByteArray::number(points)
           + "\" PollTime=\"100\" MaxError=\"0\" Position=\"" + QByteArray::number(position)
           + "\" Bit=\"\" Swap=\"N\" Swap_Word=\"N\" Mnemonic=\"" + name + "\"/>";
}

void writeProject(const QString &folder, const QByteArray &rows)
{
    TestSupport::writeFile(folder + "/ParGen.xml", "<Par_Gen><MODBUS_MASTER_NB_IN>1440</MODBUS_MASTER_NB_IN>"
                                                   "<MODBUS_MASTER_NB_OUT>1439</MODBUS_MASTER_NB_OUT></Par_Gen>");
    TestSupport::writeFile(folder + "/ModbusM_SetAccess.xml",
                           "<EtherNetIP_to_Modbus><Modbus_Read>" + rows + "</Modbus_Read><Modbus_Write/></EtherNetIP_to_Modbus>");
}

} // namespace

class TestIoMapWindow : public QObject {
    Q_OBJECT

private slots:
    void gridColoursSelectsAndOpens()
    {
        QTemporaryDir dir;
        writeProject(dir.path(), readRow(0, 2, "first") + readRow(4, 4, "second") + readRow(8, 2, "third"));
        TFIOMap window(4, dir.path());
        QList<ImageEntry> opened;
        window.setOpenRow([&opened](const ImageEntry &e) { opened << e; });
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        ProcessImageGrid *input = window.grids().first();
        QCOMPARE(input->key(), QStringLiteral("MODBUS_MASTER_NB_OUT"));
        // A collision is red; a byte of one row is its colour, with the row's name as tooltip.
        QCOMPARE(input->byteColour(9), QColor(Qt::red));
        QVERIFY(input->byteColour(5) != QColor(Qt::red));
        QVERIFY(input->byteColour(5) != input->byteColour(1));
        QCOMPARE(input->toolTipOf(5), QStringLiteral("second"));
        QCOMPARE(input->byteColour(200), window.palette().color(QPalette::Base));
        // Clicking a byte selects its row in the list; double-clicking opens it.
        QTest::mouseClick(input, Qt::LeftButton, {}, input->cellCentre(1));
        QCOMPARE(window.list()->currentRow(), 0);
        QTest::mouseDClick(input, Qt::LeftButton, {}, input->cellCentre(5));
        QCOMPARE(opened.size(), 1);
        QCOMPARE(opened.first().row, 2);
        QCOMPARE(opened.first().file, QStringLiteral("ModbusM_SetAccess.xml"));
        const QString shots = QStringLiteral("/work/notes/shots");
        if (QDir(shots).exists())
            window.grab().save(shots + QStringLiteral("/iomap.png"));

        // Saving a table file (as the windows do, by replacing it) is followed: the collision
        // goes when row 3 moves.
        QVERIFY(AtomicFile::write(dir.filePath("ModbusM_SetAccess.xml"),
                                  "<EtherNetIP_to_Modbus><Modbus_Read>" + readRow(0, 2, "first") + readRow(4, 4, "second")
                                      + readRow(12, 2, "third") + "</Modbus_Read><Modbus_Write/></EtherNetIP_to_Modbus>"));
        QTRY_VERIFY(window.grids().first()->byteColour(9) != QColor(Qt::red));
    }
};

QTEST_MAIN(TestIoMapWindow)
#include "tst_iomap_window.moc"
