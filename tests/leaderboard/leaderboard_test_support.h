#pragma once

// What the leaderboard tests share: a small boards scene with every field of the manager and
// the player-name object set, and one run of the game (its preference file, its leaderboard
// client, its engine) that a test can end and start again.

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "leaderboard/player_info.h"
#include "leaderboard/playfab_manager.h"
#include "platform/backend/http_backend.h"
#include "platform/core/game_object.h"
#include "platform/core/template.h"
#include "platform/core/world.h"
#include "platform/engine/engine.h"
#include "platform/engine/services.h"
#include "platform/services/debug_log.h"
#include "platform/ui/widgets.h"
#include "progression/gem_manager.h"
#include "scenes/leaderboard_scene.h"

namespace zalvoria::testing {

// A row template: rank, name and value labels, three hidden badges, an outline that is off.
inline Template RowTemplate(World& w, const std::string& name) {
    Template t = Template::Make(w, name);
    GameObject& root = t.root();
    root.size = {900, 100};
    root.AddComponent<Outline>().enabled = false;
    for (const char* label : {"Rank", "Name", "Value"}) {
        w.Create(label, &root).AddComponent<TextLabel>();
    }
    for (const char* badge : {"Gold", "Silver", "Bronze"}) {
        w.Create(badge, &root).SetActive(false);
    }
    return t;
}

// The screen's pieces, named as the tests look for them.
inline void BuildBoards(World& w) {
    GameObject& screen = w.Create("Leaderboard");
    auto& m = screen.AddComponent<PlayfabManager>();
    m.prefabPlayerScoreLeaderboardType1 = RowTemplate(w, "Row Type1");
    m.prefabPlayerScoreLeaderboardType2 = RowTemplate(w, "Row Type2");
    m.prefabPlayerScoreLeaderboardAroundPlayer = RowTemplate(w, "Row Around");
    auto board = [&](const std::string& name, Ref<GameObject>& parent, Ref<GameObject>& content,
                     Ref<GameObject>& around, Ref<GameObject>& group, Ref<GameObject>& top10,
                     Ref<GameObject>& loadMore) {
        GameObject& panel = w.Create(name, &screen);
        GameObject& view = w.Create("View", &panel);
        view.size = {900, 1000};
        GameObject& rows = w.Create("Rows", &view);
        view.AddComponent<ScrollView>().content = rows;
        rows.AddComponent<LayoutGroup>();
        parent = rows;
        content = rows;
        GameObject& aroundGroup = w.Create(name + " Around", &screen);
        group = aroundGroup;
        around = w.Create("Rows", &aroundGroup);
        top10 = w.Create("Top 10", &panel);
        loadMore = w.Create("Load More", &panel);
    };
    board("Top Scorers", m.goParentPlayerScoreLeaderboard, m.goScrollViewLeaderboard,
          m.goParentPlayerScoreLeaderboardAroundPlayer,
          m.goParentGroupPlayerScoreLeaderboardAroundPlayer, m.goTextTop10, m.goBtnLoadMore);
    board("Toughest Players", m.goParentLeaderboardToughestPlayer,
          m.goScrollViewLeaderboardToughestPlayer, m.goParentLeaderboardAroundPlayerToughestPlayer,
          m.goParentGroupLeaderboardAroundPlayerToughestPlayer, m.goTextTop10ToughestPlayer,
          m.goBtnLoadMoreToughestPlayer);
    m.goParentTopScorer = w.Find("Leaderboard/Top Scorers");
    m.goParentTopToughest = w.Find("Leaderboard/Toughest Players");
    GameObject& tabs = w.Create("Tabs", &screen);
    m.goBtnTopScorer = w.Create("Top Scorer Tab", &tabs);
    m.goBtnTopToughest = w.Create("Toughest Tab", &tabs);
    m.textTotalPlayer = w.Create("Total", &screen).AddComponent<TextLabel>();
    m.textCurrentRank = w.Create("Rank", &screen).AddComponent<TextLabel>();
    GameObject& offline = w.Create("No Network", &screen);
    offline.SetActive(false);
    m.goNoNetwork = offline;

    screen.AddComponent<GemManager>();
    auto& info = screen.AddComponent<PlayerInfo>();
    GameObject& first = w.Create("Name Panel", &screen);
    first.SetActive(false);
    info.panelUsername = first;
    info.goInputFieldName = w.Create("Field", &first).AddComponent<InputField>();
    info.textUsernameMessage = w.Create("Message", &first).AddComponent<TextLabel>();
    GameObject& change = w.Create("Change Name Panel", &screen);
    change.SetActive(false);
    info.panelChangeUsername = change;
    info.goInputFieldNewUsername = w.Create("Field", &change).AddComponent<InputField>();
    info.textChangeUsernameMessage = w.Create("Message", &change).AddComponent<TextLabel>();
    info.textUsername = w.Create("Username", &screen).AddComponent<TextLabel>();
    info.playfabManager = m;
}

// The rows under a container, in order, as "rank name value" texts ("*" marks the outlined
// own row, and badges are named after it).
// Gives the open scene's gem manager exactly `gems`, as if the child had that many.
inline void SetGems(int gems) {
    GemManager& balance = GemManager::Instance();
    balance.DecreaseGem(balance.GetTotalGem());
    balance.IncreaseGem(gems);
}

inline std::vector<std::string> Rows(const GameObject& parent) {
    std::vector<std::string> rows;
    for (const auto& child : parent.children()) {
        if (!child->activeSelf()) {
            continue;
        }
        std::string text;
        for (int i = 0; i < 3; ++i) {
            text += (i ? " " : "") + child->GetChild(i).GetComponent<TextLabel>()->text;
        }
        if (child->GetComponent<Outline>()->enabled) {
            text += " *";
        }
        for (int b = 3; b < 6; ++b) {
            if (child->GetChild(b).activeSelf()) {
                text += " " + child->GetChild(b).name;
            }
        }
        rows.push_back(text);
    }
    return rows;
}

// One run of the game: a preference file that outlives it, the leaderboard client pointed at
// `serverUrl`, an engine with the boards scene loaded.
class GameRun {
public:
    GameRun(const std::filesystem::path& prefs, const std::string& serverUrl,
            std::chrono::milliseconds timeout = std::chrono::seconds(5),
            bool builtInAddress = false) {
        services_.preferences = PreferenceStore::Open(prefs);
        // The install id lives beside the store, so the next run is the same player.
        services_.folders.persistent = prefs.parent_path();
        HttpBackendSettings settings;
        settings.baseUrl = serverUrl;
        settings.totalTimeout = timeout;
        settings.builtInAddress = builtInAddress;
        auto client = std::make_unique<HttpBackend>(settings);
        client_ = client.get();
        services_.backend = std::move(client);
        services_.random.Seed(7);
        scope_ = std::make_unique<ServicesScope>(services_);
        engine_ = std::make_unique<Engine>();
        engine_->scenes().Register("boards", BuildBoards);
        engine_->scenes().Register(kLeaderboardSceneName, BuildLeaderboardScene);
        engine_->scenes().Register("home", [](World& w) { w.Create("Home"); });
    }
    ~GameRun() {
        engine_.reset();
        scope_.reset();
    }

    Engine& engine() { return *engine_; }
    HttpBackend& client() { return *client_; }
    PlayfabManager& manager() { return PlayfabManager::Instance(); }
    PlayerInfo& info() { return PlayerInfo::Instance(); }
    GameObject& Find(const std::string& path) {
        GameObject* found = engine_->world().Find(path);
        if (!found) {
            throw std::runtime_error("no " + path);
        }
        return *found;
    }

    void Open(const std::string& scene = "boards") { engine_->scenes().LoadNow(scene); }

    // Taps the object at `path`, as a finger would, in the next frame.
    void Tap(const std::string& path) {
        engine_->input().TapLater(Find(path).id());
        engine_->Advance(1);
    }

    // Frames until every call has come back and been handled, handlers' own calls included.
    void Settle() {
        engine_->Advance(1);
        for (int round = 0; round < 50; ++round) {
            ASSERT_TRUE(client_->AwaitReplies(std::chrono::seconds(10)));
            if (!client_->Pending()) {
                return;
            }
            engine_->Advance(1);
        }
        FAIL() << "the leaderboard calls never settled";
    }

    bool Logged(const std::string& line) const { return debugLog().Contains(line); }
    int Count(const std::string& line) const {
        int n = 0;
        for (const auto& l : debugLog().lines()) {
            n += l == line;
        }
        return n;
    }

private:
    Services services_;
    HttpBackend* client_ = nullptr;
    std::unique_ptr<ServicesScope> scope_;
    std::unique_ptr<Engine> engine_;
};

}  // namespace zalvoria::testing
