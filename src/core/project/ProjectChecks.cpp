#include "core/project/ProjectChecks.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include "core/descriptors/MibWriter.h"
#include "core/editors/CanFrameChecks.h"
#include "core/editors/SnmpTrapChecks.h"
#include "core/editors/SnmpTrapFile.h"
#include "core/editors/TableRegistry.h"
#include "core/mbus/MBusNetworkChecks.h"
#include "core/mbus/MBusNetworkFile.h"
#include "core/params/ParGenChecks.h"
#include "core/params/ParGenFile.h"
#include "core/params/ParGenForm.h"
#include "core/params/ParGenKeys.h"
#include "core/params/SnmpMapType.h"
#include "core/project/MBusProject.h"
#include "core/project/ProjectAreaSizes.h"
#include "core/project/ProjectParGen.h"
#include "core/shell/AtomicFile.h"

namespace {

const QString kParGen = QStringLiteral("ParGen.xml");

// Checks of files that have no registration yet: the step, the file, its check, and which
// types have the file (nullptr: the types whose table files list it).
struct PendingCheck {
    Step step;
    const char *file;
    QString (*check)(int type, const QString &path);
    bool (*has)(int type) = nullptr;
};

QString recFrames(int, const QString &path) { return CanFrameChecks::checkRecFramesFile(path); }
QString sendFrames(int, const QString &path) { return CanFrameChecks::checkSendFramesFile(path); }

// The CAN info files index the PROFINET area of the ParGen.xml beside them.
AreaSizes canArea(const QString &path)
{
    return ProjectAreaSizes::fromParGen(QFileInfo(path).absoluteDir().filePath(kParGen), CanFrameChecks::kMissingAreaSize);
}
QString recInfo(int type, const QString &path) { return CanFrameChecks::checkRecInfoFile(type, path, canArea(path)); }
QString sendInfo(int type, const QString &path) { return CanFrameChecks::checkSendInfoFile(type, path, canArea(path)); }
// The M-Bus network is a tree of nodes and variables, not a table: it has no registration.
// Its values must also fit the data area the compile lays them in, with the settings of the
// ParGen.xml beside it.
QString mbusNetwork(int type, const QString &path)
{
    const bool snmp = VariantCatalogue::record(type).snmpAgent;
    const QString message = MBusNetworkChecks::checkFile(path, snmp);
    if (!message.isEmpty())
        return message;
    const MBusNetworkFile::ReadResult network = MBusNetworkFile::read(path, snmp);
    if (!network.ok())
        return {};
    const MBusSettings settings = MBusProject::settings(type, QFileInfo(path).absolutePath());
    return MBusLayout::dataAreaFault(MBusLayout::compute(network.nodes, settings.compiledMode()),
                                     MBusLayout::dataAreaLimit(settings.snmpAgent, settings.mapType));
}

// The trap lists are checked as the editor shows them: the conversion columns count only when
// the type has them and its map type is 1. Where the type describes them in a MIB module, the
// Descriptions must also make valid, distinct names of that module, by the MIB writer's rule.
QString snmpTraps(int type, const QString &path)
{
    const QDir folder = QFileInfo(path).absoluteDir();
    const bool conversionShown =
        SnmpTrapFile::traits(type).conversionColumns && SnmpMapType::of(type, folder.filePath(kParGen)) == 1;
    const QString message = SnmpTrapChecks::checkFile(path, type, conversionShown);
    if (!message.isEmpty() || !VariantCatalogue::hasStep(type, Step::SnmpMib))
        return message;
    MibWriter::Input input;
    DescriptorResult mib = MibWriter::readProject(type, folder.path(), &input);
    if (mib.ok)
        mib = MibWriter::check(type, input);
    return mib.ok ? QString() : mib.message;
}
bool hasTraps(int type) { return SnmpTrapFile::traits(type).hasTraps; }

const PendingCheck kPending[] = {
    {Step::CanRecFrame, "CAN_Rec_Frames.xml", &recFrames, nullptr},
    {Step::CanRecInfo, "CAN_Rec_Info.xml", &recInfo, nullptr},
    {Step::CanSendFrame, "CAN_Send_Frames.xml", &sendFrames, nullptr},
    {Step::CanSendInfo, "CAN_Send_Info.xml", &sendInfo, nullptr},
    {Step::SnmpTrap, "SNMP_Trap.xml", &snmpTraps, &hasTraps},
    {Step::MBus, "M_Bus.xml", &mbusNetwork, nullptr},
};

const PendingCheck *pendingCheck(const QString &fileName)
{
    for (const PendingCheck &p : kPending) {
        if (fileName.compare(QLatin1StringView(p.file), Qt::CaseInsensitive) == 0)
            return &p;
    }
    return nullptr;
}

} // namespace

namespace ProjectChecks {

QList<ProjectCheckStep> steps(int type)
{
    const QList<const TableRegistration *> tables = TableRegistry::forType(type);
    const QStringList files = VariantCatalogue::tableFiles(type);
    QList<ProjectCheckStep> list;
    for (const QList<Step> &row : VariantCatalogue::stepRows(type)) {
        for (Step s : row) {
            if (s == Step::SetCommunication)
                list.append({s, kParGen});
            for (const TableRegistration *r : tables) {
                if (r->step == s && r->check)
                    list.append({s, r->name()});
            }
            for (const PendingCheck &p : kPending) {
                if (p.step == s && (p.has ? p.has(type) : files.contains(QLatin1StringView(p.file))))
                    list.append({s, QString::fromLatin1(p.file)});
            }
        }
    }
    // A file checked also where its editor step is not shown comes after the others.
    for (const TableRegistration *r : tables) {
        if (r->check && r->checkedWithoutStep && !VariantCatalogue::hasStep(type, r->step))
            list.append({r->step, r->name()});
    }
    return list;
}

namespace {

// The check of one table file, given the general parameters it reads.
ProjectCheckResult tableFileResult(int type, const QString &projectFolder, const QString &fileName,
                                   const ParGenKeys &keys)
{
    ProjectCheckResult result;
    result.file = fileName;
    if (const PendingCheck *p = pendingCheck(fileName)) {
        result.file = QString::fromLatin1(p->file);
        result.message = p->check(type, projectFolder + QLatin1Char('/') + result.file);
        result.ok = result.message.isEmpty();
        return result;
    }
    const TableRegistration *r = TableRegistry::find(fileName);
    if (!r || !r->check)
        return result;
    result.file = r->name();
    TableCheckInput input;
    input.type = type;
    input.path = projectFolder + QLatin1Char('/') + r->name();
    input.sizes = ProjectAreaSizes::fromKeys(keys, r->areaSizeDefault);
    input.modbusAreas = ProjectAreaSizes::modbusMaster(type, keys);
    input.sizeKeys = ProjectAreaSizes::profinetKeys();
    input.modbusKeys = ProjectAreaSizes::modbusMasterKeys(type);
    input.snmpMapType = SnmpMapType::of(type, keys);
    result.message = r->check(input);
    result.ok = result.message.isEmpty();
    return result;
}

// The check of the general parameters, given the keys of the file.
ProjectCheckResult parGenResult(int type, const QString &projectFolder, const ParGenKeys &keys)
{
    ProjectCheckResult result;
    result.file = kParGen;
    ParGenForm form(type);
    const ParGenFile::LoadResult loaded = ProjectParGen::load(form, projectFolder, keys);
    if (!loaded.ok()) {
        result.ok = false;
        result.message = loaded.error;
        return result;
    }
    ParGenCheckResult r = Controllo_Dati(form);
    if (r.ok() && keys.ok())
        r = ParGenChecks::storedValues(form, keys);
    if (!r.ok()) {
        result.ok = false;
        result.message = r.message;
        result.control = r.control;
    }
    return result;
}

} // namespace

ProjectCheckResult run(int type, const QString &projectFolder)
{
    // The general parameters are read once for the whole run: their own check and every
    // table check take them.
    const ParGenKeys keys = ParGenKeys::read(ParGenFile::path(projectFolder));
    for (const ProjectCheckStep &s : steps(type)) {
        ProjectCheckResult r = s.file == kParGen ? parGenResult(type, projectFolder, keys)
                                                 : tableFileResult(type, projectFolder, s.file, keys);
        if (!r.ok) {
            if (r.file.isEmpty())
                r.file = s.file;
            return r;
        }
    }
    return {};
}

ProjectCheckResult runWith(int type, const QString &projectFolder, const QString &fileName, const QByteArray &bytes)
{
    // The checks read the project's files from its folder: a folder of its own holds the new
    // file and a link to each other file of the project, which the checks read through.
    ProjectCheckResult failed;
    failed.ok = false;
    failed.file = fileName;
    QTemporaryDir staged;
    if (!staged.isValid()) {
        failed.message = QStringLiteral("The project cannot be checked: %1").arg(staged.errorString());
        return failed;
    }
    const QDir project(projectFolder);
    const QFileInfoList entries = project.entryInfoList(QDir::Files | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    for (const QFileInfo &entry : entries) {
        if (entry.fileName().compare(fileName, Qt::CaseInsensitive) == 0)
            continue;
        if (!QFile::link(entry.absoluteFilePath(), staged.filePath(entry.fileName()))) {
            failed.message = QStringLiteral("The project cannot be checked: %1 cannot be linked.").arg(entry.fileName());
            return failed;
        }
    }
    QString error;
    if (!AtomicFile::write(staged.filePath(fileName), bytes, &error)) {
        failed.message = QStringLiteral("The project cannot be checked: %1").arg(error);
        return failed;
    }
    return run(type, staged.path());
}

ProjectCheckResult checkParGen(int type, const QString &projectFolder)
{
    return parGenResult(type, projectFolder, ParGenKeys::read(ParGenFile::path(projectFolder)));
}

ProjectCheckResult checkTableFile(int type, const QString &projectFolder, const QString &fileName)
{
    return tableFileResult(type, projectFolder, fileName, ParGenKeys::read(ParGenFile::path(projectFolder)));
}

} // namespace ProjectChecks
