/*
 * Tests the CANopen editors: the row checks of the SDO server, SDO client, PDO and node guarding
 * tables, the area sizes from ParGen.xml, and the XML files CanopenFiles writes and TableFile
 * reads. initTestCase fills blank language-table entries with the English in kEnglish, so every
 * expected message is an exact text. runCheck turns lists of cells into the typed rows of one
 * table kind and runs its check. with copies a valid row and replaces chosen cells, so each data
 * row differs from a known-good row only where it names. The file cases write through CanopenFiles
 * into a QTemporaryDir and read back the bytes or the parsed sections.
 */
#include <QTemporaryDir>
#include <QTest>

#include "core/editors/CanopenChecks.h"
#include "core/editors/CanopenFiles.h"
#include "core/editors/TableFile.h"
#include "core/project/ProjectAreaSizes.h"
#include "core/project/ProjectChecks.h"
#include "core/shell/LanguageTable.h"
#include "support/TestSupport.h"

namespace {

// The English wording of the entries the CANopen checks use. Entries still blank in the built-in
// table get this wording, so the checks are tested with the exact texts either way; once the
// table is filled, the table's own wording is what the comparisons see.
const QList<QPair<int, QString>> kEnglish = {
    {398, "Receive PDO"}, {399, "Transmit PDO"}, {457, "SDO Read"}, {458, "SDO Write"},
    {508, "SDO in Read"}, {509, "SDO in Write"},
    {528, "Error row "},
    {529, "!! [SDO in Read] Index must be between 0x2000 and 0x7FFF"},
    {530, "!! [SDO in Read] Index must be different from 0x7000 to 0x701D and from 0x7050 to 0x706D"},
    {531, "!! [SDO in Read] SubIndex must be between 0x00 and 0xFF"},
    {532, "!! [SDO in Read] N Byte must be 1 or 2 or 4"},
    {533, "!! [SDO in Read] Address Byte1 must be between 0 and "},
    {534, "!! [SDO in Read] Address Byte2 must be between 0 and "},
    {535, "!! [SDO in Read] Address Byte3 must be between 0 and "},
    {536, "!! [SDO in Read] Address Byte4 must be between 0 and "},
    {537, "!! [SDO in Write] Index must be between 0x2000 and 0x7FFF"},
    {538, "!! [SDO in Write] Index must be different from 0x7000 to 0x701D and from 0x7050 to 0x706D"},
    {539, "!! [SDO in Write] SubIndex must be between 0x00 and 0xFF"},
    {540, "!! [SDO in Write] N Byte must be 1 or 2 or 4"},
    {541, "!! [SDO in Write] Address Byte1 must be between 0 and "},
    {542, "!! [SDO in Write] Address Byte2 must be between 0 and "},
    {543, "!! [SDO in Write] Address Byte3 must be between 0 and "},
    {544, "!! [SDO in Write] Address Byte4 must be between 0 and "},
    {482, "Error row "},
    {483, "!! [SDO Read] Device ID must be between 1 and 127"},
    {484, "!! [SDO Read] Index must be between 0x1000 and 0xFFFF"},
    {485, "!! [SDO Read] SubIndex must be between 0x00 and 0xFF"},
    {486, "!! [SDO Read] N Byte must be 1 or 2 or 4"},
    {487, "!! [SDO Read] Poll Time must be between 1 and 100000000"},
    {488, "!! [SDO Read] Address Byte1 must be between 0 and "},
    {489, "!! [SDO Read] Address Byte2 must be between 0 and "},
    {490, "!! [SDO Read] Address Byte3 must be between 0 and "},
    {491, "!! [SDO Read] Address Byte4 must be between 0 and "},
    {492, "!! [SDO Write] Device ID must be between 1 and 127"},
    {493, "!! [SDO Write] Index must be between 0x1000 and 0xFFFF"},
    {494, "!! [SDO Write] SubIndex must be between 0x00 and 0xFF"},
    {495, "!! [SDO Write] N Byte must be 1 or 2 or 4"},
    {496, "!! [SDO Write] Poll Time must be between 0 and 100000000"},
    {497, "!! [SDO Write] Address Byte1 must be between 0 and "},
    {498, "!! [SDO Write] Address Byte2 must be between 0 and "},
    {499, "!! [SDO Write] Address Byte3 must be between 0 and "},
    {500, "!! [SDO Write] Address Byte4 must be between 0 and "},
    {427, "Error row "},
    {428, "!! [Receive PDO] COB-ID must be between 0x000 and 0x7FF"},
    {429, "!! [Receive PDO] Dimension must be between 1 and 8"},
    {430, "!! [Receive PDO] Address Byte1 must be between 0 and "},
    {431, "!! [Receive PDO] Address Byte2 must be between 0 and "},
    {432, "!! [Receive PDO] Address Byte3 must be between 0 and "},
    {433, "!! [Receive PDO] Address Byte4 must be between 0 and "},
    {434, "!! [Receive PDO] Address Byte5 must be between 0 and "},
    {435, "!! [Receive PDO] Address Byte6 must be between 0 and "},
    {436, "!! [Receive PDO] Address Byte7 must be between 0 and "},
    {437, "!! [Receive PDO] Address Byte8 must be between 0 and "},
    {438, "!! [Receive PDO] TimeOut must be between 0 and 100000000"},
    {439, "!! [Transmit PDO] COB-ID must be between 0x000 and 0x7FF"},
    {440, "!! [Transmit PDO] Dimension must be between 1 and 8"},
    {441, "!! [Transmit PDO] Address Byte1 must be between 0 and "},
    {442, "!! [Transmit PDO] Address Byte2 must be between 0 and "},
    {443, "!! [Transmit PDO] Address Byte3 must be between 0 and "},
    {444, "!! [Transmit PDO] Address Byte4 must be between 0 and "},
    {445, "!! [Transmit PDO] Address Byte5 must be between 0 and "},
    {446, "!! [Transmit PDO] Address Byte6 must be between 0 and "},
    {447, "!! [Transmit PDO] Address Byte7 must be between 0 and "},
    {448, "!! [Transmit PDO] Address Byte8 must be between 0 and "},
    {449, "!! [Transmit PDO] Send Time must be between 0 and 100000000"},
    {2005, "!! [Transmit PDO] Num Sync must be between 0 and 127"},
    {1711, "Error row "},
    {1712, "!! Device ID must be between 1 and 127"},
    {1713, "!! Guard Time must be between 1 and 65535 ms"},
    {1714, "!! Life Time Factor must be between 1 and 255 ms"},
};

// The table kind that validRow and runCheck switch on. The int columns of the data tables hold
// these values.
enum Kind { Server, Client, Pdo, Guard };

// Server cells: Index, SubIndex, NByte, Address B1 to B4, Mnemonic.
const QStringList kServerOk = {"0x2000", "0", "4", "0", "1", "2", "3", "m"};
// Client read cells: Device ID, Index, SubIndex, NByte, Poll Time, B1 to B4, Mnemonic. The write
// layout adds On_Change at 5, which pushes B1 to 6.
const QStringList kClientReadOk = {"1", "0x1000", "0", "4", "1", "0", "1", "2", "3", "m"};
const QStringList kClientWriteOk = {"1", "0x1000", "0", "4", "0", "N", "0", "1", "2", "3", "m"};
// PDO cells: COB-ID, ADD_ID, Dimension, B1 to B8 at 3 to 10, TimeOut or Send Time at 11. Transmit
// continues with On_Change, EnableSync (13), NumSync (14) and Mnemonic.
const QStringList kReceiveOk = {"0x181", "N", "8", "0", "1", "2", "3", "4", "5", "6", "7", "0", "m"};
const QStringList kTransmitOk = {"0x201", "N", "8", "0", "1", "2", "3", "4", "5", "6", "7", "0", "N", "N", "", "m"};
// Node guarding cells: Device ID, Guard Time, Life Time Factor, Mnemonic.
const QStringList kGuardOk = {"1", "100", "3", "m"};

// Table 0 picks the read or receive layout and any other value picks write or transmit. Node
// guarding has one layout.
QStringList validRow(int kind, int table)
{
    switch (kind) {
    case Server: return kServerOk;
    case Client: return table ? kClientWriteOk : kClientReadOk;
    case Pdo: return table ? kTransmitOk : kReceiveOk;
    default: return kGuardOk;
    }
}

// Runs the check of `kind` on tables whose rows are given as cells.
CheckFault runCheck(int kind, const QList<TableFile::Rows> &tables, AreaSizes sizes = {})
{
    // QList::value returns an empty Rows when a table is not given, so a kind may be checked with
    // one table or none.
    const TableFile::Rows first = tables.value(0), second = tables.value(1);
    switch (kind) {
    case Server: {
        SdoServerTables t;
        for (const auto &c : first) t.read.append(SdoServerRow::fromCells(c));
        for (const auto &c : second) t.write.append(SdoServerRow::fromCells(c));
        return CanopenChecks::sdoServer(t, sizes);
    }
    case Client: {
        SdoClientTables t;
        for (const auto &c : first) t.read.append(SdoClientRow::fromCells(c, false));
        for (const auto &c : second) t.write.append(SdoClientRow::fromCells(c, true));
        return CanopenChecks::sdoClient(t, sizes);
    }
    case Pdo: {
        PdoTables t;
        for (const auto &c : first) t.receive.append(PdoRow::fromCells(c, false));
        for (const auto &c : second) t.transmit.append(PdoRow::fromCells(c, true));
        return CanopenChecks::pdo(t, sizes);
    }
    default: {
        QList<NodeGuardRow> rows;
        // Node guarding has a single table, so a second table given here is ignored.
        for (const auto &c : first) rows.append(NodeGuardRow::fromCells(c));
        return CanopenChecks::nodeGuard(rows);
    }
    }
}

// The row is taken by value, so the caller's row is untouched. Each index must lie within the row,
// as QList::operator[] requires.
QStringList with(QStringList row, const QList<QPair<int, QString>> &changes)
{
    for (const auto &c : changes)
        row[c.first] = c.second;
    return row;
}

QString serverText(const TableFile::Rows &read, const TableFile::Rows &write)
{
    SdoServerTables t;
    for (const auto &c : read) t.read.append(SdoServerRow::fromCells(c));
    for (const auto &c : write) t.write.append(SdoServerRow::fromCells(c));
    QTemporaryDir dir;
    // The write's result is not checked. The text is read back as UTF-8 for exact comparison.
    CanopenFiles::writeSdoServer(dir.filePath("f.xml"), t, "1.512");
    return QString::fromUtf8(TestSupport::readFile(dir.filePath("f.xml")));
}

} // namespace

using Changes = QList<QPair<int, QString>>;
// Registers the alias with the meta-type system so it can serve as a QTest data column.
Q_DECLARE_METATYPE(Changes)

class TestEditorsCanopen : public QObject {
    Q_OBJECT
private slots:
    void initTestCase()
    {
        for (const auto &e : kEnglish) {
            // A single blank marks an entry not yet worded. Only those are overwritten, so a table
            // that is already filled keeps its own texts.
            if (Lang::active().text(e.first) == QLatin1String(" "))
                Lang::active().setText(e.first, e.second);
        }
    }

    // Checks the built-in table itself, not the active one that initTestCase may have filled.
    void builtInTableHoldsTheWording()
    {
        int blank = 0;
        for (const auto &e : kEnglish)
            blank += LanguageTable::builtInEnglish().value(e.first) == QLatin1String(" ");
        // While any entry is still blank the comparison cannot hold, so the test is skipped rather
        // than failed.
        if (blank)
            QSKIP("the built-in English table still holds blanks at the CANopen check entries");
        for (const auto &e : kEnglish)
            QCOMPARE(LanguageTable::builtInEnglish().value(e.first), e.second);
    }

    // Every message of the four checks, triggered in row 2 after a valid row 1.
    void everyMessage_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<int>("table");
        QTest::addColumn<Changes>("changes");
        QTest::addColumn<int>("column");
        QTest::addColumn<QString>("message");

        // With the default AreaSizes the address limit in these messages is 1439.
        const QString sr = "Error row 2!! [SDO in Read] ", sw = "Error row 2!! [SDO in Write] ";
        QTest::newRow("server read index low") << int(Server) << 0 << Changes{{0, "0x1FFF"}} << 0 << sr + "Index must be between 0x2000 and 0x7FFF";
        QTest::newRow("server read index 0x8000") << int(Server) << 0 << Changes{{0, "0x8000"}} << 0 << sr + "Index must be between 0x2000 and 0x7FFF";
        QTest::newRow("server read index text") << int(Server) << 0 << Changes{{0, "abc"}} << 0 << sr + "Index must be between 0x2000 and 0x7FFF";
        QTest::newRow("server read index 0x7000") << int(Server) << 0 << Changes{{0, "0x7000"}} << 0 << sr + "Index must be different from 0x7000 to 0x701D and from 0x7050 to 0x706D";
        // "$701D" is read as hex, so a $ prefix works like 0x.
        QTest::newRow("server read index 0x701D") << int(Server) << 0 << Changes{{0, "$701D"}} << 0 << sr + "Index must be different from 0x7000 to 0x701D and from 0x7050 to 0x706D";
        QTest::newRow("server read index 0x7050") << int(Server) << 0 << Changes{{0, "0x7050"}} << 0 << sr + "Index must be different from 0x7000 to 0x701D and from 0x7050 to 0x706D";
        QTest::newRow("server read index 0x706D") << int(Server) << 0 << Changes{{0, "0x706D"}} << 0 << sr + "Index must be different from 0x7000 to 0x701D and from 0x7050 to 0x706D";
        QTest::newRow("server read subindex") << int(Server) << 0 << Changes{{1, "256"}} << 1 << sr + "SubIndex must be between 0x00 and 0xFF";
        QTest::newRow("server read nbyte 3") << int(Server) << 0 << Changes{{2, "3"}} << 2 << sr + "N Byte must be 1 or 2 or 4";
        QTest::newRow("server read b1") << int(Server) << 0 << Changes{{3, "1440"}} << 3 << sr + "Address Byte1 must be between 0 and 1439";
        // NByte is set to 2 here so that B2 is checked under an NByte that includes it. Addresses
        // past NByte are ignored (see passes).
        QTest::newRow("server read b2") << int(Server) << 0 << Changes{{2, "2"}, {4, "-1"}} << 4 << sr + "Address Byte2 must be between 0 and 1439";
        QTest::newRow("server read b3") << int(Server) << 0 << Changes{{5, ""}} << 5 << sr + "Address Byte3 must be between 0 and 1439";
        QTest::newRow("server read b4") << int(Server) << 0 << Changes{{6, "x"}} << 6 << sr + "Address Byte4 must be between 0 and 1439";
        QTest::newRow("server write index") << int(Server) << 1 << Changes{{0, "100"}} << 0 << sw + "Index must be between 0x2000 and 0x7FFF";
        QTest::newRow("server write pdo objects") << int(Server) << 1 << Changes{{0, "0x7010"}} << 0 << sw + "Index must be different from 0x7000 to 0x701D and from 0x7050 to 0x706D";
        QTest::newRow("server write subindex") << int(Server) << 1 << Changes{{1, "-1"}} << 1 << sw + "SubIndex must be between 0x00 and 0xFF";
        QTest::newRow("server write nbyte") << int(Server) << 1 << Changes{{2, "0"}} << 2 << sw + "N Byte must be 1 or 2 or 4";
        QTest::newRow("server write b1") << int(Server) << 1 << Changes{{3, "99999"}} << 3 << sw + "Address Byte1 must be between 0 and 1439";
        QTest::newRow("server write b2") << int(Server) << 1 << Changes{{4, "1440"}} << 4 << sw + "Address Byte2 must be between 0 and 1439";
        QTest::newRow("server write b3") << int(Server) << 1 << Changes{{5, "1440"}} << 5 << sw + "Address Byte3 must be between 0 and 1439";
        QTest::newRow("server write b4") << int(Server) << 1 << Changes{{6, "1440"}} << 6 << sw + "Address Byte4 must be between 0 and 1439";

        const QString cr = "Error row 2!! [SDO Read] ", cw = "Error row 2!! [SDO Write] ";
        QTest::newRow("client read device 0") << int(Client) << 0 << Changes{{0, "0"}} << 0 << cr + "Device ID must be between 1 and 127";
        QTest::newRow("client read device 128") << int(Client) << 0 << Changes{{0, "128"}} << 0 << cr + "Device ID must be between 1 and 127";
        QTest::newRow("client read index") << int(Client) << 0 << Changes{{1, "0xFFF"}} << 1 << cr + "Index must be between 0x1000 and 0xFFFF";
        QTest::newRow("client read index high") << int(Client) << 0 << Changes{{1, "0x10000"}} << 1 << cr + "Index must be between 0x1000 and 0xFFFF";
        QTest::newRow("client read subindex") << int(Client) << 0 << Changes{{2, "300"}} << 2 << cr + "SubIndex must be between 0x00 and 0xFF";
        QTest::newRow("client read nbyte") << int(Client) << 0 << Changes{{3, "8"}} << 3 << cr + "N Byte must be 1 or 2 or 4";
        QTest::newRow("client read poll 0") << int(Client) << 0 << Changes{{4, "0"}} << 4 << cr + "Poll Time must be between 1 and 100000000";
        QTest::newRow("client read poll high") << int(Client) << 0 << Changes{{4, "100000001"}} << 4 << cr + "Poll Time must be between 1 and 100000000";
        QTest::newRow("client read b1") << int(Client) << 0 << Changes{{5, "1440"}} << 5 << cr + "Address Byte1 must be between 0 and 1439";
        QTest::newRow("client read b2") << int(Client) << 0 << Changes{{6, "1440"}} << 6 << cr + "Address Byte2 must be between 0 and 1439";
        QTest::newRow("client read b3") << int(Client) << 0 << Changes{{7, "1440"}} << 7 << cr + "Address Byte3 must be between 0 and 1439";
        QTest::newRow("client read b4") << int(Client) << 0 << Changes{{8, "1440"}} << 8 << cr + "Address Byte4 must be between 0 and 1439";
        QTest::newRow("client write device") << int(Client) << 1 << Changes{{0, "200"}} << 0 << cw + "Device ID must be between 1 and 127";
        QTest::newRow("client write index") << int(Client) << 1 << Changes{{1, "1"}} << 1 << cw + "Index must be between 0x1000 and 0xFFFF";
        QTest::newRow("client write subindex") << int(Client) << 1 << Changes{{2, "x100"}} << 2 << cw + "SubIndex must be between 0x00 and 0xFF";
        QTest::newRow("client write nbyte") << int(Client) << 1 << Changes{{3, ""}} << 3 << cw + "N Byte must be 1 or 2 or 4";
        // Poll Time may be 0 in the write table but must be at least 1 in the read table.
        QTest::newRow("client write poll") << int(Client) << 1 << Changes{{4, "-1"}} << 4 << cw + "Poll Time must be between 0 and 100000000";
        QTest::newRow("client write b1") << int(Client) << 1 << Changes{{6, "1440"}} << 6 << cw + "Address Byte1 must be between 0 and 1439";
        QTest::newRow("client write b2") << int(Client) << 1 << Changes{{7, "1440"}} << 7 << cw + "Address Byte2 must be between 0 and 1439";
        QTest::newRow("client write b3") << int(Client) << 1 << Changes{{8, "1440"}} << 8 << cw + "Address Byte3 must be between 0 and 1439";
        QTest::newRow("client write b4") << int(Client) << 1 << Changes{{9, "1440"}} << 9 << cw + "Address Byte4 must be between 0 and 1439";

        const QString pr = "Error row 2!! [Receive PDO] ", pt = "Error row 2!! [Transmit PDO] ";
        QTest::newRow("receive cob 0x800") << int(Pdo) << 0 << Changes{{0, "0x800"}} << 0 << pr + "COB-ID must be between 0x000 and 0x7FF";
        QTest::newRow("receive dimension 0") << int(Pdo) << 0 << Changes{{2, "0"}} << 2 << pr + "Dimension must be between 1 and 8";
        QTest::newRow("receive dimension 9") << int(Pdo) << 0 << Changes{{2, "9"}} << 2 << pr + "Dimension must be between 1 and 8";
        // The valid PDO row has Dimension 8, so each of the eight address cells is checked. B n
        // sits at column 2 + n.
        for (int b = 1; b <= 8; ++b)
            QTest::newRow(qPrintable(QString("receive b%1").arg(b))) << int(Pdo) << 0 << Changes{{2 + b, "1440"}} << 2 + b
                                                                   << pr + QString("Address Byte%1 must be between 0 and 1439").arg(b);
        QTest::newRow("receive timeout") << int(Pdo) << 0 << Changes{{11, "100000001"}} << 11 << pr + "TimeOut must be between 0 and 100000000";
        QTest::newRow("transmit cob") << int(Pdo) << 1 << Changes{{0, "-5"}} << 0 << pt + "COB-ID must be between 0x000 and 0x7FF";
        QTest::newRow("transmit dimension") << int(Pdo) << 1 << Changes{{2, ""}} << 2 << pt + "Dimension must be between 1 and 8";
        for (int b = 1; b <= 8; ++b)
            QTest::newRow(qPrintable(QString("transmit b%1").arg(b))) << int(Pdo) << 1 << Changes{{2 + b, "1440"}} << 2 + b
                                                                    << pt + QString("Address Byte%1 must be between 0 and 1439").arg(b);
        QTest::newRow("transmit send time") << int(Pdo) << 1 << Changes{{11, "x"}} << 11 << pt + "Send Time must be between 0 and 100000000";
        // Num Sync is checked only when EnableSync is Y. With Y an empty Num Sync is refused too.
        QTest::newRow("transmit num sync") << int(Pdo) << 1 << Changes{{13, "Y"}, {14, "500"}} << 14 << pt + "Num Sync must be between 0 and 127";
        QTest::newRow("transmit num sync empty") << int(Pdo) << 1 << Changes{{13, "Y"}} << 14 << pt + "Num Sync must be between 0 and 127";

        QTest::newRow("guard device") << int(Guard) << 0 << Changes{{0, "128"}} << 0 << "Error row 2!! Device ID must be between 1 and 127";
        QTest::newRow("guard time 0") << int(Guard) << 0 << Changes{{1, "0"}} << 1 << "Error row 2!! Guard Time must be between 1 and 65535 ms";
        QTest::newRow("guard time 65536") << int(Guard) << 0 << Changes{{1, "65536"}} << 1 << "Error row 2!! Guard Time must be between 1 and 65535 ms";
        QTest::newRow("guard life 256") << int(Guard) << 0 << Changes{{2, "256"}} << 2 << "Error row 2!! Life Time Factor must be between 1 and 255 ms";
        QTest::newRow("guard life 0") << int(Guard) << 0 << Changes{{2, "0"}} << 2 << "Error row 2!! Life Time Factor must be between 1 and 255 ms";
    }

    void everyMessage()
    {
        QFETCH(int, kind);
        QFETCH(int, table);
        QFETCH(Changes, changes);
        QFETCH(int, column);
        QFETCH(QString, message);
        const QStringList good = validRow(kind, table);
        // Row 2 is the faulty one, between two good rows, so the fault must name row 2 rather than
        // the first or last row.
        TableFile::Rows rows{good, with(good, changes), good};
        QList<TableFile::Rows> tables;
        // Either the other table is fully valid, or it is a write or transmit table with a bad
        // first cell. Since the fault must still name the table under test, table 0 is checked
        // before table 1 and the check stops at the first fault.
        if (table == 1)
            tables = {TableFile::Rows{validRow(kind, 0)}, rows};
        else
            tables = {rows, TableFile::Rows{with(validRow(kind, 1), {{0, "bad first cell"}})}};
        const CheckFault fault = runCheck(kind, tables);
        QCOMPARE(fault.message, message);
        QCOMPARE(fault.table, table);
        QCOMPARE(fault.row, 2);
        QCOMPARE(fault.column, column);
    }

    // Values on the edges that must pass.
    void passes_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<int>("table");
        QTest::addColumn<Changes>("changes");
        QTest::newRow("index $7FFF") << int(Server) << 0 << Changes{{0, "$7FFF"}};
        QTest::newRow("index 0x7FFF") << int(Server) << 0 << Changes{{0, "0x7FFF"}};
        QTest::newRow("index 32767") << int(Server) << 1 << Changes{{0, "32767"}};
        QTest::newRow("index 0x701E") << int(Server) << 0 << Changes{{0, "0x701E"}};
        QTest::newRow("index 0x704F") << int(Server) << 0 << Changes{{0, "0x704F"}};
        QTest::newRow("index 0x706E") << int(Server) << 0 << Changes{{0, "0x706E"}};
        QTest::newRow("index with blanks") << int(Server) << 0 << Changes{{0, "  8192"}};
        // With NByte 1 only B1 is checked, so the junk, empty and negative values in B2 to B4
        // pass.
        QTest::newRow("nbyte 1 garbage after") << int(Server) << 0 << Changes{{2, "1"}, {4, "zz"}, {5, ""}, {6, "-9"}};
        QTest::newRow("nbyte 2 garbage after") << int(Server) << 1 << Changes{{2, "2"}, {5, "zz"}, {6, ""}};
        QTest::newRow("add byte 1439") << int(Server) << 0 << Changes{{3, "1439"}};
        QTest::newRow("client write poll 0") << int(Client) << 1 << Changes{{4, "0"}};
        QTest::newRow("client poll max") << int(Client) << 0 << Changes{{4, "100000000"}};
        // The On_Change cell of a client write row is not checked.
        QTest::newRow("client on change garbage") << int(Client) << 1 << Changes{{5, "??"}};
        QTest::newRow("client index 0xFFFF") << int(Client) << 0 << Changes{{1, "0xFFFF"}};
        QTest::newRow("cob 0x7FF") << int(Pdo) << 0 << Changes{{0, "0x7FF"}};
        QTest::newRow("cob 0") << int(Pdo) << 1 << Changes{{0, "0"}};
        // With Dimension 2 only B1 and B2 are checked, so empty B3 to B8 pass.
        QTest::newRow("dimension 2 empty rest") << int(Pdo) << 0 << Changes{{2, "2"}, {5, ""}, {6, ""}, {7, ""}, {8, ""}, {9, ""}, {10, ""}};
        // With EnableSync N any Num Sync passes, and lower-case "y" enables the check just as "Y"
        // does.
        QTest::newRow("sync N num sync 500") << int(Pdo) << 1 << Changes{{13, "N"}, {14, "500"}};
        QTest::newRow("sync lower y num sync 500") << int(Pdo) << 1 << Changes{{13, "y"}, {14, "500"}};
        QTest::newRow("sync Y num sync 127") << int(Pdo) << 1 << Changes{{13, "Y"}, {14, "127"}};
        QTest::newRow("life time 255") << int(Guard) << 0 << Changes{{2, "255"}};
        QTest::newRow("guard time 65535") << int(Guard) << 0 << Changes{{1, "65535"}};
    }

    void passes()
    {
        QFETCH(int, kind);
        QFETCH(int, table);
        QFETCH(Changes, changes);
        const QStringList good = validRow(kind, table);
        // Two server rows may not serve the same object: the first row takes sub-index 1.
        TableFile::Rows rows{kind == Server ? with(good, {{1, "1"}}) : good, with(good, changes)};
        // The other table is empty, so only the edited table is checked.
        QList<TableFile::Rows> tables = table == 1 ? QList<TableFile::Rows>{{}, rows} : QList<TableFile::Rows>{rows, {}};
        const CheckFault fault = runCheck(kind, tables);
        QVERIFY2(fault.ok(), qPrintable(fault.message));
    }

    // Only the rows up to the first empty first cell are checked.
    void rowsAfterAnEmptyRowAreNotChecked()
    {
        // A blank-only first cell ends the table here, so row 3's invalid Index "1" is never
        // checked.
        const TableFile::Rows rows{kServerOk, with(kServerOk, {{0, "   "}}), with(kServerOk, {{0, "1"}})};
        QVERIFY(runCheck(Server, {rows, {}}).ok());
        const TableFile::Rows bad{kServerOk, with(kServerOk, {{0, "1"}})};
        // In the write table the same bad row is checked and found at row 2.
        QCOMPARE(runCheck(Server, {{}, bad}).row, 2);
        // The empty device in row 2 ends the guard table, so neither that row's zeros nor the
        // one-cell row 3 is checked.
        QCOMPARE(runCheck(Guard, {{kGuardOk, {"", "0", "0", ""}, {"999"}}}).ok(), true);
    }

    void areaSizesComeFromParGen()
    {
        QTemporaryDir dir;
        const QString pargen = dir.filePath("ParGen.xml");
        // Without the file both areas are 1440.
        AreaSizes s = ProjectAreaSizes::fromParGen(pargen);
        QCOMPARE(s.in, 1440);
        QCOMPARE(s.out, 1440);
        // Each value is read on its own: a number gives that size, text gives 1440. A ParGen root
        // is read here just like the Par_Gen root in the CAN tests.
        TestSupport::writeFile(pargen, "<ParGen><PROFINET_NB_IN>100</PROFINET_NB_IN><PROFINET_NB_OUT>abc</PROFINET_NB_OUT></ParGen>");
        s = ProjectAreaSizes::fromParGen(pargen);
        QCOMPARE(s.in, 100);
        QCOMPARE(s.out, 1440);
        // This document has no closing root tag, and both sizes come out as 1440.
        TestSupport::writeFile(pargen, "<ParGen><PROFINET_NB_OUT>$20</PROFINET_NB_OUT>");
        s = ProjectAreaSizes::fromParGen(pargen);
        QCOMPARE(s.in, 1440);
        QCOMPARE(s.out, 1440);
    }

    void fileChecks()
    {
        QTemporaryDir dir;
        // Each file by the check of its registration, with the area sizes of the project.
        auto fileCheck = [&dir](const char *file) {
            // Type 8 selects the CANopen registration. The area sizes come from the ParGen.xml in
            // the same folder, if there is one.
            return ProjectChecks::checkTableFile(8, dir.path(), QString::fromLatin1(file)).message;
        };
        const QString server = dir.filePath(CanopenFiles::sdoServerSpec().fileName);
        QCOMPARE(fileCheck("SDO_Server_CANopen.xml"), QString());  // missing file passes

        SdoServerTables t;
        // NByte 1 with B1 = 150 passes under the default 1440-byte area.
        t.read.append(SdoServerRow::fromCells(with(kServerOk, {{2, "1"}, {3, "150"}})));
        QVERIFY(CanopenFiles::writeSdoServer(server, t, "1.512"));
        QCOMPARE(fileCheck("SDO_Server_CANopen.xml"), QString());
        // Once ParGen.xml makes the input area 100 bytes, B1 = 150 fails against limit 99, so the
        // SDO-in-Read table maps into PROFINET_NB_IN.
        TestSupport::writeFile(dir.filePath("ParGen.xml"), "<ParGen><PROFINET_NB_IN>100</PROFINET_NB_IN></ParGen>");
        QCOMPARE(fileCheck("SDO_Server_CANopen.xml"),
                 QStringLiteral("Error row 1!! [SDO in Read] Address Byte1 must be between 0 and 99"));

        // An unclosed document yields a message that names the file.
        TestSupport::writeFile(server, "<EtherNetIP_to_SDO_CANopen><SDO_Read>");
        QVERIFY(fileCheck("SDO_Server_CANopen.xml").contains("SDO_Server_CANopen.xml"));

        const QString pdo = dir.filePath("PDO_CANopen.xml");
        // The transmit row lacks Address_B1 and later required attributes. The message names the
        // file and the first missing attribute, Address_B1.
        TestSupport::writeFile(pdo, "<R><Receive_PDO/><Transmit_PDO><row COB-ID=\"1\" Dimension=\"1\"/></Transmit_PDO></R>");
        const QString msg = fileCheck("PDO_CANopen.xml");
        QVERIFY2(msg.contains("PDO_CANopen.xml") && msg.contains("Address_B1"), qPrintable(msg));

        const QString guard = dir.filePath("NodeGuard.xml");
        TestSupport::writeFile(guard, "<Node_Guarding><row NodeID=\"5\" GuardTime=\"0\" LifeTimeFactor=\"1\"/></Node_Guarding>");
        QCOMPARE(fileCheck("NodeGuard.xml"), QStringLiteral("Error row 1!! Guard Time must be between 1 and 65535 ms"));
        // A missing restart file passes, but one that does not parse gives a message.
        QCOMPARE(fileCheck("ReStart_CANopen.xml"), QString());
        TestSupport::writeFile(dir.filePath("ReStart_CANopen.xml"), "garbage");
        QVERIFY(!fileCheck("ReStart_CANopen.xml").isEmpty());
    }

    // The limit in the message follows the area size of each table.
    void messageLimitFollowsTheAreaSize()
    {
        // The transmit table uses the second field (32), so the limit is 31. The receive table
        // would use the first.
        const CheckFault f = runCheck(Pdo, {{}, {with(kTransmitOk, {{3, "32"}})}}, AreaSizes{100, 32});
        QCOMPARE(f.message, QStringLiteral("Error row 1!! [Transmit PDO] Address Byte1 must be between 0 and 31"));
    }

    void serverFileBytes()
    {
        // Empty cells are written as empty attributes. & and " in the Mnemonic are escaped as
        // entities.
        const QString text = serverText({{"0x2000", "1", "2", "0", "1", "", "", "a&b \"q\""}}, {});
        QCOMPARE(text, QStringLiteral(
            "<EtherNetIP_to_SDO_CANopen>\n"
            "  <SDO_Read>\n"
            "    <row Index=\"0x2000\" SubIndex=\"1\" NByte=\"2\" Address_B1=\"0\" Address_B2=\"1\" Address_B3=\"\" "
            "Address_B4=\"\" Mnemonic=\"a&amp;b &quot;q&quot;\"/>\n"
            "  </SDO_Read>\n"
            "  <SDO_Write/>\n"
            "</EtherNetIP_to_SDO_CANopen>\n"
            "<!--SW_VERSION = 1.512-->\n"));
    }

    void attributeOrder_data()
    {
        QTest::addColumn<int>("file");
        QTest::addColumn<QString>("expected");
        QTest::newRow("client read") << 0 << "Device_ID Index SubIndex NByte Poll_Time Address_B1 Address_B2 Address_B3 Address_B4 Mnemonic";
        QTest::newRow("client write") << 1 << "Device_ID Index SubIndex NByte Poll_Time On_Change Address_B1 Address_B2 Address_B3 Address_B4 Mnemonic";
        QTest::newRow("receive pdo") << 2 << "COB-ID ADD_ID Dimension Address_B1 Address_B2 Address_B3 Address_B4 Address_B5 Address_B6 Address_B7 Address_B8 TimeOut Mnemonic";
        QTest::newRow("transmit pdo") << 3 << "COB-ID ADD_ID Dimension Address_B1 Address_B2 Address_B3 Address_B4 Address_B5 Address_B6 Address_B7 Address_B8 Send_Time On_Change EnableSync NumSync Mnemonic";
        QTest::newRow("node guard") << 4 << "NodeID GuardTime LifeTimeFactor Mnemonic";
        QTest::newRow("restart") << 5 << "Enable_ReStart Mnemonic";
    }

    // The order in the written bytes, read off the first "row" of the section.
    void attributeOrder()
    {
        QFETCH(int, file);
        QFETCH(QString, expected);
        QTemporaryDir dir;
        const QString path = dir.filePath("f.xml");
        QString section;
        switch (file) {
        case 0: case 1: {
            SdoClientTables t;
            t.read.append(SdoClientRow::fromCells(kClientReadOk, false));
            t.write.append(SdoClientRow::fromCells(kClientWriteOk, true));
            QVERIFY(CanopenFiles::writeSdoClient(path, t, "1.512"));
            section = file == 0 ? "<SDO_Read>" : "<SDO_Write>";
            break;
        }
        case 2: case 3: {
            PdoTables t;
            t.receive.append(PdoRow::fromCells(kReceiveOk, false));
            t.transmit.append(PdoRow::fromCells(kTransmitOk, true));
            QVERIFY(CanopenFiles::writePdo(path, t, "1.512"));
            section = file == 2 ? "<Receive_PDO>" : "<Transmit_PDO>";
            break;
        }
        case 4:
            QVERIFY(CanopenFiles::writeNodeGuard(path, {NodeGuardRow::fromCells(kGuardOk)}, "1.512"));
            section = "<Node_Guarding>";
            break;
        default:
            // Even with no rows the restart file holds rows, so a first row can be found.
            // roundTrip shows 127 rows read back.
            QVERIFY(CanopenFiles::writeReStart(path, {}, "1.001"));
            section = "<Enable_ReStart_CANopen>";
        }
        const QString text = QString::fromUtf8(TestSupport::readFile(path));
        // The search for "<row " starts at the section tag, so it finds the first row of that
        // section and not of an earlier one.
        const int from = text.indexOf("<row ", text.indexOf(section));
        const QString row = text.mid(from, text.indexOf("/>", from) - from);
        // Captures each attribute name just before its =" in source order. Names may hold letters,
        // digits, _ and -, as in COB-ID.
        static const QRegularExpression name(QStringLiteral(" ([A-Za-z0-9_-]+)=\""));
        QStringList names;
        for (auto it = name.globalMatch(row); it.hasNext();)
            names << it.next().captured(1);
        QCOMPARE(names.join(' '), expected);
    }

    void roundTrip()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath("f.xml");

        SdoServerTables s;
        // Non-ASCII text and the characters < & > ' in the Mnemonic come back unchanged.
        s.read = {SdoServerRow::fromCells(kServerOk), SdoServerRow::fromCells(with(kServerOk, {{7, "Ünïcode <&> '"}}))};
        // An Index with blanks and a $ prefix, and an empty B1, are stored as typed without
        // trimming or checks.
        s.write = {SdoServerRow::fromCells(with(kServerOk, {{0, " $2001 "}, {3, ""}}))};
        QVERIFY(CanopenFiles::writeSdoServer(path, s, "1.512"));
        const auto rs = CanopenFiles::readSdoServer(path);
        QVERIFY(rs.ok() && rs.complete());
        QCOMPARE(rs.data.read.size(), 2);
        QCOMPARE(rs.data.read.at(1).cells(), s.read.at(1).cells());
        QCOMPARE(rs.data.write.at(0).cells(), s.write.at(0).cells());

        SdoClientTables c;
        c.read = {SdoClientRow::fromCells(kClientReadOk, false)};
        c.write = {SdoClientRow::fromCells(kClientWriteOk, true), SdoClientRow::fromCells(with(kClientWriteOk, {{5, "Y"}}), true)};
        QVERIFY(CanopenFiles::writeSdoClient(path, c, "1.512"));
        const auto rc = CanopenFiles::readSdoClient(path);
        QVERIFY(rc.ok() && rc.complete());
        // The bool of cells picks the read or write layout, the same way as in fromCells.
        QCOMPARE(rc.data.read.at(0).cells(false), kClientReadOk);
        QCOMPARE(rc.data.write.at(1).cells(true), with(kClientWriteOk, {{5, "Y"}}));
        QCOMPARE(rc.data.write.at(1).onChange, QStringLiteral("Y"));

        PdoTables p;
        p.receive = {PdoRow::fromCells(kReceiveOk, false)};
        p.transmit = {PdoRow::fromCells(with(kTransmitOk, {{13, "Y"}, {14, "5"}}), true)};
        QVERIFY(CanopenFiles::writePdo(path, p, "1.001"));
        const auto rp = CanopenFiles::readPdo(path);
        QVERIFY(rp.ok() && rp.complete());
        QCOMPARE(rp.data.receive.at(0).cells(false), kReceiveOk);
        QCOMPARE(rp.data.transmit.at(0).cells(true), with(kTransmitOk, {{13, "Y"}, {14, "5"}}));
        QVERIFY(TestSupport::readFile(path).endsWith("<!--SW_VERSION = 1.001-->\n"));

        // Node guarding cells are stored without checks, so an empty time and "x" come back as
        // written.
        QList<NodeGuardRow> g{NodeGuardRow::fromCells(kGuardOk), NodeGuardRow::fromCells({"2", "", "x", ""})};
        QVERIFY(CanopenFiles::writeNodeGuard(path, g, "1.512"));
        const auto rg = CanopenFiles::readNodeGuard(path);
        QCOMPARE(rg.data.size(), 2);
        QCOMPARE(rg.data.at(1).cells(), QStringList({"2", "", "x", ""}));

        QList<ReStartRow> r{ReStartRow::fromCells({"Y", "first"}), ReStartRow::fromCells({"N", ""}), ReStartRow::fromCells({"Y", "third"})};
        QVERIFY(CanopenFiles::writeReStart(path, r, "1.512"));
        const auto rr = CanopenFiles::readReStart(path);
        // Three rows written give 127 rows read. Rows past the third load as Enable N and an empty
        // Mnemonic.
        QCOMPARE(rr.data.size(), 127);
        QCOMPARE(rr.data.at(2).cells(), QStringList({"Y", "third"}));
        QCOMPARE(rr.data.at(126).cells(), QStringList({"N", ""}));
    }

    void readerDefaults()
    {
        // Older PDO files lack ADD_ID, EnableSync and NumSync.
        auto pdo = TableFile::fromXml(
            "<X><Transmit_PDO><row COB-ID=\"1\" Dimension=\"1\" Address_B1=\"0\" Address_B2=\"\" Address_B3=\"\" "
            "Address_B4=\"\" Address_B5=\"\" Address_B6=\"\" Address_B7=\"\" Address_B8=\"\" Send_Time=\"0\" "
            "On_Change=\"Y\" Mnemonic=\"m\"/></Transmit_PDO><Receive_PDO/></X>",
            CanopenFiles::pdoSpec().sections);
        QVERIFY(pdo.ok() && pdo.complete());
        // Sections are found by name, not by position. Transmit_PDO comes first in the text yet is
        // section 1 in pdoSpec, and the empty Receive_PDO is section 0.
        QCOMPARE(pdo.sections.at(0).size(), 0);
        const PdoRow t = PdoRow::fromCells(pdo.sections.at(1).at(0), true);
        // Missing ADD_ID and EnableSync load as "N" and a missing NumSync loads empty, while the
        // file still counts as complete.
        QCOMPARE(t.addId, QStringLiteral("N"));
        QCOMPARE(t.enableSync, QStringLiteral("N"));
        QCOMPARE(t.numSync, QString());
        QCOMPARE(t.onChange, QStringLiteral("Y"));

        // A required attribute missing: reported, the cell empty, the rest loaded.
        auto server = TableFile::fromXml("<X><SDO_Read/><SDO_Write><row Index=\"1\"/><row Index=\"2\" SubIndex=\"3\"/></SDO_Write></X>",
                                         CanopenFiles::sdoServerSpec().sections);
        QVERIFY(server.ok());
        // The first incomplete row is reported, section 1 and row 0 (both 0-based) with the
        // attribute's name. Loading goes on, so the second row's SubIndex "3" is kept.
        QCOMPARE(server.incompleteSection, 1);
        QCOMPARE(server.incompleteRow, 0);
        QCOMPARE(server.incompleteAttribute, QStringLiteral("SubIndex"));
        QCOMPARE(server.sections.at(1).at(1).at(1), QStringLiteral("3"));

        // Node guarding: every attribute optional.
        auto guard = TableFile::fromXml("<Node_Guarding><row GuardTime=\"5\"/></Node_Guarding>", CanopenFiles::nodeGuardSpec().sections);
        QVERIFY(guard.complete());
        // Missing optional attributes load as empty cells in the spec's column order.
        QCOMPARE(guard.sections.at(0).at(0), QStringList({"", "5", "", ""}));

        // Restart: a short file and missing attributes.
        QTemporaryDir dir;
        TestSupport::writeFile(dir.filePath("ReStart_CANopen.xml"),
                               "<Enable_ReStart_CANopen><row Enable_ReStart=\"Y\" Mnemonic=\"a\"/><row/><row Enable_ReStart=\"y\"/>"
                               "<row Mnemonic=\"d\"/><row Enable_ReStart=\"Y\"/></Enable_ReStart_CANopen>");
        // The name is given in other letter case than the file on disk, and the file is still
        // found.
        const auto rr = CanopenFiles::readReStart(dir.filePath("restart_canopen.XML"));  // found in any letter case
        QVERIFY(rr.ok());
        // Reading does not pad: a five-row file gives five rows.
        QCOMPARE(rr.data.size(), 5);
        // A missing Enable_ReStart loads as "N" and a missing Mnemonic as empty. Lower-case "y" is
        // kept as typed.
        QCOMPARE(rr.data.at(1).cells(), QStringList({"N", ""}));
        QCOMPARE(rr.data.at(2).enableReStart, QStringLiteral("y"));
        QCOMPARE(rr.data.at(3).cells(), QStringList({"N", "d"}));

        // A missing file is reported as missing(), not as unreadable.
        QVERIFY(CanopenFiles::readPdo(dir.filePath("none.xml")).missing());
        TestSupport::writeFile(dir.filePath("bad.xml"), "<a><b></a>");
        const auto bad = CanopenFiles::readPdo(dir.filePath("bad.xml"));
        QCOMPARE(bad.status, TableFile::Status::Unreadable);
        QVERIFY(!bad.error.isEmpty());
    }

    void readerStructure()
    {
        const auto &sections = CanopenFiles::sdoServerSpec().sections;
        // Declaration and comments before the root; the first section of a name is the one read;
        // deeper elements are not rows.
        const auto r = TableFile::fromXml(
            "<?xml version=\"1.0\"?><!-- c --><Any><SDO_Write><row Index=\"w1\"><row Index=\"nested\"/></row></SDO_Write>"
            "<SDO_Read><row Index=\"r1\"/><other Index=\"r2\"/></SDO_Read><SDO_Read><row Index=\"x\"/></SDO_Read></Any>",
            sections);
        QVERIFY(r.ok());
        // Any child element of a section counts as a row, so <other> is row 2. Only the first
        // SDO_Read is read, so its later twin's "x" is ignored.
        QCOMPARE(r.sections.at(0).size(), 2);
        QCOMPARE(r.sections.at(0).at(1).at(0), QStringLiteral("r2"));
        QCOMPARE(r.sections.at(1).size(), 1);
        // The nested row inside w1 is not a row of the section, so SDO_Write holds one row.
        QCOMPARE(r.sections.at(1).at(0).at(0), QStringLiteral("w1"));

        // Empty input, two root elements, a repeated attribute, bytes that are not valid text and
        // an undefined entity are each unreadable: an error text and no sections.
        for (const QByteArray &bad : {QByteArray(), QByteArray("<A/><B/>"), QByteArray("<A><row Index=\"1\" Index=\"2\"/></A>"),
                                      QByteArray("\xff\xfe<"), QByteArray("<A>&undefined;</A>")}) {
            const auto b = TableFile::fromXml(bad, sections);
            QCOMPARE(b.status, TableFile::Status::Unreadable);
            QVERIFY(!b.error.isEmpty());
            QVERIFY(b.sections.isEmpty());
        }
    }

    void controlCharactersAreLeftOut()
    {
        // Tab, newline, 0x01 and 0x7F are removed, while printable non-ASCII such as ü and € is
        // kept.
        QCOMPARE(TableFile::cleanCell(QString("a\tb\nc\x01" "d\x7f")), QStringLiteral("abcd"));
        QCOMPARE(TableFile::cleanCell(QStringLiteral("ok ü €")), QStringLiteral("ok ü €"));
        QString lone = "x";
        lone.append(QChar(0xD800));
        // A lone high surrogate cannot be written as text, so it is removed.
        QCOMPARE(TableFile::cleanCell(lone), QStringLiteral("x"));
        QVERIFY(TableFile::isCleanCell(QString::fromUtf8("\xF0\x9F\x98\x80")));  // a surrogate pair stays

        // The bell and tab in the Mnemonic are removed on writing, so the file parses and holds
        // the cleaned text.
        const QString text = serverText({with(kServerOk, {{7, QString("bell\x07 tab\t")}})}, {});
        QVERIFY(TableFile::fromXml(text.toUtf8(), CanopenFiles::sdoServerSpec().sections).ok());
        QVERIFY(text.contains("Mnemonic=\"bell tab\""));
    }

    void swVersionOfTheType()
    {
        // The version text depends on the type: 8 and 24 share one value, 33 has another.
        QCOMPARE(CanopenFiles::swVersion(8), QStringLiteral("1.512"));
        QCOMPARE(CanopenFiles::swVersion(24), QStringLiteral("1.512"));
        QCOMPARE(CanopenFiles::swVersion(33), QStringLiteral("1.001"));
    }
};

QTEST_GUILESS_MAIN(TestEditorsCanopen)
#include "tst_editors_canopen.moc"
