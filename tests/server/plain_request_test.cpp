/*
 * Checks ReadPlainRequest, which either reads a simple HTTP request from raw bytes or declines it,
 * against Boost.Beast's parser. A table pairs request bytes with the verdict expected of
 * ReadPlainRequest. When a row is accepted, ReadWithBeast parses the same bytes and the two
 * readings are compared field by field. A declined row ends at the verdict and is not passed to
 * Beast, so the table makes no claim about what Beast would answer there.
 */
#include "server/plain_request.h"

#include <gtest/gtest.h>

#include <boost/beast/http.hpp>
#include <string>

namespace zalvoria {
namespace {

namespace beast = boost::beast;
namespace http = beast::http;

// Both readers get this limit. In the padded rows the head is 149 bytes plus the padding: a pad of
// kHeaderLimit - 300 makes 8041 bytes and is accepted, while kHeaderLimit - 150 makes 8191 and is
// declined although it is still one byte under the limit.
constexpr size_t kHeaderLimit = 8 * 1024;
constexpr size_t kBodyLimit = 64 * 1024;

// What Beast's parser reads from the same bytes, in the fields a call uses.
struct BeastReading {
    // Stays false when Beast reports an error or has not reached the end of the message; the text
    // fields are then left empty.
    bool whole = false;
    std::string method, target, contentType, authorization, reportErrorAsSuccess, body;
    // Optional because a header sent with an empty value must be told apart from one not sent at
    // all.
    std::optional<std::string> updateId;
    bool close = false;
    // Bytes Beast consumed, which is where a following request in the same buffer would start.
    size_t size = 0;
};

BeastReading ReadWithBeast(const std::string& bytes) {
    http::request_parser<http::string_body> parser;
    parser.header_limit(kHeaderLimit);
    parser.body_limit(kBodyLimit);
    // Without eager mode, put() returns once the header is parsed, and the body would need further
    // calls.
    parser.eager(true);
    beast::error_code error;
    BeastReading reading;
    reading.size = parser.put(boost::asio::buffer(bytes), error);
    if (error || !parser.is_done()) {
        return reading;
    }
    auto& message = parser.get();
    reading.whole = true;
    reading.method = std::string(message.method_string());
    reading.target = std::string(message.target());
    reading.contentType = std::string(message[http::field::content_type]);
    reading.authorization = std::string(message["X-Authorization"]);
    reading.reportErrorAsSuccess = std::string(message["X-ReportErrorAsSuccess"]);
    // Indexing a missing field yields an empty string just as an empty field does, so presence has
    // to be asked for separately.
    if (message.count("X-Zalvoria-Update-Id") > 0) {
        reading.updateId = std::string(message["X-Zalvoria-Update-Id"]);
    }
    reading.body = message.body();
    // In HTTP/1.1 a connection persists by default, so this turns true for "Connection: close" and
    // stays false when the header is absent or says Keep-Alive.
    reading.close = !message.keep_alive();
    return reading;
}

// Each line in headers must bring its own CRLF, since Content-Length is appended straight after
// it. That length always matches the body, so rows needing a wrong, missing or oddly written one
// add a second header or assemble their bytes by hand.
std::string Request(const std::string& line, const std::string& headers, const std::string& body) {
    return line + "\r\n" + headers + "Content-Length: " + std::to_string(body.size()) + "\r\n\r\n" +
           body;
}

TEST(PlainRequest, ReadsOnlyWhatBeastReadsTheSameAndLeavesItTheRest) {
    const std::string body = R"({"Statistics":[{"StatisticName":"A","Value":1}]})";
    const std::string line = "POST /Client/UpdatePlayerStatistics HTTP/1.1";
    // Ends in CRLF so that rows can append more headers. Appending one already listed here, such
    // as X-Authorization, makes a duplicate, which is expected to be declined.
    const std::string usual =
        "Host: 127.0.0.1\r\nContent-Type: application/json\r\nX-Authorization: AB12\r\n";
    struct Case {
        std::string bytes;
        bool plain;
    };
    // The row cut to 150 bytes has its full 140-byte head but only 10 of the 48 body bytes, so it
    // tests a request whose body is still arriving.
    const Case cases[] = {
        {Request(line, usual, body), true},
        {Request(line, "", ""), true},
        {Request("POST /Client/GetLeaderboard HTTP/1.1", usual, "{}"), true},
        // Names in any case, blanks around values, headers this reader does not need.
        {Request(line,
                 "content-TYPE:application/json; charset=utf-8  \r\nx-authorization: \t AB12 "
                 "\r\nX-ReportErrorAsSuccess: true\r\nX-PlayFabSDK: x\r\nUser-Agent: a b/c\r\n",
                 body),
         true},
        {Request(line, usual + "Connection: close\r\n", body), true},
        {Request(line, usual + "Connection: Keep-Alive\r\n", body), true},
        {Request(line, usual + "X-Authorization:\r\n", body), false},
        {Request(line, usual + "x-zalvoria-update-id:  0f3a9c \r\n", body), true},
        {Request(line, usual + "X-Zalvoria-Update-Id:\r\n", body), true},
        {Request(line, usual + "X-Zalvoria-Update-Id: a\r\nX-Zalvoria-Update-Id: a\r\n", body),
         false},
        // The next request after this one is left where it starts.
        {Request(line, usual, body) + Request(line, usual, body), true},
        // Left to Beast.
        {Request("POST /Client/UpdatePlayerStatistics?x=1 HTTP/1.1", usual, body), false},
        {Request("POST /Client/Update%50layerStatistics HTTP/1.1", usual, body), false},
        {Request("POST /Client/UpdatePlayerStatistics HTTP/1.0", usual, body), false},
        {Request("GET /Client/UpdatePlayerStatistics HTTP/1.1", usual, body), false},
        {Request("OPTIONS /Client/UpdatePlayerStatistics HTTP/1.1", usual, body), false},
        {Request("POST  /Client/UpdatePlayerStatistics HTTP/1.1", usual, body), false},
        {Request("POST /Other HTTP/1.1", usual, body), false},
        {Request(line, usual + "Connection: keep-alive, Upgrade\r\nUpgrade: h2c\r\n", body), false},
        {Request(line, usual + "Connection: TE\r\n", body), false},
        {Request(line, usual + "Expect: 100-continue\r\n", body), false},
        {Request(line, usual + "Transfer-Encoding: chunked\r\n", body), false},
        {Request(line, usual + "Content-Type: text/plain\r\n", body), false},
        {Request(line, usual + "Content-Length: 3\r\n", body), false},
        {Request(line, usual + " folded\r\n", body), false},
        {Request(line, usual + "Bad Name: x\r\n", body), false},
        {Request(line, usual + "NoColon\r\n", body), false},
        {Request(line, usual + "X-Thing: a\rb\r\n", body), false},
        {Request(line, usual + "X-Thing: caf\xC3\xA9\r\n", body), false},
        {Request(line, usual + "X-Thing: nul\0x\r\n", body), false},
        {line + "\r\n" + usual + "Content-Length: 0" + std::to_string(body.size()) + "\r\n\r\n" +
             body,
         false},
        {line + "\r\n" + usual + "Content-Length: +5\r\n\r\n12345", false},
        {line + "\r\n" + usual + "\r\n" + body, false},
        {line + "\n" + usual + "Content-Length: 2\r\n\r\n{}", false},
        // Not whole yet, over the body limit, a head near its limit.
        {Request(line, usual, body).substr(0, 150), false},
        {line + "\r\n" + usual + "Content-Length: 65537\r\n\r\n{}", false},
        {Request(line, usual + "X-Pad: " + std::string(kHeaderLimit - 300, 'p') + "\r\n", body),
         true},
        {Request(line, usual + "X-Pad: " + std::string(kHeaderLimit - 150, 'p') + "\r\n", body),
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.bytes);
        std::optional<PlainRequest> plain = ReadPlainRequest(c.bytes, kHeaderLimit, kBodyLimit);
        // Fatal in both directions: accepting a row marked false fails as surely as declining one
        // marked true, and the rows after it are not run.
        ASSERT_EQ(plain.has_value(), c.plain);
        if (!plain) {
            continue;
        }
        BeastReading beast = ReadWithBeast(c.bytes);
        ASSERT_TRUE(beast.whole);
        EXPECT_EQ(plain->method, beast.method);
        EXPECT_EQ(plain->target, beast.target);
        EXPECT_EQ(plain->contentType, beast.contentType);
        EXPECT_EQ(plain->authorization, beast.authorization);
        EXPECT_EQ(plain->reportErrorAsSuccess, beast.reportErrorAsSuccess);
        EXPECT_EQ(plain->updateId, beast.updateId);
        EXPECT_EQ(plain->body, beast.body);
        EXPECT_EQ(plain->close, beast.close);
        // For the row holding two requests of 188 bytes each, both readers must report 188, not
        // 376; a larger count would swallow the second request.
        EXPECT_EQ(plain->size, beast.size);
    }
}

}  // namespace
}  // namespace zalvoria
