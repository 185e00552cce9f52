#pragma once
#include <QAbstractButton>
#include <QFontMetrics>
#include <QString>

// Language texts on buttons, check boxes and tabs are shown as they stand: an "&" in a
// text is a character, not a keyboard accelerator.
inline QString plainCaption(QString text)
{
    return text.replace(QLatin1Char('&'), QLatin1String("&&"));
}

// The room a fixed-width button has for its caption.
inline int captionRoom(const QAbstractButton *button)
{
    return button->width() - 14;
}

// A caption on a fixed-width button: cut at its end with an ellipsis when it is longer than the
// button (never at both ends); elidedTip gives the whole text as the tooltip then.
inline void setElidedCaption(QAbstractButton *button, const QString &text)
{
    button->setText(plainCaption(button->fontMetrics().elidedText(text, Qt::ElideRight, captionRoom(button))));
}

inline QString elidedTip(const QAbstractButton *button, const QString &text)
{
    return button->fontMetrics().horizontalAdvance(text) > captionRoom(button) ? text : QString();
}

// Both at once, for a button whose tooltip is its caption's only use.
inline void setFixedCaption(QAbstractButton *button, const QString &text)
{
    setElidedCaption(button, text);
    button->setToolTip(elidedTip(button, text));
}
