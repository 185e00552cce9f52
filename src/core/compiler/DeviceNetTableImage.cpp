/*
 * Builds the DeviceNet master's table image from the project's network and offsets files. read()
 * resets the image and writes one node record per network row, summing the start positions as it
 * goes. It then loads the offsets, checks them against the PROFINET area sizes and appends the map
 * entries. The counts it leaves behind are read through nodeCount, inputCount and outputCount. A
 * failure returns false with a message and leaves the image partly filled until the next reset.
 */
#include "core/compiler/DeviceNetTableImage.h"

#include "core/compiler/CompileTable.h"
#include "core/compiler/ImageBytes.h"
#include "core/editors/DeviceNetChecks.h"
#include "core/editors/DeviceNetFiles.h"

namespace {

// A reset flag: the attribute, trimmed and in upper case, is "Y"; a missing one is not.
bool flag(const CompileTable::Row &row, QLatin1StringView attribute)
{
    // Surrounding spaces and case are ignored, so " y " also sets the flag.
    return row.text(attribute).trimmed().toUpper() == QLatin1String("Y");
}

} // namespace

DeviceNetTableImage::DeviceNetTableImage()
{
    // Resetting here means a fresh object's bytes() already has the full layout, with every map
    // entry unused.
    reset();
}

void DeviceNetTableImage::reset()
{
    // The node table and the gap after it (the first 2048 bytes) are zero. Every byte from the
    // input map to the end is 0xFF, so an entry that is never written reads as 0xFFFF, 0xFFFF.
    m_image = QByteArray(InputMapOffset, '\0') + QByteArray(ImageSize - InputMapOffset, char(0xFF));
    m_nodes = 0;
    m_entries[0] = m_entries[1] = 0;
}

void DeviceNetTableImage::appendEntry(int map, quint32 key, quint32 offset)
{
    // Entry n of a map lies at the map's base plus 4n; for example, input entry n = 2 sits at 2048
    // + 8 = 2056. The count is not checked here, so the caller must keep it within the 1536
    // entries a map holds.
    const int at = (map == 0 ? InputMapOffset : OutputMapOffset) + m_entries[map] * EntrySize;
    ImageBytes::put16(m_image, at, key);
    ImageBytes::put16(m_image, at + 2, offset);
    ++m_entries[map];
}

bool DeviceNetTableImage::read(const QString &projectFolder, int sizeIn, int sizeOut, QString *error)
{
    // Starting from a reset image keeps a second read from carrying over the records or entries of
    // an earlier one.
    reset();
    const CompileTable net = CompileTable::read(projectFolder, DeviceNetFiles::netFileName());
    if (net.unreadable()) {
        if (error)
            *error = net.error();
        return false;
    }

    QList<TSlave_DN> slaves;
    quint32 startIn = 0;
    quint32 startOut = 0;
    const QList<CompileTable::Row> rows = net.rootRows();
    // Rows beyond the 64th are ignored without a message.
    for (int r = 0; r < rows.size() && r < NodeRecords; ++r) {
        const CompileTable::Row &row = rows.at(r);
        qint32 id = 0, nbIn = 0, nbOut = 0;
        if (!row.required(QLatin1StringView("ID"), id, error) || !row.required(QLatin1StringView("NB_IN"), nbIn, error)
            || !row.required(QLatin1StringView("NB_OUT"), nbOut, error))
            return false;
        const QString range = DeviceNetChecks::networkRow(r + 1, id, nbIn, nbOut);
        if (!range.isEmpty()) {
            if (error)
                *error = DeviceNetFiles::netFileName() + QStringLiteral(": ") + range;
            return false;
        }
        // The start positions are 16-bit fields of the device.
        const QString start = DeviceNetChecks::startPosition(r + 1, startIn, startOut);
        if (!start.isEmpty()) {
            if (error)
                *error = start;
            return false;
        }
        // Record r starts at 16r; for example, the third row (r = 2) starts at byte 32.
        const int at = r * NodeRecordSize;
        ImageBytes::put8(m_image, at, quint32(id));
        ImageBytes::put16(m_image, at + 4, quint32(nbIn));
        ImageBytes::put16(m_image, at + 6, quint32(nbOut));
        quint32 flags = 0;
        if (flag(row, QLatin1StringView("Reset_DeviceNet")))
            flags |= 0x0001;
        if (flag(row, QLatin1StringView("Reset_PROFINET")))
            flags |= 0x0002;
        ImageBytes::put16(m_image, at + 10, flags);
        // Start positions are running sums: slaves with 10 and 6 input bytes start at 0 and 10,
        // and the next one starts at 16.
        ImageBytes::put16(m_image, at + 12, startIn);
        ImageBytes::put16(m_image, at + 14, startOut);
        startIn += quint32(nbIn);
        startOut += quint32(nbOut);

        // This parallel list carries each ID and its sizes to applyOffsets, which fills the byte
        // lists that the map entries are built from.
        TSlave_DN slave;
        slave.ID = quint8(id);
        slave.ByteIN = quint16(nbIn);
        slave.ByteOUT = quint16(nbOut);
        slaves.append(slave);
        ++m_nodes;
    }

    const DNetOffsetRead offsets = DeviceNetFiles::readOffsets(projectFolder + QLatin1Char('/')
                                                               + DeviceNetFiles::offsetFileName());
    if (offsets.status == TableFile::Status::Unreadable) {
        if (error)
            *error = QStringLiteral("The file %1 cannot be read: %2").arg(DeviceNetFiles::offsetFileName(), offsets.error);
        return false;
    }
    // The offsets file must describe the nodes just read before its values are applied.
    const QString elements = DeviceNetChecks::nodeElements(offsets.nodes, m_nodes);
    if (!elements.isEmpty()) {
        if (error)
            *error = elements;
        return false;
    }
    DeviceNetFiles::applyOffsets(slaves, offsets.nodes);
    const DeviceNetChecks::OffsetFault fault = DeviceNetChecks::mapLimits(slaves, sizeIn, sizeOut);
    if (!fault.ok()) {
        if (error)
            *error = DeviceNetFiles::offsetFileName() + QStringLiteral(": ") + fault.message;
        return false;
    }

    // Node by node, byte by byte: the entries of one slave are contiguous and in byte order.
    for (const TSlave_DN &s : std::as_const(slaves)) {
        for (int map = 0; map < 2; ++map) {
            const QStringList &list = map == 0 ? s.SL_ByteIN : s.SL_ByteOUT;
            for (int k = 0; k < list.size(); ++k) {
                // A byte whose offset is negative gets no entry, so the map stays gapless. The key
                // is MAC ID × 1024 + byte number; for example, ID 5, byte 3 gives 5123.
                const int p = DeviceNetChecks::mappedOffset(list.at(k));
                if (p >= 0)
                    appendEntry(map, quint32(s.ID) * 1024u + quint32(k), quint32(p));
            }
        }
    }
    return true;
}
