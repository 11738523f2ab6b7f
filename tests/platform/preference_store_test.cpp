/*
 * Checks that the SQLite preference store gives back what was set, survives the death of the
 * process, and recovers from damaged files. The parameterised tests run the same calls on a file
 * and on an in-memory database; the later ones need a real file, which they close, damage, lock or
 * move before opening it again. Each test has its own temporary folder and log, and the number of
 * logged lines is part of what is checked. A store has to be destroyed before its file is edited
 * or reopened, which is why many tests use inner blocks or reset().
 */
#include "platform/storage/preference_store.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <bit>
#include <cstdint>
#include <fstream>
#include <iterator>
#include <limits>
#include <memory>
#include <ostream>
#include <string>
#include <variant>
#include <vector>

#include "platform/temp_folder.h"

namespace zalvoria {
namespace {

using testing::TempFolder;

// The parameter of the suite below: the same expectations have to hold whether the store has a
// file or lives in memory.
enum class Backing { file, memory };
constexpr Backing kBackings[] = {Backing::file, Backing::memory};

const char* NameOf(Backing backing) {
    return backing == Backing::file ? "file" : "memory";
}
// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// Backing; failures then show "file" or "memory".
void PrintTo(Backing backing, std::ostream* out) {
    *out << NameOf(backing);
}

// Collects what the store logs, one entry a line.
struct LogLines {
    std::vector<std::string> lines;
    // The logger keeps a pointer to this object, so a LogLines has to outlive the store that was
    // given its logger and must not be moved meanwhile.
    PreferenceStore::Logger Logger() {
        return [this](std::string line) { lines.push_back(std::move(line)); };
    }
};

// ":memory:" is SQLite's own name for a database without a file, so the folder is not used for
// that backing.
std::unique_ptr<PreferenceStore> OpenOn(Backing backing, const TempFolder& folder, LogLines& log) {
    return PreferenceStore::Open(
        backing == Backing::file ? folder.path / "prefs.sqlite" : std::filesystem::path(":memory:"),
        log.Logger());
}

// Reads in binary, so that comparisons are of exact bytes. A file that cannot be opened reads as
// an empty string.
std::string ReadFile(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void WriteFile(const std::filesystem::path& file, const std::string& bytes) {
    // The unnamed stream is closed at the end of this statement, so the bytes are in the file
    // before the caller goes on to open it.
    std::ofstream(file, std::ios::binary | std::ios::trunc) << bytes;
}

using Value = std::variant<std::int32_t, float, std::string>;

// Picks the setter by the type the variant holds, so a table of mixed values can be written in one
// loop.
void Set(PreferenceStore& store, const std::string& key, const Value& value) {
    if (const auto* i = std::get_if<std::int32_t>(&value)) {
        store.SetInt(key, *i);
    } else if (const auto* f = std::get_if<float>(&value)) {
        store.SetFloat(key, *f);
    } else {
        store.SetString(key, std::get<std::string>(value));
    }
}

// Reads `key` as the type of `like`, with fallbacks no case stores.
Value Get(const PreferenceStore& store, const std::string& key, const Value& like) {
    // A fallback of 0 would hide a lost key whose stored value is 0; -12345 makes the loss show.
    if (std::holds_alternative<std::int32_t>(like)) {
        return store.GetInt(key, -12345);
    }
    if (std::holds_alternative<float>(like)) {
        return store.GetFloat(key, -12345.0f);
    }
    return store.GetString(key, "(fallback)");
}

// Floats are compared by their bits, so NaN, -0 and the smallest ones are checked too.
void ExpectSame(const Value& expected, const Value& actual) {
    // Guards the std::get below, which would throw on a different type. A failure here returns
    // from this helper only, not from the calling test.
    ASSERT_EQ(expected.index(), actual.index());
    if (const auto* f = std::get_if<float>(&expected)) {
        EXPECT_EQ(std::bit_cast<std::uint32_t>(*f),
                  std::bit_cast<std::uint32_t>(std::get<float>(actual)))
            << *f << " came back as " << std::get<float>(actual);
    } else {
        EXPECT_EQ(expected, actual);
    }
}

// One key with the value it should give back; the type held by the value decides which setter and
// getter are used.
struct Case {
    std::string key;
    Value value;
};

// The keys are all different, because the tests write the whole list before reading it. The values
// include the limits of each type, a NaN with its own payload bits, and quotes and SQL text that
// have to be stored as plain data. "Total Gem" has to stay in the list, since the reopening test
// deletes it and expects it gone.
const std::vector<Case>& RoundTripCases() {
    static const std::vector<Case> cases = {
        {"player exp", std::int32_t{0}},
        {"Total Gem", std::numeric_limits<std::int32_t>::max()},
        {"High Score", std::numeric_limits<std::int32_t>::min()},
        {"Review Counter", std::int32_t{-1}},
        {"Music Volume", 0.4f},
        {"Sfx Volume", 1.0f},
        {"negative zero", -0.0f},
        {"smallest", std::numeric_limits<float>::denorm_min()},
        {"largest", std::numeric_limits<float>::max()},
        {"infinite", -std::numeric_limits<float>::infinity()},
        {"not a number", std::bit_cast<float>(std::uint32_t{0x7fc01234})},
        {"Player Username", std::string("Aisyah")},
        {"empty text", std::string()},
        {"High Score Name", std::string("O'Brien \"the\" 1st; --")},
        {"unicode ✓ 数字", std::string("naïve 🙂 Zalvoria")},
        {"Robert'); DROP TABLE preferences; --", std::string("'; DELETE FROM preferences; --")},
        {"", std::string("the empty key is a key too")},
        {"long text", std::string(100000, 'x')},
    };
    return cases;
}

// A fresh store on each backing, and what it logs.
class PreferenceStoreOnEachBacking : public ::testing::TestWithParam<Backing> {
protected:
    void SetUp() override {
        store = OpenOn(GetParam(), folder, log);
        // A fatal failure in SetUp makes GoogleTest skip the test body, so the tests can use the
        // store without checking it for null.
        ASSERT_NE(store, nullptr);
    }

    // Members are destroyed in reverse order: the store closes first, while the log it may write
    // to and the folder holding its file still exist. Keep the store last.
    TempFolder folder;
    LogLines log;
    std::unique_ptr<PreferenceStore> store;
};

// The generator ends each test's name with its backing, such as "/file", which makes one backing
// easy to select with a filter.
INSTANTIATE_TEST_SUITE_P(Backings, PreferenceStoreOnEachBacking, ::testing::ValuesIn(kBackings),
                         [](const ::testing::TestParamInfo<Backing>& info) {
                             return std::string(NameOf(info.param));
                         });

TEST_P(PreferenceStoreOnEachBacking, GivesBackEveryValueExactlyAsSet) {
    for (const Case& c : RoundTripCases()) {
        // Everything is written before anything is read, so a key that overwrote another one would
        // be noticed.
        Set(*store, c.key, c.value);
    }
    for (const Case& c : RoundTripCases()) {
        SCOPED_TRACE(c.key);
        EXPECT_TRUE(store->HasKey(c.key));
        ExpectSame(c.value, Get(*store, c.key, c.value));
    }
    EXPECT_EQ(log.lines, std::vector<std::string>{});
}

TEST_P(PreferenceStoreOnEachBacking, OverwritingAKeyKeepsOnlyTheLatestValue) {
    store->SetFloat("Music Volume", 0.4f);
    store->SetFloat("Music Volume", 0.25f);
    // Both values are set under one key, and 0.25 is exact in binary, so plain equality will do.
    EXPECT_EQ(store->GetFloat("Music Volume"), 0.25f);
}

TEST_P(PreferenceStoreOnEachBacking, AMissingKeyReadsTheFallback) {
    EXPECT_FALSE(store->HasKey("Sfx Volume"));
    // Without a second argument the fallback is the type's zero or an empty string; with one, it
    // is returned unchanged.
    EXPECT_EQ(store->GetInt("Total Gem"), 0);
    EXPECT_EQ(store->GetInt("Total Gem", 7), 7);
    EXPECT_EQ(store->GetFloat("Sfx Volume"), 0.0f);
    EXPECT_EQ(store->GetFloat("Sfx Volume", 0.5f), 0.5f);
    EXPECT_EQ(store->GetString("Player Username"), "");
    EXPECT_EQ(store->GetString("Player Username", "Guest"), "Guest");
}

TEST_P(PreferenceStoreOnEachBacking, AKeyReadAsAnotherTypeReadsAsMissingYetIsPresent) {
    // The string "3" looks like the integer 3, which shows that a read never converts between the
    // types.
    const Value kinds[] = {std::int32_t{3}, 0.75f, std::string("3")};
    for (const Value& stored : kinds) {
        SCOPED_TRACE(stored.index());
        // Each round writes to the same key, so a set also has to replace the type: the integer 3
        // becomes the float 0.75 and then the string "3".
        Set(*store, "key", stored);
        EXPECT_TRUE(store->HasKey("key"));
        for (const Value& asked : kinds) {
            if (asked.index() != stored.index()) {
                // A read as the wrong type has to match a read of a key that was never set. With
                // the integer 3 stored, asking for a string gives "(fallback)".
                ExpectSame(Get(*store, "missing", asked), Get(*store, "key", asked));
            }
        }
        ExpectSame(stored, Get(*store, "key", stored));
    }
}

TEST_P(PreferenceStoreOnEachBacking, DeletingAKeyLeavesTheOthers) {
    store->SetInt("Total Gem", 12);
    store->SetString("Player Username", "Aisyah");
    store->DeleteKey("Total Gem");
    // Deleting a key that is not there does nothing and leaves the other keys alone.
    store->DeleteKey("never set");
    EXPECT_FALSE(store->HasKey("Total Gem"));
    EXPECT_EQ(store->GetInt("Total Gem", -1), -1);
    EXPECT_EQ(store->GetString("Player Username"), "Aisyah");
}

TEST_P(PreferenceStoreOnEachBacking, DeleteAllLeavesNoKeyAndTheStoreGoesOn) {
    for (const Case& c : RoundTripCases()) {
        Set(*store, c.key, c.value);
    }
    store->DeleteAll();
    for (const Case& c : RoundTripCases()) {
        EXPECT_FALSE(store->HasKey(c.key)) << c.key;
    }
    // The store has to stay usable on the same connection after being emptied.
    store->SetInt("First Time", 1);
    EXPECT_EQ(store->GetInt("First Time"), 1);
}

TEST_P(PreferenceStoreOnEachBacking, DeletingByPrefixTakesExactlyTheKeysThatBeginWithIt) {
    // The percent sign and underscore are wildcards in an SQL LIKE pattern, so these keys show
    // whether a prefix is taken literally. The escaped bytes are UTF-8 letters of two bytes each,
    // where counting characters and counting bytes give different lengths.
    for (const char* key : {"add-easy-set1", "add-easy-set10 Result", "add-easy-set1%",
                            "add-easy-set1_x", "\xc3\xa9t\xc3\xa9 1", "\xc3\xa9t\xc3\xa9"}) {
        store->SetInt(key, 1);
    }
    // These have to stay: the prefix is not at the start, is cut short, or is in capitals.
    // SQLite's LIKE ignores ASCII case by default, so the capitals would go if matching relied on
    // it.
    for (const char* key : {"xadd-easy-set1", "add-easy-set", "ADD-EASY-SET1 1", "add%"}) {
        store->SetInt(key, 2);
    }
    store->DeleteKeysStartingWith("add-easy-set1");
    store->DeleteKeysStartingWith("\xc3\xa9t\xc3\xa9");
    store->DeleteKeysStartingWith("");
    for (const char* gone : {"add-easy-set1", "add-easy-set10 Result", "add-easy-set1%",
                             "add-easy-set1_x", "\xc3\xa9t\xc3\xa9 1"}) {
        EXPECT_FALSE(store->HasKey(gone)) << gone;
    }
    for (const char* kept : {"xadd-easy-set1", "add-easy-set", "ADD-EASY-SET1 1", "add%"}) {
        EXPECT_EQ(store->GetInt(kept), 2) << kept;
    }
    EXPECT_TRUE(log.lines.empty());
}

TEST(PreferenceStore, ValuesOutliveTheStoreWithoutAnExplicitSave) {
    TempFolder folder;
    LogLines log;
    {
        // The inner block ends the store's life before the reopen, so the second store can only
        // know what reached the file. No save is called.
        auto store = OpenOn(Backing::file, folder, log);
        ASSERT_NE(store, nullptr);
        for (const Case& c : RoundTripCases()) {
            Set(*store, c.key, c.value);
        }
        store->DeleteKey("Total Gem");
    }
    auto reopened = OpenOn(Backing::file, folder, log);
    ASSERT_NE(reopened, nullptr);
    for (const Case& c : RoundTripCases()) {
        SCOPED_TRACE(c.key);
        // The deletion has to last as well as the values, so "Total Gem" is the one key expected
        // to be missing.
        EXPECT_EQ(reopened->HasKey(c.key), c.key != "Total Gem");
        if (c.key != "Total Gem") {
            ExpectSame(c.value, Get(*reopened, c.key, c.value));
        }
    }
    EXPECT_EQ(log.lines, std::vector<std::string>{});
}

// Runs SQL on a store file from outside the game, as a damaged disk or another program would
// leave it.
void Exec(const std::filesystem::path& file, const std::string& sql) {
    // Each call uses a connection of its own and closes it, so the next call reads the schema
    // afresh from the file. The schema edits in the damage table depend on that.
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(file.string().c_str(), &db), SQLITE_OK);
    char* message = nullptr;
    EXPECT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &message), SQLITE_OK)
        << (message ? message : "");
    // Error text from sqlite3_exec has to be released with sqlite3_free, which accepts null when
    // there was no error.
    sqlite3_free(message);
    sqlite3_close(db);
}

std::string QuickCheck(const std::filesystem::path& file) {
    sqlite3* db = nullptr;
    // Stays as it is when the file cannot be opened or the check gives no row, so such a file
    // never counts as "ok".
    std::string verdict = "(none)";
    if (sqlite3_open(file.string().c_str(), &db) == SQLITE_OK) {
        sqlite3_exec(
            db, "PRAGMA quick_check",
            [](void* out, int, char** values, char**) {
                *static_cast<std::string*>(out) = values[0] ? values[0] : "";
                // A nonzero return stops after the first row, which is enough: it is "ok" or the
                // first problem found. SQLite then reports an abort, so the result of the call is
                // not looked at.
                return 1;
            },
            &verdict, nullptr);
    }
    sqlite3_close(db);
    return verdict;
}

// Put back into the schema once a row has gone in behind the index's back. The automatic index
// belongs to the PRIMARY KEY clause, so the two have to return together.
constexpr const char* kTable =
    "CREATE TABLE preferences (key TEXT PRIMARY KEY NOT NULL, type INTEGER NOT NULL, value NOT "
    "NULL)";

void MakeStoreWithAValue(const std::filesystem::path& file) {
    auto store = PreferenceStore::Open(file);
    ASSERT_NE(store, nullptr);
    store->SetInt("Total Gem", 40);
    // Enough to fill a few pages, so that damage to the pages is damage to the data.
    for (int i = 0; i < 200; ++i) {
        // With "Total Gem" this makes 201 keys, the base of the counts in the damage table.
        store->SetString("result " + std::to_string(i), std::string(40, 'r'));
    }
}

// Damage done to a store file that had values in it: "Total Gem" = 40, 200 "result" keys and
// (where the damage leaves the file readable) "Question Index" = 7, added in the way that gets
// damaged. Made with SQLite itself, or by overwriting bytes.
struct Damage {
    const char* name;
    // A plain function pointer, so the lambdas below cannot capture anything and have only the
    // path to work with.
    void (*apply)(const std::filesystem::path& file);
    // What SQLite's quick_check says of the damaged file. Where this is true, the store still has
    // to find the damage in some other way.
    bool passesQuickCheck;
    // The 202 is "Total Gem", 200 results and "Question Index". Rows that are unreadable or hold
    // NULL are not counted, and a key present twice counts once.
    std::size_t keysKept;  // 0 when nothing can be read
};

const Damage kDamages[] = {
    {"not a database at all",
     [](const std::filesystem::path& file) { WriteFile(file, "Music Volume=0.4\n"); }, false, 0},
    {"header overwritten",
     [](const std::filesystem::path& file) {
         std::string bytes = ReadFile(file);
         // The replacement is 16 characters long, like the signature it covers, so the rest of the
         // file keeps its place.
         bytes.replace(0, 16, "ZALVORIA-BROKEN!");
         WriteFile(file, bytes);
     },
     false, 0},
    {"pages overwritten",
     [](const std::filesystem::path& file) {
         std::string bytes = ReadFile(file);
         // Makes sure there is data beyond the first 4096 bytes; otherwise the overwrite would hit
         // little more than the schema.
         ASSERT_GT(bytes.size(), 4096u);
         // The first 100 bytes, SQLite's file header, stay intact. The file still looks like a
         // database, but nothing behind the header can be read.
         bytes.replace(100, bytes.size() - 100, std::string(bytes.size() - 100, '\x55'));
         WriteFile(file, bytes);
     },
     false, 0},
    {"written by a newer version of SQLite",
     [](const std::filesystem::path& file) {
         // The schema format number, which this SQLite reads up to 4.
         std::string bytes = ReadFile(file);
         // The explicit length 4 is needed because the literal starts with a zero byte, which
         // would otherwise end the string at once. The number is big-endian, so these bytes mean
         // 5, one above the limit.
         bytes.replace(44, 4, std::string("\0\0\0\x05", 4));
         WriteFile(file, bytes);
     },
     false, 0},
    {"a table of another shape",
     [](const std::filesystem::path& file) {
         // Starts from an empty path, so the result is a sound database whose table has none of
         // the expected columns. The old values are gone with the old file, hence 0 keys.
         std::filesystem::remove(file);
         sqlite3* db = nullptr;
         ASSERT_EQ(sqlite3_open(file.string().c_str(), &db), SQLITE_OK);
         EXPECT_EQ(sqlite3_exec(db, "CREATE TABLE preferences (name TEXT, setting BLOB)", nullptr,
                                nullptr, nullptr),
                   SQLITE_OK);
         sqlite3_close(db);
     },
     true, 0},
    {"an index that lost a row",
     [](const std::filesystem::path& file) {
         // The index is left out of the schema while the row goes in, so it never hears of it.
         std::string rootpage;
         {
             // The index's root page is looked up first, because the row that names it is deleted
             // below and its number is needed to put the index back.
             sqlite3* db = nullptr;
             ASSERT_EQ(sqlite3_open(file.string().c_str(), &db), SQLITE_OK);
             sqlite3_exec(
                 db,
                 "SELECT rootpage FROM sqlite_master WHERE name = "
                 "'sqlite_autoindex_preferences_1'",
                 [](void* out, int, char** values, char**) {
                     *static_cast<std::string*>(out) = values[0];
                     return 0;
                 },
                 &rootpage, nullptr);
             sqlite3_close(db);
         }
         // An empty page number would make the last INSERT invalid SQL, so the test stops here.
         ASSERT_FALSE(rootpage.empty());
         const std::string withoutKey =
             "CREATE TABLE preferences (key TEXT NOT NULL, type INTEGER NOT NULL, value NOT NULL)";
         // Only the schema's text is changed; the index pages stay in the file untouched. For the
         // next connection the table has no key and no index.
         Exec(file, "PRAGMA writable_schema = ON; UPDATE sqlite_master SET sql = '" + withoutKey +
                        "' WHERE name = 'preferences'; DELETE FROM sqlite_master WHERE name = "
                        "'sqlite_autoindex_preferences_1'");
         Exec(file, "INSERT INTO preferences VALUES ('Question Index', 1, 7)");
         // Gives the table its key again and points the index at its old pages. The table now has
         // 202 rows and the index 201 entries: a scan finds "Question Index", but a lookup through
         // the index misses it.
         Exec(file, "PRAGMA writable_schema = ON; UPDATE sqlite_master SET sql = '" +
                        std::string(kTable) +
                        "' WHERE name = 'preferences'; INSERT INTO sqlite_master VALUES "
                        "('index', 'sqlite_autoindex_preferences_1', 'preferences', " +
                        rootpage + ", NULL)");
     },
     true, 202},
    {"a row that is malformed when read",
     [](const std::filesystem::path& file) {
         Exec(file,
              "INSERT INTO preferences VALUES ('Question Index', 1, 7);"
              "INSERT INTO preferences VALUES ('damaged row', 3, 'value of the damaged row')");
         // The record header of that row: its value is said to be of a type no record has.
         std::string bytes = ReadFile(file);
         // The type byte 3 and the value right after the key occur together in the table's own
         // record, not in the index entry, so the search finds the right copy. The length 20 is 11
         // for the key, 1 for the type and 8 for "value of".
         const std::size_t at = bytes.find(std::string("damaged row\x03value of", 20));
         ASSERT_NE(at, std::string::npos);
         // Confirms the layout before a byte is changed. In SQLite's record format a text is
         // marked 13 plus twice its length, so 0x3d, which is 61, is the value's 24 characters and
         // 0x23, which is 35, the key's 11.
         ASSERT_EQ(bytes.substr(at - 4, 4), std::string("\x04\x23\x01\x3d"));
         // Changes the last header byte, the one describing the value. The key stays readable, but
         // reading the value fails.
         bytes[at - 1] = '\x0a';
         WriteFile(file, bytes);
     },
     false, 202},
    {"a table without its key",
     [](const std::filesystem::path& file) {
         // Another program made the table again without the primary key and wrote twice.
         Exec(file,
              "CREATE TABLE copy AS SELECT * FROM preferences; DROP TABLE preferences;"
              "CREATE TABLE preferences (key TEXT, type INTEGER, value);"
              "INSERT INTO preferences SELECT * FROM copy; DROP TABLE copy;"
              "INSERT INTO preferences VALUES ('Question Index', 1, 3);"
              "INSERT INTO preferences VALUES ('Question Index', 1, 7);"
              "INSERT INTO preferences VALUES ('no value', 1, NULL)");
     },
     true, 202},
};

// A value moved between two keys: in a child process that dies (SIGKILL) before the move
// ends, or after it; what the next open finds is the value under one key, never under none.
TEST(PreferenceStore, WritesMadeTogetherAreKeptAllOrNoneWhenTheGameDiesAmongThem) {
    for (const bool diesInside : {true, false}) {
        SCOPED_TRACE(diesInside ? "dies inside" : "dies after");
        TempFolder folder;
        LogLines log;
        {
            // This store is closed before the fork, because an SQLite connection must not be
            // carried into a child process.
            auto store = OpenOn(Backing::file, folder, log);
            ASSERT_NE(store, nullptr);
            store->SetInt("Leaderboard Outbox ExperienceTotalScore", 42);
        }
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            auto store = OpenOn(Backing::file, folder, log);
            store->WriteTogether([&] {
                store->DeleteKey("Leaderboard Outbox ExperienceTotalScore");
                // The inner call has to join the outer one instead of committing by itself. If it
                // committed, dying on the next line would leave the value under the new key.
                store->WriteTogether(
                    [&] { store->SetInt("Leaderboard Outbox Sending ExperienceTotalScore", 42); });
                if (diesInside) {
                    // SIGKILL cannot be caught, so no destructor or rollback code runs; the next
                    // open has to undo the unfinished work from what is on disk.
                    raise(SIGKILL);
                }
            });
            // Comes after the outer call has returned but before the store is destroyed, so the
            // move has to be in the file by the time WriteTogether returns. It also keeps the
            // child from running on into the parent's checks.
            raise(SIGKILL);
        }
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        // The child has to have been ended by a signal; a normal exit would mean the crash was
        // never simulated.
        ASSERT_TRUE(WIFSIGNALED(status));
        auto reopened = OpenOn(Backing::file, folder, log);
        ASSERT_NE(reopened, nullptr);
        // Dying inside leaves 42 under the old key and nothing under the new one; dying after
        // gives the reverse. A missing key reads as 0.
        EXPECT_EQ(reopened->GetInt("Leaderboard Outbox ExperienceTotalScore"), diesInside ? 42 : 0);
        EXPECT_EQ(reopened->GetInt("Leaderboard Outbox Sending ExperienceTotalScore"),
                  diesInside ? 0 : 42);
    }
}

TEST(PreferenceStore, ADamagedFileIsSetAsideAndEveryRowThatCanStillBeReadIsKept) {
    for (const Damage& damage : kDamages) {
        SCOPED_TRACE(damage.name);
        TempFolder folder;
        const auto file = folder.path / "prefs.sqlite";
        MakeStoreWithAValue(file);
        damage.apply(file);
        EXPECT_EQ(QuickCheck(file) == "ok", damage.passesQuickCheck) << QuickCheck(file);
        // Taken before the store opens the file, so it can be compared with the copy that is set
        // aside.
        const std::string damaged = ReadFile(file);

        LogLines log;
        auto store = PreferenceStore::Open(file, log.Logger());

        ASSERT_NE(store, nullptr);
        // Damage and recovery together give exactly one line, which holds both the reason and the
        // number of keys saved.
        ASSERT_EQ(log.lines.size(), 1u);
        EXPECT_NE(log.lines[0].find(" was damaged ("), std::string::npos) << log.lines[0];
        EXPECT_NE(log.lines[0].find(std::to_string(damage.keysKept) + " keys saved"),
                  std::string::npos)
            << log.lines[0];
        // Compared whole, not printed: the bytes would flood the report.
        EXPECT_TRUE(ReadFile(folder.path / "prefs.sqlite.corrupt-1") == damaged);
        EXPECT_EQ(store->HasKey("Total Gem"), damage.keysKept > 0);
        if (damage.keysKept > 0) {
            EXPECT_EQ(store->GetInt("Total Gem"), 40);
            // Two of the damages make this key hard to recover: in one the index does not know the
            // row, in another the key is there twice, as 3 and then 7, and the later row has to
            // win.
            EXPECT_EQ(store->GetInt("Question Index", -1), 7);
            EXPECT_EQ(store->GetString("result 199"), std::string(40, 'r'));
        }
        EXPECT_FALSE(store->HasKey("damaged row"));
        // The fresh store saves, and passes the whole look when opened again.
        store->SetInt("Question Index", 8);
        // Closes the recovered store, so that the next open judges the file itself. An empty log
        // then means it is not taken for damaged again.
        store.reset();
        LogLines again;
        store = PreferenceStore::Open(file, again.Logger());
        ASSERT_NE(store, nullptr);
        EXPECT_EQ(again.lines, std::vector<std::string>{});
        EXPECT_EQ(store->GetInt("Question Index"), 8);
        // The salvage file is only a stage on the way; once it has become the store, nothing may
        // be left under that name.
        EXPECT_FALSE(std::filesystem::exists(folder.path / "prefs.sqlite.salvage"));
    }
}

TEST(PreferenceStore, ASalvageThatWasNotYetMovedIntoPlaceIsTheStore) {
    TempFolder folder;
    const auto file = folder.path / "prefs.sqlite";
    MakeStoreWithAValue(file);
    // Recreates a stop between finishing the salvage and renaming it: the store's own name is
    // missing and the data is under the salvage name.
    std::filesystem::rename(file, folder.path / "prefs.sqlite.salvage");
    LogLines log;
    auto store = PreferenceStore::Open(file, log.Logger());
    ASSERT_NE(store, nullptr);
    EXPECT_EQ(store->GetInt("Total Gem"), 40);
    EXPECT_EQ(log.lines, std::vector<std::string>{});
}

TEST(PreferenceStore, EachFileKeptAsideGetsTheNextFreeNumber) {
    TempFolder folder;
    const auto file = folder.path / "prefs.sqlite";
    for (int round = 1; round <= 2; ++round) {
        WriteFile(file, "damaged " + std::to_string(round));
        // The returned store is dropped at once and so closed, which lets the next round overwrite
        // the file with new damage. Round two must not replace the copy kept in round one.
        EXPECT_NE(PreferenceStore::Open(file), nullptr);
    }
    EXPECT_EQ(ReadFile(folder.path / "prefs.sqlite.corrupt-1"), "damaged 1");
    EXPECT_EQ(ReadFile(folder.path / "prefs.sqlite.corrupt-2"), "damaged 2");
}

TEST(PreferenceStore, AnEmptyFileIsAFreshStoreAndNotDamage) {
    TempFolder folder;
    const auto file = folder.path / "prefs.sqlite";
    WriteFile(file, "");
    LogLines log;
    auto store = PreferenceStore::Open(file, log.Logger());
    ASSERT_NE(store, nullptr);
    // SQLite takes a file of no length as a new database, so nothing is logged and nothing is set
    // aside.
    EXPECT_EQ(log.lines, std::vector<std::string>{});
    EXPECT_FALSE(std::filesystem::exists(folder.path / "prefs.sqlite.corrupt-1"));
}

TEST(PreferenceStore, AFileHeldByAnotherProgramIsLeftAsItIs) {
    TempFolder folder;
    const auto file = folder.path / "prefs.sqlite";
    MakeStoreWithAValue(file);
    sqlite3* holder = nullptr;
    ASSERT_EQ(sqlite3_open(file.string().c_str(), &holder), SQLITE_OK);
    // Exclusive locking mode keeps the lock after the transaction, until the connection closes.
    ASSERT_EQ(sqlite3_exec(holder, "PRAGMA locking_mode = EXCLUSIVE; BEGIN EXCLUSIVE; COMMIT;",
                           nullptr, nullptr, nullptr),
              SQLITE_OK);

    LogLines log;
    // A locked file cannot be judged, so opening gives no store and one line, and the file is not
    // moved away as damaged.
    EXPECT_EQ(PreferenceStore::Open(file, log.Logger()), nullptr);
    EXPECT_EQ(log.lines.size(), 1u);
    EXPECT_FALSE(std::filesystem::exists(folder.path / "prefs.sqlite.corrupt-1"));

    // Closing the holder releases its lock; without that the next open would fail as well.
    sqlite3_close(holder);
    auto store = PreferenceStore::Open(file);
    ASSERT_NE(store, nullptr);
    EXPECT_EQ(store->GetInt("Total Gem"), 40);
}

TEST(PreferenceStore, APlaceThatCannotHoldTheFileGivesNoStoreAndOneLine) {
    TempFolder folder;
    std::filesystem::create_directories(folder.path / "a folder");
    // In the first place the parent folder is missing; in the second the path is itself a folder.
    const std::filesystem::path places[] = {folder.path / "missing folder" / "prefs.sqlite",
                                            folder.path / "a folder"};
    for (const auto& place : places) {
        SCOPED_TRACE(place);
        LogLines log;
        EXPECT_EQ(PreferenceStore::Open(place, log.Logger()), nullptr);
        EXPECT_EQ(log.lines.size(), 1u);
        // Opening without a logger has to fail the same way, with null and no crash.
        EXPECT_EQ(PreferenceStore::Open(place), nullptr);
    }
    EXPECT_TRUE(std::filesystem::is_directory(folder.path / "a folder"));
    // A folder standing where the file should be is not a damaged store, so it is neither renamed
    // nor replaced.
    EXPECT_FALSE(std::filesystem::exists(folder.path / "a folder.corrupt-1"));
}

}  // namespace
}  // namespace zalvoria
