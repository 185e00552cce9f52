#pragma once
#include <QByteArray>
#include <QString>

// A reader of GSD files by the keyword grammar of the format, strict enough to catch what a
// master's engineering tool would refuse: every line is a comment, an empty line,
// "#Profibus_DP", "Keyword = value" (decimal or hexadecimal numbers, quoted strings, lists of
// numbers, the slave family) or a line of a block (PrmText, ExtUserPrmData, Module,
// Unit_Diag_Area, SlotDefinition). It checks that blocks close, that each module's
// configuration bytes agree with the length their identifier declares, that Max_Module and the
// Max_*_Len keywords match the modules, and that every slot names an existing module.
namespace GsdSyntax {

// Empty when the file is accepted; else the first fault, with its line number.
QString check(const QByteArray &file);

} // namespace GsdSyntax
