#pragma once
#include <QString>

#include "core/params/ParGenFile.h"

class ParGenForm;

// ParGen.xml as the Set Communication window and the project check load it: the poll counts
// the form checks against come from the project's table files, then the file itself.
namespace ProjectParGen {

// The counts, then ParGenFile::load.
ParGenFile::LoadResult load(ParGenForm &form, const QString &projectFolder);
// The same with the file's keys already read.
ParGenFile::LoadResult load(ParGenForm &form, const QString &projectFolder, const ParGenKeys &keys);

// The number of Modbus polls and of CAN polls of a project: (rows + 7) / 8 of the table files
// the type's poll count reads; 0 for a type without one.
int numModbusPolls(int type, const QString &projectFolder);
int numCanPolls(int type, const QString &projectFolder);

} // namespace ProjectParGen
