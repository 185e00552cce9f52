/*
 * Finds the project's ParGen.xml, fills a ParGenForm from it and writes the form back. Both loads
 * copy the read status into the result; a missing or unreadable file leaves the form on its
 * new-project defaults, and only Unreadable adds an error text. save writes form.toXml() through
 * AtomicFile and passes whether the form's type holds pass phrases.
 */
#include "core/params/ParGenFile.h"

#include <QDir>

#include "core/params/ParGenForm.h"
#include "core/params/ParGenSchema.h"
#include "core/shell/AtomicFile.h"
#include "core/shell/ProjectXml.h"

namespace ParGenFile {

static QString projectFile(const QString &folder, const QString &name)
{
    const QString exact = QDir(folder).filePath(name);
    const QString existing = ProjectXml::existingPath(exact);
    // An empty answer means no file of that name exists in any letter case, so the exact name is
    // returned and a save creates it.
    return existing.isEmpty() ? exact : existing;
}

QString path(const QString &projectFolder)
{
    return projectFile(projectFolder, QStringLiteral("ParGen.xml"));
}

LoadResult load(ParGenForm &form, const QString &projectFolder)
{
    const QString file = path(projectFolder);
    return load(form, ParGenKeys::read(file), file);
}

LoadResult load(ParGenForm &form, const ParGenKeys &keys, const QString &file)
{
    LoadResult result;
    result.status = keys.status();
    if (keys.status() == ParGenKeys::Status::Ok) {
        form.load(keys);
    } else {
        form.loadDefaults();
        if (keys.status() == ParGenKeys::Status::Unreadable)
            result.error = QStringLiteral("%1: %2").arg(QDir::toNativeSeparators(file), keys.error());
    }
    return result;
}

bool save(const ParGenForm &form, const QString &projectFolder, QString *error)
{
    return AtomicFile::write(path(projectFolder), form.toXml(), error,
                             ParGenSchema::holdsPassPhrases(form.type()));
}

} // namespace ParGenFile
