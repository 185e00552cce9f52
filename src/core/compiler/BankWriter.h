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
namespace BankWriter {

QString binFolder(const QString &projectFolder);
BankWriteResult write(const QString &projectFolder, const QList<BankImage> &files);

} // namespace BankWriter
