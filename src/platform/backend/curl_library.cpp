#include "platform/backend/curl_library.h"

#include <dlfcn.h>

#include <map>
#include <mutex>
#include <optional>

namespace zalvoria {

namespace {

struct Opened {
    std::optional<CurlLibrary> library;
    std::string failure;
};

template <typename Function>
bool Take(void* handle, const char* name, Function& function, std::string& failure) {
    void* found = dlsym(handle, name);
    if (!found) {
        failure = std::string("libcurl has no ") + name;
        return false;
    }
    function = reinterpret_cast<Function>(found);
    return true;
}

Opened Open(const std::string& file) {
    Opened opened;
    // Never closed: libcurl keeps threads and global state of its own once started.
    void* handle = dlopen(file.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!handle) {
        const char* why = dlerror();
        opened.failure = "libcurl cannot be loaded: " + std::string(why ? why : file);
        return opened;
    }
    CurlLibrary c{};
    std::string& f = opened.failure;
    const bool complete = Take(handle, "curl_global_init", c.global_init, f) &&
                          Take(handle, "curl_easy_init", c.easy_init, f) &&
                          Take(handle, "curl_easy_setopt", c.easy_setopt, f) &&
                          Take(handle, "curl_easy_getinfo", c.easy_getinfo, f) &&
                          Take(handle, "curl_easy_cleanup", c.easy_cleanup, f) &&
                          Take(handle, "curl_easy_strerror", c.easy_strerror, f) &&
                          Take(handle, "curl_multi_init", c.multi_init, f) &&
                          Take(handle, "curl_multi_setopt", c.multi_setopt, f) &&
                          Take(handle, "curl_multi_add_handle", c.multi_add_handle, f) &&
                          Take(handle, "curl_multi_remove_handle", c.multi_remove_handle, f) &&
                          Take(handle, "curl_multi_perform", c.multi_perform, f) &&
                          Take(handle, "curl_multi_info_read", c.multi_info_read, f) &&
                          Take(handle, "curl_multi_poll", c.multi_poll, f) &&
                          Take(handle, "curl_multi_wakeup", c.multi_wakeup, f) &&
                          Take(handle, "curl_multi_cleanup", c.multi_cleanup, f) &&
                          Take(handle, "curl_slist_append", c.slist_append, f) &&
                          Take(handle, "curl_slist_free_all", c.slist_free_all, f);
    if (!complete) {
        return opened;
    }
    if (c.global_init(CURL_GLOBAL_DEFAULT) != CURLE_OK) {
        f = "libcurl cannot start";
        return opened;
    }
    opened.library = c;
    return opened;
}

}  // namespace

const CurlLibrary* OpenCurlLibrary(const std::string& file, std::string& failure) {
    static std::mutex mutex;
    static std::map<std::string, Opened> opened;
    std::lock_guard lock(mutex);
    auto found = opened.find(file);
    if (found == opened.end()) {
        found = opened.emplace(file, Open(file)).first;
    }
    failure = found->second.failure;
    return found->second.library ? &*found->second.library : nullptr;
}

}  // namespace zalvoria
