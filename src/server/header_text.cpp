/*
 * Narrows the view without copying, so the result is valid only while the caller's characters
 * live.
 */
#include "server/header_text.h"

namespace zalvoria {

std::string_view Trimmed(std::string_view text) {
    size_t first = text.find_first_not_of(" \t");
    if (first == std::string_view::npos) {
        return {};
    }
    size_t last = text.find_last_not_of(" \t");
    return text.substr(first, last - first + 1);
}

}  // namespace zalvoria
