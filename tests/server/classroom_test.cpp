// The classroom's calls through real HTTP: teachers' logins and their limits, the CSRF token,
// the cookie, join codes, results applied once, lessons, and what a child's ticket or another
// teacher cannot reach.

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "app/server_lessons.h"
#include "server/class_calls.h"
#include "test_server.h"

namespace zalvoria::testing {
namespace {

// `cookie` and `csrf` stay empty when the login was refused; `reply` is kept either way, so a test
// can look at the status and headers of a refusal.
struct TeacherLogin {
    std::string cookie;
    std::string csrf;
    Reply reply;
};

// Servers started here and the teacher command share `storePath_`, so a teacher added on the
// command line can log in over HTTP, and a second Start carries on with what the first one stored.
// The usual order is Start, AddTeacher, Login, and then Get and Post with the result;
// MakeClassroom runs all but the first.
class ClassroomTest : public BothStores {
protected:
    // A server over a store of this test's own, which `zalvoria-server teacher` reaches too.
    std::unique_ptr<TestServer> Start(ServerOptions options = TestOptions()) {
        // Set on the function's own copy, so tests that pass their own options get working lessons
        // too.
        options.classroom.makeLesson = MakeLessonSet;
        return std::make_unique<TestServer>(options, storePath_);
    }

    std::vector<std::string> StoreFlags() {
        if (GetParam() == StoreKind::Redis) {
            return {"--store", TestRedis::Get()->Url(storePath_.string())};
        }
        return {"--db", storePath_.string()};
    }

    // Runs the server's teacher command; its output (the password line) or "" on failure.
    std::string TeacherCommand(const std::string& action, const std::string& name) {
        // The command goes through the shell, and the single quotes keep a name such as "Ms
        // Rivera" together. A name passed here must therefore hold no single quote itself.
        std::string command =
            std::string(ZALVORIA_SERVER_BINARY) + " teacher " + action + " '" + name + "'";
        for (const std::string& flag : StoreFlags()) {
            command += " '" + flag + "'";
        }
        FILE* pipe = popen(command.c_str(), "r");
        std::string output;
        char chunk[256];
        while (pipe && fgets(chunk, sizeof chunk, pipe)) {
            output += chunk;
        }
        // pclose waits for the command and gives its exit status. Output printed before a failure
        // is dropped, so callers see either a full success or "".
        int status = pipe ? pclose(pipe) : -1;
        return status == 0 ? output : "";
    }

    // Returns the 16 characters after the 10 of "password: ". A gtest ASSERT cannot be used in a
    // function that returns a value, so a failure is recorded and "" goes back to a test that
    // keeps running.
    std::string AddTeacher(const std::string& name) {
        std::string output = TeacherCommand("add", name);
        size_t at = output.find("password: ");
        EXPECT_NE(at, std::string::npos) << output;
        return at == std::string::npos ? "" : output.substr(at + 10, 16);
    }

    // `more` carries extra request headers, which is how tests pretend to come from another
    // address or over https through a proxy.
    static TeacherLogin Login(const TestServer& server, const std::string& name,
                              const std::string& password, const HeaderList& more = {}) {
        TeacherLogin login;
        login.reply = server.Raw("/teacher/api/login",
                                 json{{"Name", name}, {"Password", password}}.dump(), more);
        std::string setCookie = login.reply.header("Set-Cookie");
        // A refused login has no token to read, and at() would throw on the missing key, so cookie
        // and token are taken only on success.
        if (login.reply.code() == 200) {
            login.cookie = setCookie.substr(0, setCookie.find(';'));
            login.csrf = login.reply.data().at("Csrf");
        }
        return login;
    }

    // Reading needs the cookie alone, so no token is sent; a call that changes something goes
    // through Post, which adds it.
    static Reply Get(const TestServer& server, const TeacherLogin& teacher,
                     const std::string& path) {
        return server.Raw("/teacher/api/" + path, "", {{"Cookie", teacher.cookie}},
                          "application/json", "GET");
    }

    static Reply Post(const TestServer& server, const TeacherLogin& teacher,
                      const std::string& path, const json& body) {
        return server.Raw("/teacher/api/" + path, body.dump(),
                          {{"Cookie", teacher.cookie}, {"X-CSRF-Token", teacher.csrf}});
    }

    static Reply Game(const TestServer& server, const Session& child, const std::string& call,
                      const json& body) {
        return server.Raw("/class/" + call, body.dump(), {{"X-Authorization", child.ticket}});
    }

    // A teacher with a class, and a child who joined it.
    struct Classroom {
        TeacherLogin teacher;
        std::string password;
        int64_t classId = 0;
        std::string code;
        Session child;
    };
    Classroom MakeClassroom(const TestServer& server, const std::string& teacherName,
                            const std::string& childName = "Ana") {
        Classroom room;
        room.password = AddTeacher(teacherName);
        room.teacher = Login(server, teacherName, room.password);
        Reply made = Post(server, room.teacher, "classes", {{"Name", "4B"}});
        EXPECT_EQ(made.code(), 200) << made.body.dump();
        room.classId = made.data().at("Id");
        room.code = made.data().at("Code");
        // The install id is built from both names, so two classrooms on one server get two
        // different players.
        room.child = server.Login("install-" + teacherName + childName);
        Reply joined = Game(server, room.child, "join", {{"Code", room.code}, {"Name", childName}});
        EXPECT_EQ(joined.code(), 200) << joined.body.dump();
        return room;
    }

    // Must stay declared before `storePath_`, whose initialiser uses it: members are initialised
    // in the order of their declaration.
    TempFolder folder_;
    std::filesystem::path storePath_ = folder_.path() / "classroom.sqlite";
};

TEST_P(ClassroomTest, TheLoginCookieIsHttpOnlyStrictAndSecureOnlyOverHttps) {
    ServerOptions options = TestOptions();
    // The test's requests arrive from this address, so the server believes the X-Forwarded headers
    // they carry.
    options.trustedProxy = "127.0.0.1";
    auto server = Start(options);
    std::string password = AddTeacher("Ms Rivera");
    ASSERT_EQ(password.size(), 16u);

    struct Case {
        const char* what;
        HeaderList headers;
        bool secure;
    } cases[] = {
        {"plain http", {}, false},
        {"https at the proxy",
         {{"X-Forwarded-For", "10.1.2.3"}, {"X-Forwarded-Proto", "https"}},
         true},
    };
    for (const Case& c : cases) {
        TeacherLogin login = Login(*server, "Ms Rivera", password, c.headers);
        ASSERT_EQ(login.reply.code(), 200) << c.what << login.reply.body.dump();
        std::string cookie = login.reply.header("Set-Cookie");
        EXPECT_NE(cookie.find("; HttpOnly"), std::string::npos) << c.what << cookie;
        EXPECT_NE(cookie.find("; SameSite=Strict"), std::string::npos) << c.what << cookie;
        EXPECT_NE(cookie.find("; Path=/teacher"), std::string::npos) << c.what << cookie;
        // Compared in both directions: Secure must be there behind https and must be missing over
        // plain http, where a browser would otherwise not send the cookie back.
        EXPECT_EQ(cookie.find("; Secure") != std::string::npos, c.secure) << c.what << cookie;
        // The page's calls are not for other origins.
        EXPECT_EQ(login.reply.header("Access-Control-Allow-Origin"), "") << c.what;
        EXPECT_EQ(Get(*server, login, "session").code(), 200) << c.what;
    }
}

TEST_P(ClassroomTest, WrongPasswordsAreLimitedPerTeacherAndPerAddress) {
    ServerOptions options = TestOptions();
    options.trustedProxy = "127.0.0.1";
    auto server = Start(options);
    std::string rivera = AddTeacher("Ms Rivera");
    std::string okafor = AddTeacher("Mr Okafor");
    auto from = [](const char* address) { return HeaderList{{"X-Forwarded-For", address}}; };

    // Five wrong passwords for one teacher, each from another address: the sixth try is held
    // back, even with the right password, until the window has passed.
    for (int i = 0; i < 5; ++i) {
        // A new address for each try leaves every address with a single failure, so only the count
        // kept for the teacher can reach five.
        std::string address = "10.0.0." + std::to_string(i + 1);
        EXPECT_EQ(Login(*server, "Ms Rivera", "wrong-" + std::to_string(i), from(address.c_str()))
                      .reply.http,
                  401);
    }
    // This address has no failure of its own yet, which leaves the teacher's count as the one
    // reason for the 429.
    Reply held = Login(*server, "Ms Rivera", rivera, from("10.0.0.9")).reply;
    EXPECT_EQ(held.http, 429);
    EXPECT_GT(std::stoi(held.header("Retry-After")), 0);
    // Another teacher is not held back by it.
    EXPECT_EQ(Login(*server, "Mr Okafor", okafor, from("10.0.0.9")).reply.code(), 200);

    // Five wrong passwords from one address, for names known and unknown: that address is held
    // back for every teacher, other addresses are not.
    for (const char* name : {"Mr Okafor", "Nobody", "Mr Okafor", "Someone", "Mr Okafor"}) {
        EXPECT_EQ(Login(*server, name, "guess", from("10.9.9.9")).reply.http, 401);
    }
    EXPECT_EQ(Login(*server, "Mr Okafor", okafor, from("10.9.9.9")).reply.http, 429);
    // The right password from a neighbouring address still works, which shows that it was the
    // address and not the teacher that was held back.
    EXPECT_EQ(Login(*server, "Mr Okafor", okafor, from("10.9.9.8")).reply.code(), 200);

    // 901 seconds on the test server's own clock, one more than 15 minutes, so both counts run out
    // without any real waiting.
    server->clock.seconds += 15 * 60 + 1;
    EXPECT_EQ(Login(*server, "Ms Rivera", rivera, from("10.0.0.9")).reply.code(), 200);
    EXPECT_EQ(Login(*server, "Mr Okafor", okafor, from("10.9.9.9")).reply.code(), 200);
}

TEST_P(ClassroomTest, ATeacherReplacesTheHandedOutPasswordAndEveryLoginEnds) {
    auto server = Start();
    std::string handed = AddTeacher("Ms Rivera");
    TeacherLogin first = Login(*server, "Ms Rivera", handed);
    // A second login of the same teacher, to see that the change of password ends the other
    // sessions as well as the one that asked for it.
    TeacherLogin second = Login(*server, "Ms Rivera", handed);
    // A wrong current password is a bad request here, not a 401: the session itself is valid and
    // must stay so, because the same login makes the accepted change further down.
    EXPECT_EQ(Post(*server, first, "password",
                   {{"Password", "not it at all"}, {"NewPassword", "a long new password"}})
                  .http,
              400);
    EXPECT_EQ(
        Post(*server, first, "password", {{"Password", handed}, {"NewPassword", "short"}}).http,
        400);
    ASSERT_EQ(Post(*server, first, "password",
                   {{"Password", handed}, {"NewPassword", "a long new password"}})
                  .code(),
              200);
    EXPECT_EQ(Get(*server, first, "classes").http, 401);
    EXPECT_EQ(Get(*server, second, "classes").http, 401);
    EXPECT_EQ(Login(*server, "Ms Rivera", handed).reply.http, 401);
    EXPECT_EQ(Login(*server, "Ms Rivera", "a long new password").reply.code(), 200);
    // reset-password hands out another, and the teacher's own stops working.
    std::string output = TeacherCommand("reset-password", "Ms Rivera");
    ASSERT_NE(output.find("password: "), std::string::npos) << output;
    // The new password is cut out as in AddTeacher: 10 characters of label, then 16 of password.
    std::string reset = output.substr(output.find("password: ") + 10, 16);
    EXPECT_EQ(Login(*server, "Ms Rivera", "a long new password").reply.http, 401);
    EXPECT_EQ(Login(*server, "Ms Rivera", reset).reply.code(), 200);
}

TEST_P(ClassroomTest, EveryChangeWantsTheSessionsCsrfToken) {
    auto server = Start();
    Classroom room = MakeClassroom(*server, "Ms Rivera");
    TeacherLogin other = Login(*server, "Mr Okafor", AddTeacher("Mr Okafor"));
    std::string player = room.child.playFabId;

    // Every body is valid, so the missing or wrong token is the only reason for a refusal. The
    // order matters for the second pass, which sends them for real: "logout" has to stay last,
    // since it ends the session the others need.
    struct Call {
        const char* path;
        json body;
    } calls[] = {
        {"classes", {{"Name", "5C"}}},
        {"class/code", {{"Class", room.classId}}},
        {"lessons", {{"Class", room.classId}, {"Title", "Sums"}, {"Shipped", "add/easy-set1"}}},
        {"class/remove-child", {{"Class", room.classId}, {"Player", player}}},
        {"logout", json::object()},
    };
    struct Token {
        const char* what;
        // std::nullopt sends no header at all, while "" sends the header with an empty value.
        std::optional<std::string> value;
    } tokens[] = {
        {"none", std::nullopt},
        {"empty", ""},
        {"forged", std::string(64, 'A')},
        {"another teacher's", other.csrf},
        {"one character off",
         room.teacher.csrf.substr(0, 63) + (room.teacher.csrf.back() == '0' ? "1" : "0")},
    };
    for (const Call& call : calls) {
        for (const Token& token : tokens) {
            HeaderList headers = {{"Cookie", room.teacher.cookie}};
            if (token.value) {
                headers.emplace_back("X-CSRF-Token", *token.value);
            }
            Reply refused =
                server->Raw(std::string("/teacher/api/") + call.path, call.body.dump(), headers);
            EXPECT_EQ(refused.http, 403) << call.path << " with " << token.what << " token";
        }
    }
    // Nothing of it happened; with the token each call goes through.
    Reply page =
        Get(*server, room.teacher, std::string("class?id=") + std::to_string(room.classId));
    // An unchanged code and a child still in the class show that the refused calls were stopped
    // before they did their work, not just answered with an error.
    EXPECT_EQ(page.data().at("Class").at("Code"), room.code);
    EXPECT_EQ(page.data().at("Children").size(), 1u);
    for (const Call& call : calls) {
        EXPECT_EQ(Post(*server, room.teacher, call.path, call.body).code(), 200) << call.path;
    }
    // Logged out: the cookie opens nothing any more.
    EXPECT_EQ(Get(*server, room.teacher, "classes").http, 401);
}

TEST_P(ClassroomTest, AChildsTicketReachesNoTeacherCall) {
    auto server = Start();
    Classroom room = MakeClassroom(*server, "Ms Rivera");
    std::string id = std::to_string(room.classId);
    struct Call {
        const char* method;
        std::string path;
        json body;
    } calls[] = {
        {"GET", "session", {}},
        {"GET", "classes", {}},
        {"GET", "class?id=" + id, {}},
        {"GET", "class/child?id=" + id + "&player=" + room.child.playFabId, {}},
        {"GET", "class/csv?id=" + id, {}},
        {"POST", "classes", {{"Name", "Mine now"}}},
        {"POST", "class/code", {{"Class", room.classId}}},
        {"POST", "class/remove", {{"Class", room.classId}}},
        {"POST", "class/remove-child", {{"Class", room.classId}, {"Player", room.child.playFabId}}},
        {"POST",
         "lessons",
         {{"Class", room.classId}, {"Title", "x"}, {"Shipped", "add/easy-set1"}}},
        {"POST", "logout", json::object()},
    };
    // The ticket is tried as the game sends it, in place of the teacher's cookie, and as a bearer
    // token. The cookie try adds the teacher's real CSRF token, so the ticket is the only thing
    // wrong with it.
    std::vector<HeaderList> ways = {
        {{"X-Authorization", room.child.ticket}},
        {{"Cookie", "zalvoria_teacher=" + room.child.ticket}, {"X-CSRF-Token", room.teacher.csrf}},
        {{"Authorization", "Bearer " + room.child.ticket}},
    };
    for (const Call& call : calls) {
        for (const HeaderList& headers : ways) {
            Reply refused = server->Raw("/teacher/api/" + call.path,
                                        call.method == std::string("GET") ? "" : call.body.dump(),
                                        headers, "application/json", call.method);
            EXPECT_EQ(refused.http, 401)
                << call.method << " " << call.path << " with " << headers.front().first;
        }
    }
    Reply page = Get(*server, room.teacher, "class?id=" + id);
    EXPECT_EQ(page.data().at("Children").size(), 1u);
}

TEST_P(ClassroomTest, ATeacherReachesOnlyTheirOwnClasses) {
    auto server = Start();
    Classroom rivera = MakeClassroom(*server, "Ms Rivera");
    // The second child is called Ben, so "Ana" can only come from the first teacher's class when
    // the refusals are searched for it.
    Classroom okafor = MakeClassroom(*server, "Mr Okafor", "Ben");
    std::string id = std::to_string(rivera.classId);
    EXPECT_EQ(Get(*server, okafor.teacher, "classes").data().at("Classes").size(), 1u);
    struct Call {
        const char* method;
        std::string path;
        json body;
    } calls[] = {
        {"GET", "class?id=" + id, {}},
        {"GET", "class/child?id=" + id + "&player=" + rivera.child.playFabId, {}},
        {"GET", "class/csv?id=" + id, {}},
        {"POST", "class/code", {{"Class", rivera.classId}}},
        {"POST", "class/remove", {{"Class", rivera.classId}}},
        {"POST",
         "class/remove-child",
         {{"Class", rivera.classId}, {"Player", rivera.child.playFabId}}},
        {"POST",
         "lessons",
         {{"Class", rivera.classId}, {"Title", "x"}, {"Shipped", "add/easy-set1"}}},
    };
    for (const Call& call : calls) {
        // Both helpers send the other teacher's own valid cookie, and Post the matching token, so
        // whose class it is remains the only reason to refuse.
        Reply refused = call.method == std::string("GET")
                            ? Get(*server, okafor.teacher, call.path)
                            : Post(*server, okafor.teacher, call.path, call.body);
        // 404 and not 403: the answer does not confirm that a class with this id exists.
        EXPECT_EQ(refused.http, 404) << call.method << " " << call.path;
        EXPECT_EQ(refused.body.dump().find("Ana"), std::string::npos) << call.path;
    }
    Reply page = Get(*server, rivera.teacher, "class?id=" + id);
    EXPECT_EQ(page.data().at("Class").at("Code"), rivera.code);
    EXPECT_EQ(page.data().at("Children").size(), 1u);
    EXPECT_TRUE(page.data().at("Lessons").empty());
}

TEST_P(ClassroomTest, ARenewedCodeEndsTheOldOneAtOnce) {
    auto server = Start();
    Classroom room = MakeClassroom(*server, "Ms Rivera");
    EXPECT_EQ(room.code.size(), 6u);
    EXPECT_EQ(room.code.find_first_of("01OIL"), std::string::npos) << room.code;
    Reply renewed = Post(*server, room.teacher, "class/code", {{"Class", room.classId}});
    ASSERT_EQ(renewed.code(), 200);
    std::string code = renewed.data().at("Code");
    ASSERT_NE(code, room.code);

    Session stranger = server->Login("someone who copied the code");
    Reply stolen = Game(*server, stranger, "join", {{"Code", room.code}, {"Name", "Eve"}});
    EXPECT_EQ(stolen.http, 400);
    EXPECT_EQ(stolen.error(), "InvalidParams");
    // Typed in small letters, with a blank: the new code works.
    std::string typed = code.substr(0, 3) + " " + code.substr(3);
    for (char& c : typed) {
        // std::tolower is undefined for a negative char, hence the cast to unsigned char first.
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
    EXPECT_EQ(Game(*server, stranger, "join", {{"Code", typed}, {"Name", "Eve"}}).code(), 200);
    EXPECT_EQ(Game(*server, stranger, "status", json::object()).data().at("Class").at("Name"),
              "4B");
}

TEST_P(ClassroomTest, GuessingJoinCodesIsHeldBack) {
    auto server = Start();
    Classroom room = MakeClassroom(*server, "Ms Rivera");
    Session guesser = server->Login("guesser");
    for (int i = 0; i < 20; ++i) {
        EXPECT_EQ(Game(*server, guesser, "join", {{"Code", "ZZZZZZ"}, {"Name", "Guess"}}).http,
                  400);
    }
    // The code is the right one this time and is still refused, so after 20 misses a guesser
    // cannot learn whether a try would have hit.
    EXPECT_EQ(Game(*server, guesser, "join", {{"Code", room.code}, {"Name", "Guess"}}).http, 429);
}

TEST_P(ClassroomTest, ResultsAreAppliedOnceAndSurviveARestart) {
    json batch = {{"BatchId", "7f3a-0001"},
                  {"Experience", 30},
                  {"HighScore", 12},
                  {"Sets",
                   {{{"Set", "add/easy-set1"},
                     {"Solved", 3},
                     {"QuestionIndex", 3},
                     {"LastActive", 1'700'000'000}}}},
                  {"Questions",
                   {{{"Set", "add/easy-set1"}, {"Line", "3 + 2 = 5"}, {"WrongTries", 2}},
                    {{"Set", "add/easy-set1"}, {"Line", "5 + 2 = 7"}, {"Help", true}},
                    {{"Set", "add/easy-set1"}, {"Line", "5 + 3 = 8"}, {"Steps", true}}}}};
    // Lives outside the block because the child's ticket, the class id and the password are all
    // used again with the second server.
    Classroom room;
    {
        auto server = Start();
        room = MakeClassroom(*server, "Ms Rivera");
        EXPECT_EQ(Game(*server, room.child, "results", batch).data().at("Applied"), true);
        EXPECT_EQ(Game(*server, room.child, "results", batch).data().at("Applied"), false);
    }
    // The first server was destroyed with the block above, so this one knows only what the store
    // kept.
    auto server = Start();
    // Sent again after the restart (its answer was lost): still not counted twice.
    Reply again = Game(*server, room.child, "results", batch);
    ASSERT_EQ(again.code(), 200) << again.body.dump();
    EXPECT_EQ(again.data().at("Applied"), false);
    TeacherLogin teacher = Login(*server, "Ms Rivera", room.password);
    Reply page = Get(*server, teacher, "class?id=" + std::to_string(room.classId));
    ASSERT_EQ(page.code(), 200) << page.body.dump();
    const json& child = page.data().at("Children").at(0);
    EXPECT_EQ(child.at("Experience"), 30);
    EXPECT_EQ(child.at("HighScore"), 12);
    // The results of a set are added up under the part of its name before the slash:
    // "add/easy-set1" counts for "add".
    EXPECT_EQ(child.at("Operations").at("add").at("Solved"), 3);
    const json& hard = page.data().at("Hard");
    // One entry for each line sent, the one with wrong tries ahead of the one that only needed
    // help. HelpShare is a share of the children who met the line, here one of one.
    ASSERT_EQ(hard.size(), 3u);
    EXPECT_EQ(hard.at(0).at("Line"), "3 + 2 = 5");
    EXPECT_EQ(hard.at(0).at("WrongTries"), 2);
    EXPECT_EQ(hard.at(1).at("HelpShare"), 1.0);

    // Leaving takes the child's data out of the class.
    EXPECT_EQ(Game(*server, room.child, "leave", json::object()).code(), 200);
    // The batch id was accepted before, yet the answer is NotInClass and not "already applied": a
    // child outside a class gets no further, whatever the id.
    EXPECT_EQ(Game(*server, room.child, "results", batch).error(), "NotInClass");
    page = Get(*server, teacher, "class?id=" + std::to_string(room.classId));
    EXPECT_TRUE(page.data().at("Children").empty());
    EXPECT_TRUE(page.data().at("Hard").empty());
}

TEST_P(ClassroomTest, ABatchMayCarryItsIdAsTheOutboxsUpdateId) {
    auto server = Start();
    Classroom room = MakeClassroom(*server, "Ms Rivera");
    // Has no BatchId of its own, so the id in the X-Zalvoria-Update-Id header is the only one the
    // server can go by.
    json batch = {
        {"Experience", 5},
        {"Questions", {{{"Set", "add/easy-set1"}, {"Line", "2 + 2 = 4"}, {"WrongTries", 1}}}}};
    HeaderList headers = {{"X-Authorization", room.child.ticket},
                          {"X-Zalvoria-Update-Id", "3f2a9c10-0007"}};
    EXPECT_EQ(server->Raw("/class/results", batch.dump(), headers).data().at("Applied"), true);
    EXPECT_EQ(server->Raw("/class/results", batch.dump(), headers).data().at("Applied"), false);
    // Without any id the batch is refused, so it cannot be counted twice.
    Reply bare = Game(*server, room.child, "results", batch);
    EXPECT_EQ(bare.http, 400);
    Reply page = Get(*server, room.teacher, "class?id=" + std::to_string(room.classId));
    // Three sends and one wrong try counted: the first was applied, the second recognised by its
    // id and the third refused.
    EXPECT_EQ(page.data().at("Hard").at(0).at("WrongTries"), 1);
}

TEST_P(ClassroomTest, RemovingAChildTakesTheirResultsAndBoardRows) {
    auto server = Start();
    Classroom room = MakeClassroom(*server, "Ms Rivera");
    Session ben = server->Login("install-ben");
    ASSERT_EQ(Game(*server, ben, "join", {{"Code", room.code}, {"Name", "Ben"}}).code(), 200);
    // Both children use batch id "1". Ids belong to a child, so the second batch is no repeat of
    // the first, and Ben's line still counts once Ana is gone.
    for (const Session* child : {&room.child, &ben}) {
        ASSERT_EQ(Game(*server, *child, "results",
                       {{"BatchId", "1"},
                        {"Experience", 10},
                        {"Questions",
                         {{{"Set", "add/easy-set1"}, {"Line", "1 + 1 = 2"}, {"WrongTries", 1}}}}})
                      .code(),
                  200);
    }
    ASSERT_EQ(Post(*server, room.teacher, "class/remove-child",
                   {{"Class", room.classId}, {"Player", room.child.playFabId}})
                  .code(),
              200);
    Reply page = Get(*server, room.teacher, "class?id=" + std::to_string(room.classId));
    ASSERT_EQ(page.data().at("Children").size(), 1u);
    EXPECT_EQ(page.data().at("Children").at(0).at("Name"), "Ben");
    EXPECT_EQ(page.data().at("Board").at("TopScorers").size(), 1u);
    EXPECT_EQ(page.data().at("Hard").at(0).at("Children"), 1);
    // Searches the whole answer, so the name may not linger in the board or in any other part of
    // the page.
    EXPECT_EQ(page.body.dump().find("Ana"), std::string::npos);
    EXPECT_EQ(Game(*server, room.child, "status", json::object()).data().at("Class"), nullptr);
}

TEST_P(ClassroomTest, TheCsvKeepsFormulasAsTextAndHoldsTheLessons) {
    auto server = Start();
    // A cell that starts with =, +, - or @ could be run as a formula by a spreadsheet. Such a cell
    // gets a leading apostrophe, and quotes inside it are doubled: =HYPERLINK("x") becomes
    // "'=HYPERLINK(""x"")".
    Classroom room = MakeClassroom(*server, "Ms Rivera", "=HYPERLINK(\"x\")");
    for (const char* name : {"+cmd|' /C calc'!A0", "-2+3", "@SUM(A1)"}) {
        Session child = server->Login(std::string("install ") + name);
        ASSERT_EQ(Game(*server, child, "join", {{"Code", room.code}, {"Name", name}}).code(), 200)
            << name;
    }
    ASSERT_EQ(Post(*server, room.teacher, "lessons",
                   {{"Class", room.classId}, {"Title", "=1+1"}, {"Shipped", "minus/easy-set2"}})
                  .code(),
              200);
    Reply csv = Get(*server, room.teacher, "class/csv?id=" + std::to_string(room.classId));
    ASSERT_EQ(csv.http, 200);
    EXPECT_EQ(csv.header("Content-Type"), "text/csv; charset=utf-8");
    const std::string& text = csv.raw.body;
    for (const char* cell : {"\"'=HYPERLINK(\"\"x\"\")\"", "\"'+cmd|' /C calc'!A0\"", "\"'-2+3\"",
                             "\"'@SUM(A1)\"", "\"'=1+1\",\"lesson/1\",\"minus\""}) {
        EXPECT_NE(text.find(cell), std::string::npos) << cell << "\n" << text;
    }
    struct Case {
        const char* text;
        const char* cell;
    } cells[] = {{"Ana", "\"Ana\""},
                 {"=A1", "\"'=A1\""},
                 {"+1", "\"'+1\""},
                 {"-1", "\"'-1\""},
                 {"@x", "\"'@x\""},
                 {"a=b", "\"a=b\""},
                 {"say \"hi\"", "\"say \"\"hi\"\"\""},
                 {"", "\"\""}};
    for (const Case& c : cells) {
        EXPECT_EQ(ClassCalls::CsvCell(c.text), c.cell) << c.text;
    }
}

TEST_P(ClassroomTest, ANameWithMarkupTravelsAsText) {
    // Beside a web build that holds a file of the page's name: the page stays the server's.
    ServerOptions options = TestOptions();
    // The file is called "teacher", the same as the page's path, so serving the web folder first
    // would hide the teacher's page.
    std::filesystem::create_directories(folder_.path() / "web");
    std::ofstream(folder_.path() / "web" / "teacher") << "not the teacher's page";
    options.webFolder = (folder_.path() / "web").string();
    auto server = Start(options);
    const std::string name = "<script>alert(1)</script>";
    Classroom room = MakeClassroom(*server, "Ms Rivera", name);
    Reply page = Get(*server, room.teacher, "class?id=" + std::to_string(room.classId));
    EXPECT_EQ(page.header("Content-Type"), "application/json; charset=utf-8");
    EXPECT_EQ(page.header("X-Content-Type-Options"), "nosniff");
    // The name comes back character for character, not escaped. Showing it as text is left to the
    // page, and the content type with nosniff keeps a browser from reading the answer as HTML.
    EXPECT_EQ(page.data().at("Children").at(0).at("Name"), name);
    // The page itself runs no inline script, and its policy forbids one.
    Reply html = server->Raw("/teacher", "", {}, "", "GET");
    EXPECT_EQ(html.http, 200);
    EXPECT_NE(html.header("Content-Security-Policy").find("script-src 'self'"), std::string::npos);
    EXPECT_EQ(html.header("Content-Security-Policy").find("unsafe-inline"), std::string::npos);
    EXPECT_EQ(html.raw.body.find("<script>"), std::string::npos);
    // Without 'unsafe-inline' the policy would block style attributes as well as inline scripts,
    // so the page must have neither.
    EXPECT_EQ(html.raw.body.find("style="), std::string::npos);
    EXPECT_NE(html.raw.body.find("/teacher/teacher.js"), std::string::npos);
    Reply script = server->Raw("/teacher/teacher.js", "", {}, "", "GET");
    EXPECT_EQ(script.header("Content-Type"), "text/javascript; charset=utf-8");
    // With no innerHTML in the script, a child's name cannot be turned into markup by that route.
    EXPECT_EQ(script.raw.body.find("innerHTML"), std::string::npos);
}

TEST_P(ClassroomTest, LessonsAreMadeCheckedAndFetchedByTheClass) {
    auto server = Start();
    Classroom room = MakeClassroom(*server, "Ms Rivera");
    // `made` tells whether the server should accept the form. The refused ones each ask for one
    // thing too much: three operands in a division, an operation outside the four, and nine
    // digits.
    struct Form {
        const char* operation;
        int digits;
        int operands;
        int decimals;
        int questions;
        bool made;
    } forms[] = {
        {"add", 2, 2, 0, 12, true},      {"minus", 2, 2, 0, 12, true},
        {"multiply", 1, 2, 0, 12, true}, {"divide", 2, 2, 0, 12, true},
        {"add", 1, 3, 1, 12, true},      {"divide", 2, 3, 0, 12, false},
        {"power", 1, 2, 0, 12, false},   {"add", 9, 2, 0, 12, false},
    };
    size_t made = 0;
    for (const Form& form : forms) {
        Reply reply = Post(*server, room.teacher, "lessons",
                           {{"Class", room.classId},
                            {"Title", std::string("Lesson ") + form.operation},
                            {"Operation", form.operation},
                            {"Digits", form.digits},
                            {"Operands", form.operands},
                            {"DecimalPlaces", form.decimals},
                            {"Questions", form.questions}});
        EXPECT_EQ(reply.code() == 200, form.made) << form.operation << reply.body.dump();
        // Counted from the answers and compared with the child's list below, so a refused form
        // that still left a lesson behind would be noticed.
        made += reply.code() == 200 ? 1 : 0;
    }
    Reply lessons = Game(*server, room.child, "lessons", json::object());
    ASSERT_EQ(lessons.code(), 200);
    ASSERT_EQ(lessons.data().at("Lessons").size(), made);
    for (const json& lesson : lessons.data().at("Lessons")) {
        std::string text = lesson.at("Text");
        // The text holds one question to a line with no newline after the last, so 12 questions
        // have 11 newlines.
        EXPECT_EQ(std::count(text.begin(), text.end(), '\n') + 1,
                  lesson.at("Questions").get<int>());
        EXPECT_EQ(lesson.at("Questions"), 12);
        EXPECT_EQ(lesson.at("Set"), "lesson/" + std::to_string(lesson.at("Id").get<int>()));
    }
    // Another class's child sees none of them.
    Classroom other = MakeClassroom(*server, "Mr Okafor", "Ben");
    // The second class has no lessons of its own, so anything in this list would have leaked from
    // the first.
    EXPECT_TRUE(Game(*server, other.child, "lessons", json::object()).data().at("Lessons").empty());
}

// Runs every test above once for each kind of store; a fixture with a parameter has no tests to
// run until it is given its values.
ZALVORIA_BOTH_STORES(ClassroomTest);

}  // namespace
}  // namespace zalvoria::testing
