#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "platform/failing_vfs.h"
#include "platform/storage/preference_store.h"
#include "platform/temp_folder.h"

namespace zalvoria {
namespace {

using testing::FailingVfs;
using testing::TempFolder;

struct Log {
    std::vector<std::string> lines;
    PreferenceStore::Logger Logger() {
        return [this](std::string line) { lines.push_back(std::move(line)); };
    }
    bool Has(const std::string& part) const {
        for (const std::string& line : lines) {
            if (line.find(part) != std::string::npos) {
                return true;
            }
        }
        return false;
    }
};

// A store as a child's progress leaves it: gems, a question index and a name.
void MakeProgress(const std::filesystem::path& file) {
    auto store = PreferenceStore::Open(file);
    ASSERT_NE(store, nullptr);
    store->SetInt("Total Gem", 40);
    store->SetInt("add easy Set 1 Question Index", 7);
    store->SetString("Player Username", "Alya");
}

void ExpectProgress(PreferenceStore& store, int gems) {
    EXPECT_EQ(store.GetInt("Total Gem"), gems);
    EXPECT_EQ(store.GetInt("add easy Set 1 Question Index"), 7);
    EXPECT_EQ(store.GetString("Player Username"), "Alya");
}

enum class Fault { none, writes, syncs, writesAfterOne };

void Inject(FailingVfs& vfs, Fault fault) {
    switch (fault) {
        case Fault::none:
            break;
        case Fault::writes:
            vfs.FailWrites(true);
            break;
        case Fault::syncs:
            vfs.FailSyncs(true);
            break;
        case Fault::writesAfterOne:
            vfs.faults.writesLeft = 1;
            break;
    }
}

// A store holding a child's progress, open over the failing file system (which fails nothing
// until told to).
struct FaultyStore {
    TempFolder folder;
    std::filesystem::path file = folder.path / "prefs.sqlite";
    FailingVfs vfs;
    Log log;
    std::unique_ptr<PreferenceStore> store;
    FaultyStore() {
        MakeProgress(file);
        store = PreferenceStore::Open(file, log.Logger());
    }
};

// A disk that stops taking writes or syncs while the game runs: each set that fails is one
// line, takes nothing away that was stored before, and the store goes on reading; once the
// disk works again, sets are kept as before.
TEST(PreferenceStoreFaults, ASetThatTheDiskRefusesIsOneLineAndLosesNothingStoredBefore) {
    for (const Fault fault : {Fault::writes, Fault::syncs, Fault::writesAfterOne}) {
        SCOPED_TRACE(int(fault));
        FaultyStore faulty;
        const auto& file = faulty.file;
        FailingVfs& vfs = faulty.vfs;
        Log& log = faulty.log;
        std::unique_ptr<PreferenceStore>& store = faulty.store;
        ASSERT_NE(store, nullptr);

        Inject(vfs, fault);
        store->SetInt("Total Gem", 41);
        EXPECT_GT(vfs.faults.failed, 0);
        EXPECT_TRUE(log.Has("preferences: cannot write \"Total Gem\""))
            << ::testing::PrintToString(log.lines);
        ExpectProgress(*store, 40);

        vfs.FailWrites(false);
        vfs.FailSyncs(false);
        store->SetInt("Total Gem", 42);
        ExpectProgress(*store, 42);
        store.reset();
        Log again;
        store = PreferenceStore::Open(file, again.Logger());
        ASSERT_NE(store, nullptr);
        ExpectProgress(*store, 42);
        EXPECT_EQ(again.lines, std::vector<std::string>{});
    }
}

// A data folder that cannot be written: the game still starts on the stored progress and reads
// it; only the sets fail, each with its line.
TEST(PreferenceStoreFaults, AStoreThatCannotBeWrittenStillReadsTheStoredProgress) {
    TempFolder folder;
    const auto file = folder.path / "prefs.sqlite";
    MakeProgress(file);
    FailingVfs vfs;
    vfs.FailWrites(true);
    vfs.FailSyncs(true);
    Log log;
    auto store = PreferenceStore::Open(file, log.Logger());
    ASSERT_NE(store, nullptr) << ::testing::PrintToString(log.lines);
    ExpectProgress(*store, 40);
    store->SetInt("Total Gem", 41);
    EXPECT_TRUE(log.Has("cannot write \"Total Gem\""));
    ExpectProgress(*store, 40);
}

// A disk that cannot be read when the game starts says nothing about the file: it is left as
// it is (not set aside as damaged), and once the disk reads again the progress is all there.
TEST(PreferenceStoreFaults, AFileThatCannotBeReadIsLeftAsItIsForTheNextStart) {
    TempFolder folder;
    const auto file = folder.path / "prefs.sqlite";
    MakeProgress(file);
    {
        FailingVfs vfs;
        vfs.FailReads(true);
        Log log;
        EXPECT_EQ(PreferenceStore::Open(file, log.Logger()), nullptr);
        EXPECT_EQ(log.lines.size(), 1u);
        EXPECT_TRUE(log.Has("cannot open")) << ::testing::PrintToString(log.lines);
    }
    EXPECT_FALSE(std::filesystem::exists(folder.path / "prefs.sqlite.corrupt-1"));
    auto store = PreferenceStore::Open(file);
    ASSERT_NE(store, nullptr);
    ExpectProgress(*store, 40);
}

// A damaged file found while the disk takes no writes: what it holds cannot be saved now, so
// it stays where it is and the next start salvages it.
TEST(PreferenceStoreFaults, ADamagedFileWhoseRowsCannotBeSavedNowIsSalvagedAtTheNextStart) {
    TempFolder folder;
    const auto file = folder.path / "prefs.sqlite";
    MakeProgress(file);
    {
        // A table of a shape the game does not use: damage that leaves every row readable.
        std::fstream bytes(file, std::ios::in | std::ios::out | std::ios::binary);
        std::string all((std::istreambuf_iterator<char>(bytes)), std::istreambuf_iterator<char>());
        const auto at = all.find("value NOT NULL");
        ASSERT_NE(at, std::string::npos);
        bytes.seekp(std::streamoff(at));
        bytes.write("VALUE NOT NULL", 14);
    }
    {
        FailingVfs vfs;
        vfs.FailWrites(true);
        Log log;
        EXPECT_EQ(PreferenceStore::Open(file, log.Logger()), nullptr);
        EXPECT_EQ(log.lines.size(), 1u) << ::testing::PrintToString(log.lines);
    }
    Log log;
    auto store = PreferenceStore::Open(file, log.Logger());
    ASSERT_NE(store, nullptr);
    EXPECT_TRUE(log.Has(" was damaged (")) << ::testing::PrintToString(log.lines);
    ExpectProgress(*store, 40);
}

// Several writes saved together (a solve's points, counts and outbox) are kept all or none: a
// write or a sync that fails among them keeps none, the later ones are not saved alone, and
// the call says so; so does a save the caller cancels (its solved list could not be written).
// Once the disk works again the same writes save.
TEST(PreferenceStoreFaults, WritesSavedTogetherAreAllKeptOrNoneWhenOneOfThemFails) {
    // Fault::none: nothing fails, the caller cancels.
    for (const Fault fault : {Fault::writes, Fault::syncs, Fault::writesAfterOne, Fault::none}) {
        SCOPED_TRACE(int(fault));
        FaultyStore faulty;
        const auto& file = faulty.file;
        FailingVfs& vfs = faulty.vfs;
        Log& log = faulty.log;
        std::unique_ptr<PreferenceStore>& store = faulty.store;
        ASSERT_NE(store, nullptr);
        const auto solve = [&](bool cancel) {
            return store->WriteTogether([&] {
                store->SetInt("Total Gem", 38);
                store->WriteTogether([&] {
                    if (cancel) {
                        store->CancelTogether();
                    }
                });
                store->SetInt("player exp", 12);
                store->SetString("Leaderboard Outbox ExperienceTotalScore", "12");
            });
        };

        Inject(vfs, fault);
        EXPECT_FALSE(solve(fault == Fault::none));
        vfs.FailWrites(false);
        vfs.FailSyncs(false);
        store.reset();
        store = PreferenceStore::Open(file, log.Logger());
        ASSERT_NE(store, nullptr);
        ExpectProgress(*store, 40);
        EXPECT_FALSE(store->HasKey("player exp"));
        EXPECT_FALSE(store->HasKey("Leaderboard Outbox ExperienceTotalScore"));

        EXPECT_TRUE(solve(false));
        store.reset();
        store = PreferenceStore::Open(file);
        ASSERT_NE(store, nullptr);
        EXPECT_EQ(store->GetInt("Total Gem"), 38);
        EXPECT_EQ(store->GetInt("player exp"), 12);
    }
}

}  // namespace
}  // namespace zalvoria
