#pragma once
// The windows qmgui can show. Each gui_*.cpp here adds one window with QMGUI_WINDOW: a
// function that builds it (the application state already exists) and answers the
// top-level window to drive and photograph.
#include <functional>
#include <string>
#include <vector>

class wxWindow;

namespace qmgui {

// What the command line gives every window; `options` are the window's own "--name value"
// pairs in order (for example --db, --open).
struct GuiContext {
    std::vector<std::pair<std::string, std::string>> options;
    // The last value of an option, or `fallback`.
    std::string option(const std::string& name, const std::string& fallback = std::string()) const;
};

using WindowFactory = wxWindow* (*)(const GuiContext& context);

struct GuiWindow {
    std::string name;
    std::string usage; // one line: "NAME [OPTIONS] - what it shows"
    WindowFactory create;
};

bool register_window(const char* name, const char* usage, WindowFactory create);
const std::vector<GuiWindow>& windows();

// A window that drives itself (the graph's --actions) says here whether it is still busy;
// the steps of the command line (a screenshot, say) and the closing wait until it is not.
void set_window_busy(std::function<bool()> busy);
bool window_busy();

} // namespace qmgui

#define QMGUI_CONCAT_(a, b) a##b
#define QMGUI_CONCAT(a, b) QMGUI_CONCAT_(a, b)
#define QMGUI_WINDOW(name, usage, function)                                                                            \
    static const bool QMGUI_CONCAT(qmgui_registered_, __COUNTER__) = ::qmgui::register_window(name, usage, function)
