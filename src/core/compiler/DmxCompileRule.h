#pragma once
#include <QByteArray>
#include <QString>

class CompileContext;

// The compile rule of the DMX converters: the extended parameter block alone (no base block
// is built), with the PROFINET address set, the channel counts of the direction the
// converter sends in and the station name, and the DMX default table built from
// DMX_Default_Values.xml.
namespace DmxCompileRule {

// The DMX default table: byte i is the default value of channel i + 1.
constexpr int Channels = 512;

bool fill(CompileContext &context, QString *error);

// The default table of the project's DMX_Default_Values.xml (all zero when the file is
// missing); false with the message when the file exists but cannot be read.
bool buildDefaultTable(const QString &projectFolder, QByteArray *table, QString *error);

} // namespace DmxCompileRule
