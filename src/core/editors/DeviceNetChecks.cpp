/*
 * Checks the DeviceNet master's network table and its offset table, and returns the first fault
 * found as a message. network walks the rows in order. Each row's converted ID and byte counts are
 * tested by networkRow, then its input and output start positions by startPosition, and the counts
 * are summed so that each start is the total of the rows before it. checkNetFile and
 * checkOffsetsFile read the files for the project check. The offsets check builds slave records
 * from the network file, applies the offsets to them and runs Check_Data. Check_Data and mapLimits
 * share one walk and differ only in whether an output offset may feed more than one byte.
 */
#include "core/editors/DeviceNetChecks.h"

#include <vector>

#include "core/editors/EditorTexts.h"
#include "core/shell/IntegerRule.h"
#include "core/shell/LanguageIndex.h"
#include "core/shell/LanguageTable.h"

namespace {

namespace Net = LangIndex::DNetNetwork;

// Text that does not convert counts as -1, which every range rejects.
qint64 value(const QString &text)
{
    return IntegerRule::toInt64(text, -1);
}

QString directionName(DeviceNetChecks::Direction d)
{
    return d == DeviceNetChecks::Direction::In ? QStringLiteral("ByteIN") : QStringLiteral("ByteOUT");
}

// The walk shared by OK and the compile. `overlap` adds the output overlap test.
DeviceNetChecks::OffsetFault walk(const QList<TSlave_DN> &slaves, int sizeIn, int sizeOut, bool overlap)
{
    using DeviceNetChecks::Direction;
    DeviceNetChecks::OffsetFault fault;
    // Who holds each PROFINET output byte: slave record and byte, -1 while free. The test
    // below indexes it only with offsets already known to lie below the output size.
    struct Owner {
        int slave = -1;
        int byte = -1;
    };
    // Sized only for the overlap test. Without it the vector stays empty and is never indexed,
    // because input bytes and the non-overlap walk continue before the lookup. qMax keeps a
    // negative size from becoming a huge size_t.
    std::vector<Owner> taken(overlap ? size_t(qMax(sizeOut, 0)) : 0);
    // Running counts of mapped input (0) and output (1) bytes over all slaves, so the MapEntries
    // limit applies to each direction as a whole, not per slave.
    int mapped[2] = {0, 0};

    for (int s = 0; s < slaves.size(); ++s) {
        const TSlave_DN &slave = slaves.at(s);
        for (Direction d : {Direction::In, Direction::Out}) {
            const bool in = d == Direction::In;
            const QStringList &offsets = in ? slave.SL_ByteIN : slave.SL_ByteOUT;
            // Capped by both the declared byte count and the length of the offset list, so a short
            // list is never read past its end.
            const int bytes = qMin(int(in ? slave.ByteIN : slave.ByteOUT), int(offsets.size()));
            const int size = in ? sizeIn : sizeOut;
            for (int i = 0; i < bytes; ++i) {
                const int p = DeviceNetChecks::mappedOffset(offsets.at(i));
                // Bytes that are not mapped ("None", non-numeric or negative) skip every test and
                // do not count toward MapEntries.
                if (p < 0)
                    continue;
                // Records where the walk stopped and returns a copy, so each test below can return
                // it directly.
                auto fail = [&](const QString &message) {
                    fault.slave = s;
                    fault.direction = d;
                    fault.byte = i;
                    fault.message = message;
                    return fault;
                };
                // The tests run in a fixed order (area, key range, count, overlap), and the first
                // one that fails is reported. For example, with an area size of 1438, offset 1438
                // already fails here.
                if (p >= size)
                    return fail(EditorTexts::deviceNetOffsetOutside(directionName(d), slave.ID, i, p, size));
                // Byte 1024 of a slave fails here even when its offset fits, because the map key
                // holds only byte numbers 0 to 1023.
                if (i >= DeviceNetChecks::KeyBytes)
                    return fail(EditorTexts::deviceNetByteBeyondKey(directionName(d), slave.ID, i,
                                                                    DeviceNetChecks::KeyBytes));
                // The count is raised before it is compared, so the 1537th mapped byte in a
                // direction is the one refused.
                if (++mapped[in ? 0 : 1] > DeviceNetChecks::MapEntries)
                    return fail(EditorTexts::deviceNetTooManyBytes(directionName(d), slave.ID, i,
                                                                   DeviceNetChecks::MapEntries));
                if (in || !overlap)
                    continue;
                // p is below sizeOut here because larger offsets returned above, so this index
                // stays inside taken.
                Owner &owner = taken[size_t(p)];
                if (owner.slave >= 0)
                    return fail(Lang::text(LangIndex::DNetOffset::MsgByteOutOverlap) + QStringLiteral("\n\r")
                                + QStringLiteral("(First ID = ") + QString::number(slaves.at(owner.slave).ID)
                                + QStringLiteral(" Byte = ") + QString::number(owner.byte)
                                + QStringLiteral(", Second ID = ") + QString::number(slave.ID)
                                + QStringLiteral(" Byte = ") + QString::number(i) + QStringLiteral(")"));
                // The first owner is kept, so a later byte on the same offset can name both
                // slaves.
                owner = {s, i};
            }
        }
    }
    return fault;
}

} // namespace

namespace DeviceNetChecks {

// The cells are tested in order ID (0 to 63), NB_IN, then NB_OUT (0 to 65535), and only the first
// failing cell is reported. For example, ID 64 gives column 0 and the ID message. column is set to
// -1 when every cell passes.
QString networkRow(int row, qint64 id, qint64 nbIn, qint64 nbOut, int *column)
{
    int cell = -1;
    int text = -1;
    if (id < 0 || id > 63) {
        cell = 0;
        text = Net::MsgId;
    } else if (nbIn < 0 || nbIn > 65535) {
        cell = 1;
        text = Net::MsgByteIn;
    } else if (nbOut < 0 || nbOut > 65535) {
        cell = 2;
        text = Net::MsgByteOut;
    }
    if (column)
        *column = cell;
    return cell < 0 ? QString() : Lang::text(Net::ErrorInRow) + QString::number(row) + Lang::text(text);
}

QString startPosition(int row, qint64 startIn, qint64 startOut)
{
    // Both starts must fit in 16 bits. When both are too large, the input start is the one named.
    if (startIn <= 0xFFFF && startOut <= 0xFFFF)
        return {};
    const bool input = startIn > 0xFFFF;
    return DeviceNetFiles::netFileName() + QStringLiteral(", row ") + QString::number(row)
           + QStringLiteral(": the slave would start at ") + (input ? QStringLiteral("input") : QStringLiteral("output"))
           + QStringLiteral(" position ") + QString::number(input ? startIn : startOut)
           + QStringLiteral(" of the gathered data; the device counts positions up to 65535 only.");
}

CheckFault network(const QList<DNetNetRow> &rows)
{
    CheckFault fault;
    // The start of the current row: the sum of the NB_IN and NB_OUT of the rows above it.
    qint64 startIn = 0;
    qint64 startOut = 0;
    for (int r = 0; r < rows.size(); ++r) {
        const DNetNetRow &row = rows.at(r);
        int column = -1;
        const qint64 nbIn = value(row.nbIn);
        const qint64 nbOut = value(row.nbOut);
        QString message = networkRow(r + 1, value(row.id), nbIn, nbOut, &column);
        if (message.isEmpty()) {
            // Checked only when the row's own values pass. For example, with NB_IN 40000 on rows 1
            // and 2, row 3 starts at input 80000 and fails in column 1, while row 2 (start 40000)
            // passes.
            message = startPosition(r + 1, startIn, startOut);
            column = startIn > 0xFFFF ? 1 : 2;
        }
        // A count that does not convert is -1, but such a row has already failed networkRow and
        // the loop breaks below, so the sums only ever add valid counts.
        startIn += nbIn;
        startOut += nbOut;
        if (message.isEmpty())
            continue;
        fault.table = 0;
        fault.row = r + 1;
        fault.column = column;
        fault.message = message;
        break;
    }
    return fault;
}

int mappedOffset(const QString &offsetText)
{
    // Any text that does not convert, and any negative number, gives -1.
    const qint32 p = IntegerRule::toInt32(offsetText, -1);
    return p >= 0 ? p : -1;
}

std::optional<QString> offsetItem(const QString &typed, int areaSize)
{
    const QString text = typed.trimmed();
    if (text.compare(DeviceNetFiles::none(), Qt::CaseInsensitive) == 0)
        return DeviceNetFiles::none();
    // At most nine digits, so toInt below cannot overflow. Leading zeros are dropped, so "007"
    // becomes item "7".
    if (text.isEmpty() || text.size() > 9)
        return std::nullopt;
    for (const QChar c : text) {
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return std::nullopt;
    }
    const int offset = text.toInt();
    // An areaSize of 0 or less refuses every number, leaving only "None".
    if (offset >= areaSize)
        return std::nullopt;
    return QString::number(offset);
}

QString offsetRefused(const QString &typed, int areaSize)
{
    QString items = DeviceNetFiles::none();
    // For example, an areaSize of 1438 lists "None or 0 to 1437".
    if (areaSize > 0)
        items += QStringLiteral(" or 0 to ") + QString::number(areaSize - 1);
    return QStringLiteral("\"%1\" is not in the list: %2").arg(typed.trimmed(), items);
}

QString nodeElements(const QList<DNetOffsetNode> &nodes, int slaves)
{
    // Only nodes paired with a slave are checked. A node with neither element is reported as
    // lacking "ByteIN".
    for (int n = 0; n < nodes.size() && n < slaves; ++n) {
        const DNetOffsetNode &node = nodes.at(n);
        if (node.hasByteIn && node.hasByteOut)
            continue;
        return DeviceNetFiles::offsetFileName() + QStringLiteral(", node ") + QString::number(n + 1)
               + QStringLiteral(": the element \"") + (node.hasByteIn ? QLatin1String("ByteOUT") : QLatin1String("ByteIN"))
               + QStringLiteral("\" is missing.");
    }
    return {};
}

QString checkNetFile(const QString &path)
{
    const DeviceNetFiles::NetRead r = DeviceNetFiles::readNet(path);
    const QString name = DeviceNetFiles::netFileName();
    // A missing file has no rows, so it reaches network with an empty list and passes.
    if (r.status == TableFile::Status::Unreadable)
        return EditorTexts::unreadableFile(name, r.error);
    // An incomplete row past the first NetRows is ignored, since the compile does not take it.
    if (!r.complete() && r.incompleteRow < DeviceNetFiles::NetRows)
        return EditorTexts::incompleteRow(name, QString(), r.incompleteRow + 1, r.incompleteAttribute);
    return network(r.rows.mid(0, DeviceNetFiles::NetRows)).message;
}

QString checkOffsetsFile(const QString &path, const QString &netPath, int sizeIn, int sizeOut)
{
    const DNetOffsetRead r = DeviceNetFiles::readOffsets(path);
    if (r.status == TableFile::Status::Unreadable)
        return EditorTexts::unreadableFile(DeviceNetFiles::offsetFileName(), r.error);
    // A missing offsets file passes. A read failure of the network file is not reported here; its
    // rows, possibly none, still give the slaves.
    if (r.missing())
        return {};
    QList<TSlave_DN> slaves = DeviceNetFiles::slavesFromNet(DeviceNetFiles::readNet(netPath).rows.mid(0, DeviceNetFiles::NetRows));
    const QString elements = nodeElements(r.nodes, int(slaves.size()));
    if (!elements.isEmpty())
        return elements;
    // Slaves without a matching node keep empty offset lists, so the walk finds no bytes for them.
    DeviceNetFiles::applyOffsets(slaves, r.nodes);
    return Check_Data(slaves, sizeIn, sizeOut).message;
}

OffsetFault Check_Data(const QList<TSlave_DN> &slaves, int sizeIn, int sizeOut)
{
    return walk(slaves, sizeIn, sizeOut, true);
}

OffsetFault mapLimits(const QList<TSlave_DN> &slaves, int sizeIn, int sizeOut)
{
    return walk(slaves, sizeIn, sizeOut, false);
}

} // namespace DeviceNetChecks
