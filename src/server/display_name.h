#pragma once

#include <optional>
#include <string>

namespace zalvoria {

// Display names on this server: 3 to 25 characters counted in code points, no control
// characters (U+0000-U+001F, U+007F-U+009F), unique per title without regard to case. Blanks
// are kept as sent: the game pads short names with two blanks, so "ab  " is a valid name.

// Why `name` cannot be a display name, or nullopt when it can.
std::optional<std::string> DisplayNameProblem(const std::string& name);

// The form under which names are compared for uniqueness: each code point lower-cased by the
// C.UTF-8 locale's tables, so "Ana" and "ANA" (and "Émile" and "émile") collide.
std::string NameKey(const std::string& name);

}  // namespace zalvoria
