/*
 * Wraps the save and open file dialogs behind a scripted mode. While scripted, no dialog opens and
 * each call takes the next queued path, or an empty string once the queue is empty.
 */
#include "gui/shell/FileDialogs.h"

#include <QFileDialog>
#include <QList>

namespace {
bool g_scripted = false;
QList<QString> g_paths;
QString g_suggested;
} // namespace

namespace FileDialogs {

QString saveFileName(QWidget *parent, const QString &startFolder, const QString &filter, const QString &defaultSuffix,
                     const QString &suggestedName)
{
    // Recorded before the scripted branch, so lastSuggestedName reports it in either mode.
    g_suggested = suggestedName;
    if (g_scripted)
        return g_paths.isEmpty() ? QString() : g_paths.takeFirst();
    QFileDialog dialog(parent, QString(), startFolder, filter);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setDefaultSuffix(defaultSuffix);
    if (!suggestedName.isEmpty())
        dialog.selectFile(suggestedName);
    // No overwrite confirmation is asked, so choosing an existing file returns it at once.
    dialog.setOption(QFileDialog::DontConfirmOverwrite, true);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return {};
    return dialog.selectedFiles().constFirst();
}

QString openFileName(QWidget *parent, const QString &startFolder, const QString &filter)
{
    if (g_scripted)
        return g_paths.isEmpty() ? QString() : g_paths.takeFirst();
    return QFileDialog::getOpenFileName(parent, QString(), startFolder, filter);
}

void setScripted(bool scripted)
{
    g_scripted = scripted;
    // Switching mode in either direction drops any queued paths.
    g_paths.clear();
}

void queueSavePath(const QString &path)
{
    g_paths.append(path);
}

QString lastSuggestedName()
{
    return g_suggested;
}

} // namespace FileDialogs
