/*
 * Looks up, adds and empties the remembered lines; Contains searches by view, so it builds no
 * string.
 */
#include "generation/distinct_lines.h"

#include <utility>

namespace zalvoria {

bool DistinctLines::Contains(std::string_view line) const {
    return lines_.find(line) != lines_.end();
}

void DistinctLines::Add(std::string line) {
    lines_.insert(std::move(line));
}

void DistinctLines::Clear() {
    lines_.clear();
}

}  // namespace zalvoria
