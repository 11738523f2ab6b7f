/*
 * Keeps a board ordered in a treap whose nodes sit in one vector and refer to each other by index,
 * with index 0 as the empty tree. Insert splits the tree at the key and merges the new node in
 * between; Erase merges the two children of the node it removes. Both refresh subtree sizes on the
 * way back up, and PositionOf and Range rely on those sizes to skip whole subtrees. Relinking
 * never moves a node, which is what keeps handles stable.
 */
#include "server/ranking_index.h"

#include <algorithm>

namespace zalvoria {

// A strict order, as std::sort needs: equal keys give false both ways. With equal values, reached
// 7 ranks before reached 9.
bool RanksBefore(const RankKey& a, const RankKey& b) {
    if (a.value != b.value) {
        return a.value > b.value;
    }
    if (a.reached != b.reached) {
        return a.reached < b.reached;
    }
    return a.player < b.player;
}

RankingIndex::RankingIndex() : nodes_(1) {}

// Depends only on the key, so a node gets the same priority in BuildSorted and in Merge without
// storing it.
uint32_t RankingIndex::Priority(const Node& node) {
    // The treap only needs priorities that do not follow the key order: a mix (splitmix64's
    // finaliser) of the two numbers that tell keys apart.
    uint64_t mixed = node.reached * 0x9E3779B97F4A7C15ull ^ node.player;
    mixed = (mixed ^ (mixed >> 30)) * 0xBF58476D1CE4E5B9ull;
    mixed = (mixed ^ (mixed >> 27)) * 0x94D049BB133111EBull;
    return static_cast<uint32_t>((mixed ^ (mixed >> 31)) >> 32);
}

uint32_t RankingIndex::NewNode(const RankKey& key) {
    Node node;
    node.reached = key.reached;
    node.player = key.player;
    node.value = key.value;
    node.size = 1;
    // A freed index is used again, so a handle kept after its key's erasure may come to name
    // another key.
    if (!freeNodes_.empty()) {
        uint32_t index = freeNodes_.back();
        freeNodes_.pop_back();
        nodes_[index] = node;
        return index;
    }
    nodes_.push_back(node);
    return static_cast<uint32_t>(nodes_.size() - 1);
}

// The handle must belong to a key still in the index; nothing is checked here.
RankKey RankingIndex::KeyOf(Handle handle) const {
    return KeyIn(nodes_[handle]);
}

void RankingIndex::BuildSorted(std::vector<RankKey>& keys) {
    std::sort(keys.begin(), keys.end(), RanksBefore);
    nodes_.assign(1, Node{});
    nodes_.reserve(keys.size() + 1);
    // With no free nodes left, NewNode hands out 1, 2, 3 and so on in rank order. Build counts on
    // this when it visits every handle from 1.
    freeNodes_.clear();
    freeNodes_.shrink_to_fit();
    // A treap from sorted keys in one pass: the tree's right spine so far on a stack; each
    // key, the last in order yet, hangs below the last spine node of higher priority and takes
    // the spine nodes of lower priority it passes as its left subtree.
    std::vector<uint32_t> spine;
    // With priorities 5, 9, 7 in rank order, the second node takes the first as its left child and
    // the third becomes the second's right child.
    for (const RankKey& key : keys) {
        uint32_t node = NewNode(key);
        uint32_t priority = Priority(nodes_[node]);
        uint32_t passed = 0;
        while (!spine.empty() && Priority(nodes_[spine.back()]) < priority) {
            passed = spine.back();
            spine.pop_back();
        }
        nodes_[node].left = passed;
        if (!spine.empty()) {
            nodes_[spine.back()].right = node;
        }
        spine.push_back(node);
    }
    // The bottom of the spine was never passed by a higher priority, so it is the root.
    root_ = spine.empty() ? 0 : spine.front();
    // Subtree sizes, children before parents.
    std::vector<std::pair<uint32_t, bool>> walk;
    if (root_ != 0) {
        walk.push_back({root_, false});
    }
    // An explicit stack: a node goes back marked as done beneath its children, so their sizes are
    // ready when it is refreshed.
    while (!walk.empty()) {
        auto [node, childrenDone] = walk.back();
        walk.pop_back();
        if (childrenDone) {
            Refresh(node);
            continue;
        }
        walk.push_back({node, true});
        for (uint32_t child : {nodes_[node].left, nodes_[node].right}) {
            if (child != 0) {
                walk.push_back({child, false});
            }
        }
    }
}

// Must not be called for node 0, whose size has to stay 0.
void RankingIndex::Refresh(uint32_t node) {
    Node& n = nodes_[node];
    n.size = 1 + nodes_[n.left].size + nodes_[n.right].size;
}

// A key equal to `key` goes to `rest`. The links are copied to locals because the same variable is
// both the input and an output of the recursive call.
void RankingIndex::Split(uint32_t tree, const RankKey& key, uint32_t& before, uint32_t& rest) {
    if (tree == 0) {
        before = rest = 0;
        return;
    }
    if (RanksBefore(KeyIn(nodes_[tree]), key)) {
        uint32_t right = nodes_[tree].right;
        Split(right, key, right, rest);
        nodes_[tree].right = right;
        before = tree;
    } else {
        uint32_t left = nodes_[tree].left;
        Split(left, key, before, left);
        nodes_[tree].left = left;
        rest = tree;
    }
    Refresh(tree);
}

// Everything in `first` must rank before everything in `second`; this is not checked. The root of
// higher priority stays on top.
uint32_t RankingIndex::Merge(uint32_t first, uint32_t second) {
    if (first == 0) {
        return second;
    }
    if (second == 0) {
        return first;
    }
    if (Priority(nodes_[first]) > Priority(nodes_[second])) {
        nodes_[first].right = Merge(nodes_[first].right, second);
        Refresh(first);
        return first;
    }
    nodes_[second].left = Merge(first, nodes_[second].left);
    Refresh(second);
    return second;
}

RankingIndex::Handle RankingIndex::Insert(const RankKey& key) {
    uint32_t before = 0;
    uint32_t rest = 0;
    Split(root_, key, before, rest);
    uint32_t node = NewNode(key);
    root_ = Merge(Merge(before, node), rest);
    return node;
}

// `tree` is the parent's own link, or root_, so assigning to it splices the node out. The
// references into nodes_ stay valid because nothing here adds a node.
bool RankingIndex::EraseFrom(uint32_t& tree, const RankKey& key) {
    if (tree == 0) {
        return false;
    }
    Node& n = nodes_[tree];
    if (KeyIn(n) == key) {
        uint32_t gone = tree;
        tree = Merge(n.left, n.right);
        freeNodes_.push_back(gone);
        return true;
    }
    bool goesLeft = RanksBefore(key, KeyIn(n));
    uint32_t& child = goesLeft ? n.left : n.right;
    if (!EraseFrom(child, key)) {
        return false;
    }
    Refresh(tree);
    return true;
}

bool RankingIndex::Erase(const RankKey& key) {
    return EraseFrom(root_, key);
}

// With values 90, 70, 50 and 70 at the root, looking for 50 adds 1 + 1 at the root, then finds
// nothing more before it: position 2.
size_t RankingIndex::PositionOf(const RankKey& key) const {
    size_t position = 0;
    uint32_t tree = root_;
    while (tree != 0) {
        const Node& n = nodes_[tree];
        if (RanksBefore(KeyIn(n), key)) {
            position += nodes_[n.left].size + 1;
            tree = n.right;
        } else {
            tree = n.left;
        }
    }
    return position;
}

// `start` counts from the first key of this subtree, while `count` limits the whole output.
void RankingIndex::Collect(uint32_t tree, size_t start, size_t count,
                           std::vector<RankKey>& out) const {
    if (tree == 0 || out.size() >= count) {
        return;
    }
    const Node& n = nodes_[tree];
    size_t leftSize = nodes_[n.left].size;
    if (start < leftSize) {
        Collect(n.left, start, count, out);
    }
    if (out.size() < count && start <= leftSize) {
        out.push_back(KeyIn(n));
    }
    if (out.size() < count) {
        // With 3 keys on the left, start 5 becomes 1 on the right: the left keys and this node are
        // skipped.
        Collect(n.right, start > leftSize ? start - leftSize - 1 : 0, count, out);
    }
}

std::vector<RankKey> RankingIndex::Range(size_t start, size_t count) const {
    std::vector<RankKey> out;
    if (start >= Size() || count == 0) {
        return out;
    }
    // Compares with what remains instead of adding start and count, which could overflow.
    out.reserve(count < Size() - start ? count : Size() - start);
    Collect(root_, start, count, out);
    return out;
}

}  // namespace zalvoria
