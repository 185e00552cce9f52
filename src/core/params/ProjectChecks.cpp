/*
 * Runs a project's data checks file by file. The fixed table kChecks pairs each main-window step
 * with the file its editor writes and the function that checks it. steps() filters that table by
 * the type's step rows, and run() calls the chosen checks in that order and stops at the first
 * failure. Table files go through two templates that build the file's path in the project folder
 * and treat an empty message as success. ParGen.xml is loaded into a form the way the Set
 * Communication window loads it, then its data checks run.
 */
#include "core/params/ProjectChecks.h"

#include "core/params/ParGenChecks.h"
#include "core/params/ParGenFile.h"
#include "core/params/ParGenForm.h"
#include "core/editors/CanFrameChecks.h"
#include "core/editors/CanopenChecks.h"

namespace {

// A table file's check: the file's path in the project folder, its first message.
template <QString (*Check)(const QString &), const char *File>
ProjectCheckResult tableCheck(int, const QString &projectFolder)
{
    ProjectCheckResult result;
    // The file name is set before the check runs, so a failing result always names the file it
    // concerns.
    result.file = QString::fromLatin1(File);
    result.message = Check(projectFolder + QLatin1Char('/') + result.file);
    // The check functions signal success only by returning an empty message.
    result.ok = result.message.isEmpty();
    return result;
}

// The info checks also need the type: the SNMP agent types map into fixed 1024-byte areas.
template <QString (*Check)(int, const QString &), const char *File>
ProjectCheckResult typedTableCheck(int type, const QString &projectFolder)
{
    ProjectCheckResult result;
    result.file = QString::fromLatin1(File);
    result.message = Check(type, projectFolder + QLatin1Char('/') + result.file);
    result.ok = result.message.isEmpty();
    return result;
}

// The file names are constexpr char arrays rather than literals because a string literal cannot be
// a non-type template argument, while a named array with static storage can.
constexpr char kCanRecFrames[] = "CAN_Rec_Frames.xml";
constexpr char kCanRecInfo[] = "CAN_Rec_Info.xml";
constexpr char kCanSendFrames[] = "CAN_Send_Frames.xml";
constexpr char kCanSendInfo[] = "CAN_Send_Info.xml";
constexpr char kSdoServer[] = "SDO_Server_CANopen.xml";
constexpr char kSdoClient[] = "SDO_Client_CANopen.xml";
constexpr char kPdo[] = "PDO_CANopen.xml";
constexpr char kNodeGuard[] = "NodeGuard.xml";
constexpr char kReStart[] = "ReStart_CANopen.xml";

// One line per project file: the step whose editor writes it, the file, its check.
const ProjectCheckStep kChecks[] = {
    {Step::SetCommunication, "ParGen.xml", &ProjectChecks::checkParGen},
    {Step::CanRecFrame, kCanRecFrames, &tableCheck<&CanFrameChecks::checkRecFramesFile, kCanRecFrames>},
    {Step::CanRecInfo, kCanRecInfo, &typedTableCheck<&CanFrameChecks::checkRecInfoFile, kCanRecInfo>},
    {Step::CanSendFrame, kCanSendFrames, &tableCheck<&CanFrameChecks::checkSendFramesFile, kCanSendFrames>},
    {Step::CanSendInfo, kCanSendInfo, &typedTableCheck<&CanFrameChecks::checkSendInfoFile, kCanSendInfo>},
    {Step::SdoServer, kSdoServer, &tableCheck<&CanopenChecks::checkSdoServerFile, kSdoServer>},
    {Step::SdoClient, kSdoClient, &tableCheck<&CanopenChecks::checkSdoClientFile, kSdoClient>},
    {Step::PdoAccess, kPdo, &tableCheck<&CanopenChecks::checkPdoFile, kPdo>},
    {Step::NodeGuard, kNodeGuard, &tableCheck<&CanopenChecks::checkNodeGuardFile, kNodeGuard>},
    {Step::ReStart, kReStart, &tableCheck<&CanopenChecks::checkReStartFile, kReStart>},
};

} // namespace

namespace ProjectChecks {

// The result follows the order of the type's step rows, not the order of kChecks. A step with no
// table line adds nothing, and a step that appears twice in the rows is checked twice.
QList<ProjectCheckStep> steps(int type)
{
    QList<ProjectCheckStep> list;
    for (const QList<Step> &row : VariantCatalogue::stepRows(type)) {
        for (Step s : row) {
            for (const ProjectCheckStep &c : kChecks) {
                if (c.step == s)
                    list.append(c);
            }
        }
    }
    return list;
}

ProjectCheckResult run(int type, const QString &projectFolder)
{
    for (const ProjectCheckStep &s : steps(type)) {
        ProjectCheckResult r = s.check(type, projectFolder);
        if (!r.ok) {
            // Fills in the table's file name for a check that leaves it empty. Both templates and
            // checkParGen already set it.
            if (r.file.isEmpty())
                r.file = QString::fromLatin1(s.file);
            return r;
        }
    }
    // A default result means success: ok is true and file, message and control are empty.
    return {};
}

ProjectCheckResult checkParGen(int type, const QString &projectFolder)
{
    ProjectCheckResult result;
    result.file = QStringLiteral("ParGen.xml");
    ParGenForm form(type);
    const ParGenFile::LoadResult loaded = ParGenFile::load(form, projectFolder);
    // A file that cannot be loaded reports the loader's error. No control is set, because the data
    // checks never ran.
    if (!loaded.ok()) {
        result.ok = false;
        result.message = loaded.error;
        return result;
    }
    // Controllo_Dati checks the loaded form's values. On failure, control names the control the
    // message concerns.
    const ParGenCheckResult r = Controllo_Dati(form);
    if (!r.ok()) {
        result.ok = false;
        result.message = r.message;
        result.control = r.control;
    }
    return result;
}

} // namespace ProjectChecks
