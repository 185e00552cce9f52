#pragma once
#include <QByteArray>
#include <QList>
#include <QString>

// One bank file as assembled in memory: its name in the bin folder and its bytes.
struct BankImage {
    QString name;
    QByteArray bytes;
};

struct CompileResult {
    bool ok = false;
    QString message;            // why the compile stopped (empty on success)
    QList<BankImage> files;     // in the order the type writes them; empty for a type without rule
};

// Turns a project into the bank files of a converter type, in memory. The compile resets
// every block and table, reads ParGen.xml and the type's table files, stores the constant
// table addresses and assembles each bank file from its sections. Nothing is written: the
// caller hands the result to BankWriter only when the compile succeeded, so a faulty row
// never leaves a half-updated image behind.
namespace Compiler {

CompileResult compile(int type, const QString &projectFolder);

// The names of the sections and rule this type still lacks (empty when it compiles).
QStringList missingParts(int type);

} // namespace Compiler
