#pragma once
#include <QByteArray>
#include <QString>

#include "core/descriptors/DescriptorResult.h"
#include "core/descriptors/GsdmlSizes.h"

// The PROFINET GSDML writer: one device access point with one fixed I/O module (two for the
// Modbus TCP master when its data exceed 1024 bytes), sized from the project. Everything else
// is the fixed description of the converter type.
namespace GsdmlWriter {

// The converter types whose one side is a PROFINET IO device.
bool writesGsdml(int type);

// A PROFINET station name: dot-separated labels of 1..63 lower-case letters, digits and "-",
// a label neither beginning nor ending with "-", 240 characters at most.
bool isValidStationName(const QString &name);

// Refuses what would make the document wrong: a stored station name the document would carry
// that is not a valid station name, or a negative length.
DescriptorResult check(int type, const GsdmlSizes &sizes);

// The whole file: UTF-8 byte-order mark, then the document with every line ended by CR LF.
// The type must write a GSDML file.
QByteArray document(int type, const GsdmlSizes &sizes);

// Gathers the size record from the project folder, checks it and writes the file at `path`
// (replacing any file there). Nothing is written when a step fails.
DescriptorResult write(int type, const QString &projectFolder, const QString &path);

// The file the generation writes: the folder of the file picked in the save dialog and the
// composed name (the name typed or picked in the dialog is not used).
QString targetPath(const QString &pickedFile, const QString &composedName);

} // namespace GsdmlWriter
