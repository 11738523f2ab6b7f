/*
 * Runs a wave of enemies from its first spawn to its last hit, then starts the next one. An
 * enemy's number in its wave ties everything together: it indexes the per-enemy vectors of the
 * Wave and is stored in the figure's CompetitionMove. GenerateNewWave starts a coroutine that
 * sizes those vectors, then draws and spawns the enemies one after another. Typed answers, the
 * reveal and the skill all pass through typed.text into HitIfAnswered, which marks the enemy and
 * launches a projectile; points come only when that lands. CheckAnswerWave alone decides that a
 * wave is complete and queues IENextWave. Once GameOver sets flagGameOver, spawning stops and the
 * settlement waits for projectiles in flight.
 */
#include "competition/gameplay_competition_controller.h"

#include <cmath>
#include <cstddef>
#include <limits>
#include <memory>

#include "competition/competition_move.h"
#include "competition/play_particle_effect.h"
#include "competition/read_on_tap.h"
#include "competition/score.h"
#include "leaderboard/playfab_manager.h"
#include "levels/level_selection_manager.h"
#include "levels/level_selection_unlock.h"
#include "platform/core/game_object.h"
#include "platform/core/game_time.h"
#include "platform/core/guarded_step.h"
#include "platform/core/world.h"
#include "platform/engine/engine.h"
#include "platform/engine/services.h"
#include "platform/physics/box_collider_2d.h"
#include "platform/services/debug_log.h"
#include "platform/services/grouped_number.h"
#include "platform/services/language.h"
#include "platform/services/number_text.h"
#include "practice/sets/question_line.h"
#include "practice/sets/spoken_question.h"
#include "practice/typed_answer.h"
#include "progression/gem_manager.h"
#include "shell/stage/load_scene.h"
#include "shell/stage/play_audio.h"

namespace zalvoria {

namespace {
// The enemies appear within this many units either side of the container's middle.
constexpr int kSpawnHalfWidth = 100;
// A score pop-up rises from a little above the enemy it belongs to (world units).
constexpr float kPopUpLift = 0.1f;
}  // namespace

// ---------------------------------------------------------------------------------------------
// Lifecycle

void GameplayCompetitionController::Awake() {
    TakeInstanceSlot();
    // Without a level selection these keep what the scene gave them.
    GuardedStep([this] {
        // Both values are read in one guarded step, so if this first read fails, the display flag
        // below keeps its scene value too.
        currentQuestionIndex =
            preferences().GetInt(LevelSelectionUnlock::Instance().playerPrefName);
        questionIsHorizontalDisplay = LevelSelectionManager::Instance().questionIsHorizontalDisplay;
    });
}

void GameplayCompetitionController::Start() {
    GenerateNewWave();
}

void GameplayCompetitionController::Update() {
    // The label is a mirror of typed, refreshed each frame; code that changes the typed answer
    // only has to change typed.
    if (textAnswer) {
        textAnswer->text = typed.text;
    }
    if (textdiamondUsedForShuriken) {
        textdiamondUsedForShuriken->text = "x" + FormatCount(diamondUsedForShuriken);
    }
    // Worked out afresh each frame, because the result changes as enemies sink into sight, get hit
    // or the next wave is queued.
    if (btnSkill) {
        btnSkill->interactable = SkillHasAim();
    }
}

bool GameplayCompetitionController::SkillHasAim() {
    return !flagGameOver && !nextWaveQueued_ && EnemyNearestLine() >= 0;
}

// ---------------------------------------------------------------------------------------------
// The run

Wave* GameplayCompetitionController::CurrentWave() {
    if (wave.empty()) {
        return nullptr;
    }
    // An index outside the list, negative included, is written back as the last wave: with 3
    // waves, both -1 and 3 become 2. The pointer returned goes into the vector, so it must not be
    // kept across a change to `wave`.
    if (currentWave < 0 || currentWave >= int(wave.size())) {
        currentWave = int(wave.size()) - 1;
    }
    return &wave[std::size_t(currentWave)];
}

void GameplayCompetitionController::GameStart() {
    GenerateNewWave();
}

void GameplayCompetitionController::LoadLevelSelection() {
    LeaveScreen(homeSceneName);
}

void GameplayCompetitionController::GenerateNewWave() {
    // This number keeps rising after currentWave has stopped at the last entry: with 3 waves, the
    // fourth round is number 4 but plays wave[2] again. DestroyEnemy multiplies by it, so repeated
    // rounds still pay more.
    currentWaveNo += 1;
    // Reopens wave completion, which CheckAnswerWave closed when it queued this wave.
    nextWaveQueued_ = false;
    if (textQuestion) {
        textQuestion->text = Fill(T("Wave {wave}"), {{"wave", FormatInt(currentWaveNo)}});
        if (GameObject* banner = textQuestion->gameObject().parent()) {
            engine().tweens().Restart(*banner, "appear");
        }
    }
    if (textWaveTitle) {
        const Wave* w = CurrentWave();
        textWaveTitle->text = w ? w->levelName : std::string();
    }
    StartCoroutine(IEGenerateNewWave(kBannerSeconds));
}

Routine GameplayCompetitionController::IEGenerateNewWave(float waitingtime) {
    if (!PrepareWave()) {
        co_return;
    }
    // The wave is looked up again on each pass instead of being held in a pointer, because other
    // code runs during the wait below.
    for (int i = 0; CurrentWave() && i < CurrentWave()->totalEnemy; ++i) {
        // The question is entered before the wait, so an answer exists for an enemy that has no
        // figure yet. HitIfAnswered looks for the figure, so such an enemy cannot be hit early.
        if (!DrawEnemy(i)) {
            co_return;
        }
        // Larger waves are spaced further apart: 10 enemies add 1 second, so with a waitingtime of
        // 2 each enemy, the first included, comes after 3 seconds.
        const float additionalTime = float(CurrentWave()->totalEnemy) / 10.0f;
        Log("additionalTime = " + FormatGeneral(additionalTime));
        co_await WaitForSeconds{waitingtime + additionalTime};

        // A run that is over sends no more enemies.
        if (flagGameOver || !SpawnEnemy(i)) {
            co_return;
        }
    }
}

bool GameplayCompetitionController::PrepareWave() {
    Wave* w = CurrentWave();
    if (!w) {
        return false;
    }
    expressions = SplitSetText(w->textAssetQuestion);
    // A negative count is raised to 0 before the conversion, since -1 as a size_t would ask for an
    // enormous vector.
    const auto n = std::size_t(std::max(0, w->totalEnemy));
    w->expression.assign(n, {});
    w->question.assign(n, {});
    w->answer.assign(n, {});
    // An entry turns true once its enemy has been hit. Refilling with false matters when the last
    // wave is played again, as it would otherwise begin with its old hits.
    w->isSolvable.assign(n, false);
    w->ids.assign(n, 0);
    return true;
}

bool GameplayCompetitionController::DrawEnemy(int i) {
    Wave* w = CurrentWave();
    const auto at = std::size_t(i);
    if (!w || at >= w->expression.size()) {
        return false;
    }
    // Each draw is independent, so the same line can come up twice in a wave; one typed answer
    // then hits both enemies if both are in sight.
    const int r = random().Range(w->minQuestionIndex, w->maxQuestionIndex);
    if (r < 0 || r >= int(expressions.size())) {
        Log("wave " + FormatInt(currentWaveNo) + ": no line " + FormatInt(r) +
            " in its set; no more enemies in this wave");
        return false;
    }
    w->expression[at] = expressions[std::size_t(r)];
    w->questionInArray = SplitQuestionLine(w->expression[at]);
    w->ids[at] = i;
    // Everything before "=" and the answer, each token followed by one blank.
    const std::size_t c = w->questionInArray.size();
    std::string text;
    // Written as k + 2 < c because c is unsigned: c - 2 would wrap round for a line of 0 or 1
    // tokens. The five tokens 3, +, 4, = and 7 give the text "3 + 4 " and the answer "7".
    for (std::size_t k = 0; k + 2 < c; ++k) {
        text += w->questionInArray[k] + " ";
    }
    w->answer[at] = c > 0 ? w->questionInArray[c - 1] : std::string();
    w->question[at] = text;
    return true;
}

GameObject* GameplayCompetitionController::SpawnEnemy(int i) {
    Wave* w = CurrentWave();
    const auto at = std::size_t(i);
    if (!w || at >= w->question.size() || !parentQuestionHorizontal) {
        return nullptr;
    }
    const std::vector<Template>& templates =
        w->isLongExpression ? prefabEnemyWaveLongs : prefabEnemyWaves;
    if (templates.empty()) {
        Log("wave " + FormatInt(currentWaveNo) + " has no enemy figures");
        return nullptr;
    }
    // The result indexes the vector unchecked, so this relies on Range staying below its upper
    // bound.
    const Template& figure = templates[std::size_t(random().Range(0, int(templates.size())))];
    GameObject& enemy = figure.Instantiate(&*parentQuestionHorizontal, figure.root().localPosition,
                                           gameObject().rotation());
    auto* move = enemy.GetComponent<CompetitionMove>();
    TextLabel* label =
        enemy.childCount() > 2 ? enemy.GetChild(2).GetComponent<TextLabel>() : nullptr;
    // A figure without a mover could not be found by number, and one without a label could not
    // show its question, so it is removed and the nullptr ends spawning for this wave.
    if (!move || !label) {
        Log("an enemy figure lacks its mover or its question text");
        enemy.world().Destroy(enemy);
        return nullptr;
    }
    // EnemyOf finds the figure by this number, which must match the index used in the wave's
    // vectors.
    move->id = i;
    // Named by its number in the wave, so a driver's script can find it.
    enemy.name = "Enemy " + FormatInt(i);
    enemy.SetAsFirstSibling();
    label->characterSpacing = 0;
    label->text = w->question[at];
    // A child who cannot read the sum yet touches the figure to hear it.
    enemy.raycastTarget = true;
    enemy.AddComponent<ReadOnTap>().spoken = SpokenExpression(SplitQuestionLine(w->expression[at]));
    enemy.localPosition = {float(random().Range(-kSpawnHalfWidth, kSpawnHalfWidth)), kSpawnHeight};
    // Read after the local position is set, so the path goes straight down from the x just drawn.
    // The figure starts at exactly kSpawnHeight and counts as in sight only once this tween has
    // lowered it.
    const Vec2 from = ToWorld(enemy.position());
    MoveInWorld(enemy, {from.x, 0.0f}, kEnemySpeed, kEnemyTweenId);
    Log(enemy.name + " of wave " + FormatInt(currentWaveNo) + " carries " + label->text);
    return &enemy;
}

Routine GameplayCompetitionController::IENextWave(float time) {
    co_await WaitForSeconds{time};
    if (flagGameOver) {
        co_return;
    }
    // Numbers start again at 0 in each wave, so the old figures, hidden ones included, must go
    // before new ones arrive. The 0.5 second wait outlasts the 0.3 second flight, so the last
    // projectile has its target until it lands.
    DestroyAllChild();
    currentWave += 1;
    if (currentWave > int(wave.size()) - 1) {
        // The last wave repeats from here on. The max keeps the index at 0 when the list is empty,
        // where size - 1 would give -1.
        currentWave = std::max(0, int(wave.size()) - 1);
    }
    GenerateNewWave();
}

void GameplayCompetitionController::GameOver() {
    if (flagGameOver) {
        return;
    }
    // Set before anything else, so a second call, for instance from another enemy reaching the
    // line, returns at the check above and the run is settled once.
    flagGameOver = true;
    PlayAudio::PlayIfLive(clipTimesUp);
    // Only tweens carrying this id stop. Projectiles are launched without one, so they fly on and
    // can still land.
    engine().tweens().Pause(kEnemyTweenId);
    StartCoroutine(IESettleRun());
}

Routine GameplayCompetitionController::IESettleRun() {
    // Projectiles already on their way land first; each flies 0.3 s, so that is the longest
    // wait (a frame more, for one that left in this very frame).
    const double deadline = Time().time + kProjectileSeconds + 2.0 / 60.0;
    // Leaves as soon as the count reaches 0. The deadline, about 0.33 seconds away, keeps the end
    // of the run from hanging on a flight that never reports its landing.
    while (projectilesInFlight_ > 0 && Time().time < deadline) {
        co_await NextFrame{};
    }
    runSettled_ = true;
    // Comes after the wait because landings add points, and these must be in the score before it
    // is shown and compared.
    GuardedStep([] {
        Score::Instance().SetScoreGameOver();
        Score::Instance().CheckHighScore();
    });
    // Guarded apart from the score, so a failure in either one does not keep the end-of-run panel
    // from appearing.
    GuardedStep([] { PlayfabManager::Instance().GetLeaderboardCurrentPosition(); });
    StartCoroutine(IEShowPanelComplete());
}

Routine GameplayCompetitionController::IEShowPanelComplete() {
    co_await WaitForSeconds{0.5f};
    if (panelComplete) {
        panelComplete->SetActive(true);
        engine().tweens().Restart(*panelComplete, "move in");
    }
}

void GameplayCompetitionController::DestroyAllChild() {
    DestroyChildren({&parentQuestion, &parentOperator, &parentQuestionHorizontal});
    cloneAns = nullptr;
}

// ---------------------------------------------------------------------------------------------
// Typing and answering

void GameplayCompetitionController::EnterNumber(const std::string& value) {
    typed.Enter(value);
}

void GameplayCompetitionController::SetBackwardTyping() {
    typed.SetDirection(true, btnBackwardTyping, btnForwardTyping);
}

void GameplayCompetitionController::SetForwardTyping() {
    typed.SetDirection(false, btnBackwardTyping, btnForwardTyping);
}

void GameplayCompetitionController::Erase() {
    // CheckAnswerWave also comes through here after each attempt, so a wrong answer empties the
    // keypad just as a right one does.
    typed.Clear();
    if (textResult) {
        textResult->text = "result";
    }
    if (svgResult) {
        svgResult->image.clear();
        svgResult->gameObject().SetActive(false);
    }
    // Once the run is over the end-of-run panel is the way on: the keypad's erase key must
    // not take it away.
    if (panelComplete && !flagGameOver) {
        panelComplete->SetActive(false);
    }
}

void GameplayCompetitionController::EraseOne() {
    if (typed.EraseOne() && textResult) {
        textResult->text = "result";
    }
}

void GameplayCompetitionController::CheckAnswer() {
    if (!flagGameOver) {
        CheckAnswerWave();
    }
}

void GameplayCompetitionController::SolveQuestion() {
    typed.text = answer;
    if (!flagGameOver) {
        CheckAnswerWave();
    }
}

void GameplayCompetitionController::SolveQuestionUsingDiamond(int value) {
    if (flagGameOver) {
        return;
    }
    // Looked up before paying, so no gems are taken when there is nothing to reveal. A result of 0
    // or more also means that CurrentWave is not null further down.
    const int p = EnemyNearestLine();
    if (p < 0) {
        Log("no enemy in vision to reveal");
        return;
    }
    if (!GemManager::Instance().Pay(value, goNotEnoughGems)) {
        return;
    }
    // The reveal acts as if the child had typed the answer, so it is not limited to the nearest
    // enemy: revealing 7 for "3 + 4" also hits a "5 + 2" in sight.
    typed.text = CurrentWave()->answer[std::size_t(p)];
    CheckAnswerWave();
    if (panelSolve) {
        panelSolve->SetActive(false);
    }
}

bool GameplayCompetitionController::InVision(const GameObject& enemy) {
    return enemy.localPosition.y < kSpawnHeight;
}

GameObject* GameplayCompetitionController::EnemyOf(int p) const {
    if (!parentQuestionHorizontal) {
        return nullptr;
    }
    // activeSelf is not looked at here. An enemy that was hit stays in the container, switched
    // off, until the wave is cleared, so callers test for that themselves.
    for (auto& child : parentQuestionHorizontal->children()) {
        if (auto* move = child->GetComponent<CompetitionMove>(); move && move->id == p) {
            return child.get();
        }
    }
    return nullptr;
}

void GameplayCompetitionController::HitIfAnswered(Wave& w, int p) {
    const auto at = std::size_t(p);
    GuardedStep([&] {
        const auto given = ParseDouble(typed.text);
        const auto expected = ParseDouble(w.answer.at(at));
        // Compared as numbers, not as text, so 7.0 answers 7. Text that does not parse hits
        // nothing.
        if (!given || !expected || *given != *expected) {
            return;
        }
        GameObject* enemy = EnemyOf(p);
        if (!enemy || !enemy->activeSelf() || !InVision(*enemy)) {
            return;
        }
        Log("in vision " + w.answer[at] + " , pos = " + FormatGeneral(enemy->localPosition.y));
        // Marked at launch, not at landing, so a second answer during the flight does not send
        // another projectile at the same enemy.
        w.isSolvable[at] = true;
        if (auto* box = enemy->GetComponent<BoxCollider2D>()) {
            // The enemy keeps sinking while the projectile flies; without its collider it can no
            // longer trigger the line and end the run after it has been answered.
            box->enabled = false;
        }
        SpawnShuriken(*enemy);
    });
}

void GameplayCompetitionController::CheckAnswerWave() {
    Wave* w = CurrentWave();
    if (w) {
        for (int p = 0; p < w->totalEnemy && p < int(w->isSolvable.size()); ++p) {
            if (!w->isSolvable[std::size_t(p)]) {
                HitIfAnswered(*w, p);
            }
        }
    }
    // Has to follow the loop, which compares each enemy with typed.text.
    Erase();
    // Fewer entries than enemies means the wave has not been prepared yet, so it cannot count as
    // complete.
    if (!w || nextWaveQueued_ || int(w->isSolvable.size()) < w->totalEnemy) {
        return;
    }
    for (const bool hit : w->isSolvable) {
        if (!hit) {
            return;
        }
    }
    // Once per completed wave: a further answer or skill in the half second before the next
    // wave finds it queued already.
    nextWaveQueued_ = true;
    // Guarded so that a failed gem credit does not stop the next wave from being started.
    GuardedStep([] { Score::Instance().CreditWaveGem(); });
    StartCoroutine(IENextWave(kNextWaveSeconds));
}

int GameplayCompetitionController::EnemyNearestLine() {
    Wave* w = CurrentWave();
    if (!w) {
        return -1;
    }
    int nearest = -1;
    float lowest = std::numeric_limits<float>::max();
    for (int p = 0; p < int(w->isSolvable.size()); ++p) {
        if (w->isSolvable[std::size_t(p)]) {
            continue;
        }
        GameObject* enemy = EnemyOf(p);
        // Heights fall towards the line, so the smallest y is the nearest enemy. On equal heights
        // the strict comparison keeps the lower number.
        if (enemy && enemy->activeSelf() && InVision(*enemy) && enemy->localPosition.y < lowest) {
            lowest = enemy->localPosition.y;
            nearest = p;
        }
    }
    return nearest;
}

// ---------------------------------------------------------------------------------------------
// Projectiles and the skill

Vec2 GameplayCompetitionController::ToWorld(Vec2 canvas) const {
    return goPlayArea ? goPlayArea->WorldToLocal(canvas) : canvas;
}

Vec2 GameplayCompetitionController::FromWorld(Vec2 world) const {
    return goPlayArea ? goPlayArea->LocalToWorld(world) : world;
}

void GameplayCompetitionController::MoveInWorld(GameObject& object, Vec2 toWorld, float worldSpeed,
                                                const std::string& id) {
    const Vec2 canvas = FromWorld(toWorld);
    // MoveLocal works in the space of the object's parent, so the target goes from world to canvas
    // and then into that parent.
    const Vec2 local = object.parent() ? object.parent()->WorldToLocal(canvas) : canvas;
    // The duration follows from the distance, and with the linear ease the speed stays constant: 3
    // world units at 0.3 per second take 10 seconds. worldSpeed must not be 0.
    const float seconds = (toWorld - ToWorld(object.position())).Length() / worldSpeed;
    auto tween = engine().tweens().MoveLocal(object, local, zalvoria::Seconds(seconds));
    tween.SetEase(Ease::linear);
    if (!id.empty()) {
        tween.SetId(id);
    }
}

void GameplayCompetitionController::WalkToPlayer(GameObject& enemy, float worldSpeed) {
    if (!goPlayer) {
        return;
    }
    const Vec2 at = ToWorld(enemy.position());
    // Only x changes; the enemy keeps the height at which it got through.
    MoveInWorld(enemy, {ToWorld(goPlayer->position()).x, at.y}, worldSpeed, "");
}

void GameplayCompetitionController::SpawnShuriken(GameObject& targetGo) {
    if (!prefabShuriken || !goPlayer) {
        return;
    }
    GameObject* world = goPlayArea ? &*goPlayArea : nullptr;
    const Vec2 from = ToWorld(goPlayer->position());
    // The aim is fixed at launch. The target sinks about 0.09 world units more (0.3 per second for
    // 0.3 seconds), but the hit does not depend on contact: the end of the tween counts as the
    // landing.
    const Vec2 to = ToWorld(targetGo.position());
    // Parented to the play area, so from and to are already local coordinates and need no
    // conversion for MoveLocal.
    GameObject& shuriken = prefabShuriken.Instantiate(world, from, gameObject().rotation());
    projectilesInFlight_ += 1;
    PlayAudio::PlayIfLive(clipShoot);
    // The flight holds the controller, the projectile and its target; a scene that closes
    // meanwhile takes the projectile, and the flight ends without landing.
    std::weak_ptr<Component> self = weak_from_this();
    Ref<GameObject> projectile(shuriken);
    Ref<GameObject> target(targetGo);
    engine()
        .tweens()
        .MoveLocal(shuriken, to, zalvoria::Seconds(kProjectileSeconds))
        .SetEase(Ease::linear)
        .OnComplete([self, projectile, target] {
            auto me = std::static_pointer_cast<GameplayCompetitionController>(self.lock());
            if (!me) {
                return;
            }
            // Lowered even if the projectile or target is gone, since IESettleRun waits on this
            // count.
            me->projectilesInFlight_ -= 1;
            if (projectile && target) {
                me->DestroyEnemy(*projectile, *target);
            }
        });
}

void GameplayCompetitionController::DestroyEnemy(GameObject& go1, GameObject& go2) {
    go1.SetActive(false);
    // The target is only hidden here; DestroyAllChild removes it with the rest of the wave. Its
    // position is still read below for the points and the pop-up.
    go2.SetActive(false);
    // Nothing reads a landed projectile again.
    go1.world().Destroy(go1);
    // Uses the height at landing, and the fraction is dropped: 212.75 in wave 3 gives 638.25,
    // which scores 638. Early hits are worth more.
    const double points = double(go2.localPosition.y) * double(currentWaveNo);
    const auto whole = static_cast<std::int32_t>(std::trunc(points));
    GuardedStep([whole] { Score::Instance().IncreaseScore(whole); });
    const Vec2 at = ToWorld(go2.position()) + Vec2{0.0f, kPopUpLift};
    GuardedStep([&] { PlayParticleEffect::Instance().SpawnPrefabScore(at, prefabScore, whole); });
    PlayAudio::PlayIfLive(clipDestroy);
}

void GameplayCompetitionController::LaunchSkill() {
    if (flagGameOver) {
        return;
    }
    // Too few gems: nothing changes, and the gem counter shakes, so the child sees why.
    if (!GemManager::Instance().Pay(diamondUsedForShuriken)) {
        return;
    }
    if (Wave* w = CurrentWave()) {
        for (int p = 0; p < w->totalEnemy && p < int(w->isSolvable.size()); ++p) {
            if (!w->isSolvable[std::size_t(p)]) {
                // Each enemy is given its own answer, so the comparison in HitIfAnswered succeeds
                // and being in sight decides whether it is hit.
                typed.text = w->answer[std::size_t(p)];
                HitIfAnswered(*w, p);
            }
        }
    }
    if (!flagGameOver) {
        // The enemies in sight are marked by now; this call clears the typed text and queues the
        // next wave if none is left.
        CheckAnswerWave();
    }
    // Raised after paying, so the launch just made had the old price: starting from 1, three
    // launches cost 1 + 2 + 3 = 6 gems. Update shows the new price.
    diamondUsedForShuriken += 1;
}

}  // namespace zalvoria
