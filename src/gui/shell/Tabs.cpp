#include "gui/shell/Tabs.h"

#include <QTabBar>
#include <QTabWidget>

namespace Tabs {

QTabWidget *make(QWidget *parent, const char *objectName)
{
    auto *tabs = new QTabWidget(parent);
    tabs->setObjectName(QLatin1String(objectName));
    // Without scroll arrows the tab bar's minimum width holds every tab, and the layout of the
    // window takes it.
    tabs->setUsesScrollButtons(false);
    tabs->setElideMode(Qt::ElideNone);
    tabs->tabBar()->setExpanding(false);
    return tabs;
}

} // namespace Tabs
