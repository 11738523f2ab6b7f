// The web build's files served beside the calls (--web): types, gzip, caching, conditional
// requests, HEAD, and targets that must not reach outside the folder.

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "raw_connection.h"
#include "server/static_files.h"
#include "test_server.h"

namespace zalvoria {
namespace {

namespace fs = std::filesystem;
using testing::HeaderList;
using testing::RawAnswer;
using testing::RawConnection;

// The tests compare this with the served header as one exact string, so the order of the
// directives and the single space where two literals join both count. A directive changed in the
// server has to be changed here to the letter.
constexpr const char* kPolicy =
    "default-src 'self'; script-src 'self' 'wasm-unsafe-eval'; style-src 'self'; img-src 'self' "
    "data: blob:; connect-src 'self'; worker-src 'self'; object-src 'none'; base-uri 'none'; "
    "frame-ancestors 'none'";
// Put into each file that no answer may carry. The tests search answer bodies for it, so it must
// not be part of any file that is meant to be served.
constexpr const char* kSecret = "kept outside the web folder";

// Makes missing parent folders first, because opening a stream does not create them. Opening also
// empties an existing file, so a second Write to the same path replaces the contents, which the
// test of the rebuilt file needs.
void Write(const fs::path& path, const std::string& contents) {
    fs::create_directories(path.parent_path());
    // The stream is a temporary that is closed at the end of this statement, so the whole contents
    // are in the file before Write returns. Binary mode keeps the bytes as given.
    std::ofstream(path, std::ios::binary) << contents;
}

// The target goes into the request line exactly as written, so a test can send dots, broken
// escapes or a whole URL that a client library might tidy up or refuse. The empty line at the end
// closes the head, and no body follows.
std::string Request(const std::string& method, const std::string& target,
                    const HeaderList& headers) {
    std::string request = method + " " + target + " HTTP/1.1\r\nHost: 127.0.0.1\r\n";
    for (const auto& [name, value] : headers) {
        request += name + ": " + value + "\r\n";
    }
    return request + "\r\n";
}

// A head read line by line (an answer to HEAD has a Content-Length and no body).
RawAnswer ReadHead(RawConnection& connection) {
    RawAnswer answer;
    std::string status = connection.ReadLine();
    // In "HTTP/1.1 404 Not Found" the code starts at index 9, after eight characters and a space,
    // and atoi stops at the next space. A line of nine characters or fewer, such as an empty one,
    // gives status 0.
    answer.status = status.size() > 9 ? std::atoi(status.c_str() + 9) : 0;
    // The empty line ends the head, and nothing after it is taken from the connection. The next
    // answer can therefore be read from the same connection.
    for (std::string line = connection.ReadLine(); !line.empty(); line = connection.ReadLine()) {
        answer.headers += line + "\r\n";
    }
    return answer;
}

// A server over a folder with a small build in it, and a secret file beside the folder.
class WebFiles : public ::testing::Test {
protected:
    // The members are declared in the order they depend on each other: the folder, the path made
    // from it, then the server. They are destroyed the other way round, so the server is gone
    // before its folder is.
    WebFiles() : web_(root_.path() / "web") {
        Write(web_ / "index.html", "<!doctype html><title>Zalvoria</title>");
        Write(web_ / "zalvoria.js", "console.log('plain');");
        // These 20 bytes are not real gzip data, and the plain script beside them has 21. The
        // difference lets a test tell from the body or from the length alone which of the two was
        // chosen.
        Write(web_ / "zalvoria.js.gz", "pretend this is gzip");
        // The length is given because the data starts with a zero byte: without the 8, the string
        // would end there and the file would be empty.
        Write(web_ / "zalvoria.3f9a0c2e.wasm", std::string("\0asm\1\0\0\0", 8));
        Write(web_ / "sw.js", "self.addEventListener('fetch', () => {});");
        Write(web_ / "manifest.webmanifest", "{}");
        Write(web_ / "assets/andika.0123abcd4567.ttf", "ttf");
        Write(web_ / "assets/opendyslexic.otf", "otf");
        Write(web_ / "assets/font.woff2", "woff2");
        Write(web_ / "assets/icon.svg", "<svg/>");
        Write(web_ / "assets/icon.png", "png");
        Write(web_ / "assets/style.css", "body{}");
        Write(web_ / "assets/data.json", "[]");
        Write(web_ / "assets/module.mjs", "export {};");
        Write(web_ / "assets/licence.txt", "GPL");
        Write(web_ / "assets/levels.pack", "data");
        Write(web_ / "assets/.hidden", kSecret);
        Write(web_ / ".env", kSecret);
        Write(web_ / "Client/LoginWithCustomID", kSecret);
        Write(root_.path() / "secret.txt", kSecret);
        // A link's relative target counts from the folder the link is in. From web/assets,
        // "../../secret.txt" is the file beside the web folder, while "../index.html" in the next
        // link is still inside it.
        fs::create_symlink("../../secret.txt", web_ / "assets/out.txt");
        fs::create_symlink("../index.html", web_ / "assets/home.html");
        ServerOptions options = testing::TestOptions();
        options.webFolder = web_.string();
        // The server starts last, when the folder is already filled.
        server_ = std::make_unique<testing::TestServer>(options);
    }

    // Opens a new connection for each request, so no answer can be mixed up with the rest of an
    // earlier one.
    RawAnswer Get(const std::string& target, const HeaderList& headers = {},
                  const std::string& method = "GET") {
        RawConnection connection(server_->port());
        EXPECT_TRUE(connection.Send(Request(method, target, headers)));
        if (method == "HEAD") {
            return ReadHead(connection);
        }
        std::optional<RawAnswer> answer = connection.Read();
        EXPECT_TRUE(answer) << "no answer to " << target;
        // With no answer the expectation above has already failed. The empty answer with its
        // default values lets the caller's checks run on instead of reading an empty optional.
        return answer.value_or(RawAnswer{});
    }

    testing::TempFolder root_;
    fs::path web_;
    std::unique_ptr<testing::TestServer> server_;
};

// Asks for one file of each type and compares the full set of headers that go with it. The
// requests carry no Accept-Encoding, so even zalvoria.js, which has a gzip copy, must come plain
// and without a Content-Encoding.
TEST_F(WebFiles, EachFileComesWithItsTypeAndThePagePolicy) {
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"/", "text/html; charset=utf-8"},
        {"/index.html", "text/html; charset=utf-8"},
        {"/zalvoria.js", "text/javascript; charset=utf-8"},
        {"/assets/module.mjs", "text/javascript; charset=utf-8"},
        {"/zalvoria.3f9a0c2e.wasm", "application/wasm"},
        {"/manifest.webmanifest", "application/manifest+json"},
        {"/assets/data.json", "application/json"},
        {"/assets/icon.svg", "image/svg+xml"},
        {"/assets/icon.png", "image/png"},
        {"/assets/andika.0123abcd4567.ttf", "font/ttf"},
        {"/assets/opendyslexic.otf", "font/otf"},
        {"/assets/font.woff2", "font/woff2"},
        {"/assets/style.css", "text/css; charset=utf-8"},
        {"/assets/licence.txt", "text/plain; charset=utf-8"},
        {"/assets/levels.pack", "application/octet-stream"},
        // A link that stays inside the folder is followed.
        {"/assets/home.html", "text/html; charset=utf-8"},
        // A query string is no part of the name.
        {"/index.html?v=2", "text/html; charset=utf-8"},
    };
    for (const auto& [target, type] : cases) {
        SCOPED_TRACE(target);
        RawAnswer answer = Get(target);
        EXPECT_EQ(answer.status, 200);
        EXPECT_EQ(answer.Header("Content-Type"), type);
        EXPECT_EQ(answer.Header("Content-Security-Policy"), kPolicy);
        EXPECT_EQ(answer.Header("X-Content-Type-Options"), "nosniff");
        EXPECT_EQ(answer.Header("Referrer-Policy"), "no-referrer");
        EXPECT_EQ(answer.Header("Content-Encoding"), "");
        EXPECT_EQ(answer.Header("Access-Control-Allow-Origin"), "");
    }
    EXPECT_EQ(Get("/").body, "<!doctype html><title>Zalvoria</title>");
    // Compared with its length given, so a body cut at the first zero byte would not pass.
    EXPECT_EQ(Get("/zalvoria.3f9a0c2e.wasm").body, std::string("\0asm\1\0\0\0", 8));
}

// Pairs values of Accept-Encoding with whether the copy is sent. Case does not matter, x-gzip
// counts as gzip, and a weight of zero is a refusal however many zeros it has. A star covers gzip
// only while gzip is not named itself: "*, gzip;q=0" gets the plain file, although the star alone
// would get the copy.
TEST_F(WebFiles, TheGzipCopyGoesToClientsThatTakeIt) {
    const std::vector<std::pair<std::string, bool>> cases = {
        {"gzip", true},
        {"gzip, deflate, br", true},
        {"deflate, GZIP;q=0.5", true},
        {"x-gzip", true},
        {"*", true},
        {"", false},
        {"br, deflate", false},
        {"gzip;q=0", false},
        {"gzip; q=0.000, br", false},
        {"*;q=0", false},
        {"*, gzip;q=0", false},
    };
    for (const auto& [accepted, gzipped] : cases) {
        SCOPED_TRACE("Accept-Encoding: " + accepted);
        HeaderList headers;
        // The empty case sends no header at all, not a header with an empty value.
        if (!accepted.empty()) {
            headers.emplace_back("Accept-Encoding", accepted);
        }
        RawAnswer answer = Get("/zalvoria.js", headers);
        EXPECT_EQ(answer.status, 200);
        EXPECT_EQ(answer.body, gzipped ? "pretend this is gzip" : "console.log('plain');");
        EXPECT_EQ(answer.Header("Content-Encoding"), gzipped ? "gzip" : "");
        // The type stays that of the script, since gzip is only its encoding. Vary is expected on
        // the plain answers too: a shared cache that stored one without it could hand the wrong
        // form to the next client.
        EXPECT_EQ(answer.Header("Content-Type"), "text/javascript; charset=utf-8");
        EXPECT_EQ(answer.Header("Vary"), "Accept-Encoding");
    }
    // Without a copy, the file itself.
    RawAnswer plain = Get("/index.html", {{"Accept-Encoding", "gzip"}});
    EXPECT_EQ(plain.Header("Content-Encoding"), "");
    EXPECT_EQ(plain.body, "<!doctype html><title>Zalvoria</title>");
}

// The long rule is 31536000 seconds, which is 365 days. It suits a name that carries a hash, as
// new contents get a new name. Files such as sw.js keep their name from build to build, so they
// get no-cache, which lets a browser store them but makes it ask before each use.
TEST_F(WebFiles, OnlyNamesWithTheirHashAreKeptForever) {
    const std::string forever = "public, max-age=31536000, immutable";
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"/zalvoria.3f9a0c2e.wasm", forever},
        {"/assets/andika.0123abcd4567.ttf", forever},
        {"/", "no-cache"},
        {"/index.html", "no-cache"},
        {"/sw.js", "no-cache"},
        {"/manifest.webmanifest", "no-cache"},
        {"/zalvoria.js", "no-cache"},
    };
    for (const auto& [target, rule] : cases) {
        SCOPED_TRACE(target);
        EXPECT_EQ(Get(target).Header("Cache-Control"), rule);
    }
    // The rule on names alone, where no file is needed to see it.
    const std::vector<std::pair<std::string, bool>> names = {
        {"app.0123abcd.js", true},     {"app.0123ABCDEF.js", true}, {"app.0123abc.js", false},
        {"app.0123abcg.js", false},    {"0123abcd.js", false},      {"app.0123abcd", false},
        {"app.min.0123abcd.js", true}, {".0123abcd.js", false},     {"app.0123abcd.", false},
    };
    // The hash is the part between the last two dots: at least eight hexadecimal digits, in either
    // case. "app.0123abc.js" has seven and fails, and the g in "app.0123abcg.js" is no such digit.
    // Something must stand on both sides of it, so "0123abcd.js", ".0123abcd.js" and
    // "app.0123abcd." fail too.
    for (const auto& [name, hashed] : names) {
        EXPECT_EQ(CarriesContentHash(name), hashed) << name;
    }
}

TEST_F(WebFiles, AnUnchangedFileIsAnswered304) {
    RawAnswer first = Get("/sw.js");
    std::string tag = first.Header("ETag");
    std::string modified = first.Header("Last-Modified");
    // The cases below are built from these two values. If either were empty they would test
    // nothing, so the test stops here.
    ASSERT_FALSE(tag.empty());
    ASSERT_FALSE(modified.empty());

    const std::vector<std::pair<HeaderList, int>> cases = {
        {{{"If-None-Match", tag}}, 304},
        {{{"If-None-Match", "W/" + tag}}, 304},
        {{{"If-None-Match", "\"other\", " + tag}}, 304},
        {{{"If-None-Match", "*"}}, 304},
        {{{"If-None-Match", "\"other\""}}, 200},
        {{{"If-Modified-Since", modified}}, 304},
        {{{"If-Modified-Since", "Sat, 01 Jan 2000 00:00:00 GMT"}}, 200},
        {{{"If-Modified-Since", "yesterday"}}, 200},
        // A tag that does not match wins over a date that would.
        {{{"If-None-Match", "\"other\""}, {"If-Modified-Since", modified}}, 200},
    };
    // A tag matches with the weak mark W/ before it, anywhere in a list, or through a star. A date
    // matches when the file is no newer: the file was written just now, so the year 2000 gives
    // 200. A date that cannot be read is ignored, which also gives 200.
    for (const auto& [headers, status] : cases) {
        // Needs at least one header in each case, because front() on an empty list is undefined.
        SCOPED_TRACE(headers.front().first + ": " + headers.front().second);
        RawAnswer answer = Get("/sw.js", headers);
        EXPECT_EQ(answer.status, status);
        EXPECT_EQ(answer.Header("ETag"), tag);
        EXPECT_EQ(answer.Header("Cache-Control"), "no-cache");
        EXPECT_EQ(answer.body, status == 304 ? "" : first.body);
        // Compares two truth values: Content-Length must be missing on a 304 and present on a 200.
        EXPECT_EQ(answer.Header("Content-Length").empty(), status == 304);
    }
    // The gzip copy has a tag of its own.
    EXPECT_NE(Get("/zalvoria.js", {{"Accept-Encoding", "gzip"}}).Header("ETag"),
              Get("/zalvoria.js").Header("ETag"));
    // A rebuilt file no longer matches its old tag.
    Write(web_ / "sw.js", "self.addEventListener('install', () => {});");
    // The new text is two characters longer than the old one, so the files differ in size even if
    // both were written within one tick of the file clock.
    RawAnswer rebuilt = Get("/sw.js", {{"If-None-Match", tag}});
    EXPECT_EQ(rebuilt.status, 200);
    EXPECT_EQ(rebuilt.body, "self.addEventListener('install', () => {});");
}

TEST_F(WebFiles, HeadSaysWhatGetWouldSendAndSendsNoBody) {
    // All three requests go out together on one connection, and the answers are read in the same
    // order. If a body followed one of the heads, its bytes would be taken for the start of the
    // next answer and the checks after it would fail.
    RawConnection connection(server_->port());
    ASSERT_TRUE(connection.Send(Request("HEAD", "/missing.js", {}) +
                                Request("HEAD", "/zalvoria.js", {{"Accept-Encoding", "gzip"}}) +
                                Request("GET", "/index.html", {})));
    RawAnswer missing = ReadHead(connection);
    EXPECT_EQ(missing.status, 404);
    EXPECT_EQ(missing.Header("Content-Length"), "10");
    RawAnswer head = ReadHead(connection);
    EXPECT_EQ(head.status, 200);
    // The length of the gzip copy. The plain script would give 21.
    EXPECT_EQ(head.Header("Content-Length"), "20");
    EXPECT_EQ(head.Header("Content-Encoding"), "gzip");
    EXPECT_EQ(head.Header("Content-Security-Policy"), kPolicy);
    // The next answer follows the heads at once: no body came between.
    std::optional<RawAnswer> next = connection.Read();
    ASSERT_TRUE(next);
    EXPECT_EQ(next->status, 200);
    EXPECT_EQ(next->body, "<!doctype html><title>Zalvoria</title>");
}

// Tries the ways a target can leave the folder or miss a file: plain and encoded dots, encoded
// slashes and backslashes, a link that leads out, dot files, zero bytes, escapes that are cut
// short or not hexadecimal, folders, a whole URL, and a name longer than common file systems
// accept.
TEST_F(WebFiles, TargetsOutsideTheFolderOrHiddenAreNotFound) {
    const std::vector<std::string> targets = {
        "/../secret.txt",
        "/assets/../../secret.txt",
        "/%2e%2e/secret.txt",
        "/%2E%2E%2Fsecret.txt",
        "/assets/%2e%2e/%2e%2e/secret.txt",
        "/a/%2F..",
        "/assets/%2F..%2F..%2Fsecret.txt",
        "/assets/..%5C..%5Csecret.txt",
        "/assets/out.txt",
        "/.env",
        "/%2eenv",
        "/assets/.hidden",
        "/./index.html",
        "//index.html",
        "/index.html%00.png",
        "/%00",
        "/index.html%",
        "/index.html%2",
        "/%zzindex.html",
        "/assets/",
        "/assets",
        "/missing.js",
        "http://127.0.0.1/index.html",
        "/" + std::string(1100, 'a'),
    };
    for (const std::string& target : targets) {
        SCOPED_TRACE(target);
        RawAnswer answer = Get(target);
        // Hidden and outside files get the same status as one that does not exist, so the status
        // does not tell a client that they are there.
        EXPECT_EQ(answer.status, 404);
        EXPECT_EQ(answer.body.find(kSecret), std::string::npos);
        EXPECT_EQ(answer.Header("Content-Security-Policy"), kPolicy);
        EXPECT_EQ(answer.Header("Content-Length"), std::to_string(answer.body.size()));
    }
    // The server is still there after them.
    EXPECT_EQ(Get("/").status, 200);
}

TEST_F(WebFiles, TheCallsKeepTheirPaths) {
    // Even a file named like a call stays unreachable; the calls answer as without --web.
    RawAnswer get = Get("/Client/LoginWithCustomID");
    EXPECT_EQ(get.body.find(kSecret), std::string::npos);
    // A plain "not found" would pass the check above as well. The request id is looked for as the
    // mark of an answer from the calls.
    EXPECT_NE(get.Header("X-RequestId"), "");
    testing::Session session = server_->Login("child");
    EXPECT_FALSE(session.ticket.empty());
    // Other methods on a file's path are no file requests.
    RawAnswer post = Get("/index.html", {}, "DELETE");
    // The variable is called post, but the request sent is a DELETE. Any status other than 200
    // will do, provided that the page's text is not in the body.
    EXPECT_NE(post.status, 200);
    EXPECT_EQ(post.body.find("Zalvoria"), std::string::npos);
}

// A large file to a client slower than the write time-out: cut off only when it falls below
// the rate the allowance gives. (The file is larger than loopback's socket buffers.)
TEST(WebFilesAlone, ALargeFileOutlastsTheWriteTimeOut) {
    testing::TempFolder folder;
    // 24 << 20 is 25165824 bytes, or 24 MiB.
    const std::string build(24 << 20, 'w');
    Write(folder.path() / "web/zalvoria.wasm", build);
    ServerOptions options = testing::TestOptions();
    options.webFolder = (folder.path() / "web").string();
    options.http.writeTimeout = std::chrono::milliseconds(300);
    // The idle connection below sends nothing, so its closing serves as a clock. At about 1000 ms
    // the download has been left unread for more than three times the 300 ms write time-out.
    options.http.headTimeout = std::chrono::milliseconds(1000);
    testing::TestServer server(options);
    RawConnection download(server.port());
    ASSERT_TRUE(download.Send(Request("GET", "/zalvoria.wasm", {})));
    // Nothing is read until the server has let an idle connection go, well past the write
    // time-out.
    RawConnection idle(server.port());
    ASSERT_TRUE(idle.ClosedByServer());
    std::optional<RawAnswer> answer = download.Read();
    ASSERT_TRUE(answer);
    // A download cut off on the way would be shorter than the file.
    EXPECT_EQ(answer->body.size(), build.size());
}

}  // namespace
}  // namespace zalvoria
