// Synthetic input's focus: it goes to a top-level window on screen, and a window that is
// not (hidden after it was shown) is left alone, since the X server answers BadMatch to
// focus on it and GDK takes that for a fatal error.
#include "platform/synthetic_input.h"

#include <gtest/gtest.h>
#include <wx/app.h>
#include <wx/frame.h>
#include <wx/utils.h>

#include <chrono>
#include <functional>

// Last: X11's headers define macros that clash with names of other headers.
#include <gdk/gdkx.h>
#include <gtk/gtk.h>
#include <X11/Xlib.h>

namespace {

Display* x_display()
{
    return gdk_x11_display_get_xdisplay(gdk_display_get_default());
}

Window x_window(wxWindow* window)
{
    GdkWindow* gdk = gtk_widget_get_window(window->GetHandle());
    return gdk != nullptr ? GDK_WINDOW_XID(gdk) : 0;
}

// As the X server sees it.
bool viewable(Window window)
{
    XWindowAttributes attributes{};
    XSync(x_display(), False);
    return XGetWindowAttributes(x_display(), window, &attributes) != 0 && attributes.map_state == IsViewable;
}

Window focused()
{
    Window window = 0;
    int revert = 0;
    XSync(x_display(), False);
    XGetInputFocus(x_display(), &window, &revert);
    return window;
}

// Runs the event loop until `done` holds, for ten seconds at most.
bool run_until(const std::function<bool()>& done)
{
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!done() && std::chrono::steady_clock::now() < end) {
        wxTheApp->Yield(true);
        wxMilliSleep(10);
    }
    return done();
}

TEST(SyntheticInput, FocusGoesOnlyToAWindowOnScreen)
{
    platform::SyntheticInput input;
    if (!input.available())
        GTEST_SKIP() << "no X server with XTest";
    auto* frame = new wxFrame(nullptr, wxID_ANY, "focus", wxDefaultPosition, wxSize(200, 100));
    frame->Show();
    ASSERT_TRUE(run_until([&] { return x_window(frame) != 0 && viewable(x_window(frame)); }));
    const Window window = x_window(frame);

    XSetInputFocus(x_display(), PointerRoot, RevertToPointerRoot, CurrentTime);
    input.FocusTopLevel(frame);
    EXPECT_EQ(focused(), window);

    frame->Hide();
    ASSERT_TRUE(run_until([&] { return !viewable(window); }));
    XSetInputFocus(x_display(), PointerRoot, RevertToPointerRoot, CurrentTime);
    input.FocusTopLevel(frame);
    EXPECT_NE(focused(), window);

    frame->Destroy();
    wxTheApp->ProcessIdle();
}

} // namespace
