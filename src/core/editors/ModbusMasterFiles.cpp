/*
 * Describes ModbusM_SetAccess.xml as a table registration: root, two sections and, for each
 * attribute, its kind, its rule when missing, its header entry and its default. Reading always
 * uses the full spec, Format_SNMP included, so every row holds every cell. Writing drops that
 * attribute from the sections (sections()) and from the rows (fileRows()) when the type has no
 * SNMP agent, and adds swVersion's version comment. The registration's check and placement
 * pointers lead to ModbusMasterChecks.
 */
#include "core/editors/ModbusMasterFiles.h"

#include "core/editors/ModbusMasterChecks.h"
#include "core/shell/IntegerRule.h"
#include "core/shell/LanguageTable.h"
#include "core/shell/VariantCatalogue.h"

using TableFile::Missing;

namespace {

using K = ColumnKind;

// Gives the registration a function of its own to point to for the file check.
QString checkFile(const TableCheckInput &in)
{
    return ModbusMasterChecks::checkFile(in);
}

// Placement: ModbusMasterChecks::placeFile.
Placement place(const TableCheckInput &in)
{
    return ModbusMasterChecks::placeFile(in);
}

// Header entries: the read table's from 256, the write table's from 266, and the columns
// added later with entries of their own.
const TableRegistration kSetAccess{
    "ModbusM_SetAccess.xml", "EtherNetIP_to_Modbus",
    {{"Modbus_Read",
      {{"Enable", K::Check, Missing::Default, 1849, -1, "Y"},
       {"Slave_ID", K::Integer, Missing::Required, 256},
       {"Type", K::Choice, Missing::Required, 257},
       {"Address", K::Integer, Missing::Required, 258},
       {"NPoint", K::Integer, Missing::Required, 259},
       {"PollTime", K::Integer, Missing::Required, 260},
       {"MaxError", K::Integer, Missing::Required, 261},
       {"Position", K::Choice, Missing::Required, 262},
       {"Bit", K::Choice, Missing::Required, 263},
       {"Swap", K::Check, Missing::No, 812},
       {"Swap_Word", K::Check, Missing::No, 951},
       {"Format_SNMP", K::Choice, Missing::Default, 907, -1, "Byte"},
       {"Mnemonic", K::Text, Missing::Required, 264}},
      ModbusMasterFiles::Rows, 253},
     {"Modbus_Write",
      {{"Enable", K::Check, Missing::Default, 1850, -1, "Y"},
       {"Slave_ID", K::Integer, Missing::Required, 266},
       {"Type", K::Choice, Missing::Required, 267},
       {"Address", K::Integer, Missing::Required, 268},
       {"NPoint", K::Integer, Missing::Required, 269},
       {"PollTime", K::Integer, Missing::Required, 270},
       {"OnChange", K::Check, Missing::Required, 271},
       {"MaxError", K::Integer, Missing::Required, 272},
       {"Position", K::Choice, Missing::Required, 273},
       {"Bit", K::Choice, Missing::Required, 274},
       {"Swap", K::Check, Missing::No, 813},
       {"Swap_Word", K::Check, Missing::No, 952},
       {"Format_SNMP", K::Choice, Missing::Default, 908, -1, "Byte"},
       {"Force_F16", K::Check, Missing::No, 1827},
       {"Mnemonic", K::Text, Missing::Required, 275}},
      ModbusMasterFiles::Rows, 254}},
    &ModbusMasterFiles::swVersion, &checkFile, Step::SetAccess, AreaSizes::Default,
    /*checkedWithoutStep: the OEM build without the step keeps the file*/ true, &place};

// Must equal the "Format_SNMP" attribute name in kSetAccess; sections() and visibleColumns() find
// the column by it.
const QString kFormatSnmp = QStringLiteral("Format_SNMP");

} // namespace

namespace ModbusMasterFiles {

QString fileName()
{
    return kSetAccess.name();
}

const TableRegistration &registration()
{
    return kSetAccess;
}

// Built once on first use; kSetAccess is its only entry.
const QList<const TableRegistration *> &registrations()
{
    static const QList<const TableRegistration *> list{&kSetAccess};
    return list;
}

const TableFileSpec &spec()
{
    // A copy of the full spec made once; read() and fromXml() parse every type's file with it.
    static const TableFileSpec s = kSetAccess.spec();
    return s;
}

QList<TableFile::Section> sections(int converterType)
{
    return sections(kSetAccess, hasFormatSnmp(converterType));
}

// Works on a copy; sections without the attribute stay unchanged.
QList<TableFile::Section> sections(const TableRegistration &registration, bool formatSnmp)
{
    QList<TableFile::Section> out = registration.spec().sections;
    if (!formatSnmp) {
        for (TableFile::Section &s : out)
            s.attributes.removeIf([](const TableFile::Attribute &a) { return a.name == kFormatSnmp; });
    }
    return out;
}

// Only the first two sections are used, read and then write. A cell is removed at the attribute's
// column index in the registration, so rows stay in step with the attributes sections() leaves. A
// row too short to hold that cell, or a section without the column (-1), is left as it is.
QList<TableFile::Rows> fileRows(const TableRegistration &registration, const Tables &tables, bool formatSnmp)
{
    QList<TableFile::Rows> out{tables.read, tables.write};
    if (formatSnmp)
        return out;
    for (int t = 0; t < 2; ++t) {
        const int cell = registration.sections.at(t).column(QLatin1StringView("Format_SNMP"));
        for (TableFile::Row &row : out[t]) {
            if (cell >= 0 && row.size() > cell)
                row.removeAt(cell);
        }
    }
    return out;
}

// Tables stay empty unless the file parsed; value() gives an empty list for an absent section.
ReadResult fromFile(TableFile::ReadResult file)
{
    ReadResult r;
    if (file.ok()) {
        r.tables.read = file.sections.value(0);
        r.tables.write = file.sections.value(1);
    }
    // Moved only after the sections were copied out of it above.
    r.file = std::move(file);
    return r;
}

bool hasFormatSnmp(int converterType)
{
    return VariantCatalogue::record(converterType).snmpAgent;
}

QString swVersion(int converterType)
{
    // The OEM build that keeps no editor step for the file writes no version comment.
    if (!VariantCatalogue::hasStep(converterType, Step::SetAccess))
        return {};
    return VariantCatalogue::record(converterType).firmwareVersion;
}

// Order of the pick list; knownType matches these without regard to letter case.
QStringList readTypes()
{
    return {QStringLiteral("Coil Status"), QStringLiteral("Input Status"), QStringLiteral("Holding Register"),
            QStringLiteral("Input Register")};
}

QStringList writeTypes()
{
    return {QStringLiteral("Coil Status"), QStringLiteral("Holding Register")};
}

QStringList formatItems()
{
    return {QStringLiteral("Byte"),
            QStringLiteral("Int 1 byte"),
            QStringLiteral("Int 2 bytes"),
            QStringLiteral("Int 4 bytes"),
            QStringLiteral("Octet String"),
            QStringLiteral("Float to Int 1 byte"),
            QStringLiteral("Float to Int 2 bytes"),
            QStringLiteral("Float to Int 4 bytes")};
}

// Example: 0 gives 512, 1439 stays 1439, 1440 gives 512.
int usableArea(qint32 value)
{
    return value >= 1 && value <= MaxArea ? value : DefaultArea;
}

// "Input Status" in the write table is not a bit type.
bool isBitType(const QString &type, bool writeTable)
{
    const QString t = type.trimmed().toUpper();
    return t == QLatin1String("COIL STATUS") || (!writeTable && t == QLatin1String("INPUT STATUS"));
}

qint64 lastByte(const GridRows::Row &row, bool writeTable)
{
    if (writeTable)
        return lastByte(row.value(WriteCell::Type), row.value(WriteCell::Position), row.value(WriteCell::NPoint),
                        row.value(WriteCell::Bit), true);
    return lastByte(row.value(ReadCell::Type), row.value(ReadCell::Position), row.value(ReadCell::NPoint),
                    row.value(ReadCell::Bit), false);
}

// Non-numbers count as 0. Coil example: Position 10, NPoint 16, bit 0 gives 10 + 15 / 8 = 11.
// Register example: Position 10, NPoint 4 gives 10 + 8 - 1 = 17.
qint64 lastByte(const QString &type, const QString &position, const QString &nPoint, const QString &bit, bool writeTable)
{
    auto number = [](const QString &text) { return IntegerRule::toInt64(text, 0); };
    if (isBitType(type, writeTable))
        return number(position) + (number(nPoint) + number(bit) - 1) / 8;
    return number(position) + 2 * number(nPoint) - 1;
}

// Headers of every column, Format SNMP included, so their indices match the cells.
QStringList headers(int table)
{
    QStringList out;
    for (const TableColumn &c : kSetAccess.sections.at(table).columns)
        out << Lang::text(c.header);
    return out;
}

QList<bool> visibleColumns(int table, bool formatShown)
{
    QList<bool> out;
    for (const TableColumn &c : kSetAccess.sections.at(table).columns)
        out << (formatShown || c.name() != kFormatSnmp);
    return out;
}

// Enable is cell 0 of both tables, so a new row starts enabled.
GridRows::Row blankRow(bool writeTable)
{
    GridRows::Row row = GridRows::emptyRow(writeTable ? int(WriteCell::Count) : int(ReadCell::Count));
    row[0] = QStringLiteral("Y");
    return row;
}

// A file with or without "Format_SNMP" reads alike; a missing one gives "Byte".
ReadResult read(const QString &path)
{
    return fromFile(TableFile::read(path, spec().sections));
}

ReadResult fromXml(const QByteArray &bytes)
{
    return fromFile(TableFile::fromXml(bytes, spec().sections));
}

QByteArray toXml(const Tables &tables, int converterType)
{
    return TableFile::toXml(spec().root, sections(converterType),
                            fileRows(kSetAccess, tables, hasFormatSnmp(converterType)), swVersion(converterType));
}

// `error` may be null.
bool write(const QString &path, const Tables &tables, int converterType, QString *error)
{
    return TableFile::write(path, spec().root, sections(converterType),
                            fileRows(kSetAccess, tables, hasFormatSnmp(converterType)), swVersion(converterType), error);
}

} // namespace ModbusMasterFiles
