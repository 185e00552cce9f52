/*
 * Builds the CANopen table image: a 57344-byte buffer of 1792 empty 32-byte records, split into
 * six tables of fixed capacity. `read` parses three files in order: SDO server (read, then write
 * section), SDO client (read, then write) and PDO (receive, then transmit). Each row becomes one
 * record that `append` places at its table's next free slot, advancing that table's count. Table t
 * begins after the full capacity of every earlier table, whether or not those tables are full.
 */
#include "core/compiler/CanopenTableImage.h"

#include "core/compiler/CompileTable.h"
#include "core/compiler/ImageBytes.h"
#include "core/editors/CanopenFiles.h"

namespace {

// The capacities are listed in `Table` order and total 1792 records, which is 57344 bytes.
constexpr int kCapacity[CanopenTableImage::TableCount] = {512, 512, 256, 256, 128, 128};

const QLatin1StringView kAddress[8] = {QLatin1StringView("Address_B1"), QLatin1StringView("Address_B2"), QLatin1StringView("Address_B3"),
                             QLatin1StringView("Address_B4"), QLatin1StringView("Address_B5"), QLatin1StringView("Address_B6"),
                             QLatin1StringView("Address_B7"), QLatin1StringView("Address_B8")};

} // namespace

int CanopenTableImage::capacity(Table table)
{
    return kCapacity[table];
}

int CanopenTableImage::offset(Table table)
{
    int offset = 0;
    // For example, `SdoClientRead` starts at (512+512)*32 = 32768, and `TransmitPdo` starts at
    // 1664*32 = 53248.
    for (int t = 0; t < table; ++t)
        offset += kCapacity[t] * RecordSize;
    return offset;
}

QByteArray CanopenTableImage::emptyRecord()
{
    QByteArray r(RecordSize, '\0');
    // Bytes 12..27 are the eight 16-bit address slots, so an empty record reads 0xFFFF in each
    // slot.
    std::fill(r.data() + 12, r.data() + 28, char(0xFF));
    return r;
}

CanopenTableImage::CanopenTableImage()
{
    reset();
}

void CanopenTableImage::reset()
{
    m_image = emptyRecord().repeated(ImageSize / RecordSize);
    for (int &c : m_counts)
        c = 0;
}

QByteArray CanopenTableImage::record(Table table, int index) const
{
    Q_ASSERT(index >= 0 && index < capacity(table));
    // Returns a copy of the record; the index must lie within the table's capacity, not just its
    // count.
    return m_image.mid(offset(table) + index * RecordSize, RecordSize);
}

void CanopenTableImage::append(Table table, const QByteArray &record)
{
    Q_ASSERT(record.size() == RecordSize && m_counts[table] < capacity(table));
    // The size and free-slot rule is checked only by `Q_ASSERT`, so callers stop at the capacity
    // before calling.
    std::copy(record.cbegin(), record.cend(), m_image.data() + offset(table) + m_counts[table] * RecordSize);
    ++m_counts[table];
}

bool CanopenTableImage::readSdo(const CompileTable &file, const QString &section, Table table, bool client,
                                QString *error)
{
    // Write tables get mode 1 and read tables get mode 0.
    const bool write = table == SdoServerWrite || table == SdoClientWrite;
    const QList<CompileTable::Row> rows = file.section(section);
    for (const CompileTable::Row &row : rows) {
        if (m_counts[table] >= capacity(table))
            break; // rows beyond the table's capacity are ignored
        QByteArray r(RecordSize, '\0');
        qint32 deviceId = 0, index = 0, subIndex = 0, nByte = 0, pollTime = 0;
        // Device_ID and Poll_Time are required only for client rows. The order of these checks
        // decides which missing attribute is reported first.
        if (client && !row.required(QLatin1StringView("Device_ID"), deviceId, error))
            return false;
        if (!row.required(QLatin1StringView("Index"), index, error)
            || !row.required(QLatin1StringView("SubIndex"), subIndex, error)
            || !row.required(QLatin1StringView("NByte"), nByte, error))
            return false;
        if (client && !row.required(QLatin1StringView("Poll_Time"), pollTime, error))
            return false;
        // The slot of byte 2 is used from two bytes on, those of bytes 3 and 4 from four on.
        const int usedSlots = nByte >= 4 ? 4 : nByte >= 2 ? 2 : 1;
        for (int k = 0; k < usedSlots; ++k) {
            qint32 address = 0;
            if (!row.required(kAddress[k], address, error))
                return false;
            ImageBytes::put16(r, 20 + 2 * k, quint32(address));
        }
        ImageBytes::put16(r, 4, quint32(index));
        ImageBytes::put8(r, 6, quint32(subIndex));
        if (client) {
            ImageBytes::put8(r, 7, quint32(deviceId));
            ImageBytes::put32(r, 8, quint32(pollTime));
        }
        ImageBytes::put8(r, 28, quint32(nByte));
        quint32 mode = write ? 1 : 0;
        // Mode 3 applies only to client write rows with On_Change; server rows ignore it.
        if (client && write && row.yes(QLatin1StringView("On_Change")))
            mode = 3;
        ImageBytes::put8(r, 29, mode);
        append(table, r);
    }
    return true;
}

bool CanopenTableImage::readPdo(const CompileTable &file, const QString &section, Table table, QString *error)
{
    const bool transmit = table == TransmitPdo;
    const QList<CompileTable::Row> rows = file.section(section);
    for (const CompileTable::Row &row : rows) {
        if (m_counts[table] >= capacity(table))
            break;
        QByteArray r(RecordSize, '\0');
        qint64 cobId = 0;
        qint32 time = 0, dimension = 0;
        if (!row.required64(QLatin1StringView("COB-ID"), cobId, error))
            return false;
        if (!row.required(QLatin1StringView("Dimension"), dimension, error))
            return false;
        // The dimension is clamped to 1..8 for the address slots, but byte 28 stores the raw
        // value.
        const int usedSlots = qBound(1, dimension, 8);
        for (int k = 0; k < usedSlots; ++k) {
            qint32 address = 0;
            if (!row.required(kAddress[k], address, error))
                return false;
            ImageBytes::put16(r, 12 + 2 * k, quint32(address));
        }
        if (!row.required(transmit ? QLatin1StringView("Send_Time") : QLatin1StringView("TimeOut"), time, error))
            return false;

        quint32 mode = 0;
        // Byte 8 holds the time, except for SYNC transmit PDOs, which store the SYNC count.
        quint32 atEight = quint32(time);
        if (transmit) {
            // Transmit records get mode 3 with On_Change and 1 without; EnableSync sets 9 whatever
            // On_Change says. ADD_ID then adds 4 to any mode, so a SYNC transmit with ADD_ID gives
            // 13 and a receive with ADD_ID gives 4.
            mode = row.yes(QLatin1StringView("On_Change")) ? 3 : 1;
            if (row.yes(QLatin1StringView("EnableSync"))) {
                mode = 9;
                // Older files have no count (0); one that is there must be a number.
                qint32 numSync = 0;
                if (row.has(QLatin1StringView("NumSync")) && !row.required(QLatin1StringView("NumSync"), numSync, error))
                    return false;
                atEight = quint32(numSync);
            }
        }
        if (row.yes(QLatin1StringView("ADD_ID")))
            mode += 4;

        // Only the low 32 bits of the 64-bit COB-ID are kept.
        ImageBytes::put32(r, 0, quint32(quint64(cobId) & 0xFFFFFFFFu));
        ImageBytes::put32(r, 8, atEight);
        ImageBytes::put8(r, 28, quint32(dimension));
        ImageBytes::put8(r, 29, mode);
        append(table, r);
    }
    return true;
}

bool CanopenTableImage::read(const QString &projectFolder, QString *error)
{
    // The compile reads only the attributes its records use, through a streaming parse: a
    // full set of tables is a few hundred kilobytes and is read on every compile.
    const TableFileSpec &serverSpec = CanopenFiles::sdoServerSpec();
    const CompileTable server = CompileTable::read(projectFolder, serverSpec.fileName);
    // A file that cannot be parsed stops the read before any of its rows, while tables from
    // earlier files keep their records. `error` must point to a string here.
    if (server.unreadable()) {
        *error = server.error();
        return false;
    }
    // Section 0 feeds the read table and section 1 the write table.
    if (!readSdo(server, serverSpec.sections.at(0).element, SdoServerRead, false, error)
        || !readSdo(server, serverSpec.sections.at(1).element, SdoServerWrite, false, error))
        return false;

    const TableFileSpec &clientSpec = CanopenFiles::sdoClientSpec();
    const CompileTable client = CompileTable::read(projectFolder, clientSpec.fileName);
    if (client.unreadable()) {
        *error = client.error();
        return false;
    }
    if (!readSdo(client, clientSpec.sections.at(0).element, SdoClientRead, true, error)
        || !readSdo(client, clientSpec.sections.at(1).element, SdoClientWrite, true, error))
        return false;

    const TableFileSpec &pdoSpec = CanopenFiles::pdoSpec();
    const CompileTable pdo = CompileTable::read(projectFolder, pdoSpec.fileName);
    if (pdo.unreadable()) {
        *error = pdo.error();
        return false;
    }
    // Section 0 holds the receive PDOs and section 1 the transmit PDOs.
    return readPdo(pdo, pdoSpec.sections.at(0).element, ReceivePdo, error)
        && readPdo(pdo, pdoSpec.sections.at(1).element, TransmitPdo, error);
}
