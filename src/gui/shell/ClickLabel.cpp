/*
 * A plain-text label with a pointing-hand cursor that emits clicked(). Link mode underlines it and
 * uses the palette's link colour for its text.
 */
#include "gui/shell/ClickLabel.h"

#include <QMouseEvent>

ClickLabel::ClickLabel(QWidget *parent, bool link)
    : QLabel(parent)
{
    setTextFormat(Qt::PlainText);
    setCursor(Qt::PointingHandCursor);
    if (link) {
        QFont f = font();
        f.setUnderline(true);
        setFont(f);
        QPalette p = palette();
        p.setColor(QPalette::WindowText, p.color(QPalette::Link));
        setPalette(p);
    }
}

void ClickLabel::mouseReleaseEvent(QMouseEvent *event)
{
    // A release after dragging off the label is not a click. The base handler runs either way.
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
        emit clicked();
    QLabel::mouseReleaseEvent(event);
}
