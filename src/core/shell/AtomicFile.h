#pragma once
#include <QByteArray>
#include <QFileDevice>
#include <QString>

// Every file the program writes goes through here: the bytes land in a temporary file
// beside the target, which then replaces the target, so a crash or a full disk never
// leaves a half-written file. A missing parent folder is not created.
namespace AtomicFile {

// `privateFile`: the file holds secrets (SNMP pass phrases) and is readable by its owner only.
// Temporary files of this target left by a run that was killed are removed first.
bool write(const QString &path, const QByteArray &bytes, QString *error = nullptr,
           bool privateFile = false);

// Removes the temporary files of `path` ("name.XXXXXX" beside it) that a killed run left.
void removeStrayTemporaries(const QString &path);

} // namespace AtomicFile
