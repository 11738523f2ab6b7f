#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "server/call_router.h"
#include "server/class_store.h"
#include "server/leaderboard.h"
#include "server/rate_limiter.h"

namespace zalvoria {

// A lesson as the teacher's form asks for it.
struct LessonForm {
    // "add", "minus", "multiply" or "divide".
    std::string operation;
    int digits = 1;
    int operands = 2;
    int decimalPlaces = 0;
    int questions = 20;
};

// Makes a lesson's set text (question lines joined by line feeds); throws
// std::invalid_argument with a message for the teacher when the form cannot make one.
using LessonMaker = std::function<std::string(const LessonForm&)>;

struct ClassroomOptions {
    // Cookies carry Secure (the server speaks https).
    bool secureCookies = false;
    std::chrono::seconds sessionLife{12 * 3600};
    // Wrong passwords allowed per teacher's name and per address in each window.
    int passwordTries = 5;
    // Wrong join codes allowed per address in each window.
    int codeTries = 20;
    std::chrono::seconds tryWindow{15 * 60};
    // Without one, only shipped sets can be given as lessons.
    LessonMaker makeLesson;
};

// The classroom's calls beside the game's leaderboard ones:
//
// - `/class/...`: the game's, POST with a JSON body and the player's session ticket in
//   X-Authorization, answered in the leaderboard's envelopes: join (with a class's code),
//   status, leave, results (exactly once per BatchId), lessons.
// - `/teacher`: the teacher's page and its two files; `/teacher/api/...`: the page's calls.
//   A teacher logs in with name and password and is then known by an HttpOnly, SameSite=Strict
//   cookie (Secure over https) holding a random token, stored only as its hash. Every change
//   (a POST other than the login) must also carry the session's CSRF token in X-CSRF-Token.
//   A teacher reaches only their own classes; a player's ticket reaches none of this.
//
// Thread-safe.
class ClassCalls {
public:
    using Clock = std::function<std::chrono::system_clock::time_point()>;

    ClassCalls(ClassStore& store, Leaderboard& leaderboard, CallCounter& playerLimit,
               CallCounter& addressLimit, ClassroomOptions options, Clock clock);

    // Whether `target` is one of these calls' (or the page's).
    static bool Claims(std::string_view target);
    CallAnswer Handle(const CallRequest& request, std::string requestId);

    // Exposed for tests: the text of a CSV cell as written (quoted, a formula made inert).
    static std::string CsvCell(std::string_view text);

private:
    struct Teacher;
    CallAnswer Game(const CallRequest& request, std::string_view path, int64_t now);
    CallAnswer TeacherApi(const CallRequest& request, std::string_view path, int64_t now);
    CallAnswer Login(const CallRequest& request, int64_t now);
    std::optional<TeacherRecord> SessionOf(const CallRequest& request, int64_t now,
                                           std::string* token);
    ClassRecord OwnClass(const TeacherRecord& teacher, int64_t id);
    std::string NewCode();

    ClassStore& store_;
    Leaderboard& leaderboard_;
    CallCounter& playerLimit_;
    CallCounter& addressLimit_;
    ClassroomOptions options_;
    Clock clock_;
    std::string dummyHash_;
};

}  // namespace zalvoria
