/*
 * Turns the raw reply to a leaderboard call into a DecodedReply that holds either the call's data
 * or an error with a kind and a readable report. DecodeReply() sorts replies into unanswered, not
 * a JSON object, refused and successful, and passes them to NetworkFault(), StatusOnly(),
 * ServiceError() or DecodeData(). The small field readers throw Unreadable, which DecodeReply()
 * turns into a network fault. Lessons are read more leniently, each carrying its own problems, and
 * the same reader serves the lesson list that is written and read back as text.
 */
#include "platform/backend/reply_envelope.h"

#include <cstdint>
#include <limits>
#include <nlohmann/json.hpp>
#include <stdexcept>
#include <type_traits>

namespace zalvoria {

namespace {

using nlohmann::json;

// The longest wait a throttled answer may ask for.
constexpr std::int64_t kLongestRetryAfterSeconds = 24 * 60 * 60;

// Error codes that mean the session ticket is no good any more: log in again.
bool MeansLogInAgain(int errorCode) {
    return errorCode == 1074 || errorCode == 1100 || errorCode == 1153 || errorCode == 1326;
}

// A field missing or of the wrong type; the decoder turns it into a "cannot read" fault.
struct Unreadable : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// find() on a value that is no object returns end(), so a row that is, say, a number is reported
// as a missing field too. The reference points into `object` and is good only as long as that
// lives.
const json& Field(const json& object, const char* name) {
    auto found = object.find(name);
    if (found == object.end()) {
        throw Unreadable(std::string(name) + " is missing");
    }
    return *found;
}

std::string Text(const json& object, const char* name) {
    const json& value = Field(object, name);
    // Checked before get(), which would throw the JSON library's own exception on a wrong type;
    // DecodeReply() catches only Unreadable.
    if (!value.is_string()) {
        throw Unreadable(std::string(name) + " is no text");
    }
    return value.get<std::string>();
}

// Missing and null both mean no text, but a value of another type still throws.
std::optional<std::string> OptionalText(const json& object, const char* name) {
    auto found = object.find(name);
    if (found == object.end() || found->is_null()) {
        return std::nullopt;
    }
    if (!found->is_string()) {
        throw Unreadable(std::string(name) + " is no text");
    }
    return found->get<std::string>();
}

int Whole(const json& object, const char* name) {
    const json& value = Field(object, name);
    if (!value.is_number_integer()) {
        throw Unreadable(std::string(name) + " is no whole number");
    }
    // Read as 64 bits first, so that a value too large for int is refused instead of wrapped:
    // 3000000000 is above 2147483647 and throws.
    const auto n = value.get<std::int64_t>();
    if (n < std::numeric_limits<int>::min() || n > std::numeric_limits<int>::max()) {
        throw Unreadable(std::string(name) + " is out of range");
    }
    return static_cast<int>(n);
}

// Leaves httpStatus alone, since this kind of fault does not rest on what the status says. An
// empty requestId adds no line to the report.
BackendError NetworkFault(std::string report, const std::string& requestId) {
    BackendError error;
    error.kind = BackendError::Kind::network;
    error.report = ReadableReport(report, {}, requestId);
    return error;
}

LeaderboardEntry Entry(const json& row) {
    LeaderboardEntry entry;
    entry.playerId = Text(row, "PlayFabId");
    entry.position = Whole(row, "Position");
    entry.value = Whole(row, "StatValue");
    entry.displayName = OptionalText(row, "DisplayName");
    // The profile's name is only a fallback for a missing or null one. An empty DisplayName in the
    // row counts as present and is kept.
    if (!entry.displayName) {
        auto profile = row.find("Profile");
        if (profile != row.end() && profile->is_object()) {
            entry.displayName = OptionalText(*profile, "DisplayName");
        }
    }
    return entry;
}

// A lesson's fields one by one: one that is unreadable is named, and the others are still read.
ClassLessonEntry Lesson(const json& entry) {
    ClassLessonEntry lesson;
    if (!entry.is_object()) {
        lesson.unreadable = "the lesson is no object";
        return lesson;
    }
    // Problems add up in one text: a missing Title and a Questions of "5" give "Title is missing;
    // Questions is no whole number". An empty `unreadable` therefore means that the whole lesson
    // was read.
    auto note = [&lesson](const std::string& problem) {
        lesson.unreadable += (lesson.unreadable.empty() ? "" : "; ") + problem;
    };
    // A field that is not needed may be absent without a note, but one with a wrong type, null
    // included, is noted either way. `into` keeps its value whenever the field is not read.
    auto text = [&](const char* name, std::string& into, bool needed) {
        auto found = entry.find(name);
        if (found == entry.end()) {
            if (needed) {
                note(std::string(name) + " is missing");
            }
        } else if (!found->is_string()) {
            note(std::string(name) + " is no text");
        } else {
            into = found->get<std::string>();
        }
    };
    // Generic over the target so that the range check uses the limits of each field's own type.
    // There is no optional form: an absent number is noted like one of the wrong type.
    auto whole = [&](const char* name, auto& into) {
        auto found = entry.find(name);
        if (found == entry.end() || !found->is_number_integer()) {
            note(std::string(name) + " is no whole number");
            return;
        }
        const auto n = found->get<std::int64_t>();
        using Into = std::remove_reference_t<decltype(into)>;
        if (n < std::numeric_limits<Into>::min() || n > std::numeric_limits<Into>::max()) {
            note(std::string(name) + " is out of range");
            return;
        }
        into = static_cast<Into>(n);
    };
    whole("Id", lesson.id);
    text("Title", lesson.title, true);
    text("Operation", lesson.operation, true);
    text("Set", lesson.set, true);
    text("Text", lesson.text, false);
    text("Shipped", lesson.shipped, false);
    whole("Questions", lesson.questions);
    whole("Created", lesson.created);
    return lesson;
}

// Fills only the fields of `out` that belong to `call`. It may throw Unreadable halfway with some
// of them already set, so the caller has to discard `out` then.
void DecodeData(BackendCall call, const json& data, DecodedReply& out) {
    switch (call) {
        case BackendCall::login: {
            out.login.playerId = Text(data, "PlayFabId");
            out.sessionTicket = Text(data, "SessionTicket");
            // Logged in means holding a ticket: a login that gives none could make no call.
            if (out.sessionTicket.empty()) {
                throw Unreadable("SessionTicket is empty");
            }
            auto created = data.find("NewlyCreated");
            // Absent or not a boolean counts as false; this flag alone does not make a login fail.
            out.login.newlyCreated =
                created != data.end() && created->is_boolean() && created->get<bool>();
            auto payload = data.find("InfoResultPayload");
            if (payload != data.end() && payload->is_object()) {
                auto profile = payload->find("PlayerProfile");
                if (profile != payload->end() && profile->is_object()) {
                    // A profile may exist without a name, so hasProfile can be true while
                    // displayName is empty. A name that is present but no text still fails the
                    // login.
                    out.login.hasProfile = true;
                    out.login.displayName = OptionalText(*profile, "DisplayName");
                }
            }
            break;
        }
        case BackendCall::displayName:
            // An answer without a name is accepted and gives an empty one, so the call still
            // counts as a success.
            out.displayName = OptionalText(data, "DisplayName").value_or("");
            break;
        // Nothing is read for these two: that DecodeReply() found a success code and a data object
        // is the whole answer.
        case BackendCall::statistics:
        case BackendCall::classLeave:
            break;
        case BackendCall::classJoin:
        case BackendCall::classStatus: {
            // A join always names the class; the status of a player in no class is null.
            const json& found = Field(data, "Class");
            // Leaves className unset, which stands for no class. A null in the answer to a join
            // goes on to the object check below and throws.
            if (found.is_null() && call == BackendCall::classStatus) {
                break;
            }
            if (!found.is_object()) {
                throw Unreadable("Class is no object");
            }
            out.className = Text(found, "Name");
            break;
        }
        case BackendCall::classResults: {
            const json& applied = Field(data, "Applied");
            if (!applied.is_boolean()) {
                throw Unreadable("Applied is no boolean");
            }
            out.applied = applied.get<bool>();
            break;
        }
        case BackendCall::classLessons: {
            const json& lessons = Field(data, "Lessons");
            if (!lessons.is_array()) {
                throw Unreadable("Lessons is no list");
            }
            for (const json& lesson : lessons) {
                // Lesson() notes problems instead of throwing, so a damaged lesson stays in the
                // list beside the good ones.
                out.lessons.push_back(Lesson(lesson));
            }
            break;
        }
        case BackendCall::leaderboard:
        case BackendCall::aroundPlayer: {
            const json& rows = Field(data, "Leaderboard");
            if (!rows.is_array()) {
                throw Unreadable("Leaderboard is no list");
            }
            for (const json& row : rows) {
                // Stricter than the lessons: one unreadable row throws and the whole page is lost.
                out.entries.push_back(Entry(row));
            }
            break;
        }
    }
}

BackendError ServiceError(const json& body, int httpStatus, const RawReply& reply) {
    BackendError error;
    error.httpStatus = httpStatus;
    auto code = body.find("code");
    // The code in the body outranks the HTTP status when choosing the kind. A body with code 503
    // sent under HTTP 200 is a server error, while error.httpStatus still says 200.
    const int status =
        code != body.end() && code->is_number_integer() ? code->get<int>() : httpStatus;
    if (auto name = body.find("error"); name != body.end() && name->is_string()) {
        error.error = name->get<std::string>();
    }
    if (auto number = body.find("errorCode"); number != body.end() && number->is_number_integer()) {
        error.errorCode = number->get<int>();
    }
    // Tested first, so a bad ticket leads to a new login whatever status came with it; a body with
    // errorCode 1074 and code 500 is loginAgain, not server.
    if (MeansLogInAgain(error.errorCode)) {
        error.kind = BackendError::Kind::loginAgain;
    } else if (status == 429 || error.errorCode == 1199) {
        error.kind = BackendError::Kind::throttled;
        // A wait below zero or beyond a day is no wait a service means (and one past 32 bits
        // would wrap): the header's count stands instead.
        auto after = body.find("retryAfterSeconds");
        // The type test has to come first, as get() throws on text. A wait of 0 or 86400 is taken;
        // -1, 86401 or a missing field falls back to the header.
        const bool sound = after != body.end() && after->is_number_integer() &&
                           after->get<std::int64_t>() >= 0 &&
                           after->get<std::int64_t>() <= kLongestRetryAfterSeconds;
        error.retryAfterSeconds =
            sound ? static_cast<int>(after->get<std::int64_t>()) : reply.retryAfterHeader;
    } else if (status >= 500) {
        error.kind = BackendError::Kind::server;
    } else {
        error.kind = BackendError::Kind::final;
    }

    // The service's own message is preferred, then its error name, and only without both a
    // sentence built from the status, so the report is not left blank for want of a message field.
    std::string message;
    if (auto text = body.find("errorMessage"); text != body.end() && text->is_string()) {
        message = text->get<std::string>();
    } else if (!error.error.empty()) {
        message = error.error;
    } else {
        message = "The leaderboard service refused the call (HTTP " + std::to_string(status) + ")";
    }
    std::vector<std::pair<std::string, std::vector<std::string>>> details;
    if (auto found = body.find("errorDetails"); found != body.end() && found->is_object()) {
        for (const auto& [field, messages] : found->items()) {
            std::vector<std::string> lines;
            if (messages.is_array()) {
                for (const json& m : messages) {
                    // Anything that is no text is shown as its JSON, so an unexpected number or
                    // object in the details still reaches the report instead of throwing.
                    lines.push_back(m.is_string() ? m.get<std::string>() : m.dump());
                }
            } else {
                lines.push_back(messages.is_string() ? messages.get<std::string>()
                                                     : messages.dump());
            }
            details.emplace_back(field, std::move(lines));
        }
    }
    error.report = ReadableReport(message, details, reply.requestId);
    return error;
}

// A body that is no JSON object: only the HTTP status can tell what happened.
BackendError StatusOnly(const RawReply& reply) {
    BackendError error;
    error.httpStatus = reply.httpStatus;
    if (reply.httpStatus == 429) {
        error.kind = BackendError::Kind::throttled;
        error.retryAfterSeconds = reply.retryAfterHeader;
    } else if (reply.httpStatus >= 500) {
        error.kind = BackendError::Kind::server;
    } else if (reply.httpStatus >= 400) {
        error.kind = BackendError::Kind::final;
    } else {
        // A status below 400 with such a body did not come from the service as expected, for
        // example an HTML page under HTTP 200, so it counts as a network fault and not as a
        // refusal.
        error.kind = BackendError::Kind::network;
    }
    error.report =
        ReadableReport("The leaderboard service answered HTTP " + std::to_string(reply.httpStatus) +
                           " with something that is not one of its replies",
                       {}, reply.requestId);
    return error;
}

}  // namespace

// Uses the field names that Lesson() reads, so that ReadClassLessonList() can take the text back;
// a name changed here must change there too.
std::string ClassLessonListText(const std::vector<ClassLessonEntry>& lessons) {
    json list = json::array();
    for (const ClassLessonEntry& lesson : lessons) {
        json entry = {
            {"Id", lesson.id},   {"Title", lesson.title},         {"Operation", lesson.operation},
            {"Set", lesson.set}, {"Questions", lesson.questions}, {"Created", lesson.created}};
        // Writes Shipped or Text, never both, and a filled `shipped` wins. Lesson() accepts either
        // one being absent.
        if (!lesson.shipped.empty()) {
            entry["Shipped"] = lesson.shipped;
        } else {
            entry["Text"] = lesson.text;
        }
        list.push_back(std::move(entry));
    }
    // The -1 puts everything on one line. With `replace`, bytes that are not valid UTF-8 become
    // the replacement character; the default handler would throw on them.
    return list.dump(-1, ' ', false, json::error_handler_t::replace);
}

std::optional<std::vector<ClassLessonEntry>> ReadClassLessonList(std::string_view text) {
    // The false turns exceptions off: broken text gives a discarded value, which is no array and
    // so returns nullopt below. An empty list "[]" is valid and gives an empty vector.
    const json list = json::parse(text, nullptr, false);
    if (!list.is_array()) {
        return std::nullopt;
    }
    std::vector<ClassLessonEntry> lessons;
    for (const json& entry : list) {
        lessons.push_back(Lesson(entry));
    }
    return lessons;
}

// The paths have no leading slash, so whoever builds the address must supply it. They are string
// literals, valid for the whole run.
const char* CallPath(BackendCall call) {
    switch (call) {
        case BackendCall::login:
            return "Client/LoginWithCustomID";
        case BackendCall::displayName:
            return "Client/UpdateUserTitleDisplayName";
        case BackendCall::statistics:
            return "Client/UpdatePlayerStatistics";
        case BackendCall::leaderboard:
            return "Client/GetLeaderboard";
        case BackendCall::aroundPlayer:
            return "Client/GetLeaderboardAroundPlayer";
        case BackendCall::classJoin:
            return "class/join";
        case BackendCall::classStatus:
            return "class/status";
        case BackendCall::classLeave:
            return "class/leave";
        case BackendCall::classResults:
            return "class/results";
        case BackendCall::classLessons:
            return "class/lessons";
    }
    // Reached only by a value that is none of the enumerators above.
    return "";
}

// Puts each field on a line of its own and the request id last. Message "Refused", field Name with
// "too short" and "taken", and id "r1" give "Refused", "Name: too short, taken" and "RequestId:
// r1" on three lines. A field without messages still gets its "Name:" line.
std::string ReadableReport(
    const std::string& message,
    const std::vector<std::pair<std::string, std::vector<std::string>>>& details,
    const std::string& requestId) {
    std::string report = message;
    for (const auto& [field, messages] : details) {
        report += "\n" + field + ":";
        for (std::size_t i = 0; i < messages.size(); ++i) {
            report += (i == 0 ? " " : ", ") + messages[i];
        }
    }
    if (!requestId.empty()) {
        report += "\nRequestId: " + requestId;
    }
    return report;
}

DecodedReply DecodeReply(BackendCall call, const RawReply& reply) {
    DecodedReply out;
    if (!reply.answered) {
        out.error = NetworkFault(
            reply.timedOut
                ? "The leaderboard service did not answer in time (" + reply.failure + ")"
                : "Cannot reach the leaderboard service (" + reply.failure + ")",
            "");
        // noNetwork wins when both flags are set; with neither, a time-out included, the service
        // counts as not answering.
        out.error->reach = reply.noNetwork ? BackendError::Reach::noNetwork
                           : reply.refused ? BackendError::Reach::refused
                                           : BackendError::Reach::notAnswering;
        return out;
    }
    // Parsed without exceptions: a body that is empty or cut short gives a discarded value, which
    // is no object and goes to StatusOnly().
    const json body = json::parse(reply.body, nullptr, false);
    if (!body.is_object()) {
        out.error = StatusOnly(reply);
        return out;
    }
    auto code = body.find("code");
    auto data = body.find("data");
    // Success is judged by the body alone: an integer code of 200 and a data object. An HTTP
    // status of 200 is not enough.
    const bool success = code != body.end() && code->is_number_integer() &&
                         code->get<int>() == 200 && data != body.end() && data->is_object();
    if (!success) {
        // Tells a refusal from a damaged success: {"code":404} goes to ServiceError(), while
        // {"code":200} without data names no error and becomes a network fault.
        const bool looksLikeError =
            body.contains("error") || body.contains("errorCode") ||
            (code != body.end() && code->is_number_integer() && code->get<int>() != 200);
        out.error = looksLikeError
                        ? ServiceError(body, reply.httpStatus, reply)
                        : NetworkFault("The leaderboard service sent an answer without its data",
                                       reply.requestId);
        return out;
    }
    try {
        DecodeData(call, *data, out);
    } catch (const Unreadable& e) {
        // Drops whatever was decoded before the throw, such as the rows ahead of a bad one or a
        // player id whose ticket is missing, so that an error never comes with half an answer.
        out = DecodedReply{};
        out.error = NetworkFault(
            std::string("The leaderboard service sent an answer the game cannot read (") +
                e.what() + ")",
            reply.requestId);
    }
    return out;
}

}  // namespace zalvoria
