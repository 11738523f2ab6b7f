/*
 * Sets a gap between groups of three digits, in a single number or throughout a text. GroupDigits
 * does the work; GroupNumbersIn reaches it through MapPieces, which cuts the text at spaces and
 * newlines and keeps those as they were.
 */
#include "platform/services/grouped_number.h"

#include <algorithm>

#include "platform/services/number_text.h"

namespace zalvoria {

namespace {
// Groups start at this many digits in the whole part.
constexpr std::size_t kGroupFrom = 5;
}  // namespace

std::string GroupDigits(std::string_view number) {
    const std::size_t first = number.starts_with('-') ? 1 : 0;
    std::size_t point = number.find('.', first);
    if (point == std::string_view::npos) {
        point = number.size();
    }
    const std::string_view whole = number.substr(first, point - first);
    const bool digitsOnly =
        std::all_of(whole.begin(), whole.end(), [](char c) { return c >= '0' && c <= '9'; });
    // A piece such as "12345," is not all digits and comes back unchanged, as does "1234".
    if (!digitsOnly || whole.size() < kGroupFrom) {
        return std::string(number);
    }
    std::string out(number.substr(0, first));
    for (std::size_t i = 0; i < whole.size(); ++i) {
        // "1234567" gets gaps where six and three digits remain: before the 2 and the 5. The test
        // on `i` stops "123456" from starting with one.
        if (i > 0 && (whole.size() - i) % 3 == 0) {
            out += kDigitGroupGap;
        }
        out += whole[i];
    }
    out += number.substr(point);
    return out;
}

std::string FormatCount(long long v) {
    return GroupDigits(FormatInt(v));
}

std::string GroupNumbersIn(std::string_view text) {
    return MapPieces(text, GroupDigits);
}

std::string MapPieces(std::string_view text,
                      const std::function<std::string(std::string_view)>& piece) {
    std::string out;
    out.reserve(text.size());
    std::size_t start = 0;
    // `start` may equal the size: an empty text, or one ending in a separator, still hands over a
    // last empty piece.
    while (start <= text.size()) {
        const std::size_t end = std::min(text.find_first_of(" \n", start), text.size());
        out += piece(text.substr(start, end - start));
        if (end == text.size()) {
            break;
        }
        out += text[end];
        start = end + 1;
    }
    return out;
}

}  // namespace zalvoria
