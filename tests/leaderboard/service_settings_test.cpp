/*
 * Checks how ChooseLeaderboardService settles the server address and the title id from the command
 * line, the stored preferences and the built-in defaults. Each row fills a new store, makes the
 * choice and compares the settings and the number of warnings passed to the callback. A second
 * test pins what ParseTitleId accepts.
 */
#include "leaderboard/service_settings.h"

#include <gtest/gtest.h>

#include <vector>

#include "platform/storage/preference_store.h"

namespace zalvoria {
namespace {

TEST(LeaderboardService, TheCommandLineWinsThenTheStoredSettingThenTheLocalServer) {
    struct Case {
        const char* what;
        std::optional<std::string> url, title;
        const char* storedUrl;  // nullptr: not stored
        const char* storedTitle;
        const char* expectedUrl;
        const char* expectedTitle;
        int warnings;
        bool builtIn = false;  // the game's own address, which no one chose
    };
    const Case cases[] = {
        {"nothing", std::nullopt, std::nullopt, nullptr, nullptr, "http://127.0.0.1:8787", "ZALV1",
         0, true},
        {"stored", std::nullopt, std::nullopt, "http://192.168.1.20:8787", "CLASS7",
         "http://192.168.1.20:8787", "CLASS7", 0},
        {"command line over stored", "http://10.0.0.2:9000", "A1", "http://192.168.1.20:8787",
         "CLASS7", "http://10.0.0.2:9000", "A1", 0},
        {"a stored path or title with a space is passed over", std::nullopt, std::nullopt,
         "http://host/Client/Login", "two words", "http://127.0.0.1:8787", "ZALV1", 2, true},
        {"a stored URL keeps no trailing slash", std::nullopt, std::nullopt,
         "https://scores.example-school.org/", nullptr, "https://scores.example-school.org",
         "ZALV1", 0},
        {"the local address, chosen on the command line", "http://127.0.0.1:8787", std::nullopt,
         nullptr, nullptr, "http://127.0.0.1:8787", "ZALV1", 0},
        {"the local address, set and stored", std::nullopt, std::nullopt, "http://127.0.0.1:8787",
         nullptr, "http://127.0.0.1:8787", "ZALV1", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A new store for each row keeps one row's settings from reaching the next.
        auto store = PreferenceStore::Open(":memory:");
        // A null pointer leaves the key unset, which is another case than storing an empty text.
        if (c.storedUrl) {
            store->SetString(kServerSettingKey, c.storedUrl);
        }
        if (c.storedTitle) {
            store->SetString(kTitleSettingKey, c.storedTitle);
        }
        std::vector<std::string> warnings;
        const HttpBackendSettings s = ChooseLeaderboardService(
            c.url, c.title, *store, [&](std::string line) { warnings.push_back(line); });
        EXPECT_EQ(s.baseUrl, c.expectedUrl);
        EXPECT_EQ(s.titleId, c.expectedTitle);
        // Each refused value warns by itself: a stored URL with a path and a stored title with a
        // space make 2.
        EXPECT_EQ(int(warnings.size()), c.warnings);
        EXPECT_EQ(s.builtInAddress, c.builtIn);
    }
}

TEST(LeaderboardService, ATitleIdIsLettersDigitsDashesAndUnderscores) {
    for (const char* good : {"ZALV1", "a-b_c", "7F3A9"}) {
        EXPECT_EQ(ParseTitleId(good), good);
    }
    for (const char* bad : {"", "two words", "x\"y", "a/b", "\xC3\xA9"}) {
        EXPECT_FALSE(ParseTitleId(bad)) << bad;
    }
    // Every character here is allowed, so only the length can be the reason for the refusal.
    EXPECT_FALSE(ParseTitleId(std::string(65, 'a')));
}

}  // namespace
}  // namespace zalvoria
