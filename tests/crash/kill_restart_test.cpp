// The game killed over and over in the middle of its saves, and started again each time.
//
// Each round plays a short session through the real game, headless: answers typed on the
// keypad, answers revealed for gems, level selections, name changes, and competition runs
// (enemies answered, waves completed for gems, new high scores given a name, the name
// changed for a gem on the end-of-run panel). The game runs under
// ptrace and is killed (SIGKILL) just before a write to storage chosen at random from a seeded
// generator, so the kill lands inside a save. Then its data folder is looked at:
//
// - nothing is damaged: the preference database opens without being set aside, every solved
//   list reads whole, no file was moved aside;
// - nothing the game had shown is lost: every value the driver printed before the kill is on
//   disk, or a value the session wrote after it (the save the kill interrupted);
// - a step of several saves that are one (a solve's points and counts, a gem and the name it
//   pays for) is saved whole or not at all.
//
// The next round starts the game again on the same folder, and its first lines show that the
// game reads back what the folder holds.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <numeric>
#include <optional>
#include <random>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "backend/server_process.h"
#include "crash/traced_run.h"
#include "crash/watched_game.h"
#include "platform/services/grouped_number.h"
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
// <file>", the entries joined by ","), the experience waiting in the board's outbox
// ("outbox", waiting and sealed in a batch together) and the high score waiting there ("outbox
// high", the larger of the two). A number that is missing reads as the game reads it: 10
// gems, 0 for the rest.
using Progress = std::map<std::string, std::string>;

std::string Joined(const std::vector<std::int32_t>& values) {
    std::string text;
    for (const std::int32_t v : values) {
        text += (text.empty() ? "" : ",") + std::to_string(v);
    }
    return text;
}

// A count as the game shows it (digits grouped), and back.
std::string Count(long long value) {
    return FormatCount(value);
}
int Number(std::string shown) {
    for (std::size_t gap; (gap = shown.find(kDigitGroupGap)) != std::string::npos;) {
        shown.erase(gap, kDigitGroupGap.size());
    }
    return std::stoi(shown);
}

constexpr const char* kIntKeys[] = {"player exp", "Total Gem"};
constexpr const char* kOutboxPending = "Leaderboard Outbox ExperienceTotalScore";
constexpr const char* kOutboxBatch = "Leaderboard Outbox Batch ExperienceTotalScore";
constexpr const char* kHighOutboxPending = "Leaderboard Outbox CompetitionHighScore";
constexpr const char* kHighOutboxBatch = "Leaderboard Outbox Batch CompetitionHighScore";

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
        std::to_string(store->GetInt(kOutboxPending) + store->GetInt(kOutboxBatch));
    progress["pref High Score"] = intKey("High Score");
    // The board keeps a high score's best, so what waits is the larger of the two.
    progress["outbox high"] = std::to_string(
        std::max(store->GetInt(kHighOutboxPending), store->GetInt(kHighOutboxBatch)));
    for (const PlayedSet& set : sets) {
        progress["pref " + set.countKey] = intKey(set.countKey);
        progress["pref " + set.file + " Question Index"] = intKey(set.file + " Question Index");
        IntListRead list = ReadIntList(data / (set.file + ".dat"));
        EXPECT_NE(list.status, IntListRead::Status::damaged) << set.file << ": " << list.problem;
        // Solves the store noted whose file was not written yet are in the list: the next
        // start writes them into it.
        std::stringstream unsaved(store->GetString(set.file + " Unsaved Solves"));
        for (std::int32_t index = 0; unsaved >> index;) {
            if (std::find(list.values.begin(), list.values.end(), index) == list.values.end()) {
                list.values.push_back(index);
            }
        }
        progress["list " + set.file] = Joined(list.values);
        const std::string bought = set.file + " Question Index Revealed";
        progress["pref " + bought] = store->HasKey(bought) ? intKey(bought) : "";
    }
    EXPECT_TRUE(complaints.empty()) << complaints.back();
    return progress;
}

// A session's script with, for each line it prints, the value that line must show and the
// saves the game makes before printing it.
//
// A session can also be played as it is written, on a copy of the folder (Watch): each command
// goes to that game at once and each print is read back from it, so a step can choose its
// next command from what the game shows (a question it has drawn, a score it has counted).
// The game plays the same on the folder itself later, as it is seeded and driven by frames.
class Session {
public:
    explicit Session(Progress start) : now_(std::move(start)) { segments_.emplace_back(); }

    void Command(const std::string& line) {
        script_ += line + "\n";
        if (game_ != nullptr) {
            game_->Send(line);
        }
    }
    // A save the game makes with the commands given since the last print.
    void Saves(const std::string& what, const std::string& value) {
        now_[what] = value;
        segments_.back().saves.push_back({what, value, -1, competing_});
    }
    // Saves that are one step: after a kill the folder holds all of them or none. The next
    // print follows them.
    void SavesTogether(const std::vector<std::pair<std::string, std::string>>& step) {
        for (const auto& [what, value] : step) {
            now_[what] = value;
            segments_.back().saves.push_back({what, value, steps_, competing_});
        }
        ++steps_;
    }
    // A print whose line must read "PATH = TEXT".
    void Shows(const std::string& path, const std::string& text) {
        if (peeked_ != path) {
            Peek(path);
        }
        peeked_.clear();
        if (game_ != nullptr && shownByGame_ != path + " = " + text) {
            ADD_FAILURE() << "the game shows \"" << shownByGame_ << "\" where the session has \""
                          << path << " = " << text << "\"";
        }
        segments_.back().line = path + " = " + text;
        segments_.emplace_back();
    }
    // What the watched game prints for PATH; the Shows that follows records it as this print.
    std::string Peek(const std::string& path) {
        script_ += "print " + path + "\n";
        peeked_ = path;
        if (game_ == nullptr) {
            return "";
        }
        game_->Send("print " + path);
        shownByGame_ = ShownByGame();
        const std::string head = path + " = ";
        return shownByGame_.starts_with(head) ? shownByGame_.substr(head.size()) : "";
    }
    const std::string& Now(const std::string& what) { return now_[what]; }
    int NowInt(const std::string& what, int missing = 0) {
        const std::string& v = now_[what];
        return v.empty() ? missing : std::stoi(v);
    }

    // Plays the session so far, and the rest as it is written, on `game`.
    void Watch(testing::WatchedGame& game) {
        game_ = &game;
        std::stringstream so_far(script_);
        for (std::string line; std::getline(so_far, line);) {
            game.Send(line);
        }
        for (std::size_t i = 0; i < lines(); ++i) {
            if (ShownByGame() != segments_[i].line) {
                ADD_FAILURE() << "the watched game shows \"" << shownByGame_ << "\" for \""
                              << segments_[i].line << "\"";
            }
        }
    }
    void StopWatching() { game_ = nullptr; }
    // The debug lines the watched game wrote since the last call.
    std::vector<std::string> TakeLog() { return std::exchange(log_, {}); }

    const std::string& script() const { return script_; }
    std::size_t lines() const { return segments_.size() - 1; }

    // The progress that must be on disk once `shown` lines were printed: for each of its
    // values, the one saved before the last of those lines, or one of the saves between it and
    // the next line (the save the kill broke into), and of saves that are one step all or none.
    // Empty when `stored` is allowed.
    std::string Judge(const Progress& before, std::size_t shown, const Progress& stored) const {
        Progress acknowledged = before;
        for (std::size_t i = 0; i < shown; ++i) {
            for (const Save& save : segments_[i].saves) {
                acknowledged[save.what] = save.value;
            }
        }
        const std::vector<Save>& broken = segments_[std::min(shown, segments_.size() - 1)].saves;
        std::string problems;
        for (const auto& [what, value] : stored) {
            std::set<std::string> allowed = {acknowledged[what]};
            for (const Save& save : broken) {
                if (save.what == what) {
                    allowed.insert(save.value);
                }
            }
            if (!allowed.contains(value)) {
                problems += "\n  " + what + " is \"" + value + "\", the game had shown \"" +
                            acknowledged[what] + "\"";
            }
        }
        // A step the kill broke into: some of its values saved and some not.
        Progress state = acknowledged;
        for (std::size_t i = 0; i < broken.size();) {
            if (broken[i].step < 0) {
                state[broken[i].what] = broken[i].value;
                ++i;
                continue;
            }
            std::string done;
            std::string undone;
            for (const int step = broken[i].step; i < broken.size() && broken[i].step == step;
                 ++i) {
                const Save& save = broken[i];
                const auto found = stored.find(save.what);
                const std::string value = found == stored.end() ? "" : found->second;
                if (value != state[save.what] && value == save.value) {
                    done += " " + save.what;
                } else if (value == state[save.what] && value != save.value) {
                    undone += " " + save.what;
                }
                state[save.what] = save.value;
            }
            if (!done.empty() && !undone.empty()) {
                problems += "\n  one step half saved: saved" + done + "; not saved" + undone;
            }
        }
        return problems;
    }

    std::string ExpectedLine(std::size_t i) const { return segments_[i].line; }

    // Marks the saves from here on as a competition run's, or not.
    void InCompetition(bool competing) {
        competing_ = competing;
        if (competing && competitionStart_ == std::string::npos) {
            competitionStart_ = script_.size();
        }
    }
    // The script up to the first competition run; empty when the session has none.
    std::string ScriptBeforeCompetition() const {
        return competitionStart_ == std::string::npos ? "" : script_.substr(0, competitionStart_);
    }
    // Whether a kill after `shown` lines broke into a save of a competition run.
    bool KilledInCompetition(std::size_t shown) const {
        const Segment& broken = segments_[std::min(shown, segments_.size() - 1)];
        return std::any_of(broken.saves.begin(), broken.saves.end(),
                           [](const Save& save) { return save.competition; });
    }

private:
    struct Save {
        std::string what;
        std::string value;
        int step;  // saves of one step share it; -1 for a save on its own
        bool competition = false;
    };
    struct Segment {
        std::vector<Save> saves;
        std::string line;
    };

    // The watched game's next printed line; its debug lines on the way are kept.
    std::string ShownByGame() {
        while (const std::optional<std::string> line = game_->Line()) {
            if (line->starts_with("log: ")) {
                log_.push_back(line->substr(5));
            } else {
                return *line;
            }
        }
        ADD_FAILURE() << "the watched game ended; its script:\n" << script_;
        return "";
    }

    std::string script_;
    Progress now_;
    std::vector<Segment> segments_;
    int steps_ = 0;
    bool competing_ = false;
    std::size_t competitionStart_ = std::string::npos;
    testing::WatchedGame* game_ = nullptr;
    std::string peeked_;
    std::string shownByGame_;
    std::vector<std::string> log_;
};

// The child's sessions, drawn from a seeded generator over what the folder holds.
class Player {
public:
    Player(std::vector<PlayedSet> sets, unsigned seed) : sets_(std::move(sets)), random_(seed) {}

    int runs = 0;        // competition runs drawn
    int highScores = 0;  // of them with a new high score
    int helps = 0;       // skills launched and help bought in them

    // `watch` starts the game on a copy of the folder, for the steps that look at what it shows.
    Session Draw(const Progress& progress,
                 const std::function<std::unique_ptr<testing::WatchedGame>()>& watch) {
        std::unique_ptr<testing::WatchedGame> watched;
        Session s(progress);
        // The game as it starts: what the home screen shows comes from the folder.
        s.Shows("Canvas/Gems/Value", Count(s.NowInt("pref Total Gem", 10)));
        s.Shows("Canvas/Experience/Total/Value", Count(s.NowInt("pref player exp")));
        // Back, now and then, at a question whose bought answer was never seen (the game
        // stopped before its panel came): the answer is written in and the help is free.
        for (const PlayedSet& set : sets_) {
            const std::string bought = s.Now(BoughtKey(set));
            if (!bought.empty() && Draw(0, 1) == 0) {
                Practise(s, set, Draw(0, 1) == 0, std::stoi(bought));
            }
        }
        const int actions = Draw(1, 4);
        for (int i = 0; i < actions; ++i) {
            const int what = Draw(0, 11);
            if (what < 6) {
                Practise(s, sets_[std::size_t(Draw(0, int(sets_.size()) - 1))], what < 2);
            } else if (what < 8) {
                SelectOnly(s, sets_[std::size_t(Draw(0, int(sets_.size()) - 1))]);
            } else if (what < 10) {
                ChangeName(s);
            } else {
                if (!watched) {
                    watched = watch();
                    s.Watch(*watched);
                }
                // A run ends the session, so that kills can be aimed at its saves.
                Compete(s);
                break;
            }
        }
        s.StopWatching();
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

    // Where the mark of an answer bought and not yet seen is kept.
    static std::string BoughtKey(const PlayedSet& set) {
        return "pref " + set.file + " Question Index Revealed";
    }

    // Opens the set's level selection and taps an open question (a solved one or the next, or
    // `chosen`): the question index is saved and the practice shows the question.
    int OpenQuestion(Session& s, const PlayedSet& set, std::optional<int> chosen = {}) {
        const std::vector<int> solved = List(s.Now("list " + set.file));
        s.Command("scene " + set.scene);
        s.Command("wait 0.1");
        s.Saves("pref " + set.countKey, std::to_string(solved.size()));
        s.Shows("Canvas/Total", "Total Solve : " + std::to_string(solved.size()) + " / 1000");
        const int next = solved.empty() ? 0 : solved.back() + 1;
        // Within the first tab, whose buttons are shown.
        const int index = chosen                         ? *chosen
                          : next < 240 && Draw(0, 3) > 0 ? next
                          : solved.empty()               ? 0
                                           : solved[std::size_t(Draw(0, int(solved.size()) - 1))];
        s.Command("tap Canvas/Levels/Buttons/Level " + std::to_string(index + 1));
        s.Command("wait 0.5");
        s.Saves("pref " + set.file + " Question Index", std::to_string(index));
        // An answer bought for another question and never seen is forgotten there.
        const std::string bought = BoughtKey(set);
        if (!s.Now(bought).empty() && s.Now(bought) != std::to_string(index)) {
            s.Saves(bought, "");
        }
        s.Shows("Canvas/Header/Question Label", "Question " + std::to_string(index + 1));
        return index;
    }

    // Solves the shown question (typed, or revealed for 2 gems) and saves its rewards in one
    // step: the points, the outbox, the solve (noted in the store, its list's file follows),
    // the count and the gems of a reveal. An answer bought before and never seen (its mark
    // stored) is revealed for nothing.
    void Solve(Session& s, const PlayedSet& set, int index, bool reveal) {
        std::vector<int> solved = List(s.Now("list " + set.file));
        const bool first = std::find(solved.begin(), solved.end(), index) == solved.end();
        const int points = first ? index + 1 : 1;
        int gems = s.NowInt("pref Total Gem", 10);
        const std::string bought = BoughtKey(set);
        const bool paidFor = s.Now(bought) == std::to_string(index);
        std::vector<std::pair<std::string, std::string>> step;
        if (reveal && (paidFor || gems >= 2)) {
            s.Command("tap Canvas/Reveal");
            s.Command("wait 0.2");
            s.Command("tap Canvas/Panel Solve/Yes");
            if (!paidFor) {
                gems -= 2;
                step.emplace_back("pref Total Gem", std::to_string(gems));
                // Saved with them too, but cleared again before the next print: on its own
                // here, so the step is judged by the values that stay.
                s.Saves(bought, std::to_string(index));
            }
        } else {
            s.Command("type " + set.answers[std::size_t(index)]);
            s.Command("key Return");
        }
        s.Command("wait 1");
        if (first) {
            solved.push_back(index);
        }
        std::vector<std::int32_t> list(solved.begin(), solved.end());
        const int exp = s.NowInt("pref player exp") + points;
        step.emplace_back("pref player exp", std::to_string(exp));
        step.emplace_back("outbox", std::to_string(s.NowInt("outbox") + points));
        step.emplace_back("list " + set.file, Joined(list));
        step.emplace_back("pref " + set.countKey, std::to_string(solved.size()));
        s.SavesTogether(step);
        // The completion panel: the answer has been seen.
        if (!s.Now(bought).empty()) {
            s.Saves(bought, "");
        }
        s.Shows("Canvas/Panel Complete/Exp", "Exp +" + std::to_string(points));
        s.Shows("Canvas/Panel Complete/Experience/Total/Value", Count(exp));
        s.Shows("Canvas/Gems/Value", Count(gems));
    }

    void Practise(Session& s, const PlayedSet& set, bool reveal, std::optional<int> at = {}) {
        int index = OpenQuestion(s, set, at);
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
        const std::string name = NewName();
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
            Retype(s, "Canvas/Change Name Panel/Field", old, name);
            s.Command("tap Canvas/Change Name Panel/Change");
            s.Saves("pref Total Gem", std::to_string(--gems));
        } else {
            return;
        }
        s.Command("wait 0.3");
        s.Saves("pref Player Username", name);
        // The name goes to the board with the high score, which waits in the outbox.
        s.Saves("outbox high",
                std::to_string(std::max(s.NowInt("pref High Score"), s.NowInt("outbox high"))));
        s.Shows("Canvas/Name Bar/Name", name);
        s.Command("scene home");
        s.Command("wait 0.1");
        s.Shows("Canvas/Gems/Value", Count(gems));
    }

    // A competition run: the enemies of the first `cleared` waves are all answered on the
    // keypad (each completed wave pays a gem), a few of the next wave's too, and then one of
    // them reaches the line. A new high score is stored at once and gets a name; the
    // end-of-run panel may change the name for a gem; then home.
    //
    // The run is played on the watched game as it is written: the questions are the ones the
    // game draws, the score the one it counts.
    void Compete(Session& s) {
        const int best = s.NowInt("pref High Score");
        int gems = s.NowInt("pref Total Gem", 10);
        ++runs;
        s.InCompetition(true);
        s.Command("scene competition");
        s.Command("wait 0.1");
        s.Shows("Canvas/Best Counter/Value", Count(best));
        s.Shows("Canvas/Gem Counter/Value", Count(gems));

        // The enemies of the first waves, wave 1 first. Later runs get further, so that new
        // high scores keep coming.
        constexpr int kEnemies[] = {4, 5, 5, 6, 6, 7, 7, 8, 8, 9};
        const int cleared = std::min(Draw(0, 2) + runs / 4, int(std::size(kEnemies)) - 2);
        const int hitsInLastWave = Draw(0, kEnemies[cleared] - 1);
        int wave = 1;
        int won = 0;
        int skillPrice = 1;
        // The current wave's enemies seen so far, by number: the answer, and whether it is hit.
        // What the game did comes from its debug lines at each look: an enemy that came, an
        // enemy hit, the end of the run.
        std::vector<std::pair<std::string, bool>> enemies;
        std::size_t seenBeforeLastLook = 0;
        std::string score = "0";
        for (bool over = false; !over;) {
            if (s.lines() > 2000) {
                ADD_FAILURE() << "the run does not end";
                return;
            }
            // Only enemies seen at an earlier look are answered: they are surely in sight.
            const int aimed = wave <= cleared       ? kEnemies[wave - 1]
                              : wave == cleared + 1 ? hitsInLastWave
                                                    : 0;
            // In a wave answered whole no enemy is near the line: gems may go on help there,
            // now and then the skill (it hits every enemy in sight, its price rising by one
            // each time) or the help (the enemy nearest the line answered for a gem). What
            // they hit, the game's lines say at the next look.
            const auto waiting = [](const auto& e) { return !e.second; };
            const int help =
                wave <= cleared &&
                        std::any_of(enemies.begin(),
                                    enemies.begin() + std::ptrdiff_t(seenBeforeLastLook), waiting)
                    ? Draw(0, 19)
                    : -1;
            bool helped = false;
            if (help == 0 && gems >= skillPrice) {
                s.Command("tap Canvas/Skill");
                gems -= skillPrice++;
                s.Saves("pref Total Gem", std::to_string(gems));
                helped = true;
                ++helps;
            } else if (help == 1 && gems >= 1) {
                s.Command("tap Canvas/Reveal");
                s.Command("wait 0.5");
                s.Command("tap Canvas/Panel Solve/Yes");
                s.Saves("pref Total Gem", std::to_string(--gems));
                helped = true;
                ++helps;
            }
            std::set<std::string> typed;
            for (std::size_t i = 0; i < seenBeforeLastLook && int(i) < aimed && !helped; ++i) {
                const std::string& answer = enemies[i].first;
                const bool hit = enemies[i].second;
                // An answer hits every enemy in sight that has it: none that is to survive.
                const bool hitsASurvivor = std::any_of(
                    enemies.begin() + std::min<std::ptrdiff_t>(aimed, std::ssize(enemies)),
                    enemies.end(), [&](const auto& e) { return e.first == answer; });
                if (!hit && !hitsASurvivor && typed.insert(answer).second) {
                    s.Command("type " + answer);
                    s.Command("key Return");
                }
            }
            // Looks now and then while enemies are to be answered, then seldom.
            const bool done =
                wave > cleared && std::count_if(enemies.begin(), enemies.end(), [](const auto& e) {
                                      return e.second;
                                  }) >= hitsInLastWave;
            s.Command("wait " + std::to_string(done ? 3 : Draw(4, 12) / 10.0).substr(0, 3));
            score = s.Peek("Canvas/Score Counter/Value");
            seenBeforeLastLook = enemies.size();
            for (const std::string& line : s.TakeLog()) {
                over = over || line == "game over";
                int number = 0;
                int of = 0;
                char text[64] = {};
                if (std::sscanf(line.c_str(), "Enemy %d of wave %d carries %63[^\n]", &number, &of,
                                text) == 3) {
                    if (of != wave || number != int(enemies.size())) {
                        ADD_FAILURE() << "enemy " << number << " of wave " << of
                                      << " came while the session played wave " << wave;
                        return;
                    }
                    enemies.emplace_back(AnswerTo(text), false);
                } else if (std::sscanf(line.c_str(), "in vision %63s , pos", text) == 1) {
                    const auto target = std::find(enemies.begin(), enemies.end(),
                                                  std::pair<std::string, bool>(text, false));
                    if (target == enemies.end()) {
                        ADD_FAILURE() << "an enemy with " << text << " was hit, none is known";
                        return;
                    }
                    target->second = true;
                    if (wave <= int(std::size(kEnemies)) &&
                        int(enemies.size()) == kEnemies[wave - 1] &&
                        std::all_of(enemies.begin(), enemies.end(),
                                    [](const auto& e) { return e.second; })) {
                        // The last hit of a wave pays its gem (a run pays five at most), and
                        // the next wave comes.
                        if (won < 5) {
                            ++won;
                            s.Saves("pref Total Gem", std::to_string(++gems));
                        }
                        enemies.clear();
                        seenBeforeLastLook = 0;
                        ++wave;
                    }
                }
            }
            // The run is over: the high-score check came in the same frame (the projectiles
            // of the last answers landed before the enemy reached the line).
            // It waits for the board from then on, whether or not a name is given.
            if (over && Number(score) > best) {
                s.SavesTogether({{"pref High Score", std::to_string(Number(score))},
                                 {"outbox high", std::to_string(std::max(
                                                     Number(score), s.NowInt("outbox high")))}});
            }
            s.Shows("Canvas/Score Counter/Value", score);
            s.Shows("Canvas/Gem Counter/Value", Count(gems));
        }
        s.Command("wait 1");
        if (Number(score) > best) {
            ++highScores;
            s.Shows("Canvas/Panel New High Score/Score", score);
            const std::string old = s.Now("pref Player Username");
            const std::string name = old.empty() || Draw(0, 1) == 0 ? NewName() : old;
            if (name != old) {
                Retype(s, "Canvas/Panel New High Score/Name", old, name);
            }
            s.Command("tap Canvas/Panel New High Score/OK");
            s.SavesTogether({{"pref Player Username", name},
                             {"outbox high",
                              std::to_string(std::max(Number(score), s.NowInt("outbox high")))}});
            s.Command("wait 0.3");
            s.Shows("Canvas/Best Counter/Value", Count(Number(score)));
        }
        s.Shows("Canvas/Panel Complete/Gems Won/Value", Count(won));
        if (gems >= 1 && Draw(0, 2) == 0) {
            const std::string old = s.Now("pref Player Username");
            const std::string name = NewName();
            s.Command("tap Canvas/Panel Complete/Change Name");
            s.Command("wait 0.3");
            Retype(s, "Canvas/Panel Change Name/Name", old, name);
            s.Command("tap Canvas/Panel Change Name/Change");
            // The gem pays for the name.
            s.SavesTogether({{"pref Total Gem", std::to_string(--gems)},
                             {"pref Player Username", name},
                             {"outbox high", std::to_string(std::max(s.NowInt("pref High Score"),
                                                                     s.NowInt("outbox high")))}});
            s.Command("wait 0.3");
            s.Shows("Canvas/Gem Counter/Value", Count(gems));
        }
        s.Command("tap Canvas/Panel Complete/Home");
        s.Command("wait 0.5");
        s.InCompetition(false);
        s.Shows("Canvas/Gems/Value", Count(gems));
    }

    // Types `name` over `old` in the name field at `field`.
    static void Retype(Session& s, const std::string& field, const std::string& old,
                       const std::string& name) {
        s.Command("tap " + field);
        for (std::size_t i = 0; i < old.size(); ++i) {
            s.Command("key Backspace");
        }
        s.Command("text " + name);
    }

    std::string NewName() {
        static const char* names[] = {"Ayu", "Budi", "Citra", "Dimas", "Eka", "Farah"};
        return std::string(names[Draw(0, 5)]) + std::to_string(Draw(1, 99));
    }

    // The answer of a question as an enemy carries it ("9 + 2 "), from the shipped sets.
    static std::string AnswerTo(const std::string& question) {
        static const std::map<std::string, std::string> answers = [] {
            std::map<std::string, std::string> all;
            const fs::path sets = fs::path(std::getenv("ZALVORIA_ASSETS")) / "sets";
            for (const auto& file : fs::recursive_directory_iterator(sets)) {
                std::ifstream in(file.path());
                for (std::string line; std::getline(in, line);) {
                    const auto equals = line.rfind(" = ");
                    if (equals != std::string::npos) {
                        all.emplace(line.substr(0, equals + 1), line.substr(equals + 3));
                    }
                }
            }
            return all;
        }();
        const auto found = answers.find(question);
        if (found == answers.end()) {
            ADD_FAILURE() << "no set asks \"" << question << "\"";
            return "0";
        }
        return found->second;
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
// What a lane went through.
struct LaneFigures {
    int databaseKills = 0;
    int otherKills = 0;
    int killedRuns = 0;    // kills in a session with a competition run
    int killedInRuns = 0;  // of them in a save of the run itself
    int runs = 0;          // competition runs drawn
    int highScores = 0;    // of them with a new high score
    int helps = 0;         // skills launched and help bought in them
    int rounds = 0;        // sessions played, killed or whole
};

void PlayLane(const fs::path& work, unsigned seed, int kills, LaneFigures& figures) {
    int& databaseKills = figures.databaseKills;
    int& otherKills = figures.otherKills;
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
    // How many writes of each kind the sessions that ran whole made: a kill is aimed within
    // the length of one of them, so that most sessions are long enough to meet it.
    std::vector<int> databaseWrites;
    std::vector<int> otherWrites;
    // The most database writes a competition run has made (a guess until one ran whole).
    int mostRunWrites = 40;
    for (int round = 0; databaseKills + otherKills < kills; ++round) {
        ASSERT_LT(round, 4 * kills) << "the sessions end before the kills come";
        Session session = player.Draw(progress, [&] {
            fs::remove_all(work / "watched");
            fs::copy(data, work / "watched", fs::copy_options::recursive);
            std::vector<std::string> watched = game;
            watched[3] = (work / "watched").string();
            watched.back() = "-";
            return std::make_unique<testing::WatchedGame>(watched);
        });
        ASSERT_FALSE(::testing::Test::HasFailure()) << session.script();
        std::ofstream(work / "session.script") << session.script();
        // The first session runs whole, to learn how many writes a session makes. Then half
        // the kills land in the database's writes and half in the other files'.
        KillPoint at;
        const std::string beforeRun = session.ScriptBeforeCompetition();
        int writesBeforeRun = -1;
        if (!beforeRun.empty() && !databaseWrites.empty() &&
            std::uniform_int_distribution<int>(0, 1)(moments) == 0) {
            // Half the sessions with a run are killed in the run's own saves (which are all in
            // the database): the writes before it are counted on a copy of the folder, and the
            // kill lands within the most writes a run has made so far.
            fs::remove_all(work / "aim");
            fs::copy(data, work / "aim", fs::copy_options::recursive);
            std::ofstream(work / "before.script") << beforeRun;
            std::vector<std::string> before = game;
            before[3] = (work / "aim").string();
            before.back() = (work / "before.script").string();
            const TracedRun counted =
                RunKilledAtWrite(before, work / "aim.txt", work / "err.txt", {});
            ASSERT_EQ(counted.exitStatus, 0) << std::ifstream(work / "err.txt").rdbuf();
            writesBeforeRun = counted.databaseWrites;
            at.kind = WriteKind::database;
            at.n = writesBeforeRun + std::uniform_int_distribution<int>(1, mostRunWrites)(moments);
        } else if (!databaseWrites.empty()) {
            const bool database = std::uniform_int_distribution<int>(0, 1)(moments) == 0;
            at.kind = database ? WriteKind::database : WriteKind::other;
            const std::vector<int>& lengths = database ? databaseWrites : otherWrites;
            const int length =
                lengths[std::uniform_int_distribution<std::size_t>(0, lengths.size() - 1)(moments)];
            at.n = std::uniform_int_distribution<int>(1, std::max(1, length))(moments);
        }
        const TracedRun run = RunKilledAtWrite(game, work / "out.txt", work / "err.txt", at);
        const std::vector<std::string> shown = PrintedLines(work / "out.txt");
        SCOPED_TRACE(work.filename().string() + ", round " + std::to_string(round) +
                     ", killed at " + (at.kind == WriteKind::database ? "database" : "other") +
                     " write " + std::to_string(at.n) + " of the session:\n" + session.script());
        if (run.killed) {
            ++(at.kind == WriteKind::database ? databaseKills : otherKills);
            figures.killedRuns += session.script().find("scene competition") != std::string::npos;
            figures.killedInRuns += session.KilledInCompetition(shown.size());
        } else {
            ASSERT_EQ(run.exitStatus, 0) << std::ifstream(work / "err.txt").rdbuf();
            ASSERT_EQ(shown.size(), session.lines());
            databaseWrites.push_back(run.databaseWrites);
            otherWrites.push_back(run.otherWrites);
            if (writesBeforeRun >= 0) {
                mostRunWrites = std::max(mostRunWrites, run.databaseWrites - writesBeforeRun);
            }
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
        figures.rounds = round + 1;
        figures.runs = player.runs;
        figures.highScores = player.highScores;
        figures.helps = player.helps;
    }
}

TEST(KillRestart, NothingShownIsLostAndNothingIsDamagedAfterKillsInTheMiddleOfSaves) {
    const char* tmp = std::getenv("ZALVORIA_TEST_TMP");
    const fs::path work =
        (tmp != nullptr ? fs::path(tmp) : fs::temp_directory_path()) / "kill-restart";
    // Three lanes side by side, each on a folder of its own.
    constexpr int kLanes = 3;
    LaneFigures figures[kLanes];
    std::vector<std::thread> lanes;
    for (int lane = 0; lane < kLanes; ++lane) {
        lanes.emplace_back([&, lane] {
            PlayLane(work / ("lane-" + std::to_string(lane)), 20261225u + unsigned(lane) * 7u,
                     (KillCount() + kLanes - 1) / kLanes, figures[lane]);
        });
    }
    for (std::thread& lane : lanes) {
        lane.join();
    }
    LaneFigures all;
    for (const LaneFigures& f : figures) {
        all.databaseKills += f.databaseKills;
        all.otherKills += f.otherKills;
        all.killedRuns += f.killedRuns;
        all.killedInRuns += f.killedInRuns;
        all.runs += f.runs;
        all.highScores += f.highScores;
        all.rounds += f.rounds;
        all.helps += f.helps;
    }
    std::cout << all.rounds
              << " sessions, kills survived with nothing shown lost: " << all.databaseKills
              << " in the preference database's writes, " << all.otherKills
              << " in the solved lists' and other files'; " << all.killedRuns
              << " of them in sessions with a competition run, " << all.killedInRuns
              << " in the run's own saves (" << all.runs << " runs, " << all.highScores
              << " with a new high score, " << all.helps << " skills or help bought)\n";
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
    return store ? store->GetInt(kOutboxPending) + store->GetInt(kOutboxBatch) : -1;
}

// Points earned offline wait in the outbox until a login sends them. The game is killed at each
// write to the store while it logs in and sends them, in turn, and started again to finish:
// every point reaches the board exactly once, since a batch the board took before the game
// heard so goes again under its id, and the server keeps the ids it applied.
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
        EXPECT_EQ(BoardPoints(server.port()) - before, 3);
        EXPECT_EQ(WaitingPoints(data), 0);
    }
}

}  // namespace
}  // namespace zalvoria
