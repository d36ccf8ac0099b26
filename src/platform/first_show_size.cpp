#include "platform/first_show_size.h"

#include <gtk/gtk.h>
#include <wx/toplevel.h>

namespace platform {

void AllocateClientSizeBeforeFirstShow(wxTopLevelWindow& window)
{
    auto* widget = static_cast<GtkWidget*>(window.GetHandle());
    if (widget == nullptr || !GTK_IS_WIDGET(widget) || gtk_widget_get_realized(widget))
        return;
    const wxSize client = window.GetClientSize();
    if (client.x <= 0 || client.y <= 0)
        return;
    // Only the value the window is realized with: the toolkit allocates its children when it
    // shows.
    GtkAllocation allocation = {0, 0, client.x, client.y};
    gtk_widget_set_allocation(widget, &allocation);
}

} // namespace platform
