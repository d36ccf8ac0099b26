#include "platform/curl_library.h"

#include <dlfcn.h>

namespace platform {
namespace {

template <typename Function>
bool resolve(void* handle, const char* name, Function& function)
{
    function = reinterpret_cast<Function>(dlsym(handle, name));
    return function != nullptr;
}

// Stays loaded for the rest of the run: transfers may be under way on other threads.
const CurlLibrary* load()
{
    void* handle = dlopen("libcurl.so.4", RTLD_NOW | RTLD_LOCAL);
    if (handle == nullptr)
        return nullptr;
    static CurlLibrary library;
    const bool complete = resolve(handle, "curl_global_init", library.global_init) &&
                          resolve(handle, "curl_easy_init", library.easy_init) &&
                          resolve(handle, "curl_easy_setopt", library.easy_setopt) &&
                          resolve(handle, "curl_easy_perform", library.easy_perform) &&
                          resolve(handle, "curl_easy_getinfo", library.easy_getinfo) &&
                          resolve(handle, "curl_easy_cleanup", library.easy_cleanup) &&
                          resolve(handle, "curl_easy_strerror", library.easy_strerror) &&
                          resolve(handle, "curl_slist_append", library.slist_append) &&
                          resolve(handle, "curl_slist_free_all", library.slist_free_all);
    if (!complete || library.global_init(CURL_GLOBAL_DEFAULT) != CURLE_OK)
        return nullptr;
    return &library;
}

} // namespace

const CurlLibrary* curl_library()
{
    static const CurlLibrary* const library = load();
    return library;
}

} // namespace platform
