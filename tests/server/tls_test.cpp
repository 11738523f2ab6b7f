// The server's own https (--tls-cert, --tls-key): the calls and the web files over TLS with a
// certificate the test makes, what it refuses, and how the program takes the two flags.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <openssl/pem.h>
#include <openssl/x509v3.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <boost/asio/co_spawn.hpp>
#include <boost/asio/io_context.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/ssl.hpp>
#include <boost/asio/use_awaitable.hpp>
#include <boost/asio/use_future.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/http.hpp>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <future>

#include "raw_connection.h"
#include "test_server.h"

namespace zalvoria {
namespace {

namespace asio = boost::asio;
namespace ssl = asio::ssl;
namespace http = boost::beast::http;
namespace fs = std::filesystem;
using asio::ip::tcp;
using Request = http::request<http::string_body>;
using Response = http::response<http::string_body>;

// Writes a new P-256 key to `keyPath` and, unless `certificatePath` is empty, a certificate
// for 127.0.0.1 signed by it to `certificatePath`; false when OpenSSL could not.
bool MakeCertificate(const fs::path& keyPath, const fs::path& certificatePath) {
    // The calls below work in memory except for the two PEM files. The result is true only when
    // everything asked for was written, and the key and certificate objects are freed on the one
    // path out.
    EVP_PKEY* key = EVP_EC_gen("P-256");
    if (key == nullptr) {
        return false;
    }
    // Stays false when the key file cannot be opened, which also skips the certificate below, so
    // no certificate is left without its key.
    bool made = false;
    if (FILE* out = std::fopen(keyPath.c_str(), "w")) {
        // No cipher and no passphrase are given, so the key is stored unencrypted and can be
        // loaded without a prompt.
        made = PEM_write_PrivateKey(out, key, nullptr, nullptr, 0, nullptr, nullptr) == 1;
        std::fclose(out);
    }
    X509* certificate = X509_new();
    if (made && !certificatePath.empty()) {
        // The version field counts from zero, so 2 means X.509 v3, the version that allows the
        // extensions added below.
        X509_set_version(certificate, 2);
        ASN1_INTEGER_set(X509_get_serialNumber(certificate), 1);
        // Valid from 60 seconds ago until 86400 seconds from now; the minute in the past keeps a
        // certificate used at once from counting as not yet valid.
        X509_gmtime_adj(X509_getm_notBefore(certificate), -60);
        X509_gmtime_adj(X509_getm_notAfter(certificate), 24 * 3600);
        X509_set_pubkey(certificate, key);
        // This points at the name inside the certificate, so the entry added next changes the
        // certificate itself. Setting the same name as issuer must come after it, because that
        // call takes a copy.
        X509_NAME* name = X509_get_subject_name(certificate);
        X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC,
                                   reinterpret_cast<const unsigned char*>("127.0.0.1"), -1, -1, 0);
        X509_set_issuer_name(certificate, name);
        X509V3_CTX context;
        X509V3_set_ctx_nodb(&context);
        // Issuer and subject are the same certificate, as it is self-signed.
        X509V3_set_ctx(&context, certificate, certificate, nullptr, nullptr, 0);
        for (auto [nid, value] : {std::pair{NID_subject_alt_name, "IP:127.0.0.1"},
                                  std::pair{NID_basic_constraints, "critical,CA:TRUE"}}) {
            X509_EXTENSION* extension = X509V3_EXT_conf_nid(nullptr, &context, nid, value);
            // X509_add_ext stores a copy, so the extension is freed here either way; freeing null
            // does nothing. One failure keeps `made` false through the later turns.
            made = made && extension != nullptr && X509_add_ext(certificate, extension, -1) == 1;
            X509_EXTENSION_free(extension);
        }
        // Signing comes last because the signature covers the fields and extensions set above. It
        // returns the signature's length, hence the test for more than zero.
        made = made && X509_sign(certificate, key, EVP_sha256()) > 0;
        FILE* out = made ? std::fopen(certificatePath.c_str(), "w") : nullptr;
        made = out != nullptr && PEM_write_X509(out, certificate) == 1;
        if (out != nullptr) {
            std::fclose(out);
        }
    }
    X509_free(certificate);
    EVP_PKEY_free(key);
    return made;
}

// Sends `requests` in turn on one TLS connection to 127.0.0.1:`port`, checking the server's
// certificate against `trusted`; the answers. Throws when a step fails.
asio::awaitable<std::vector<Response>> Exchange(ssl::context& trusted, int port,
                                                std::vector<Request> requests) {
    // `requests` is taken by value and so lives in the coroutine's frame, while `trusted` is only
    // referred to and must outlive the run.
    auto executor = co_await asio::this_coro::executor;
    ssl::stream<tcp::socket> stream(executor, trusted);
    stream.set_verify_mode(ssl::verify_peer);
    // Verification is set before the handshake, which is where it takes effect: the chain must
    // lead to a trusted certificate and the certificate must name 127.0.0.1.
    stream.set_verify_callback(ssl::host_name_verification("127.0.0.1"));
    co_await stream.next_layer().async_connect(
        tcp::endpoint(asio::ip::make_address("127.0.0.1"), static_cast<unsigned short>(port)),
        asio::use_awaitable);
    co_await stream.async_handshake(ssl::stream_base::client, asio::use_awaitable);
    std::vector<Response> answers;
    // Kept across the loop, since a read may take in bytes beyond the end of one answer and those
    // belong to the next.
    boost::beast::flat_buffer buffer;
    for (Request& request : requests) {
        co_await http::async_write(stream, request, asio::use_awaitable);
        Response answer;
        co_await http::async_read(stream, buffer, answer, asio::use_awaitable);
        answers.push_back(std::move(answer));
    }
    co_return answers;
}

// Runs Exchange for at most ten seconds.
std::vector<Response> Over(ssl::context& trusted, int port, std::vector<Request> requests) {
    asio::io_context io;
    std::future<std::vector<Response>> answers =
        asio::co_spawn(io, Exchange(trusted, port, std::move(requests)), asio::use_future);
    // Returns as soon as the coroutine is done, or after ten seconds with it still suspended;
    // destroying `io` then destroys the coroutine too.
    io.run_for(std::chrono::seconds(10));
    if (answers.wait_for(std::chrono::seconds(0)) != std::future_status::ready) {
        throw std::runtime_error("no answer within ten seconds");
    }
    // Rethrows what Exchange threw, so a refused handshake reaches the caller as an exception.
    return answers.get();
}

Request MakeRequest(http::verb method, const std::string& target, const std::string& body = "") {
    // 11 stands for HTTP/1.1, where a connection stays open by default; Exchange relies on that to
    // send several requests over one.
    Request request(method, target, 11);
    request.set(http::field::host, "127.0.0.1");
    if (!body.empty()) {
        request.set(http::field::content_type, "application/json");
        request.body() = body;
    }
    // Sets Content-Length from the body, so it has to follow the body's assignment.
    request.prepare_payload();
    return request;
}

// Each test gets its own certificate, web folder and running https server, plus a client context
// that trusts just that certificate. The members' order matters: `server_` is declared last and so
// destroyed first, which stops the serving thread before `folder_` removes the files.
class Https : public ::testing::Test {
protected:
    Https() {
        key_ = folder_.path() / "key.pem";
        certificate_ = folder_.path() / "certificate.pem";
        if (!MakeCertificate(key_, certificate_)) {
            throw std::runtime_error("OpenSSL could not make a test certificate");
        }
        fs::create_directories(folder_.path() / "web");
        // The temporary stream closes at the end of this statement, so the page is completely
        // written before the server starts.
        std::ofstream(folder_.path() / "web/index.html") << "<!doctype html><p>over https";
        ServerOptions options = testing::TestOptions();
        options.webFolder = (folder_.path() / "web").string();
        options.tls = {certificate_.string(), key_.string()};
        server_ = std::make_unique<testing::TestServer>(options);
        trusted_.load_verify_file(certificate_.string());
    }

    testing::TempFolder folder_;
    fs::path key_;
    fs::path certificate_;
    ssl::context trusted_{ssl::context::tls_client};
    std::unique_ptr<testing::TestServer> server_;
};

TEST_F(Https, TheCallsAndTheFilesComeOverOneConnection) {
    std::vector<Response> answers =
        Over(trusted_, server_->port(),
             {MakeRequest(http::verb::post, "/Client/LoginWithCustomID",
                          R"({"TitleId":"ZALV1","CustomId":"tablet-1","CreateAccount":true})"),
              MakeRequest(http::verb::get, "/")});
    ASSERT_EQ(answers.size(), 2u);
    testing::json login = testing::json::parse(answers[0].body(), nullptr, false);
    EXPECT_EQ(login.value("code", 0), 200) << answers[0].body();
    EXPECT_TRUE(login["data"].contains("SessionTicket"));
    EXPECT_EQ(answers[1].result_int(), 200);
    EXPECT_EQ(answers[1].body(), "<!doctype html><p>over https");
    EXPECT_EQ(answers[1][http::field::content_type], "text/html; charset=utf-8");
    // A missing header reads as an empty string, so this checks that the policy is present,
    // whatever it says.
    EXPECT_NE(answers[1]["Content-Security-Policy"], "");

    // The ticket got over TLS works on the next connection.
    Request around = MakeRequest(http::verb::post, "/Client/GetLeaderboardAroundPlayer",
                                 R"({"StatisticName":"CompetitionHighScore","MaxResultsCount":1})");
    around.set("X-Authorization", login["data"].value("SessionTicket", ""));
    std::vector<Response> again = Over(trusted_, server_->port(), {around});
    EXPECT_EQ(testing::json::parse(again.at(0).body(), nullptr, false).value("code", 0), 200)
        << again.at(0).body();
}

TEST_F(Https, OldTlsAndPlainHttpGetNoAnswer) {
    // A client that offers TLS 1.1 at most (and would take any cipher) is refused.
    ssl::context old(ssl::context::tls_client);
    // Newer OpenSSL releases refuse TLS 1.0 and 1.1 above security level 0. Without this the
    // client could fail by itself, and the test would say nothing about the server.
    SSL_CTX_set_security_level(old.native_handle(), 0);
    // Set explicitly because a system-wide OpenSSL configuration may demand a higher minimum,
    // leaving no version between the two limits.
    SSL_CTX_set_min_proto_version(old.native_handle(), TLS1_VERSION);
    SSL_CTX_set_max_proto_version(old.native_handle(), TLS1_1_VERSION);
    // The certificate is trusted here as well, so that it is not the reason for the failure.
    old.load_verify_file(certificate_.string());
    EXPECT_ANY_THROW(Over(old, server_->port(), {MakeRequest(http::verb::get, "/")}));

    testing::RawConnection plain(server_->port());
    ASSERT_TRUE(plain.Send("GET / HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n"));
    EXPECT_FALSE(plain.Read());

    // Meanwhile a good client is served.
    EXPECT_EQ(
        Over(trusted_, server_->port(), {MakeRequest(http::verb::get, "/")}).at(0).result_int(),
        200);
}

// An `exitCode` of -1 means that the program did not start or did not exit normally.
struct ProgramRun {
    int exitCode = -1;
    std::string errors;
};

// Runs the built server with `args` until it exits by itself, keeping what it says on stderr.
ProgramRun RunServer(const std::vector<std::string>& args) {
    std::vector<std::string> all = {ZALVORIA_SERVER_BINARY};
    all.insert(all.end(), args.begin(), args.end());
    // These pointers lead into the strings of `all`, which must stay unchanged until the spawn;
    // the list has to end with a null pointer.
    std::vector<char*> argv;
    for (std::string& arg : all) {
        argv.push_back(arg.data());
    }
    argv.push_back(nullptr);
    int errors[2];
    // Close-on-exec keeps both pipe ends out of the new program; the copy made by dup2 as its
    // stderr lacks that flag and stays open.
    if (pipe2(errors, O_CLOEXEC) != 0) {
        return {};
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, errors[1], STDERR_FILENO);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    pid_t pid = -1;
    int spawned = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    // The parent's write end has to go before the reading starts, or the loop below would never
    // see the end of the pipe.
    close(errors[1]);
    ProgramRun run;
    if (spawned != 0) {
        close(errors[0]);
        return run;
    }
    char chunk[4096];
    // Reads to the end before waiting: a child with more to say than the pipe holds would block,
    // and waitpid with it.
    for (ssize_t got; (got = read(errors[0], chunk, sizeof chunk)) > 0;) {
        run.errors.append(chunk, static_cast<size_t>(got));
    }
    close(errors[0]);
    int status = 0;
    waitpid(pid, &status, 0);
    run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return run;
}

TEST(HttpsFlags, TheProgramTakesThePairOrNeitherAndWarnsOfAnOpenKey) {
    testing::TempFolder folder;
    fs::path key = folder.path() / "key.pem";
    fs::path certificate = folder.path() / "certificate.pem";
    fs::path otherKey = folder.path() / "other-key.pem";
    ASSERT_TRUE(MakeCertificate(key, certificate));
    // With an empty certificate path only a key is written, one that does not belong to
    // `certificate`.
    ASSERT_TRUE(MakeCertificate(otherKey, {}));
    fs::path openKey = folder.path() / "open-key.pem";
    fs::copy_file(key, openKey);
    // The modes are set outright, so they depend neither on the umask nor on what copy_file
    // carried over. Only `openKey` can be read by group and others.
    chmod(key.c_str(), 0600);
    chmod(otherKey.c_str(), 0600);
    chmod(openKey.c_str(), 0644);
    std::string database = (folder.path() / "board.sqlite").string();

    struct Case {
        std::vector<std::string> flags;
        int exitCode;
        std::string says;
        bool warns;
    };
    // Exit code 2 goes with flags that are wrong in themselves, 1 with a well-formed pair that
    // cannot be used. The last case has both a missing certificate and an open key, so the warning
    // is expected even though the start fails.
    const std::vector<Case> cases = {
        {{"--tls-cert", certificate}, 2, "--tls-cert and --tls-key go together", false},
        {{"--tls-key", key}, 2, "--tls-cert and --tls-key go together", false},
        {{"--web", (folder.path() / "missing").string()}, 2, "not a folder", false},
        {{"--tls-cert", certificate, "--tls-key", otherKey}, 1, "key values mismatch", false},
        {{"--tls-cert", (folder.path() / "missing.pem").string(), "--tls-key", openKey},
         1,
         "cannot use the certificate",
         true},
    };
    for (const Case& test : cases) {
        std::vector<std::string> args = {"--port", "0", "--db", database};
        args.insert(args.end(), test.flags.begin(), test.flags.end());
        SCOPED_TRACE(test.flags.front() + " " + test.flags.back());
        ProgramRun run = RunServer(args);
        EXPECT_EQ(run.exitCode, test.exitCode) << run.errors;
        EXPECT_NE(run.errors.find(test.says), std::string::npos) << run.errors;
        // Compares two booleans, so a warning where none is expected fails as well as a missing
        // one.
        EXPECT_EQ(
            run.errors.find("warning: others than its owner may read the key") != std::string::npos,
            test.warns)
            << run.errors;
    }
}

}  // namespace
}  // namespace zalvoria
