#include "x_windows.h"

#include "test_environment.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <wx/app.h>
#include <wx/stopwatch.h>
#include <wx/utils.h>
#include <wx/gdicmn.h>
#include <wx/window.h>

// Last: X11's headers define macros that clash with names of other headers.
#include <gtk/gtk.h>
#include <gdk/gdkx.h>
#include <X11/XKBlib.h>

namespace uitest {

namespace {

// The window ids of an X property of the root window, as xprop lists them.
std::vector<unsigned long> root_windows(const char* property)
{
    const std::string out = qmtest::run_program({"xprop", "-root", property}).output;
    std::vector<unsigned long> ids;
    const size_t list = out.find('#');
    if (list == std::string::npos)
        return ids;
    const char* p = out.c_str() + list + 1;
    for (;;) {
        char* end = nullptr;
        const unsigned long id = std::strtoul(p, &end, 16);
        if (end == p)
            break;
        ids.push_back(id);
        p = end;
        while (*p == ',' || *p == ' ')
            ++p;
    }
    return ids;
}

// A window manager announces itself on the root window with a check window that carries
// the same property; the property alone may outlive a manager that has ended.
bool manager_announced()
{
    const std::vector<unsigned long> check = root_windows("_NET_SUPPORTING_WM_CHECK");
    if (check.empty())
        return false;
    const std::string own =
        qmtest::run_program({"xprop", "-id", std::to_string(check.front()), "_NET_SUPPORTING_WM_CHECK"}).output;
    return own.find('#') != std::string::npos;
}

// openbox started for the tests of this process, stopped when they end. It serves every
// test of the process, so its deadline is that of the whole process under ctest (600 s).
class StartedManager {
public:
    StartedManager() : m_process({"openbox"}, manager_options())
    {
        // However long a loaded machine takes to start it: until it announces itself or ends.
        const auto end = std::chrono::steady_clock::now() + qmtest::kChildDeadline;
        while (m_process.running() && !manager_announced() && std::chrono::steady_clock::now() < end)
            wxMilliSleep(50);
    }
    ~StartedManager() { m_process.stop(); }
    StartedManager(const StartedManager&) = delete;
    StartedManager& operator=(const StartedManager&) = delete;

private:
    static qmtest::ChildOptions manager_options()
    {
        qmtest::ChildOptions options;
        options.capture = false;
        options.quiet = true;
        options.deadline = std::chrono::seconds(600);
        return options;
    }

    qmtest::ChildProcess m_process;
};

} // namespace

bool window_manager_running()
{
    if (manager_announced())
        return true;
    static StartedManager started;
    return manager_announced();
}

bool wait_until(const std::function<bool()>& done, int milliseconds)
{
    wxStopWatch watch;
    while (!done()) {
        if (watch.Time() > milliseconds)
            return false;
        wxTheApp->Yield(true);
        wxMilliSleep(20);
    }
    return true;
}

std::vector<unsigned long> stacking_order()
{
    return root_windows("_NET_CLIENT_LIST_STACKING");
}

unsigned long active_window()
{
    const std::vector<unsigned long> ids = root_windows("_NET_ACTIVE_WINDOW");
    return ids.empty() ? 0 : ids.front();
}

unsigned long x_window_of(const wxWindow* window)
{
    GdkWindow* gdk = window != nullptr && window->GetHandle() != nullptr ? gtk_widget_get_window(window->GetHandle())
                                                                         : nullptr;
    return gdk != nullptr ? GDK_WINDOW_XID(gdk) : 0;
}

wxRect client_area_on_screen(unsigned long window)
{
    const std::string info = qmtest::run_program({"xwininfo", "-id", std::to_string(window)}).output;
    auto value = [&info](const std::string& key) {
        const size_t at = info.find(key);
        return at == std::string::npos ? -1 : std::atoi(info.c_str() + at + key.size());
    };
    return wxRect(value("Absolute upper-left X:"), value("Absolute upper-left Y:"), value("Width:"), value("Height:"));
}

std::optional<FrameExtents> frame_extents(unsigned long window)
{
    // "_NET_FRAME_EXTENTS(CARDINAL) = 1, 1, 22, 4", or "not found" before the frame.
    const std::string out = qmtest::run_program({"xprop", "-id", std::to_string(window), "_NET_FRAME_EXTENTS"}).output;
    FrameExtents extents;
    const size_t values = out.find(" = ");
    if (values == std::string::npos || std::sscanf(out.c_str() + values + 3, "%d, %d, %d, %d", &extents.left,
                                                   &extents.right, &extents.top, &extents.bottom) != 4)
        return std::nullopt;
    return extents;
}

BellCounter::BellCounter()
{
    Display* display = XOpenDisplay(nullptr);
    if (display == nullptr)
        return;
    int opcode = 0, event = 0, error = 0, major = XkbMajorVersion, minor = XkbMinorVersion;
    if (!XkbQueryExtension(display, &opcode, &event, &error, &major, &minor) ||
        !XkbSelectEvents(display, XkbUseCoreKbd, XkbBellNotifyMask, XkbBellNotifyMask)) {
        XCloseDisplay(display);
        return;
    }
    XSync(display, False);
    m_display = display;
    m_bellEvent = event;
}

BellCounter::~BellCounter()
{
    if (m_display != nullptr)
        XCloseDisplay(static_cast<Display*>(m_display));
}

int BellCounter::Rung()
{
    if (m_display == nullptr)
        return -1;
    // What the toolkit sent has reached the server before our connection asks it.
    gdk_display_sync(gdk_display_get_default());
    auto* display = static_cast<Display*>(m_display);
    XSync(display, False);
    while (XPending(display) > 0) {
        XEvent event;
        XNextEvent(display, &event);
        if (event.type == m_bellEvent && reinterpret_cast<XkbEvent&>(event).any.xkb_type == XkbBellNotify)
            ++m_rung;
    }
    return m_rung;
}

} // namespace uitest
