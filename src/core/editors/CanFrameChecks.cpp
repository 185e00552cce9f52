/*
 * Validates the CAN frame tables and their byte-mapping info files, and returns the first fault
 * with text assembled from numbered language entries. Frame rows are checked up to the first empty
 * Cob-ID, each row by type, Cob-ID range, dimension and time, in that order. Info positions are
 * checked against the data area size, then, for receive only, for two bytes sharing one position.
 * The file-level checks read through CanFrameFiles and report read problems first, then a row
 * lacking a Cob-ID, then the row checks. placeInfoFile turns an info file into placement rows for
 * the shared table checks.
 */
#include "core/editors/CanFrameChecks.h"

#include <QDir>
#include <QFileInfo>
#include <QHash>

#include "core/editors/EditorTexts.h"
#include "core/shell/IntegerRule.h"
#include "core/shell/LanguageTable.h"
#include "core/shell/VariantCatalogue.h"

namespace {

// Language entries: the frame windows' "Error row " and the four messages that follow it.
struct FrameTexts {
    // Language entry numbers of one window, consecutive in each window, picked by rowFault
    // according to the failing test.
    int errorRow, type, cobId11, cobId29, dimension, time;
};
// The receive and send windows use parallel blocks of entries, 308..313 and 328..333.
constexpr FrameTexts kRecTexts{308, 309, 310, 311, 312, 313};
constexpr FrameTexts kSendTexts{328, 329, 330, 331, 332, 333};

// Info windows: "Error Byte 1!! ..", " or none"; Info Receive's five overlap pieces.
constexpr int kRecByteError = 353, kRecOrNone = 361, kOverlap = 362;
constexpr int kSendByteError = 383, kSendOrNone = 391;

// The area size for SNMP agent types, used in place of the PROFINET sizes.
constexpr int kSnmpAreaSize = 1024;

// References into one frame row's cells, so receive and send rows can share rowFault; the row must
// outlive the value.
struct FrameCells {
    const QString &cobId;
    const QString &type;
    const QString &dimension;
    const QString &time;
};

// Columns of the cells the check names.
constexpr int kCobIdColumn = 0, kTypeColumn = 1, kDimensionColumn = 2;

// True when text is not an integer within [low, high]; the fallback -1 lies below each low bound
// passed here (0 or 1), so a text that does not convert is outside.
bool outside(const QString &text, qint64 low, qint64 high)
{
    const qint64 v = IntegerRule::toInt64(text, -1);
    return v < low || v > high;
}

// One row's four tests; the message without "Error row " + row, empty when the row passes.
std::optional<std::pair<int, int>> rowFault(const FrameCells &c, const FrameTexts &t, int minDimension,
                                            int timeColumn)
{
    // The type is tested first because the Cob-ID bound depends on it: for an 11-bit type, Cob-ID
    // 2048 exceeds 0x7FF and gives the cobId11 entry at column 0.
    const int bits = CanFrameFiles::idBits(c.type);
    if (bits == 0)
        return std::pair{kTypeColumn, t.type};
    // The identifier read as an unsigned number: a negative or unconverting text is out of range.
    if (outside(c.cobId, 0, bits == 11 ? CanFrameChecks::kCobIdMax11 : CanFrameChecks::kCobIdMax29))
        return std::pair{kCobIdColumn, bits == 11 ? t.cobId11 : t.cobId29};
    if (outside(c.dimension, minDimension, 8))
        return std::pair{kDimensionColumn, t.dimension};
    // Both windows bound the time by 0..10000000; only its column differs (TimeOut at 3,
    // Timer_Send at 5).
    if (outside(c.time, 0, 10000000))
        return std::pair{timeColumn, t.time};
    return std::nullopt;
}

// Checks only the rows in use and stops at the first faulty one; an untouched CheckFault means
// every row passed. For a fault in the third row the message is the errorRow entry, then "3", then
// the fault's entry.
template <class FrameRow, class Cells>
CheckFault frames(const QList<FrameRow> &rows, const FrameTexts &t, int minDimension, int timeColumn, Cells cells)
{
    CheckFault fault;
    QList<QString> keys;
    keys.reserve(rows.size());
    for (const FrameRow &r : rows)
        keys.append(r.cobId);
    const int used = CanFrameChecks::rowsInUse(keys);
    for (int i = 0; i < used; ++i) {
        const auto f = rowFault(cells(rows.at(i)), t, minDimension, timeColumn);
        if (!f)
            continue;
        fault.table = 0;
        // The row is 1-based, both in the fault and in the message.
        fault.row = i + 1;
        fault.column = f->first;
        fault.message = Lang::text(t.errorRow) + QString::number(i + 1) + Lang::text(f->second);
        break;
    }
    return fault;
}

QString beside(const QString &path, const QString &name)
{
    return QFileInfo(path).absoluteDir().filePath(name);
}

// Turns a read result into its first problem: an unreadable file, then an incomplete row, reported
// 1-based; empty otherwise.
QString fileProblem(const TableFile::ReadResult &r, const QString &path)
{
    const QString name = QFileInfo(path).fileName();
    if (r.status == TableFile::Status::Unreadable)
        return EditorTexts::unreadableFile(name, r.error);
    if (!r.complete())
        return EditorTexts::incompleteRow(name, QString(), r.incompleteRow + 1, r.incompleteAttribute);
    return {};
}

// The windows save the frames up to the first without a Cob-ID, and the compile reads every
// row of the file: a row without one was written by hand and would stop the compile.
template <class FrameRow>
QString emptyCobId(const QList<FrameRow> &rows, const QString &path)
{
    QList<QString> keys;
    keys.reserve(rows.size());
    for (const FrameRow &r : rows)
        keys.append(r.cobId);
    // Example: five rows with the third Cob-ID empty give used = 2, so the message names row 3.
    const int used = CanFrameChecks::rowsInUse(keys);
    if (used == keys.size())
        return {};
    return EditorTexts::emptyKeyCell(QFileInfo(path).fileName(), QString(), used + 1, QStringLiteral("Cob_Id"));
}

// The frames file is looked up beside the info file by its spec's file name; only the first load
// problem is reported, and positions are checked only after a load without problems.
QString checkInfoFile(int type, const QString &path, bool receive, const AreaSizes &profinet)
{
    const CanInfoLoad loaded =
        CanFrameFiles::loadInfo(beside(path, CanFrameFiles::framesSpec(receive).fileName), path, receive);
    if (!loaded.problems.isEmpty())
        return loaded.problems.first();
    const int size = CanFrameChecks::areaSize(type, receive, profinet);
    return CanFrameChecks::infoCheck(loaded.frames, receive, size).message;
}

} // namespace

namespace CanFrameChecks {

int areaSize(int converterType, bool receive, const AreaSizes &profinet)
{
    // SNMP agent types index a fixed area of 1024 whatever ParGen.xml holds; otherwise receive
    // info uses the out size and send info the in size.
    if (VariantCatalogue::record(converterType).snmpAgent)
        return kSnmpAreaSize;
    return receive ? profinet.out : profinet.in;
}

int rowsInUse(const QList<QString> &cobIds)
{
    // Example: Cob-IDs "100", "", "200" give 1; rows after the first empty one are not counted.
    int n = 0;
    while (n < cobIds.size() && !cobIds.at(n).isEmpty())
        ++n;
    return n;
}

CheckFault recFrames(const QList<CanRecFrameRow> &rows)
{
    return frames(rows, kRecTexts, 1, 3, [](const CanRecFrameRow &r) {
        return FrameCells{r.cobId, r.type, r.dimension, r.timeOut};
    });
}

CheckFault sendFrames(const QList<CanSendFrameRow> &rows)
{
    return frames(rows, kSendTexts, 0, 5, [](const CanSendFrameRow &r) {
        return FrameCells{r.cobId, r.type, r.dimension, r.timerSend};
    });
}

std::optional<int> parsePosition(const QString &text, int size)
{
    const QString t = text.trimmed();
    // With size 1440: " None " gives none, "1439" gives 1439, and "1440" or "-1" gives nullopt.
    if (t.isEmpty() || t.compare(QLatin1String("none"), Qt::CaseInsensitive) == 0)
        return CanFrameInfo::None;
    const auto v = IntegerRule::toInt32(t);
    if (!v || *v < 0 || *v >= size)
        return std::nullopt;
    return *v;
}

QString positionError(bool receive, int byte, int size)
{
    // Each byte has its own entry after the first: byte 3 of a receive frame uses entry 355, and
    // with size 1440 the bound shown is 1439.
    const int first = receive ? kRecByteError : kSendByteError;
    return Lang::text(first + byte - 1) + QString::number(qint64(size) - 1)
           + Lang::text(receive ? kRecOrNone : kSendOrNone);
}

QString positionText(int position)
{
    return position == CanFrameInfo::None ? QStringLiteral("none") : QString::number(position);
}

bool positionInRange(int position, int size)
{
    return position == CanFrameInfo::None || (position >= 0 && position < size);
}

PositionFault positionsInRange(const QList<CanFrameInfo> &frames, bool receive, int size)
{
    PositionFault fault;
    for (int i = 0; i < frames.size(); ++i) {
        const CanFrameInfo &f = frames.at(i);
        // Only bytes below the frame's dimension are tested, never more than the eight stored; the
        // fault's frame is 0-based and its byte 1-based.
        for (int k = 0; k < f.dimension && k < 8; ++k) {
            if (positionInRange(f.position[k], size))
                continue;
            fault.frame = i;
            fault.byte = k + 1;
            fault.message = positionError(receive, k + 1, size);
            return fault;
        }
    }
    return fault;
}

PositionFault overlap(const QList<CanFrameInfo> &frames)
{
    PositionFault fault;
    // The users of each byte, keyed by position: a map of the whole area would follow a size
    // read from ParGen.xml.
    QHash<int, std::pair<int, int>> taken;
    for (int i = 0; i < frames.size(); ++i) {
        const CanFrameInfo &f = frames.at(i);
        for (int k = 0; k < f.dimension && k < 8; ++k) {
            const int p = f.position[k];
            if (p == CanFrameInfo::None)
                continue;
            const auto it = taken.constFind(p);
            if (it == taken.constEnd()) {
                // The first user of a position is kept, so each later one is reported against it.
                taken.insert(p, {i, k + 1});
                continue;
            }
            // Example: frame 0 maps byte 1 to 5 and frame 2 maps byte 4 to 5; the fault is frame
            // 2, byte 4, and the message names 5, frame 2's Cob-ID and byte 4, then frame 0's
            // Cob-ID and byte 1.
            fault.frame = i;
            fault.byte = k + 1;
            fault.message = Lang::text(kOverlap) + QString::number(p) + Lang::text(kOverlap + 1) + f.cobId
                            + Lang::text(kOverlap + 2) + QString::number(k + 1) + Lang::text(kOverlap + 3)
                            + frames.at(it->first).cobId + Lang::text(kOverlap + 4) + QString::number(it->second);
            return fault;
        }
    }
    return fault;
}

PositionFault infoCheck(const QList<CanFrameInfo> &frames, bool receive, int size)
{
    PositionFault fault = positionsInRange(frames, receive, size);
    // Overlap runs only for receive, and only when every position is in range.
    if (fault.ok() && receive)
        fault = overlap(frames);
    return fault;
}

QString checkRecFramesFile(const QString &path)
{
    const auto r = CanFrameFiles::readRecFrames(path);
    QString problem = fileProblem(r.file, path);
    // The ok() test also stops a result that fileProblem lets through but that is not ok; such a
    // file ends the check with no message.
    if (problem.isEmpty() && r.file.ok())
        problem = emptyCobId(r.rows, path);
    if (problem.isEmpty() && r.file.ok())
        problem = recFrames(r.rows).message;
    return problem;
}

QString checkSendFramesFile(const QString &path)
{
    const auto r = CanFrameFiles::readSendFrames(path);
    QString problem = fileProblem(r.file, path);
    if (problem.isEmpty() && r.file.ok())
        problem = emptyCobId(r.rows, path);
    if (problem.isEmpty() && r.file.ok())
        problem = sendFrames(r.rows).message;
    return problem;
}

Placement placeInfoFile(const TableCheckInput &input, bool receive)
{
    Placement out;
    // The frames file is read twice: loadInfo gives Cob-IDs, dimensions and positions, and the
    // plain read gives the mnemonics that name each row.
    const QString framesPath = beside(input.path, CanFrameFiles::framesSpec(receive).fileName);
    const CanInfoLoad loaded = CanFrameFiles::loadInfo(framesPath, input.path, receive);
    QList<QString> cobIds, names;
    if (receive) {
        for (const CanRecFrameRow &r : CanFrameFiles::readRecFrames(framesPath).rows)
            cobIds << r.cobId, names << r.mnemonic;
    } else {
        for (const CanSendFrameRow &r : CanFrameFiles::readSendFrames(framesPath).rows)
            cobIds << r.cobId, names << r.mnemonic;
    }
    // Rows past the first empty Cob-ID, or past the loaded frames, are left out.
    const int used = qMin(rowsInUse(cobIds), int(loaded.frames.size()));
    // Receive info maps into the out area and send info into the in area, the same choice areaSize
    // makes.
    const QString key = QString::fromLatin1(receive ? input.sizeKeys.out : input.sizeKeys.in);
    const int size = areaSize(input.type, receive, input.sizes);
    for (int n = 0; n < used; ++n) {
        const CanFrameInfo &frame = loaded.frames.at(n);
        PlacedRow row{key, size, QString(), n + 1, {}, -1, 0, names.value(n).trimmed()};
        // Example: dimension 3 with positions 4, none and 6 gives bytes 4 and 6; a frame with no
        // mapped byte adds no row.
        for (int b = 0; b < frame.dimension; ++b) {
            if (frame.position[size_t(b)] != CanFrameInfo::None)
                row.bytes.append(frame.position[size_t(b)]);
        }
        if (!row.bytes.isEmpty())
            out.rows.append(row);
    }
    return out;
}

// The receive and send file checks differ only in which frames file and size they use.
QString checkRecInfoFile(int converterType, const QString &path, const AreaSizes &profinet)
{
    return checkInfoFile(converterType, path, true, profinet);
}

QString checkSendInfoFile(int converterType, const QString &path, const AreaSizes &profinet)
{
    return checkInfoFile(converterType, path, false, profinet);
}

} // namespace CanFrameChecks
