/*
 * Opens libcurl at run time and fills the table of its functions once. load() resolves each
 * function, stopping at the first missing one, then runs curl's global initialisation;
 * curl_library() keeps the result in a function-local static, so a failed load is kept too and
 * never retried.
 */
#include "platform/curl_library.h"

#include "platform/dynamic_symbol.h"

#include <dlfcn.h>

namespace platform {
namespace {

// Stays loaded for the rest of the run: transfers may be under way on other threads.
const CurlLibrary* load()
{
    void* handle = dlopen("libcurl.so.4", RTLD_NOW | RTLD_LOCAL);
    if (handle == nullptr)
        return nullptr;
    static CurlLibrary library;
    const bool complete = resolve_symbol(handle, "curl_global_init", library.global_init) &&
                          resolve_symbol(handle, "curl_easy_init", library.easy_init) &&
                          resolve_symbol(handle, "curl_easy_setopt", library.easy_setopt) &&
                          resolve_symbol(handle, "curl_easy_perform", library.easy_perform) &&
                          resolve_symbol(handle, "curl_easy_getinfo", library.easy_getinfo) &&
                          resolve_symbol(handle, "curl_easy_cleanup", library.easy_cleanup) &&
                          resolve_symbol(handle, "curl_easy_strerror", library.easy_strerror) &&
                          resolve_symbol(handle, "curl_slist_append", library.slist_append) &&
                          resolve_symbol(handle, "curl_slist_free_all", library.slist_free_all);
    // Global initialisation runs here, once, since load is called only once; a missing function or
    // a failed initialisation gives null.
    if (!complete || library.global_init(CURL_GLOBAL_DEFAULT) != CURLE_OK)
        return nullptr;
    return &library;
}

} // namespace

const CurlLibrary* curl_library()
{
    // Initialisation of a function-local static runs once even with concurrent first callers.
    static const CurlLibrary* const library = load();
    return library;
}

} // namespace platform
