#pragma once

#include <string_view>

namespace zalvoria {

// `text` without the blanks and tabs around it (as a header's value or one of its parts is read).
std::string_view Trimmed(std::string_view text);

}  // namespace zalvoria
