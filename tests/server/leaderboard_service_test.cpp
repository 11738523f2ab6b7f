// The game's calls through real HTTP on loopback: accounts, names, statistics and boards.

#include "server/leaderboard_service.h"

#include <gtest/gtest.h>
#include <sys/resource.h>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "raw_connection.h"
#include "server/redis_leaderboard.h"
#include "test_server.h"

namespace zalvoria {
namespace {

using testing::Ids;
using testing::json;
using testing::Reply;
using testing::Session;
using testing::TestServer;

// The calls' tests, run over each store.
class LeaderboardService : public testing::BothStores {};

const char* const kHighScore = "CompetitionHighScore";
const char* const kExperience = "ExperienceTotalScore";

TEST_P(LeaderboardService, LoginCreatesTheAccountOnceThenFindsIt) {
    TestServer server;
    json login = {
        {"TitleId", "ZALV1"},
        {"CustomId", "device-1"},
        {"CreateAccount", true},
        {"InfoRequestParameters",
         {{"GetPlayerProfile", true}, {"ProfileConstraints", {{"ShowDisplayName", true}}}}}};
    Reply first = server.Call("LoginWithCustomID", login);
    ASSERT_EQ(first.code(), 200) << first.body.dump();
    const json& created = first.data();
    EXPECT_TRUE(created.at("NewlyCreated").get<bool>());
    std::string id = created.at("PlayFabId");
    EXPECT_EQ(id.size(), 16u);
    EXPECT_EQ(id.find_first_not_of("0123456789ABCDEF"), std::string::npos);
    EXPECT_EQ(created.at("SessionTicket").get<std::string>().size(), 32u);
    EXPECT_TRUE(created.at("EntityToken").at("EntityToken").is_string());
    EXPECT_EQ(created.at("EntityToken").at("Entity").at("Type"), "title_player_account");
    // A brand-new account has no profile yet.
    EXPECT_FALSE(created.at("InfoResultPayload").contains("PlayerProfile"));

    ASSERT_EQ(server.Rename({id, created.at("SessionTicket")}, "Ana").code(), 200);
    Reply again = server.Call("LoginWithCustomID", login);
    ASSERT_EQ(again.code(), 200);
    EXPECT_FALSE(again.data().at("NewlyCreated").get<bool>());
    EXPECT_EQ(again.data().at("PlayFabId"), id);
    EXPECT_NE(again.data().at("SessionTicket"), created.at("SessionTicket"));
    EXPECT_EQ(again.data().at("InfoResultPayload").at("PlayerProfile"),
              json({{"PlayerId", id}, {"TitleId", "ZALV1"}, {"DisplayName", "Ana"}}));

    Session other = server.Login("device-2");
    EXPECT_NE(other.playFabId, id);
}

TEST_P(LeaderboardService, LoginRefusesAnUnknownIdWithoutCreateAccountAndAnotherTitle) {
    TestServer server;
    Reply unknown = server.Call("LoginWithCustomID", {{"TitleId", "ZALV1"}, {"CustomId", "x"}});
    EXPECT_EQ(unknown.http, 400);
    EXPECT_EQ(unknown.error(), "AccountNotFound");
    EXPECT_EQ(unknown.body.at("errorCode"), 1001);

    Reply title = server.Call("LoginWithCustomID",
                              {{"TitleId", "OTHER"}, {"CustomId", "x"}, {"CreateAccount", true}});
    EXPECT_EQ(title.error(), "InvalidTitleId");
    EXPECT_EQ(title.body.at("errorCode"), 1004);
}

// Logging in again and again with one custom id leaves only that player's newest tickets
// valid, also after a restart.
TEST_P(LeaderboardService, OnlyAPlayersNewestTicketsStayValid) {
    testing::TempFolder folder;
    auto database = folder.path() / "board.sqlite";
    ServerOptions options = testing::TestOptions();
    options.service.ticketsPerPlayer = 3;
    std::vector<Session> logins;
    auto expectNewestValid = [&](TestServer& server) {
        for (size_t i = 0; i < logins.size(); ++i) {
            SCOPED_TRACE(i);
            EXPECT_EQ(server.Send(logins[i], kExperience, 1).code(),
                      i + 3 >= logins.size() ? 200 : 401);
        }
    };
    {
        TestServer server(options, database);
        for (int i = 0; i < 6; ++i) {
            logins.push_back(server.Login("device"));
        }
        expectNewestValid(server);
        // Another player's tickets are not touched.
        Session other = server.Login("other");
        EXPECT_EQ(server.Send(other, kExperience, 1).code(), 200);
    }
    TestServer restarted(options, database);
    expectNewestValid(restarted);
}

TEST_P(LeaderboardService, NewAccountsFromOneAddressAreLimited) {
    ServerOptions options = testing::TestOptions();
    options.service.accountLimit = 3;
    options.service.accountWindow = std::chrono::seconds(60);
    TestServer server(options);
    for (const char* id : {"a", "b", "c"}) {
        server.Login(id);
    }
    Reply refused = server.Call("LoginWithCustomID",
                                {{"TitleId", "ZALV1"}, {"CustomId", "d"}, {"CreateAccount", true}});
    EXPECT_EQ(refused.http, 429);
    EXPECT_EQ(refused.error(), "APIClientRequestRateLimitExceeded");
    EXPECT_EQ(refused.body.at("retryAfterSeconds"), 20);
    // Existing accounts still log in, and other machines still make theirs.
    EXPECT_EQ(server.Login("a", false).playFabId.size(), 16u);
    testing::RawConnection elsewhere(server.port(), "127.0.0.2");
    elsewhere.Send(
        testing::RawRequest("POST", "/Client/LoginWithCustomID", "application/json",
                            R"({"TitleId":"ZALV1","CustomId":"e","CreateAccount":true})"));
    std::optional<testing::RawAnswer> answer = elsewhere.Read();
    ASSERT_TRUE(answer);
    EXPECT_EQ(answer->status, 200);
    server.clock.seconds += 20;
    EXPECT_EQ(server.Login("d").playFabId.size(), 16u);
}

TEST(SqliteStore, KeepsCustomIdsAndTicketsOutOfTheDatabaseFile) {
    TestServer server;
    const std::string customId = "secret-device-identifier-0123";
    Session session = server.Login(customId);
    ASSERT_EQ(server.Send(session, kHighScore, 5).code(), 200);
    std::string stored;
    for (const char* suffix : {"", "-wal"}) {
        std::ifstream file(server.folder() / (std::string("leaderboard.sqlite") + suffix),
                           std::ios::binary);
        stored.append(std::istreambuf_iterator<char>(file), {});
    }
    ASSERT_FALSE(stored.empty());
    EXPECT_EQ(stored.find(customId), std::string::npos);
    EXPECT_EQ(stored.find(session.ticket), std::string::npos);
}

// The log is written in zeros to its full size at the start, so its flushes never grow the
// file; a copy taken while the server runs (as a crash leaves it) still holds every durable
// write, and a backup can be taken meanwhile.
TEST(SqliteStore, TheLogHasItsRoomFromTheStartACrashCopyRecoversEveryWriteAndBackupsStillWork) {
    testing::TempFolder folder;
    const std::filesystem::path database = folder.path() / "board.sqlite";
    const std::filesystem::path copy = folder.path() / "copy.sqlite";
    {
        Store store(database.string());
        EXPECT_GT(std::filesystem::file_size(database.string() + "-wal"), 16u << 20);
        std::vector<StoreWrite> writes;
        for (uint64_t player = 1; player <= 50; ++player) {
            writes.push_back(
                SetStatistic{player, kHighScore, static_cast<int32_t>(player), player});
        }
        ASSERT_TRUE(store.Apply(writes));
        ASSERT_TRUE(store.Apply({SetStatistic{7, kHighScore, 700, 51}}));
        std::filesystem::copy_file(database, copy);
        std::filesystem::copy_file(database.string() + "-wal", copy.string() + "-wal");
        // The backup the classroom guide gives works while the store is open.
        sqlite3* source = nullptr;
        sqlite3* target = nullptr;
        ASSERT_EQ(sqlite3_open(database.string().c_str(), &source), SQLITE_OK);
        ASSERT_EQ(sqlite3_open((folder.path() / "backup.sqlite").string().c_str(), &target),
                  SQLITE_OK);
        sqlite3_backup* backup = sqlite3_backup_init(target, "main", source, "main");
        ASSERT_NE(backup, nullptr);
        EXPECT_EQ(sqlite3_backup_step(backup, -1), SQLITE_DONE);
        sqlite3_backup_finish(backup);
        sqlite3_stmt* count = nullptr;
        sqlite3_prepare_v2(target, "SELECT count(*) FROM statistics", -1, &count, nullptr);
        ASSERT_EQ(sqlite3_step(count), SQLITE_ROW);
        EXPECT_EQ(sqlite3_column_int(count, 0), 50);
        sqlite3_finalize(count);
        sqlite3_close(target);
        sqlite3_close(source);
    }
    Store recovered(copy.string());
    StoreSnapshot snapshot = recovered.Load(0);
    ASSERT_EQ(snapshot.statistics.size(), 50u);
    for (const StoredStatistic& statistic : snapshot.statistics) {
        EXPECT_EQ(statistic.value, statistic.player == 7 ? 700 : int32_t(statistic.player));
    }
}

// Limits the size of the files this process writes while it lives, as a full disk would; a write
// past it fails (rather than stopping the process).
class FileSizeLimit {
public:
    explicit FileSizeLimit(rlim_t bytes) : oldSignal_(std::signal(SIGXFSZ, SIG_IGN)) {
        getrlimit(RLIMIT_FSIZE, &was_);
        rlimit small = was_;
        small.rlim_cur = bytes;
        EXPECT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    }
    ~FileSizeLimit() {
        setrlimit(RLIMIT_FSIZE, &was_);
        std::signal(SIGXFSZ, oldSignal_);
    }
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;

private:
    rlimit was_{};
    void (*oldSignal_)(int);
};

// The log's room ahead is a speed-up: where the disk cannot give it (here a file size limit, as a
// full disk would), the store still opens, takes its zeros back and keeps every write.
TEST(SqliteStore, WithoutRoomForTheLogAheadItOpensAndKeepsEveryWrite) {
    testing::TempFolder folder;
    const std::filesystem::path database = folder.path() / "board.sqlite";
    {
        FileSizeLimit limit(4u << 20);
        Store store(database.string());
        EXPECT_LT(std::filesystem::file_size(database.string() + "-wal"), 4u << 20);
        ASSERT_TRUE(store.Apply({SetStatistic{7, kHighScore, 700, 1}}));
    }
    Store reopened(database.string());
    StoreSnapshot snapshot = reopened.Load(0);
    ASSERT_EQ(snapshot.statistics.size(), 1u);
    EXPECT_EQ(snapshot.statistics[0].value, 700);
}

// A transaction's log frames reach the file in one write at its commit, or in pieces when they
// are many: a write the disk refuses (here past a file size limit) fails that commit, and the
// ones before and after it stand.
TEST(SqliteStore, ALogWriteTheDiskRefusesFailsItsCommitAndNoOther) {
    testing::TempFolder folder;
    const std::filesystem::path database = folder.path() / "board.sqlite";
    std::vector<StoreWrite> many;
    for (uint64_t player = 100; player < 20100; ++player) {
        many.push_back(SetStatistic{player, kHighScore, 1, player});
    }
    {
        Store store(database.string());
        ASSERT_TRUE(store.Apply({SetStatistic{7, kHighScore, 700, 1}}));
        {
            FileSizeLimit limit(256u << 10);
            EXPECT_FALSE(store.Commit(many));
        }
        EXPECT_TRUE(store.Apply({SetStatistic{8, kHighScore, 800, 2}}));
        EXPECT_TRUE(store.Apply(many));
    }
    Store reopened(database.string());
    StoreSnapshot snapshot = reopened.Load(0);
    ASSERT_EQ(snapshot.statistics.size(), many.size() + 2);
    EXPECT_EQ(snapshot.statistics[0].value, 700);
    EXPECT_EQ(snapshot.statistics[1].value, 800);
}

// A Redis that asks for a password gets it on every connection; without the right one the
// server does not start, and says why without repeating what it was given.
TEST(RedisStore, APasswordIsSentAndAWrongOneStopsTheStartWithoutShowingIt) {
    testing::TestRedis* redis = testing::TestRedis::GuardedByPassword();
    if (redis == nullptr) {
        GTEST_SKIP() << "redis-server is not installed or did not start on loopback";
    }
    EXPECT_FALSE(ParseRedisUrl("redis://user:horse@127.0.0.1:6379"));
    ServerOptions options = testing::TestOptions();
    options.store = redis->Url();
    options.storePassword = testing::TestRedis::kPassword;
    {
        TestServer server(options);
        EXPECT_FALSE(server.Login("device").ticket.empty());
    }
    for (const char* password : {"", "wrong horse"}) {
        SCOPED_TRACE(password);
        options.storePassword = password;
        try {
            TestServer server(options);
            ADD_FAILURE() << "served without the right password";
        } catch (const StoreError& failure) {
            EXPECT_EQ(std::string(failure.what()).find("horse"), std::string::npos)
                << failure.what();
        }
    }
}

// Names kept before look-alikes were refused get their look-alike keys at the next start.
TEST(RedisStore, NamesKeptWithoutLookAlikeKeysGetThemAtTheNextStart) {
    testing::TestRedis* redis = testing::TestRedis::Get();
    if (redis == nullptr) {
        GTEST_SKIP() << "redis-server is not installed or did not start on loopback";
    }
    ServerOptions options = testing::TestOptions();
    options.store = redis->Url();
    Session alice;
    {
        TestServer server(options);
        alice = server.Login("alice");
        ASSERT_EQ(server.Rename(alice, "Alice").code(), 200);
    }
    {
        std::optional<RedisAddress> address = ParseRedisUrl(options.store);
        ASSERT_TRUE(address);
        RedisPool pool(*address);
        RedisPool::Lease client = pool.Borrow();
        const std::string prefix = RedisLeaderboard::Prefix("ZALV1");
        client->Command({"DEL", prefix + "looks", prefix + "looks-made"});
        client->Command({"HDEL", prefix + "player:" + alice.playFabId, "look"});
    }
    TestServer server(options);
    Session other = server.Login("other");
    EXPECT_EQ(server.Rename(other, "\xD0\x90lice").error(), "NameNotAvailable");
    EXPECT_EQ(server.Rename(alice, "Alicia").code(), 200);
    EXPECT_EQ(server.Rename(other, "\xD0\x90lice").code(), 200);
}

// What was changed by hand in Redis, or damaged, never reaches an answer as it stands: a score
// outside the values' range fails the call, a name that is not UTF-8 is left out.
TEST(RedisStore, ABoardReadFromDamagedDataIsRefusedOrLeavesTheDamageOut) {
    testing::TestRedis* redis = testing::TestRedis::Get();
    if (redis == nullptr) {
        GTEST_SKIP() << "redis-server is not installed or did not start on loopback";
    }
    ServerOptions options = testing::TestOptions();
    options.store = redis->Url();
    TestServer server(options);
    Session player = server.Login("p");
    ASSERT_EQ(server.Rename(player, "Ana").code(), 200);
    ASSERT_EQ(server.Send(player, kHighScore, 5).code(), 200);
    std::optional<RedisAddress> address = ParseRedisUrl(options.store);
    ASSERT_TRUE(address);
    RedisPool pool(*address);
    RedisPool::Lease client = pool.Borrow();
    const std::string prefix = RedisLeaderboard::Prefix("ZALV1");
    const std::string board = prefix + "board:" + kHighScore;
    std::string member(
        client->Command({"HGET", prefix + "at:" + kHighScore, player.playFabId}).Text());
    ASSERT_FALSE(member.empty());

    // The top rows a board's reads keep show a change made by hand once they expire: they are
    // dropped here at each such change instead.
    const std::string kept = prefix + "top:" + kHighScore;
    client->Command({"HSET", prefix + "shown", player.playFabId, "A\xFF\xFEna"});
    Reply page = server.Page(player, kHighScore, 0, 10);
    ASSERT_EQ(page.code(), 200) << page.raw.body;
    EXPECT_EQ(page.data()["Leaderboard"][0]["StatValue"], 5);
    EXPECT_FALSE(page.data()["Leaderboard"][0].contains("DisplayName"));
    long long lifetime = client->Command({"PTTL", kept}).Integer();
    EXPECT_GT(lifetime, 0);
    EXPECT_LE(lifetime, 2000);

    for (const char* score : {"-1e300", "-2147483649", "2147483649", "-inf"}) {
        SCOPED_TRACE(score);
        client->Command({"ZADD", board, score, member});
        client->Command({"DEL", kept});
        EXPECT_EQ(server.Page(player, kHighScore, 0, 10).error(), "InternalServerError");
        EXPECT_EQ(server.Around(player, kHighScore, 3).error(), "InternalServerError");
    }
}

// A board's kept top rows are dropped by every update that reaches them, also after they
// expired and were kept again: updates look for them only while the board is marked as keeping
// some, and the mark goes with the first update that finds none.
TEST(RedisStore, KeptTopRowsFollowEveryUpdateAcrossTheirExpiry) {
    testing::TestRedis* redis = testing::TestRedis::Get();
    if (redis == nullptr) {
        GTEST_SKIP() << "redis-server is not installed or did not start on loopback";
    }
    ServerOptions options = testing::TestOptions();
    options.store = redis->Url();
    TestServer server(options);
    Session ana = server.Login("ana");
    Session ben = server.Login("ben");
    std::optional<RedisAddress> address = ParseRedisUrl(options.store);
    ASSERT_TRUE(address);
    RedisPool pool(*address);
    RedisPool::Lease client = pool.Borrow();
    const std::string prefix = RedisLeaderboard::Prefix("ZALV1");
    const std::string kept = prefix + "top:" + kHighScore;
    const std::string at = prefix + "at:" + kHighScore;
    auto top = [&] {
        Reply page = server.Page(ana, kHighScore, 0, 10);
        EXPECT_EQ(page.code(), 200) << page.raw.body;
        return page.data()["Leaderboard"][0]["StatValue"].get<int>();
    };
    ASSERT_EQ(server.Send(ana, kHighScore, 5).code(), 200);
    EXPECT_EQ(top(), 5);
    EXPECT_EQ(client->Command({"HEXISTS", at, "~top"}).Integer(), 1);
    ASSERT_EQ(server.Send(ben, kHighScore, 7).code(), 200);
    EXPECT_EQ(top(), 7);
    // As when the kept rows expire: the next update finds none and takes the mark away, so the
    // one after it looks for none; a read keeps them and marks the board again.
    client->Command({"DEL", kept});
    ASSERT_EQ(server.Send(ana, kHighScore, 8).code(), 200);
    EXPECT_EQ(client->Command({"HEXISTS", at, "~top"}).Integer(), 0);
    ASSERT_EQ(server.Send(ana, kHighScore, 9).code(), 200);
    EXPECT_EQ(top(), 9);
    EXPECT_EQ(client->Command({"HEXISTS", at, "~top"}).Integer(), 1);
    ASSERT_EQ(server.Send(ben, kHighScore, 10).code(), 200);
    EXPECT_EQ(top(), 10);
}

TEST_P(LeaderboardService, DisplayNamesMustBeThreeToTwentyFiveCharacters) {
    TestServer server;
    Session session = server.Login("device");
    struct Case {
        json name;
        std::string error;
    };
    const Case cases[] = {
        {"ab", "InvalidParams"},
        {"abc", ""},
        {"ab  ", ""},
        {std::string(25, 'n'), ""},
        {std::string(26, 'n'), "InvalidParams"},
        {"", "InvalidParams"},
        {42, "InvalidParams"},
        {nullptr, "InvalidParams"},
        {"line\nbreak", "InvalidParams"},
        {"'; DROP TABLE players;--", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name.dump());
        Reply reply =
            server.Call("UpdateUserTitleDisplayName", {{"DisplayName", c.name}}, session.ticket);
        if (c.error.empty()) {
            EXPECT_EQ(reply.code(), 200);
            EXPECT_EQ(reply.data().at("DisplayName"), c.name);
        } else {
            EXPECT_EQ(reply.error(), c.error);
            EXPECT_TRUE(reply.body.at("errorDetails").contains("DisplayName"));
        }
    }
}

TEST_P(LeaderboardService, DisplayNamesAreUniqueInAnyCaseAndFreedByRenaming) {
    TestServer server;
    Session ana = server.Login("ana");
    Session bob = server.Login("bob");
    ASSERT_EQ(server.Rename(ana, "Ana").code(), 200);

    Reply taken = server.Rename(bob, "aNA");
    EXPECT_EQ(taken.error(), "NameNotAvailable");
    EXPECT_EQ(taken.body.at("errorCode"), 1058);

    // One's own name, in the same or another case, is no clash.
    EXPECT_EQ(server.Rename(ana, "Ana").code(), 200);
    EXPECT_EQ(server.Rename(ana, "ANA").code(), 200);

    ASSERT_EQ(server.Rename(ana, "Anabel").code(), 200);
    EXPECT_EQ(server.Rename(bob, "ana").code(), 200);
    EXPECT_EQ(server.Rename(ana, "Ana").error(), "NameNotAvailable");
}

// A child's name on a children's board cannot be taken by another in disguise, and the name
// is shown as it was sent.
TEST_P(LeaderboardService, LookAlikesOfATakenNameAreRefused) {
    TestServer server;
    Session ana = server.Login("ana");
    Session other = server.Login("other");
    ASSERT_EQ(server.Rename(ana, " Admin ").code(), 200);
    struct Case {
        const char* what;
        std::string name;
        std::string error;
    };
    const Case cases[] = {
        {"another case", "ADMIN", "NameNotAvailable"},
        {"fullwidth", "\xEF\xBC\xA1\xEF\xBD\x84min", "NameNotAvailable"},
        {"without the blanks", "Admin", "NameNotAvailable"},
        {"other blanks", "Admin\xE3\x80\x80\xE3\x80\x80", "NameNotAvailable"},
        {"a zero-width space inside", "Ad\xE2\x80\x8Bmin", "InvalidParams"},
        {"a direction override", "\xE2\x80\xAEnimdA", "InvalidParams"},
        {"blanks only", "    ", "InvalidParams"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(server.Rename(other, c.name).error(), c.error);
    }
    ASSERT_EQ(server.Send(ana, kHighScore, 9).code(), 200);
    EXPECT_EQ(server.Page(ana, kHighScore, 0, 1).data()["Leaderboard"][0]["DisplayName"],
              " Admin ");
    // Its owner may write it another way.
    EXPECT_EQ(server.Rename(ana, "ADMIN").code(), 200);
}

// After the display-name rule, one check for every store: a name that looks like another
// player's is taken, one that shows nothing or stacks marks is invalid; also after a restart.
TEST_P(LeaderboardService, NamesThatLookLikeAnothersOrShowNothingAreRefused) {
    testing::TempFolder folder;
    auto database = folder.path() / "board.sqlite";
    const std::string manyMarks = "a" + [] {
        std::string marks;
        for (int i = 0; i < 24; ++i) {
            marks += "\xCC\x81";  // U+0301, a combining acute accent
        }
        return marks;
    }();
    struct Case {
        const char* what;
        std::string name;
        std::string error;
    };
    const Case cases[] = {
        {"a Cyrillic A", "\xD0\x90lice", "NameNotAvailable"},
        {"a capital I for the l", "AIice", "NameNotAvailable"},
        {"a combining accent",
         "Ali\xCC\x81"
         "ce",
         "NameNotAvailable"},
        {"a combining stroke", "A\xCC\xB6lice", "NameNotAvailable"},
        {"another case", "aLICE", "NameNotAvailable"},
        {"a zero for the o", "B0b", "NameNotAvailable"},
        {"braille blanks", "\xE2\xA0\x80\xE2\xA0\x80\xE2\xA0\x80", "InvalidParams"},
        {"blanks and braille blanks", " \xE2\xA0\x80 ", "InvalidParams"},
        {"marks only", "\xCC\x81\xCC\x81\xCC\x81", "InvalidParams"},
        {"24 marks on one letter", manyMarks, "InvalidParams"},
        // (On an x, which no mark composes with.)
        {"3 marks on one letter", "Ex\xCC\xA3\xCC\x82\xCC\x81", "InvalidParams"},
        {"2 marks on one letter", "Ex\xCC\xA3\xCC\x82mi", ""},
        {"a letter written whole with 3", "\xE1\xBE\x82rgo", ""},
        {"another name", "Alicia", ""},
    };
    {
        TestServer server(testing::TestOptions(), database);
        Session alice = server.Login("alice");
        Session bob = server.Login("bob");
        Session other = server.Login("other");
        ASSERT_EQ(server.Rename(alice, "Alice").code(), 200);
        ASSERT_EQ(server.Rename(bob, "Bob").code(), 200);
        for (const Case& c : cases) {
            SCOPED_TRACE(c.what);
            Reply reply = server.Rename(other, c.name);
            EXPECT_EQ(reply.error(), c.error) << reply.body.dump();
            if (c.error == "NameNotAvailable") {
                EXPECT_EQ(reply.body.value("errorCode", 0), 1058);
            } else if (!c.error.empty()) {
                EXPECT_EQ(reply.body.value("errorCode", 0), 1000);
                EXPECT_TRUE(reply.body["errorDetails"].contains("DisplayName"));
            }
        }
        // Its owner may write it another way; the name given up is free for a look-alike.
        EXPECT_EQ(server.Rename(alice, "AIice").code(), 200);
        EXPECT_EQ(server.Rename(bob, "Robert").code(), 200);
        EXPECT_EQ(server.Rename(other, "B0b").code(), 200);
    }
    TestServer server(testing::TestOptions(), database);
    Session other = server.Login("newcomer");
    EXPECT_EQ(server.Rename(other, "\xD0\x90lice").error(), "NameNotAvailable");
    EXPECT_EQ(server.Rename(other, "Bob").error(), "NameNotAvailable");
}

TEST_P(LeaderboardService, HighScoresKeepTheHighestAndExperienceAddsUp) {
    TestServer server(testing::TestOptionsKeeping("Other"));
    Session player = server.Login("p");
    for (int value : {30, 50, 40}) {
        ASSERT_EQ(server.Send(player, kHighScore, value).code(), 200);
        ASSERT_EQ(server.Send(player, kExperience, value).code(), 200);
        ASSERT_EQ(server.Send(player, "Other", value).code(), 200);
    }
    EXPECT_EQ(server.Around(player, kHighScore, 1).data()["Leaderboard"][0]["StatValue"], 50);
    EXPECT_EQ(server.Around(player, kExperience, 1).data()["Leaderboard"][0]["StatValue"], 120);
    // Any other statistic keeps the last value sent.
    EXPECT_EQ(server.Around(player, "Other", 1).data()["Leaderboard"][0]["StatValue"], 40);
}

TEST_P(LeaderboardService, ASumLeavingTheIntRangeIsRefusedAndTheValueStays) {
    TestServer server;
    Session player = server.Login("p");
    ASSERT_EQ(server.Send(player, kExperience, 2147483000).code(), 200);
    Reply overflow = server.Send(player, kExperience, 1000);
    EXPECT_EQ(overflow.error(), "StatisticValueAggregationOverflow");
    EXPECT_EQ(overflow.body.at("errorCode"), 1308);
    EXPECT_EQ(server.Around(player, kExperience, 1).data()["Leaderboard"][0]["StatValue"],
              2147483000);
}

TEST_P(LeaderboardService, AnUpdateNamingAStatisticTwiceChangesNothing) {
    TestServer server;
    Session player = server.Login("p");
    Reply reply = server.Call("UpdatePlayerStatistics",
                              {{"Statistics",
                                {{{"StatisticName", kExperience}, {"Value", 5}},
                                 {{"StatisticName", kExperience}, {"Value", 6}}}}},
                              player.ticket);
    EXPECT_EQ(reply.error(), "DuplicateStatisticName");
    EXPECT_EQ(reply.body.at("errorCode"), 1253);
    EXPECT_TRUE(server.Around(player, kExperience, 5).data()["Leaderboard"].empty());
}

TEST_P(LeaderboardService, AnUpdateOfTwoStatisticsIsAllOrNothing) {
    TestServer server;
    Session player = server.Login("p");
    ASSERT_EQ(server.Send(player, kExperience, 2147483647).code(), 200);
    Reply reply = server.Call("UpdatePlayerStatistics",
                              {{"Statistics",
                                {{{"StatisticName", kHighScore}, {"Value", 5}},
                                 {{"StatisticName", kExperience}, {"Value", 1}}}}},
                              player.ticket);
    EXPECT_EQ(reply.error(), "StatisticValueAggregationOverflow");
    EXPECT_TRUE(server.Around(player, kHighScore, 5).data()["Leaderboard"].empty());
}

// Twelve players with scores 12, 11, ..., 1 (player i has 12 - i), entered in that order.
class RankedBoard : public testing::BothStores {
protected:
    void SetUp() override {
        BothStores::SetUp();
        if (IsSkipped()) {
            return;
        }
        for (int i = 0; i < 12; ++i) {
            players.push_back(server.Login("player" + std::to_string(i)));
            ASSERT_EQ(server.Send(players.back(), kHighScore, 12 - i).code(), 200);
        }
    }
    std::vector<std::string> IdsOf(std::initializer_list<int> indexes) const {
        std::vector<std::string> ids;
        for (int i : indexes) {
            ids.push_back(players[i].playFabId);
        }
        return ids;
    }

    TestServer server;
    std::vector<Session> players;
};

TEST_P(RankedBoard, PagesFollowOneAnotherWithConsecutivePositions) {
    Reply first = server.Page(players[0], kHighScore, 0, 10);
    ASSERT_EQ(first.code(), 200);
    EXPECT_EQ(first.data().at("Version"), 0);
    EXPECT_EQ(Ids(first), IdsOf({0, 1, 2, 3, 4, 5, 6, 7, 8, 9}));
    Reply second = server.Page(players[0], kHighScore, 10, 10);
    EXPECT_EQ(Ids(second), IdsOf({10, 11}));
    EXPECT_EQ(second.data()["Leaderboard"][0]["Position"], 10);
    EXPECT_EQ(second.data()["Leaderboard"][1]["Position"], 11);
    EXPECT_EQ(second.data()["Leaderboard"][1]["StatValue"], 1);
    EXPECT_TRUE(server.Page(players[0], kHighScore, 12, 10).data()["Leaderboard"].empty());
    // A kept statistic nobody has a value of yet has an empty board; there is no board of any
    // other name.
    EXPECT_TRUE(server.Page(players[0], kExperience, 0, 10).data()["Leaderboard"].empty());
    EXPECT_EQ(server.Page(players[0], "NoSuchBoard", 0, 10).error(), "InvalidParams");
}

TEST_P(RankedBoard, AroundThePlayerCentresAndStopsAtBothEnds) {
    struct Case {
        int player;
        int count;
        std::vector<int> expected;
    };
    const Case cases[] = {
        {0, 5, {0, 1, 2, 3, 4}},
        {1, 5, {0, 1, 2, 3, 4}},
        {2, 5, {0, 1, 2, 3, 4}},
        {3, 5, {1, 2, 3, 4, 5}},
        {6, 5, {4, 5, 6, 7, 8}},
        {6, 4, {5, 6, 7, 8}},
        {10, 5, {7, 8, 9, 10, 11}},
        {11, 5, {7, 8, 9, 10, 11}},
        {11, 1, {11}},
        {4, 1, {4}},
        {5, 100, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "player " << c.player << " count " << c.count);
        Reply reply = server.Around(players[c.player], kHighScore, c.count);
        std::vector<std::string> expected;
        for (int i : c.expected) {
            expected.push_back(players[i].playFabId);
        }
        EXPECT_EQ(Ids(reply), expected);
        EXPECT_EQ(reply.data()["Leaderboard"][0]["Position"], c.expected.front());
    }
}

TEST_P(RankedBoard, APlayerWithoutAValueGetsTheTopOfTheBoard) {
    Session newcomer = server.Login("newcomer");
    EXPECT_EQ(Ids(server.Around(newcomer, kHighScore, 3)), IdsOf({0, 1, 2}));
}

TEST_P(RankedBoard, AroundAnotherPlayerByIdAndAnUnknownId) {
    Reply reply = server.Call("GetLeaderboardAroundPlayer",
                              {{"StatisticName", kHighScore},
                               {"MaxResultsCount", 3},
                               {"PlayFabId", players[8].playFabId}},
                              players[0].ticket);
    EXPECT_EQ(Ids(reply), IdsOf({7, 8, 9}));
    Reply unknown = server.Call("GetLeaderboardAroundPlayer",
                                {{"StatisticName", kHighScore}, {"PlayFabId", "0000000000000001"}},
                                players[0].ticket);
    EXPECT_EQ(unknown.error(), "AccountNotFound");
}

TEST_P(RankedBoard, TiesGoToWhoeverReachedTheValueFirst) {
    // Player 11 reaches 12 now, after player 0 did; player 0 then sends 12 again, which
    // changes nothing and keeps its place.
    ASSERT_EQ(server.Send(players[11], kHighScore, 12).code(), 200);
    ASSERT_EQ(server.Send(players[0], kHighScore, 12).code(), 200);
    EXPECT_EQ(Ids(server.Page(players[0], kHighScore, 0, 3)), IdsOf({0, 11, 1}));
    EXPECT_EQ(Ids(server.Around(players[11], kHighScore, 3)), IdsOf({0, 11, 1}));
    // Player 1 passes both.
    ASSERT_EQ(server.Send(players[1], kHighScore, 13).code(), 200);
    EXPECT_EQ(Ids(server.Page(players[0], kHighScore, 0, 3)), IdsOf({1, 0, 11}));
    EXPECT_EQ(Ids(server.Around(players[11], kHighScore, 3)), IdsOf({0, 11, 2}));
    EXPECT_EQ(Ids(server.Page(players[0], kHighScore, 2, 2)), IdsOf({11, 2}));
}

// A page read again shows each change made since the last read: a listed player renamed (once,
// then again), rising within the page, a player from below entering it, and one leaving it.
TEST_P(RankedBoard, ARepeatedPageShowsEveryChangeBetweenTheReads) {
    struct Step {
        int player;
        const char* name;  // a rename, or nullptr for a score
        int score;
        std::initializer_list<int> expected;
        const char* firstName;
    };
    const Step steps[] = {
        {0, "Ada", 0, {0, 1, 2, 3}, "Ada"},      {0, "Bea", 0, {0, 1, 2, 3}, "Bea"},
        {2, nullptr, 20, {2, 0, 1, 3}, nullptr}, {9, nullptr, 11, {2, 0, 1, 9}, nullptr},
        {2, "Cleo", 0, {2, 0, 1, 9}, "Cleo"},    {0, nullptr, 12, {2, 0, 1, 9}, "Cleo"},
    };
    ASSERT_EQ(Ids(server.Page(players[0], kHighScore, 0, 4)), IdsOf({0, 1, 2, 3}));
    for (const Step& step : steps) {
        SCOPED_TRACE(::testing::Message()
                     << "player " << step.player << " " << (step.name ? step.name : "score"));
        if (step.name != nullptr) {
            ASSERT_EQ(server.Rename(players[step.player], step.name).code(), 200);
        } else {
            ASSERT_EQ(server.Send(players[step.player], kHighScore, step.score).code(), 200);
        }
        for (int read = 0; read < 2; ++read) {
            Reply page = server.Page(players[0], kHighScore, 0, 4);
            EXPECT_EQ(Ids(page), IdsOf(step.expected));
            const json& top = page.data()["Leaderboard"][0];
            if (step.firstName != nullptr) {
                EXPECT_EQ(top.value("DisplayName", ""), step.firstName);
            }
        }
    }
    // Player 1 sinks: it is a Max board, so a lower score leaves it where it was.
    ASSERT_EQ(server.Send(players[1], kHighScore, 1).code(), 200);
    EXPECT_EQ(Ids(server.Page(players[0], kHighScore, 0, 4)), IdsOf({2, 0, 1, 9}));
    // Below the page nothing it shows moves.
    ASSERT_EQ(server.Send(players[11], kHighScore, 5).code(), 200);
    EXPECT_EQ(Ids(server.Page(players[0], kHighScore, 0, 4)), IdsOf({2, 0, 1, 9}));
    EXPECT_EQ(Ids(server.Page(players[0], kHighScore, 8, 2)), IdsOf({7, 11}));
}

TEST_P(RankedBoard, EntriesCarryNamesWhenPlayersHaveThem) {
    ASSERT_EQ(server.Rename(players[0], "Top").code(), 200);
    Reply reply = server.Page(players[0], kHighScore, 0, 2);
    const json& named = reply.data()["Leaderboard"][0];
    EXPECT_EQ(named["DisplayName"], "Top");
    EXPECT_EQ(
        named["Profile"],
        json({{"PlayerId", players[0].playFabId}, {"TitleId", "ZALV1"}, {"DisplayName", "Top"}}));
    const json& unnamed = reply.data()["Leaderboard"][1];
    EXPECT_FALSE(unnamed.contains("DisplayName"));
    EXPECT_FALSE(unnamed["Profile"].contains("DisplayName"));
}

// The answers are written by hand: every name must come back exactly as sent.
TEST_P(RankedBoard, NamesThatJsonMustEscapeComeBackAsSent) {
    const std::string names[] = {"Ana \"the\" Bo", "back\\slash", "\xC3\x89mile \xE5\xB0\x8F",
                                 "</script>", "ab  "};
    for (size_t i = 0; i < std::size(names); ++i) {
        SCOPED_TRACE(names[i]);
        ASSERT_EQ(server.Rename(players[i], names[i]).data().at("DisplayName"), names[i]);
        Reply page = server.Page(players[0], kHighScore, static_cast<int>(i), 1);
        const json& entry = page.data().at("Leaderboard").at(0);
        EXPECT_EQ(entry.at("DisplayName"), names[i]);
        EXPECT_EQ(entry.at("Profile").at("DisplayName"), names[i]);
    }
}

TEST_P(LeaderboardService, ARestartedServerRebuildsBoardsNamesAndSessions) {
    testing::TempFolder folder;
    auto database = folder.path() / "board.sqlite";
    Session ana;
    Session bob;
    {
        TestServer server(testing::TestOptions(), database);
        ana = server.Login("ana");
        bob = server.Login("bob");
        ASSERT_EQ(server.Rename(ana, "Ana").code(), 200);
        ASSERT_EQ(server.Send(ana, kHighScore, 10).code(), 200);
        ASSERT_EQ(server.Send(bob, kHighScore, 10).code(), 200);
        ASSERT_EQ(server.Send(bob, kExperience, 3).code(), 200);
    }
    TestServer server(testing::TestOptions(), database);
    // The old ticket still works, the tie keeps its order, the sum goes on.
    ASSERT_EQ(server.Send(bob, kExperience, 4).code(), 200);
    EXPECT_EQ(server.Around(bob, kExperience, 1).data()["Leaderboard"][0]["StatValue"], 7);
    Reply board = server.Page(bob, kHighScore, 0, 10);
    EXPECT_EQ(Ids(board), (std::vector<std::string>{ana.playFabId, bob.playFabId}));
    EXPECT_EQ(board.data()["Leaderboard"][0]["DisplayName"], "Ana");
    EXPECT_EQ(server.Rename(bob, "ANA").error(), "NameNotAvailable");
    EXPECT_EQ(server.Login("ana", false).playFabId, ana.playFabId);
}

ZALVORIA_BOTH_STORES(LeaderboardService);
ZALVORIA_BOTH_STORES(RankedBoard);

}  // namespace
}  // namespace zalvoria
