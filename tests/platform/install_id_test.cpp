#include "platform/storage/install_id.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

#include "platform/temp_folder.h"

namespace zalvoria {
namespace {

using testing::TempFolder;

bool IsLowerHex(const std::string& text) {
    return text.find_first_not_of("0123456789abcdef") == std::string::npos;
}

TEST(InstallId, IsThirtyTwoLowerCaseHexDigitsAndDiffersBetweenInstalls) {
    std::set<std::string> seen;
    for (int install = 0; install < 20; ++install) {
        auto store = PreferenceStore::Open(":memory:");
        ASSERT_NE(store, nullptr);
        const std::string id = InstallId(*store);
        EXPECT_EQ(id.size(), 32u) << id;
        EXPECT_TRUE(IsLowerHex(id)) << id;
        seen.insert(id);
    }
    EXPECT_EQ(seen.size(), 20u);
}

TEST(InstallId, StaysTheSameOnLaterCallsAndAfterARestart) {
    TempFolder folder;
    const auto file = folder.path / "prefs.sqlite";
    std::string first;
    {
        auto store = PreferenceStore::Open(file);
        ASSERT_NE(store, nullptr);
        first = InstallId(*store);
        EXPECT_EQ(InstallId(*store), first);
    }
    auto restarted = PreferenceStore::Open(file);
    ASSERT_NE(restarted, nullptr);
    EXPECT_EQ(InstallId(*restarted), first);
}

TEST(InstallId, LeavesTheGameKeysAlone) {
    auto store = PreferenceStore::Open(":memory:");
    ASSERT_NE(store, nullptr);
    store->SetString("Playfab Id", "ABC123");
    store->SetString("Player Username", "Aisyah");
    InstallId(*store);
    EXPECT_EQ(store->GetString("Playfab Id"), "ABC123");
    EXPECT_EQ(store->GetString("Player Username"), "Aisyah");
}

TEST(InstallId, AStoredValueThatIsNoInstallIdIsReplaced) {
    struct Case {
        const char* name;
        void (*store)(PreferenceStore&);
    };
    const Case cases[] = {
        {"empty text", [](PreferenceStore& s) { s.SetString(kInstallIdKey, ""); }},
        {"capital digits",
         [](PreferenceStore& s) {
             s.SetString(kInstallIdKey, "0123456789ABCDEF0123456789ABCDEF");
         }},
        {"too short", [](PreferenceStore& s) { s.SetString(kInstallIdKey, "0123abcd"); }},
        {"a number", [](PreferenceStore& s) { s.SetInt(kInstallIdKey, 7); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto store = PreferenceStore::Open(":memory:");
        ASSERT_NE(store, nullptr);
        c.store(*store);
        const std::string id = InstallId(*store);
        EXPECT_EQ(id.size(), 32u);
        EXPECT_TRUE(IsLowerHex(id)) << id;
        EXPECT_EQ(InstallId(*store), id);
    }
}

}  // namespace
}  // namespace zalvoria
