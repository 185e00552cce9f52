/*
 * Builds the SNMP trap table section from SNMP_Trap.xml and records the counts and device
 * addresses of the two lists in the parameter blocks. build() asks the map type whether to read
 * the file at all. read() passes each list section to fillList, which packs the enabled rows into
 * consecutive 48-byte records through putRecord. The type's traits decide whether there is a write
 * list, whether the on-command flag and conversion codes are used, and whether the extended block
 * fields exist.
 */
#include "core/compiler/SnmpTrapTable.h"

#include "core/compiler/CompileContext.h"
#include "core/compiler/ImageBytes.h"
#include "core/editors/SnmpTrapFile.h"
#include "core/params/SnmpMapType.h"

namespace {

bool upperIs(const CompileTable::Row &row, QLatin1StringView attribute, QLatin1StringView value)
{
    // Only the attribute's text is upper-cased, so the value passed in must already be upper case.
    return row.text(attribute).toUpper() == value;
}

quint32 ipNumber(const CompileTable::Row &row)
{
    if (!row.has(QLatin1StringView("IP_Address")))
        return 0;
    return SnmpTrapTable::ipNumber(row.text(QLatin1StringView("IP_Address")));
}

void putRecord(QByteArray &bytes, int at, const CompileTable::Row &row, bool writeList, const SnmpTrapTraits &traits)
{
    quint8 flags = 0;
    if (upperIs(row, QLatin1StringView("Type"), QLatin1StringView("INT")))
        flags |= SnmpTrapTable::IntType;
    // Write-list records carry only the type, position, sizes, conversion and texts; their trigger
    // flags, time and IP address stay zero.
    if (!writeList) {
        if (upperIs(row, QLatin1StringView("On_Change"), QLatin1StringView("Y")))
            flags |= SnmpTrapTable::OnChange;
        if (traits.onCommandFlag && upperIs(row, QLatin1StringView("On_Command"), QLatin1StringView("Y")))
            flags |= SnmpTrapTable::OnCommand;
        if (upperIs(row, QLatin1StringView("On_Timer"), QLatin1StringView("Y")))
            flags |= SnmpTrapTable::OnTimer;
    }
    // A missing NumBits is 0; one that is not an integer is 1.
    qint32 numBits = row.has(QLatin1StringView("NumBits")) ? row.intOr(QLatin1StringView("NumBits"), 1) : 0;
    // Example: NumBits 2 on a non-INT row stores 16, while on an INT row it stays 2.
    if (!(flags & SnmpTrapTable::IntType))
        numBits = qint32(quint32(numBits) * 8u);
    ImageBytes::put16(bytes, at + 0, quint32(row.intOr(QLatin1StringView("Position"), 0)));
    ImageBytes::put16(bytes, at + 2, quint32(row.intOr(QLatin1StringView("Bit"), 0)));
    ImageBytes::put16(bytes, at + 4, quint32(numBits));
    if (traits.conversionCodes)
        ImageBytes::put8(bytes, at + 6, SnmpTrapTable::conversionCode(row.text(QLatin1StringView("Conversion"))));
    ImageBytes::put8(bytes, at + 7, flags);
    if (!writeList)
        ImageBytes::put32(bytes, at + 8, quint32(row.intOr(QLatin1StringView("Time"), 0)));
    ImageBytes::putText(bytes, at + 12, 16, row.text(QLatin1StringView("Community_Name")));
    ImageBytes::putText(bytes, at + 28, 16, row.text(QLatin1StringView("Description")));
    if (!writeList)
        ImageBytes::put32(bytes, at + 44, ipNumber(row));
}

int fillList(QByteArray &bytes, int base, const QList<CompileTable::Row> &rows, bool writeList,
             const SnmpTrapTraits &traits)
{
    int count = 0;
    for (const CompileTable::Row &row : rows) {
        // Enabled rows past the 256th are dropped. Disabled rows take no slot, so the record index
        // can differ from the row index.
        if (count == SnmpTrapTable::Records)
            break;
        if (!upperIs(row, QLatin1StringView("Enable"), QLatin1StringView("Y")))
            continue;
        putRecord(bytes, base + count * SnmpTrapTable::RecordSize, row, writeList, traits);
        ++count;
    }
    return count;
}

} // namespace

namespace SnmpTrapTable {

quint32 ipNumber(const QString &text)
{
    quint32 n = 0;
    for (int octet : SnmpTrapFile::ipOctets(text))
        n = (n << 8) | quint32(qMax(0, octet));
    return n;
}

quint8 conversionCode(const QString &text)
{
    // The code is the table position plus one, so "FLOAT" is 1 and "INT * 10" is 10; 0 means no
    // match.
    static const char *const codes[] = {"FLOAT",        "FLOAT * 10",   "FLOAT * 100", "FLOAT / 10", "FLOAT / 100",
                                        "FLOAT * 1000", "FLOAT / 1000", "INT * 1000",  "INT * 100",  "INT * 10"};
    const QString key = text.trimmed().toUpper();
    for (int i = 0; i < int(std::size(codes)); ++i) {
        if (key == QLatin1String(codes[i]))
            return quint8(i + 1);
    }
    return 0;
}

bool read(const QString &projectFolder, const SnmpTrapTraits &traits, Image &image, QString *error)
{
    const CompileTable file = CompileTable::read(projectFolder, SnmpTrapFile::fileName());
    if (file.unreadable()) {
        if (error)
            *error = file.error();
        return false;
    }
    // The read list always starts at offset 0, and the write list, when the type has one, at
    // 12288.
    image.readCount = fillList(image.bytes, 0, file.section(QStringLiteral("SNMP_Trap_Read")), false, traits);
    if (traits.writeList)
        image.writeCount = fillList(image.bytes, WriteListOffset, file.section(QStringLiteral("SNMP_Trap_Write")), true,
                                    traits);
    return true;
}

bool build(CompileContext &context, QString *error)
{
    const SnmpTrapTraits traits = SnmpTrapFile::traits(context.type());
    Image image;
    // Only map type 1 reads the file; for any other, the image stays all zero.
    const bool reads = SnmpMapType::of(context.type(), context.parGen().keys()) == 1;
    if (reads && !read(context.projectFolder(), traits, image, error))
        return false;

    ParamBlock &base = context.block(BlockId::Base);
    // These words are written whether or not the file was read, so without it the counts and
    // addresses are 0.
    base.put32(416, quint32(image.readCount));
    base.put32(420, quint32(image.writeCount));
    base.put32(424, reads ? traits.readAddress : 0u);
    base.put32(428, reads ? traits.writeAddress : 0u);
    if (traits.extendedFields) {
        ParamBlock &extended = context.block(BlockId::Extended);
        extended.put32(1436, quint32(image.readCount));
        extended.put32(1440, quint32(image.writeCount));
        extended.put32(1444, reads ? traits.extendedReadAddress : 0u);
        extended.put32(1448, reads ? traits.extendedWriteAddress : 0u);
    }
    // The section is set even when nothing was read, as a 24576-byte all-zero image.
    context.setSection(BankSection::SnmpTrapTable, image.bytes);
    return true;
}

} // namespace SnmpTrapTable
