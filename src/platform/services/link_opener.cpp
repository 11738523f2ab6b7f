/*
 * Judges an address by its text alone: first the scheme, then every character, and last that a
 * host follows.
 */
#include "platform/services/link_opener.h"

#include <algorithm>
#include <cctype>
#include <cstring>

namespace zalvoria {

namespace {

// Only `text` is lowered, so `prefix` must be given in lower case.
bool StartsWithNoCase(std::string_view text, std::string_view prefix) {
    return text.size() >= prefix.size() &&
           std::equal(prefix.begin(), prefix.end(), text.begin(), [](char p, char t) {
               return std::tolower(static_cast<unsigned char>(t)) == p;
           });
}

bool IsAddressCharacter(char c) {
    const auto u = static_cast<unsigned char>(c);
    // strchr would find the terminating zero, so a zero byte is checked apart.
    return std::isalnum(u) != 0 ||
           (u != 0 && u < 0x80 && std::strchr("-._~:/?#[]@&+,;=%", c) != nullptr);
}

}  // namespace

bool IsWebLink(std::string_view url) {
    std::size_t rest = 0;
    if (StartsWithNoCase(url, "https://")) {
        rest = 8;
    } else if (StartsWithNoCase(url, "http://")) {
        rest = 7;
    } else {
        return false;
    }
    if (!std::all_of(url.begin(), url.end(), IsAddressCharacter)) {
        return false;
    }
    const std::string_view host = url.substr(rest, url.find_first_of("/?#", rest) - rest);
    return !host.empty();
}

}  // namespace zalvoria
