#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace zalvoria {

// Code points of UTF-8 text; nullopt for ill-formed text (stray continuation bytes, overlong
// forms, surrogates, values above U+10FFFF, cut-off sequences).
std::optional<std::u32string> DecodeUtf8(const std::string& text);
// Whether `text` is well-formed UTF-8, as DecodeUtf8 judges it, without decoding it.
bool IsUtf8(std::string_view text);
std::string EncodeUtf8(const std::u32string& codePoints);

}  // namespace zalvoria
