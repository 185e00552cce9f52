#pragma once
#include <QByteArray>
#include <QString>

// Where an export of a project may go. An export (a description file, a table as CSV, an
// address map) is written wherever the user says, also into the project folder, but never
// over a file of the project itself: not over ParGen.xml or a table file of any converter
// type, the M-Bus network's backup, the bank manifest, nor anything in the bin folder the
// updater takes whole. Links are followed, and names are compared without regard to case, as
// the project's files are found.
namespace ExportTarget {

// Empty when an export of the project in `projectFolder` may be written to `path`; else why
// not, as the save helper words its refusals ("it is ...").
QString refusal(const QString &projectFolder, const QString &path);

// The export written through the save helper once its target passes; false with the reason.
bool write(const QString &projectFolder, const QString &path, const QByteArray &bytes, QString *error = nullptr,
           bool privateFile = false);

} // namespace ExportTarget
