/*
 * Keeps the registered windows and the single busy check in function-local statics, so
 * QMGUI_WINDOW registrations running during other files' static initialization find them
 * constructed. register_window appends to the list and windows() reads it.
 */
#include "gui_window_registry.h"

#include <utility>

namespace qmgui {

namespace {

std::vector<GuiWindow>& registry()
{
    static std::vector<GuiWindow> all;
    return all;
}

std::function<bool()>& busy_check()
{
    static std::function<bool()> busy;
    return busy;
}

} // namespace

// Every pair is scanned, so the last match wins: with --db a --db b, option("db") gives "b".
std::string GuiContext::option(const std::string& name, const std::string& fallback) const
{
    std::string value = fallback;
    for (const auto& [key, given] : options)
        if (key == name)
            value = given;
    return value;
}

bool register_window(const char* name, const char* usage, WindowFactory create)
{
    registry().push_back(GuiWindow{name, usage, create});
    return true;
}

const std::vector<GuiWindow>& windows()
{
    return registry();
}

void set_window_busy(std::function<bool()> busy)
{
    busy_check() = std::move(busy);
}

bool window_busy()
{
    // False when no check was ever set; the empty function is never called.
    return busy_check() && busy_check()();
}

} // namespace qmgui
