#include "platform/emf/gdk_pixbuf_library.h"

#include <dlfcn.h>

namespace gfx {
namespace {

template <typename Function>
bool resolve_pixbuf(void* handle, const char* name, Function& function)
{
    function = reinterpret_cast<Function>(dlsym(handle, name));
    return function != nullptr;
}

// Stays loaded for the rest of the run: decoded pictures are drawn long after.
const GdkPixbufLibrary* load_pixbuf()
{
    void* handle = dlopen("libgdk_pixbuf-2.0.so.0", RTLD_NOW | RTLD_LOCAL);
    if (handle == nullptr)
        return nullptr;
    static GdkPixbufLibrary library;
    // dlsym looks through the library's own dependencies too: GObject's functions come
    // from the libgobject it loaded.
    const bool complete = resolve_pixbuf(handle, "gdk_pixbuf_loader_new_with_type", library.loader_new_with_type) &&
                          resolve_pixbuf(handle, "gdk_pixbuf_loader_set_size", library.loader_set_size) &&
                          resolve_pixbuf(handle, "gdk_pixbuf_loader_write", library.loader_write) &&
                          resolve_pixbuf(handle, "gdk_pixbuf_loader_close", library.loader_close) &&
                          resolve_pixbuf(handle, "gdk_pixbuf_loader_get_pixbuf", library.loader_get_pixbuf) &&
                          resolve_pixbuf(handle, "gdk_pixbuf_get_colorspace", library.get_colorspace) &&
                          resolve_pixbuf(handle, "gdk_pixbuf_get_bits_per_sample", library.get_bits_per_sample) &&
                          resolve_pixbuf(handle, "gdk_pixbuf_get_width", library.get_width) &&
                          resolve_pixbuf(handle, "gdk_pixbuf_get_height", library.get_height) &&
                          resolve_pixbuf(handle, "gdk_pixbuf_get_n_channels", library.get_n_channels) &&
                          resolve_pixbuf(handle, "gdk_pixbuf_get_rowstride", library.get_rowstride) &&
                          resolve_pixbuf(handle, "gdk_pixbuf_get_has_alpha", library.get_has_alpha) &&
                          resolve_pixbuf(handle, "gdk_pixbuf_read_pixels", library.read_pixels) &&
                          resolve_pixbuf(handle, "g_signal_connect_data", library.signal_connect_data) &&
                          resolve_pixbuf(handle, "g_object_unref", library.object_unref);
    return complete ? &library : nullptr;
}

} // namespace

const GdkPixbufLibrary* gdk_pixbuf_library()
{
    static const GdkPixbufLibrary* const library = load_pixbuf();
    return library;
}

} // namespace gfx
