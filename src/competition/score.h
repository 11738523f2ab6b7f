#pragma once

#include <cstdint>
#include <string>

#include "platform/audio/audio_clip.h"
#include "platform/core/behaviour.h"
#include "platform/core/instance_slot.h"
#include "platform/core/ref.h"
#include "platform/ui/widgets.h"

namespace zalvoria {

class GameObject;
class PlayfabManager;

// The score of a competition run, the local high score and the name that goes with it, the
// gems a run earns, and what goes to the leaderboard service.
//
// Rules and pitfalls:
// - The score is held twice: `score`, which the labels show, and a masked shadow copy from
//   which GetScore and the high-score check read. It starts at 0 on the first frame and is
//   never stored; only "High Score" (and the player's name) outlast the scene.
// - The high-score check needs a score above the stored one: an equal score is no new high
//   score. `highScore` is only read again by AssignHighScore.
// - A run earns one gem for each wave it completes, five at most; each is credited the moment
//   its wave is done, so a run that is left half-way keeps what it earned.
// - The leaderboard calls of the name entry are one guarded step: the name is stored and the
//   label refreshed whatever the service does. The player's place is asked for only once the
//   service has taken the high score. The change of name costs one gem, even for the same
//   name, and does nothing without one; a name the service says another player has gives the
//   gem and the old name back and opens the panel again, saying so.
class Score final : public Behaviour, public InstanceSlot<Score> {
public:
    static constexpr const char* kHighScoreKey = "High Score";
    static constexpr const char* kHighScoreNameKey = "High Score Name";
    static constexpr const char* kPlayerNameKey = "Player Username";
    static constexpr int kMaxRunGems = 5;

    // ---- Authored with the scene; the optional ones may stay unset.
    Ref<TextLabel> textBestScore;
    Ref<TextLabel> textBestScoreName;  // optional
    Ref<TextLabel> textScore;          // optional
    Ref<TextLabel> textScoreGameOver;
    // The end panel's heading: praise for a run that scored, a kinder word for one that did not.
    Ref<TextLabel> textGameOverHeading;
    static constexpr const char* kScoredHeading = "Well played!";
    static constexpr const char* kNoScoreHeading = "Good try! Have another go";
    Ref<TextLabel> textScoreCoinReceive;
    Ref<TextLabel> textBonusCoinReceive;  // optional
    Ref<GameObject> panelNewHighScore;
    Ref<TextLabel> textNewHighScore;  // optional: the new high score on its panel
    Ref<InputField> goInputFieldName;
    Ref<InputField> goInputFieldNewUsername;
    Ref<GameObject> panelChangeUsername;
    Ref<TextLabel> textChangeUsernameMessage;  // optional: on that panel, why a name is refused
    // Optional: the high score panel's prompt, which says why a name is refused in its place.
    Ref<TextLabel> textNewHighScoreMessage;
    Ref<PlayfabManager> playfabManager;
    AudioClip clipGemSpend;

    // ---- State.
    std::int32_t highScore = 0;
    std::int32_t score = 0;
    std::int32_t scoreAlternate = 0;
    std::int32_t multiplierOffsetAlternate = 0;
    // Gems this run has earned so far.
    int gemsReceived = 0;

    // ---- Lifecycle.
    void Awake() override;
    void Start() override;
    void OnDestroy() override;
    void Update() override;

    // ---- Score.
    void IncreaseScore(std::int32_t value);
    void DecreaseScore(std::int32_t value);
    void ResetScore();
    std::int32_t GetScore() const;

    // ---- High score.
    void AssignHighScore();
    std::int32_t GetHighScore() const;
    void SetScoreGameOver();
    void CheckHighScore();

    // ---- Gems.
    void SetScoreGemReceive(std::int32_t gemReceive);
    void SetBonusCoinReceive(std::int32_t gemReceive);
    // One gem for a completed wave, while the run has earned fewer than five.
    void CreditWaveGem();

    // ---- Name, bound to the panels' buttons.
    void EnterHighScoreName();
    void SetCurrentChangeUsername();
    void ChangeUsername();
    void SubmitHighScoreToServer();
    // The stored name, then `value` points onto the experience board. Bound to no control: a
    // run's points are not experience, and a call would add them to that board.
    void SubmitScoreTotalToServer(int value);

private:
    void SetScore(std::int64_t value);
    Routine IEAskRankOnceSent();

    std::string newHighScorePrompt_;  // the prompt as authored
};

}  // namespace zalvoria
