#include "platform/compact_toolbar.h"

#include <gtk/gtk.h>
#include <wx/window.h>

namespace platform {

namespace {

constexpr const char* kCompactName = "compact-toolbar";

// Installed once for the screen; it applies to the toolbars named by MakeToolBarCompact.
void install_style()
{
    static bool installed = false;
    GdkScreen* screen = gdk_screen_get_default();
    if (installed || screen == nullptr)
        return;
    GtkCssProvider* provider = gtk_css_provider_new();
    const char* css = "#compact-toolbar { padding: 0 2px; }"
                      "#compact-toolbar button { padding: 2px 3px; min-width: 0; min-height: 0; }"
                      "#compact-toolbar combobox button { padding: 2px 4px; }"
                      "#compact-toolbar separator { margin: 0 2px; }";
    if (gtk_css_provider_load_from_data(provider, css, -1, nullptr))
        gtk_style_context_add_provider_for_screen(screen, GTK_STYLE_PROVIDER(provider),
                                                  GTK_STYLE_PROVIDER_PRIORITY_APPLICATION);
    g_object_unref(provider);
    installed = true;
}

GtkWidget* gtk_widget_of(wxWindow* window)
{
    auto* widget = window != nullptr ? static_cast<GtkWidget*>(window->GetHandle()) : nullptr;
    return widget != nullptr && GTK_IS_WIDGET(widget) ? widget : nullptr;
}

} // namespace

void MakeToolBarCompact(wxWindow* toolBar)
{
    GtkWidget* widget = gtk_widget_of(toolBar);
    if (widget == nullptr)
        return;
    install_style();
    gtk_widget_set_name(widget, kCompactName);
    // The style installed just now would otherwise reach the toolbar's controls only at the
    // next frame, after the first window holding it (the first print preview) has been
    // sized by its wide tools.
    gtk_widget_reset_style(widget);
}

int ToolBarFullWidth(wxWindow* toolBar)
{
    GtkWidget* widget = gtk_widget_of(toolBar);
    if (widget == nullptr)
        return 0;
    int minimum = 0, natural = 0;
    gtk_widget_get_preferred_width(widget, &minimum, &natural);
    return natural;
}

} // namespace platform
