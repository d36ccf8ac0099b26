#pragma once
// gdk-pixbuf, opened when the first compressed picture (PNG, JPEG, GIF in a metafile) is
// decoded instead of at program start: linked directly it would load GLib, GIO and their
// libraries in every run of a command-line tool that draws through the drawing layer.
// The program itself has them loaded already with GTK, so opening costs it nothing.
#include <gdk-pixbuf/gdk-pixbuf.h>

namespace gfx {

// The functions of gdk-pixbuf (and of GObject beneath it) the picture decoder calls.
struct GdkPixbufLibrary {
    decltype(&gdk_pixbuf_loader_new_with_type) loader_new_with_type = nullptr;
    decltype(&gdk_pixbuf_loader_set_size) loader_set_size = nullptr;
    decltype(&gdk_pixbuf_loader_write) loader_write = nullptr;
    decltype(&gdk_pixbuf_loader_close) loader_close = nullptr;
    decltype(&gdk_pixbuf_loader_get_pixbuf) loader_get_pixbuf = nullptr;
    decltype(&gdk_pixbuf_get_colorspace) get_colorspace = nullptr;
    decltype(&gdk_pixbuf_get_bits_per_sample) get_bits_per_sample = nullptr;
    decltype(&gdk_pixbuf_get_width) get_width = nullptr;
    decltype(&gdk_pixbuf_get_height) get_height = nullptr;
    decltype(&gdk_pixbuf_get_n_channels) get_n_channels = nullptr;
    decltype(&gdk_pixbuf_get_rowstride) get_rowstride = nullptr;
    decltype(&gdk_pixbuf_get_has_alpha) get_has_alpha = nullptr;
    decltype(&gdk_pixbuf_read_pixels) read_pixels = nullptr;
    decltype(&g_signal_connect_data) signal_connect_data = nullptr;
    decltype(&g_object_unref) object_unref = nullptr;
};

// The library, loaded once (safe from any thread); null when it is not installed or lacks
// one of the functions.
const GdkPixbufLibrary* gdk_pixbuf_library();

} // namespace gfx
