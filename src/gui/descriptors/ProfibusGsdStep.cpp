/*
 * Runs the GSD export: reads the data lengths for the workspace's converter type from the project
 * folder, asks for a target name, asks before replacing an existing file and writes it. A failed
 * read or write is shown as an error and returns false, as does cancelling either question.
 */
#include "gui/descriptors/ProfibusGsdStep.h"

#include <QFileInfo>

#include "core/descriptors/GsdWriter.h"
#include "core/shell/LanguageTable.h"
#include "core/shell/Workspace.h"
#include "gui/shell/FileDialogs.h"
#include "gui/shell/MessageBox.h"

bool Profibus_GSD(QWidget *parent, const Workspace &workspace)
{
    const int type = workspace.converterType();
    GsdWriter::Lengths lengths;
    // The lengths are read before the dialog opens, so a project that cannot be exported stops
    // before the user picks a name.
    DescriptorResult r = GsdWriter::readLengths(type, workspace.projectFolder(), &lengths);
    if (!r.ok) {
        MessageBox::error(parent, r.message);
        return false;
    }
    const QString picked = FileDialogs::saveFileName(parent, workspace.projectFolder(),
                                                     QStringLiteral("Generic Station Description (*.gsd)"), QString());
    // An empty name ends the step without writing anything and without a message.
    if (picked.isEmpty())
        return false;
    // The existence check and the write both use this derived path rather than the picked name, so
    // the question concerns the file that is actually written.
    const QString path = GsdWriter::targetPath(picked);
    if (QFileInfo::exists(path)
        && MessageBox::ask(parent, Lang::text(336), QMessageBox::Yes | QMessageBox::No) != QMessageBox::Yes)
        return false;
    r = GsdWriter::writeFile(type, lengths, workspace.projectFolder(), path);
    if (!r.ok) {
        MessageBox::error(parent, r.message);
        return false;
    }
    return true;
}
