#pragma once
#include <QByteArray>
#include <QFileDevice>
#include <QString>

// Every file the program writes goes through here: the bytes land in a temporary file
// beside the target, which then replaces the target, so a crash or a full disk never
// leaves a half-written file. A missing parent folder is not created.
//
// The temporary file of "NAME" is ".NAME.cormander-XXXXXX.tmp" in the same folder (six
// letters or digits in place of the X): a form no user file carries, so that only files the
// program made itself are ever removed beside a target.
//
// The target is a regular file or not there yet: a folder, a device, a FIFO or a socket at
// its path is refused and left alone, and a link is followed only to a regular file (which is
// then replaced where it lies, the link kept).
namespace AtomicFile {

// `privateFile`: the file holds secrets (SNMP pass phrases) and is readable by its owner only.
// Otherwise a file replaced keeps its permissions and a new one gets the usual ones.
// Temporary files of this target left by a run that was killed are removed first.
bool write(const QString &path, const QByteArray &bytes, QString *error = nullptr,
           bool privateFile = false);

// Why nothing can be written at `path` ("it is a folder", ...), empty when it can: the path
// does not exist, or is a regular file, or a link to one.
QString refusal(const QString &path);

// Whether `fileName` (a name without folder) is a temporary file the program makes for the
// target named `targetName`.
bool isTemporaryOf(const QString &fileName, const QString &targetName);

// Removes the temporary files of `path` that a killed run left; nothing else.
void removeStrayTemporaries(const QString &path);

} // namespace AtomicFile
