/*
 * Runs one compile in memory. It validates the type and folder, fetches the type's composition,
 * and refuses if any rule or section is unimplemented. It then runs the rule's fill on a fresh
 * context, then each section's own build step, then writes the constant table addresses into their
 * blocks. Last, it concatenates each bank file's sections in order. Every failure returns a result
 * carrying only a message. Addresses go in after the fill because setBlock() replaces a whole
 * block and would erase them.
 */
#include "core/compiler/Compiler.h"

#include <QFileInfo>
#include <QSet>

#include "core/compiler/CompileCatalogue.h"
#include "core/compiler/CompileContext.h"
#include "core/compiler/Composition.h"
#include "core/shell/VariantCatalogue.h"

namespace {

// Sections are kept in first-appearance order with duplicates removed. Example for type 8:
// BaseBlock, NodeGuardTable, CanopenTables, ExtendedBlock.
QList<Section> distinctSections(const Composition &composition)
{
    QList<Section> list;
    for (const BankFileSpec &file : composition.files) {
        for (Section s : file.sections) {
            if (!list.contains(s))
                list.append(s);
        }
    }
    return list;
}

// ok stays false and files stays empty, so a failed compile never hands back partial bank images.
CompileResult failure(const QString &message)
{
    CompileResult r;
    r.message = message;
    return r;
}

} // namespace

namespace Compiler {

// An invalid type or a type without a rule reports nothing missing. compile() checks validity
// itself and treats a missing rule as success.
QStringList missingParts(int type)
{
    QStringList missing;
    if (!VariantCatalogue::isValidType(type))
        return missing;
    const Composition composition = CompositionTable::forType(type);
    if (composition.rule == CompileRule::None)
        return missing;
    const RuleEntry &rule = CompileCatalogue::rule(composition.rule);
    if (!rule.fill)
        missing.append(QStringLiteral("the %1 compile rule").arg(QLatin1String(rule.name)));
    for (Section s : distinctSections(composition)) {
        const SectionEntry &entry = CompileCatalogue::section(s);
        // A section counts as available when it is a block, has its own build step, or is listed
        // in the rule's produces. For example, the SNMP trap table passes through its build step,
        // while a rule-built table not in produces is reported.
        const bool available = entry.block || entry.build || rule.produces.contains(s);
        if (!available)
            missing.append(QStringLiteral("the %1 section").arg(QLatin1String(entry.name)));
    }
    return missing;
}

CompileResult compile(int type, const QString &projectFolder)
{
    if (!VariantCatalogue::isValidType(type))
        return failure(QStringLiteral("%1 is not a converter type.").arg(type));
    // The empty-path check comes first so that an empty string never reaches QFileInfo.
    if (projectFolder.isEmpty() || !QFileInfo(projectFolder).isDir())
        return failure(QStringLiteral("The project folder \"%1\" does not exist.").arg(projectFolder));

    const Composition composition = CompositionTable::forType(type);
    // A type with no rule succeeds with an empty file list.
    if (composition.rule == CompileRule::None) {
        CompileResult r;
        r.ok = true;
        return r;
    }
    // This check runs before the context is built, so ParGen.xml is not read for a type that
    // cannot compile.
    const QStringList missing = missingParts(type);
    if (!missing.isEmpty())
        return failure(QStringLiteral("Converter type %1 cannot be compiled yet: %2 %3 not available.")
                           .arg(type)
                           .arg(missing.join(QStringLiteral(", ")), missing.size() == 1 ? "is" : "are"));

    // Blocks start from their reset images inside the context.
    CompileContext context(type, projectFolder);
    // Only an unreadable ParGen.xml stops here; a missing one lets the rule run with reset blocks.
    if (context.parGen().unreadable())
        return failure(QStringLiteral("The file %1 cannot be read: %2")
                           .arg(CompileParGen::fileName(), context.parGen().error()));

    QString error;
    const RuleEntry &rule = CompileCatalogue::rule(composition.rule);
    // fill is non-null here because missingParts() would otherwise have listed the rule.
    if (!rule.fill(context, &error))
        return failure(error);

    const QList<Section> sections = distinctSections(composition);
    // Build steps run after the fill and once per distinct section, in first-appearance order,
    // even when a section appears in several files.
    for (Section s : sections) {
        const SectionEntry &entry = CompileCatalogue::section(s);
        if (entry.build && !entry.build(context, &error))
            return failure(error);
    }

    for (const TableAddress &a : composition.addresses)
        context.block(a.block).put32(a.offset, a.value);

    // Every block is final here, so its checksum can be taken.
    CompileResult result;
    for (const BankFileSpec &spec : composition.files) {
        BankImage image{spec.name, {}};
        for (Section s : spec.sections) {
            const SectionEntry &entry = CompileCatalogue::section(s);
            // The block test comes before the section map, so a block is serialised afresh each
            // time a file lists it. Type 17, for instance, writes the extended block into two
            // files.
            if (entry.block) {
                image.bytes += context.block(*entry.block).serialise();
            } else if (context.hasSection(s)) {
                image.bytes += context.section(s);
            } else {
                // A table section that neither the rule nor a build step set aborts the whole
                // compile, discarding any files already assembled.
                return failure(QStringLiteral("The %1 section was not built.").arg(QLatin1String(entry.name)));
            }
        }
        result.files.append(image);
    }
    result.ok = true;
    return result;
}

} // namespace Compiler
