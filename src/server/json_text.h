#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace zalvoria {

// Hand-written JSON output for the answers served most: appends straight to the answer's text,
// with no document tree in between.

// `text` (UTF-8) as a JSON string in quotes: quotes, backslashes and control characters escaped.
void AppendJsonString(std::string& out, std::string_view text);
void AppendJsonNumber(std::string& out, int64_t number);
// A player id as the wire writes it: 16 upper-case hexadecimal digits, in quotes.
void AppendPlayFabId(std::string& out, uint64_t player);

}  // namespace zalvoria
