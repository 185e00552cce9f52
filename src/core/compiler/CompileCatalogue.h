#pragma once
#include <QList>
#include <QString>
#include <optional>

#include "core/compiler/Composition.h"

class CompileContext;

// Fills blocks and table sections; false with a message stops the compile.
using CompileStep = bool (*)(CompileContext &context, QString *error);

struct RuleEntry {
    CompileRule rule;
    const char *name;           // names the rule in a message
    CompileStep fill;           // nullptr: this rule is not available yet
    QList<Section> produces;    // the table sections the rule itself builds
};

struct SectionEntry {
    Section section;
    const char *name;
    std::optional<BlockId> block;   // a parameter block, serialised with its checksum
    CompileStep build;              // a table built on its own after the rule ran; nullptr: built by a rule
};

// The compile rules and sections, one entry each.
namespace CompileCatalogue {

const RuleEntry &rule(CompileRule rule);
const SectionEntry &section(Section section);

} // namespace CompileCatalogue
