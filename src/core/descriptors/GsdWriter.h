#pragma once
#include <QByteArray>
#include <QString>

#include "core/descriptors/DescriptorResult.h"

// The PROFIBUS GSD file (device database, GSD revision 5) of the PROFIBUS slave converter
// types: fixed text apart from the identity lines of the type and the module list, which
// splits the slave's input and output lengths into modules of at most 64 bytes.
namespace GsdWriter {

// Bytes a module carries at most.
constexpr int ModuleBytes = 64;

// The types whose main window offers the "PROFIBUS GSD" step.
bool writesGsd(int type);

// The lengths the file describes, in bytes: what the slave sends to the master (input) and
// what it receives (output).
struct Lengths {
    qint32 input = 0;
    qint32 output = 0;
};

// The two lengths from the project's ParGen.xml, read as the compile of the type reads them.
// Refused with the Set Communication message when the file is missing (with the reason when it
// cannot be read) or when a length lies outside 0..244.
DescriptorResult readLengths(int type, const QString &projectFolder, Lengths *lengths);

// The path written for the path picked in the save dialog: kept when the first ".gsd" of its
// file name, in any letter case, ends the name; else with ".gsd" appended.
QString targetPath(const QString &chosen);

// The whole file: lines ended by CR LF, in the 8-bit code page (its content is ASCII). The
// type must write a GSD file and the lengths must lie within 0..244.
QByteArray document(int type, const Lengths &lengths);

// Writes the file of the project in `projectFolder` at `path` whole, replacing any file there
// but a file of the project itself; nothing is left behind when the write fails.
DescriptorResult writeFile(int type, const Lengths &lengths, const QString &projectFolder, const QString &path);

// readLengths, then writeFile.
DescriptorResult write(int type, const QString &projectFolder, const QString &path);

} // namespace GsdWriter
