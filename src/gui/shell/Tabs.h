#pragma once

class QTabWidget;
class QWidget;

namespace Tabs {

// A tab widget named `objectName` that shows every tab whole: no scroll arrows and no cut
// captions, so that its window is never narrower than its tabs (after a language change too).
QTabWidget *make(QWidget *parent, const char *objectName);

} // namespace Tabs
