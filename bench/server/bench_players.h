#pragma once

// The players every server benchmark loads: 100,000 named players (or as many as asked for) with
// a high score each (many of them tied), the same in every store.

#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "server/display_name.h"
#include "server/keyed_hash.h"
#include "server/store.h"

namespace zalvoria::bench {

constexpr int kPlayers = 100'000;
inline const char* const kHighScore = "CompetitionHighScore";

struct BenchPlayer {
    uint64_t id = 0;
    std::string customId;
    std::string name;
    int32_t score = 0;
};

inline std::string CustomIdOf(int player) {
    return "bench-player-" + std::to_string(player);
}

inline std::vector<BenchPlayer> BenchPlayers(int count = kPlayers) {
    std::mt19937 random(20240501);
    std::uniform_int_distribution<int> score(0, 50'000);
    std::vector<BenchPlayer> players;
    players.reserve(static_cast<size_t>(count));
    for (int i = 0; i < count; ++i) {
        players.push_back({static_cast<uint64_t>(i) + 1, CustomIdOf(i),
                           "Player " + std::to_string(i), score(random)});
    }
    return players;
}

// The players written straight through the SQLite store, 10,000 to a transaction.
inline void SeedDatabase(const std::string& path, int count = kPlayers) {
    constexpr size_t kPerTransaction = 10'000;
    Store store(path);
    std::string secret = store.Secret();
    std::vector<StoreWrite> writes;
    std::vector<BenchPlayer> players = BenchPlayers(count);
    for (size_t i = 0; i < players.size(); ++i) {
        const BenchPlayer& player = players[i];
        writes.push_back(AddPlayer{player.id, KeyedHash(secret, player.customId), 1'700'000'000});
        writes.push_back(
            SetDisplayName{player.id, player.name, NameKey(player.name), LookKey(player.name)});
        writes.push_back(SetStatistic{player.id, kHighScore, player.score, player.id});
        if ((i + 1) % kPerTransaction == 0 || i + 1 == players.size()) {
            if (!store.Apply(writes)) {
                throw StoreError("seeding the benchmark database failed");
            }
            writes.clear();
        }
    }
}

}  // namespace zalvoria::bench
