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

// The players written straight through the SQLite store in one transaction.
inline void SeedDatabase(const std::string& path, int count = kPlayers) {
    Store store(path);
    std::string secret = store.Secret();
    std::vector<StoreWrite> writes;
    writes.reserve(static_cast<size_t>(count) * 3);
    for (const BenchPlayer& player : BenchPlayers(count)) {
        writes.push_back(AddPlayer{player.id, KeyedHash(secret, player.customId), 1'700'000'000});
        writes.push_back(SetDisplayName{player.id, player.name, NameKey(player.name)});
        writes.push_back(SetStatistic{player.id, kHighScore, player.score, player.id});
    }
    if (!store.Apply(writes)) {
        throw StoreError("seeding the benchmark database failed");
    }
}

}  // namespace zalvoria::bench
