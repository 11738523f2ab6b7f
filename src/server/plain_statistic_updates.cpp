/*
 * Reads a score update body of one fixed shape, {"Statistics":[...]}, without building a JSON
 * tree. One PlainText cursor moves forward through the body: ReadPlainStatisticUpdates takes the
 * outer punctuation, and ReadOne takes each object. A failed read leaves the cursor wherever it
 * stopped, as nothing backs up; the whole attempt ends in nullopt and the body is left for the
 * general way. That result therefore means not plain, not necessarily invalid.
 */
#include "server/plain_statistic_updates.h"

#include <cstdint>
#include <limits>

namespace zalvoria {
namespace {

constexpr size_t kLongestName = 100;
// More digits than any accepted number has; longer ones go the general way.
constexpr size_t kMostDigits = 10;

// A cursor over the body; every reader returns false when the text is not of the plain form.
class PlainText {
public:
    explicit PlainText(std::string_view text) : text_(text) {}

    void SkipBlanks() {
        while (at_ < text_.size() && (text_[at_] == ' ' || text_[at_] == '\t' ||
                                      text_[at_] == '\n' || text_[at_] == '\r')) {
            ++at_;
        }
    }
    // `c` after any blanks.
    bool Take(char c) {
        SkipBlanks();
        if (at_ < text_.size() && text_[at_] == c) {
            ++at_;
            return true;
        }
        return false;
    }
    bool AtEnd() {
        SkipBlanks();
        return at_ == text_.size();
    }
    // A string of printable ASCII without escapes.
    bool String(std::string_view& out) {
        // Blanks before the opening quote are skipped; those inside belong to the string.
        if (!Take('"')) {
            return false;
        }
        size_t start = at_;
        while (at_ < text_.size() && text_[at_] != '"') {
            char c = text_[at_];
            if (c < 0x20 || c > 0x7E || c == '\\') {
                return false;
            }
            ++at_;
        }
        if (at_ == text_.size()) {
            return false;
        }
        out = text_.substr(start, at_ - start);
        ++at_;
        return true;
    }
    // A JSON integer of at most kMostDigits digits, not followed by a fraction or exponent;
    // "-0" is left to the general way.
    bool Integer(int64_t& out) {
        SkipBlanks();
        bool negative = at_ < text_.size() && text_[at_] == '-';
        if (negative) {
            ++at_;
        }
        size_t start = at_;
        int64_t value = 0;
        while (at_ < text_.size() && text_[at_] >= '0' && text_[at_] <= '9') {
            // Reading stops at the eleventh digit, so value stays far inside int64_t and cannot
            // overflow.
            value = value * 10 + (text_[at_] - '0');
            ++at_;
            if (at_ - start > kMostDigits) {
                return false;
            }
        }
        size_t digits = at_ - start;
        // Also refuses a lone minus sign and leading zeros such as 007, which JSON does not allow.
        if (digits == 0 || (digits > 1 && text_[start] == '0') || (negative && value == 0)) {
            return false;
        }
        if (at_ < text_.size() && (text_[at_] == '.' || text_[at_] == 'e' || text_[at_] == 'E')) {
            return false;
        }
        out = negative ? -value : value;
        return true;
    }

private:
    std::string_view text_;
    size_t at_ = 0;
};

// One {"StatisticName":..,"Value":..,"Version":..} object, each field once.
bool ReadOne(PlainText& text, StatisticUpdate& update) {
    if (!text.Take('{')) {
        return false;
    }
    std::optional<std::string_view> name;
    std::optional<int64_t> value;
    bool versioned = false;
    // The body runs before the comma test, so an empty object fails, and so does a trailing comma,
    // because a key has to follow.
    do {
        std::string_view key;
        if (!text.String(key) || !text.Take(':')) {
            return false;
        }
        // A key given twice fails its !name, !value or !versioned test and falls to the last
        // branch, as an unknown key does.
        if (key == "StatisticName" && !name) {
            std::string_view read;
            if (!text.String(read) || read.empty() || read.size() > kLongestName) {
                return false;
            }
            name = read;
        } else if (key == "Value" && !value) {
            int64_t read = 0;
            // Ten digits can exceed int32_t: 2147483648 passes Integer but is refused here, so the
            // cast below keeps the value.
            if (!text.Integer(read) || read < std::numeric_limits<int32_t>::min() ||
                read > std::numeric_limits<int32_t>::max()) {
                return false;
            }
            value = read;
        } else if (key == "Version" && !versioned) {
            int64_t read = 0;
            if (!text.Integer(read) || read < 0 || read > std::numeric_limits<uint32_t>::max()) {
                return false;
            }
            // The version is checked for range and then dropped, as only the name and value are
            // written to update.
            versioned = true;
        } else {
            return false;
        }
    } while (text.Take(','));
    if (!text.Take('}') || !name || !value) {
        return false;
    }
    update.name.assign(name->data(), name->size());
    update.value = static_cast<int32_t>(*value);
    return true;
}

}  // namespace

std::optional<std::vector<StatisticUpdate>> ReadPlainStatisticUpdates(std::string_view body) {
    PlainText text(body);
    std::string_view key;
    if (!text.Take('{') || !text.String(key) || key != "Statistics" || !text.Take(':') ||
        !text.Take('[')) {
        return std::nullopt;
    }
    std::vector<StatisticUpdate> updates;
    do {
        StatisticUpdate& update = updates.emplace_back();
        if (!ReadOne(text, update)) {
            return std::nullopt;
        }
        // Compares with the earlier entries only; a name given twice goes the general way, so the
        // list returned has each name once.
        for (size_t i = 0; i + 1 < updates.size(); ++i) {
            if (updates[i].name == update.name) {
                return std::nullopt;
            }
        }
    } while (text.Take(','));
    // Any further field beside Statistics, or text after the closing brace, ends the plain
    // reading.
    if (!text.Take(']') || !text.Take('}') || !text.AtEnd()) {
        return std::nullopt;
    }
    return updates;
}

}  // namespace zalvoria
