#pragma once

#include <optional>
#include <string>

namespace zalvoria {

// Code points of UTF-8 text; nullopt for ill-formed text (stray continuation bytes, overlong
// forms, surrogates, values above U+10FFFF, cut-off sequences).
std::optional<std::u32string> DecodeUtf8(const std::string& text);
std::string EncodeUtf8(const std::u32string& codePoints);

}  // namespace zalvoria
