#include "server/update_ids.h"

#include <algorithm>

namespace zalvoria {
namespace {

constexpr size_t kLongestUpdateId = 64;

bool IsIdCharacter(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' ||
           c == '-';
}

}  // namespace

std::optional<std::string> UpdateIdProblem(std::string_view id) {
    if (id.empty() || id.size() > kLongestUpdateId ||
        !std::all_of(id.begin(), id.end(), IsIdCharacter)) {
        return "The update id must be 1 to 64 letters, digits, '_' or '-'.";
    }
    return std::nullopt;
}

bool UpdateIdWindow::Holds(std::string_view id) const {
    return std::find(slots_.begin(), slots_.end(), id) != slots_.end();
}

uint64_t UpdateIdWindow::Add(std::string id) {
    uint64_t sequence = next_;
    Restore(sequence, std::move(id));
    return sequence;
}

void UpdateIdWindow::Restore(uint64_t sequence, std::string id) {
    size_t slot = static_cast<size_t>(sequence % kRememberedUpdateIds);
    if (slots_.size() <= slot) {
        slots_.resize(slot + 1);
    }
    slots_[slot] = std::move(id);
    next_ = std::max(next_, sequence + 1);
}

}  // namespace zalvoria
