#pragma once
#include <QList>
#include <QString>
#include <QStringList>

#include "core/compiler/Compiler.h"

struct BankWriteResult {
    bool ok = false;
    QString message;        // the files that could not be written, and why
    QStringList written;    // full paths of the files written
};

// Writes the bank files of a compile into the project's bin folder, each file whole through
// a temporary file that then replaces it. A missing bin folder is created. Bank files the
// type does not write are left as they are. A file that cannot be written is reported (the
// others are still written), so the caller never hands stale images to the updater.
//
// The files are a set: the manifest (each file's name, size and SHA-256, kept beside the bin
// folder, which some updaters take whole) is removed before the first file is replaced and
// written after the last, so a run cut off in between leaves no manifest, and a set without
// a manifest that matches it is never handed to the updater.
namespace BankWriter {

QString binFolder(const QString &projectFolder);
QString manifestName();
BankWriteResult write(const QString &projectFolder, const QList<BankImage> &files);

// Empty when the manifest lists exactly the files `names` and each file there has the
// size and SHA-256 it lists; otherwise why the set cannot be trusted.
QString verify(const QString &projectFolder, const QStringList &names);

} // namespace BankWriter
