#include "platform/first_show_size.h"

#include <algorithm>
#include <gtk/gtk.h>
#include <wx/toplevel.h>

namespace platform {

void AllocateClientSizeBeforeFirstShow(wxTopLevelWindow& window)
{
    auto* widget = static_cast<GtkWidget*>(window.GetHandle());
    if (widget == nullptr || !GTK_IS_WINDOW(widget) || gtk_widget_get_realized(widget))
        return;
    // The size the window asks the manager for (its size less the frame), as the toolkit
    // would realize it without the placeholder.
    int width = 0;
    int height = 0;
    gtk_window_get_size(GTK_WINDOW(widget), &width, &height);
    if (width <= 0 || height <= 0)
        return;
    // Measured before it is allocated, as the toolkit's sizing asks, and never below what
    // its contents need.
    GtkRequisition least;
    gtk_widget_get_preferred_size(widget, &least, nullptr);
    GtkAllocation allocation = {0, 0, std::max(width, least.width), std::max(height, least.height)};
    gtk_widget_size_allocate(widget, &allocation);
}

} // namespace platform
