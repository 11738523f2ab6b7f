/*
 * Feeds hand-built raw HTTP replies to DecodeReply and checks what comes out: an error with its
 * kind, wait and report text, or the fields that belong to the call asked for. Answer() makes a
 * reply that arrived; two connection failures are filled in by hand. The larger tests are tables
 * whose rows pair an input with its expected outcome, run in a loop under SCOPED_TRACE so that a
 * failure names its row. Nothing here opens a connection or shares state between tests.
 */
#include "platform/backend/reply_envelope.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace zalvoria {
namespace {

using Kind = BackendError::Kind;

// Sets `answered`, which the failed replies below leave at its default. An empty `requestId` and a
// `retryAfter` of 0 stand for a reply without them; a row that passes no id expects no RequestId
// line in its report.
RawReply Answer(int http, std::string body, std::string requestId = "", int retryAfter = 0) {
    RawReply r;
    r.answered = true;
    r.httpStatus = http;
    r.body = std::move(body);
    r.requestId = std::move(requestId);
    r.retryAfterHeader = retryAfter;
    return r;
}

// The kind follows from several fields together. HTTP 400 is final for bad input, yet the same
// status with errorCode 1326 asks for a new login, and HTTP 200 is a server failure once the
// body's own code is 500. When the body is a web page the HTTP status decides: 502 gives server,
// 404 final and 200 network.
TEST(ReplyEnvelope, FailuresAreSortedByWhatTheClientShouldDoNext) {
    struct Case {
        const char* what;
        RawReply reply;
        Kind kind;
        // Seconds to wait, 0 where the reply asks for none. The body's count goes before the
        // header's: 12 in the body and 30 in the header give 12.
        int retryAfter;
        // The exact text expected, or "" where the wording is left open; the report must then
        // still not be empty.
        const char* report;
    };
    // No connection, so no status or body: `failure` carries the transport's own words, and
    // `timedOut` goes with the wording that the service did not answer in time. Both still end as
    // network.
    RawReply refused;
    refused.failure = "Connection refused";
    RawReply slow;
    slow.timedOut = true;
    slow.failure = "Operation timed out after 300 milliseconds";
    // A report is built in a fixed order: the message, one line per field of errorDetails with its
    // texts joined by ", ", then the RequestId. The wait of 4294967297 is 2^32 + 1; cut to 32 bits
    // it would pass for a believable 1 second, so its row fails if the number is narrowed before
    // its range is checked.
    const Case cases[] = {
        {"refused", refused, Kind::network, 0,
         "Cannot reach the leaderboard service (Connection refused)"},
        {"timed out", slow, Kind::network, 0,
         "The leaderboard service did not answer in time (Operation timed out after 300 "
         "milliseconds)"},
        {"invalid params with details",
         Answer(400,
                R"({"code":400,"status":"BadRequest","error":"InvalidParams","errorCode":1000,)"
                R"("errorMessage":"Invalid input parameters","errorDetails":{"DisplayName":)"
                R"(["too long","bad"],"Other":["x"]}})",
                "req-7"),
         Kind::final, 0,
         "Invalid input parameters\nDisplayName: too long, bad\nOther: x\nRequestId: req-7"},
        {"name taken",
         Answer(400, R"({"code":400,"error":"NameNotAvailable","errorCode":1058,)"
                     R"("errorMessage":"Name not available"})"),
         Kind::final, 0, "Name not available"},
        {"expired ticket",
         Answer(401,
                R"({"code":401,"error":"NotAuthenticated","errorCode":1074,"errorMessage":)"
                R"("This API method does not allow anonymous callers."})",
                "r1"),
         Kind::loginAgain, 0, "This API method does not allow anonymous callers.\nRequestId: r1"},
        {"hosted session expired", Answer(400, R"({"code":400,"errorCode":1326})"),
         Kind::loginAgain, 0, ""},
        {"throttled, seconds in the body",
         Answer(429,
                R"({"code":429,"error":"APIClientRequestRateLimitExceeded","errorCode":1199,)"
                R"("errorMessage":"Slow down","retryAfterSeconds":12})",
                "", 30),
         Kind::throttled, 12, "Slow down"},
        {"throttled, seconds in the header only", Answer(429, "Too Many Requests", "", 30),
         Kind::throttled, 30, ""},
        // Seconds in the body that no wait can be: the header's count stands.
        {"throttled, a negative wait in the body",
         Answer(429, R"({"code":429,"errorCode":1199,"retryAfterSeconds":-30})", "", 5),
         Kind::throttled, 5, ""},
        {"throttled, a wait beyond a day in the body",
         Answer(429, R"({"code":429,"errorCode":1199,"retryAfterSeconds":4294967297})", "", 5),
         Kind::throttled, 5, ""},
        {"reported as success but the body says 500",
         Answer(200, R"({"code":500,"error":"InternalServerError","errorCode":1110,)"
                     R"("errorMessage":"Internal error"})"),
         Kind::server, 0, "Internal error"},
        {"a proxy's page on 502", Answer(502, "<html>bad gateway</html>"), Kind::server, 0,
         "The leaderboard service answered HTTP 502 with something that is not one of its "
         "replies"},
        {"a web page on 404", Answer(404, "<html>not found</html>"), Kind::final, 0, ""},
        {"a web page on 200", Answer(200, "<html>hello</html>"), Kind::network, 0, ""},
        {"success without data", Answer(200, R"({"code":200,"status":"OK"})", "r9"), Kind::network,
         0, "The leaderboard service sent an answer without its data\nRequestId: r9"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // One call that expects data serves for all rows; the last row has a code of 200 but no
        // data, and so is an error too.
        const DecodedReply decoded = DecodeReply(BackendCall::statistics, c.reply);
        // ASSERT, as the lines below look into the optional. It ends the whole test, so the rows
        // after a missing error are not run.
        ASSERT_TRUE(decoded.error.has_value());
        EXPECT_EQ(decoded.error->kind, c.kind);
        EXPECT_EQ(decoded.error->retryAfterSeconds, c.retryAfter);
        if (*c.report != '\0') {
            EXPECT_EQ(decoded.error->report, c.report);
        }
        EXPECT_FALSE(decoded.error->report.empty());
    }
}

TEST(ReplyEnvelope, AnErrorKeepsTheServiceNameCodeAndStatus) {
    // HTTP says 200 while the body's code says 400. The body makes it an error, but httpStatus
    // keeps the 200 that came with the reply.
    const DecodedReply d = DecodeReply(
        BackendCall::displayName,
        Answer(200,
               R"({"code":400,"error":"NameNotAvailable","errorCode":1058,"errorMessage":"x"})"));
    ASSERT_TRUE(d.error);
    EXPECT_EQ(d.error->error, "NameNotAvailable");
    EXPECT_EQ(d.error->errorCode, 1058);
    EXPECT_EQ(d.error->httpStatus, 200);
    EXPECT_FALSE(d.error->Retryable());
}

TEST(ReplyEnvelope, ALoginAnswerGivesTheIdTicketAndProfileName) {
    const DecodedReply d = DecodeReply(
        BackendCall::login,
        Answer(200, R"({"code":200,"status":"OK","data":{"PlayFabId":"0123456789ABCDEF",)"
                    R"("SessionTicket":"secret","NewlyCreated":false,"EntityToken":{},)"
                    R"("InfoResultPayload":{"PlayerProfile":{"PlayerId":"0123456789ABCDEF",)"
                    R"("DisplayName":"Ayu"}}}})"));
    // The report is streamed only when the assertion fails, which is when `error` holds a value to
    // read.
    ASSERT_FALSE(d.error) << d.error->report;
    EXPECT_EQ(d.login.playerId, "0123456789ABCDEF");
    EXPECT_EQ(d.sessionTicket, "secret");
    EXPECT_FALSE(d.login.newlyCreated);
    EXPECT_TRUE(d.login.hasProfile);
    EXPECT_EQ(d.login.displayName, "Ayu");

    // An empty InfoResultPayload is still a readable login: the missing profile shows as
    // hasProfile false and no name, not as an error.
    const DecodedReply fresh =
        DecodeReply(BackendCall::login,
                    Answer(200, R"({"code":200,"data":{"PlayFabId":"AB","SessionTicket":"t",)"
                                R"("NewlyCreated":true,"InfoResultPayload":{}}})"));
    ASSERT_FALSE(fresh.error);
    EXPECT_TRUE(fresh.login.newlyCreated);
    EXPECT_FALSE(fresh.login.hasProfile);
    EXPECT_FALSE(fresh.login.displayName);
}

TEST(ReplyEnvelope, PageRowsTakeTheirNameFromTheRowOrElseItsProfile) {
    // Three rows for three cases of a name: the row's own DisplayName, the one in its Profile, and
    // none at all, where the name stays empty and the row is kept. The StatValue of -5 shows that
    // scores below zero pass unchanged.
    const DecodedReply d = DecodeReply(
        BackendCall::leaderboard,
        Answer(200,
               R"({"code":200,"data":{"Version":0,"Leaderboard":[)"
               R"({"PlayFabId":"A","DisplayName":"Ayu","StatValue":90,"Position":0},)"
               R"({"PlayFabId":"B","StatValue":80,"Position":1,"Profile":{"DisplayName":"Bo"}},)"
               R"({"PlayFabId":"C","StatValue":-5,"Position":2,"Profile":{}}]}})"));
    ASSERT_FALSE(d.error) << d.error->report;
    // The count must hold before the rows are indexed.
    ASSERT_EQ(d.entries.size(), 3u);
    EXPECT_EQ(d.entries[0].displayName, "Ayu");
    EXPECT_EQ(d.entries[1].displayName, "Bo");
    EXPECT_FALSE(d.entries[2].displayName);
    EXPECT_EQ(d.entries[2].value, -5);
    EXPECT_EQ(d.entries[2].position, 2);
    EXPECT_EQ(d.entries[1].playerId, "B");
}

TEST(ReplyEnvelope, AnswersWithMissingOrMistypedFieldsAreNetworkFaults) {
    // Each body is JSON with a code of 200 and a data object, so the fault lies in a field:
    // missing, of the wrong type, empty or too large. 4294967296 is 2^32 and would become 0 if cut
    // to 32 bits, a false score that looks real.
    const char* bodies[] = {
        R"({"code":200,"data":{"SessionTicket":"t"}})",
        R"({"code":200,"data":{"PlayFabId":7,"SessionTicket":"t"}})",
        // A login without a ticket is no login: every call after it would be refused.
        R"({"code":200,"data":{"PlayFabId":"A","SessionTicket":""}})",
        R"({"code":200,"data":{"Leaderboard":{}}})",
        R"({"code":200,"data":{"Leaderboard":[{"PlayFabId":"A","StatValue":"9","Position":0}]}})",
        R"({"code":200,"data":{"Leaderboard":[{"PlayFabId":"A","StatValue":4294967296,"Position":0}]}})",
        R"({"code":200,"data":{"Leaderboard":[7]}})",
    };
    for (const char* body : bodies) {
        SCOPED_TRACE(body);
        // The bodies do not say which call they answer, so their text picks it: those that mention
        // Leaderboard are decoded as a page, the rest as a login. A body for another call would
        // need its own branch here.
        const BackendCall call = std::string(body).find("Leaderboard") != std::string::npos
                                     ? BackendCall::leaderboard
                                     : BackendCall::login;
        const DecodedReply d = DecodeReply(call, Answer(200, body, "q"));
        ASSERT_TRUE(d.error);
        EXPECT_EQ(d.error->kind, Kind::network);
        // Other wording than for a reply without any data, so the two faults can be told apart.
        EXPECT_NE(d.error->report.find("cannot read"), std::string::npos) << d.error->report;
        EXPECT_NE(d.error->report.find("RequestId: q"), std::string::npos);
        // One bad row spoils the page: no rows are handed out beside an error.
        EXPECT_TRUE(d.entries.empty());
    }
}

// A join always names its class; only the status of a player in no class may be null.
TEST(ReplyEnvelope, AClassAnswerGivesItsNameAndOnlyAStatusMayHaveNone) {
    struct Case {
        BackendCall call;
        const char* body;
        // Whether the body decodes without an error for this call.
        bool readable;
        std::optional<std::string> className;
    };
    // Null and missing are not the same: `Class` as null is a valid status but no valid join,
    // while leaving the key out is an error even for a status. classResults needs `Applied`,
    // though false is a fine value for it; classLeave gets by with empty data.
    const Case cases[] = {
        {BackendCall::classJoin, R"({"code":200,"data":{"Class":{"Name":"3B"}}})", true, "3B"},
        {BackendCall::classStatus, R"({"code":200,"data":{"Class":{"Name":"3B"}}})", true, "3B"},
        {BackendCall::classStatus, R"({"code":200,"data":{"Class":null}})", true, std::nullopt},
        {BackendCall::classJoin, R"({"code":200,"data":{"Class":null}})", false, std::nullopt},
        {BackendCall::classStatus, R"({"code":200,"data":{}})", false, std::nullopt},
        {BackendCall::classJoin, R"({"code":200,"data":{"Class":{"Name":7}}})", false,
         std::nullopt},
        {BackendCall::classLeave, R"({"code":200,"data":{}})", true, std::nullopt},
        {BackendCall::classResults, R"({"code":200,"data":{"Applied":false}})", true, std::nullopt},
        {BackendCall::classResults, R"({"code":200,"data":{}})", false, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.body);
        const DecodedReply d = DecodeReply(c.call, Answer(200, c.body));
        EXPECT_EQ(!d.error, c.readable);
        if (d.error) {
            EXPECT_EQ(d.error->kind, Kind::network);
        }
        // Checked for the failed rows as well: an answer that cannot be read leaves no class name
        // behind.
        EXPECT_EQ(d.className, c.className);
    }
}

TEST(ReplyEnvelope, ALessonsListIsReadLessonByLessonAndABadLessonIsNamedNotFatal) {
    // Lessons 4 and 5 are good, one with its own Text and one that names a Shipped set instead.
    // The third has wrong types in three fields, and the fourth is a plain string.
    const DecodedReply d =
        DecodeReply(BackendCall::classLessons, Answer(200, R"({"code":200,"data":{
        "Lessons":[{"Id":4,"Title":"Tens","Operation":"add","Questions":2,"Set":"lesson/4",
                    "Text":"1 + 2 = 3\n4 + 5 = 9","Created":1700000000},
                   {"Id":5,"Title":"Shipped","Operation":"minus","Questions":1000,
                    "Set":"lesson/5","Shipped":"minus/easy-set2","Created":1700000001},
                   {"Id":"6","Title":7,"Operation":"add","Set":"lesson/6","Text":[],
                    "Questions":1,"Created":1},
                   "no lesson"]}})"));
    ASSERT_FALSE(d.error) << d.error->report;
    // The bad lessons stay in the list at their own places, so the count matches what was sent.
    ASSERT_EQ(d.lessons.size(), 4u);
    EXPECT_EQ(d.lessons[0].id, 4);
    // In the raw literal above, `\n` is a JSON escape of two characters; decoding turns it into
    // the line break expected here.
    EXPECT_EQ(d.lessons[0].text, "1 + 2 = 3\n4 + 5 = 9");
    EXPECT_EQ(d.lessons[0].set, "lesson/4");
    EXPECT_EQ(d.lessons[0].unreadable, "");
    EXPECT_EQ(d.lessons[1].shipped, "minus/easy-set2");
    EXPECT_EQ(d.lessons[1].text, "");
    EXPECT_EQ(d.lessons[1].unreadable, "");
    // The faults are gathered and joined by "; " rather than stopping at the first: Id is the
    // string "6", Title the number 7, Text an array.
    EXPECT_EQ(d.lessons[2].unreadable, "Id is no whole number; Title is no text; Text is no text");
    EXPECT_EQ(d.lessons[3].unreadable, "the lesson is no object");

    // The leniency ends at the list itself: when `Lessons` is missing or no array, the whole
    // answer is an error.
    for (const char* body :
         {R"({"code":200,"data":{}})", R"({"code":200,"data":{"Lessons":{}}})"}) {
        EXPECT_TRUE(DecodeReply(BackendCall::classLessons, Answer(200, body)).error) << body;
    }
}

}  // namespace
}  // namespace zalvoria
