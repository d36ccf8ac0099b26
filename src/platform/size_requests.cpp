/*
 * Asks the window's GTK widget and each of its ancestors, child first, for its preferred size; a
 * null window or a non-GTK handle is left alone.
 */
#include "platform/size_requests.h"

#include <gtk/gtk.h>
#include <wx/window.h>

namespace platform {

void RefreshSizeRequests(wxWindow* window)
{
    auto* widget = window != nullptr ? static_cast<GtkWidget*>(window->GetHandle()) : nullptr;
    if (widget == nullptr || !GTK_IS_WIDGET(widget))
        return;
    for (; widget != nullptr; widget = gtk_widget_get_parent(widget)) {
        GtkRequisition size;
        gtk_widget_get_preferred_size(widget, &size, nullptr);
    }
}

} // namespace platform
