// The player's name: the first-time panel, the change for one gem, names the service holds.

#include "leaderboard/player_info.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "leaderboard/name_check.h"
#include "leaderboard/recording_boards.h"

namespace zalvoria {
namespace {

using testing::RecordingBoardsTest;

// Runs PlayerInfo in the boards scene against a recording backend, so each test decides which name
// and gem count are stored and how the service answers. OpenWithName writes the preferences first
// and then loads the scene, because PlayerInfo picks up the stored name on opening. A test notes
// the number of requests before it acts and passes it to Sent, which leaves out what opening the
// scene sent. Answers given through Succeed or Fail reach the game when the engine advances a
// frame.
class PlayerInfoTest : public RecordingBoardsTest {
protected:
    PlayerInfo& OpenWithName(const std::string& stored, int gems) {
        // An empty name writes nothing and does not clear a name stored earlier, so a test that
        // had one must delete the key first.
        if (!stored.empty()) {
            preferences().SetString("Player Username", stored);
        }
        preferences().SetInt("Total Gem", gems);
        // This is the 70 that the tests expect back as "CompetitionHighScore 70" when a name is
        // submitted.
        preferences().SetInt("High Score", 70);
        Open();
        return PlayerInfo::Instance();
    }
    // The names and statistics sent since request `from`.
    std::vector<std::string> Sent(std::size_t from) {
        std::vector<std::string> sent;
        for (std::size_t i = from; i < backend().requests().size(); ++i) {
            // Other calls, such as page requests, are skipped, so the expected lists hold only
            // names and statistics, in the order they were sent.
            const auto& r = backend().requests()[i];
            if (r.call == "UpdateUserTitleDisplayName") {
                sent.push_back("name " + r.displayName);
            } else if (r.call == "UpdatePlayerStatistics") {
                sent.push_back(r.statistic + " " + std::to_string(r.value));
            }
        }
        return sent;
    }
};

TEST_F(PlayerInfoTest, WithoutAStoredNameTheFirstTimePanelOpensAndWithOneBothFieldsHoldIt) {
    PlayerInfo& none = OpenWithName("", 0);
    EXPECT_TRUE(none.panelUsername->activeSelf());
    EXPECT_EQ(none.userName, "");

    PlayerInfo& named = OpenWithName("Ayu", 0);
    EXPECT_FALSE(named.panelUsername->activeSelf());
    EXPECT_EQ(named.goInputFieldName->text, "Ayu");
    EXPECT_EQ(named.goInputFieldNewUsername->text, "Ayu");
    // The input fields hold the name right after opening; the label is checked only after a frame
    // has run.
    engine.Advance(1);
    EXPECT_EQ(named.textUsername->text, "Ayu");
}

TEST_F(PlayerInfoTest, EnteringANameStoresItAfterTheRuleAndSubmitsItWithTheHighScore) {
    PlayerInfo& info = OpenWithName("", 0);
    const std::size_t from = backend().requests().size();
    // The three bytes are a zero-width space in UTF-8. It is dropped while the ordinary space
    // after it stays, so " Jo" is stored, and Sent's own "name " prefix makes that "name  Jo" with
    // two spaces.
    info.goInputFieldName->SetText("\xE2\x80\x8B Jo");
    info.EnterUserName();
    EXPECT_EQ(preferences().GetString("Player Username"), " Jo");
    EXPECT_EQ(info.userName, " Jo");
    EXPECT_EQ(Sent(from), (std::vector<std::string>{"name  Jo", "CompetitionHighScore 70"}));
}

TEST_F(PlayerInfoTest, ChangingTheNameCostsOneGemUnlessNothingChangesOrNoGemIsLeft) {
    struct Case {
        const char* what;
        const char* current;
        const char* typed;
        int gems;
        int gemsAfter;
        const char* stored;  // a regular expression
        bool submitted;
        bool panelOpen;
    };
    // The padded case shows that the typed text counts, not the result: "Al" differs from the
    // stored "Al  ", so it costs a gem and is submitted although the same "Al  " is stored again.
    // An empty field also counts as a change and yields a made-up name.
    const Case cases[] = {
        {"a new name", "Ayu", "Bo Bo", 2, 1, "Bo Bo", true, false},
        {"the same name", "Ayu", "Ayu", 2, 2, "Ayu", false, true},
        {"the two letters of a padded name", "Al  ", "Al", 2, 1, "Al  ", true, false},
        {"an empty field", "Ayu", "", 1, 0, "Player[0-9]+", true, false},
        {"no gem", "Ayu", "Bo Bo", 0, 0, "Ayu", false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The board took the case before: one update of a statistic is on the wire at a time.
        for (std::size_t i = 0; i < backend().requests().size(); ++i) {
            if (!backend().requests()[i].answered) {
                backend().Succeed(i);
            }
        }
        engine.Advance(1);
        PlayerInfo& info = OpenWithName(c.current, c.gems);
        // Opened by hand, so the last check can tell a panel that ChangeUsername closed from one
        // it left open.
        info.panelChangeUsername->SetActive(true);
        info.goInputFieldNewUsername->SetText(c.typed);
        const std::size_t from = backend().requests().size();
        info.ChangeUsername();
        EXPECT_EQ(preferences().GetInt("Total Gem"), c.gemsAfter);
        const std::string stored = preferences().GetString("Player Username");
        EXPECT_THAT(stored, ::testing::MatchesRegex(c.stored));
        EXPECT_EQ(info.userName, stored);
        // A submitted change makes two requests, the name and the high score.
        EXPECT_EQ(Sent(from).size(), c.submitted ? 2u : 0u);
        EXPECT_EQ(info.panelChangeUsername->activeSelf(), c.panelOpen);
    }
}

TEST_F(PlayerInfoTest, ChangingTheNameWhileNotLoggedInStillClosesThePanel) {
    PlayerInfo& info = OpenWithName("Ayu", 1);
    // Logged out only after the scene has opened as a logged-in player.
    backend().SetLoggedIn(false);
    info.panelChangeUsername->SetActive(true);
    info.goInputFieldNewUsername->SetText("Bo Bo");
    // Sending a score while logged out throws NotLoggedInError; it must not escape here, or the
    // panel would stay open.
    EXPECT_NO_THROW(info.ChangeUsername());
    EXPECT_FALSE(info.panelChangeUsername->activeSelf());
    EXPECT_EQ(preferences().GetString("Player Username"), "Bo Bo");
    EXPECT_EQ(preferences().GetInt("Total Gem"), 0);
    // The name goes out at the next login, the high score waits in the outbox.
    EXPECT_TRUE(preferences().HasKey(PlayfabManager::kUnsentNameKey));
    EXPECT_EQ(preferences().GetInt("Leaderboard Outbox CompetitionHighScore"), 70);
}

TEST_F(PlayerInfoTest, TakingOverTheServiceNameStoresShowsAndSubmitsItUnlessItIsTheSame) {
    PlayerInfo& info = OpenWithName("Ayu", 0);
    std::size_t from = backend().requests().size();
    info.SetUsername("Ayu");
    EXPECT_TRUE(Sent(from).empty());
    // Taking over a name needs no gem: none is stored here, yet the name changes. The first call
    // sent nothing, so `from` still marks the start for this one.
    info.SetUsername("Bo");
    EXPECT_EQ(preferences().GetString("Player Username"), "Bo  ");
    EXPECT_EQ(info.goInputFieldNewUsername->text, "Bo  ");
    engine.Advance(1);
    EXPECT_EQ(info.textUsername->text, "Bo  ");
    EXPECT_EQ(Sent(from), (std::vector<std::string>{"name Bo  ", "CompetitionHighScore 70"}));
}

// A name refused, on the device or by the service for good, is not the child's: the old name
// stays, a gem paid for it comes back, and the panel says why.
TEST_F(PlayerInfoTest, ARefusedNameIsNotStoredAndThePanelSaysWhy) {
    struct Case {
        const char* what;
        const char* typed;
        const char* serviceError;  // nullptr: the device refuses it, nothing is sent
        const char* said;
    };
    // The first two are refused on the device: three U+2800 blanks, and an "o" carrying three
    // combining acute accents. The tab passes that check, so the service has to refuse it.
    const Case cases[] = {
        {"braille blanks", "\xE2\xA0\x80\xE2\xA0\x80\xE2\xA0\x80", nullptr, kNameShowsNothingText},
        {"marks piled on a letter", "Bo\xCC\x81\xCC\x81\xCC\x81", nullptr, kNameTooManyMarksText},
        {"a name the service may not take", "Bo\tBo", "InvalidParams", kNameRefusedText},
        {"a name another child has", "Bo Bo", "NameNotAvailable", PlayerInfo::kNameTakenText},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        PlayerInfo& info = OpenWithName("Ayu", 2);
        info.panelChangeUsername->SetActive(true);
        info.goInputFieldNewUsername->SetText(c.typed);
        const std::size_t from = backend().requests().size();
        info.ChangeUsername();
        if (c.serviceError != nullptr) {
            ASSERT_FALSE(Sent(from).empty());
            // The name must be the first request after `from`, because the refusal below is given
            // to that index.
            ASSERT_EQ(backend().requests()[from].call, "UpdateUserTitleDisplayName");
            BackendError refusal;
            refusal.kind = BackendError::Kind::final;
            refusal.error = c.serviceError;
            backend().Fail(from, refusal);
            // The refusal arrives in this frame; only then are the gem and the panel put back.
            engine.Advance(1);
        } else {
            EXPECT_TRUE(Sent(from).empty());
        }
        EXPECT_EQ(preferences().GetString("Player Username"), "Ayu");
        EXPECT_EQ(info.userName, "Ayu");
        // Two gems remain either way: a refusal by the service returns the one that was paid.
        EXPECT_EQ(preferences().GetInt("Total Gem"), 2);
        EXPECT_TRUE(info.panelChangeUsername->activeSelf());
        EXPECT_EQ(info.textChangeUsernameMessage->text, c.said);
    }
    // The first-time panel likewise stays open.
    preferences().DeleteKey("Player Username");
    PlayerInfo& first = OpenWithName("", 0);
    // Three spaces are refused as showing nothing, whereas an empty field is given a made-up name.
    first.goInputFieldName->SetText("   ");
    first.EnterUserName();
    EXPECT_FALSE(preferences().HasKey("Player Username"));
    EXPECT_TRUE(first.panelUsername->activeSelf());
    EXPECT_EQ(first.textUsernameMessage->text, kNameShowsNothingText);
}

}  // namespace
}  // namespace zalvoria
