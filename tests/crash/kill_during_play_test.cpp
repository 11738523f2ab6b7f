#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "crash/watched_game.h"
#include "platform/storage/int_list_file.h"
#include "platform/temp_folder.h"

namespace zalvoria {
namespace {

using testing::TempFolder;

// A set whose every question has the answer 2, so a script answers whichever question the
// game opens on after a kill.
constexpr int kQuestions = 1000;
constexpr int kQuestionsPerRun = 8;

const std::vector<std::string> kWatched = {"player exp", "Leaderboard Outbox ExperienceTotalScore"};

struct GameRun {
    std::vector<std::string> lines;  // everything the game printed before it ended or was killed
    bool killed = false;
};

// Starts the game headless on `script`, reads its output line by line and kills it with
// SIGKILL once `killAfter` lines have come (or lets it end, for a negative count).
GameRun Play(const std::filesystem::path& data, const std::filesystem::path& set,
             const std::filesystem::path& script, int killAfter) {
    testing::WatchedGame game({ZALVORIA_GAME_BINARY, "--headless", "--script", script.string(),
                               "--scene", "practice-add", "--set", set.string(), "--data-dir",
                               data.string(), "--seed", "1", "--server", "http://127.0.0.1:1"},
                              testing::WatchedGame::Errors::withOutput);
    GameRun run;
    while (const std::optional<std::string> line = game.Line()) {
        run.lines.push_back(*line);
        if (killAfter >= 0 && int(run.lines.size()) >= killAfter) {
            game.Kill();
            run.killed = true;
            break;
        }
    }
    return run;
}

// "KEY = 12" as the driver prints a stored integer; nullopt for another line.
std::optional<int> Printed(const std::string& line, const std::string& key) {
    if (line.rfind(key + " = ", 0) != 0) {
        return std::nullopt;
    }
    return std::stoi(line.substr(key.size() + 3));
}

// Scripted practice (typed answers, and gems spent on reveals), killed at random moments a
// great many times over and started again each time: whatever the game had shown as stored before a
// kill (the experience, the outbox, the place in the set, the solved list) is there after it, and
// no file is damaged.
TEST(KillDuringPlay, NothingShownAsStoredIsLostAndNoFileIsDamaged) {
    TempFolder folder;
    const auto data = folder.path / "data";
    const auto set = folder.path / "twos.txt";
    {
        std::ofstream text(set);
        for (int i = 0; i < kQuestions; ++i) {
            text << (i % 2 ? "1 + 1 = 2" : "2 + 0 = 2") << (i + 1 < kQuestions ? "\n" : "");
        }
    }
    // Found after the first run: the set's solved-list file and its question-index key.
    std::string indexKey;
    std::filesystem::path solvedList;

    auto script = [&](const std::filesystem::path& file) {
        std::ofstream s(file);
        auto prints = [&] {
            for (const std::string& key : kWatched) {
                s << "pref " << key << "\n";
            }
            if (!indexKey.empty()) {
                s << "pref " << indexKey << "\n";
            }
        };
        prints();
        for (int q = 0; q < kQuestionsPerRun; ++q) {
            // Every third question the gems reveal the answer (while there are gems to spend).
            s << (q % 3 == 2 ? "wait 0.2\ntap Canvas/Reveal\nwait 0.5\ntap Canvas/Panel Solve/Yes\n"
                               "type 2\ntap Canvas/Keypad/Check\n"
                             : "wait 0.2\ntype 2\ntap Canvas/Keypad/Check\n")
              << "wait 0.6\n";
            prints();
            s << "key Return\nwait 1\n";
            prints();
        }
    };

    std::map<std::string, int> acknowledged;  // the highest value seen stored, per key
    std::mt19937 draw(17);
    const auto file = folder.path / "play.script";
    int kills = 0;
    for (int round = 0; round <= ZALVORIA_KILLS; ++round) {
        SCOPED_TRACE(round);
        script(file);
        const bool last = round == ZALVORIA_KILLS;
        // Past the prints of the start, so every start is looked at.
        const int startLines = 3 + int(kWatched.size()) + !indexKey.empty();
        const GameRun run = Play(data, set, file, last ? -1 : startLines + int(draw() % 60));
        kills += run.killed;

        bool atStart = true;
        for (const std::string& line : run.lines) {
            ASSERT_EQ(line.find("was damaged"), std::string::npos) << line;
            ASSERT_EQ(line.find("cannot open"), std::string::npos) << line;
            std::vector<std::string> keys = kWatched;
            if (!indexKey.empty()) {
                keys.push_back(indexKey);
            }
            for (const std::string& key : keys) {
                if (const auto value = Printed(line, key)) {
                    if (atStart) {
                        EXPECT_GE(*value, acknowledged[key]) << key << " went back after a kill";
                    }
                    acknowledged[key] = std::max(acknowledged[key], *value);
                }
            }
            if (line.rfind("wait", 0) == 0 || line.find("correct answer") != std::string::npos) {
                atStart = false;
            }
        }
        for (const auto& entry : std::filesystem::directory_iterator(data)) {
            const std::string name = entry.path().filename().string();
            ASSERT_EQ(name.find(".corrupt"), std::string::npos) << name;
            if (entry.path().extension() == ".dat") {
                // The set's solved list; its question-index key bears the same name.
                solvedList = entry.path();
                indexKey = entry.path().stem().string() + " Question Index";
            }
        }
        if (!solvedList.empty()) {
            const IntListRead solved = ReadIntList(solvedList);
            ASSERT_NE(solved.status, IntListRead::Status::damaged) << solved.problem;
            EXPECT_GE(int(solved.values.size()), acknowledged[indexKey])
                << "every question passed was solved and kept";
        }
    }
    EXPECT_GE(kills, ZALVORIA_KILLS * 9 / 10);
    EXPECT_GT(acknowledged["player exp"], 0);
    EXPECT_GT(acknowledged[indexKey], ZALVORIA_KILLS / 2) << "the play got on between kills";
}

// Damaged files where the game keeps its progress: each start of the game plays on, says in
// its log what it set aside, and keeps the damaged file beside the fresh one.
TEST(DamagedFiles, TheGameStartsOnEachAndSaysWhatItSetAside) {
    struct Case {
        const char* what;
        const char* file;  // "prefs" or "solved list"
        std::string bytes;
        const char* said;  // what the log says
    };
    const Case cases[] = {
        {"a zero-length store", "prefs", "", nullptr},
        {"a garbage store", "prefs", std::string(3000, '\x5a'), "was damaged"},
        {"a truncated store", "prefs", "SQLite format 3", "was damaged"},
        {"a garbage solved list", "solved list", "not a list at all", "is damaged"},
        {"a truncated solved list", "solved list", "ZVIL\x01", "is damaged"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TempFolder folder;
        const auto data = folder.path / "data";
        const auto set = folder.path / "twos.txt";
        std::ofstream(set) << "1 + 1 = 2\n2 + 0 = 2";
        const auto script = folder.path / "play.script";
        std::ofstream(script) << "wait 0.2\ntype 2\ntap Canvas/Keypad/Check\nwait 0.6\n"
                                 "pref player exp\n";
        // A first run makes the files; then one of them is damaged.
        ASSERT_FALSE(Play(data, set, script, -1).killed);
        std::filesystem::path target = data / "prefs.sqlite";
        for (const auto& entry : std::filesystem::directory_iterator(data)) {
            if (std::string(c.file) == "solved list" && entry.path().extension() == ".dat") {
                target = entry.path();
            }
        }
        for (const char* companion : {"-wal", "-shm"}) {
            std::filesystem::remove(target.string() + companion);
        }
        std::ofstream(target, std::ios::binary | std::ios::trunc) << c.bytes;

        const GameRun run = Play(data, set, script, -1);
        std::string all;
        for (const std::string& line : run.lines) {
            all += line + "\n";
        }
        EXPECT_NE(all.find("log: correct answer"), std::string::npos) << all;
        EXPECT_NE(all.find("player exp = "), std::string::npos) << all;
        if (c.said != nullptr) {
            EXPECT_NE(all.find(c.said), std::string::npos) << all;
            EXPECT_TRUE(std::filesystem::exists(target.string() + ".corrupt-1"));
        }
    }
}

}  // namespace
}  // namespace zalvoria
