/*
 * Settles the base URL and title id for the leaderboard client, one setting at a time. Both go
 * through Pick, which takes the parser as a function pointer, so they differ only in key, parser,
 * fallback and warning text. The store is only read here.
 */
#include "leaderboard/service_settings.h"

#include <cctype>

#include "leaderboard/server_address.h"
#include "platform/storage/preference_store.h"

namespace zalvoria {

std::optional<std::string> ParseTitleId(std::string_view text) {
    constexpr std::size_t kLongest = 64;
    if (text.empty() || text.size() > kLongest) {
        return std::nullopt;
    }
    for (char c : text) {
        // The cast matters: isalnum is undefined for a negative char, which a byte of accented
        // text can be.
        if (!std::isalnum(static_cast<unsigned char>(c)) && c != '-' && c != '_') {
            return std::nullopt;
        }
    }
    return std::string(text);
}

namespace {

// The command line's value, else the stored one when it reads well, else `fallback`.
std::string Pick(const std::optional<std::string>& given, const PreferenceStore& store,
                 const char* key, std::optional<std::string> (*parse)(std::string_view),
                 std::string fallback, const char* what,
                 const std::function<void(std::string)>& warn) {
    // A given value is returned without being parsed, so the caller has to check it first.
    if (given) {
        return *given;
    }
    if (!store.HasKey(key)) {
        return fallback;
    }
    if (auto parsed = parse(store.GetString(key))) {
        return *parsed;
    }
    if (warn) {
        warn(std::string("the stored leaderboard ") + what + " is not one; using " + fallback);
    }
    return fallback;
}

}  // namespace

HttpBackendSettings ChooseLeaderboardService(const std::optional<std::string>& url,
                                             const std::optional<std::string>& title,
                                             const PreferenceStore& store,
                                             const std::function<void(std::string)>& warn) {
    HttpBackendSettings settings;
    settings.baseUrl = Pick(url, store, kServerSettingKey, &ParseServerBaseUrl, kLocalServerUrl,
                            "server (http://HOST:PORT)", warn);
    settings.builtInAddress = !url && settings.baseUrl == kLocalServerUrl &&
                              (!store.HasKey(kServerSettingKey) ||
                               !ParseServerBaseUrl(store.GetString(kServerSettingKey)));
    settings.titleId =
        Pick(title, store, kTitleSettingKey, &ParseTitleId, kDefaultTitleId, "title id", warn);
    return settings;
}

}  // namespace zalvoria
