#pragma once
#include <QList>
#include <QUrl>

// Opens web pages in the user's browser. Window tests script it: while scripted, nothing
// is opened and every address is recorded.
namespace Browser {

void open(const QUrl &url);

void setScripted(bool scripted);
QList<QUrl> takeOpened();

} // namespace Browser
