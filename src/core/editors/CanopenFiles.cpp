/*
 * Describes the five CANopen table files column by column, registers each one with its check and
 * placement callbacks, and converts rows between typed structs and cell lists. Reading calls
 * TableFile::read with a file's section spec; start() copies the read's status and diagnostics,
 * and each section's cell rows become structs through fromCells. Writing turns structs back into
 * cells and passes them to TableFile::write. Each spec getter builds its TableFileSpec once from
 * the registration. The column lists here therefore fix the file layout, and cells() and
 * fromCells() must use the same positions.
 */
#include "core/editors/CanopenFiles.h"

#include "core/editors/CanopenChecks.h"
#include "core/shell/IntegerRule.h"
#include "core/shell/VariantCatalogue.h"

using TableFile::Missing;
using TableFile::Row;
using TableFile::Rows;

namespace {

// Past the end of a short row the cells read as empty text, so such a row still converts, with
// empty fields.
QString at(const Row &cells, int i)
{
    return i < cells.size() ? cells.at(i) : QString();
}

// Copies the status, the error and the positions of the first incomplete row and the first empty
// key, and leaves data empty for the caller to fill; CanopenChecks::fileProblem builds its
// messages from these fields.
template <class Data>
CanopenRead<Data> start(const TableFile::ReadResult &r)
{
    CanopenRead<Data> out;
    out.status = r.status;
    out.error = r.error;
    out.incompleteSection = r.incompleteSection;
    out.incompleteRow = r.incompleteRow;
    out.incompleteAttribute = r.incompleteAttribute;
    out.emptyKeySection = r.emptyKeySection;
    out.emptyKeyRow = r.emptyKeyRow;
    out.emptyKeyAttribute = r.emptyKeyAttribute;
    return out;
}

// When the read returned no such section, the matching table stays empty.
Rows section(const TableFile::ReadResult &r, int i)
{
    return i < r.sections.size() ? r.sections.at(i) : Rows();
}

// rows must follow the order of spec.sections.
bool writeSpec(const QString &path, const TableFileSpec &spec, const QList<Rows> &rows, const QString &swVersion,
               QString *error)
{
    return TableFile::write(path, spec.root, spec.sections, rows, swVersion, error);
}

using K = ColumnKind;

// The columns of an SDO or PDO table from the header entry of its "N°" column on: the window
// numbers its headers in attribute order (the entries named apart are the later additions).
QList<TableColumn> sdoServerColumns(int first)
{
    // With first 510, the headers of Index through Mnemonic are 511..518, and the write table's
    // "N°" is 519, giving 520..527. This order is the cell order of SdoServerRow::cells and
    // fromCells.
    return {{"Index", K::Integer, Missing::Required, first + 1},
            {"SubIndex", K::Integer, Missing::Required, first + 2},
            {"NByte", K::Choice, Missing::Required, first + 3},
            {"Address_B1", K::Integer, Missing::Required, first + 4},
            {"Address_B2", K::Integer, Missing::Required, first + 5},
            {"Address_B3", K::Integer, Missing::Required, first + 6},
            {"Address_B4", K::Integer, Missing::Required, first + 7},
            {"Mnemonic", K::Text, Missing::Required, first + 8}};
}

QList<TableColumn> sdoClientColumns(int first, bool writeTable)
{
    // For the read table (first 459), Device_ID..Poll_Time are 460..464, the addresses 465..468
    // and Mnemonic 469. The write table (first 470) inserts On_Change at 476, so its addresses are
    // 477..480 and Mnemonic is 481.
    int h = first + 1;
    QList<TableColumn> c{{"Device_ID", K::Integer, Missing::Required, h},
                         {"Index", K::Integer, Missing::Required, h + 1},
                         {"SubIndex", K::Integer, Missing::Required, h + 2},
                         {"NByte", K::Choice, Missing::Required, h + 3},
                         {"Poll_Time", K::Integer, Missing::Required, h + 4}};
    h += 5;
    if (writeTable)
        c.append({"On_Change", K::Check, Missing::Required, h++});
    for (const char *a : {"Address_B1", "Address_B2", "Address_B3", "Address_B4"})
        c.append({a, K::Integer, Missing::Required, h++});
    c.append({"Mnemonic", K::Text, Missing::Required, h});
    return c;
}

// Older files lack "ADD_ID", "EnableSync" and "NumSync"; every other attribute is required.
QList<TableColumn> pdoColumns(int first, bool transmit)
{
    // ADD_ID, EnableSync and NumSync use fixed header entries, not entries counted from first. For
    // receive (first 400): COB-ID is 401, Dimension 402, the addresses 403..410, TimeOut 411 and
    // Mnemonic 412. The transmit table starts at 413.
    QList<TableColumn> c{{"COB-ID", K::Integer, Missing::Required, first + 1},
                         {"ADD_ID", K::Check, Missing::No, transmit ? 1846 : 1845},
                         {"Dimension", K::Choice, Missing::Required, first + 2}};
    int h = first + 3;
    for (const char *a : {"Address_B1", "Address_B2", "Address_B3", "Address_B4", "Address_B5", "Address_B6",
                          "Address_B7", "Address_B8"})
        c.append({a, K::Integer, Missing::Required, h++});
    if (transmit) {
        c.append({"Send_Time", K::Integer, Missing::Required, h++});
        c.append({"On_Change", K::Check, Missing::Required, h++});
        c.append({"EnableSync", K::Check, Missing::No, 2003});
        c.append({"NumSync", K::Integer, Missing::Empty, 2004});
    } else {
        c.append({"TimeOut", K::Integer, Missing::Required, h++});
    }
    c.append({"Mnemonic", K::Text, Missing::Required, h});
    return c;
}

// Pass the registration's check input on to the file checks; node guard and restart take no area
// sizes.
QString checkSdoServer(const TableCheckInput &in) { return CanopenChecks::checkSdoServerFile(in.path, in.sizes); }
QString checkSdoClient(const TableCheckInput &in) { return CanopenChecks::checkSdoClientFile(in.path, in.sizes); }
QString checkPdo(const TableCheckInput &in) { return CanopenChecks::checkPdoFile(in.path, in.sizes); }
QString checkNodeGuard(const TableCheckInput &in) { return CanopenChecks::checkNodeGuardFile(in.path); }
QString checkReStart(const TableCheckInput &in) { return CanopenChecks::checkReStartFile(in.path); }

// Placement: an SDO row takes Address_B1, Address_B2 when N Byte is 2 or more, Address_B3 and
// Address_B4 when it is 4; a PDO row Address_B1 .. Address_B(Dimension). The read and receive
// tables lie in the area the check bounds them by (`in`), the others in `out`. Rows are in
// use up to the first with an empty key cell, as the check counts them.
struct PlacedSection {
    QString name;
    const char *areaKey;
    int areaSize;
};

template <class Row>
void placeRows(Placement &out, const QList<Row> &rows, const PlacedSection &section, QString Row::*key,
               QString Row::*count, bool pdo)
{
    // n counts the rows in use from 1, the same numbering the data checks report.
    int n = 0;
    for (const Row &r : rows) {
        if ((r.*key).trimmed().isEmpty())
            break;
        ++n;
        const auto bytes = IntegerRule::toInt32(r.*count);
        // PDO Dimension is usable when it is 1..8 and SDO NByte when it is 1, 2 or 4. A row with
        // any other count is reported in skipped and left out, and the loop goes on to the next
        // row.
        const bool usable = bytes && (pdo ? (*bytes >= 1 && *bytes <= 8) : (*bytes == 1 || *bytes == 2 || *bytes == 4));
        if (!usable) {
            out.skipped.append({section.name, n, QStringLiteral("%1 \"%2\" is not a byte count").arg(pdo ? "Dimension" : "NByte", r.*count)});
            continue;
        }
        PlacedRow placed{QString::fromLatin1(section.areaKey), section.areaSize, section.name, n, {}, -1, 0, r.mnemonic.trimmed()};
        bool ok = true;
        // Addresses are taken in order until one fails; that one is reported and the whole row is
        // left out. For example, Dimension 3 with addresses "10", "11", "x" appends 10 and 11,
        // reports Address_B3 and drops the row. Only non-integers and negatives fail here; the
        // area size is carried in the row, not tested.
        for (int i = 0; i < *bytes && ok; ++i) {
            const auto address = IntegerRule::toInt32(r.address[size_t(i)]);
            ok = address && *address >= 0;
            if (ok)
                placed.bytes.append(*address);
            else
                out.skipped.append({section.name, n, QStringLiteral("Address_B%1 \"%2\" is not a byte of the area")
                                                        .arg(i + 1).arg(r.address[size_t(i)])});
        }
        if (ok)
            out.rows.append(placed);
    }
}

// The file is read again and its data used whatever the read status. The read table goes to the in
// area and the write table to the out area.
Placement placeSdoServer(const TableCheckInput &in)
{
    Placement out;
    const auto r = CanopenFiles::readSdoServer(in.path);
    placeRows(out, r.data.read, {QStringLiteral("SDO_Read"), in.sizeKeys.in, in.sizes.in}, &SdoServerRow::index, &SdoServerRow::nByte, false);
    placeRows(out, r.data.write, {QStringLiteral("SDO_Write"), in.sizeKeys.out, in.sizes.out}, &SdoServerRow::index, &SdoServerRow::nByte, false);
    return out;
}

Placement placeSdoClient(const TableCheckInput &in)
{
    Placement out;
    const auto r = CanopenFiles::readSdoClient(in.path);
    placeRows(out, r.data.read, {QStringLiteral("SDO_Read"), in.sizeKeys.in, in.sizes.in}, &SdoClientRow::deviceId, &SdoClientRow::nByte, false);
    placeRows(out, r.data.write, {QStringLiteral("SDO_Write"), in.sizeKeys.out, in.sizes.out}, &SdoClientRow::deviceId, &SdoClientRow::nByte, false);
    return out;
}

Placement placePdo(const TableCheckInput &in)
{
    Placement out;
    const auto r = CanopenFiles::readPdo(in.path);
    placeRows(out, r.data.receive, {QStringLiteral("Receive_PDO"), in.sizeKeys.in, in.sizes.in}, &PdoRow::cobId, &PdoRow::dimension, true);
    placeRows(out, r.data.transmit, {QStringLiteral("Transmit_PDO"), in.sizeKeys.out, in.sizes.out}, &PdoRow::cobId, &PdoRow::dimension, true);
    return out;
}

// The three SDO/PDO registrations share the root "EtherNetIP_to_SDO_CANopen". Each section gives
// its columns, its row count and the tab text entry that CanopenChecks passes as the first
// caption.
const TableRegistration kSdoServer{
    "SDO_Server_CANopen.xml", "EtherNetIP_to_SDO_CANopen",
    {{"SDO_Read", sdoServerColumns(510), CanopenFiles::SdoServerRows, 508},
     {"SDO_Write", sdoServerColumns(519), CanopenFiles::SdoServerRows, 509}},
    &CanopenFiles::swVersion, &checkSdoServer, Step::SdoServer, AreaSizes::Default, false, &placeSdoServer};

const TableRegistration kSdoClient{
    "SDO_Client_CANopen.xml", "EtherNetIP_to_SDO_CANopen",
    {{"SDO_Read", sdoClientColumns(459, false), CanopenFiles::SdoClientRows, 457},
     {"SDO_Write", sdoClientColumns(470, true), CanopenFiles::SdoClientRows, 458}},
    &CanopenFiles::swVersion, &checkSdoClient, Step::SdoClient, AreaSizes::Default, false, &placeSdoClient};

const TableRegistration kPdo{
    "PDO_CANopen.xml", "EtherNetIP_to_SDO_CANopen",
    {{"Receive_PDO", pdoColumns(400, false), CanopenFiles::PdoRows, 398},
     {"Transmit_PDO", pdoColumns(413, true), CanopenFiles::PdoRows, 399}},
    &CanopenFiles::swVersion, &checkPdo, Step::PdoAccess, AreaSizes::Default, false, &placePdo};

// Every attribute of a node-guarding row is optional.
const TableRegistration kNodeGuard{
    "NodeGuard.xml", "Node_Guarding",
    {{"", {{"NodeID", K::Integer, Missing::Empty, 1707}, {"GuardTime", K::Integer, Missing::Empty, 1708},
           {"LifeTimeFactor", K::Integer, Missing::Empty, 1709}, {"Mnemonic", K::Text, Missing::Empty, 1710}},
      CanopenFiles::NodeGuardRows}},
    &CanopenFiles::swVersion, &checkNodeGuard, Step::NodeGuard};

// One unnamed section; writeReStart always writes ReStartNodes rows of it.
const TableRegistration kReStart{
    "ReStart_CANopen.xml", "Enable_ReStart_CANopen",
    {{"", {{"Enable_ReStart", K::Check, Missing::No, 1607}, {"Mnemonic", K::Text, Missing::Empty, 1608}},
      CanopenFiles::ReStartNodes}},
    &CanopenFiles::swVersion, &checkReStart, Step::ReStart};

} // namespace

// Eight cells, in the order of sdoServerColumns and of the positions fromCells reads.
Row SdoServerRow::cells() const
{
    return Row{index, subIndex, nByte} + Row(address.begin(), address.end()) + Row{mnemonic};
}

SdoServerRow SdoServerRow::fromCells(const Row &c)
{
    SdoServerRow r;
    r.index = at(c, 0);
    r.subIndex = at(c, 1);
    r.nByte = at(c, 2);
    for (int i = 0; i < 4; ++i)
        r.address[i] = at(c, 3 + i);
    r.mnemonic = at(c, 7);
    return r;
}

// The write table puts On_Change after Poll_Time, so its addresses sit at 6..9 and Mnemonic at 10,
// against 5..8 and 9 in the read table. fromCells must be given the same flag.
Row SdoClientRow::cells(bool writeTable) const
{
    Row c{deviceId, index, subIndex, nByte, pollTime};
    if (writeTable)
        c << onChange;
    return c + Row(address.begin(), address.end()) + Row{mnemonic};
}

SdoClientRow SdoClientRow::fromCells(const Row &c, bool writeTable)
{
    SdoClientRow r;
    r.deviceId = at(c, 0);
    r.index = at(c, 1);
    r.subIndex = at(c, 2);
    r.nByte = at(c, 3);
    r.pollTime = at(c, 4);
    int k = 5;
    if (writeTable)
        r.onChange = at(c, k++);
    for (int i = 0; i < 4; ++i)
        r.address[i] = at(c, k++);
    r.mnemonic = at(c, k);
    return r;
}

// Cells 0..10 are COB-ID, ADD_ID, Dimension and the eight addresses. Transmit rows then have
// Send_Time, On_Change, EnableSync and NumSync at 11..14 and Mnemonic at 15; receive rows have
// TimeOut at 11 and Mnemonic at 12.
Row PdoRow::cells(bool transmit) const
{
    Row c{cobId, addId, dimension};
    c += Row(address.begin(), address.end());
    if (transmit)
        c << sendTime << onChange << enableSync << numSync;
    else
        c << timeOut;
    c << mnemonic;
    return c;
}

PdoRow PdoRow::fromCells(const Row &c, bool transmit)
{
    PdoRow r;
    r.cobId = at(c, 0);
    r.addId = at(c, 1);
    r.dimension = at(c, 2);
    for (int i = 0; i < 8; ++i)
        r.address[i] = at(c, 3 + i);
    int k = 11;
    if (transmit) {
        r.sendTime = at(c, k++);
        r.onChange = at(c, k++);
        r.enableSync = at(c, k++);
        r.numSync = at(c, k++);
    } else {
        r.timeOut = at(c, k++);
    }
    r.mnemonic = at(c, k);
    return r;
}

Row NodeGuardRow::cells() const
{
    return {nodeId, guardTime, lifeTimeFactor, mnemonic};
}

NodeGuardRow NodeGuardRow::fromCells(const Row &c)
{
    return {at(c, 0), at(c, 1), at(c, 2), at(c, 3)};
}

Row ReStartRow::cells() const
{
    return {enableReStart, mnemonic};
}

ReStartRow ReStartRow::fromCells(const Row &c)
{
    ReStartRow r;
    // Only a row with no cells at all defaults to "N"; a first cell that is present but empty
    // stays empty.
    r.enableReStart = c.isEmpty() ? QStringLiteral("N") : c.at(0);
    r.mnemonic = at(c, 1);
    return r;
}

namespace CanopenFiles {

QString swVersion(int converterType)
{
    // The version depends only on the type's snmpAgent flag in the variant catalogue.
    return VariantCatalogue::record(converterType).snmpAgent ? QStringLiteral("1.001") : QStringLiteral("1.512");
}

const QList<const TableRegistration *> &registrations()
{
    // Built on first call, in a fixed order.
    static const QList<const TableRegistration *> list{&kSdoServer, &kSdoClient, &kPdo, &kReStart, &kNodeGuard};
    return list;
}

const TableRegistration &sdoServer() { return kSdoServer; }
const TableRegistration &sdoClient() { return kSdoClient; }
const TableRegistration &pdo() { return kPdo; }
const TableRegistration &nodeGuard() { return kNodeGuard; }
const TableRegistration &reStart() { return kReStart; }

const TableFileSpec &sdoServerSpec()
{
    // Built from the registration on first call and kept, so every read and write of the file uses
    // this one layout.
    static const TableFileSpec spec = kSdoServer.spec();
    return spec;
}

const TableFileSpec &sdoClientSpec()
{
    static const TableFileSpec spec = kSdoClient.spec();
    return spec;
}

const TableFileSpec &pdoSpec()
{
    static const TableFileSpec spec = kPdo.spec();
    return spec;
}

const TableFileSpec &nodeGuardSpec()
{
    static const TableFileSpec spec = kNodeGuard.spec();
    return spec;
}

const TableFileSpec &reStartSpec()
{
    static const TableFileSpec spec = kReStart.spec();
    return spec;
}

CanopenRead<SdoServerTables> readSdoServer(const QString &path)
{
    // Section 0 fills the read table and section 1 the write table. Every returned row converts,
    // including rows after an empty key cell.
    const auto r = TableFile::read(path, sdoServerSpec().sections);
    auto out = start<SdoServerTables>(r);
    for (const Row &c : section(r, 0))
        out.data.read.append(SdoServerRow::fromCells(c));
    for (const Row &c : section(r, 1))
        out.data.write.append(SdoServerRow::fromCells(c));
    return out;
}

CanopenRead<SdoClientTables> readSdoClient(const QString &path)
{
    // The flag given to fromCells follows the section: true only for the write table and its
    // On_Change column.
    const auto r = TableFile::read(path, sdoClientSpec().sections);
    auto out = start<SdoClientTables>(r);
    for (const Row &c : section(r, 0))
        out.data.read.append(SdoClientRow::fromCells(c, false));
    for (const Row &c : section(r, 1))
        out.data.write.append(SdoClientRow::fromCells(c, true));
    return out;
}

CanopenRead<PdoTables> readPdo(const QString &path)
{
    const auto r = TableFile::read(path, pdoSpec().sections);
    auto out = start<PdoTables>(r);
    for (const Row &c : section(r, 0))
        out.data.receive.append(PdoRow::fromCells(c, false));
    for (const Row &c : section(r, 1))
        out.data.transmit.append(PdoRow::fromCells(c, true));
    return out;
}

CanopenRead<QList<NodeGuardRow>> readNodeGuard(const QString &path)
{
    const auto r = TableFile::read(path, nodeGuardSpec().sections);
    auto out = start<QList<NodeGuardRow>>(r);
    for (const Row &c : section(r, 0))
        out.data.append(NodeGuardRow::fromCells(c));
    return out;
}

CanopenRead<QList<ReStartRow>> readReStart(const QString &path)
{
    const auto r = TableFile::read(path, reStartSpec().sections);
    auto out = start<QList<ReStartRow>>(r);
    for (const Row &c : section(r, 0))
        out.data.append(ReStartRow::fromCells(c));
    return out;
}

bool writeSdoServer(const QString &path, const SdoServerTables &t, const QString &swVersion, QString *error)
{
    // Rows are written as given, in list order; no check runs here.
    Rows a, b;
    for (const auto &r : t.read)
        a.append(r.cells());
    for (const auto &r : t.write)
        b.append(r.cells());
    return writeSpec(path, sdoServerSpec(), {a, b}, swVersion, error);
}

bool writeSdoClient(const QString &path, const SdoClientTables &t, const QString &swVersion, QString *error)
{
    Rows a, b;
    for (const auto &r : t.read)
        a.append(r.cells(false));
    for (const auto &r : t.write)
        b.append(r.cells(true));
    return writeSpec(path, sdoClientSpec(), {a, b}, swVersion, error);
}

bool writePdo(const QString &path, const PdoTables &t, const QString &swVersion, QString *error)
{
    Rows a, b;
    for (const auto &r : t.receive)
        a.append(r.cells(false));
    for (const auto &r : t.transmit)
        b.append(r.cells(true));
    return writeSpec(path, pdoSpec(), {a, b}, swVersion, error);
}

bool writeNodeGuard(const QString &path, const QList<NodeGuardRow> &rows, const QString &swVersion, QString *error)
{
    Rows a;
    for (const auto &r : rows)
        a.append(r.cells());
    return writeSpec(path, nodeGuardSpec(), {a}, swVersion, error);
}

bool writeReStart(const QString &path, const QList<ReStartRow> &rows, const QString &swVersion, QString *error)
{
    Rows a;
    // Always writes exactly ReStartNodes rows: default ReStartRow cells fill the missing ones, and
    // rows beyond that count are dropped.
    for (int i = 0; i < ReStartNodes; ++i)
        a.append(i < rows.size() ? rows.at(i).cells() : ReStartRow().cells());
    return writeSpec(path, reStartSpec(), {a}, swVersion, error);
}

} // namespace CanopenFiles
