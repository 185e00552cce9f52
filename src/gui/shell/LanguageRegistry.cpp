/*
 * Keeps one process-wide list of windows and their language callbacks, in the order they were
 * added. Each entry holds a guarded pointer, so destroyed windows are pruned lazily by add, count
 * and Change_Language.
 */
#include "gui/shell/LanguageRegistry.h"

#include <QList>
#include <QPointer>

namespace {

struct Registration {
    QPointer<QObject> window;
    std::function<void()> setLang;
};

QList<Registration> &registrations()
{
    // A function-local static, created on first use.
    static QList<Registration> list;
    return list;
}

void dropDestroyed()
{
    registrations().removeIf([](const Registration &r) { return r.window.isNull(); });
}

} // namespace

namespace LanguageRegistry {

void add(QObject *window, std::function<void()> setLang)
{
    // Null windows and empty callbacks are ignored. Adding a window again replaces its callback
    // and keeps its place in the order.
    if (!window || !setLang)
        return;
    dropDestroyed();
    for (Registration &r : registrations()) {
        if (r.window == window) {
            r.setLang = std::move(setLang);
            return;
        }
    }
    registrations().append({window, std::move(setLang)});
}

void remove(QObject *window)
{
    registrations().removeIf([window](const Registration &r) { return r.window.isNull() || r.window == window; });
}

void Change_Language()
{
    dropDestroyed();
    // A Set_Lang may create or destroy windows; work on a copy and skip the gone ones.
    const QList<Registration> current = registrations();
    for (const Registration &r : current) {
        if (!r.window.isNull())
            r.setLang();
    }
}

int count()
{
    dropDestroyed();
    return int(registrations().size());
}

} // namespace LanguageRegistry
