#pragma once
#include <QMessageBox>
#include <QString>
#include <functional>

class QWidget;

// Every modal message box goes through here, so that window tests can script the
// answers: a test sets the next answers and reads what was shown instead of clicking.
namespace MessageBox {

struct Shown {
    QMessageBox::Icon icon;
    QString text;
    QMessageBox::StandardButton defaultButton = QMessageBox::NoButton;
    QString title;
};

// The title every box carries: the main window's title (the program's name otherwise).
void setTitle(const QString &title);

// Error box with one OK button.
void error(QWidget *parent, const QString &text);
// Warning or question box; returns the button pressed. `defaultButton` is the one Enter presses
// (the toolkit's choice when none is given).
QMessageBox::StandardButton ask(QWidget *parent, const QString &text,
                                QMessageBox::StandardButtons buttons = QMessageBox::Yes | QMessageBox::No,
                                QMessageBox::Icon icon = QMessageBox::Warning,
                                QMessageBox::StandardButton defaultButton = QMessageBox::NoButton);
void information(QWidget *parent, const QString &text);

// Test seam: while scripted, boxes are not shown; `ask` returns the queued answers in turn (when
// none is queued: its default button, as Enter would, else Yes) and every box is recorded.
void setScripted(bool scripted);
void queueAnswer(QMessageBox::StandardButton answer);
QList<Shown> takeShown();

} // namespace MessageBox
