/*
 * Serves the class calls of the game under /class/ and the teacher's page with its API under
 * /teacher. Handle limits the address, sends the request to Game or TeacherApi and turns whatever
 * they throw into an error answer with full header lines. Game works from the player's ticket,
 * TeacherApi from a session cookie that Login sets, with a page token for each change. The field
 * helpers check input before it reaches the store, which holds the classes, sessions and counts of
 * wrong tries. OwnClass stands between a class id sent by a teacher and the store calls that use
 * it.
 */
#include "server/class_calls.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <ctime>
#include <map>
#include <nlohmann/json.hpp>
#include <set>
#include <stdexcept>
#include <unordered_map>

#include "server/display_name.h"
#include "server/header_text.h"
#include "server/json_text.h"
#include "server/keyed_hash.h"
#include "server/secure_random.h"
#include "server/teacher_page_files.h"
#include "server/teacher_password.h"
#include "server/utf8.h"

namespace zalvoria {

using nlohmann::json;

namespace {

constexpr std::string_view kGamePrefix = "/class/";
constexpr std::string_view kPagePath = "/teacher";
constexpr std::string_view kApiPrefix = "/teacher/api/";
constexpr std::string_view kCookieName = "zalvoria_teacher";

// The teacher's page runs its own script and style sheet only, talks only to this server and
// may not be framed by another page.
constexpr std::string_view kPageHeaders =
    "Content-Security-Policy: default-src 'none'; script-src 'self'; style-src 'self'; "
    "connect-src 'self'; img-src 'self'; form-action 'self'; base-uri 'none'; "
    "frame-ancestors 'none'\r\n"
    "X-Content-Type-Options: nosniff\r\n"
    "X-Frame-Options: DENY\r\n"
    "Referrer-Policy: no-referrer\r\n"
    "Cache-Control: no-store\r\n";

// What a game's class call may hold at most.
constexpr size_t kMostSets = 400;
constexpr size_t kMostQuestions = 1000;
constexpr size_t kMostKeyBytes = 80;
constexpr size_t kMostLineBytes = 120;
constexpr int kMostLessonQuestions = 500;

std::string_view PathOf(std::string_view target) {
    return target.substr(0, target.find('?'));
}

// substr cuts at the end of a shorter text, so a text shorter than the prefix compares unequal and
// nothing is thrown.
bool StartsWith(std::string_view text, std::string_view prefix) {
    return text.substr(0, prefix.size()) == prefix;
}

// Case and parameters do not matter: "Application/JSON; charset=utf-8" passes and "text/json" does
// not.
bool IsJsonContentType(std::string_view header) {
    std::string type(Trimmed(header.substr(0, header.find(';'))));
    std::transform(type.begin(), type.end(), type.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return type == "application/json";
}

std::string JsonText(const json& value) {
    return value.dump(-1, ' ', false, json::error_handler_t::replace);
}

std::string PlayerText(uint64_t player) {
    // Room for 16 digits and the closing null. PlayerOf reads this same form back.
    char text[17];
    std::snprintf(text, sizeof text, "%016llX", static_cast<unsigned long long>(player));
    return text;
}

// Takes only the form PlayerText writes, in upper case. The checks have to come before stoull,
// which would accept leading blanks, a sign or "0x" and throws on text without digits. 16 digits
// always fit in 64 bits.
std::optional<uint64_t> PlayerOf(std::string_view text) {
    if (text.size() != 16 || text.find_first_not_of("0123456789ABCDEF") != std::string_view::npos) {
        return std::nullopt;
    }
    return std::stoull(std::string(text), nullptr, 16);
}

// The value of `name` in a list of `name=value` pairs split by `separator`, each pair trimmed
// first when `trim` is set; empty when it is not there.
std::string PairValue(std::string_view list, char separator, std::string_view name, bool trim) {
    // Looks at one pair per round and cuts it off the front. For "player" in "id=7&player=A", the
    // first round sees "id=7" and leaves "player=A", and the second returns "A". The first match
    // wins, a pair without '=' is passed over, and a missing name and an empty value look the same
    // to the caller.
    while (!list.empty()) {
        size_t end = list.find(separator);
        std::string_view pair = list.substr(0, end);
        if (trim) {
            pair = Trimmed(pair);
        }
        size_t equals = pair.find('=');
        if (equals != std::string_view::npos && pair.substr(0, equals) == name) {
            // Only the first '=' splits the pair, so a value may hold more of them.
            return std::string(pair.substr(equals + 1));
        }
        if (end == std::string_view::npos) {
            break;
        }
        list = list.substr(end + 1);
    }
    return {};
}

// The value of `name` in the target's query string (no escapes: the page sends numbers and
// player ids only).
std::string QueryValue(std::string_view target, std::string_view name) {
    size_t mark = target.find('?');
    if (mark == std::string_view::npos) {
        return {};
    }
    return PairValue(target.substr(mark + 1), '&', name, false);
}

int64_t NumberIn(std::string_view text, const char* field) {
    int64_t value = 0;
    // At most 18 digits keep the value under 10^18, so the loop cannot overflow int64_t, whose
    // limit is about 9.2 * 10^18. Signs, blanks and empty text are refused; leading zeros are not,
    // so "007" is 7.
    if (text.empty() || text.size() > 18 ||
        text.find_first_not_of("0123456789") != std::string_view::npos) {
        throw InvalidParams(field, "not a number");
    }
    for (char c : text) {
        value = value * 10 + (c - '0');
    }
    return value;
}

// The cookie's value in a Cookie header, empty when it is not there.
std::string CookieValue(std::string_view header) {
    return PairValue(header, ';', kCookieName, true);
}

// This hash is what the store knows a session by, while the browser holds the token itself.
// Adding, finding and removing a session must all use it. The "session:" prefix makes it differ
// from the hash CsrfOf takes of the same token.
std::string TokenHash(const std::string& token) {
    return HexUpper(Sha256("session:" + token));
}

// The page's CSRF token for a login: taken from its token, so nothing more is stored; the
// hash gives the token away to no one who reads it.
std::string CsrfOf(const std::string& token) {
    // The same token always gives the same value, so the "session" call can hand it out again
    // after the page is reloaded. Changing the prefix would make pages that are already open fail
    // their next change.
    return HexUpper(Sha256("csrf:" + token));
}

// Text a teacher or a child typed: UTF-8, 1 to `most` code points, no control characters.
std::string TextField(const json& body, const char* field, size_t most) {
    auto found = body.find(field);
    if (found == body.end() || !found->is_string()) {
        throw InvalidParams(field, "missing or not text");
    }
    std::string text = *found;
    std::optional<std::u32string> points = DecodeUtf8(text);
    // Text that cannot be decoded, empty text and text that is too long are refused alike. `most`
    // counts code points, so accented letters use up no more of it than plain ones.
    if (!points || points->empty() || points->size() > most) {
        throw InvalidParams(field, "must be 1 to " + std::to_string(most) + " characters");
    }
    for (char32_t c : *points) {
        // Covers 0x00 to 0x1F, 0x7F and 0x80 to 0x9F. Tabs and line breaks are among them, so an
        // accepted name or password is a single line.
        if (c < 0x20 || (c >= 0x7f && c < 0xa0)) {
            throw InvalidParams(field, "holds a control character");
        }
    }
    // Text that is blank throughout is refused, but accepted text is returned as typed, with any
    // blanks at its ends.
    if (Trimmed(text).empty()) {
        throw InvalidParams(field, "is blank");
    }
    return text;
}

int64_t IntegerField(const json& body, const char* field, int64_t low, int64_t high,
                     std::optional<int64_t> otherwise = std::nullopt) {
    auto found = body.find(field);
    if (found == body.end()) {
        // `otherwise` stands in only for an absent field. One that is there with the wrong type,
        // null included, or out of range still throws.
        if (otherwise) {
            return *otherwise;
        }
        throw InvalidParams(field, "missing");
    }
    if (!found->is_number_integer()) {
        throw InvalidParams(field, "not a whole number");
    }
    // The library also counts unsigned numbers above INT64_MAX as integers, and these turn
    // negative here. The range test still refuses them because `low` is 0 or more in all the calls
    // below; a negative `low` would let some through.
    int64_t value = found->get<int64_t>();
    if (value < low || value > high) {
        throw InvalidParams(field, "out of range");
    }
    return value;
}

bool BoolField(const json& body, const char* field) {
    auto found = body.find(field);
    // Absent means false, but null or a number is refused.
    if (found == body.end()) {
        return false;
    }
    if (!found->is_boolean()) {
        throw InvalidParams(field, "not true or false");
    }
    return found->get<bool>();
}

// A set's key as the game names it: printable ASCII without blanks, at most kMostKeyBytes.
std::string KeyField(const json& body, const char* field, size_t most) {
    auto found = body.find(field);
    if (found == body.end() || !found->is_string()) {
        throw InvalidParams(field, "missing or not text");
    }
    std::string text = *found;
    // Accepted keys are plain ASCII, so `most` in bytes is also the count of characters.
    if (text.empty() || text.size() > most ||
        std::any_of(text.begin(), text.end(),
                    [](unsigned char c) { return c < 0x20 || c >= 0x7f; })) {
        throw InvalidParams(field, "not a key");
    }
    return text;
}

// The operation of a set key: "add/easy-set1" is add's; a lesson's key "lesson/ID" is
// "lesson".
std::string OperationOfSet(const std::string& key) {
    // The key is cut at the first slash, so every lesson of a class falls under "lesson". A key
    // without a slash is grouped as "other".
    size_t slash = key.find('/');
    return slash == std::string::npos ? std::string("other") : key.substr(0, slash);
}

std::string IsoTime(int64_t seconds) {
    // Zero and negative times give empty text, which shows as an empty cell in the CSV instead of
    // a date in 1970.
    if (seconds <= 0) {
        return "";
    }
    std::time_t time = static_cast<std::time_t>(seconds);
    std::tm parts{};
    // gmtime_r fills the caller's own struct; gmtime would share one buffer between threads.
    gmtime_r(&time, &parts);
    char text[32];
    std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%SZ", &parts);
    return text;
}

// Returned by value, so a caller can put in its own errorMessage before throwing, as the check of
// the page's token does.
ApiError Forbidden() {
    return Failure(403, "Forbidden", 1089, "This request is not allowed");
}

ApiError NotFound() {
    return Failure(404, "NotFound", 1002, "Not found");
}

ApiError NotInClass() {
    return Failure(400, "NotInClass", 1003, "The player has joined no class");
}

ApiError MethodNotAllowed() {
    return Failure(405, "MethodNotAllowed", 1005, "Method not allowed");
}

// An answer with all its header lines: the body as given, of `type`.
CallAnswer Answer(int status, std::string body, std::string_view type, std::string requestId,
                  bool forGame, std::string_view more = {}) {
    CallAnswer answer;
    answer.httpStatus = status;
    answer.requestId = std::move(requestId);
    answer.headerLines.append("Content-Type: ");
    answer.headerLines.append(type);
    answer.headerLines.append("\r\nContent-Length: ");
    // The length is taken here, before the body is moved into the answer at the end. A HEAD answer
    // relies on it too: its body is cleared afterwards and the length stays.
    answer.headerLines.append(std::to_string(body.size()));
    answer.headerLines.append("\r\nX-RequestId: ");
    // Must read the answer's copy, as the parameter has been moved from. Game and TeacherApi pass
    // an empty id, and Handle fills this line in later.
    answer.headerLines.append(answer.requestId);
    answer.headerLines.append("\r\n");
    if (forGame) {
        // Tickets travel in a header, never in cookies: any origin may call, as on /Client/.
        answer.headerLines.append(
            "Access-Control-Allow-Origin: *\r\n"
            "Access-Control-Expose-Headers: X-RequestId, Retry-After\r\n"
            "Cache-Control: no-store\r\n");
    } else {
        answer.headerLines.append(kPageHeaders);
    }
    // `more` is appended as it is, so it must be whole header lines, each ending in CRLF.
    answer.headerLines.append(more);
    answer.body = std::move(body);
    return answer;
}

CallAnswer Success(const json& data, std::string requestId, bool forGame,
                   std::string_view more = {}) {
    return Answer(200, JsonText(SuccessBody(data)), "application/json; charset=utf-8",
                  std::move(requestId), forGame, more);
}

json ParseBody(const CallRequest& request) {
    if (!IsJsonContentType(request.contentType)) {
        throw InvalidContentType();
    }
    if (request.unreadable) {
        throw *request.unreadable;
    }
    // Exceptions are off here: broken JSON comes back as a discarded value and is refused together
    // with arrays and bare values.
    json body = json::parse(request.body, nullptr, false);
    if (body.is_discarded() || !body.is_object()) {
        throw InvalidRequest("The request body is not a JSON object");
    }
    return body;
}

json LessonJson(const LessonRecord& lesson, bool withText) {
    json entry = {{"Id", lesson.id},
                  {"Title", lesson.title},
                  {"Operation", lesson.operation},
                  {"Questions", lesson.questions},
                  {"Created", lesson.created},
                  {"Set", "lesson/" + std::to_string(lesson.id)}};
    // A lesson is either a shipped set, known by its key alone, or a made one with its own text.
    // The text goes out only for a made lesson and only when asked for: the game needs it to play,
    // and the teacher's list leaves it out.
    if (!lesson.shipped.empty()) {
        entry["Shipped"] = lesson.shipped;
    }
    if (withText && lesson.shipped.empty()) {
        entry["Text"] = lesson.text;
    }
    return entry;
}

// Experience first, then the earlier to join: each child's place in their class, from 1.
std::vector<const MemberRecord*> ByExperience(const std::vector<MemberRecord>& members) {
    std::vector<const MemberRecord*> order;
    for (const MemberRecord& member : members) {
        // These pointers lead into `members`, so the vector must outlive the result and must not
        // grow meanwhile.
        order.push_back(&member);
    }
    // Stable, so children with equal experience keep the order they came in: 50, 80, 50 gives the
    // second child, then the first, then the third. Putting the earlier to join first therefore
    // relies on `members` being in the order of joining.
    std::stable_sort(order.begin(), order.end(),
                     [](const auto* a, const auto* b) { return a->experience > b->experience; });
    return order;
}

// Writes "KEY": into a JSON object being written.
void Key(std::string& out, std::string_view key) {
    out.push_back('"');
    out.append(key);
    out.append("\":");
}

void PlayerField(std::string& out, uint64_t player) {
    Key(out, "Player");
    AppendPlayFabId(out, player);
}

// What the teacher's page shows of a class, written straight as JSON text: it is the largest
// answer the server gives (some 100 KiB for 30 children with 40 sets each).
std::string ClassPage(const ClassSnapshot& snapshot, const std::vector<LessonRecord>& lessons) {
    // Ranks are worked out ahead and looked up by player, because the children are written in the
    // snapshot's order and not in the order of their rank.
    std::vector<const MemberRecord*> ranked = ByExperience(snapshot.members);
    std::unordered_map<uint64_t, int> rank;
    for (size_t i = 0; i < ranked.size(); ++i) {
        rank[ranked[i]->player] = static_cast<int>(i) + 1;
    }
    // Each child's sets, by operation, in the order the store gave them.
    std::unordered_map<uint64_t, std::map<std::string, std::vector<const SetProgressRecord*>>> sets;
    for (const SetProgressRecord& set : snapshot.sets) {
        // The inner map is ordered, so a child's operations come out in alphabetical order each
        // time.
        sets[set.player][OperationOfSet(set.set)].push_back(&set);
    }
    std::string out;
    // An estimate that saves regrowing the text, not a limit. 30 children with 40 sets each give
    // 256 + 1200 * 90 + 30 * 200 = 114256 bytes.
    out.reserve(256 + snapshot.sets.size() * 90 + snapshot.members.size() * 200);
    out.append("{\"Class\":{");
    Key(out, "Id");
    AppendJsonNumber(out, snapshot.info.id);
    out.append(",\"Name\":");
    AppendJsonString(out, snapshot.info.name);
    out.append(",\"Code\":");
    AppendJsonString(out, snapshot.info.code);
    out.append(",\"Created\":");
    AppendJsonNumber(out, snapshot.info.created);
    out.append("},\"Children\":[");
    bool firstChild = true;
    for (const MemberRecord& member : snapshot.members) {
        out.append(firstChild ? "{" : ",{");
        firstChild = false;
        PlayerField(out, member.player);
        out.append(",\"Name\":");
        AppendJsonString(out, member.name);
        out.append(",\"Joined\":");
        AppendJsonNumber(out, member.joined);
        out.append(",\"LastActive\":");
        AppendJsonNumber(out, member.lastActive);
        out.append(",\"Experience\":");
        AppendJsonNumber(out, member.experience);
        out.append(",\"HighScore\":");
        AppendJsonNumber(out, member.highScore);
        out.append(",\"Rank\":");
        AppendJsonNumber(out, rank[member.player]);
        out.append(",\"Operations\":{");
        bool firstOperation = true;
        // For a child without sets the lookup adds an empty map, and the loop then leaves
        // "Operations":{}.
        for (const auto& [operation, list] : sets[member.player]) {
            if (!firstOperation) {
                out.push_back(',');
            }
            firstOperation = false;
            AppendJsonString(out, operation);
            int64_t solved = 0;
            for (const SetProgressRecord* set : list) {
                solved += set->solved;
            }
            out.append(":{\"Solved\":");
            AppendJsonNumber(out, solved);
            out.append(",\"Sets\":[");
            for (size_t i = 0; i < list.size(); ++i) {
                out.append(i == 0 ? "{\"Set\":" : ",{\"Set\":");
                AppendJsonString(out, list[i]->set);
                out.append(",\"Solved\":");
                AppendJsonNumber(out, list[i]->solved);
                out.append(",\"QuestionIndex\":");
                AppendJsonNumber(out, list[i]->questionIndex);
                out.append(",\"LastActive\":");
                AppendJsonNumber(out, list[i]->lastActive);
                out.push_back('}');
            }
            out.append("]}");
        }
        out.append("}}");
    }
    // The lines the class got wrong most, and how many of those who met them needed help.
    struct Line {
        std::string_view set;
        int64_t wrong = 0;
        int children = 0;
        int neededHelp = 0;
    };
    // The keys are views of the lines in snapshot.questions, so no text is copied; the snapshot
    // must stay unchanged while `lines` and `hard` are in use.
    std::unordered_map<std::string_view, Line> lines;
    for (const QuestionRecord& question : snapshot.questions) {
        // Records are joined by the text of the line alone. `set` is overwritten each time, so a
        // line that occurs in several sets shows the last one seen.
        Line& line = lines[question.line];
        line.set = question.set;
        line.wrong += question.wrongTries;
        line.children += 1;
        line.neededHelp += (question.help || question.steps) ? 1 : 0;
    }
    std::vector<std::pair<std::string_view, Line>> hard;
    for (const auto& entry : lines) {
        // Lines that nobody got wrong or needed help with are left out, so the list may be empty.
        if (entry.second.wrong > 0 || entry.second.neededHelp > 0) {
            hard.push_back(entry);
        }
    }
    // Sorts by wrong tries, then by children who needed help, then by the text. The text settles
    // all ties, since no two entries share it; without it, tied lines would come in the arbitrary
    // order of the hash map, and so would the choice of the 20 that stay.
    std::sort(hard.begin(), hard.end(), [](const auto& a, const auto& b) {
        if (a.second.wrong != b.second.wrong) {
            return a.second.wrong > b.second.wrong;
        }
        if (a.second.neededHelp != b.second.neededHelp) {
            return a.second.neededHelp > b.second.neededHelp;
        }
        return a.first < b.first;
    });
    if (hard.size() > 20) {
        hard.resize(20);
    }
    out.append("],\"Hard\":[");
    for (size_t i = 0; i < hard.size(); ++i) {
        const Line& line = hard[i].second;
        out.append(i == 0 ? "{\"Line\":" : ",{\"Line\":");
        AppendJsonString(out, hard[i].first);
        out.append(",\"Set\":");
        AppendJsonString(out, line.set);
        out.append(",\"WrongTries\":");
        AppendJsonNumber(out, line.wrong);
        out.append(",\"Children\":");
        AppendJsonNumber(out, line.children);
        out.append(",\"NeededHelp\":");
        AppendJsonNumber(out, line.neededHelp);
        // A share in hundredths, written exactly.
        int64_t hundredths = line.children == 0 ? 0 : line.neededHelp * 100 / line.children;
        out.append(",\"HelpShare\":");
        // Whole division drops the rest: 2 of 3 gives 66 and "0.66", and 1 of 20 gives 5, which
        // needs the extra zero to become "0.05". 100 has its own case, as it would otherwise read
        // "0.100". More cannot occur, because neededHelp grows by at most 1 for each child
        // counted.
        out.append(hundredths == 100 ? "1.0"
                                     : "0." + std::string(hundredths < 10 ? "0" : "") +
                                           std::to_string(hundredths));
        out.push_back('}');
    }
    out.append("],\"Board\":{");
    // Writes one named top ten, sorted on whatever `value` reads from a member. Equal values keep
    // the snapshot's order. Position counts from 0, unlike Rank above, which counts from 1.
    auto board = [&](const char* name, auto value) {
        std::vector<const MemberRecord*> order;
        for (const MemberRecord& member : snapshot.members) {
            order.push_back(&member);
        }
        std::stable_sort(order.begin(), order.end(),
                         [&](const auto* a, const auto* b) { return value(*a) > value(*b); });
        Key(out, name);
        out.push_back('[');
        for (size_t i = 0; i < order.size() && i < 10; ++i) {
            out.append(i == 0 ? "{\"Position\":" : ",{\"Position\":");
            AppendJsonNumber(out, static_cast<int64_t>(i));
            out.push_back(',');
            PlayerField(out, order[i]->player);
            out.append(",\"Name\":");
            AppendJsonString(out, order[i]->name);
            out.append(",\"Value\":");
            AppendJsonNumber(out, value(*order[i]));
            out.push_back('}');
        }
        out.push_back(']');
    };
    board("TopScorers", [](const MemberRecord& m) { return m.experience; });
    out.push_back(',');
    board("Toughest", [](const MemberRecord& m) { return m.highScore; });
    out.append("},\"Lessons\":[");
    for (size_t i = 0; i < lessons.size(); ++i) {
        if (i > 0) {
            out.push_back(',');
        }
        out.append(JsonText(LessonJson(lessons[i], false)));
    }
    out.append("]}");
    return out;
}

}  // namespace

// Every cell is quoted, so commas and line breaks inside it do not split the row, and a quote is
// doubled. say "hi" becomes "say ""hi""", and =1+1 becomes "'=1+1". The first character is checked
// before the loop, so the apostrophe lands inside the quotes.
std::string ClassCalls::CsvCell(std::string_view text) {
    std::string cell = "\"";
    // A spreadsheet would run a cell that starts so as a formula; the apostrophe keeps it text.
    if (!text.empty() && (text[0] == '=' || text[0] == '+' || text[0] == '-' || text[0] == '@')) {
        cell.push_back('\'');
    }
    for (char c : text) {
        if (c == '"') {
            cell.push_back('"');
        }
        cell.push_back(c);
    }
    cell.push_back('"');
    return cell;
}

// dummyHash_ is made once from a fresh password that is kept nowhere. Login compares against it
// when the name is unknown, so it must be a real hash that takes the usual time to check.
ClassCalls::ClassCalls(ClassStore& store, Leaderboard& leaderboard, CallCounter& playerLimit,
                       CallCounter& addressLimit, ClassroomOptions options, Clock clock)
    : store_(store),
      leaderboard_(leaderboard),
      playerLimit_(playerLimit),
      addressLimit_(addressLimit),
      options_(std::move(options)),
      clock_(std::move(clock)),
      dummyHash_(HashPassword(NewPassword())) {}

bool ClassCalls::Claims(std::string_view target) {
    // "/teacher" counts alone or with a slash after it, so "/teachers" is not claimed. TeacherApi
    // cuts file names out of the path on the strength of this.
    std::string_view path = PathOf(target);
    return StartsWith(path, kGamePrefix) || path == kPagePath ||
           StartsWith(path, std::string(kPagePath) + "/");
}

CallAnswer ClassCalls::Handle(const CallRequest& request, std::string requestId) {
    std::string_view path = PathOf(request.target);
    bool forGame = StartsWith(path, kGamePrefix);
    auto now = clock_();
    int64_t seconds =
        std::chrono::duration_cast<std::chrono::seconds>(now.time_since_epoch()).count();
    try {
        // Inside the try block, so a refused address also gets a proper envelope with its
        // Retry-After line.
        if (int wait = addressLimit_.Take(request.clientAddress, now)) {
            throw RateLimitExceeded(wait);
        }
        CallAnswer answer =
            forGame ? Game(request, path, seconds) : TeacherApi(request, path, seconds);
        answer.requestId = requestId;
        // The answers are built with an empty request id. "X-RequestId: " is 13 characters long,
        // so the id goes in right after the blank and before the line's CRLF. An answer without
        // such an empty line is left alone.
        size_t at = answer.headerLines.find("X-RequestId: \r\n");
        if (at != std::string::npos) {
            answer.headerLines.insert(at + 13, requestId);
        }
        return answer;
    } catch (const ApiError& failure) {
        std::string more;
        if (failure.retryAfterSeconds > 0) {
            more = "Retry-After: " + std::to_string(failure.retryAfterSeconds) + "\r\n";
        }
        CallAnswer answer = Answer(failure.httpStatus, JsonText(ErrorBody(failure)),
                                   "application/json; charset=utf-8", requestId, forGame, more);
        answer.retryAfterSeconds = failure.retryAfterSeconds;
        return answer;
    } catch (const std::exception& fault) {
        // The path is a view with no closing null, hence the length given to %.*s. It has no query
        // string, so ids sent there stay out of the log.
        std::fprintf(stderr, "%.*s failed: %s\n", static_cast<int>(path.size()), path.data(),
                     fault.what());
        return Answer(500, JsonText(ErrorBody(InternalServerError())),
                      "application/json; charset=utf-8", requestId, forGame);
    }
}

CallAnswer ClassCalls::Game(const CallRequest& request, std::string_view path, int64_t now) {
    // A browser's preflight carries neither body nor ticket, so it has to be answered before both
    // are asked for.
    if (request.method == "OPTIONS") {
        CallAnswer answer = Answer(204, "", "text/plain", "", true,
                                   "Access-Control-Allow-Methods: POST, OPTIONS\r\n"
                                   "Access-Control-Allow-Headers: Content-Type, X-Authorization\r\n"
                                   "Access-Control-Max-Age: 86400\r\n");
        return answer;
    }
    if (request.method != "POST") {
        throw MethodNotAllowed();
    }
    json body = ParseBody(request);
    uint64_t player = leaderboard_.Authenticate(std::string(request.authorization));
    if (int wait = playerLimit_.Take(PlayerText(player), clock_())) {
        throw RateLimitExceeded(wait);
    }
    std::string_view call = path.substr(kGamePrefix.size());
    if (call == "join") {
        std::string codeKey = "code:address:" + request.clientAddress;
        int64_t since = now - options_.tryWindow.count();
        // The tries are counted for the address and not for the player. The test comes before the
        // code is read, so once the tries are used up a right code is refused too, until old
        // failures leave the window.
        if (store_.FailuresSince(codeKey, since) >= options_.codeTries) {
            int64_t oldest = store_.OldestFailureSince(codeKey, since);
            // The wait lasts until the oldest failure leaves the window: with a window of 600
            // seconds, a failure at 1000 and now at 1500, it is 100. At least 1 is given, because
            // 0 would mean no wait.
            throw RateLimitExceeded(
                static_cast<int>(std::max<int64_t>(1, oldest + options_.tryWindow.count() - now)));
        }
        std::string typed = KeyField(body, "Code", 32);
        std::string code;
        // Codes may be typed in small letters and in groups: "ab-c d" becomes "ABCD" before its
        // shape is tested.
        for (char c : typed) {
            if (c != ' ' && c != '-') {
                code.push_back(static_cast<char>(std::toupper(static_cast<unsigned char>(c))));
            }
        }
        std::optional<ClassRecord> found;
        // A code of the wrong shape is not looked up, but it counts as a failed try just like one
        // that no class has.
        if (IsJoinCodeShape(code)) {
            found = store_.ClassByCode(code);
        }
        if (!found) {
            store_.AddFailure(codeKey, now);
            throw InvalidParams("Code", "No class has this code");
        }
        // The name is read only after the code has matched, so a refused name does not use up one
        // of the tries.
        std::string name = TextField(body, "Name", 25);
        if (std::optional<std::string> problem = DisplayNameProblem(name)) {
            throw InvalidParams("Name", *problem);
        }
        store_.Join(found->id, player, name, now);
        return Success({{"Class", {{"Name", found->name}}}}, "", true);
    }
    std::optional<int64_t> classId = store_.ClassOfPlayer(player);
    if (call == "status") {
        std::optional<ClassRecord> info;
        if (classId) {
            info = store_.ClassById(*classId);
        }
        // With no class, or one that can no longer be found, "Class" is null and the call still
        // succeeds.
        return Success({{"Class", info ? json{{"Name", info->name}} : json()}}, "", true);
    }
    if (call == "leave") {
        // Leaving without being in a class succeeds as well, so the game can repeat the call after
        // a lost answer.
        if (classId) {
            store_.RemoveMember(*classId, player);
        }
        return Success(json::object(), "", true);
    }
    // Tested before the class, so a misspelt call is answered as unknown even for a player who is
    // in no class.
    if (call != "results" && call != "lessons") {
        throw UnknownCall();
    }
    if (!classId) {
        throw NotInClass();
    }
    if (call == "lessons") {
        json list = json::array();
        for (const LessonRecord& lesson : store_.Lessons(*classId)) {
            list.push_back(LessonJson(lesson, true));
        }
        return Success({{"Lessons", std::move(list)}}, "", true);
    }
    ResultBatch batch;
    // The batch's id in the body, or as the game's outbox sends every update's, in the
    // X-Zalvoria-Update-Id header.
    if (!body.contains("BatchId") && request.updateId && !request.updateIdRepeated) {
        body["BatchId"] = std::string(*request.updateId);
    }
    batch.id = KeyField(body, "BatchId", 64);
    batch.received = now;
    if (body.contains("Experience")) {
        batch.experience = IntegerField(body, "Experience", 0, INT32_MAX);
    }
    if (body.contains("HighScore")) {
        batch.highScore = IntegerField(body, "HighScore", 0, INT32_MAX);
    }
    // An absent list counts as an empty one, so a batch may bring only scores or only sets. The
    // size is tested before any entry is read. The result is a copy, which the range loops below
    // keep alive until they end.
    auto list = [&](const char* field, size_t most) {
        auto found = body.find(field);
        if (found == body.end()) {
            return json::array();
        }
        if (!found->is_array() || found->size() > most) {
            throw InvalidParams(field, "not a list of at most " + std::to_string(most));
        }
        return *found;
    };
    for (const json& entry : list("Sets", kMostSets)) {
        if (!entry.is_object()) {
            throw InvalidParams("Sets", "not an object");
        }
        SetProgressRecord set;
        set.player = player;
        set.set = KeyField(entry, "Set", kMostKeyBytes);
        set.solved = static_cast<int32_t>(IntegerField(entry, "Solved", 0, 1000000));
        set.questionIndex = static_cast<int32_t>(IntegerField(entry, "QuestionIndex", 0, 1000000));
        // A device's clock may be off: a time from the future is taken as now.
        set.lastActive = std::min(IntegerField(entry, "LastActive", 0, INT64_MAX / 2, now), now);
        batch.sets.push_back(std::move(set));
    }
    for (const json& entry : list("Questions", kMostQuestions)) {
        if (!entry.is_object()) {
            throw InvalidParams("Questions", "not an object");
        }
        QuestionRecord question;
        question.player = player;
        question.set = KeyField(entry, "Set", kMostKeyBytes);
        question.line = TextField(entry, "Line", kMostLineBytes);
        question.solves = 1;
        question.wrongTries = static_cast<int32_t>(IntegerField(entry, "WrongTries", 0, 1000, 0));
        question.help = BoolField(entry, "Help");
        question.steps = BoolField(entry, "Steps");
        batch.questions.push_back(std::move(question));
    }
    // The store is called once the whole batch has been read, so one bad entry refuses all of it
    // and nothing is half applied.
    bool applied = store_.ApplyResults(*classId, player, batch);
    return Success({{"Applied", applied}}, "", true);
}

std::optional<TeacherRecord> ClassCalls::SessionOf(const CallRequest& request, int64_t now,
                                                   std::string* token) {
    std::string value = CookieValue(request.cookie);
    // 64 digits are what Login makes of 32 random bytes. A cookie of any other shape cannot be a
    // token, so it is dropped without hashing it or asking the store.
    if (value.size() != 64 || value.find_first_not_of("0123456789ABCDEF") != std::string::npos) {
        return std::nullopt;
    }
    std::optional<TeacherRecord> teacher = store_.SessionTeacher(TokenHash(value), now);
    if (teacher && token) {
        *token = value;
    }
    return teacher;
}

CallAnswer ClassCalls::Login(const CallRequest& request, int64_t now) {
    if (request.method != "POST") {
        throw MethodNotAllowed();
    }
    json body = ParseBody(request);
    std::string name = TextField(body, "Name", 60);
    std::string password = TextField(body, "Password", 200);
    // Wrong tries are counted twice, under the name and under the address, and either count can
    // close the login. NameKey is applied so that spellings it treats as one share a count.
    std::string nameKey = "password:name:" + NameKey(name);
    std::string addressKey = "password:address:" + request.clientAddress;
    int64_t since = now - options_.tryWindow.count();
    for (const std::string& key : {nameKey, addressKey}) {
        // Comes before the password is compared, so during the wait even the right password is
        // refused and no hashing is done.
        if (store_.FailuresSince(key, since) >= options_.passwordTries) {
            int64_t oldest = store_.OldestFailureSince(key, since);
            throw RateLimitExceeded(
                static_cast<int>(std::max<int64_t>(1, oldest + options_.tryWindow.count() - now)));
        }
    }
    std::optional<TeacherRecord> teacher = store_.TeacherNamed(name);
    // An unknown name costs as much time as a known one.
    bool matches = PasswordMatches(password, teacher ? teacher->passwordHash : dummyHash_);
    // Both cases raise the same counts and give the same message, so the answer does not tell
    // whether the name exists.
    if (!teacher || !matches) {
        store_.AddFailure(nameKey, now);
        store_.AddFailure(addressKey, now);
        ApiError failure = NotAuthenticated();
        failure.errorMessage = "Wrong name or password";
        throw failure;
    }
    // Only the count of this name is cleared. The address keeps its failures until the window has
    // passed, so a good login does not wipe out tries made there on other names.
    store_.ClearFailures(nameKey);
    // The token itself goes only into the cookie; the store is given its hash.
    std::string token = HexUpper(SecureRandomBytes(32));
    store_.AddSession(TokenHash(token), teacher->id, now + options_.sessionLife.count());
    // The path covers the page and its API, and HttpOnly hides the token from the page's script,
    // which is why the Csrf value is sent in the body. Max-Age matches the end of the session in
    // the store. Logout must repeat the name and path, or the browser would keep this cookie.
    std::string cookie =
        "Set-Cookie: " + std::string(kCookieName) + "=" + token +
        "; Path=/teacher; Max-Age=" + std::to_string(options_.sessionLife.count()) +
        "; HttpOnly; SameSite=Strict" +
        (options_.secureCookies || request.secure ? "; Secure" : "") + "\r\n";
    return Success({{"Name", teacher->name}, {"Csrf", CsrfOf(token)}}, "", false, cookie);
}

ClassRecord ClassCalls::OwnClass(const TeacherRecord& teacher, int64_t id) {
    std::optional<ClassRecord> found = store_.ClassById(id);
    // Another teacher's class is answered as one that is not there.
    if (!found || found->teacher != teacher.id) {
        throw NotFound();
    }
    return *found;
}

std::string ClassCalls::NewCode() {
    return NewJoinCode();
}

CallAnswer ClassCalls::TeacherApi(const CallRequest& request, std::string_view path, int64_t now) {
    // Everything outside the API is a file of the page and needs no login, since the login form
    // itself is among them.
    if (!StartsWith(path, kApiPrefix)) {
        if (request.method != "GET" && request.method != "HEAD") {
            throw MethodNotAllowed();
        }
        // "/teacher" has to be handled by itself: it is 8 characters long, and substr from 9 would
        // throw. For "/teacher/x.css" the same cut gives "x.css".
        std::string_view name = path == kPagePath || path == "/teacher/"
                                    ? std::string_view("teacher.html")
                                    : path.substr(kPagePath.size() + 1);
        for (size_t i = 0; i < kTeacherPageFileCount; ++i) {
            // Names are matched against a table built into the program and not looked up on disk,
            // so a path that is not listed, such as one with "..", ends in NotFound.
            if (kTeacherPageFiles[i].name == name) {
                CallAnswer answer = Answer(200, std::string(kTeacherPageFiles[i].body),
                                           kTeacherPageFiles[i].type, "", false);
                // Cleared after Answer has written the Content-Length, so HEAD reports the size
                // GET would send.
                if (request.method == "HEAD") {
                    answer.body.clear();
                }
                return answer;
            }
        }
        throw NotFound();
    }
    std::string_view call = path.substr(kApiPrefix.size());
    // Comes ahead of the session check, as it is the one API call made without a session.
    if (call == "login") {
        return Login(request, now);
    }
    std::string token;
    std::optional<TeacherRecord> teacher = SessionOf(request, now, &token);
    if (!teacher) {
        throw NotAuthenticated();
    }
    // Whatever is not GET counts as a change and must then be a POST with the page's token, so
    // HEAD is refused in the API. The calls below test `change` along with the name, because
    // "classes" means something different for each method.
    bool change = request.method != "GET";
    json body = json::object();
    if (change) {
        if (request.method != "POST") {
            throw MethodNotAllowed();
        }
        // The expected value is worked out from the session's own token, so a value from another
        // login does not match. The comparison takes constant time and comes before the body is
        // parsed.
        if (!SameInConstantTime(Trimmed(request.csrfToken), CsrfOf(token))) {
            ApiError failure = Forbidden();
            failure.errorMessage = "The page's token is missing or wrong: load the page again";
            throw failure;
        }
        body = ParseBody(request);
    }
    // Both helpers end in OwnClass, one with an id from the body and one with an id from the query
    // string. New calls on a class should get it through them, so that a teacher reaches only
    // their own.
    auto classOf = [&](const json& from) {
        return OwnClass(*teacher, IntegerField(from, "Class", 1, INT64_MAX / 2));
    };
    auto classInQuery = [&] {
        return OwnClass(*teacher, NumberIn(QueryValue(request.target, "id"), "id"));
    };
    if (call == "session" && !change) {
        return Success({{"Name", teacher->name}, {"Csrf", CsrfOf(token)}}, "", false);
    }
    if (call == "logout" && change) {
        // The session is removed from the store first, so the token is dead even if the browser
        // ignores the cookie line, which clears it with Max-Age=0.
        store_.RemoveSession(TokenHash(token));
        return Success(json::object(), "", false,
                       std::string("Set-Cookie: ") + std::string(kCookieName) +
                           "=; Path=/teacher; Max-Age=0; HttpOnly; SameSite=Strict" +
                           (options_.secureCookies || request.secure ? "; Secure" : "") + "\r\n");
    }
    if (call == "password" && change) {
        // The teacher's own new password in place of the one handed out: the old one must be
        // given (and counts towards the wrong tries), the new one be at least 10 characters.
        std::string old = TextField(body, "Password", 200);
        std::string fresh = TextField(body, "NewPassword", 200);
        std::string nameKey = "password:name:" + NameKey(teacher->name);
        int64_t since = now - options_.tryWindow.count();
        // Shares its count with Login: wrong tries at the old password here can close the login
        // for this name, and the other way round. The wait given is the whole window.
        if (store_.FailuresSince(nameKey, since) >= options_.passwordTries) {
            throw RateLimitExceeded(static_cast<int>(options_.tryWindow.count()));
        }
        std::optional<TeacherRecord> stored = store_.TeacherNamed(teacher->name);
        if (!stored || !PasswordMatches(old, stored->passwordHash)) {
            store_.AddFailure(nameKey, now);
            throw InvalidParams("Password", "not the current password");
        }
        // TextField has already decoded this text once, so the result can be dereferenced
        // unchecked. Code points are counted, not bytes.
        if (DecodeUtf8(fresh)->size() < 10) {
            throw InvalidParams("NewPassword", "must be at least 10 characters");
        }
        // Every login of the teacher ends, this one too; the page logs in again.
        store_.SetTeacherPassword(teacher->name, HashPassword(fresh));
        return Success(json::object(), "", false);
    }
    if (call == "classes" && !change) {
        json list = json::array();
        for (const ClassRecord& info : store_.ClassesOf(teacher->id)) {
            list.push_back({{"Id", info.id}, {"Name", info.name}, {"Code", info.code}});
        }
        return Success({{"Classes", std::move(list)}}, "", false);
    }
    if (call == "classes" && change) {
        std::string name = TextField(body, "Name", 60);
        // An attempt that makes no class is repeated with a new code. After 20 the call fails as a
        // server error, so it cannot loop for ever.
        for (int attempt = 0; attempt < 20; ++attempt) {
            if (std::optional<ClassRecord> made =
                    store_.AddClass(teacher->id, name, NewCode(), now)) {
                return Success({{"Id", made->id}, {"Name", made->name}, {"Code", made->code}}, "",
                               false);
            }
        }
        throw InternalServerError();
    }
    if (call == "class" && !change) {
        ClassRecord info = classInQuery();
        // The envelope is written by hand because ClassPage returns finished JSON text, which
        // Success would have to take as a json value. The snapshot and lessons are temporaries
        // that live until this statement ends, long enough for the views ClassPage takes of them.
        std::string page = R"({"code":200,"status":"OK","data":)" +
                           ClassPage(store_.Snapshot(info), store_.Lessons(info.id)) + "}";
        return Answer(200, std::move(page), "application/json; charset=utf-8", "", false);
    }
    if (call == "class/code" && change) {
        ClassRecord info = classOf(body);
        for (int attempt = 0; attempt < 20; ++attempt) {
            std::string code = NewCode();
            // Works like the making of a class: a code the store does not take is replaced by a
            // new one, up to 20 times.
            if (store_.RenewCode(info.id, code)) {
                return Success({{"Code", code}}, "", false);
            }
        }
        throw InternalServerError();
    }
    if (call == "class/remove" && change) {
        // classOf runs first and throws for a class that is not the teacher's, so nothing is
        // removed then.
        store_.RemoveClass(classOf(body).id);
        return Success(json::object(), "", false);
    }
    if (call == "class/remove-child" && change) {
        ClassRecord info = classOf(body);
        auto found = body.find("Player");
        // A missing field, one that is not text and a malformed id all become an empty value, and
        // so share one refusal. Testing the type first keeps get from throwing the library's own
        // exception.
        std::optional<uint64_t> player = found != body.end() && found->is_string()
                                             ? PlayerOf(found->get<std::string>())
                                             : std::nullopt;
        if (!player) {
            throw InvalidParams("Player", "not a player id");
        }
        store_.RemoveMember(info.id, *player);
        return Success(json::object(), "", false);
    }
    if (call == "class/child" && !change) {
        ClassRecord info = classInQuery();
        std::optional<uint64_t> player = PlayerOf(QueryValue(request.target, "player"));
        ClassSnapshot snapshot = store_.Snapshot(info);
        for (const MemberRecord& member : snapshot.members) {
            // With a malformed player id every member is skipped, so the call ends in the same
            // NotFound as for a child who is not in this class.
            if (!player || member.player != *player) {
                continue;
            }
            json sets = json::array();
            for (const SetProgressRecord& set : snapshot.sets) {
                if (set.player == member.player) {
                    sets.push_back({{"Set", set.set},
                                    {"Solved", set.solved},
                                    {"QuestionIndex", set.questionIndex},
                                    {"LastActive", set.lastActive}});
                }
            }
            json questions = json::array();
            for (const QuestionRecord& question : snapshot.questions) {
                if (question.player == member.player) {
                    questions.push_back({{"Set", question.set},
                                         {"Line", question.line},
                                         {"Solves", question.solves},
                                         {"WrongTries", question.wrongTries},
                                         {"Help", question.help},
                                         {"Steps", question.steps}});
                }
            }
            return Success({{"Player", PlayerText(member.player)},
                            {"Name", member.name},
                            {"LastActive", member.lastActive},
                            {"Experience", member.experience},
                            {"HighScore", member.highScore},
                            {"Sets", std::move(sets)},
                            {"Questions", std::move(questions)}},
                           "", false);
        }
        throw NotFound();
    }
    if (call == "class/csv" && !change) {
        ClassRecord info = classInQuery();
        ClassSnapshot snapshot = store_.Snapshot(info);
        std::vector<const MemberRecord*> ranked = ByExperience(snapshot.members);
        std::unordered_map<uint64_t, size_t> rank;
        for (size_t i = 0; i < ranked.size(); ++i) {
            rank[ranked[i]->player] = i + 1;
        }
        std::string csv =
            "\"Child\",\"Set\",\"Solved\",\"Question index\",\"Set last active\","
            "\"Last active\",\"Experience\",\"High score\",\"Rank\"\r\n";
        // Every cell goes through CsvCell, numbers and dates too, so no caller has to think of
        // quoting. Rows end in CRLF.
        auto row = [&csv](std::initializer_list<std::string> cells) {
            bool first = true;
            for (const std::string& cell : cells) {
                if (!first) {
                    csv.push_back(',');
                }
                first = false;
                csv.append(CsvCell(cell));
            }
            csv.append("\r\n");
        };
        for (const MemberRecord& member : snapshot.members) {
            // Each set of a child is a row of its own that repeats the child's totals. A child
            // without sets still gets one row, with the four set columns empty, so that nobody is
            // missing from the export.
            bool any = false;
            for (const SetProgressRecord& set : snapshot.sets) {
                if (set.player != member.player) {
                    continue;
                }
                any = true;
                row({member.name, set.set, std::to_string(set.solved),
                     std::to_string(set.questionIndex), IsoTime(set.lastActive),
                     IsoTime(member.lastActive), std::to_string(member.experience),
                     std::to_string(member.highScore), std::to_string(rank[member.player])});
            }
            if (!any) {
                row({member.name, "", "", "", "", IsoTime(member.lastActive),
                     std::to_string(member.experience), std::to_string(member.highScore),
                     std::to_string(rank[member.player])});
            }
        }
        // The leading CRLF leaves a blank line between the children and this second table, which
        // has its own five columns.
        csv.append("\r\n\"Lesson\",\"Set\",\"Operation\",\"Questions\",\"Made\"\r\n");
        for (const LessonRecord& lesson : store_.Lessons(info.id)) {
            row({lesson.title, "lesson/" + std::to_string(lesson.id), lesson.operation,
                 std::to_string(lesson.questions), IsoTime(lesson.created)});
        }
        return Answer(200, csv, "text/csv; charset=utf-8", "", false,
                      "Content-Disposition: attachment; filename=\"class-" +
                          std::to_string(info.id) + ".csv\"\r\n");
    }
    if (call == "lessons" && change) {
        ClassRecord info = classOf(body);
        LessonRecord lesson;
        lesson.title = TextField(body, "Title", 60);
        lesson.created = now;
        if (body.contains("Shipped")) {
            // A shipped set the game has: "add/easy-set1" and the like.
            lesson.shipped = KeyField(body, "Shipped", 40);
            size_t slash = lesson.shipped.find('/');
            lesson.operation = lesson.shipped.substr(0, slash);
            std::string rest = slash == std::string::npos ? "" : lesson.shipped.substr(slash + 1);
            static const std::set<std::string> operations = {"add", "minus", "multiply", "divide"};
            // "add/easy-set1" splits into "add" and "easy-set1" and passes. "add" alone leaves an
            // empty rest and fails for want of "-set", and "power/easy-set1" fails on its
            // operation. This tests the shape of the key, not whether such a set exists.
            bool known = operations.count(lesson.operation) != 0 && rest.size() <= 20 &&
                         rest.find_first_not_of("abcdefghijklmnopqrstuvwxyz0123456789-") ==
                             std::string::npos &&
                         rest.find("-set") != std::string::npos;
            if (!known) {
                throw InvalidParams("Shipped", "not a shipped set");
            }
            lesson.questions = 1000;
        } else {
            // makeLesson is optional, and calling an empty std::function would throw. Shipped
            // lessons work without it.
            if (!options_.makeLesson) {
                throw InvalidParams("Operation", "this server makes no lessons");
            }
            LessonForm form;
            form.operation = KeyField(body, "Operation", 10);
            form.digits = static_cast<int>(IntegerField(body, "Digits", 1, 6));
            form.operands = static_cast<int>(IntegerField(body, "Operands", 2, 5, 2));
            form.decimalPlaces = static_cast<int>(IntegerField(body, "DecimalPlaces", 0, 3, 0));
            form.questions =
                static_cast<int>(IntegerField(body, "Questions", 1, kMostLessonQuestions));
            // Only invalid_argument is treated as the teacher's mistake, with its text passed on.
            // Other exceptions go up to Handle and become a server error.
            try {
                lesson.text = options_.makeLesson(form);
            } catch (const std::invalid_argument& refused) {
                throw InvalidParams("Operation", refused.what());
            }
            lesson.operation = form.operation;
            // Counts lines as line breaks plus one: three questions have two breaks between them.
            // This holds only while the text does not end in a line break.
            lesson.questions =
                static_cast<int32_t>(std::count(lesson.text.begin(), lesson.text.end(), '\n') + 1);
        }
        // The id must be set before the answer is written, as LessonJson puts it into both "Id"
        // and "Set".
        lesson.id = store_.AddLesson(info.id, lesson);
        return Success(LessonJson(lesson, false), "", false);
    }
    // Reached by unknown names and also by known ones used with the wrong method, such as a GET of
    // "logout".
    throw NotFound();
}

}  // namespace zalvoria
