/*
 * Checks a typed server address and gives back the base URL to use, or nothing when a part of it
 * is malformed. ParseServerBaseUrl peels off the scheme and one trailing slash, splits host from
 * port, and hands the host to the IPv4, IPv6 or host name check according to its shape. The checks
 * work on views of the text, keep no state and look nothing up, so an accepted address is well
 * formed but may still not answer.
 */
#include "leaderboard/server_address.h"

#include <algorithm>
#include <cctype>
#include <string>

namespace zalvoria {

namespace {

// The longest host name DNS can carry, and the longest of its labels.
constexpr std::size_t kLongestHostName = 253;
constexpr std::size_t kLongestLabel = 63;

// The empty case is tested apart because all_of is true for an empty range. The cast is needed
// because isdigit is undefined for negative char values.
bool IsDigits(std::string_view text) {
    return !text.empty() && std::all_of(text.begin(), text.end(), [](char c) {
        return std::isdigit(static_cast<unsigned char>(c));
    });
}

// Four decimal numbers 0 to 255 with dots between, without leading zeros.
bool IsIpv4(std::string_view host) {
    int parts = 0;
    while (true) {
        const std::size_t dot = host.find('.');
        const std::string_view part = host.substr(0, dot);
        // The order matters: stoi runs only on one to three digits, so it can neither throw nor
        // overflow. "0" passes, while "01" and "256" do not.
        if (!IsDigits(part) || part.size() > 3 || (part.size() > 1 && part[0] == '0') ||
            std::stoi(std::string(part)) > 255) {
            return false;
        }
        ++parts;
        if (dot == std::string_view::npos) {
            // The parts are counted only at the end, so "1.2.3" and "1.2.3.4.5" both fail here; a
            // trailing dot fails earlier as an empty part.
            return parts == 4;
        }
        host.remove_prefix(dot + 1);
    }
}

// Dot-separated labels of letters, digits and inner hyphens, 1 to 63 each, 253 in all; the
// last label is not all digits (that would be an address).
bool IsHostName(std::string_view host) {
    if (host.empty() || host.size() > kLongestHostName) {
        return false;
    }
    std::string_view last;
    for (std::string_view rest = host;;) {
        const std::size_t dot = rest.find('.');
        const std::string_view label = rest.substr(0, dot);
        // The empty test comes first because front() and back() need at least one character. It
        // also refuses "a..b" and a trailing dot.
        if (label.empty() || label.size() > kLongestLabel || label.front() == '-' ||
            label.back() == '-' || !std::all_of(label.begin(), label.end(), [](char c) {
                return std::isalnum(static_cast<unsigned char>(c)) || c == '-';
            })) {
            return false;
        }
        last = label;
        if (dot == std::string_view::npos) {
            break;
        }
        rest.remove_prefix(dot + 1);
    }
    return !IsDigits(last);
}

// Groups of 1 to 4 hex digits with colons between, eight of them or fewer with one "::";
// the last 32 bits may be written as an IPv4 address.
bool IsIpv6(std::string_view host) {
    // The shortest form is "::"; the longest is six full groups with their colons and a full IPv4
    // tail, 30 + 15 = 45 characters.
    if (host.size() < 2 || host.size() > 45) {
        return false;
    }
    const std::size_t gap = host.find("::");
    // Searching from gap + 1 also catches ":::", where the second pair overlaps the first.
    if (gap != std::string_view::npos && host.find("::", gap + 1) != std::string_view::npos) {
        return false;
    }
    int groups = 0;
    const auto count = [&groups](std::string_view part, bool last) {
        // An empty side is fine next to "::", as in "::1"; a single stray colon still fails below
        // as an empty group.
        if (part.empty()) {
            return true;
        }
        for (std::string_view rest = part;;) {
            const std::size_t colon = rest.find(':');
            const std::string_view group = rest.substr(0, colon);
            const bool tail = colon == std::string_view::npos;
            if (tail && last && group.find('.') != std::string_view::npos) {
                if (!IsIpv4(group)) {
                    return false;
                }
                groups += 2;
                return true;
            }
            if (group.empty() || group.size() > 4 ||
                !std::all_of(group.begin(), group.end(),
                             [](char c) { return std::isxdigit(static_cast<unsigned char>(c)); })) {
                return false;
            }
            ++groups;
            if (tail) {
                return true;
            }
            rest.remove_prefix(colon + 1);
        }
    };
    if (gap == std::string_view::npos) {
        return count(host, true) && groups == 8;
    }
    // The "::" must stand for at least one group, so at most seven may be written out.
    return count(host.substr(0, gap), false) && count(host.substr(gap + 2), true) && groups < 8;
}

}  // namespace

std::optional<std::string> ParseServerBaseUrl(std::string_view text) {
    std::string_view rest = text;
    // The scheme must be present and in lower case.
    if (rest.starts_with("http://")) {
        rest.remove_prefix(7);
    } else if (rest.starts_with("https://")) {
        rest.remove_prefix(8);
    } else {
        return std::nullopt;
    }
    // Only one slash is dropped; a second one, or a path, stays in the rest and fails the host or
    // port check.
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
        if (!IsIpv6(host)) {
            return std::nullopt;
        }
    } else {
        // The split is at the first colon, so an IPv6 address without brackets is refused.
        const auto colon = rest.find(':');
        if (colon != std::string_view::npos) {
            host = rest.substr(0, colon);
            port = rest.substr(colon + 1);
            if (port.empty()) {
                return std::nullopt;
            }
        }
        // A name of digits and dots only is an address, and must be a whole one.
        const bool address = std::all_of(host.begin(), host.end(), [](char c) {
            return std::isdigit(static_cast<unsigned char>(c)) || c == '.';
        });
        // An empty host counts as an address here, since all_of is true for it, and IsIpv4 then
        // refuses it.
        if (address ? !IsIpv4(host) : !IsHostName(host)) {
            return std::nullopt;
        }
    }
    if (host.empty()) {
        return std::nullopt;
    }
    if (!port.empty()) {
        // Five digits at most keep the sum below within int; "65536" gets through here and fails
        // the range check.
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
