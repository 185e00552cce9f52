#pragma once
#include <QHash>
#include <QString>
#include <QStringList>

#include "core/shell/Settings.h"

// The program folder with its MASTER, PROJECTS and LANGUAGE folders, the settings and
// the active project with its file paths.
class Workspace {
public:
    enum class CreateResult { Created, EmptyName, InvalidName, AlreadyExists, CreateFailed };

    Workspace(int converterType, const QString &programFolder);

    int converterType() const { return m_type; }
    QString programFolder() const { return m_programFolder; }
    QString masterFolder() const;
    QString projectsFolder() const;
    QString languageFolder() const;
    QString settingsPath() const;

    // Start-up: creates the three folders when missing (unless `createFolders` is off, for
    // commands that only read), loads the settings, and makes the remembered project active
    // when its folder still exists.
    void startUp(bool createFolders = true);
    bool createFolders();

    Settings &settings() { return m_settings; }
    const Settings &settings() const { return m_settings; }
    bool saveSettings(QString *error = nullptr) const;

    // Active project.
    QString projectName() const { return m_settings.projectName; }
    QString projectFolder() const { return m_projectFolder; }
    bool hasProject() const { return !m_projectFolder.isEmpty(); }
    QString imageFolder() const;
    // Full path of a project file by name, empty when no project is active or the type
    // does not use that file.
    QString projectFile(const QString &fileName) const;
    const QHash<QString, QString> &projectFiles() const { return m_files; }

    // Sets the active project by name (empty: none). The folder is not tested.
    void openProject(const QString &name);
    // Creates projects folder/name and its bin folder; on success the project is active.
    CreateResult createProject(const QString &name);
    // The language-table index of the message for a refused creation.
    static int messageIndex(CreateResult result);
    // Why no project at all can be created (the program folder is a file, PROJECTS is missing
    // and cannot be made, or is not writable), or empty when the cause lies in the name.
    QString creationProblem() const;

    // A single plain folder name: no separators, not "." or "..", no control characters.
    static bool isPlainFolderName(const QString &name);
    // A name for a new project: a plain folder name that every file system of the family's
    // computers takes, so also none of : * ? " < > |, and no blank at either end.
    static bool isNewProjectName(const QString &name);
    // What isNewProjectName asks, in words for the user.
    static QString newProjectNameRule();

    // Sub-folders of the projects folder, sorted by name. `error`, when given, says why there is
    // no list to give: the program folder or PROJECTS exists but is not a folder, or cannot be
    // read (a missing PROJECTS holds no projects and is no error).
    QStringList listProjects(QString *error = nullptr) const;

    // Recomputes the project file paths from the project folder and the converter type.
    void Set_Files();

private:
    int m_type;
    QString m_programFolder;
    Settings m_settings;
    QString m_projectFolder;
    QHash<QString, QString> m_files;
};
