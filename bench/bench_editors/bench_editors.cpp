// Loads, checks and saves the largest table of the CANopen editors (the SDO server file,
// 2 x 500 rows) in the core, and opens the full window offscreen. Prints the median and the
// slowest of each step in milliseconds.
#include <QApplication>
#include <QFile>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <functional>

#include "BenchTiming.h"
#include "core/editors/CanopenChecks.h"
#include "core/editors/CanopenFiles.h"
#include "core/project/ProjectChecks.h"
#include "core/shell/Workspace.h"
#include "core/shell/LanguageTable.h"
#include "gui/editors/TFSet_PDO_Access.h"
#include "gui/editors/TFSet_SDO_Server_Access.h"
#include "gui/shell/MessageBox.h"

namespace {

// Fills both tables with the same CanopenFiles::SdoServerRows rows. For i = 300 the row has index
// "0x212c", subindex 44, four bytes and addresses 300 to 303.
SdoServerTables fullTables()
{
    SdoServerTables t;
    for (int i = 0; i < CanopenFiles::SdoServerRows; ++i) {
        const QStringList cells{QStringLiteral("0x%1").arg(0x2000 + i, 0, 16), QString::number(i % 256), "4",
                                QString::number(i), QString::number(i + 1), QString::number(i + 2),
                                QString::number(i + 3), QStringLiteral("Object number %1").arg(i)};
        t.read.append(SdoServerRow::fromCells(cells));
        t.write.append(SdoServerRow::fromCells(cells));
    }
    return t;
}

} // namespace

// `--grab DIR [--english FILE]`: renders the SDO server and PDO windows with sample rows into
// DIR as PNG pictures (FILE: an English table, one entry per line, for a tree whose built-in
// table is not complete yet).
int grab(const QString &folder, const QString &english)
{
    // An English file that cannot be opened is skipped and the built-in table is used.
    if (!english.isEmpty()) {
        QFile f(english);
        if (f.open(QIODevice::ReadOnly)) {
            const QStringList lines = QString::fromUtf8(f.readAll()).split(QLatin1Char('\n'));
            // Only the first LanguageTable::Size lines are used; entries without a line stay as
            // they were.
            for (int i = 0; i < lines.size() && i < LanguageTable::Size; ++i)
                Lang::active().setText(i, lines.at(i));
        }
    }
    QTemporaryDir home;
    Workspace ws(8, home.path());
    ws.startUp();
    ws.createProject(QStringLiteral("Shots"));
    SdoServerTables sdo;
    // Twelve sample rows: those with i divisible by 3 use four bytes, and the others use two with
    // the last two address cells empty. For example, i = 1 gives "0x2001", two bytes, and
    // addresses 4 and 5.
    for (int i = 0; i < 12; ++i)
        sdo.read.append(SdoServerRow::fromCells({QStringLiteral("0x%1").arg(0x2000 + i, 0, 16), "0", i % 3 ? "2" : "4",
                                                 QString::number(i * 4), QString::number(i * 4 + 1),
                                                 i % 3 ? "" : QString::number(i * 4 + 2), i % 3 ? "" : QString::number(i * 4 + 3),
                                                 QStringLiteral("Temperature %1").arg(i + 1)}));
    CanopenFiles::writeSdoServer(ws.projectFile("SDO_Server_CANopen.xml"), sdo, "1.512");
    PdoTables pdo;
    // Six transmit rows; only row 2 gets "Y" and "5" in the two cells before its name.
    for (int i = 0; i < 6; ++i) {
        pdo.transmit.append(PdoRow::fromCells({QStringLiteral("0x%1").arg(0x201 + i, 0, 16), i % 2 ? "Y" : "N", "8", "0", "1", "2",
                                               "3", "4", "5", "6", "7", "100", "Y", i == 2 ? "Y" : "N", i == 2 ? "5" : "",
                                               QStringLiteral("Drive %1").arg(i + 1)},
                                              true));
    }
    CanopenFiles::writePdo(ws.projectFile("PDO_CANopen.xml"), pdo, "1.512");
    MessageBox::setScripted(true);
    TFSet_SDO_Server_Access server(ws, 8);
    server.show();
    // Selects a cell before grabbing, so the picture shows a selection.
    server.grid(0)->selectCell(3, 1);
    QCoreApplication::processEvents();
    server.grab().save(folder + QStringLiteral("/sdo_server.png"));
    TFSet_PDO_Access window(ws, 8);
    window.show();
    window.setActiveTable(1);
    QCoreApplication::processEvents();
    window.grab().save(folder + QStringLiteral("/pdo.png"));
    return 0;
}

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() >= 3 && args.at(1) == QLatin1String("--grab"))
        return grab(args.at(2), args.size() >= 5 && args.at(3) == QLatin1String("--english") ? args.at(4) : QString());
    QTemporaryDir home;
    Workspace ws(8, home.path());
    ws.startUp();
    ws.createProject(QStringLiteral("Bench"));
    const QString path = ws.projectFile(QStringLiteral("SDO_Server_CANopen.xml"));
    const SdoServerTables tables = fullTables();
    // The check uses default-constructed area sizes, not sizes read from ParGen.
    const AreaSizes sizes;

    // The cells are converted once, outside the timing, so the serialize and parse steps measure
    // TableFile alone, without row conversion or file access.
    QList<TableFile::Rows> cells(2);
    for (int i = 0; i < tables.read.size(); ++i) {
        cells[0].append(tables.read.at(i).cells());
        cells[1].append(tables.write.at(i).cells());
    }
    const TableFileSpec &spec = CanopenFiles::sdoServerSpec();
    QByteArray bytes;
    // The bytes from the last serialize run are what the parse step reads.
    Bench::measure("core serialize only", 50, [&] { bytes = TableFile::toXml(spec.root, spec.sections, cells, "1.512"); });
    Bench::measure("core parse only", 50, [&] { TableFile::fromXml(bytes, spec.sections); });
    Bench::measure("core save (1000 rows)", 50, [&] { CanopenFiles::writeSdoServer(path, tables, "1.512"); });
    Bench::measure("core load (1000 rows)", 50, [&] { CanopenFiles::readSdoServer(path); });
    Bench::measure("core check (1000 rows)", 50, [&] { CanopenChecks::sdoServer(tables, sizes); });
    Bench::measure("core file check incl. ParGen", 50,
            [&] { ProjectChecks::checkTableFile(8, ws.projectFolder(), QStringLiteral("SDO_Server_CANopen.xml")); });

    MessageBox::setScripted(true);
    // Each run builds and destroys a window, so this step times construction alone.
    Bench::measure("window create", 10, [&] { TFSet_SDO_Server_Access w(ws, 8); });
    TFSet_SDO_Server_Access window(ws, 8);
    // A second window is built once and reused, so the open step times only show, load and hide.
    Bench::measure("window open (show + load 1000 rows)", 10, [&] {
        window.show();
        QCoreApplication::processEvents();
        window.hide();
    });
    Bench::measure("window OK (check + save + close)", 10, [&] {
        window.show();
        QCoreApplication::processEvents();
        window.Btn_OKClick();
    });
    return window.result() == QDialog::Accepted ? 0 : 1;
}
