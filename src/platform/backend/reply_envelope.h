#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/backend/backend_client.h"

namespace zalvoria {

// Reading the leaderboard service's answers: the envelope around every reply, the readable
// error report, and the few fields each call's answer carries. Pure functions, so the worker
// thread of the HTTP client can run them and the tests can feed them any bytes.
//
// Rules:
// - Success is decided from the body alone: `code` 200 and a `data` object. The HTTP status
//   counts only when the body is no JSON object (a proxy's page, a cut-off reply).
// - A reply the game cannot read (no JSON, a success without `data`, a field missing or of the
//   wrong type) is a network fault: it may be a proxy in the way, so it is worth trying again.

enum class BackendCall {
    login,
    displayName,
    statistics,
    leaderboard,
    aroundPlayer,
    classJoin,
    classStatus,
    classLeave,
    classResults,
    classLessons,
};

// The call's path below the base URL: "Client/LoginWithCustomID", ..., "class/join".
const char* CallPath(BackendCall call);

// What the wire gave for one call.
struct RawReply {
    // False when no answer came at all (refused, timed out, cut off); `failure` says why.
    bool answered = false;
    bool timedOut = false;
    bool refused = false;    // nothing listens at the address
    bool noNetwork = false;  // the name did not resolve, or no route to the address
    std::string failure;
    int httpStatus = 0;
    std::string body;
    std::string requestId;     // the X-RequestId header, when the answer had one
    int retryAfterHeader = 0;  // the Retry-After header in seconds, 0 when none
};

// A call's answer, taken apart. Exactly one of `error` and the fields of the call is filled.
struct DecodedReply {
    std::optional<BackendError> error;
    LoginResult login;
    std::string sessionTicket;
    std::string displayName;  // the name the service now holds (display-name update)
    std::vector<LeaderboardEntry> entries;
    // The class's name (a join, or the status of a player in a class); none for a player in no
    // class.
    std::optional<std::string> className;
    bool applied = false;  // a class results batch applied now, not before
    std::vector<ClassLessonEntry> lessons;
};

DecodedReply DecodeReply(BackendCall call, const RawReply& reply);

// A list of lessons as JSON text, in the fields the server lists them with, and read back as
// the lessons call reads them (each lesson on its own). Reading gives nullopt for text that is
// no JSON list.
std::string ClassLessonListText(const std::vector<ClassLessonEntry>& lessons);
std::optional<std::vector<ClassLessonEntry>> ReadClassLessonList(std::string_view text);

// The readable report of an error envelope given as JSON text: `errorMessage`, then one line
// per field of `errorDetails` ("Field: msg1, msg2"), then "RequestId: <id>" when known. Lines
// are joined with "\n".
std::string ReadableReport(
    const std::string& message,
    const std::vector<std::pair<std::string, std::vector<std::string>>>& details,
    const std::string& requestId);

}  // namespace zalvoria
