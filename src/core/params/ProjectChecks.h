#pragma once
#include <QList>
#include <QString>

#include "core/shell/VariantCatalogue.h"

// The data checks of a whole project, one per project file, run in the order of the main
// window's steps. Each editor's check is one line of the list in ProjectChecks.cpp.
struct ProjectCheckResult {
    bool ok = true;
    QString file;      // the project file the failure concerns
    QString message;   // the check's exact message, or why the file could not be read
    QString control;   // the control of the editor the message concerns, when known
};

using ProjectCheckFunction = ProjectCheckResult (*)(int type, const QString &projectFolder);

struct ProjectCheckStep {
    Step step;             // the main-window step whose editor owns the file
    const char *file;
    ProjectCheckFunction check;
};

namespace ProjectChecks {

// The checks of the type's steps, in step order.
QList<ProjectCheckStep> steps(int type);
// Runs them in order; the first failure, or ok.
ProjectCheckResult run(int type, const QString &projectFolder);

// The general parameters: ParGen.xml loaded as the Set Communication window loads it, then
// its data checks.
ProjectCheckResult checkParGen(int type, const QString &projectFolder);

} // namespace ProjectChecks
