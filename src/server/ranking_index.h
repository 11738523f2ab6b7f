#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace zalvoria {

// Where a player stands on one board: the kept value, when it was reached (a server-wide
// counter that grows with every change of any value) and the player's id as a number.
struct RankKey {
    int32_t value = 0;
    uint64_t reached = 0;
    uint64_t player = 0;

    bool operator==(const RankKey&) const = default;
};

// Board order: higher values first; on a tie whoever reached the value first; then the lower
// player id. Two different players never compare equal.
bool RanksBefore(const RankKey& a, const RankKey& b);

// The standings of one board as an order-statistic tree (a treap whose nodes count their
// subtree), so that a position, the entry at a position and a page cost O(log n) plus the
// page's length, never a walk over the board. Positions are 0-based.
//
// Not thread-safe: its owner locks. Keys must be unique; the owner removes a player's old key
// before inserting the new one.
class RankingIndex {
public:
    RankingIndex();

    size_t Size() const { return nodes_[root_].size; }

    void Insert(const RankKey& key);
    // False when the key was not there.
    bool Erase(const RankKey& key);
    // How many keys rank before `key` (its position when present).
    size_t PositionOf(const RankKey& key) const;
    // The keys at positions [start, start + count), fewer near the end of the board.
    std::vector<RankKey> Range(size_t start, size_t count) const;

private:
    // Node 0 is the empty tree: size 0, never written.
    struct Node {
        RankKey key;
        uint32_t priority = 0;
        uint32_t size = 0;
        uint32_t left = 0;
        uint32_t right = 0;
    };

    uint32_t NewNode(const RankKey& key);
    void Refresh(uint32_t node);
    // Splits `tree` into the keys ranking before `key` and the others.
    void Split(uint32_t tree, const RankKey& key, uint32_t& before, uint32_t& rest);
    uint32_t Merge(uint32_t first, uint32_t second);
    bool EraseFrom(uint32_t& tree, const RankKey& key);
    void Collect(uint32_t tree, size_t start, size_t count, std::vector<RankKey>& out) const;
    uint32_t NextPriority();

    std::vector<Node> nodes_;
    std::vector<uint32_t> freeNodes_;
    uint32_t root_ = 0;
    uint64_t priorityState_ = 0x9E3779B97F4A7C15ull;
};

}  // namespace zalvoria
