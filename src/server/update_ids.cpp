/*
 * Checks the form of update ids and keeps a player's latest ones in a ring of slots packed into
 * one string. Add numbers an id and stores it through Restore; Holds and Restore find slots by
 * stepping from length byte to length byte.
 */
#include "server/update_ids.h"

#include <algorithm>
#include <cstdint>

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
    for (size_t at = 0; at < slots_.size();) {
        // Read as unsigned, since a stored length can reach 255 and a signed char would turn it
        // negative.
        size_t length = static_cast<unsigned char>(slots_[at]);
        if (std::string_view(slots_).substr(at + 1, length) == id) {
            return true;
        }
        at += 1 + length;
    }
    return false;
}

uint64_t UpdateIdWindow::Add(std::string id) {
    uint64_t sequence = next_;
    Restore(sequence, std::move(id));
    return sequence;
}

void UpdateIdWindow::Restore(uint64_t sequence, std::string id) {
    // Sequence 70 lands in slot 6, where it replaces sequence 6.
    size_t slot = static_cast<size_t>(sequence % kRememberedUpdateIds);
    // Longer ids are refused before they get here; one read from a damaged database is kept
    // cut short, where no id that can be sent matches it.
    id.resize(std::min<size_t>(id.size(), UINT8_MAX));
    std::string entry(1, static_cast<char>(id.size()));
    entry += id;
    // Slots skipped before this one become empty entries, so that counting entries from the start
    // still finds the right slot.
    while (filled_ < slot) {
        slots_.push_back('\0');
        ++filled_;
    }
    if (filled_ == slot) {
        slots_ += entry;
        ++filled_;
    } else {
        size_t at = 0;
        for (size_t i = 0; i < slot; ++i) {
            at += 1 + static_cast<unsigned char>(slots_[at]);
        }
        // Old and new ids may differ in length; replace shifts the later entries to fit.
        slots_.replace(at, 1 + static_cast<unsigned char>(slots_[at]), entry);
    }
    next_ = std::max(next_, sequence + 1);
}

}  // namespace zalvoria
