// The game killed over and over in the middle of its saves, and started again each time.
//
// Each round plays a short session through the real game, headless: answers typed on the
// keypad, answers revealed for gems, level selections, name changes. The game runs under
// ptrace and is killed (SIGKILL) just before a write to storage chosen at random from a seeded
// generator, so the kill lands inside a save. Then its data folder is looked at:
//
// - nothing is damaged: the preference database opens without being set aside, every solved
//   list reads whole, no file was moved aside;
// - nothing the game had shown is lost: every value the driver printed before the kill is on
//   disk, or a value the session wrote after it (the save the kill interrupted).
//
// The next round starts the game again on the same folder, and its first lines show that the
// game reads back what the folder holds.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <numeric>
#include <random>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include <nlohmann/json.hpp>

#include "backend/server_process.h"
#include "crash/traced_run.h"
#include "platform/storage/int_list_file.h"
#include "platform/storage/preference_store.h"
#include "server/http_client.h"

namespace zalvoria {
namespace {

namespace fs = std::filesystem;
using testing::KillPoint;
using testing::RunKilledAtWrite;
using testing::TracedRun;
using testing::WriteKind;

// A set the sessions play, with the names its progress is kept under.
struct PlayedSet {
    std::string scene;     // its level selection
    std::string file;      // its solved list, without ".dat"
    std::string countKey;  // its solved count
    std::vector<std::string> answers;
};

std::vector<std::string> Answers(const fs::path& setFile) {
    std::ifstream in(setFile);
    std::vector<std::string> answers;
    std::string line;
    while (std::getline(in, line)) {
        answers.push_back(line.substr(line.find_last_of(' ') + 1));
    }
    return answers;
}

std::vector<PlayedSet> PlayedSets() {
    const fs::path sets = fs::path(std::getenv("ZALVORIA_ASSETS")) / "sets";
    return {
        {"levels-add-easy-1", "add-easy-set1", "add Total Solve Easy Set 1",
         Answers(sets / "add" / "easy-set1.txt")},
        {"levels-divide-easy-2", "divide-easy-set2", "divide Total Solve Easy Set 2",
         Answers(sets / "divide" / "easy-set2.txt")},
        {"levels-multiply-intermediate-1", "multiply-intermediate-set1",
         "multiply Total Solve Intermediate Set 1",
         Answers(sets / "multiply" / "intermediate-set1.txt")},
    };
}

// What the folder holds, as texts: preference keys ("pref <key>"), solved lists ("list
// <file>", the entries joined by ","), and the experience waiting in the board's outbox
// ("outbox", pending and on the wire together). A number that is missing reads as the game
// reads it: 10 gems, 0 for the rest.
using Progress = std::map<std::string, std::string>;

std::string Joined(const std::vector<std::int32_t>& values) {
    std::string text;
    for (const std::int32_t v : values) {
        text += (text.empty() ? "" : ",") + std::to_string(v);
    }
    return text;
}

constexpr const char* kIntKeys[] = {"player exp", "Total Gem"};
constexpr const char* kOutboxPending = "Leaderboard Outbox ExperienceTotalScore";
constexpr const char* kOutboxSending = "Leaderboard Outbox Sending ExperienceTotalScore";

// Reads the folder's progress from a copy of it (so the game's own next start still finds the
// files as the kill left them); any damage is a test failure.
Progress ReadProgress(const fs::path& data, const fs::path& scratch,
                      const std::vector<PlayedSet>& sets) {
    fs::remove_all(scratch);
    fs::copy(data, scratch, fs::copy_options::recursive);
    for (const auto& entry : fs::directory_iterator(data)) {
        EXPECT_EQ(entry.path().filename().string().find(".corrupt-"), std::string::npos)
            << entry.path() << " was set aside";
    }
    Progress progress;
    std::vector<std::string> complaints;
    auto store = PreferenceStore::Open(scratch / "prefs.sqlite",
                                       [&](std::string line) { complaints.push_back(line); });
    EXPECT_TRUE(complaints.empty()) << complaints.front();
    if (!store) {
        ADD_FAILURE() << "the preference database does not open";
        return progress;
    }
    const auto intKey = [&](const std::string& key) {
        return std::to_string(store->GetInt(key, key == "Total Gem" ? 10 : 0));
    };
    for (const char* key : kIntKeys) {
        progress["pref " + std::string(key)] = intKey(key);
    }
    progress["pref Player Username"] = store->GetString("Player Username");
    progress["outbox"] =
        std::to_string(store->GetInt(kOutboxPending) + store->GetInt(kOutboxSending));
    for (const PlayedSet& set : sets) {
        progress["pref " + set.countKey] = intKey(set.countKey);
        progress["pref " + set.file + " Question Index"] = intKey(set.file + " Question Index");
        const IntListRead list = ReadIntList(data / (set.file + ".dat"));
        EXPECT_NE(list.status, IntListRead::Status::damaged) << set.file << ": " << list.problem;
        progress["list " + set.file] = Joined(list.values);
    }
    EXPECT_TRUE(complaints.empty()) << complaints.back();
    return progress;
}

// A session's script with, for each line it prints, the value that line must show and the
// saves the game makes before printing it.
class Session {
public:
    explicit Session(Progress start) : now_(std::move(start)) { segments_.emplace_back(); }

    void Command(const std::string& line) { script_ += line + "\n"; }
    // A save the game makes with the commands given since the last print.
    void Saves(const std::string& what, const std::string& value) {
        now_[what] = value;
        segments_.back().saves.emplace_back(what, value);
    }
    // A print whose line must read "PATH = TEXT".
    void Shows(const std::string& path, const std::string& text) {
        Command("print " + path);
        segments_.back().line = path + " = " + text;
        segments_.emplace_back();
    }
    const std::string& Now(const std::string& what) { return now_[what]; }
    int NowInt(const std::string& what, int missing = 0) {
        const std::string& v = now_[what];
        return v.empty() ? missing : std::stoi(v);
    }

    const std::string& script() const { return script_; }
    std::size_t lines() const { return segments_.size() - 1; }

    // The progress that must be on disk once `shown` lines were printed: for each of its
    // values, the one saved before the last of those lines, or one of the saves between it and
    // the next line (the save the kill broke into). Empty when `stored` is allowed.
    std::string Judge(const Progress& before, std::size_t shown, const Progress& stored) const {
        Progress acknowledged = before;
        for (std::size_t i = 0; i < shown; ++i) {
            for (const auto& [what, value] : segments_[i].saves) {
                acknowledged[what] = value;
            }
        }
        std::string problems;
        for (const auto& [what, value] : stored) {
            std::set<std::string> allowed = {acknowledged[what]};
            for (const auto& [w, v] : segments_[std::min(shown, segments_.size() - 1)].saves) {
                if (w == what) {
                    allowed.insert(v);
                }
            }
            if (!allowed.contains(value)) {
                problems += "\n  " + what + " is \"" + value + "\", the game had shown \"" +
                            acknowledged[what] + "\"";
            }
        }
        return problems;
    }

    std::string ExpectedLine(std::size_t i) const { return segments_[i].line; }

private:
    struct Segment {
        std::vector<std::pair<std::string, std::string>> saves;
        std::string line;
    };
    std::string script_;
    Progress now_;
    std::vector<Segment> segments_;
};

// The child's sessions, drawn from a seeded generator over what the folder holds.
class Player {
public:
    Player(std::vector<PlayedSet> sets, unsigned seed) : sets_(std::move(sets)), random_(seed) {}

    Session Draw(const Progress& progress) {
        Session s(progress);
        // The game as it starts: what the home screen shows comes from the folder.
        s.Shows("Canvas/Gems/Value", std::to_string(s.NowInt("pref Total Gem", 10)));
        s.Shows("Canvas/Experience/Total/Value", std::to_string(s.NowInt("pref player exp")));
        const int actions = Draw(1, 4);
        for (int i = 0; i < actions; ++i) {
            const int what = Draw(0, 9);
            if (what < 6) {
                Practise(s, sets_[std::size_t(Draw(0, int(sets_.size()) - 1))], what < 2);
            } else if (what < 8) {
                SelectOnly(s, sets_[std::size_t(Draw(0, int(sets_.size()) - 1))]);
            } else {
                ChangeName(s);
            }
        }
        return s;
    }

private:
    int Draw(int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(random_); }

    static std::vector<int> List(const std::string& text) {
        std::vector<int> values;
        std::stringstream in(text);
        std::string v;
        while (std::getline(in, v, ',')) {
            values.push_back(std::stoi(v));
        }
        return values;
    }

    // Opens the set's level selection and taps an open question (a solved one or the next):
    // the question index is saved and the practice shows the question.
    int OpenQuestion(Session& s, const PlayedSet& set) {
        const std::vector<int> solved = List(s.Now("list " + set.file));
        s.Command("scene " + set.scene);
        s.Command("wait 0.1");
        s.Saves("pref " + set.countKey, std::to_string(solved.size()));
        s.Shows("Canvas/Total", "Total Solve : " + std::to_string(solved.size()) + " / 1000");
        const int next = solved.empty() ? 0 : solved.back() + 1;
        // Within the first tab, whose buttons are shown.
        const int index = next < 240 && Draw(0, 3) > 0 ? next
                          : solved.empty()             ? 0
                                           : solved[std::size_t(Draw(0, int(solved.size()) - 1))];
        s.Command("tap Canvas/Levels/Buttons/Level " + std::to_string(index + 1));
        s.Command("wait 0.5");
        s.Saves("pref " + set.file + " Question Index", std::to_string(index));
        s.Shows("Canvas/Header/Question Label", "Question " + std::to_string(index + 1));
        return index;
    }

    // Solves the shown question (typed, or revealed for 2 gems) and saves its rewards.
    void Solve(Session& s, const PlayedSet& set, int index, bool reveal) {
        std::vector<int> solved = List(s.Now("list " + set.file));
        const bool first = std::find(solved.begin(), solved.end(), index) == solved.end();
        const int points = first ? index + 1 : 1;
        int gems = s.NowInt("pref Total Gem", 10);
        if (reveal && gems >= 2) {
            s.Command("tap Canvas/Reveal");
            s.Command("wait 0.2");
            s.Command("tap Canvas/Panel Solve/Yes");
            gems -= 2;
            s.Saves("pref Total Gem", std::to_string(gems));
        } else {
            s.Command("type " + set.answers[std::size_t(index)]);
            s.Command("key Return");
        }
        s.Command("wait 1");
        const int exp = s.NowInt("pref player exp") + points;
        s.Saves("pref player exp", std::to_string(exp));
        s.Saves("outbox", std::to_string(s.NowInt("outbox") + points));
        if (first) {
            solved.push_back(index);
        }
        std::vector<std::int32_t> list(solved.begin(), solved.end());
        s.Saves("list " + set.file, Joined(list));
        s.Saves("pref " + set.countKey, std::to_string(solved.size()));
        s.Shows("Canvas/Panel Complete/Exp", "Exp +" + std::to_string(points));
        s.Shows("Canvas/Panel Complete/Experience/Total/Value", std::to_string(exp));
        s.Shows("Canvas/Gems/Value", std::to_string(gems));
    }

    void Practise(Session& s, const PlayedSet& set, bool reveal) {
        int index = OpenQuestion(s, set);
        Solve(s, set, index, reveal);
        // On to the next question now and then, solved there too.
        if (index + 1 < 240 && Draw(0, 2) == 0) {
            s.Command("tap Canvas/Panel Complete/Next");
            s.Command("wait 0.5");
            ++index;
            s.Saves("pref " + set.file + " Question Index", std::to_string(index));
            s.Shows("Canvas/Header/Question Label", "Question " + std::to_string(index + 1));
            Solve(s, set, index, false);
        }
        s.Command("tap Canvas/Back");
        s.Command("wait 0.2");
        const std::size_t solved = List(s.Now("list " + set.file)).size();
        s.Saves("pref " + set.countKey, std::to_string(solved));
        s.Shows("Canvas/Total", "Total Solve : " + std::to_string(solved) + " / 1000");
    }

    void SelectOnly(Session& s, const PlayedSet& set) {
        OpenQuestion(s, set);
        s.Command("tap Canvas/Back");
        s.Command("wait 0.2");
    }

    void ChangeName(Session& s) {
        static const char* names[] = {"Ayu", "Budi", "Citra", "Dimas", "Eka", "Farah"};
        const std::string name = std::string(names[Draw(0, 5)]) + std::to_string(Draw(1, 99));
        const std::string old = s.Now("pref Player Username");
        if (old == name) {
            return;
        }
        s.Command("scene leaderboard");
        s.Command("wait 0.3");
        int gems = s.NowInt("pref Total Gem", 10);
        if (old.empty()) {
            s.Command("tap Canvas/Name Panel/Field");
            s.Command("text " + name);
            s.Command("tap Canvas/Name Panel/OK");
        } else if (gems >= 1) {
            s.Command("tap Canvas/Name Bar/Change Name");
            s.Command("wait 0.3");
            s.Command("tap Canvas/Change Name Panel/Field");
            for (std::size_t i = 0; i < old.size(); ++i) {
                s.Command("key Backspace");
            }
            s.Command("text " + name);
            s.Command("tap Canvas/Change Name Panel/Change");
            s.Saves("pref Total Gem", std::to_string(--gems));
        } else {
            return;
        }
        s.Command("wait 0.3");
        s.Saves("pref Player Username", name);
        s.Shows("Canvas/Name Bar/Name", name);
        s.Command("scene home");
        s.Command("wait 0.1");
        s.Shows("Canvas/Gems/Value", std::to_string(gems));
    }

    std::vector<PlayedSet> sets_;
    std::mt19937 random_;
};

std::vector<std::string> PrintedLines(const fs::path& output) {
    std::ifstream in(output);
    std::vector<std::string> lines;
    std::string line;
    while (std::getline(in, line)) {
        // A line cut off by the kill was never shown whole.
        if (in.eof()) {
            break;
        }
        if (line.rfind("log: ", 0) != 0) {
            lines.push_back(line);
        }
    }
    return lines;
}

// Kills in all, shared by the lanes (fewer in a sanitizer's build, where the game runs several
// times slower); ZALVORIA_CRASH_KILLS asks for more, or fewer.
int KillCount() {
    const char* count = std::getenv("ZALVORIA_CRASH_KILLS");
    return count != nullptr && *count != '\0' ? std::atoi(count) : ZALVORIA_SAVE_KILLS;
}

// One lane: a data folder of its own, played and killed `kills` times.
void PlayLane(const fs::path& work, unsigned seed, int kills, int& databaseKills, int& otherKills) {
    const fs::path data = work / "data";
    fs::remove_all(work);
    fs::create_directories(data);
    const std::vector<PlayedSet> sets = PlayedSets();
    Player player(sets, seed);
    const std::vector<std::string> game = {
        ZALVORIA_GAME_BINARY, "--headless", "--data-dir", data.string(), "--seed", "1",
        // A port nothing listens on: the board's outbox keeps every point.
        "--server", "http://127.0.0.1:9", "--script", (work / "session.script").string()};

    Progress progress = ReadProgress(data, work / "look", sets);
    std::mt19937 moments(seed + 1);
    // How many writes of each kind the longest session so far made.
    int mostDatabaseWrites = 0;
    int mostOtherWrites = 0;
    for (int round = 0; databaseKills + otherKills < kills; ++round) {
        ASSERT_LT(round, 4 * kills) << "the sessions end before the kills come";
        Session session = player.Draw(progress);
        std::ofstream(work / "session.script") << session.script();
        // The first session runs whole, to learn how many writes a session makes. Then half
        // the kills land in the database's writes and half in the other files'.
        KillPoint at;
        if (mostDatabaseWrites > 0) {
            const bool database = std::uniform_int_distribution<int>(0, 1)(moments) == 0;
            at.kind = database ? WriteKind::database : WriteKind::other;
            at.n = std::uniform_int_distribution<int>(
                1, std::max(1, database ? mostDatabaseWrites : mostOtherWrites))(moments);
        }
        const TracedRun run = RunKilledAtWrite(game, work / "out.txt", work / "err.txt", at);
        const std::vector<std::string> shown = PrintedLines(work / "out.txt");
        SCOPED_TRACE(work.filename().string() + ", round " + std::to_string(round) +
                     ", killed at " + (at.kind == WriteKind::database ? "database" : "other") +
                     " write " + std::to_string(at.n) + " of the session:\n" + session.script());
        if (run.killed) {
            ++(at.kind == WriteKind::database ? databaseKills : otherKills);
        } else {
            ASSERT_EQ(run.exitStatus, 0) << std::ifstream(work / "err.txt").rdbuf();
            ASSERT_EQ(shown.size(), session.lines());
            mostDatabaseWrites = std::max(mostDatabaseWrites, run.databaseWrites);
            mostOtherWrites = std::max(mostOtherWrites, run.otherWrites);
        }
        ASSERT_LE(shown.size(), session.lines());
        for (std::size_t i = 0; i < shown.size(); ++i) {
            ASSERT_EQ(shown[i], session.ExpectedLine(i)) << "line " << i;
        }
        const Progress stored = ReadProgress(data, work / "look", sets);
        ASSERT_FALSE(::testing::Test::HasFailure());
        const std::string problems = session.Judge(progress, shown.size(), stored);
        ASSERT_EQ(problems, "") << "after " << shown.size() << " lines shown";
        progress = stored;
    }
}

TEST(KillRestart, NothingShownIsLostAndNothingIsDamagedAfterKillsInTheMiddleOfSaves) {
    const char* tmp = std::getenv("ZALVORIA_TEST_TMP");
    const fs::path work =
        (tmp != nullptr ? fs::path(tmp) : fs::temp_directory_path()) / "kill-restart";
    // Two lanes side by side, each on a folder of its own.
    constexpr int kLanes = 2;
    int databaseKills[kLanes] = {};
    int otherKills[kLanes] = {};
    std::vector<std::thread> lanes;
    for (int lane = 0; lane < kLanes; ++lane) {
        lanes.emplace_back([&, lane] {
            PlayLane(work / ("lane-" + std::to_string(lane)), 20261225u + unsigned(lane) * 7u,
                     (KillCount() + kLanes - 1) / kLanes, databaseKills[lane], otherKills[lane]);
        });
    }
    for (std::thread& lane : lanes) {
        lane.join();
    }
    std::cout << "kills survived with nothing shown lost: "
              << std::accumulate(std::begin(databaseKills), std::end(databaseKills), 0)
              << " in the preference database's writes, "
              << std::accumulate(std::begin(otherKills), std::end(otherKills), 0)
              << " in the solved lists' and other files'\n";
}

// The experience points of the whole board of the server: every player's but the watcher's,
// who has none.
int BoardPoints(int port) {
    testing::HttpClient client(port);
    const auto login =
        client.Send("POST", "/Client/LoginWithCustomID", {},
                    R"({"TitleId":"ZALV1","CustomId":"a-watcher","CreateAccount":true})");
    if (!login || login->status != 200) {
        ADD_FAILURE() << "the watcher cannot log in";
        return -1;
    }
    const std::string ticket =
        nlohmann::json::parse(login->body)["data"]["SessionTicket"].get<std::string>();
    const auto board = client.Send(
        "POST", "/Client/GetLeaderboard", {{"X-Authorization", ticket}},
        R"({"StatisticName":"ExperienceTotalScore","StartPosition":0,"MaxResultsCount":100})");
    if (!board || board->status != 200) {
        ADD_FAILURE() << "no board";
        return -1;
    }
    int points = 0;
    const nlohmann::json answer = nlohmann::json::parse(board->body);
    for (const auto& row : answer["data"]["Leaderboard"]) {
        points += row["StatValue"].get<int>();
    }
    return points;
}

int WaitingPoints(const fs::path& data) {
    auto store = PreferenceStore::Open(data / "prefs.sqlite");
    return store ? store->GetInt(kOutboxPending) + store->GetInt(kOutboxSending) : -1;
}

// Points earned offline wait in the outbox until a login sends them. The game is killed at each
// write to the store while it logs in and sends them, in turn, and started again to finish:
// the board and the outbox together hold every point (some twice, when the board took them but
// the game died before it heard so).
TEST(KillRestart, PointsWaitingForTheBoardSurviveAKillAtEveryWriteOfTheirSending) {
    const char* tmp = std::getenv("ZALVORIA_TEST_TMP");
    const fs::path work =
        (tmp != nullptr ? fs::path(tmp) : fs::temp_directory_path()) / "kill-sending";
    fs::remove_all(work);
    fs::create_directories(work);
    const fs::path earned = work / "earned";
    const fs::path data = work / "data";
    const std::vector<PlayedSet> sets = PlayedSets();
    const auto game = [&](const std::string& server, const std::string& script) {
        std::ofstream(work / "session.script") << script;
        return std::vector<std::string>{ZALVORIA_GAME_BINARY,
                                        "--headless",
                                        "--data-dir",
                                        data.string(),
                                        "--seed",
                                        "1",
                                        "--server",
                                        server,
                                        "--script",
                                        (work / "session.script").string()};
    };
    const std::string answers =
        "scene levels-add-easy-1\nwait 0.1\n"
        "tap Canvas/Levels/Buttons/Level 1\nwait 0.5\ntype " +
        sets[0].answers[0] +
        "\nkey Return\nwait 1\ntap Canvas/Panel Complete/Next\n"
        "wait 0.5\ntype " +
        sets[0].answers[1] + "\nkey Return\nwait 1\n";
    const TracedRun offline = RunKilledAtWrite(game("http://127.0.0.1:9", answers),
                                               work / "out.txt", work / "err.txt", {});
    ASSERT_EQ(offline.exitStatus, 0);
    ASSERT_EQ(WaitingPoints(data), 3);
    fs::rename(data, earned);

    testing::LeaderboardServerProcess server(work / "board.sqlite");
    const std::vector<std::string> sending = game(server.url(), "scene leaderboard\nwait 1\n");
    const auto startFromEarned = [&] {
        fs::remove_all(data);
        fs::copy(earned, data, fs::copy_options::recursive);
    };
    startFromEarned();
    int before = BoardPoints(server.port());
    const TracedRun whole = RunKilledAtWrite(sending, work / "out.txt", work / "err.txt", {});
    ASSERT_EQ(whole.exitStatus, 0);
    ASSERT_EQ(BoardPoints(server.port()) - before, 3) << "the points did not go out";
    ASSERT_EQ(WaitingPoints(data), 0);

    for (int n = 1; n <= whole.databaseWrites; ++n) {
        SCOPED_TRACE("killed at database write " + std::to_string(n));
        startFromEarned();
        before = BoardPoints(server.port());
        const TracedRun killed =
            RunKilledAtWrite(sending, work / "out.txt", work / "err.txt", {WriteKind::database, n});
        ASSERT_TRUE(killed.killed);
        const TracedRun again = RunKilledAtWrite(sending, work / "out.txt", work / "err.txt", {});
        ASSERT_EQ(again.exitStatus, 0);
        EXPECT_GE(BoardPoints(server.port()) - before + WaitingPoints(data), 3);
    }
}

}  // namespace
}  // namespace zalvoria
