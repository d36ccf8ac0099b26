#pragma once
// libcurl, opened on the first HTTP request instead of at program start: linking it
// directly would load it and the two dozen libraries it needs (TLS, Kerberos, LDAP, SSH,
// ...) before the first window, in every run, for a feature most runs never use.
#include <curl/curl.h>

namespace platform {

// The functions of libcurl the HTTP client calls.
struct CurlLibrary {
    decltype(&curl_global_init) global_init = nullptr;
    decltype(&curl_easy_init) easy_init = nullptr;
    decltype(&curl_easy_setopt) easy_setopt = nullptr;
    decltype(&curl_easy_perform) easy_perform = nullptr;
    decltype(&curl_easy_getinfo) easy_getinfo = nullptr;
    decltype(&curl_easy_cleanup) easy_cleanup = nullptr;
    decltype(&curl_easy_strerror) easy_strerror = nullptr;
    decltype(&curl_slist_append) slist_append = nullptr;
    decltype(&curl_slist_free_all) slist_free_all = nullptr;
};

// The library, loaded and globally initialised once (safe from any thread); null when it
// is not installed or lacks one of the functions.
const CurlLibrary* curl_library();

} // namespace platform
