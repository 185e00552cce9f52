/*
 * Builds a project's process image. It gathers each table's placement, sizes the two PROFINET
 * areas, splits placed rows into entries of consecutive bytes, and then finds the bytes that
 * several entries claim. build first checks that the type has a map and that the GSDML sizes can
 * be gathered. It then collects the placements: the ParGen.xml blocks first, then each table file
 * through its registration or, failing that, through the pending list. Area sizes come from the
 * placements before the GSDML values, and findOverlaps runs last because it needs every area and
 * entry in place.
 */
#include "core/project/ProcessImage.h"

#include <QFileInfo>
#include <QHash>
#include <QMap>

#include "core/descriptors/GsdmlSizes.h"
#include "core/editors/CanFrameChecks.h"
#include "core/editors/TableRegistry.h"
#include "core/params/ParGenAreaBlocks.h"
#include "core/params/ParGenFile.h"
#include "core/params/ParGenKeys.h"
#include "core/params/SnmpMapType.h"
#include "core/project/MBusProject.h"
#include "core/project/ProjectAreaSizes.h"
#include "core/project/ProjectParGen.h"
#include "core/shell/VariantCatalogue.h"

namespace {

// Serves as the file name of the general parameters' placement and, in build, tells that placement
// apart from the table files when the areas are sized.
const QString kParGen = QStringLiteral("ParGen.xml");

// The placements of files that have no registration: the file and its declaration.
struct PendingPlacement {
    // Compared with the variant's table file names regardless of case.
    const char *file;
    // Called with the same input a registered placement would receive.
    Placement (*place)(const TableCheckInput &input);
};

// One shared placement serves both CAN info files; the flag is true for the receive file and false
// for the send file.
Placement recInfo(const TableCheckInput &in) { return CanFrameChecks::placeInfoFile(in, true); }
Placement sendInfo(const TableCheckInput &in) { return CanFrameChecks::placeInfoFile(in, false); }
// The M-Bus network is a tree of nodes and variables: its project model places it.
Placement mbusNetwork(const TableCheckInput &in)
{
    // Only the type and the folder taken from the file's path reach the M-Bus model, which reads
    // its own settings; the input's area sizes are not passed on.
    return MBusProject::placement(in.type, QFileInfo(in.path).absolutePath());
}

const PendingPlacement kPending[] = {
    {"CAN_Rec_Info.xml", &recInfo},
    {"CAN_Send_Info.xml", &sendInfo},
    {"M_Bus.xml", &mbusNetwork},
};

// A placed row's runs of consecutive ascending bytes.
QList<QList<int>> runs(const QList<int> &bytes)
{
    // For example, bytes 4, 5, 6, 9, 10 give the runs {4,5,6} and {9,10}. A byte that is not
    // exactly one past the previous byte opens a new run, so a repeated or descending byte also
    // starts a run.
    QList<QList<int>> out;
    for (int b : bytes) {
        if (out.isEmpty() || out.last().last() + 1 != b)
            out.append(QList<int>{});
        out.last().append(b);
    }
    return out;
}

// The bits of byte `index` of the entry that it claims.
quint8 claimMask(const ImageEntry &e, int index)
{
    // Whole-byte entries claim all eight bits. Otherwise bits count across the entry's bytes from
    // its first byte: with firstBit 6 and bitCount 4, index 0 gets bits 6 and 7 (0xC0) and index 1
    // gets bits 0 and 1 (0x03).
    if (e.firstBit < 0)
        return 0xFF;
    quint8 mask = 0;
    for (int bit = 0; bit < 8; ++bit) {
        const int n = index * 8 + bit;
        if (n >= e.firstBit && n < e.firstBit + e.bitCount)
            mask |= quint8(1u << bit);
    }
    return mask;
}

// Two claims on one byte meet: their bits overlap, they come from different rows, and they
// are not alternatives of one file that hold the area in turn.
bool meet(const ImageEntry &a, quint8 maskA, const ImageEntry &b, quint8 maskB)
{
    // Without a shared bit there is no meeting, so two BOOLs in different bits of one byte never
    // meet.
    if (!(maskA & maskB))
        return false;
    // Two runs of the same row are never counted against each other.
    if (a.file == b.file && a.section == b.section && a.row == b.row)
        return false;
    // Different overlays of one file take the area in turn. An entry with overlay -1 meets
    // everything of its file, and entries of different files always meet.
    return !(a.file == b.file && a.overlay >= 0 && b.overlay >= 0 && a.overlay != b.overlay);
}

// One entry's claim on one byte: the entry's index and the bits it takes there.
struct Claim {
    int entry;
    quint8 mask;
};

// Records one overlap for each byte where at least one pair of claims meets, listing every entry
// of a meeting pair in ascending index order. In the PLC's input area two writers collide; in its
// output area the rows share what they read.
void findOverlaps(ProcessImage &image)
{
    // The claims on each byte of each area, in entry order.
    QHash<QString, QMap<int, QList<Claim>>> claims;
    // k indexes the entry's own bytes, which is the index claimMask expects.
    for (int i = 0; i < image.entries.size(); ++i) {
        const ImageEntry &e = image.entries.at(i);
        for (int k = 0; k < e.bytes.size(); ++k)
            claims[e.key][e.bytes.at(k)].append({i, claimMask(e, k)});
    }
    // Claims are checked area by area. QMap keeps the bytes ascending, so each area's overlaps
    // come out in byte order, which the export's merging into ranges depends on.
    for (const ImageArea &area : std::as_const(image.areas)) {
        const auto &bytes = claims.value(area.key);
        for (auto it = bytes.cbegin(); it != bytes.cend(); ++it) {
            const QList<Claim> &list = it.value();
            // A byte with a single claim cannot overlap.
            if (list.size() < 2)
                continue;
            QList<int> involved;
            for (int a = 0; a < list.size(); ++a) {
                for (int b = a + 1; b < list.size(); ++b) {
                    if (!meet(image.entries.at(list.at(a).entry), list.at(a).mask, image.entries.at(list.at(b).entry),
                              list.at(b).mask))
                        continue;
                    // Only entries that belong to at least one meeting pair are listed; a third
                    // claim that meets neither entry stays out.
                    for (int e : {list.at(a).entry, list.at(b).entry}) {
                        if (!involved.contains(e))
                            involved.append(e);
                    }
                }
            }
            if (involved.isEmpty())
                continue;
            std::sort(involved.begin(), involved.end());
            ImageOverlap overlap{area.key, it.key(), involved};
            (area.direction == AreaDirection::Input ? image.collisions : image.shared).append(overlap);
        }
    }
}

// Formats "file, section, row N" and drops the section part when the section is empty, for example
// "M_Bus.xml, Node 2, row 3".
QString rowWhere(const QString &file, const QString &section, int row)
{
    QString text = file;
    if (!section.isEmpty())
        text += QStringLiteral(", ") + section;
    return text + QStringLiteral(", row ") + QString::number(row);
}

} // namespace

// A declared type wins. A Sized entry is named by its byte count, so three bytes give ARRAY [0..2]
// OF BYTE.
QString ImageEntry::typeName() const
{
    switch (type) {
    case PlacedType::Bool: return QStringLiteral("BOOL");
    case PlacedType::Int: return QStringLiteral("INT");
    case PlacedType::DInt: return QStringLiteral("DINT");
    case PlacedType::Real: return QStringLiteral("REAL");
    case PlacedType::Sized: break;
    }
    switch (bytes.size()) {
    case 1: return QStringLiteral("BYTE");
    case 2: return QStringLiteral("WORD");
    case 4: return QStringLiteral("DWORD");
    default: return QStringLiteral("ARRAY [0..%1] OF BYTE").arg(bytes.size() - 1);
    }
}

QString ImageEntry::where() const
{
    return rowWhere(file, section, row);
}

QString ImageSkip::where() const
{
    return rowWhere(file, section, row);
}

bool ProcessImage::hasMap(int type)
{
    // A type outside the catalogue has no map either, just like any SNMP agent type.
    return VariantCatalogue::isValidType(type) && !VariantCatalogue::record(type).snmpAgent;
}

const ImageArea *ProcessImage::area(const QString &key) const
{
    // Returns the first area with the key, or null when there is none.
    for (const ImageArea &a : areas) {
        if (a.key == key)
            return &a;
    }
    return nullptr;
}

int ProcessImage::entryAt(const QString &key, int byte) const
{
    // Scans linearly in entry order. The first entry whose first..last span holds the byte wins,
    // so when entries overlap the later claimants are never returned.
    for (int i = 0; i < entries.size(); ++i) {
        const ImageEntry &e = entries.at(i);
        if (e.key == key && byte >= e.first() && byte <= e.last())
            return i;
    }
    return -1;
}

bool ProcessImage::collides(const QString &key, int byte) const
{
    // Only the input area's overlaps are searched; shared output bytes are not collisions.
    for (const ImageOverlap &c : collisions) {
        if (c.key == key && c.byte == byte)
            return true;
    }
    return false;
}

ProcessImage ProcessImage::build(int type, const QString &projectFolder)
{
    ProcessImage image;
    // Checked before anything is read, so a type without a PROFINET side gives ok false with no
    // areas and no entries.
    if (!hasMap(type)) {
        image.ok = false;
        image.error = QStringLiteral("Converter type %1 has no PROFINET side: it has no process image").arg(type);
        return image;
    }
    GsdmlSizes sizes;
    // The GSDML sizes supply the area keys and default sizes; when they cannot be gathered, the
    // build ends with their message.
    if (const DescriptorResult r = GsdmlSizes::gather(type, projectFolder, &sizes); !r.ok) {
        image.ok = false;
        image.error = r.message;
        return image;
    }

    // The placements in step order: the general parameters' blocks, then each table file.
    const ParGenKeys keys = ParGenKeys::read(ParGenFile::path(projectFolder));
    // Pairs of file name and placement; the file name becomes the file of every entry made from
    // that placement.
    QList<QPair<QString, Placement>> placements;
    // The general parameters' blocks receive the project's Modbus and CAN poll counts, because the
    // blocks they place depend on them.
    placements.append({kParGen, ParGenAreaBlocks::place(type, keys, ProjectParGen::numModbusPolls(type, projectFolder),
                                                        ProjectParGen::numCanPolls(type, projectFolder))});
    for (const QString &file : VariantCatalogue::tableFiles(type)) {
        const TableRegistration *r = TableRegistry::find(file);
        TableCheckInput input;
        input.type = type;
        input.path = projectFolder + QLatin1Char('/') + file;
        // A registration may choose the default its area sizes fall back to; unregistered files
        // take AreaSizes::Default.
        input.sizes = ProjectAreaSizes::fromKeys(keys, r ? r->areaSizeDefault : AreaSizes::Default);
        input.modbusAreas = ProjectAreaSizes::modbusMaster(type, keys);
        input.sizeKeys = ProjectAreaSizes::profinetKeys();
        input.modbusKeys = ProjectAreaSizes::modbusMasterKeys(type);
        input.snmpMapType = SnmpMapType::of(type, keys);
        // A registered placement takes precedence; the pending list is searched only for files
        // that have none.
        if (r && r->placement) {
            placements.append({r->name(), r->placement(input)});
            continue;
        }
        // A file that matches no pending entry adds no placement and so no entries.
        for (const PendingPlacement &p : kPending) {
            if (file.compare(QLatin1StringView(p.file), Qt::CaseInsensitive) == 0)
                placements.append({QString::fromLatin1(p.file), p.place(input)});
        }
    }

    // The areas: the PLC's input first; sized as the table checks take them (the first
    // placement naming the key), else as the GSDML file declares them.
    image.areas = {{sizes.inputKey, AreaDirection::Input, sizes.input}, {sizes.outputKey, AreaDirection::Output, sizes.output}};
    QHash<QString, bool> sized;
    // Pass 0 takes the table files and pass 1 the general parameters, so a table's size for a key
    // beats ParGen.xml's, and the first row naming a key sizes it once.
    for (int pass = 0; pass < 2; ++pass) {
        for (const auto &[file, placement] : std::as_const(placements)) {
            if ((file == kParGen) != (pass == 1))
                continue;
            for (const PlacedRow &row : placement.rows) {
                for (ImageArea &a : image.areas) {
                    if (a.key == row.areaKey && !sized.value(a.key)) {
                        a.size = row.areaSize;
                        sized.insert(a.key, true);
                    }
                }
                // An appended area gets this row's size but is not marked as sized, so the next
                // row naming the key sets its size again and marks it.
                if (!image.area(row.areaKey)) // a key the GSDML file does not name: the PLC's output
                    image.areas.append({row.areaKey, AreaDirection::Output, row.areaSize});
            }
        }
    }

    // Entries and skipped rows follow the placement order, so ParGen.xml's blocks come first, then
    // the table files in the variant's order.
    for (const auto &[file, placement] : std::as_const(placements)) {
        for (const SkippedRow &s : placement.skipped)
            image.skipped.append({file, s.section, s.row, s.reason});
        for (const PlacedRow &row : placement.rows) {
            // The sizing passes gave every row key an area, so area is never null here.
            const ImageArea *area = image.area(row.areaKey);
            const QList<QList<int>> parts = runs(row.bytes);
            for (const QList<int> &part : parts) {
                ImageEntry e;
                e.file = file;
                e.section = row.section;
                e.row = row.row;
                e.key = row.areaKey;
                e.direction = area->direction;
                e.bytes = part;
                // Bit positions and the declared type hold only while the row stays in one run; a
                // row split into several runs becomes whole-byte Sized entries.
                e.firstBit = parts.size() == 1 ? row.firstBit : -1;
                e.bitCount = parts.size() == 1 ? row.bitCount : 0;
                // A row without a name is named by where it sits.
                e.name = row.name.isEmpty() ? rowWhere(file, row.section, row.row) : row.name;
                e.type = parts.size() == 1 ? row.type : PlacedType::Sized;
                e.overlay = row.overlay;
                // An entry whose last byte is at or beyond the area's size is flagged but still
                // kept; for a 64-byte area, byte 64 is already past it.
                if (e.last() >= area->size)
                    image.pastArea.append(int(image.entries.size()));
                image.entries.append(e);
            }
        }
    }
    findOverlaps(image);
    return image;
}
