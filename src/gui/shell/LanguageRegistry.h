#pragma once
#include <QObject>
#include <functional>

// Every window that takes its captions and hints from the language table registers its
// Set_Lang here when it is created; the main window's Change_Language re-applies the
// texts of all of them at once, in the order they registered. A window that is destroyed
// drops out by itself.
namespace LanguageRegistry {

void add(QObject *window, std::function<void()> setLang);

// The usual form: `LanguageRegistry::add(this);` in the window's constructor.
template <typename Window>
void add(Window *window)
{
    add(window, [window] { window->Set_Lang(); });
}

void remove(QObject *window);

// Calls every registered Set_Lang, in registration order.
void Change_Language();

// How many live windows are registered.
int count();

} // namespace LanguageRegistry
