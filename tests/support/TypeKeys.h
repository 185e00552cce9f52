#pragma once
#include <QApplication>
#include <QTest>
#include <QWidget>

// Window tests: keys as a user types them, each sent to the widget that has the keyboard at that
// moment (a cell editor opened by the first key takes the next ones). "\t" is Tab, "\b"
// Shift+Tab, "\n" Enter, "\x1b" Escape, " " Space. Returns false when nothing had the keyboard.
namespace TypeKeys {

inline bool type(const QString &keys)
{
    for (const QChar ch : keys) {
        QWidget *target = QApplication::focusWidget();
        if (!target)
            return false;
        switch (ch.unicode()) {
        case '\t': QTest::keyClick(target, Qt::Key_Tab); break;
        case '\b': QTest::keyClick(target, Qt::Key_Backtab, Qt::ShiftModifier); break;
        case '\n': QTest::keyClick(target, Qt::Key_Return); break;
        case 0x1b: QTest::keyClick(target, Qt::Key_Escape); break;
        default: QTest::keyClick(target, ch.toLatin1());
        }
        QCoreApplication::processEvents();
    }
    return true;
}

} // namespace TypeKeys
