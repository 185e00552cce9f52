#include "core/project/ProjectChecks.h"

#include "core/editors/TableRegistry.h"
#include "core/params/ParGenChecks.h"
#include "core/params/ParGenFile.h"
#include "core/params/ParGenForm.h"
#include "core/project/ProjectAreaSizes.h"
#include "core/project/ProjectParGen.h"

namespace {

const QString kParGen = QStringLiteral("ParGen.xml");

} // namespace

namespace ProjectChecks {

QList<ProjectCheckStep> steps(int type)
{
    const QList<const TableRegistration *> tables = TableRegistry::forType(type);
    QList<ProjectCheckStep> list;
    for (const QList<Step> &row : VariantCatalogue::stepRows(type)) {
        for (Step s : row) {
            if (s == Step::SetCommunication)
                list.append({s, kParGen});
            for (const TableRegistration *r : tables) {
                if (r->step == s && r->check)
                    list.append({s, r->name()});
            }
        }
    }
    return list;
}

ProjectCheckResult run(int type, const QString &projectFolder)
{
    for (const ProjectCheckStep &s : steps(type)) {
        ProjectCheckResult r = s.file == kParGen ? checkParGen(type, projectFolder)
                                                 : checkTableFile(type, projectFolder, s.file);
        if (!r.ok) {
            if (r.file.isEmpty())
                r.file = s.file;
            return r;
        }
    }
    return {};
}

ProjectCheckResult checkParGen(int type, const QString &projectFolder)
{
    ProjectCheckResult result;
    result.file = kParGen;
    ParGenForm form(type);
    const ParGenFile::LoadResult loaded = ProjectParGen::load(form, projectFolder);
    if (!loaded.ok()) {
        result.ok = false;
        result.message = loaded.error;
        return result;
    }
    const ParGenCheckResult r = Controllo_Dati(form);
    if (!r.ok()) {
        result.ok = false;
        result.message = r.message;
        result.control = r.control;
    }
    return result;
}

ProjectCheckResult checkTableFile(int type, const QString &projectFolder, const QString &fileName)
{
    ProjectCheckResult result;
    result.file = fileName;
    const TableRegistration *r = TableRegistry::find(fileName);
    if (!r || !r->check)
        return result;
    result.file = r->name();
    TableCheckInput input;
    input.type = type;
    input.path = projectFolder + QLatin1Char('/') + r->name();
    input.sizes = ProjectAreaSizes::read(projectFolder, r->areaSizeDefault);
    result.message = r->check(input);
    result.ok = result.message.isEmpty();
    return result;
}

} // namespace ProjectChecks
