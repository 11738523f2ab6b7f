#include "competition/score.h"

#include <algorithm>
#include <limits>

#include "leaderboard/class_outbox.h"
#include "leaderboard/display_name_rule.h"
#include "leaderboard/name_check.h"
#include "leaderboard/name_payment.h"
#include "leaderboard/player_info.h"
#include "leaderboard/playfab_manager.h"
#include "leaderboard/statistic_outbox.h"
#include "platform/core/game_object.h"
#include "platform/core/guarded_step.h"
#include "platform/engine/services.h"
#include "platform/services/debug_log.h"
#include "platform/services/grouped_number.h"
#include "platform/services/random.h"
#include "progression/gem_manager.h"
#include "shell/stage/play_audio.h"

namespace zalvoria {

void Score::Awake() {
    TakeInstanceSlot();
    // Any non-zero mask keeps the shadow copy apart from the plain value.
    multiplierOffsetAlternate = random().Range(1, std::numeric_limits<std::int32_t>::max());
}

void Score::Start() {
    if (textNewHighScoreMessage) {
        newHighScorePrompt_ = textNewHighScoreMessage->text;
    }
    AssignHighScore();
    ResetScore();
}

void Score::OnDestroy() {
    // A prompt left unanswered: the high score goes out with the next send or login.
    if (StatisticOutbox* outbox = StatisticOutbox::Live()) {
        outbox->Release(PlayfabManager::kHighScoreStatistic);
    }
}

void Score::Update() {
    if (textScore) {
        textScore->text = FormatCount(score);
    }
    if (textBestScoreName) {
        textBestScoreName->text = preferences().GetString(kHighScoreNameKey);
    }
}

void Score::SetScore(std::int64_t value) {
    // A run's points are far below the 32-bit limit; a sum past it stays at the limit.
    const auto kept = static_cast<std::int32_t>(std::clamp<std::int64_t>(
        value, std::numeric_limits<std::int32_t>::min(), std::numeric_limits<std::int32_t>::max()));
    score = kept;
    scoreAlternate = kept ^ multiplierOffsetAlternate;
}

void Score::IncreaseScore(std::int32_t value) {
    SetScore(std::int64_t(GetScore()) + value);
}

void Score::DecreaseScore(std::int32_t value) {
    SetScore(std::int64_t(GetScore()) - value);
}

void Score::ResetScore() {
    SetScore(0);
}

std::int32_t Score::GetScore() const {
    return scoreAlternate ^ multiplierOffsetAlternate;
}

void Score::AssignHighScore() {
    highScore = GetHighScore();
    if (textBestScore) {
        textBestScore->text = FormatCount(highScore);
    }
}

std::int32_t Score::GetHighScore() const {
    return preferences().GetInt(kHighScoreKey);
}

void Score::SetScoreGameOver() {
    if (textScoreGameOver) {
        textScoreGameOver->text = FormatCount(score);
    }
    if (textGameOverHeading) {
        textGameOverHeading->text = score > 0 ? kScoredHeading : kNoScoreHeading;
    }
}

void Score::CheckHighScore() {
    const std::int32_t s = GetScore();
    if (s <= highScore) {
        return;
    }
    // The high score waits in the outbox from the moment it is stored, in the same save, so it
    // reaches the board even if the name prompt is never answered; while the prompt is open it
    // is held, so the name goes first.
    preferences().WriteTogether([&] {
        preferences().SetInt(kHighScoreKey, s);
        StatisticOutbox::Run().Keep(PlayfabManager::kHighScoreStatistic, s);
        ClassOutbox::KeepTotals();
    });
    StatisticOutbox::Run().Hold(PlayfabManager::kHighScoreStatistic);
    if (panelNewHighScore) {
        panelNewHighScore->SetActive(true);
    }
    if (textNewHighScore) {
        textNewHighScore->text = FormatCount(s);
    }
    if (textNewHighScoreMessage) {
        textNewHighScoreMessage->text = newHighScorePrompt_;
    }
    if (goInputFieldName) {
        goInputFieldName->SetText(preferences().GetString(kPlayerNameKey));
        // Typing goes straight into the name: nothing else takes text at the end of a run.
        goInputFieldName->focused = true;
    }
}

void Score::SetScoreGemReceive(std::int32_t gemReceive) {
    if (textScoreCoinReceive) {
        textScoreCoinReceive->text = FormatCount(gemReceive);
    }
    GemManager::Instance().IncreaseGem(gemReceive);
}

void Score::SetBonusCoinReceive(std::int32_t gemReceive) {
    if (textBonusCoinReceive) {
        textBonusCoinReceive->text = FormatCount(gemReceive);
    }
    GemManager::Instance().IncreaseGem(gemReceive);
}

void Score::CreditWaveGem() {
    if (gemsReceived >= kMaxRunGems) {
        return;
    }
    gemsReceived += 1;
    GemManager::Instance().IncreaseGem(1);
    if (textScoreCoinReceive) {
        textScoreCoinReceive->text = FormatCount(gemsReceived);
    }
}

void Score::EnterHighScoreName() {
    const std::string typed = goInputFieldName ? goInputFieldName->text : std::string();
    const std::string name = ApplyDisplayNameRule(CleanTypedName(typed), random());
    Log("EnterHighScoreName at goInputFieldName = " + typed);
    // A name the device refuses is not stored: the prompt comes back saying why, and the high
    // score still waits for a name.
    if (const auto why = NameRefusal(name)) {
        if (panelNewHighScore) {
            panelNewHighScore->SetActive(true);
        }
        if (textNewHighScoreMessage) {
            textNewHighScoreMessage->text = *why;
        }
        return;
    }
    if (textNewHighScoreMessage) {
        textNewHighScoreMessage->text = newHighScorePrompt_;
    }
    StatisticOutbox::Run().Release(PlayfabManager::kHighScoreStatistic);
    const std::string old = preferences().GetString(kPlayerNameKey);
    PlayfabManager::NameAnswer answer;
    // Refused by the service for good: the old name is the player's again.
    answer.refused = [name, old](const std::string&) { PutNameBack(kPlayerNameKey, name, old); };
    // The name and the high score it goes to the board with are one save: a crash in between
    // would leave the name without the score in the outbox.
    bool sending = false;
    preferences().WriteTogether([&] {
        preferences().SetString(kPlayerNameKey, name);
        GuardedStep([&] {
            playfabManager->SubmitPlayerName(name, answer);
            playfabManager->SendLeaderboard(GetHighScore());
            sending = true;
        });
    });
    // Once the save is made the score is on its way.
    if (sending) {
        StartCoroutine(IEAskRankOnceSent());
    }
    AssignHighScore();
}

Routine Score::IEAskRankOnceSent() {
    // The service answers calls side by side: a place asked for together with the new high
    // score could be the place from before it. So the place is asked for once the score is in;
    // if it could not be sent (it waits in the outbox then) there is no new place to show.
    const std::string statistic = PlayfabManager::kHighScoreStatistic;
    const StatisticOutbox& outbox = StatisticOutbox::Run();
    while (!outbox.Idle(statistic) && !outbox.Pending(statistic)) {
        co_await NextFrame{};
    }
    if (outbox.Idle(statistic) && playfabManager) {
        GuardedStep([this] { playfabManager->GetLeaderboardCurrentPosition(); });
    }
}

void Score::SetCurrentChangeUsername() {
    if (goInputFieldNewUsername) {
        goInputFieldNewUsername->SetText(preferences().GetString(kPlayerNameKey));
    }
    if (textChangeUsernameMessage) {
        textChangeUsernameMessage->text.clear();
    }
}

void Score::ChangeUsername() {
    if (GemManager::Instance().GetTotalGem() <= 0) {
        return;
    }
    const std::string typed =
        CleanTypedName(goInputFieldNewUsername ? goInputFieldNewUsername->text : "");
    const std::string name = ApplyDisplayNameRule(typed, random());
    const std::string old = preferences().GetString(kPlayerNameKey);
    // Refused on the device: no gem is spent, the panel stays and says why.
    if (const auto why = NameRefusal(name)) {
        if (textChangeUsernameMessage) {
            textChangeUsernameMessage->text = *why;
        }
        return;
    }
    if (textChangeUsernameMessage) {
        textChangeUsernameMessage->text.clear();
    }
    // A name the service refuses for good: the gem and the old name come back (in one save),
    // and the panel opens again with what was typed, so the child can try another.
    std::weak_ptr<Score> self = std::static_pointer_cast<Score>(shared_from_this());
    PlayfabManager::NameAnswer answer;
    answer.refused = [self, name, old, typed](const std::string& why) {
        GiveNameBack(kPlayerNameKey, name, old);
        auto score = self.lock();
        if (!score || !score->attached()) {
            return;
        }
        score->AssignHighScore();
        if (score->panelChangeUsername) {
            score->panelChangeUsername->SetActive(true);
        }
        if (score->goInputFieldNewUsername) {
            score->goInputFieldNewUsername->SetText(typed);
        }
        if (score->textChangeUsernameMessage) {
            score->textChangeUsernameMessage->text = why;
        }
    };
    // The gem, the name it buys and the high score that goes out with it are one save: a crash
    // in between would keep the gem and lose the name.
    preferences().WriteTogether([&] {
        PayForName(1);
        preferences().SetString(kPlayerNameKey, name);
        // Any other answer, or none when offline, leaves the name the player's: a refused or
        // offline call must not keep the panel open for a second gem.
        GuardedStep([&] {
            playfabManager->SubmitPlayerName(name, answer);
            playfabManager->SendLeaderboard(GetHighScore());
        });
    });
    PlayAudio::PlayIfLive(clipGemSpend);
    AssignHighScore();
    if (panelChangeUsername) {
        panelChangeUsername->SetActive(false);
    }
}

void Score::SubmitHighScoreToServer() {
    // A control's call: an offline service ends it without taking the game down.
    GuardedStep([&] {
        playfabManager->SubmitPlayerName(preferences().GetString(kPlayerNameKey));
        playfabManager->SendLeaderboard(GetHighScore());
    });
}

void Score::SubmitScoreTotalToServer(int value) {
    // A control's call, as the high score's: an offline service ends it quietly.
    GuardedStep([&] {
        playfabManager->SubmitPlayerName(preferences().GetString(kPlayerNameKey));
        playfabManager->SendLeaderboardToughestPlayer(value);
    });
}

}  // namespace zalvoria
