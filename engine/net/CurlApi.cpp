#include "engine/net/CurlApi.h"

#include <dlfcn.h>

#include <mutex>

#include "engine/log/Log.h"

namespace engine {

const CurlApi* CurlApi::Get() {
    static std::once_flag once;
    static const CurlApi* api = nullptr;
    std::call_once(once, [] {
        // The library's fixed name: nothing from outside picks what is loaded.
        void* lib = dlopen("libcurl.so.4", RTLD_NOW | RTLD_LOCAL);
        if (!lib) {
            Log::Errorf("Http: the HTTP library could not be loaded ({})", dlerror());
            return;
        }
        auto* loaded = new CurlApi();  // kept for the life of the program, as the library is
        bool complete = true;
#define PF_CURL_RESOLVE(name)                                                              \
    loaded->name = reinterpret_cast<decltype(loaded->name)>(dlsym(lib, "curl_" #name)); \
    if (!loaded->name) {                                                                   \
        Log::Errorf("Http: the HTTP library has no curl_{}", #name);                       \
        complete = false;                                                                  \
    }
        PF_CURL_FUNCTIONS(PF_CURL_RESOLVE)
#undef PF_CURL_RESOLVE
        if (complete) api = loaded;
        else delete loaded;
    });
    return api;
}

}  // namespace engine
