#include "platform/backend/curl_library.h"

#include <map>
#include <mutex>
#include <optional>

#include "platform/services/library_loader.h"

namespace zalvoria {

namespace {

struct Opened {
    std::optional<CurlLibrary> library;
    std::string failure;
};

Opened Open(const std::string& file) {
    Opened opened;
    void* handle = OpenLibrary(file, "libcurl", opened.failure);
    if (!handle) {
        return opened;
    }
    CurlLibrary c{};
    std::string& f = opened.failure;
    const bool complete =
        TakeFunction(handle, "libcurl", "curl_global_init", c.global_init, f) &&
        TakeFunction(handle, "libcurl", "curl_easy_init", c.easy_init, f) &&
        TakeFunction(handle, "libcurl", "curl_easy_setopt", c.easy_setopt, f) &&
        TakeFunction(handle, "libcurl", "curl_easy_getinfo", c.easy_getinfo, f) &&
        TakeFunction(handle, "libcurl", "curl_easy_cleanup", c.easy_cleanup, f) &&
        TakeFunction(handle, "libcurl", "curl_easy_strerror", c.easy_strerror, f) &&
        TakeFunction(handle, "libcurl", "curl_multi_init", c.multi_init, f) &&
        TakeFunction(handle, "libcurl", "curl_multi_setopt", c.multi_setopt, f) &&
        TakeFunction(handle, "libcurl", "curl_multi_add_handle", c.multi_add_handle, f) &&
        TakeFunction(handle, "libcurl", "curl_multi_remove_handle", c.multi_remove_handle, f) &&
        TakeFunction(handle, "libcurl", "curl_multi_perform", c.multi_perform, f) &&
        TakeFunction(handle, "libcurl", "curl_multi_info_read", c.multi_info_read, f) &&
        TakeFunction(handle, "libcurl", "curl_multi_poll", c.multi_poll, f) &&
        TakeFunction(handle, "libcurl", "curl_multi_wakeup", c.multi_wakeup, f) &&
        TakeFunction(handle, "libcurl", "curl_multi_cleanup", c.multi_cleanup, f) &&
        TakeFunction(handle, "libcurl", "curl_slist_append", c.slist_append, f) &&
        TakeFunction(handle, "libcurl", "curl_slist_free_all", c.slist_free_all, f);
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
