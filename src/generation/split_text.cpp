/*
 * Cuts a text at each separator into views of the caller's own characters, so the pieces hold only
 * while that text lives.
 */
#include "generation/split_text.h"

namespace zalvoria {

std::vector<std::string_view> SplitText(std::string_view text, char separator) {
    std::vector<std::string_view> pieces;
    for (std::size_t start = 0;;) {
        const std::size_t end = text.find(separator, start);
        pieces.push_back(text.substr(start, end - start));
        if (end == std::string_view::npos) {
            return pieces;
        }
        start = end + 1;
    }
}

}  // namespace zalvoria
