/*
 * Runs the data checks of the CANopen tables and the file checks of the project. Each table walker
 * counts the rows in use from 1 and stops at its first failed test, which a Checker turns into a
 * CheckFault holding table, row, column and a message built from language entries. The read or
 * receive table is checked before the write or transmit table. The SDO server check then ends with
 * the test for an object served twice. A file check first reports a read or row problem and runs
 * the data check only when there is none.
 */
#include "core/editors/CanopenChecks.h"

#include <QDir>
#include <QFileInfo>
#include <QHash>

#include "core/editors/EditorTexts.h"
#include "core/shell/IntegerRule.h"
#include "core/shell/LanguageTable.h"

namespace {

// Language entries of the check messages.
namespace Txt {
// Entries in the language table: a walker's tests use consecutive entries from its base, so test k
// of a table has the text base + k.
constexpr int ServerErrorRow = 528, ServerRead = 529, ServerWrite = 537;
constexpr int ServerTab = 508;    // "SDO in Read", then "SDO in Write"
constexpr int ClientErrorRow = 482, ClientRead = 483, ClientWrite = 492;
constexpr int PdoErrorRow = 427, PdoReceive = 428, PdoTransmit = 439, PdoNumSync = 2005;
constexpr int GuardErrorRow = 1711, GuardDevice = 1712, GuardTime = 1713, GuardLifeTime = 1714;
} // namespace Txt

// Text that does not convert counts as -1, which every range rejects.
qint64 value(const QString &text)
{
    return IntegerRule::toInt64(text, -1);
}

// Text that does not convert is -1, so it falls outside every range whose low bound is 0 or more.
bool outside(const QString &text, qint64 low, qint64 high)
{
    const qint64 v = value(text);
    return v < low || v > high;
}

// Walkers stop at the first row that fails this, so rows after a gap are never checked.
bool inUse(const QString &firstCell)
{
    return !firstCell.trimmed().isEmpty();
}

// Builds the fault: "Error row " + row + message (+ limit when given).
struct Checker {
    // row starts at 0 and each walker raises it before testing a row, so faults carry 1-based row
    // numbers.
    Checker(int errorRow, int tableIndex) : errorRowText(errorRow), table(tableIndex) {}
    int errorRowText;
    int table;
    int row = 0;
    CheckFault fault;

    // Always returns true, so a walker can end with return c.fail(...). A limit of -1, from the
    // default or from an area size of 0, adds no number to the message.
    bool fail(int column, int messageText, qint64 limit = -1)
    {
        fault.table = table;
        fault.row = row;
        fault.column = column;
        fault.message = Lang::text(errorRowText) + QString::number(row) + Lang::text(messageText);
        if (limit >= 0)
            fault.message += QString::number(limit);
        return true;
    }
};

// The address tests shared by the SDO and PDO tables: Add Byte1 .. Add Byte(count).
template <class Array>
bool addressFault(Checker &c, const Array &address, int count, int firstColumn, int firstText, int size)
{
    // Only the first count addresses are tested. With size 64 each must be 0..63, and the message
    // ends with 63; Add Byte i+1 has the text firstText + i.
    for (int i = 0; i < count; ++i) {
        if (outside(address[i], 0, qint64(size) - 1))
            return c.fail(firstColumn + i, firstText + i, qint64(size) - 1);
    }
    return false;
}

bool serverTable(Checker &c, const QList<SdoServerRow> &rows, int base, int size)
{
    // A row passes when its index is 0x2000..0x7FFF and outside the two blocks below, its
    // sub-index is 0..255, its NByte is 1, 2 or 4, and that many addresses lie inside the area.
    for (const SdoServerRow &r : rows) {
        if (!inUse(r.index))
            break;
        ++c.row;
        const qint64 index = value(r.index);
        if (index < 0x2000 || index > 0x7FFF)
            return c.fail(0, base + 0);
        // The converter's own PDO application objects.
        if ((index >= 0x7000 && index <= 0x701D) || (index >= 0x7050 && index <= 0x706D))
            return c.fail(0, base + 1);
        if (outside(r.subIndex, 0, 255))
            return c.fail(1, base + 2);
        const qint64 n = value(r.nByte);
        if (n != 1 && n != 2 && n != 4)
            return c.fail(2, base + 3);
        if (addressFault(c, r.address, int(n), 3, base + 4, size))
            return true;
    }
    return false;
}

// In the write table On_Change sits in column 5, so its address columns start at 6, not 5. Poll
// time may be 0 only in the write table.
bool clientTable(Checker &c, const QList<SdoClientRow> &rows, int base, int size, bool writeTable)
{
    for (const SdoClientRow &r : rows) {
        if (!inUse(r.deviceId))
            break;
        ++c.row;
        if (outside(r.deviceId, 1, 127))
            return c.fail(0, base + 0);
        if (outside(r.index, 0x1000, 0xFFFF))
            return c.fail(1, base + 1);
        if (outside(r.subIndex, 0, 255))
            return c.fail(2, base + 2);
        const qint64 n = value(r.nByte);
        if (n != 1 && n != 2 && n != 4)
            return c.fail(3, base + 3);
        if (outside(r.pollTime, writeTable ? 0 : 1, 100000000))
            return c.fail(4, base + 4);
        if (addressFault(c, r.address, int(n), writeTable ? 6 : 5, base + 5, size))
            return true;
    }
    return false;
}

bool pdoTable(Checker &c, const QList<PdoRow> &rows, int base, int size, bool transmit)
{
    // Columns are the file's: Dimension is 2, Address_B1..B8 are 3..10, and the time is 11. The
    // eight address texts take base + 2 .. base + 9, so the time test uses base + 10.
    for (const PdoRow &r : rows) {
        if (!inUse(r.cobId))
            break;
        ++c.row;
        if (outside(r.cobId, 0, 0x7FF))
            return c.fail(0, base + 0);
        const qint64 dimension = value(r.dimension);
        if (dimension < 1 || dimension > 8)
            return c.fail(2, base + 1);
        if (addressFault(c, r.address, int(dimension), 3, base + 2, size))
            return true;
        if (outside(transmit ? r.sendTime : r.timeOut, 0, 100000000))
            return c.fail(11, base + 10);
        // NumSync is tested only when EnableSync is exactly "Y"; otherwise any text passes.
        if (transmit && r.enableSync == QLatin1String("Y") && outside(r.numSync, 0, 127))
            return c.fail(14, Txt::PdoNumSync);
    }
    return false;
}

// The section captions used in file messages, by the tab texts of the windows.
QString sectionCaption(int firstTabText, int section)
{
    // A negative section gives an empty caption; the single-section files use this.
    return section < 0 ? QString() : Lang::text(firstTabText + section);
}

// `keyed`: every row of the file must have its key cell; the compile and the description
// writers read every row of a file, not only those up to the first empty one.
template <class Data>
QString fileProblem(const CanopenRead<Data> &r, const QString &path, int firstTabText, bool keyed = true)
{
    // Only one problem is returned, in this order: unreadable file, incomplete row, empty key
    // cell. Row numbers from the read are 0-based and are shown 1-based.
    const QString name = QFileInfo(path).fileName();
    if (r.status == TableFile::Status::Unreadable)
        return EditorTexts::unreadableFile(name, r.error);
    if (!r.complete())
        return EditorTexts::incompleteRow(name, sectionCaption(firstTabText, firstTabText < 0 ? -1 : r.incompleteSection),
                                          r.incompleteRow + 1, r.incompleteAttribute);
    if (keyed && r.emptyKeyRow >= 0)
        return EditorTexts::emptyKeyCell(name, sectionCaption(firstTabText, firstTabText < 0 ? -1 : r.emptyKeySection),
                                         r.emptyKeyRow + 1, r.emptyKeyAttribute);
    return {};
}

QString hexText(qint64 value, int digits)
{
    // Upper-case and zero-padded, and never cut: hexText(0x2000, 4) gives "0x2000" and hexText(5,
    // 2) gives "0x05".
    return QStringLiteral("0x") + QString::number(value, 16).toUpper().rightJustified(digits, QLatin1Char('0'));
}

// Each object (index and sub-index) is served by one row of the two tables: the EDS describes
// it once and the device answers it from one place. The rows in use, "SDO in Read" first; the
// fault is on the later row of a pair.
CheckFault serverObjectTwice(const SdoServerTables &t)
{
    struct Served {
        int table, row;
    };
    // The first row seen for each object stays in the hash, so the fault names the later row and
    // the earlier row it clashes with.
    QHash<qint64, Served> served;
    const QList<SdoServerRow> *tables[] = {&t.read, &t.write};
    for (int table = 0; table < 2; ++table) {
        int row = 0;
        for (const SdoServerRow &r : *tables[table]) {
            if (!inUse(r.index))
                break;
            ++row;
            const qint64 index = value(r.index);
            const qint64 subIndex = value(r.subIndex);
            // This runs only after both tables passed serverTable, which bounds the sub-index to
            // 0..255, so each pair gets its own key: index 0x2000 with sub-index 1 gives 0x200001.
            const qint64 key = index * 256 + subIndex;
            const auto first = served.constFind(key);
            if (first == served.constEnd()) {
                served.insert(key, {table, row});
                continue;
            }
            CheckFault f;
            f.table = table;
            f.row = row;
            f.column = 0;
            f.message = Lang::text(Txt::ServerErrorRow) + QString::number(row) + QStringLiteral("!! [")
                        + Lang::text(Txt::ServerTab + table) + QStringLiteral("] Index ") + hexText(index, 4)
                        + QStringLiteral(" SubIndex ") + hexText(subIndex, 2) + QStringLiteral(" is already served by row ")
                        + QString::number(first->row) + QStringLiteral(" of [") + Lang::text(Txt::ServerTab + first->table)
                        + QStringLiteral("]");
            return f;
        }
    }
    return {};
}

} // namespace

namespace CanopenChecks {

CheckFault sdoServer(const SdoServerTables &t, const AreaSizes &sizes)
{
    // Each table has its own Checker, so its rows count from 1; the read table is bounded by the
    // in area and the write table by the out area.
    Checker a{Txt::ServerErrorRow, 0};
    if (serverTable(a, t.read, Txt::ServerRead, sizes.in))
        return a.fault;
    Checker b{Txt::ServerErrorRow, 1};
    if (serverTable(b, t.write, Txt::ServerWrite, sizes.out))
        return b.fault;
    return serverObjectTwice(t);
}

CheckFault sdoClient(const SdoClientTables &t, const AreaSizes &sizes)
{
    Checker a{Txt::ClientErrorRow, 0};
    if (clientTable(a, t.read, Txt::ClientRead, sizes.in, false))
        return a.fault;
    Checker b{Txt::ClientErrorRow, 1};
    // The write table's fault is returned either way; it stays unset when every row passes.
    clientTable(b, t.write, Txt::ClientWrite, sizes.out, true);
    return b.fault;
}

CheckFault pdo(const PdoTables &t, const AreaSizes &sizes)
{
    Checker a{Txt::PdoErrorRow, 0};
    if (pdoTable(a, t.receive, Txt::PdoReceive, sizes.in, false))
        return a.fault;
    Checker b{Txt::PdoErrorRow, 1};
    pdoTable(b, t.transmit, Txt::PdoTransmit, sizes.out, true);
    return b.fault;
}

CheckFault nodeGuard(const QList<NodeGuardRow> &rows)
{
    // Node ID must be 1..127, guard time 1..65535 and life time factor 1..255. Only the first
    // failed test of a row is recorded, and the loop then stops.
    Checker c{Txt::GuardErrorRow, 0};
    for (const NodeGuardRow &r : rows) {
        if (!inUse(r.nodeId))
            break;
        ++c.row;
        if (outside(r.nodeId, 1, 127))
            c.fail(0, Txt::GuardDevice);
        else if (outside(r.guardTime, 1, 65535))
            c.fail(1, Txt::GuardTime);
        else if (outside(r.lifeTimeFactor, 1, 255))
            c.fail(2, Txt::GuardLifeTime);
        if (!c.fault.ok())
            break;
    }
    return c.fault;
}

QString checkSdoServerFile(const QString &path, const AreaSizes &sizes)
{
    const auto r = CanopenFiles::readSdoServer(path);
    // 508 is the first tab text of the server file; section 1's caption is 508 + 1.
    QString problem = fileProblem(r, path, 508);
    // The data check runs only when the read raised no problem and reports ok().
    if (problem.isEmpty() && r.ok())
        problem = sdoServer(r.data, sizes).message;
    return problem;
}

QString checkSdoClientFile(const QString &path, const AreaSizes &sizes)
{
    const auto r = CanopenFiles::readSdoClient(path);
    QString problem = fileProblem(r, path, 457);
    if (problem.isEmpty() && r.ok())
        problem = sdoClient(r.data, sizes).message;
    return problem;
}

QString checkPdoFile(const QString &path, const AreaSizes &sizes)
{
    const auto r = CanopenFiles::readPdo(path);
    QString problem = fileProblem(r, path, 398);
    if (problem.isEmpty() && r.ok())
        problem = pdo(r.data, sizes).message;
    return problem;
}

QString checkNodeGuardFile(const QString &path)
{
    const auto r = CanopenFiles::readNodeGuard(path);
    // -1: this file has one unnamed section, so its messages carry no caption.
    QString problem = fileProblem(r, path, -1);
    if (problem.isEmpty() && r.ok())
        problem = nodeGuard(r.data).message;
    return problem;
}

QString checkReStartFile(const QString &path)
{
    // The restart list has no data check; only a file that cannot be read is reported.
    return fileProblem(CanopenFiles::readReStart(path), path, -1, false);
}

} // namespace CanopenChecks
