/*
 * Routes open() to the desktop's URL handler or, while scripted, into a list that takeOpened()
 * returns and empties.
 */
#include "gui/shell/Browser.h"

#include <QDesktopServices>

namespace {
bool g_scripted = false;
QList<QUrl> g_opened;
} // namespace

namespace Browser {

void open(const QUrl &url)
{
    if (g_scripted) {
        g_opened.append(url);
        return;
    }
    QDesktopServices::openUrl(url);
}

void setScripted(bool scripted)
{
    g_scripted = scripted;
    g_opened.clear();
}

QList<QUrl> takeOpened()
{
    QList<QUrl> opened = g_opened;
    g_opened.clear();
    return opened;
}

} // namespace Browser
