#include "platform/page_keys_pass_scrolling.h"

#include <gtk/gtk.h>
#include <wx/window.h>

namespace platform {

namespace {

// The scrolled window's key binding for a page: stopped, and answered as not handled, so
// that the key goes on to the window's accelerators.
gboolean pass_page_keys(GtkScrolledWindow* scrolled, GtkScrollType scroll, gboolean, gpointer)
{
    if (scroll != GTK_SCROLL_PAGE_FORWARD && scroll != GTK_SCROLL_PAGE_BACKWARD && scroll != GTK_SCROLL_PAGE_UP &&
        scroll != GTK_SCROLL_PAGE_DOWN)
        return FALSE;
    g_signal_stop_emission_by_name(scrolled, "scroll-child");
    return FALSE;
}

} // namespace

void LetPageKeysPassScrolling(wxWindow* scrolled)
{
    auto* widget = scrolled != nullptr ? static_cast<GtkWidget*>(scrolled->GetHandle()) : nullptr;
    if (widget == nullptr || !GTK_IS_SCROLLED_WINDOW(widget))
        return;
    g_signal_connect(widget, "scroll-child", G_CALLBACK(pass_page_keys), nullptr);
}

} // namespace platform
