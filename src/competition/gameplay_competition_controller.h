#pragma once

#include <optional>
#include <string>
#include <vector>

#include "competition/wave.h"
#include "platform/audio/audio_clip.h"
#include "platform/core/behaviour.h"
#include "platform/core/instance_slot.h"
#include "platform/core/ref.h"
#include "platform/core/template.h"
#include "platform/core/vec2.h"
#include "platform/ui/widgets.h"
#include "practice/typed_answer.h"

namespace zalvoria {

class GameObject;

// A competition run: waves of enemies carrying questions come down towards the player; a typed
// answer sends a projectile at every enemy in sight whose answer it is, the gem-priced skill at
// all of them; a destroyed enemy scores by its height times the wave number; the first enemy to
// reach the line at the player's side ends the run.
//
// Units: "world" is the play area's own space (`goPlayArea`, y up); enemies stand in their
// container (`parentQuestionHorizontal`) at heights from 300 (where they appear) down to 0.
//
// Rules and pitfalls:
// - An enemy is in sight ("in vision") once its height in the container is below 300: one that
//   has just appeared, or has not appeared yet, cannot be hit.
// - The next wave begins once per completed wave, 0.5 s after its last hit, however many answers
//   or skills come in that half second.
// - A run ends once. After that no enemy appears, none ends it again, answers and the skill do
//   nothing; projectiles already flying land first (0.3 s at most), and only then is the score
//   shown and checked against the high score, once, and the end-of-run panel follows.
// - The answer reveal answers the enemy in sight nearest the line; with none in sight, or once
//   the run is over, it costs nothing and does nothing.
// - Every wait is game time from the frame loop.
class GameplayCompetitionController final : public Behaviour,
                                            public InstanceSlot<GameplayCompetitionController> {
public:
    static constexpr float kSpawnHeight = 300.0f;
    static constexpr float kEnemySpeed = 0.3f;  // world units per second
    static constexpr float kProjectileSeconds = 0.3f;
    static constexpr float kNextWaveSeconds = 0.5f;
    static constexpr float kBannerSeconds = 2.0f;
    static constexpr const char* kEnemyTweenId = "enemy";

    // ---- Authored with the scene.
    std::vector<Wave> wave;
    std::vector<std::string> textAssetQuestions;  // single-question sets, by wave
    Ref<GameObject> goPlayArea;                   // the world the enemies move in
    Ref<GameObject> panelComplete;
    Ref<GameObject> panelSolve;
    // The skill's key: pressable only while it has something to hit (SkillHasAim).
    Ref<Button> btnSkill;
    Ref<GameObject> goNotEnoughGems;  // optional: on panelSolve, why a reveal was refused
    Ref<GameObject> parentExpressionHorizontal;
    Ref<GameObject> parentQuestionHorizontal;  // the enemies, newest first
    Template prefabTextExpressionHorizontal;
    std::vector<Template> prefabEnemyWaves;
    std::vector<Template> prefabEnemyWaveLongs;
    std::vector<std::string> svgResults{"tick", "cross"};
    std::vector<Color> svgResultsColors{colors::white, colors::white};
    Ref<Button> btnBackwardTyping;
    Ref<Button> btnForwardTyping;
    Ref<VectorImage> svgResult;
    Ref<TextLabel> textAnswer;
    Ref<TextLabel> textResult;
    Ref<TextLabel> textQuestion;   // the banner; its parent carries "appear"
    Ref<TextLabel> textWaveTitle;  // optional: the wave's title under the banner
    Ref<GameObject> parentExpression;
    Ref<GameObject> parentQuestion;
    Ref<GameObject> parentOperator;
    Template prefabTextOperand;
    Template prefabTextOperator;
    Template prefabTextAnswer;
    Template prefabEqualLine;
    Template prefabEmpty;
    AudioClip clipAppear;
    AudioClip clipCorrect;
    AudioClip clipWrong;
    AudioClip clipDestroy;
    AudioClip clipShoot;  // optional: a projectile leaves the player
    AudioClip clipTimesUp;
    Template prefabScore;
    Ref<GameObject> goPlayer;
    Template prefabShuriken;
    Ref<TextLabel> textdiamondUsedForShuriken;
    // Gems the answer reveal costs.
    int revealPrice = 1;
    // Where the way back leads.
    std::string homeSceneName = "home";

    // ---- State.
    bool questionIsHorizontalDisplay = false;
    int currentQuestionIndex = 0;
    std::string questionFull;
    std::vector<std::string> question;
    std::string operator1;
    std::string answer;
    std::vector<std::string> expressions;
    TypedAnswer typed;  // what the keypad has typed, and which way
    int currentWaveNo = 0;
    Ref<GameObject> cloneAns;
    bool flagGameOver = false;
    int diamondUsedForShuriken = 1;
    int currentWave = 0;

    // ---- Lifecycle.
    void Awake() override;
    void Start() override;
    void Update() override;

    // ---- The run.
    void GameStart();
    void LoadLevelSelection();
    void GenerateNewWave();
    void GameOver();
    void DestroyAllChild();
    Routine IEGenerateNewWave(float waitingtime);
    // The spawning routine's steps, each on the wave at `currentWave`: its per-enemy entries
    // made afresh; enemy `i`'s question drawn and entered; enemy `i` sent out carrying it (its
    // figure, or nullptr when the scene gives it none).
    bool PrepareWave();
    bool DrawEnemy(int i);
    GameObject* SpawnEnemy(int i);
    Routine IENextWave(float time);
    Routine IEShowPanelComplete();

    // ---- Typing and answering, bound to the keypad and buttons.
    void EnterNumber(const std::string& value);
    void SetBackwardTyping();
    void SetForwardTyping();
    void Erase();
    void EraseOne();
    void CheckAnswer();
    void SolveQuestion();
    void SolveQuestionUsingDiamond(int value);
    void CheckAnswerWave();

    // ---- Projectiles and the skill.
    void SpawnShuriken(GameObject& targetGo);
    void DestroyEnemy(GameObject& go1, GameObject& go2);
    void LaunchSkill();
    // The enemy that got through walks over to the player (no tween id: the pause at the end
    // of the run does not stop it).
    void WalkToPlayer(GameObject& enemy, float worldSpeed);

    // ---- The single-question display (no part of a run; for the scene's controls).
    void ReadTextAsset();
    void ShowNewQuestion(int index);
    Routine IEShowNewQuestion(int index);
    void IEShowNewQuestionWave(int index);
    void CheckAnswerWholeNumber();
    void CheckAnswerDecimals();
    void CorrectAnswer();
    void WrongAnswer();
    void NextQuestion(float time);
    Routine IENextQuestion(float time);

    // ---- For the scene and tests.
    // A point of the canvas in the play area's world, and back.
    Vec2 ToWorld(Vec2 canvas) const;
    Vec2 FromWorld(Vec2 world) const;
    // The shown enemy spawned as number `p` of the current wave; nullptr when there is none.
    GameObject* EnemyOf(int p) const;
    // Whether an enemy is in sight: below the height where enemies appear.
    static bool InVision(const GameObject& enemy);
    int projectilesInFlight() const { return projectilesInFlight_; }
    // Whether the skill would hit anything now: a monster not yet hit is in sight, and the wave
    // is not cleared already (the half second before the next one comes).
    bool SkillHasAim();
    // Whether the run's end (score, high score, panel) has been settled.
    bool runSettled() const { return runSettled_; }

private:
    Wave* CurrentWave();
    // One enemy of the wave against the typed answer: hit when its answer is the typed one and
    // it is in sight. Any failure leaves it alone.
    void HitIfAnswered(Wave& w, int p);
    // The unhit enemy in sight nearest the line: its number in the wave, or -1.
    int EnemyNearestLine();
    void MoveInWorld(GameObject& object, Vec2 toWorld, float worldSpeed, const std::string& id);
    Routine IESettleRun();
    void ShowMark(int mark);
    template <class Number>
    void GiveVerdict(const std::optional<Number>& given, const std::optional<Number>& expected);

    bool nextWaveQueued_ = false;
    bool runSettled_ = false;
    int projectilesInFlight_ = 0;
};

}  // namespace zalvoria
