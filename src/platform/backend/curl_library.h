#pragma once

#include <curl/curl.h>

#include <string>

namespace zalvoria {

// The libcurl runtime, opened when the first leaderboard call is made rather than when the game
// starts: libcurl brings its TLS and name-lookup libraries with it, megabytes a player who never
// opens the leaderboard would carry for nothing. Only the functions the client uses are taken,
// under their own names less the "curl_" prefix.
struct CurlLibrary {
    CURLcode (*global_init)(long flags);
    CURL* (*easy_init)();
    CURLcode (*easy_setopt)(CURL* easy, CURLoption option, ...);
    CURLcode (*easy_getinfo)(CURL* easy, CURLINFO info, ...);
    void (*easy_cleanup)(CURL* easy);
    const char* (*easy_strerror)(CURLcode code);
    CURLM* (*multi_init)();
    CURLMcode (*multi_setopt)(CURLM* multi, CURLMoption option, ...);
    CURLMcode (*multi_add_handle)(CURLM* multi, CURL* easy);
    CURLMcode (*multi_remove_handle)(CURLM* multi, CURL* easy);
    CURLMcode (*multi_perform)(CURLM* multi, int* running);
    CURLMsg* (*multi_info_read)(CURLM* multi, int* left);
    CURLMcode (*multi_poll)(CURLM* multi, curl_waitfd* extra, unsigned int count, int timeoutMs,
                            int* ready);
    CURLMcode (*multi_wakeup)(CURLM* multi);
    CURLMcode (*multi_cleanup)(CURLM* multi);
    curl_slist* (*slist_append)(curl_slist* list, const char* text);
    void (*slist_free_all)(curl_slist* list);
};

// The runtime named `file` ("libcurl.so.4" is the one this build was made against), opened and
// started once and kept for the rest of the run; later calls with the same name are answered
// at once. Null when it cannot be opened, lacks a function or will not start; `failure` then
// says why. Safe to call from any thread.
const CurlLibrary* OpenCurlLibrary(const std::string& file, std::string& failure);

}  // namespace zalvoria
