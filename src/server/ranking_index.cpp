/*
 * Keeps the keys of one board in a treap stored in a single vector, with indexes in place of
 * pointers and index 0 as the empty tree. Inserting cuts the tree by key with Split and rejoins it
 * by priority with Merge; erasing merges the two children of the node that goes. Subtree sizes are
 * recounted on the way back up, and the reading methods use them to skip whole subtrees. All of it
 * relies on the order given by RanksBefore.
 */
#include "server/ranking_index.h"

namespace zalvoria {

bool RanksBefore(const RankKey& a, const RankKey& b) {
    if (a.value != b.value) {
        return a.value > b.value;
    }
    if (a.reached != b.reached) {
        return a.reached < b.reached;
    }
    return a.player < b.player;
}

// The one node made here has size 0, so Size() and Refresh can read an empty tree or a missing
// child without a branch.
RankingIndex::RankingIndex() : nodes_(1) {}

uint32_t RankingIndex::NextPriority() {
    // xorshift64*: the treap only needs priorities that do not follow the key order.
    priorityState_ ^= priorityState_ >> 12;
    priorityState_ ^= priorityState_ << 25;
    priorityState_ ^= priorityState_ >> 27;
    return static_cast<uint32_t>((priorityState_ * 0x2545F4914F6CDD1Dull) >> 32);
}

uint32_t RankingIndex::NewNode(const RankKey& key) {
    Node node;
    node.key = key;
    node.priority = NextPriority();
    node.size = 1;
    // Reusing erased slots keeps the vector no longer than the most keys held at once, plus node
    // 0.
    if (!freeNodes_.empty()) {
        uint32_t index = freeNodes_.back();
        freeNodes_.pop_back();
        nodes_[index] = node;
        return index;
    }
    nodes_.push_back(node);
    return static_cast<uint32_t>(nodes_.size() - 1);
}

void RankingIndex::Refresh(uint32_t node) {
    Node& n = nodes_[node];
    n.size = 1 + nodes_[n.left].size + nodes_[n.right].size;
}

void RankingIndex::Split(uint32_t tree, const RankKey& key, uint32_t& before, uint32_t& rest) {
    if (tree == 0) {
        before = rest = 0;
        return;
    }
    // This node and its left subtree all rank before the key, so only the right subtree still has
    // to be cut.
    if (RanksBefore(nodes_[tree].key, key)) {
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

// Compares priorities only, so each key in `first` must already rank before each key in `second`.
uint32_t RankingIndex::Merge(uint32_t first, uint32_t second) {
    if (first == 0) {
        return second;
    }
    if (second == 0) {
        return first;
    }
    if (nodes_[first].priority > nodes_[second].priority) {
        nodes_[first].right = Merge(nodes_[first].right, second);
        Refresh(first);
        return first;
    }
    nodes_[second].left = Merge(first, nodes_[second].left);
    Refresh(second);
    return second;
}

void RankingIndex::Insert(const RankKey& key) {
    uint32_t before = 0;
    uint32_t rest = 0;
    Split(root_, key, before, rest);
    uint32_t node = NewNode(key);
    root_ = Merge(Merge(before, node), rest);
}

bool RankingIndex::EraseFrom(uint32_t& tree, const RankKey& key) {
    if (tree == 0) {
        return false;
    }
    // The references into nodes_ stay valid through the recursion because erasing adds no node.
    Node& n = nodes_[tree];
    if (n.key == key) {
        uint32_t gone = tree;
        tree = Merge(n.left, n.right);
        freeNodes_.push_back(gone);
        return true;
    }
    bool goesLeft = RanksBefore(key, n.key);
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

size_t RankingIndex::PositionOf(const RankKey& key) const {
    size_t position = 0;
    uint32_t tree = root_;
    while (tree != 0) {
        const Node& n = nodes_[tree];
        // With 40 at the root, 50 left and 30 right, looking for 30 adds 1 + 1 at the root, then
        // nothing: position 2.
        if (RanksBefore(n.key, key)) {
            position += nodes_[n.left].size + 1;
            tree = n.right;
        } else {
            tree = n.left;
        }
    }
    return position;
}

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
        out.push_back(n.key);
    }
    // `start` counts from this subtree's first key: with 3 keys on the left, start 5 becomes 5 - 3
    // - 1 = 1 on the right.
    if (out.size() < count) {
        Collect(n.right, start > leftSize ? start - leftSize - 1 : 0, count, out);
    }
}

std::vector<RankKey> RankingIndex::Range(size_t start, size_t count) const {
    std::vector<RankKey> out;
    if (start >= Size() || count == 0) {
        return out;
    }
    // Subtracting avoids the overflow that start + count could have.
    out.reserve(count < Size() - start ? count : Size() - start);
    Collect(root_, start, count, out);
    return out;
}

}  // namespace zalvoria
