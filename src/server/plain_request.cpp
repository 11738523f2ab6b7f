/*
 * Splits one HTTP request out of received bytes without copying, or gives nullopt so that another
 * parser takes it. The head is found first, then the request line is checked, each header line is
 * filed into Fields, and last the body is measured by its Content-Length. Doubt at any step ends
 * the attempt, and since nothing is consumed or changed, the same bytes can be read again from the
 * start.
 */
#include "server/plain_request.h"

#include <algorithm>
#include <cstdint>

#include "server/header_text.h"

namespace zalvoria {
namespace {

constexpr std::string_view kLineEnd = "\r\n";
constexpr std::string_view kHeadEnd = "\r\n\r\n";
constexpr std::string_view kClientPrefix = "/Client/";
// Longer lengths go Beast's way (and past any body limit worth having).
constexpr size_t kMostLengthDigits = 9;

// Narrower than what HTTP allows in a header name: one with an underscore, for example, sends the
// request to Beast.
bool IsNameCharacter(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-';
}

// Leaves out '?' and '%', so query strings and escaped targets are not handled here.
bool IsTargetCharacter(char c) {
    return IsNameCharacter(c) || c == '/' || c == '_' || c == '.';
}

bool IsValueCharacter(char c) {
    // Bytes from 0x80 up fail whether char is signed or not, and so does a lone CR or LF inside a
    // line.
    return (c >= 0x20 && c <= 0x7E) || c == '\t';
}

char Lower(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

bool EqualsIgnoringCase(std::string_view a, std::string_view lowered) {
    // The second text must already be lower case, as only the first is folded. Sizes are compared
    // first, so std::equal cannot read past the end.
    return a.size() == lowered.size() && std::equal(a.begin(), a.end(), lowered.begin(),
                                                    [](char x, char y) { return Lower(x) == y; });
}

// The header lines read here, each at most once.
struct Fields {
    std::optional<std::string_view> contentLength;
    std::optional<std::string_view> contentType;
    std::optional<std::string_view> authorization;
    std::optional<std::string_view> reportErrorAsSuccess;
    std::optional<std::string_view> connection;
    std::optional<std::string_view> updateId;
};

// Files one header line; false when it makes the request one for Beast.
bool File(Fields& fields, std::string_view name, std::string_view value) {
    std::optional<std::string_view>* slot = nullptr;
    if (EqualsIgnoringCase(name, "content-length")) {
        slot = &fields.contentLength;
    } else if (EqualsIgnoringCase(name, "content-type")) {
        slot = &fields.contentType;
    } else if (EqualsIgnoringCase(name, "x-authorization")) {
        slot = &fields.authorization;
    } else if (EqualsIgnoringCase(name, "x-reporterrorassuccess")) {
        slot = &fields.reportErrorAsSuccess;
    } else if (EqualsIgnoringCase(name, "connection")) {
        slot = &fields.connection;
    } else if (EqualsIgnoringCase(name, "x-zalvoria-update-id")) {
        slot = &fields.updateId;
    } else if (EqualsIgnoringCase(name, "transfer-encoding") ||
               EqualsIgnoringCase(name, "expect") || EqualsIgnoringCase(name, "upgrade") ||
               EqualsIgnoringCase(name, "x-forwarded-for")) {
        // These can change how the body or connection is handled, or whose request it is, so their
        // mere presence hands the request over.
        return false;
    } else {
        // Other headers are ignored and may repeat.
        return true;
    }
    // Tests presence, not content, so a header sent twice is caught even if its first value was
    // empty.
    if (*slot) {
        return false;
    }
    *slot = value;
    return true;
}

std::optional<size_t> LengthOf(std::string_view text) {
    // Refuses an empty text, a leading zero as in "007" and more than nine digits, but takes a
    // plain "0". Nine digits cannot overflow the sum below: "120" builds up as 1, 12, 120.
    if (text.empty() || text.size() > kMostLengthDigits || (text.size() > 1 && text[0] == '0')) {
        return std::nullopt;
    }
    size_t length = 0;
    for (char c : text) {
        if (c < '0' || c > '9') {
            return std::nullopt;
        }
        length = length * 10 + static_cast<size_t>(c - '0');
    }
    return length;
}

}  // namespace

std::optional<PlainRequest> ReadPlainRequest(std::string_view bytes, size_t headerLimit,
                                             size_t bodyLimit) {
    size_t headEnd = bytes.substr(0, headerLimit).find(kHeadEnd);
    // Well inside the limit, so Beast would not refuse the head for its size either.
    if (headEnd == std::string_view::npos || headEnd + kHeadEnd.size() + 2 > headerLimit) {
        return std::nullopt;
    }
    // Keeps the line end of the last line, so every line in `head` has one and the searches below
    // always find it.
    std::string_view head = bytes.substr(0, headEnd + kLineEnd.size());

    PlainRequest request;
    size_t lineEnd = head.find(kLineEnd);
    std::string_view line = head.substr(0, lineEnd);
    constexpr std::string_view kMethod = "POST ";
    constexpr std::string_view kVersion = " HTTP/1.1";
    // The size test also guards the subtraction below: "POST HTTP/1.1" has 13 characters and
    // passes both other tests by sharing one space, but 13 is not above 5 + 9.
    if (line.size() <= kMethod.size() + kVersion.size() || !line.starts_with(kMethod) ||
        !line.ends_with(kVersion)) {
        return std::nullopt;
    }
    request.method = line.substr(0, kMethod.size() - 1);
    request.target = line.substr(kMethod.size(), line.size() - kMethod.size() - kVersion.size());
    if (!request.target.starts_with(kClientPrefix) ||
        !std::all_of(request.target.begin(), request.target.end(), IsTargetCharacter)) {
        return std::nullopt;
    }

    Fields fields;
    for (size_t at = lineEnd + kLineEnd.size(); at < head.size();) {
        size_t end = head.find(kLineEnd, at);
        line = head.substr(at, end - at);
        at = end + kLineEnd.size();
        size_t colon = line.find(':');
        // A folded line fails here if it has no colon, or below because its name starts with a
        // space or tab.
        if (colon == 0 || colon == std::string_view::npos) {
            return std::nullopt;
        }
        std::string_view name = line.substr(0, colon);
        std::string_view value = line.substr(colon + 1);
        if (!std::all_of(name.begin(), name.end(), IsNameCharacter) ||
            !std::all_of(value.begin(), value.end(), IsValueCharacter) ||
            !File(fields, name, Trimmed(value))) {
            return std::nullopt;
        }
    }

    if (fields.connection) {
        if (EqualsIgnoringCase(*fields.connection, "close")) {
            request.close = true;
        } else if (!EqualsIgnoringCase(*fields.connection, "keep-alive")) {
            return std::nullopt;
        }
    }
    std::optional<size_t> length =
        fields.contentLength ? LengthOf(*fields.contentLength) : std::nullopt;
    size_t bodyStart = headEnd + kHeadEnd.size();
    // A missing length is refused too. The subtraction cannot wrap, since the blank line was found
    // inside `bytes`. With the body at 100, 130 bytes received and a length of 40, only 30 are
    // there, so the request is not whole.
    if (!length || *length > bodyLimit || bytes.size() - bodyStart < *length) {
        return std::nullopt;
    }
    request.body = bytes.substr(bodyStart, *length);
    // Bytes past this belong to the next request: a body of 20 starting at 100 gives 120.
    request.size = bodyStart + *length;
    request.contentType = fields.contentType.value_or(std::string_view());
    request.authorization = fields.authorization.value_or(std::string_view());
    request.reportErrorAsSuccess = fields.reportErrorAsSuccess.value_or(std::string_view());
    // Stays optional, unlike the fields above, where an absent header and an empty one look the
    // same.
    request.updateId = fields.updateId;
    return request;
}

}  // namespace zalvoria
