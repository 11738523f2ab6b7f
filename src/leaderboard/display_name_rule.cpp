/*
 * Settles a player name in two steps that callers run in turn: typed text first loses the
 * zero-width spaces at its ends, then the name rule replaces a blank name and pads a short one.
 */
#include "leaderboard/display_name_rule.h"

#include "platform/services/random.h"

namespace zalvoria {

namespace {
constexpr const char* kZeroWidthSpace = "\xE2\x80\x8B";
constexpr std::size_t kZeroWidthSpaceBytes = 3;
}  // namespace

std::size_t CharacterCount(const std::string& text) {
    std::size_t count = 0;
    for (char c : text) {
        // UTF-8 continuation bytes have the form 10xxxxxx and are skipped, so the two bytes 0xC3
        // 0xA9 count as one character.
        if ((static_cast<unsigned char>(c) & 0xC0) != 0x80) {
            ++count;
        }
    }
    return count;
}

std::string ApplyDisplayNameRule(const std::optional<std::string>& name, Random& random) {
    std::string result;
    if (!name || name->empty() || *name == " ") {
        result = "Player" + std::to_string(random.Range(0, 9999));
    } else {
        result = *name;
    }
    if (CharacterCount(result) <= 2) {
        result += "  ";
    }
    return result;
}

std::string CleanTypedName(std::string text) {
    while (text.starts_with(kZeroWidthSpace)) {
        text.erase(0, kZeroWidthSpaceBytes);
    }
    while (text.ends_with(kZeroWidthSpace)) {
        text.erase(text.size() - kZeroWidthSpaceBytes);
    }
    return text;
}

}  // namespace zalvoria
