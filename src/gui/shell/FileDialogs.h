#pragma once
#include <QString>

class QWidget;

// Every file dialog of the program goes through here, with a seam for window tests: while
// scripted, no dialog is shown and the queued paths are returned in turn (empty: cancelled).
namespace FileDialogs {

// `filter` in the dialog's form ("CSV File (*.csv)"); `defaultSuffix` without the dot;
// `suggestedName` fills the name box. The dialog does not ask about an existing file: the
// caller asks with its own text.
QString saveFileName(QWidget *parent, const QString &startFolder, const QString &filter, const QString &defaultSuffix,
                     const QString &suggestedName = {});

// An existing file to read, or empty when cancelled.
QString openFileName(QWidget *parent, const QString &startFolder, const QString &filter);

// While scripted, both dialogs return the queued paths in turn.
void setScripted(bool scripted);
void queueSavePath(const QString &path);
// The name the last dialog suggested (also while scripted).
QString lastSuggestedName();

} // namespace FileDialogs
