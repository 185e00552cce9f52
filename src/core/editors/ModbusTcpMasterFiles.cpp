/*
 * Registers the Modbus TCP master access-table file and routes its reading, writing and checking
 * through the serial master's shared helpers. kSetAccess describes both sections: each attribute's
 * kind, missing-value rule and header entry, plus the row limit and the hooks the registration
 * calls. spec() holds the full shape that files of every type are read with. sections() drops
 * Format_SNMP for a type without it, and only write and toXml use it. read and fromXml parse
 * against the full spec and convert with ModbusMasterFiles::fromFile. The data check and the area
 * placement are forwarded to ModbusTcpMasterChecks.
 */
#include "core/editors/ModbusTcpMasterFiles.h"

#include "core/editors/ModbusTcpMasterChecks.h"
#include "core/shell/VariantCatalogue.h"

using TableFile::Missing;

namespace {

using K = ColumnKind;

// Adapter with the registration's callback signature, so kSetAccess can hold its address while the
// check itself lives in ModbusTcpMasterChecks.
QString checkFile(const TableCheckInput &in)
{
    return ModbusTcpMasterChecks::checkFile(in);
}

// Same kind of adapter for the placement hook passed last in kSetAccess.
Placement place(const TableCheckInput &in)
{
    return ModbusTcpMasterChecks::placeFile(in);
}

// Header entries: the window's own from 663 (read) and 675 (write), and those the serial
// master's window shares for the columns it has too.
const TableRegistration kSetAccess{
    "ModbusTCPM_SetAccess.xml", "PROFINET_Master_to_Modbus_TCP_Master",
    {{"Modbus_Read",
      {{"IP_Address", K::Text, Missing::Required, 663},
       {"Port", K::Integer, Missing::Required, 664},
       {"Slave_ID", K::Integer, Missing::Required, 665},
       {"Type", K::Choice, Missing::Required, 666},
       {"Address", K::Integer, Missing::Required, 667},
       {"NPoint", K::Integer, Missing::Required, 668},
       {"PollTime", K::Integer, Missing::Required, 669},
       {"MaxError", K::Integer, Missing::Required, 670},
       {"Position", K::Choice, Missing::Required, 671},
       {"Bit", K::Choice, Missing::Required, 672},
       {"Swap", K::Check, Missing::No, 812},
       {"Swap_Word", K::Check, Missing::No, 951},
       {"Format_SNMP", K::Choice, Missing::Default, 907, -1, "Byte"},
       {"Mnemonic", K::Text, Missing::Required, 673}},
      ModbusTcpMasterFiles::Rows, 660},
     {"Modbus_Write",
      {{"IP_Address", K::Text, Missing::Required, 675},
       {"Port", K::Integer, Missing::Required, 676},
       {"Slave_ID", K::Integer, Missing::Required, 677},
       {"Type", K::Choice, Missing::Required, 678},
       {"Address", K::Integer, Missing::Required, 679},
       {"NPoint", K::Integer, Missing::Required, 680},
       {"PollTime", K::Integer, Missing::Required, 681},
       {"OnChange", K::Check, Missing::Required, 682},
       {"MaxError", K::Integer, Missing::Required, 683},
       {"Position", K::Choice, Missing::Required, 684},
       {"Bit", K::Choice, Missing::Required, 685},
       {"Swap", K::Check, Missing::No, 813},
       {"Swap_Word", K::Check, Missing::No, 952},
       {"Format_SNMP", K::Choice, Missing::Default, 908, -1, "Byte"},
       {"Force_F16", K::Check, Missing::No, 1827},
       {"Mnemonic", K::Text, Missing::Required, 686}},
      ModbusTcpMasterFiles::Rows, 661}},
    &ModbusTcpMasterFiles::swVersion, &checkFile, Step::SetAccess, AreaSizes::Default, false, &place};

} // namespace

namespace ModbusTcpMasterFiles {

QString fileName()
{
    return kSetAccess.name();
}

const TableRegistration &registration()
{
    return kSetAccess;
}

const QList<const TableRegistration *> &registrations()
{
    // Built on first call and kept for the program's life; this file registers a single table
    // file, so the list has one entry.
    static const QList<const TableRegistration *> list{&kSetAccess};
    return list;
}

const TableFileSpec &spec()
{
    // Copied once from kSetAccess with every attribute of both sections, Format_SNMP included, so
    // a file written with or without that column parses with the same shape.
    static const TableFileSpec s = kSetAccess.spec();
    return s;
}

QList<TableFile::Section> sections(int converterType)
{
    // The section list depends on the type: Format_SNMP stays only when hasFormatSnmp is true for
    // it.
    return ModbusMasterFiles::sections(kSetAccess, hasFormatSnmp(converterType));
}

bool hasFormatSnmp(int converterType)
{
    return ModbusMasterFiles::hasFormatSnmp(converterType);
}

QString swVersion(int converterType)
{
    return VariantCatalogue::record(converterType).firmwareVersion;
}

GridRows::Row blankRow(bool writeTable)
{
    // Read rows have 14 cells (ReadCell::Count) and write rows 16 (WriteCell::Count), matching the
    // column counts of the two sections in kSetAccess.
    return GridRows::emptyRow(writeTable ? int(WriteCell::Count) : int(ReadCell::Count));
}

ReadResult read(const QString &path)
{
    // Parsed with the full spec, so a missing Format_SNMP takes its "Byte" default before the rows
    // reach fromFile.
    return ModbusMasterFiles::fromFile(TableFile::read(path, spec().sections));
}

ReadResult fromXml(const QByteArray &bytes)
{
    return ModbusMasterFiles::fromFile(TableFile::fromXml(bytes, spec().sections));
}

QByteArray toXml(const Tables &tables, int converterType)
{
    // The rows are cut to the same Format_SNMP choice as the sections, so every row has exactly
    // the attributes its section header names.
    return TableFile::toXml(spec().root, sections(converterType),
                            ModbusMasterFiles::fileRows(kSetAccess, tables, hasFormatSnmp(converterType)),
                            swVersion(converterType));
}

bool write(const QString &path, const Tables &tables, int converterType, QString *error)
{
    return TableFile::write(path, spec().root, sections(converterType),
                            ModbusMasterFiles::fileRows(kSetAccess, tables, hasFormatSnmp(converterType)),
                            swVersion(converterType), error);
}

} // namespace ModbusTcpMasterFiles
