/*
 * Keeps the folders of one converter type's program folder (MASTER, PROJECTS, LANGUAGE and the
 * settings file), the open project's folder and a map from the type's project file names to paths
 * inside that folder. startUp loads the settings and reopens the remembered project only when its
 * folder is on disk. openProject accepts any plain name without looking at the disk, and
 * createProject checks the name and makes the folder with its bin subfolder. Each of these
 * rebuilds the map through Set_Files, so projectFile gives an empty string for every name while no
 * project folder is set.
 */
#include "core/shell/Workspace.h"

#include "core/shell/VariantCatalogue.h"

#include <QDir>
#include <QFileInfo>

Workspace::Workspace(int converterType, const QString &programFolder)
    : m_type(converterType)
    , m_programFolder(programFolder)
{
    // Builds the map from whatever project folder is set at this point; a project's files only
    // resolve after startUp, openProject or createProject sets that folder.
    Set_Files();
}

QString Workspace::masterFolder() const
{
    return m_programFolder + QStringLiteral("/MASTER");
}

QString Workspace::projectsFolder() const
{
    return m_programFolder + QStringLiteral("/PROJECTS");
}

QString Workspace::languageFolder() const
{
    return m_programFolder + QStringLiteral("/LANGUAGE");
}

QString Workspace::settingsPath() const
{
    return m_programFolder + QLatin1Char('/') + Settings::fileName();
}

bool Workspace::createFolders()
{
    QDir dir;
    bool ok = true;
    // mkdir makes one level only, so this succeeds only when the program folder already exists.
    // Writing mkdir before && ok still tries every folder after an earlier failure.
    for (const QString &folder : {masterFolder(), projectsFolder(), languageFolder()}) {
        if (!QFileInfo(folder).isDir())
            ok = dir.mkdir(folder) && ok;
    }
    return ok;
}

void Workspace::startUp(bool create)
{
    // A folder that cannot be made is not reported here; creationProblem and listProjects name the
    // cause later.
    if (create)
        createFolders();
    m_settings = Settings::load(settingsPath());
    // The remembered name stays in memory (and is saved again) even when its folder is gone.
    const QString name = m_settings.projectName;
    // A remembered name such as "a/b" fails isPlainFolderName, so the project folder always stays
    // one level below PROJECTS.
    if (!name.isEmpty() && isPlainFolderName(name) && QFileInfo(projectsFolder() + QLatin1Char('/') + name).isDir())
        m_projectFolder = projectsFolder() + QLatin1Char('/') + name;
    else
        m_projectFolder.clear();
    Set_Files();
}

bool Workspace::saveSettings(QString *error) const
{
    return m_settings.save(settingsPath(), error);
}

QString Workspace::imageFolder() const
{
    return m_projectFolder.isEmpty() ? QString() : m_projectFolder + QStringLiteral("/bin");
}

QString Workspace::projectFile(const QString &fileName) const
{
    return m_files.value(fileName);
}

void Workspace::openProject(const QString &name)
{
    m_settings.projectName = name;
    // Unlike startUp, the folder is not checked for existence. The name is kept in the settings
    // even when it is rejected.
    if (!name.isEmpty() && isPlainFolderName(name))
        m_projectFolder = projectsFolder() + QLatin1Char('/') + name;
    else
        m_projectFolder.clear();
    Set_Files();
}

bool Workspace::isPlainFolderName(const QString &name)
{
    if (name.isEmpty() || name == QLatin1String(".") || name == QLatin1String(".."))
        return false;
    for (const QChar c : name) {
        // Separators and control characters would let one name span several folders or break the
        // paths built from it.
        if (c == QLatin1Char('/') || c == QLatin1Char('\\') || c.category() == QChar::Other_Control)
            return false;
    }
    return true;
}

bool Workspace::isNewProjectName(const QString &name)
{
    // These are the characters Windows forbids in file names.
    static const QString reserved = QStringLiteral(":*?\"<>|");
    // Blanks at either end are invisible in every list of projects and some file systems drop them.
    if (!isPlainFolderName(name) || name.trimmed() != name)
        return false;
    for (const QChar c : name) {
        if (reserved.contains(c))
            return false;
    }
    return true;
}

QString Workspace::newProjectNameRule()
{
    return QStringLiteral("A configuration name is one folder name: not blank, without blanks at either end, "
                          "without / \\ : * ? \" < > | and not \".\" or \"..\".");
}

Workspace::CreateResult Workspace::createProject(const QString &name)
{
    // The name is taken exactly as typed; it must be one plain folder below PROJECTS.
    if (name.trimmed().isEmpty())
        return CreateResult::EmptyName;
    if (!isNewProjectName(name))
        return CreateResult::InvalidName;
    const QString folder = projectsFolder() + QLatin1Char('/') + name;
    // canonicalPath is empty when PROJECTS does not exist, so nothing is created in that case.
    const QString projects = QDir(projectsFolder()).canonicalPath();
    if (projects.isEmpty())
        return CreateResult::CreateFailed;
    if (QFileInfo(folder).isDir())
        return CreateResult::AlreadyExists;
    // A file (not a folder) with this name also blocks creation.
    if (QFileInfo::exists(folder))
        return CreateResult::CreateFailed;
    if (!QDir().mkdir(folder))
        return CreateResult::CreateFailed;
    // A name the file system folds (or a link) must still land directly below PROJECTS.
    if (QFileInfo(QDir(folder).canonicalPath()).absolutePath() != projects) {
        // rmdir only removes an empty folder, which is what the mkdir above just made, so a
        // rejected name leaves nothing behind.
        QDir().rmdir(folder);
        return CreateResult::InvalidName;
    }
    // Every project carries the bin folder that imageFolder names. Without it the project folder
    // is removed again.
    if (!QDir().mkpath(folder + QStringLiteral("/bin"))) {
        QDir().rmdir(folder);
        return CreateResult::CreateFailed;
    }
    // The name changes only in memory; saveSettings must follow for it to survive a restart.
    m_settings.projectName = name;
    m_projectFolder = folder;
    Set_Files();
    return CreateResult::Created;
}

int Workspace::messageIndex(CreateResult result)
{
    switch (result) {
    // -1 means no message is shown.
    case CreateResult::Created: return -1;
    case CreateResult::EmptyName: return 45;     // "Error! Name Project is not valid"
    case CreateResult::AlreadyExists: return 44; // "... because directory already exists"
    case CreateResult::InvalidName:
    case CreateResult::CreateFailed: return 43;  // "Error! Name project is not valid"
    }
    return 43;
}

QString Workspace::creationProblem() const
{
    // The checks run in order and return the first problem found; an empty string means nothing
    // blocks creation.
    const QFileInfo program(m_programFolder);
    if (!program.exists())
        return QStringLiteral("The program folder %1 does not exist.").arg(QDir::toNativeSeparators(m_programFolder));
    if (!program.isDir())
        return QStringLiteral("The program folder %1 is not a folder.").arg(QDir::toNativeSeparators(m_programFolder));
    const QFileInfo projects(projectsFolder());
    if (!projects.exists())
        return QStringLiteral("The folder %1 does not exist and cannot be created.").arg(QDir::toNativeSeparators(projectsFolder()));
    if (!projects.isDir())
        return QStringLiteral("%1 is not a folder.").arg(QDir::toNativeSeparators(projectsFolder()));
    if (!projects.isWritable())
        return QStringLiteral("The folder %1 is not writable.").arg(QDir::toNativeSeparators(projectsFolder()));
    return {};
}

QStringList Workspace::listProjects(QString *error) const
{
    for (const QString &folder : {m_programFolder, projectsFolder()}) {
        const QFileInfo info(folder);
        QString why;
        if (info.exists() && !info.isDir())
            why = (folder == m_programFolder ? QStringLiteral("The program folder %1 is not a folder.")
                                             : QStringLiteral("%1 is not a folder."))
                      .arg(QDir::toNativeSeparators(folder));
        else if (info.isDir() && !info.isReadable())
            why = QStringLiteral("The folder %1 cannot be read.").arg(QDir::toNativeSeparators(folder));
        if (!why.isEmpty()) {
            if (error)
                *error = why;
            return {};
        }
        // A missing folder is not an error: the loop stops, and entryList on the missing PROJECTS
        // gives an empty list.
        if (!info.exists())
            break;
    }
    if (error)
        error->clear();
    QDir dir(projectsFolder());
    // Without QDir::Hidden, hidden folders are left out. The names are sorted case-insensitively.
    QStringList names = dir.entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name | QDir::IgnoreCase);
    return names;
}

void Workspace::Set_Files()
{
    m_files.clear();
    if (m_projectFolder.isEmpty())
        return;
    // The keys are the names projectFiles returns, with ParGen.xml and SNMP_Trap.xml first, and
    // each value is that name joined to the project folder.
    for (const QString &file : VariantCatalogue::projectFiles(m_type))
        m_files.insert(file, m_projectFolder + QLatin1Char('/') + file);
}
