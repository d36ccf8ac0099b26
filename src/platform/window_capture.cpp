/*
 * Saves what a window shows to a PNG, read either from the window's own GDK window or from the
 * root window over the window's screen rectangle. Both paths first call shown_gdk_window, which
 * refuses a window that is not shown and syncs the display so that drawing already sent has
 * reached the server. save_png then writes and releases the pixbuf. Failures set the optional
 * error string through fail, which always returns false.
 */
#include "platform/window_capture.h"

#include <algorithm>
#include <gdk/gdk.h>
#include <gtk/gtk.h>
#include <wx/window.h>

namespace platform {

namespace {

bool fail(std::string* error, const std::string& why)
{
    if (error != nullptr)
        *error = why;
    return false;
}

bool save_png(GdkPixbuf* pixbuf, const std::string& path, std::string* error)
{
    GError* gerror = nullptr;
    const bool saved = gdk_pixbuf_save(pixbuf, path.c_str(), "png", &gerror, nullptr) != FALSE;
    // Released whether or not the save worked, so the caller hands over its pixbuf and must not
    // release it again.
    g_object_unref(pixbuf);
    if (!saved) {
        // The message is copied before the GError is freed.
        const std::string why = gerror != nullptr ? gerror->message : "unknown error";
        if (gerror != nullptr)
            g_error_free(gerror);
        return fail(error, "cannot write " + path + ": " + why);
    }
    return true;
}

// The window's screen window, with everything sent to the display drawn; none (and the
// reason in error) when the window is not on the screen.
GdkWindow* shown_gdk_window(wxWindow* window, std::string* error)
{
    if (window == nullptr || !window->IsShownOnScreen()) {
        fail(error, "the window is not shown");
        return nullptr;
    }
    GtkWidget* widget = window->GetHandle();
    GdkWindow* gdkWindow = widget != nullptr ? gtk_widget_get_window(widget) : nullptr;
    if (gdkWindow == nullptr) {
        fail(error, "the window has no screen window yet");
        return nullptr;
    }
    // A round trip to the server, so that requests still queued are handled before the pixels are
    // read.
    gdk_display_sync(gdk_window_get_display(gdkWindow));
    return gdkWindow;
}

} // namespace

bool capture_screen_area_png(wxWindow* window, const std::string& path, std::string* error)
{
    GdkWindow* gdkWindow = shown_gdk_window(window, error);
    if (gdkWindow == nullptr)
        return false;
    GdkWindow* root = gdk_screen_get_root_window(gdk_window_get_screen(gdkWindow));
    int x = 0, y = 0;
    gdk_window_get_origin(gdkWindow, &x, &y);
    int width = gdk_window_get_width(gdkWindow);
    int height = gdk_window_get_height(gdkWindow);
    // Only what lies on the screen can be read.
    const int rootWidth = gdk_window_get_width(root);
    const int rootHeight = gdk_window_get_height(root);
    // Clips the rectangle to the root window: at x = -30 a width of 200 becomes x = 0, width 170;
    // on a 1920-wide screen, x = 1800 with width 200 becomes 120 wide.
    if (x < 0) {
        width += x;
        x = 0;
    }
    if (y < 0) {
        height += y;
        y = 0;
    }
    width = std::min(width, rootWidth - x);
    height = std::min(height, rootHeight - y);
    // A window wholly off the screen leaves a width or height of zero or less.
    if (width <= 0 || height <= 0)
        return fail(error, "the window has no area on the screen");
    GdkPixbuf* pixbuf = gdk_pixbuf_get_from_window(root, x, y, width, height);
    if (pixbuf == nullptr)
        return fail(error, "the screen contents could not be read");
    return save_png(pixbuf, path, error);
}

bool capture_window_png(wxWindow* window, const std::string& path, std::string* error)
{
    GdkWindow* gdkWindow = shown_gdk_window(window, error);
    if (gdkWindow == nullptr)
        return false;
    const int width = gdk_window_get_width(gdkWindow);
    const int height = gdk_window_get_height(gdkWindow);
    // A window of zero size has no pixels to read.
    if (width <= 0 || height <= 0)
        return fail(error, "the window has no area");
    GdkPixbuf* pixbuf = gdk_pixbuf_get_from_window(gdkWindow, 0, 0, width, height);
    if (pixbuf == nullptr)
        return fail(error, "the screen contents could not be read");
    return save_png(pixbuf, path, error);
}

} // namespace platform
