#pragma once

// The boards scene over the recording service stand-in: the test answers each call itself,
// with exactly the rows it wants, and the frame loop hands the answers out.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "leaderboard/leaderboard_test_support.h"
#include "platform/backend/recording_backend.h"

namespace zalvoria::testing {

class RecordingBoardsTest : public ::testing::Test {
protected:
    struct Installed {
        Services services;
        RecordingBackend* backend;
        std::unique_ptr<ServicesScope> scope;
        Installed() {
            auto recording = std::make_unique<RecordingBackend>(true);
            backend = recording.get();
            services.backend = std::move(recording);
            services.random.Seed(3);
            scope = std::make_unique<ServicesScope>(services);
        }
    };
    Installed installed;  // before the engine, so it outlives the scene
    Engine engine;

    RecordingBackend& backend() { return *installed.backend; }

    // Opens the boards as an already logged-in player with the id "ME".
    PlayfabManager& Open() {
        preferences().SetString("Playfab Id", "ME");
        engine.scenes().Register("boards", BuildBoards);
        engine.scenes().LoadNow("boards");
        return PlayfabManager::Instance();
    }
    GameObject& Find(const std::string& path) {
        GameObject* found = engine.world().Find(path);
        if (!found) {
            throw std::runtime_error("no " + path);
        }
        return *found;
    }

    // The index of the last call of `call` (for `statistic`, when given) not answered yet.
    std::size_t Last(const std::string& call, const std::string& statistic = "") {
        const auto& requests = backend().requests();
        for (std::size_t i = requests.size(); i-- > 0;) {
            if (requests[i].call == call && !requests[i].answered &&
                (statistic.empty() || requests[i].statistic == statistic)) {
                return i;
            }
        }
        throw std::runtime_error("no open call " + call + " " + statistic);
    }
    // Answers the last open page call of `statistic` with `rows`, and runs a frame.
    void Page(const std::string& statistic, std::vector<LeaderboardEntry> rows,
              const std::string& call = "GetLeaderboard") {
        backend().AnswerPage(Last(call, statistic), std::move(rows));
        engine.Advance(1);
    }
    int Count(const std::string& call, const std::string& statistic = "") {
        int n = 0;
        for (const auto& r : backend().requests()) {
            n += r.call == call && (statistic.empty() || r.statistic == statistic);
        }
        return n;
    }
};

// `count` rows from position `from`: "P<position>" named "Kid <position>", valued 1000 minus
// the position; the row at `own` is the player's ("ME").
inline std::vector<LeaderboardEntry> Entries(int from, int count, int own = -1) {
    std::vector<LeaderboardEntry> rows;
    for (int p = from; p < from + count; ++p) {
        LeaderboardEntry e;
        e.position = p;
        e.playerId = p == own ? "ME" : "P" + std::to_string(p);
        e.displayName = "Kid " + std::to_string(p);
        e.value = 1000 - p;
        rows.push_back(e);
    }
    return rows;
}

}  // namespace zalvoria::testing
