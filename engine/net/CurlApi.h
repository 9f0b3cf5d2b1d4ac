#pragma once
// The HTTP library, opened the first time a request is made rather than when the program
// starts: loading it (and the dozens of libraries it needs) cost a headless start more than a
// tenth of its time, and most runs never make a request.
#include <curl/curl.h>

namespace engine {

#define PF_CURL_FUNCTIONS(X)                                                                       \
    X(global_init) X(easy_init) X(easy_cleanup) X(easy_setopt) X(easy_getinfo) X(easy_strerror)   \
    X(free) X(slist_append) X(slist_free_all) X(url) X(url_cleanup) X(url_get) X(url_set)          \
    X(multi_init) X(multi_cleanup) X(multi_add_handle) X(multi_remove_handle) X(multi_perform)     \
    X(multi_info_read) X(multi_poll) X(multi_wakeup)

struct CurlApi {
#define PF_CURL_MEMBER(name) decltype(&curl_##name) name = nullptr;
    PF_CURL_FUNCTIONS(PF_CURL_MEMBER)
#undef PF_CURL_MEMBER

    // The library's functions, loaded once; none (with an error logged) when it is missing.
    static const CurlApi* Get();
};

}  // namespace engine
