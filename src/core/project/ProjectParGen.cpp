/*
 * Loads ParGen.xml into a form after setting the poll counts the form checks against, each counted
 * from the project's table files. The counts are set before ParGenFile::load, so the load and any
 * later check of the form already see them; the two-argument load reads the keys itself and hands
 * them to the other.
 */
#include "core/project/ProjectParGen.h"

#include "core/params/ParGenForm.h"
#include "core/project/CanFrameCounts.h"
#include "core/project/ModbusAccessCounts.h"
#include "core/shell/VariantCatalogue.h"

namespace ProjectParGen {

namespace {

QString projectFile(const QString &folder, const char *name)
{
    return folder + QLatin1Char('/') + QLatin1StringView(name);
}

} // namespace

int numModbusPolls(int type, const QString &folder)
{
    if (VariantCatalogue::record(type).pollCount != PollCount::ModbusAccess)
        return 0;
    const ModbusAccessCounts::Counts c = ModbusAccessCounts::read(projectFile(folder, "ModbusM_SetAccess.xml"));
    // Eight accesses make one poll, rounded up: 9 reads and 0 writes give (9 + 7) / 8 = 2, and a
    // table with no rows gives 0.
    return (c.read + c.write + 7) / 8;
}

int numCanPolls(int type, const QString &folder)
{
    if (VariantCatalogue::record(type).pollCount != PollCount::CanFrames)
        return 0;
    const int rows = CanFrameCounts::receiveFrames(projectFile(folder, "CAN_Rec_Frames.xml"))
                     + CanFrameCounts::sendFrames(projectFile(folder, "CAN_Send_Frames.xml"));
    return (rows + 7) / 8;
}

ParGenFile::LoadResult load(ParGenForm &form, const QString &projectFolder)
{
    return load(form, projectFolder, ParGenKeys::read(ParGenFile::path(projectFolder)));
}

ParGenFile::LoadResult load(ParGenForm &form, const QString &projectFolder, const ParGenKeys &keys)
{
    form.setNumModbusPolls(numModbusPolls(form.type(), projectFolder));
    form.setNumCanPolls(numCanPolls(form.type(), projectFolder));
    return ParGenFile::load(form, keys, ParGenFile::path(projectFolder));
}

} // namespace ProjectParGen
