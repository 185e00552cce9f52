#pragma once
#include <QDate>
#include <QString>

// The name of a PROFINET GSDML file: a fixed first part naming the schema version, the maker
// and the product, a free user part, and a fixed last part with a date and the extension.
namespace GsdmlFileName {

// "GSDML-V2.31-Tornav-GW51xx" for the PROFINET types, "GSDML-V2.25-Tornav-" for any other.
QString fixedFirstPart(int type);
// "-" + yyyyMMdd + ".xml".
QString fixedLastPart(const QDate &date);

// Empty when the user part can stand in a file name; otherwise the message refusing it.
// A path separator would move the file out of the chosen folder, and the characters that a
// Windows file name cannot hold (and control characters) would make the save fail there.
QString checkUserPart(const QString &userPart);

// The composed name: a user part of blanks only is left out; otherwise it is inserted as
// typed, after a "_" unless it begins with one.
QString compose(int type, const QString &userPart, const QDate &date);

} // namespace GsdmlFileName
