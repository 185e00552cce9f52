#pragma once
#include <QList>
#include <QString>

#include "core/editors/CheckFault.h"
#include "core/editors/TableFile.h"

struct TableCheckInput;
struct TableRegistration;

// DMX_Default_Values.xml: the value each DMX channel outputs until the other side supplies
// data. One "Row" element per channel directly under the root, in channel order (the channel
// is the position), with the cell texts "Default_Value" and "Mnemonic" as typed.
namespace DmxDefaultFile {

constexpr int MaxChannels = 512;
constexpr int ValueColumn = 0;
constexpr int MnemonicColumn = 1;

QString fileName();
const TableRegistration &registration();
const QList<const TableRegistration *> &registrations();
const TableFileSpec &spec();
// The firmware version of the converter type.
QString swVersion(int converterType);

// The number of channels for "PROFINET_NB_IN" (read with the project's default when the key
// is missing or not a number): the value when it is 1..512, otherwise 512.
int channels(int profinetNbIn);

// A row as a channel starts: value "0", no mnemonic.
TableFile::Row openRow();

struct Loaded {
    TableFile::Status status = TableFile::Status::Missing;
    QString error;              // why an existing file could not be parsed
    TableFile::Rows rows;       // exactly `channels` rows
    int fileRows = 0;           // the "Row" elements the file holds
};
// The first min(channels, rows of the file) rows fill channels 1, 2, ...; a missing
// "Default_Value" gives "0", a missing "Mnemonic" an empty cell; the other channels keep
// "0" and no mnemonic. An unreadable file leaves every channel as it starts.
Loaded load(const QString &path, int channels);

// The first channel whose value does not convert or lies outside 0..255.
CheckFault check(const TableFile::Rows &rows);
// Writes every row given, one "Row" per channel.
bool save(const QString &path, int converterType, const TableFile::Rows &rows, QString *error = nullptr);

// The project check of the file: unreadable, or the first faulty channel among the first N.
QString checkFile(const TableCheckInput &input);

} // namespace DmxDefaultFile
