#pragma once
#include <QString>

// Language texts on buttons, check boxes and tabs are shown as they stand: an "&" in a
// text is a character, not a keyboard accelerator.
inline QString plainCaption(QString text)
{
    return text.replace(QLatin1Char('&'), QLatin1String("&&"));
}
