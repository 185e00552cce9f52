/*
 * Registers DMX_Default_Values.xml with the table catalogue and reads, checks and writes it as one
 * section of rows, one row per channel. load sizes the channel list from the input area size,
 * starts every channel as openRow gives it and overwrites the leading channels from the file.
 * checkFile and the placement callback both go through load, so they see the same channel count
 * and the same default cells. check stops at the first value outside 0..255, and save writes the
 * rows it is given under the registration's spec.
 */
#include "core/editors/DmxDefaultFile.h"

#include <QFileInfo>

#include "core/editors/EditorTexts.h"
#include "core/editors/TableRegistration.h"
#include "core/shell/IntegerRule.h"
#include "core/shell/LanguageIndex.h"
#include "core/shell/LanguageTable.h"
#include "core/shell/VariantCatalogue.h"

namespace {

using K = ColumnKind;
using TableFile::Missing;
namespace Txt = LangIndex::DmxDefault;

// Placement: channel c is byte c - 1 of the area whose size gives the channel count.
Placement place(const TableCheckInput &in)
{
    // The loop index c is channel c + 1 and byte c of the input area, labelled with its trimmed
    // mnemonic: a 3-channel area gives bytes 0, 1, 2 for channels 1, 2, 3.
    Placement out;
    // load always returns channels(in.sizes.in) rows, even for a missing or unreadable file, so
    // every channel gets a placement row.
    const DmxDefaultFile::Loaded loaded = DmxDefaultFile::load(in.path, in.sizes.in);
    for (int c = 0; c < loaded.rows.size(); ++c)
        out.rows.append({QString::fromLatin1(in.sizeKeys.in), in.sizes.in, QString(), c + 1, {c}, -1, 0,
                         loaded.rows.at(c).value(DmxDefaultFile::MnemonicColumn).trimmed()});
    return out;
}

// One unnamed section of "Row" elements, at most MaxChannels of them: "Default_Value" is an
// integer column that reads as "0" when absent, and "Mnemonic" is a text column that reads as
// empty.
const TableRegistration kDefaults{
    "DMX_Default_Values.xml", "DMX_Default_Values",
    {{"",
      {{"Default_Value", K::Integer, Missing::Default, Txt::HeaderDefaultValue, -1, "0"},
       {"Mnemonic", K::Text, Missing::Empty, Txt::HeaderMnemonic}},
      DmxDefaultFile::MaxChannels, Txt::Caption, "Row"}},
    &DmxDefaultFile::swVersion, &DmxDefaultFile::checkFile, Step::DmxDefault, AreaSizes::Default, false, &place};

} // namespace

namespace DmxDefaultFile {

QString fileName()
{
    return kDefaults.name();
}

const TableRegistration &registration()
{
    return kDefaults;
}

const QList<const TableRegistration *> &registrations()
{
    static const QList<const TableRegistration *> list{&kDefaults};
    return list;
}

const TableFileSpec &spec()
{
    // Built once from the registration on the first call and shared by load and save afterwards.
    static const TableFileSpec s = kDefaults.spec();
    return s;
}

QString swVersion(int converterType)
{
    return VariantCatalogue::record(converterType).firmwareVersion;
}

int channels(int profinetNbIn)
{
    // 24 gives 24 channels, while 0, a negative value or 600 gives 512.
    return profinetNbIn >= 1 && profinetNbIn <= MaxChannels ? profinetNbIn : MaxChannels;
}

TableFile::Row openRow()
{
    return {QStringLiteral("0"), QString()};
}

Loaded load(const QString &path, int channelCount)
{
    Loaded out;
    const int n = channels(channelCount);
    // Filled before the read, so the result holds exactly n rows whether the file is missing,
    // unreadable or shorter than n.
    out.rows = TableFile::Rows(n, openRow());
    const TableFile::ReadResult r = TableFile::read(path, spec().sections);
    out.status = r.status;
    out.error = r.error;
    // status and error are already set, so the caller can tell a missing file from an unreadable
    // one while the rows stay at their defaults.
    if (!r.ok() || r.sections.isEmpty())
        return out;
    const TableFile::Rows &rows = r.sections.first();
    // Counts every row of the file, including rows past n, so a caller can see that some were not
    // loaded.
    out.fileRows = int(rows.size());
    for (int i = 0; i < n && i < rows.size(); ++i)
        out.rows[i] = rows.at(i);
    return out;
}

CheckFault check(const TableFile::Rows &rows)
{
    for (int i = 0; i < rows.size(); ++i) {
        // An empty or non-numeric cell gives no value and fails just as 256 or -1 does.
        const auto value = IntegerRule::toInt32(rows.at(i).value(ValueColumn));
        if (value && *value >= 0 && *value <= 255)
            continue;
        CheckFault fault;
        fault.table = 0;
        // Both the fault and its message number the channel from 1: the third row (i = 2) is
        // reported as row 3.
        fault.row = i + 1;
        fault.column = ValueColumn;
        fault.message = Lang::text(Txt::ErrorRow) + QString::number(i + 1) + Lang::text(Txt::ValueRange);
        return fault;
    }
    // A default CheckFault carries an empty message, which checkFile passes on as "no fault".
    return {};
}

bool save(const QString &path, int converterType, const TableFile::Rows &rows, QString *error)
{
    return TableFile::write(path, spec().root, spec().sections, {rows}, swVersion(converterType), error);
}

QString checkFile(const TableCheckInput &input)
{
    const Loaded loaded = load(input.path, input.sizes.in);
    // Only an unreadable file is refused as a whole. A missing file is checked as its default
    // rows, all "0", which pass.
    if (loaded.status == TableFile::Status::Unreadable)
        return EditorTexts::unreadableFile(QFileInfo(input.path).fileName(), loaded.error);
    return check(loaded.rows).message;
}

} // namespace DmxDefaultFile
