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
// Each key costs one node of 32 bytes: a node's treap priority is a hash of its key rather than
// a stored number. A node's handle stays the same while its key is in the index, so an owner
// may keep handles in place of keys.
//
// Not thread-safe: its owner locks. Keys must be unique; the owner removes a player's old key
// before inserting the new one.
class RankingIndex {
public:
    using Handle = uint32_t;

    RankingIndex();

    size_t Size() const { return nodes_[root_].size; }

    // The key's handle.
    Handle Insert(const RankKey& key);
    // False when the key was not there.
    bool Erase(const RankKey& key);
    RankKey KeyOf(Handle handle) const;
    // Replaces everything with `keys` (unique, in any order) in one pass after a sort: for a
    // whole board read at start. Calls `placed` with each key's handle.
    template <typename Placed>
    void Build(std::vector<RankKey> keys, Placed placed) {
        BuildSorted(keys);
        for (Handle handle = 1; handle < nodes_.size(); ++handle) {
            placed(KeyOf(handle), handle);
        }
    }
    // How many keys rank before `key` (its position when present).
    size_t PositionOf(const RankKey& key) const;
    // The keys at positions [start, start + count), fewer near the end of the board.
    std::vector<RankKey> Range(size_t start, size_t count) const;

private:
    // Node 0 is the empty tree: size 0, never written.
    struct Node {
        uint64_t reached = 0;
        uint64_t player = 0;
        int32_t value = 0;
        uint32_t size = 0;
        uint32_t left = 0;
        uint32_t right = 0;
    };

    static RankKey KeyIn(const Node& node) { return {node.value, node.reached, node.player}; }
    static uint32_t Priority(const Node& node);
    void BuildSorted(std::vector<RankKey>& keys);
    uint32_t NewNode(const RankKey& key);
    void Refresh(uint32_t node);
    // Splits `tree` into the keys ranking before `key` and the others.
    void Split(uint32_t tree, const RankKey& key, uint32_t& before, uint32_t& rest);
    uint32_t Merge(uint32_t first, uint32_t second);
    bool EraseFrom(uint32_t& tree, const RankKey& key);
    void Collect(uint32_t tree, size_t start, size_t count, std::vector<RankKey>& out) const;

    std::vector<Node> nodes_;
    std::vector<uint32_t> freeNodes_;
    uint32_t root_ = 0;
};

}  // namespace zalvoria
