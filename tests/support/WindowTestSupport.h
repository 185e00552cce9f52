#pragma once
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>
#include <QToolButton>
#include <QTest>
#include <QStringList>
#include <QWidget>

#include "gui/editors/EditorGrid.h"
#include "gui/editors/GridModel.h"
#include "core/shell/Workspace.h"
#include "gui/shell/MessageBox.h"
#include "support/TestSupport.h"

#include <memory>

// Helpers of the window tests: the texts of the message boxes shown since the last call, a
// button found by its object name, and rows put into the top of an editor's grid.
namespace WindowTestSupport {

inline QStringList shownTexts()
{
    QStringList out;
    for (const auto &s : MessageBox::takeShown())
        out << s.text;
    return out;
}

inline QPushButton *button(QWidget *w, const char *name)
{
    return w->findChild<QPushButton *>(QString::fromLatin1(name));
}

// Replaces the first rows of the grid by these, keeping the rows below them.
inline void setRows(EditorGrid *grid, const GridRows::Rows &rows)
{
    GridRows::Rows all = grid->gridModel()->rows();
    for (int i = 0; i < rows.size(); ++i)
        all[i] = rows.at(i);
    grid->gridModel()->setRows(all);
}

// A fresh workspace of the type in `home` with a new project named after the running test,
// its type and data row, holding the given ParGen.xml or none; false when the project could
// not be created. Message boxes are scripted and their record emptied.
inline bool openProject(std::unique_ptr<Workspace> &ws, const QString &home, int type, const QByteArray &parGen)
{
    MessageBox::setScripted(true);
    MessageBox::takeShown();
    ws = std::make_unique<Workspace>(type, home);
    ws->startUp();
    const QString name = QStringLiteral("P%1_%2_%3")
                             .arg(QTest::currentTestFunction())
                             .arg(type)
                             .arg(QTest::currentDataTag() ? qHash(QByteArray(QTest::currentDataTag())) : 0u);
    if (ws->createProject(name) != Workspace::CreateResult::Created)
        return false;
    QFile::remove(ws->projectFile("ParGen.xml"));
    if (!parGen.isEmpty())
        TestSupport::writeFile(ws->projectFile("ParGen.xml"), parGen);
    return true;
}

// Every tab of the tab widget lies whole inside its bar and no scroll arrow is shown; the
// captions of the tabs that do not, empty when all show.
inline QStringList hiddenTabs(const QTabWidget *tabs)
{
    QStringList hidden;
    const QTabBar *bar = tabs->tabBar();
    for (int i = 0; i < bar->count(); ++i) {
        if (!bar->rect().contains(bar->tabRect(i)))
            hidden << bar->tabText(i);
    }
    for (const QToolButton *arrow : bar->findChildren<QToolButton *>()) {
        if (arrow->isVisible())
            hidden << QStringLiteral("(scroll arrows)");
    }
    return hidden;
}

} // namespace WindowTestSupport
