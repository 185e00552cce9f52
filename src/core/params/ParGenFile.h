#pragma once
#include <QString>

#include "core/params/ParGenKeys.h"

class ParGenForm;

// The project's ParGen.xml as the Set Communication window loads and saves it.
namespace ParGenFile {

// The file of the project folder: an existing file of that name in any letter case, else
// folder + "/ParGen.xml".
QString path(const QString &projectFolder);

struct LoadResult {
    ParGenKeys::Status status = ParGenKeys::Status::Missing;
    QString error;   // for Unreadable: the file and why it could not be read
    bool ok() const { return status != ParGenKeys::Status::Unreadable; }
};

// The controls from the file (each key on its own) or, without a file, the new-project
// defaults. An existing file that cannot be parsed leaves the defaults in the form and is
// reported, so that no save replaces the user's file unasked. The poll counts of the form
// come from the project's table files: ProjectParGen::load sets them first.
LoadResult load(ParGenForm &form, const QString &projectFolder);
// The same from keys already read from `file` (ParGenKeys::read), for a caller that reads
// them once for several uses.
LoadResult load(ParGenForm &form, const ParGenKeys &keys, const QString &file);

// Writes the whole document, replacing the file; a file with SNMP pass phrases is readable
// by its owner only.
bool save(const ParGenForm &form, const QString &projectFolder, QString *error = nullptr);

} // namespace ParGenFile
