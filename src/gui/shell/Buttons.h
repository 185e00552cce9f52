#pragma once

class QBoxLayout;
class QPushButton;
class QWidget;

// The push buttons of the windows: named for the tests and the language table, and never the
// dialog's default, so that Enter in a table or a box does not press them.
namespace Buttons {

// A button of `parent` named `objectName`, added to `row` when one is given.
QPushButton *make(QWidget *parent, const char *objectName, QBoxLayout *row = nullptr);

// The bottom row of a window: room on the left, then "Btn_OK" and "Btn_Cancel"; the row is
// added to `layout`.
struct OkCancel {
    QPushButton *ok;
    QPushButton *cancel;
};
OkCancel okCancelRow(QWidget *parent, QBoxLayout *layout);

} // namespace Buttons
