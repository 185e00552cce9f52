/*
 * Implements "compile": runs Compiler on the project folder for the context's converter type, then
 * hands the resulting bank images to BankWriter to be written. Output is one "name size" line per
 * image, or with --json a files array carrying each image's name, byte count and SHA-256 hex
 * digest.
 */
#include "ProjectCommand.h"

#include <QCryptographicHash>
#include <QJsonArray>

#include "core/compiler/BankWriter.h"
#include "core/compiler/Compiler.h"

namespace {

class CompileCommand : public ProjectCommand {
public:
    QString name() const override { return QStringLiteral("compile"); }
    QString usage() const override { return QStringLiteral("compile PROJECT [--json]"); }
    QString summary() const override
    {
        return QStringLiteral("compile PROJECT (folder or name under PROJECTS) into its bin folder");
    }

    int runOnProject(CliContext &c, const Project &p) override
    {
        const QString &folder = p.folder;
        const CompileResult compiled = Compiler::compile(c.type, folder);
        // A failed compile stops here, before BankWriter is called, so nothing is written for it.
        if (!compiled.ok) {
            *c.err << compiled.message << Qt::endl;
            return ExitRefused;
        }
        const BankWriteResult written = BankWriter::write(folder, compiled.files);
        if (!written.ok) {
            *c.err << written.message << Qt::endl;
            return ExitRefused;
        }

        if (p.json) {
            QJsonArray files;
            for (const BankImage &f : compiled.files) {
                QJsonObject o;
                o["name"] = f.name;
                o["size"] = int(f.bytes.size());
                // Digest of the exact bytes passed to BankWriter, hex-encoded: 32 bytes of SHA-256
                // give 64 characters.
                o["sha256"] = QString::fromLatin1(QCryptographicHash::hash(f.bytes, QCryptographicHash::Sha256).toHex());
                files.append(o);
            }
            QJsonObject o;
            o["files"] = files;
            c.printJson(o);
        } else {
            for (const BankImage &f : compiled.files)
                *c.out << f.name << " " << f.bytes.size() << "\n";
        }
        return ExitOk;
    }
};

} // namespace

CORMANDER_CLI_COMMAND(CompileCommand)
