#pragma once
#include <QList>
#include <QString>

#include "core/shell/VariantCatalogue.h"

// The data checks of a whole project, one per project file, run in the order of the main
// window's steps: ParGen.xml under Set Communication, then each table file of the type with
// the check of its registration, under the step whose window edits it.
struct ProjectCheckResult {
    bool ok = true;
    QString file;      // the project file the failure concerns
    QString message;   // the check's exact message, or why the file could not be read
    QString control;   // the control of the editor the message concerns, when known
};

struct ProjectCheckStep {
    Step step;         // the main-window step whose window owns the file
    QString file;
};

namespace ProjectChecks {

// The checks of the type's steps, in step order.
QList<ProjectCheckStep> steps(int type);
// Runs them in order; the first failure, or ok.
ProjectCheckResult run(int type, const QString &projectFolder);
// The same run on the project as it would be with its file `fileName` holding `bytes`, before
// anything is written: what a writer of one file asks before it replaces the file.
ProjectCheckResult runWith(int type, const QString &projectFolder, const QString &fileName, const QByteArray &bytes);

// The general parameters: ParGen.xml loaded as the Set Communication window loads it, then
// its data checks.
ProjectCheckResult checkParGen(int type, const QString &projectFolder);
// One table file of the project by its registration's check, with the project's area sizes.
ProjectCheckResult checkTableFile(int type, const QString &projectFolder, const QString &fileName);

} // namespace ProjectChecks
