/*
 * Checks a server's base URL and returns it without its trailing slash, or nothing when a part is
 * malformed. The scheme and one slash are cut from a view, the rest is split into host and port,
 * and each is checked by its characters. The result is taken from the original text, so it keeps
 * the scheme.
 */
#include "leaderboard/server_address.h"

#include <cctype>

namespace zalvoria {

std::optional<std::string> ParseServerBaseUrl(std::string_view text) {
    std::string_view rest = text;
    if (rest.starts_with("http://")) {
        rest.remove_prefix(7);
    } else if (rest.starts_with("https://")) {
        rest.remove_prefix(8);
    } else {
        return std::nullopt;
    }
    // Only one slash is cut; a second one, or a path, stays in the rest and fails the checks
    // below.
    if (rest.ends_with('/')) {
        rest.remove_suffix(1);
    }

    std::string_view host = rest;
    std::string_view port;
    if (rest.starts_with('[')) {  // an IPv6 address: [::1]:8787
        const auto close = rest.find(']');
        if (close == std::string_view::npos) {
            return std::nullopt;
        }
        host = rest.substr(1, close - 1);
        std::string_view after = rest.substr(close + 1);
        if (!after.empty()) {
            if (after[0] != ':') {
                return std::nullopt;
            }
            port = after.substr(1);
            if (port.empty()) {
                return std::nullopt;
            }
        }
        for (char c : host) {
            if (!std::isxdigit(static_cast<unsigned char>(c)) && c != ':' && c != '.') {
                return std::nullopt;
            }
        }
    } else {
        const auto colon = rest.find(':');
        // The first colon splits, so a second one lands in the port and fails the digit test.
        if (colon != std::string_view::npos) {
            host = rest.substr(0, colon);
            port = rest.substr(colon + 1);
            if (port.empty()) {
                return std::nullopt;
            }
        }
        for (char c : host) {
            if (!std::isalnum(static_cast<unsigned char>(c)) && c != '-' && c != '.') {
                return std::nullopt;
            }
        }
    }
    if (host.empty()) {
        return std::nullopt;
    }
    if (!port.empty()) {
        // Five digits at most keep the sum below 100000, so it cannot overflow; a longer port is
        // refused even with leading zeros.
        if (port.size() > 5) {
            return std::nullopt;
        }
        int value = 0;
        for (char c : port) {
            if (!std::isdigit(static_cast<unsigned char>(c))) {
                return std::nullopt;
            }
            value = value * 10 + (c - '0');
        }
        if (value < 1 || value > 65535) {
            return std::nullopt;
        }
    }
    return std::string(text.substr(0, text.size() - (text.ends_with('/') ? 1 : 0)));
}

}  // namespace zalvoria
