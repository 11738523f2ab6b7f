#pragma once

#include <optional>
#include <string>

namespace zalvoria {

// Display names on this server: 3 to 25 characters counted in code points, as sent. The name is
// stored and shown exactly as the player sent it (the game pads a two-letter name with two
// blanks, so "ab  " is a valid name), but one player may not pass as another: names are
// compared for uniqueness by their key, and names that hide characters are refused.

// Why `name` cannot be a display name, or nullopt when it can: not UTF-8, too short or too long,
// control characters, format characters (direction overrides and isolates, zero-width spaces
// and joiners, byte-order marks), or nothing but blanks and invisible characters.
std::optional<std::string> DisplayNameProblem(const std::string& name);

// Why `name`, a valid display name, still cannot be one here, or nullopt when it can: nothing in
// it but blanks (braille blanks too), invisible characters and marks; or more than 2 combining
// marks on one letter (counted after Unicode's canonical composition, NFC). Shared by every store,
// after DisplayNameProblem.
std::optional<std::string> NameLookProblem(const std::string& name);

// The form under which names are compared for looking alike, beside NameKey: the name without
// its combining marks, as ICU's spoof checker's confusable skeleton (UTS #39: "Аlice" with a
// Cyrillic А, "AIice" and "Alice" share one), then case-folded, blanks trimmed from both ends.
// So "A̶lice", "Álice" and "alice" share "Alice"'s too. The name itself for text that is not
// UTF-8.
std::string LookKey(const std::string& name);

// The form under which names are compared: Unicode NFKC with case folding (ICU's
// NFKC_Casefold, which also drops default-ignorable characters), with blanks trimmed from both
// ends. So "Émile" in NFC and in NFD, "Ａdmin" and "admin", "Ana" and " ANA " share one key.
// Empty for a name that is blank; the name itself for text that is not UTF-8.
std::string NameKey(const std::string& name);

}  // namespace zalvoria
