#pragma once

#include <string_view>
#include <vector>

namespace zalvoria {

// The pieces of a text between separators, empty ones included, as a set splits into lines
// and a line into tokens: "a\n\nb" gives "a", "" and "b"; an empty text gives one empty piece.
std::vector<std::string_view> SplitText(std::string_view text, char separator);

}  // namespace zalvoria
