/*
 * Routes every modal box through show(), which either builds a real QMessageBox with the shared
 * title or, while scripted, records the box and answers it from the queue. The title, scripted
 * flag, answer queue and record are all process-wide state.
 */
#include "gui/shell/MessageBox.h"

#include <QList>

namespace {
bool g_scripted = false;
QString g_title = QStringLiteral("Cormander");
QList<QMessageBox::StandardButton> g_answers;
QList<MessageBox::Shown> g_shown;

// While scripted, an OK-only box answers Ok without using a queued answer. So an error followed by
// an ask with No queued yields Ok, then No. With the queue empty, ask returns its default button,
// or Yes when it has none.
QMessageBox::StandardButton show(QWidget *parent, QMessageBox::Icon icon, const QString &text,
                                 QMessageBox::StandardButtons buttons,
                                 QMessageBox::StandardButton defaultButton = QMessageBox::NoButton)
{
    if (g_scripted) {
        g_shown.append({icon, text, defaultButton, g_title});
        if (buttons == QMessageBox::Ok)
            return QMessageBox::Ok;
        if (!g_answers.isEmpty())
            return g_answers.takeFirst();
        return defaultButton != QMessageBox::NoButton ? defaultButton : QMessageBox::Yes;
    }
    QMessageBox box(icon, g_title, text, buttons, parent);
    if (defaultButton != QMessageBox::NoButton)
        box.setDefaultButton(defaultButton);
    // Language texts and user texts are plain text, never markup.
    box.setTextFormat(Qt::PlainText);
    // exec returns the pressed standard button as an int.
    return QMessageBox::StandardButton(box.exec());
}
} // namespace

namespace MessageBox {

void error(QWidget *parent, const QString &text)
{
    show(parent, QMessageBox::Critical, text, QMessageBox::Ok);
}

QMessageBox::StandardButton ask(QWidget *parent, const QString &text, QMessageBox::StandardButtons buttons,
                                QMessageBox::Icon icon, QMessageBox::StandardButton defaultButton)
{
    return show(parent, icon, text, buttons, defaultButton);
}

void information(QWidget *parent, const QString &text)
{
    show(parent, QMessageBox::Information, text, QMessageBox::Ok);
}

void setTitle(const QString &title)
{
    g_title = title;
}

// Switching in either direction empties both the answer queue and the record.
void setScripted(bool scripted)
{
    g_scripted = scripted;
    g_answers.clear();
    g_shown.clear();
}

void queueAnswer(QMessageBox::StandardButton answer)
{
    g_answers.append(answer);
}

QList<Shown> takeShown()
{
    // Hands over the record and empties it, so each call sees only the boxes shown since the last
    // one.
    QList<Shown> shown = g_shown;
    g_shown.clear();
    return shown;
}

} // namespace MessageBox
