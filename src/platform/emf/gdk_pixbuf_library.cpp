/*
 * Opens the gdk-pixbuf shared library at runtime on first use and fills a single static table with
 * the gdk-pixbuf and GObject functions the picture decoder calls. The result is cached, so later
 * calls return the same table, or null when the library or any one of the fifteen functions is
 * missing.
 */
#include "platform/emf/gdk_pixbuf_library.h"

#include "platform/dynamic_symbol.h"

#include <dlfcn.h>

namespace gfx {
namespace {

// Stays loaded for the rest of the run: decoded pictures are drawn long after.
const GdkPixbufLibrary* load_pixbuf()
{
    // RTLD_NOW resolves every symbol at load time, so a broken library fails here rather than at a
    // later call. RTLD_LOCAL keeps its symbols out of the global namespace.
    void* handle = dlopen("libgdk_pixbuf-2.0.so.0", RTLD_NOW | RTLD_LOCAL);
    if (handle == nullptr)
        return nullptr;
    // Static so the returned pointer stays valid after this call; it is filled only once, through
    // the single call made from gdk_pixbuf_library.
    static GdkPixbufLibrary library;
    // dlsym looks through the library's own dependencies too: GObject's functions come
    // from the libgobject it loaded.
    const bool complete = platform::resolve_symbol(handle, "gdk_pixbuf_loader_new_with_type",
                                                   library.loader_new_with_type) &&
                          platform::resolve_symbol(handle, "gdk_pixbuf_loader_set_size", library.loader_set_size) &&
                          platform::resolve_symbol(handle, "gdk_pixbuf_loader_write", library.loader_write) &&
                          platform::resolve_symbol(handle, "gdk_pixbuf_loader_close", library.loader_close) &&
                          platform::resolve_symbol(handle, "gdk_pixbuf_loader_get_pixbuf", library.loader_get_pixbuf) &&
                          platform::resolve_symbol(handle, "gdk_pixbuf_get_colorspace", library.get_colorspace) &&
                          platform::resolve_symbol(handle, "gdk_pixbuf_get_bits_per_sample",
                                                   library.get_bits_per_sample) &&
                          platform::resolve_symbol(handle, "gdk_pixbuf_get_width", library.get_width) &&
                          platform::resolve_symbol(handle, "gdk_pixbuf_get_height", library.get_height) &&
                          platform::resolve_symbol(handle, "gdk_pixbuf_get_n_channels", library.get_n_channels) &&
                          platform::resolve_symbol(handle, "gdk_pixbuf_get_rowstride", library.get_rowstride) &&
                          platform::resolve_symbol(handle, "gdk_pixbuf_get_has_alpha", library.get_has_alpha) &&
                          platform::resolve_symbol(handle, "gdk_pixbuf_read_pixels", library.read_pixels) &&
                          platform::resolve_symbol(handle, "g_signal_connect_data", library.signal_connect_data) &&
                          platform::resolve_symbol(handle, "g_object_unref", library.object_unref);
    // The && chain stops at the first missing function, and a partly filled table is never
    // returned.
    return complete ? &library : nullptr;
}

} // namespace

const GdkPixbufLibrary* gdk_pixbuf_library()
{
    // A function-local static is initialised once even with concurrent callers, and a failed load
    // is cached as null, not retried.
    static const GdkPixbufLibrary* const library = load_pixbuf();
    return library;
}

} // namespace gfx
