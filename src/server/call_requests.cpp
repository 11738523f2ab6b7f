/*
 * Turns the parsed JSON bodies of the game's calls into plain structs, or throws the ApiError for
 * the first field that fails. Each reader takes its fields in a fixed order, so a body with
 * several bad fields is answered for the first of them, and a half-read request is not returned.
 * The helpers for statistic names, page sizes and profile constraints are shared, which keeps the
 * limits alike between calls. The rest finds the rule of a statistic and writes and reads player
 * ids as hexadecimal text. No state is kept between calls.
 */
#include "server/call_requests.h"

#include <unicode/uchar.h>

#include <limits>
#include <set>

#include "server/display_name.h"
#include "server/envelope.h"
#include "server/request_fields.h"
#include "server/utf8.h"

namespace zalvoria {
namespace {

constexpr size_t kLongestCustomId = 100;
constexpr size_t kLongestStatisticName = 100;
constexpr int64_t kLargestPage = 100;
constexpr int64_t kDefaultPage = 10;
// Held as int64_t so that a value can be compared with the bounds before it is narrowed to 32
// bits.
constexpr int64_t kLargestInt32 = std::numeric_limits<int32_t>::max();
constexpr int64_t kSmallestInt32 = std::numeric_limits<int32_t>::min();
constexpr int64_t kLargestUint32 = std::numeric_limits<uint32_t>::max();

// Yields 0 for text that cannot be decoded as well as for empty text, so the callers' test for
// length 0 refuses both. Code points are counted, not bytes: "é" as one code point is 1, though it
// takes two bytes.
size_t CodePoints(const std::string& text) {
    std::optional<std::u32string> decoded = DecodeUtf8(text);
    return decoded ? decoded->size() : 0;
}

// ShowDisplayName of an optional ProfileConstraints object: shown unless constraints are
// given without asking for it.
bool ShowsDisplayName(const nlohmann::json& request) {
    const nlohmann::json* constraints = FindField(request, "ProfileConstraints");
    if (constraints == nullptr) {
        return true;
    }
    if (!constraints->is_object()) {
        throw InvalidParams("ProfileConstraints", "ProfileConstraints must be an object.");
    }
    return OptionalBool(*constraints, "ShowDisplayName", false);
}

std::string StatisticNameOf(const nlohmann::json& request) {
    std::string name = RequiredString(request, "StatisticName");
    size_t length = CodePoints(name);
    if (length == 0 || length > kLongestStatisticName) {
        throw InvalidParams("StatisticName",
                            "The StatisticName field must be between 1 and 100 characters.");
    }
    return name;
}

size_t PageSizeOf(const nlohmann::json& request) {
    return static_cast<size_t>(
        OptionalIntegerInRange(request, "MaxResultsCount", 1, kLargestPage, kDefaultPage));
}

}  // namespace

LoginRequest ReadLogin(const nlohmann::json& body, const std::string& titleId) {
    const nlohmann::json* title = FindField(body, "TitleId");
    if (title == nullptr) {
        throw InvalidParams("TitleId", "The TitleId field is required.");
    }
    // The type test must come first: get_ref throws the JSON library's own exception on a value
    // that is not a string, which the router would answer as a server error. A wrong type and a
    // wrong title both end in InvalidTitleId.
    if (!title->is_string() || title->get_ref<const std::string&>() != titleId) {
        throw InvalidTitleId();
    }
    LoginRequest login;
    login.customId = RequiredString(body, "CustomId");
    size_t length = CodePoints(login.customId);
    if (length == 0 || length > kLongestCustomId) {
        throw InvalidParams("CustomId", "The CustomId field must be between 1 and 100 characters.");
    }
    login.createAccount = OptionalBool(body, "CreateAccount", false);
    // Without InfoRequestParameters both flags keep the defaults of LoginRequest: no profile
    // wanted, name shown.
    if (const nlohmann::json* info = FindField(body, "InfoRequestParameters")) {
        if (!info->is_object()) {
            throw InvalidParams("InfoRequestParameters",
                                "InfoRequestParameters must be an object.");
        }
        login.wantsProfile = OptionalBool(*info, "GetPlayerProfile", false);
        login.showDisplayName = ShowsDisplayName(*info);
    }
    return login;
}

RenameRequest ReadRename(const nlohmann::json& body) {
    RenameRequest rename;
    rename.name = RequiredString(body, "DisplayName");
    if (std::optional<std::string> problem = DisplayNameProblem(rename.name)) {
        throw InvalidParams("DisplayName", *problem);
    }
    if (std::optional<std::string> problem = NameLookProblem(rename.name)) {
        throw InvalidParams("DisplayName", *problem);
    }
    // The keys are taken from the name only after both checks have passed, so a refused name has
    // none.
    rename.key = NameKey(rename.name);
    rename.look = LookKey(rename.name);
    return rename;
}

std::vector<StatisticUpdate> ReadStatisticUpdates(const nlohmann::json& body) {
    const nlohmann::json* list = FindField(body, "Statistics");
    if (list == nullptr || !list->is_array() || list->empty()) {
        throw InvalidParams("Statistics", "Statistics must be a list of at least one statistic.");
    }
    std::vector<StatisticUpdate> updates;
    std::set<std::string> seen;
    for (const nlohmann::json& item : *list) {
        if (!item.is_object()) {
            throw InvalidParams("Statistics", "Each statistic must be an object.");
        }
        std::string name = StatisticNameOf(item);
        const nlohmann::json* value = FindField(item, "Value");
        if (value == nullptr) {
            throw InvalidParams("Value", "The Value field is required.");
        }
        // The bounds are those of int32_t, so the cast loses nothing.
        auto number =
            static_cast<int32_t>(IntegerInRange(*value, "Value", kSmallestInt32, kLargestInt32));
        // Versions are not used yet: checked for type, otherwise every update goes to the
        // one board of the statistic.
        OptionalIntegerInRange(item, "Version", 0, kLargestUint32, 0);
        // The set keeps a copy, so `name` can still be moved into the list below. One repeated
        // name refuses the whole list, since nothing is returned before the loop ends.
        if (!seen.insert(name).second) {
            throw DuplicateStatisticName(name);
        }
        updates.push_back({std::move(name), number});
    }
    return updates;
}

PageRequest ReadPage(const nlohmann::json& body) {
    PageRequest page;
    page.statistic = StatisticNameOf(body);
    page.start =
        static_cast<size_t>(RequiredIntegerInRange(body, "StartPosition", 0, kLargestInt32));
    page.count = PageSizeOf(body);
    page.showDisplayName = ShowsDisplayName(body);
    return page;
}

AroundRequest ReadAround(const nlohmann::json& body) {
    AroundRequest around;
    around.statistic = StatisticNameOf(body);
    around.count = PageSizeOf(body);
    around.showDisplayName = ShowsDisplayName(body);
    // An absent PlayFabId leaves `player` empty, but a malformed one is refused and does not fall
    // back to the caller's own window.
    if (std::optional<std::string> named = OptionalString(body, "PlayFabId")) {
        around.player = ParsePlayFabId(*named);
        if (!around.player) {
            throw InvalidParams("PlayFabId", "The PlayFabId field must be 16 hexadecimal digits.");
        }
    }
    return around;
}

KeptStatistics WithTheGamesStatistics(KeptStatistics configured) {
    // try_emplace leaves an entry that is already there alone, so a configured rule for either
    // name wins over the one given here.
    configured.try_emplace("CompetitionHighScore", Aggregation::Max);
    configured.try_emplace("ExperienceTotalScore", Aggregation::Sum);
    return configured;
}

Aggregation RuleOf(const KeptStatistics& kept, const std::string& statistic) {
    auto found = kept.find(statistic);
    if (found == kept.end()) {
        throw InvalidParams("StatisticName", "This server keeps no statistic of that name.");
    }
    return found->second;
}

bool IsPrintableStatisticName(const std::string& name) {
    std::optional<std::u32string> decoded = DecodeUtf8(name);
    // The order of these tests matters: `decoded` may be dereferenced only once it is known to
    // hold a value.
    return decoded && !decoded->empty() && decoded->size() <= kLongestStatisticName &&
           std::all_of(decoded->begin(), decoded->end(),
                       [](char32_t c) { return u_isprint(static_cast<UChar32>(c)) != 0; });
}

std::string PlayFabIdText(uint64_t player) {
    static const char kHex[] = "0123456789ABCDEF";
    std::string text(16, '0');
    for (int i = 0; i < 16; ++i) {
        // Step i takes the i-th hexadecimal digit from the low end and puts it i places from the
        // right: for 42 (0x2A), step 0 writes 'A' at index 15 and step 1 writes '2' at index 14,
        // giving "000000000000002A".
        text[15 - i] = kHex[(player >> (4 * i)) & 0x0F];
    }
    return text;
}

std::optional<uint64_t> ParsePlayFabId(std::string_view text) {
    // Exactly 16 digits fill 64 bits, so the shifts below cannot push a digit out. Shorter ids
    // must come with their leading zeros.
    if (text.size() != 16) {
        return std::nullopt;
    }
    uint64_t value = 0;
    for (char c : text) {
        int digit = -1;
        if (c >= '0' && c <= '9') {
            digit = c - '0';
        } else if (c >= 'A' && c <= 'F') {
            digit = c - 'A' + 10;
        } else if (c >= 'a' && c <= 'f') {
            digit = c - 'a' + 10;
        }
        if (digit < 0) {
            return std::nullopt;
        }
        // Each digit moves the earlier ones up by four bits: a final "1f" gives 1, then 1 * 16 +
        // 15 = 31.
        value = (value << 4) | static_cast<uint64_t>(digit);
    }
    return value;
}

}  // namespace zalvoria
