// A joined game's results reach its class on the real server, through the whole game: the
// settings' class panel, the practice screen, its keypad's verdicts, Help and Show me how.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "backend/fault_proxy.h"
#include "backend/made_class.h"
#include "backend/server_process.h"
#include "leaderboard/class_outbox.h"
#include "outreach/parent_gate.h"
#include "platform/backend/http_backend.h"
#include "platform/engine/engine.h"
#include "platform/engine/services.h"
#include "platform/headless/recording_audio_out.h"
#include "platform/temp_folder.h"
#include "platform/ui/input.h"
#include "platform/ui/widgets.h"
#include "practice/gameplay_controller.h"
#include "practice/worked_steps_controller.h"
#include "scenes/game_scenes.h"
#include "test_assets.h"

namespace zalvoria {
namespace {

using namespace std::chrono_literals;
using testing::AfterCommit;
using testing::FaultProxy;
using testing::LeaderboardServerProcess;
using testing::TempFolder;

constexpr const char* kResults = "/class/results";

// One run of the whole game over a data folder that outlives it, its client pointed at `url`.
class Game {
public:
    Game(const std::filesystem::path& folder, const std::string& url) {
        services_.folders.persistent = folder;
        services_.preferences = PreferenceStore::Open(folder / "prefs.sqlite");
        services_.audio = std::make_unique<RecordingAudioOut>();
        services_.assets = testing::TestAssets();
        services_.calendar = [] { return std::int64_t(1'780'000'000); };
        HttpBackendSettings settings;
        settings.baseUrl = url;
        settings.totalTimeout = 3s;
        auto client = std::make_unique<HttpBackend>(settings);
        client_ = client.get();
        services_.backend = std::move(client);
        services_.random.Seed(5);
        scope_ = std::make_unique<ServicesScope>(services_);
        engine_ = std::make_unique<Engine>();
        GameOptions options;
        options.serverUrl = url;
        RegisterGameScenes(engine_->scenes(), options);
        preferences().SetString("Player Username", "Ayu");
    }
    ~Game() {
        engine_.reset();
        scope_.reset();
    }

    void Open(const std::string& scene) {
        ASSERT_TRUE(engine_->scenes().LoadNow(scene)) << scene;
        Settle();
    }
    GameObject& Find(const std::string& path) {
        GameObject* found = engine_->world().Find(path);
        if (!found) {
            throw std::runtime_error("no " + path);
        }
        return *found;
    }
    void Tap(const std::string& path) {
        ASSERT_TRUE(Input::Tap(Find(path))) << path;
        engine_->Advance(2);
    }
    // Frames until every call has come back and been handled, handlers' own calls included.
    void Settle() {
        engine_->Advance(1);
        for (int round = 0; round < 50; ++round) {
            ASSERT_TRUE(client_->AwaitReplies(10s));
            if (!client_->Pending()) {
                return;
            }
            engine_->Advance(1);
        }
        FAIL() << "the calls never settled";
    }
    void AnswerGate() {
        auto* gate = Find("Canvas/Parent Gate").GetComponent<ParentGate>();
        Tap("Canvas/Parent Gate/Card/Answer " + std::to_string(gate->correctIndex() + 1));
        Settle();
    }
    // The class panel of the settings, behind the grown-ups' gate.
    void Join(const std::string& code) {
        Open("settings");
        Tap("Canvas/Server/Class");
        Find("Canvas/Class/Card/Not Joined/Field/Text").GetComponent<InputField>()->SetText(code);
        Tap("Canvas/Class/Card/Not Joined/Join");
        AnswerGate();
    }
    void Leave() {
        Open("settings");
        Tap("Canvas/Server/Class");
        Tap("Canvas/Class/Card/Joined/Leave");
        AnswerGate();
    }

    // Answers the open question: `wrong` wrong tries first, Show me how after them when asked,
    // then Help or the typed answer; then on to the next question.
    void Answer(int wrong, bool help = false, bool showMeHow = false) {
        auto& c = GameplayController::Instance();
        for (int i = 0; i < wrong; ++i) {
            c.typed.text = c.answer + "1";
            c.CheckAnswer();
        }
        if (showMeHow) {
            Find("Canvas").GetComponentInChildren<WorkedStepsController>()->ShowMeHow();
            engine_->Advance(2);
            Find("Canvas").GetComponentInChildren<WorkedStepsController>()->BackToMyQuestion();
        }
        if (help) {
            Tap("Canvas/Reveal");
            Tap("Canvas/Panel Solve/Yes");
        } else {
            c.typed.text = c.answer;
            c.CheckAnswer();
        }
        ASSERT_TRUE(c.solved());
        Settle();
        engine_->Advance(90);
        Tap("Canvas/Panel Complete/Next");
        engine_->Advance(90);
        Settle();
    }

private:
    Services services_;
    HttpBackend* client_ = nullptr;
    std::unique_ptr<ServicesScope> scope_;
    std::unique_ptr<Engine> engine_;
};

// What the class's database answers to `sql`, a row a text, its columns apart by "|".
std::vector<std::string> Rows(const std::filesystem::path& classes, const char* sql) {
    sqlite3* db = nullptr;
    std::vector<std::string> rows;
    if (sqlite3_open_v2(classes.string().c_str(), &db, SQLITE_OPEN_READONLY, nullptr) ==
        SQLITE_OK) {
        sqlite3_busy_timeout(db, 10000);
        sqlite3_stmt* select = nullptr;
        sqlite3_prepare_v2(db, sql, -1, &select, nullptr);
        while (sqlite3_step(select) == SQLITE_ROW) {
            std::string row;
            for (int i = 0; i < sqlite3_column_count(select); ++i) {
                const unsigned char* text = sqlite3_column_text(select, i);
                row +=
                    (i ? "|" : "") + std::string(text ? reinterpret_cast<const char*>(text) : "");
            }
            rows.push_back(row);
        }
        sqlite3_finalize(select);
    }
    sqlite3_close(db);
    return rows;
}
std::vector<std::string> Questions(const std::filesystem::path& classes) {
    return Rows(classes,
                "SELECT set_key, line, solves, wrong_tries, help, steps FROM class_questions "
                "ORDER BY line");
}

int Calls(const FaultProxy& proxy, const std::string& path) {
    int n = 0;
    for (const std::string& p : proxy.paths()) {
        n += p == path;
    }
    return n;
}

TEST(ClassResults, ThreeSolvesReachTheClassOnceThroughALostAnswerTheServerAwayAndARestart) {
    TempFolder folder;
    const auto data = folder.path / "game";
    std::filesystem::create_directories(data);
    LeaderboardServerProcess server(folder.path / "board.sqlite");
    const auto classes = folder.path / "board.sqlite.classes";
    testing::MakeClass(classes, "Class 3B", "KMNPQR");
    FaultProxy proxy(server.port());
    {
        Game game(data, proxy.url());
        game.Open("home");
        // Before the join nothing about the child's answers leaves the device.
        game.Open("levels-add-easy-1");
        game.Open("practice-add");
        game.Answer(0);
        EXPECT_EQ(Calls(proxy, kResults), 0);

        game.Join("KMNPQR");
        ASSERT_EQ(ClassOutbox::ClassName(), "Class 3B");
        game.Open("levels-add-easy-1");
        game.Open("practice-add");
        // The server applies the first batch but its answer is lost: it stays sealed.
        proxy.Spoil(AfterCommit::dropped, 1, kResults);
        game.Answer(2, false, /*showMeHow=*/true);
        EXPECT_EQ(Calls(proxy, kResults), 1);
        ASSERT_TRUE(ClassOutbox::Sealed());
        EXPECT_EQ(Questions(classes).size(), 1u);

        // The server goes away; the next solve waits behind the sealed batch.
        server.Kill();
        game.Answer(0, /*help=*/true);
        EXPECT_TRUE(ClassOutbox::Sealed());
        EXPECT_EQ(ClassOutbox::QuestionsWaiting(), 1);
        // The game stops with both waiting.
    }
    server.Restart();
    {
        Game game(data, proxy.url());
        game.Open("home");
        EXPECT_FALSE(ClassOutbox::Sealed()) << "the restart sent what waited";
        EXPECT_EQ(ClassOutbox::QuestionsWaiting(), 0);
        game.Open("levels-add-easy-1");
        game.Open("practice-add");
        game.Answer(0);

        // Each once: two wrong tries and Show me how; Help; a plain solve. The set as the game
        // has it now (four solved, one from before the join), the totals, who it is.
        const std::vector<std::string> questions = {"add/easy-set1|2 + 3 = 5|1|0|0|0",
                                                    "add/easy-set1|5 + 2 = 7|1|2|0|1",
                                                    "add/easy-set1|5 + 3 = 8|1|0|1|0"};
        EXPECT_EQ(Questions(classes), questions);
        EXPECT_EQ(Rows(classes,
                       "SELECT set_key, solved, question_index, last_active "
                       "FROM class_sets"),
                  std::vector<std::string>{"add/easy-set1|4|4|1780000000"});
        EXPECT_EQ(Rows(classes, "SELECT name, experience FROM class_members"),
                  std::vector<std::string>{"Ayu|" + std::to_string(1 + 2 + 3 + 4)});

        // Leaving stops it: the class forgets the child, and the next solve sends nothing.
        game.Leave();
        EXPECT_EQ(ClassOutbox::ClassName(), "");
        const int sent = Calls(proxy, kResults);
        game.Open("levels-add-easy-1");
        game.Open("practice-add");
        game.Answer(0);
        EXPECT_EQ(Calls(proxy, kResults), sent);
        EXPECT_TRUE(Questions(classes).empty());
    }
}

}  // namespace
}  // namespace zalvoria
