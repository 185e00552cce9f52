#pragma once
#include <QPushButton>
#include <QStringList>
#include <QWidget>

#include "gui/editors/EditorGrid.h"
#include "gui/editors/GridModel.h"
#include "gui/shell/MessageBox.h"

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

} // namespace WindowTestSupport
