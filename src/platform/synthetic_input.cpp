#include "platform/synthetic_input.h"

#include <cctype>
#include <wx/defs.h>
#include <wx/toplevel.h>
#include <wx/window.h>

// Last: X11's headers define macros that clash with names of other headers.
#include <gdk/gdk.h>
#include <gdk/gdkx.h>
#include <gtk/gtk.h>
#include <X11/XKBlib.h>
#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>

namespace platform {

struct SyntheticInput::Connection {
    Display* display = nullptr; // GDK's own connection: the events reach the server in order
    int scale = 1;
};

namespace {

unsigned long keysym_of(int keyCode)
{
    struct Named {
        int wx;
        unsigned long x;
    };
    static const Named named[] = {
        {WXK_PAGEUP, XK_Page_Up}, {WXK_PAGEDOWN, XK_Page_Down},
        {WXK_INSERT, XK_Insert},  {WXK_DELETE, XK_Delete},
        {WXK_UP, XK_Up},          {WXK_DOWN, XK_Down},
        {WXK_LEFT, XK_Left},      {WXK_RIGHT, XK_Right},
        {WXK_HOME, XK_Home},      {WXK_END, XK_End},
        {WXK_RETURN, XK_Return},  {WXK_ESCAPE, XK_Escape},
        {WXK_TAB, XK_Tab},        {WXK_SPACE, XK_space},
        {WXK_BACK, XK_BackSpace},
    };
    for (const Named& n : named)
        if (n.wx == keyCode)
            return n.x;
    if (keyCode >= WXK_F1 && keyCode <= WXK_F12)
        return XK_F1 + static_cast<unsigned long>(keyCode - WXK_F1);
    if (keyCode == '\n')
        return XK_Return;
    // Printable ASCII: the keysym is the character itself.
    if (keyCode >= 0x20 && keyCode < 0x7f)
        return static_cast<unsigned long>(keyCode);
    return NoSymbol;
}

} // namespace

SyntheticInput::SyntheticInput() : m_x(std::make_unique<Connection>())
{
    GdkDisplay* display = gdk_display_get_default();
    if (display == nullptr || !GDK_IS_X11_DISPLAY(display))
        return;
    Display* x = gdk_x11_display_get_xdisplay(display);
    int unused = 0;
    if (!XTestQueryExtension(x, &unused, &unused, &unused, &unused))
        return;
    m_x->display = x;
    // Window positions are in GTK's logical pixels; the server counts device pixels.
    if (GdkWindow* root = gdk_get_default_root_window())
        m_x->scale = std::max(1, gdk_window_get_scale_factor(root));
}

SyntheticInput::~SyntheticInput() = default;

bool SyntheticInput::available() const
{
    return m_x->display != nullptr;
}

bool SyntheticInput::MoveTo(int x, int y)
{
    if (!available())
        return false;
    const bool sent = XTestFakeMotionEvent(m_x->display, -1, x * m_x->scale, y * m_x->scale, CurrentTime) != 0;
    XFlush(m_x->display);
    return sent;
}

bool SyntheticInput::Button(int button, bool down)
{
    if (!available() || button < 1 || button > 3)
        return false;
    const bool sent = XTestFakeButtonEvent(m_x->display, static_cast<unsigned>(button), down ? True : False,
                                           CurrentTime) != 0;
    XFlush(m_x->display);
    return sent;
}

bool SyntheticInput::Click(int button)
{
    return Button(button, true) && Button(button, false);
}

bool SyntheticInput::KeySym(unsigned long keysym, int modifiers)
{
    if (!available() || keysym == NoSymbol)
        return false;
    Display* d = m_x->display;
    const KeyCode code = XKeysymToKeycode(d, keysym);
    if (code == 0)
        return false;
    // A character on the shifted level of its key (capitals, most punctuation) needs Shift.
    if (XkbKeycodeToKeysym(d, code, 0, 0) != keysym && XkbKeycodeToKeysym(d, code, 0, 1) == keysym)
        modifiers |= wxMOD_SHIFT;
    std::vector<KeyCode> held;
    const std::pair<int, unsigned long> modifierKeys[] = {
        {wxMOD_CONTROL, XK_Control_L}, {wxMOD_ALT, XK_Alt_L}, {wxMOD_SHIFT, XK_Shift_L}};
    for (const auto& [flag, sym] : modifierKeys)
        if ((modifiers & flag) != 0)
            if (const KeyCode modifier = XKeysymToKeycode(d, sym); modifier != 0)
                held.push_back(modifier);
    bool sent = true;
    for (KeyCode modifier : held)
        sent = XTestFakeKeyEvent(d, modifier, True, CurrentTime) != 0 && sent;
    sent = XTestFakeKeyEvent(d, code, True, CurrentTime) != 0 && sent;
    sent = XTestFakeKeyEvent(d, code, False, CurrentTime) != 0 && sent;
    for (auto it = held.rbegin(); it != held.rend(); ++it)
        sent = XTestFakeKeyEvent(d, *it, False, CurrentTime) != 0 && sent;
    XFlush(d);
    return sent;
}

bool SyntheticInput::Key(int keyCode, int modifiers)
{
    return KeySym(keysym_of(keyCode), modifiers);
}

bool SyntheticInput::Text(const std::string& text)
{
    for (char c : text)
        if (!KeySym(keysym_of(static_cast<unsigned char>(c)), wxMOD_NONE))
            return false;
    return true;
}

void SyntheticInput::FocusTopLevel(wxWindow* window)
{
    wxWindow* top = window != nullptr ? wxGetTopLevelParent(window) : nullptr;
    GtkWidget* widget = top != nullptr ? top->GetHandle() : nullptr;
    GdkWindow* gdkWindow = widget != nullptr ? gtk_widget_get_window(widget) : nullptr;
    if (!available() || gdkWindow == nullptr)
        return;
    // The focus can go only to a window that is viewable (mapped, and its parents too): on
    // any other the server answers BadMatch, which GDK takes for a fatal error. The window
    // may go between the look and the call, so an error that comes all the same is caught.
    GdkDisplay* display = gdk_window_get_display(gdkWindow);
    gdk_x11_display_error_trap_push(display);
    XWindowAttributes attributes{};
    const Window xid = GDK_WINDOW_XID(gdkWindow);
    if (XGetWindowAttributes(m_x->display, xid, &attributes) != 0 && attributes.map_state == IsViewable)
        XSetInputFocus(m_x->display, xid, RevertToPointerRoot, CurrentTime);
    XFlush(m_x->display);
    gdk_x11_display_error_trap_pop_ignored(display);
}

} // namespace platform
