/*
 * Reads GTK's CLIPBOARD selection, giving no formats and no bytes when there is no default
 * display. GetFormats turns the offered target atoms into their names; Read asks for one target by
 * name and copies its data when the length is within the limit.
 */
#include "platform/clipboard/gtk_clipboard.h"

#include <gtk/gtk.h>

namespace platform {

namespace {

// Null without a display (GTK not started): nothing is offered then.
GtkClipboard* system_clipboard()
{
    if (gdk_display_get_default() == nullptr)
        return nullptr;
    return gtk_clipboard_get(GDK_SELECTION_CLIPBOARD);
}

} // namespace

std::vector<std::string> GtkClipboardSource::GetFormats()
{
    std::vector<std::string> formats;
    GtkClipboard* clipboard = system_clipboard();
    if (clipboard == nullptr)
        return formats;
    GdkAtom* targets = nullptr;
    gint count = 0;
    if (!gtk_clipboard_wait_for_targets(clipboard, &targets, &count))
        return formats;
    for (gint i = 0; i < count; ++i) {
        // Each name is copied into the string and then released; g_free accepts null.
        gchar* name = gdk_atom_name(targets[i]);
        if (name != nullptr)
            formats.emplace_back(name);
        g_free(name);
    }
    g_free(targets);
    return formats;
}

std::optional<std::vector<uint8_t>> GtkClipboardSource::Read(const std::string& format, size_t max_bytes)
{
    GtkClipboard* clipboard = system_clipboard();
    if (clipboard == nullptr)
        return std::nullopt;
    GtkSelectionData* data = gtk_clipboard_wait_for_contents(clipboard, gdk_atom_intern(format.c_str(), FALSE));
    if (data == nullptr)
        return std::nullopt;
    std::optional<std::vector<uint8_t>> bytes;
    const gint length = gtk_selection_data_get_length(data);
    const guchar* start = gtk_selection_data_get_data(data);
    // A negative length means no data came; a null pointer is accepted only for empty data. The
    // limit is applied after the whole transfer has been received.
    if (length >= 0 && static_cast<size_t>(length) <= max_bytes && (start != nullptr || length == 0))
        bytes.emplace(start, start + length);
    gtk_selection_data_free(data);
    return bytes;
}

} // namespace platform
