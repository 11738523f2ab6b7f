/*
 * Loads libcurl at run time and keeps one table of its functions for each file name. The first
 * request for a name opens the library, looks up the functions and runs curl_global_init; the
 * outcome, good or bad, goes into a map shared by the calling threads, and later requests read it
 * from there.
 */
#include "platform/backend/curl_library.h"

#include <map>
#include <mutex>
#include <optional>

#include "platform/services/library_loader.h"

namespace zalvoria {

namespace {

// `library` is set only after the whole table was filled and curl_global_init succeeded, so a
// half-filled table never leaves Open().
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
    const LibraryFunctions take(handle, "libcurl", opened.failure);
    const bool complete = take.Take("curl_global_init", c.global_init) &&
                          take.Take("curl_easy_init", c.easy_init) &&
                          take.Take("curl_easy_setopt", c.easy_setopt) &&
                          take.Take("curl_easy_getinfo", c.easy_getinfo) &&
                          take.Take("curl_easy_cleanup", c.easy_cleanup) &&
                          take.Take("curl_easy_strerror", c.easy_strerror) &&
                          take.Take("curl_multi_init", c.multi_init) &&
                          take.Take("curl_multi_setopt", c.multi_setopt) &&
                          take.Take("curl_multi_add_handle", c.multi_add_handle) &&
                          take.Take("curl_multi_remove_handle", c.multi_remove_handle) &&
                          take.Take("curl_multi_perform", c.multi_perform) &&
                          take.Take("curl_multi_info_read", c.multi_info_read) &&
                          take.Take("curl_multi_poll", c.multi_poll) &&
                          take.Take("curl_multi_wakeup", c.multi_wakeup) &&
                          take.Take("curl_multi_cleanup", c.multi_cleanup) &&
                          take.Take("curl_slist_append", c.slist_append) &&
                          take.Take("curl_slist_free_all", c.slist_free_all);
    if (!complete) {
        return opened;
    }
    if (c.global_init(CURL_GLOBAL_DEFAULT) != CURLE_OK) {
        opened.failure = "libcurl cannot start";
        return opened;
    }
    opened.library = c;
    return opened;
}

}  // namespace

const CurlLibrary* OpenCurlLibrary(const std::string& file, std::string& failure) {
    // One lock covers both the lookup and the opening, so two threads asking for the same name
    // cannot both open it; the second waits for the first one's outcome.
    static std::mutex mutex;
    static std::map<std::string, Opened> opened;
    std::lock_guard lock(mutex);
    auto found = opened.find(file);
    if (found == opened.end()) {
        // Failures are stored as well, so a name that would not load is not tried again.
        found = opened.emplace(file, Open(file)).first;
    }
    failure = found->second.failure;
    // The pointer leads into a map node, which std::map does not move when other names are added.
    return found->second.library ? &*found->second.library : nullptr;
}

}  // namespace zalvoria
