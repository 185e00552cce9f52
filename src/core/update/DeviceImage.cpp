/*
 * Compiles the project and writes the bank files only when the compile succeeds, returning the
 * first failure's message, or empty.
 */
#include "core/update/DeviceImage.h"

#include "core/compiler/BankWriter.h"
#include "core/compiler/Compiler.h"

namespace DeviceImage {

QString compileAndWrite(int type, const QString &projectFolder)
{
    const CompileResult compiled = Compiler::compile(type, projectFolder);
    if (!compiled.ok)
        return compiled.message;
    const BankWriteResult written = BankWriter::write(projectFolder, compiled.files);
    if (!written.ok)
        return written.message;
    return {};
}

} // namespace DeviceImage
