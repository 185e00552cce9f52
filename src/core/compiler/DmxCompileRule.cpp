/*
 * Fills the extended block of the DMX converters and builds their 512-byte default table. fill
 * writes the constants, then the PROFINET side with the station name at 1012, then the
 * direction-dependent sizes when ParGen.xml exists. The default table comes last, and its failure
 * is the only thing that makes fill return false.
 */
#include "core/compiler/DmxCompileRule.h"

#include "core/compiler/CompileContext.h"
#include "core/compiler/CompileTable.h"
#include "core/compiler/ProfinetSideStep.h"
#include "core/editors/DmxDefaultFile.h"

namespace DmxCompileRule {

bool buildDefaultTable(const QString &projectFolder, QByteArray *table, QString *error)
{
    const CompileTable file = CompileTable::read(projectFolder, DmxDefaultFile::fileName());
    if (file.unreadable()) {
        if (error)
            *error = file.error();
        return false;
    }
    // Channels without a row stay zero, and rows beyond 512 are ignored.
    QByteArray bytes(Channels, '\0');
    const QList<CompileTable::Row> rows = file.rootRows();
    // Only the low byte is kept: a value of 300 is stored as 44, and -1 as 255.
    const int count = int(qMin<qsizetype>(rows.size(), Channels));
    // The device keeps one byte per channel: the low eight bits of the value.
    for (int i = 0; i < count; ++i)
        bytes[i] = char(quint32(rows.at(i).intOr(QLatin1StringView("Default_Value"), 0)) & 0xFF);
    *table = bytes;
    return true;
}

bool fill(CompileContext &context, QString *error)
{
    ParamBlock &ext = context.block(BlockId::Extended);
    ext.put16(52, 5000);
    for (int i = 0; i < 4; ++i)
        ext.put8(96 + i, 0);
    ext.put16(104, 0);
    for (int offset : {468, 470, 472})
        ext.put16(offset, 0);

    ProfinetSide side;
    side.writesPort = false;
    side.stationName = {{BlockId::Extended, 1012, 32}};
    ProfinetSideStep::fill(context, side);

    const CompileParGen &p = context.parGen();
    if (p.exists()) {
        // The converter sends DMX ("DMX_TYPE" not 0) or receives it; the other direction
        // carries one channel.
        if (p.value(QStringLiteral("DMX_TYPE"), 1) != 0) {
            // When sending, the PROFINET input size goes to both 116 and 478 and the output is
            // fixed at 1. For example, PROFINET_NB_IN 100 gives 100, 1, 100.
            const quint32 in = quint32(p.value64(QStringLiteral("PROFINET_NB_IN"), 512));
            ext.put32(116, in);
            ext.put32(120, 1);
            ext.put16(478, in);
        } else {
            // When receiving, the output size defaults to 1 and goes to 120 and 476, while the
            // input at 116 is 1.
            const quint32 out = quint32(p.value64(QStringLiteral("PROFINET_NB_OUT"), 1));
            ext.put32(116, 1);
            ext.put32(120, out);
            ext.put16(476, out);
        }
    }

    QByteArray table;
    // The table is built after the blocks, so a read failure returns false with the block fields
    // already written.
    if (!buildDefaultTable(context.projectFolder(), &table, error))
        return false;
    context.setSection(BankSection::DmxDefaultTable, table);
    return true;
}

} // namespace DmxCompileRule
