/*
 * Drives the real competition scene through typed answers, the hit-all skill and the reveal panel,
 * and checks hits, projectiles, score and gems. Most tests open a run with OpenHeld, which waits
 * for the enemies and pauses their movement; PlaceAt then sets heights, and keys, taps or direct
 * controller calls act on them. PlaceAt has to follow the pause, or a running tween would move the
 * enemy on. The clock is manual, so effects that take time, such as a projectile's flight, show
 * after Frames or Seconds.
 */
#include "competition_test_support.h"
#include "platform/physics/box_collider_2d.h"

namespace zalvoria::testing {
namespace {

// Different sums with one answer: whichever lines the enemies draw, a 7 fits them all.
const std::vector<std::string> kSevens{"3 + 4 = 7", "5 + 2 = 7", "6 + 1 = 7"};

// A run with `enemies` enemies out and held still.
class Answers : public CompetitionTest {
protected:
    // The second wave is there so that clearing the first does not use up the table. Each call
    // loads the scene afresh, which is how the tables below start a row without the hits of the
    // row before.
    void OpenHeld(std::vector<std::string> lines, int enemies) {
        Open({WaveOf(std::move(lines), enemies), WaveOf(kSevens, 5)});
        ASSERT_TRUE(WaitForEnemies(enemies));
        Frames(1);
        Hold();
    }
    // `isSolvable` turns true once the enemy is answered, whatever the name suggests. Looks at the
    // first wave alone.
    bool Hit(int p) { return c().wave[0].isSolvable[std::size_t(p)]; }
};

TEST_F(Answers, AnEnemyAtHeight300IsNotYetInSightJustBelowItIs) {
    struct Case {
        float height;
        bool hit;
    };
    for (const Case& k : {Case{300.0f, false}, Case{300.5f, false}, Case{299.99f, true}}) {
        SCOPED_TRACE(k.height);
        OpenHeld({"3 + 4 = 7"}, 1);
        PlaceAt(0, k.height);
        Answer("7");
        EXPECT_EQ(Hit(0), k.hit);
        // A key press advances a single frame, so a projectile just launched is still on its way.
        EXPECT_EQ(c().projectilesInFlight(), k.hit ? 1 : 0);
        EXPECT_EQ(c().textAnswer->text, "");
    }
}

TEST_F(Answers, TheTypedAnswerIsComparedAsANumber) {
    struct Case {
        std::string typed;
        bool hit;
    };
    // Compared as text, "7.0" and "07" would miss. An empty entry and a lone point hit nothing.
    for (const Case& k : {Case{"7", true}, Case{"7.0", true}, Case{"07", true}, Case{"7.1", false},
                          Case{"", false}, Case{".", false}}) {
        SCOPED_TRACE(k.typed);
        OpenHeld({"3 + 4 = 7"}, 1);
        Answer(k.typed);
        EXPECT_EQ(Hit(0), k.hit);
        // Hit or not, the typed answer is cleared.
        EXPECT_EQ(c().typed.text, "");
    }
}

TEST_F(Answers, OneAnswerHitsEveryEnemyInSightWithItEachWithItsOwnProjectile) {
    OpenHeld(kSevens, 3);
    PlaceAt(0, 200);
    PlaceAt(1, 100);
    PlaceAt(2, 300);  // not yet in sight
    Answer("7");
    EXPECT_TRUE(Hit(0));
    EXPECT_TRUE(Hit(1));
    EXPECT_FALSE(Hit(2));
    EXPECT_EQ(c().projectilesInFlight(), 2);
    // The collider goes off at the hit, before the projectile lands, so an answered enemy cannot
    // touch the line in the meantime.
    EXPECT_FALSE(Enemy(0).GetComponent<BoxCollider2D>()->enabled);
    EXPECT_TRUE(Enemy(2).GetComponent<BoxCollider2D>()->enabled);
    // 21 frames, enough for both projectiles to land; the score, the hit sounds and the enemies'
    // removal are checked after it.
    Seconds(0.35);
    EXPECT_EQ(c().projectilesInFlight(), 0);
    EXPECT_FALSE(Enemy(0).activeSelf());
    EXPECT_FALSE(Enemy(1).activeSelf());
    // In wave 1 an enemy is worth its height: 200 + 100.
    EXPECT_EQ(score().GetScore(), 300);
    EXPECT_EQ(Plays("hit"), 2);
    EXPECT_EQ(Plays("shoot"), 2);
    // The one left comes into sight and is hit by the same answer typed again.
    PlaceAt(2, 250);
    Answer("7");
    EXPECT_TRUE(Hit(2));
}

TEST_F(Answers, AnEnemyNotOutYetIsNotHitByItsAnswer) {
    Open({WaveOf({"3 + 4 = 7"}, 2)});
    // OpenHeld would wait for both enemies; this stops as soon as the first is out, with the
    // second still to come.
    ASSERT_TRUE(WaitForEnemies(1));
    Frames(1);
    // The second enemy's question is drawn already, but it has not come out.
    ASSERT_EQ(c().wave[0].answer[1], "7");
    Answer("7");
    EXPECT_TRUE(c().wave[0].isSolvable[0]);
    EXPECT_FALSE(c().wave[0].isSolvable[1]);
}

TEST_F(Answers, PointsAreTheHeightTimesTheWaveNumberCutToAWholeNumber) {
    struct Case {
        float height;
        int waveNo;
        int points;
    };
    // 299.5 x 2 = 599: the cut comes after the multiplication, since cutting the height first
    // would give 299 x 2 = 598. 10.9 x 1 gives 10 and not 11, so nothing is rounded up.
    for (const Case& k : {Case{150, 4, 600}, Case{299.5f, 2, 599}, Case{10.9f, 1, 10}}) {
        SCOPED_TRACE(k.points);
        OpenHeld({"3 + 4 = 7"}, 1);
        // Set by hand, so that a later wave's points need no earlier waves played.
        c().currentWaveNo = k.waveNo;
        PlaceAt(0, k.height);
        Answer("7");
        Seconds(0.35);
        EXPECT_EQ(score().GetScore(), k.points);
        EXPECT_EQ(score().textScore->text, std::to_string(k.points));
        // The pop-up rises from the enemy and is gone half a second later.
        GameObject* popUp = engine.world().Find("Canvas/Play Area/PE_Score Pop-up");
        ASSERT_NE(popUp, nullptr);
        EXPECT_EQ(popUp->GetComponent<TextLabel>()->text, "+" + std::to_string(k.points));
        // 36 frames, a little past the half second the pop-up lives.
        Seconds(0.6);
        EXPECT_EQ(engine.world().Find("Canvas/Play Area/PE_Score Pop-up"), nullptr);
    }
}

TEST_F(Answers, TypingBackwardPutsEachDigitInFront) {
    OpenHeld({"3 + 4 = 7"}, 1);
    Press("Left");
    Press("1");
    Press("2");
    EXPECT_EQ(c().textAnswer->text, "21");
    // Backspace takes the right-hand digit even when typing backward: "21" loses the 1, though the
    // 2 was typed last.
    Press("Backspace");
    EXPECT_EQ(c().textAnswer->text, "2");
    Press("Right");
    Press("3");
    EXPECT_EQ(c().textAnswer->text, "23");
}

class Skill : public Answers {};

TEST_F(Skill, ThreeUsesCostOneTwoAndThreeGemsAndRaiseThePrice) {
    OpenHeld(kSevens, 2);
    // Out of sight, so no use completes the wave (which would earn a gem).
    PlaceAt(0, 300);
    PlaceAt(1, 300);
    const int before = Gems();
    c().LaunchSkill();
    c().LaunchSkill();
    c().LaunchSkill();
    Frames(1);
    // 1 + 2 + 3 = 6, and the next use would cost 4.
    EXPECT_EQ(Gems(), before - 6);
    EXPECT_EQ(c().textdiamondUsedForShuriken->text, "x4");
}

TEST_F(Skill, WithTooFewGemsItChangesNothingNotEvenThePrice) {
    OpenHeld(kSevens, 2);
    SpendAllGems();
    // Shows that a refused skill leaves a half-typed answer alone, where a paid one clears it.
    c().EnterNumber("5");
    c().LaunchSkill();
    EXPECT_EQ(c().diamondUsedForShuriken, 1);
    EXPECT_FALSE(Hit(0));
    EXPECT_EQ(c().typed.text, "5");
}

TEST_F(Skill, ItHitsEveryEnemyInSightAndSparesThoseAt300) {
    OpenHeld({"1 + 1 = 2", "2 + 2 = 4", "3 + 3 = 6"}, 3);
    PlaceAt(2, 300);
    // 9 answers none of the sums, so the hits must come from the skill and not from the typed
    // number.
    c().EnterNumber("9");
    c().LaunchSkill();
    EXPECT_TRUE(Hit(0));
    EXPECT_TRUE(Hit(1));
    EXPECT_FALSE(Hit(2));
    EXPECT_EQ(c().typed.text, "");
    EXPECT_EQ(c().projectilesInFlight(), 2);
}

TEST_F(Skill, WithNoEnemyInSightItStillCostsItsPriceAndHitsNothing) {
    Open({WaveOf(kSevens, 2)});
    const int before = Gems();
    c().LaunchSkill();
    EXPECT_EQ(Gems(), before - 1);
    EXPECT_EQ(c().diamondUsedForShuriken, 2);
    EXPECT_EQ(c().projectilesInFlight(), 0);
}

// The key itself is pressable only while the skill has something to hit: not before the
// monsters are in sight, and not in the half second between a cleared wave and the next.
TEST_F(Skill, ItsKeySaysWhatItDoesAndIsDimmedWhileNothingIsInSight) {
    OpenHeld({"1 + 1 = 2", "2 + 2 = 4"}, 2);
    EXPECT_EQ(Text("Canvas/Skill/Caption"), "Hit all");
    Button& key = *engine.world().Find("Canvas/Skill")->GetComponent<Button>();
    PlaceAt(0, 300);
    PlaceAt(1, 300);
    Frames(1);
    EXPECT_FALSE(key.Clickable()) << "nothing in sight";
    const int gems = Gems();
    // Tap asserts that the key is shown, so a dimmed key is visible but without effect.
    Tap("Canvas/Skill");
    EXPECT_EQ(Gems(), gems) << "a dimmed key takes nothing";
    PlaceAt(1, 200);
    Frames(1);
    EXPECT_TRUE(key.Clickable());
    Tap("Canvas/Skill");
    EXPECT_EQ(Gems(), gems - 1);
    PlaceAt(0, 200);
    c().EnterNumber("2");
    c().CheckAnswer();
    Frames(1);
    EXPECT_FALSE(key.Clickable()) << "the wave is cleared: the next comes in half a second";
}

class Reveal : public Answers {};

TEST_F(Reveal, ItAnswersTheEnemyInSightNearestTheLineForItsPrice) {
    OpenHeld({"1 + 1 = 2", "2 + 2 = 4", "3 + 3 = 6"}, 3);
    PlaceAt(0, 200);
    // The lowest enemy is the nearest to the line: 80 beats 120 and 200, whatever order they came
    // out in.
    PlaceAt(1, 80);
    PlaceAt(2, 120);
    // Lines are drawn at random: give each enemy an answer of its own.
    c().wave[0].answer = {"2", "4", "6"};
    const int before = Gems();
    // The key just opens the panel; the gem is paid at Yes.
    Tap("Canvas/Reveal");
    ASSERT_TRUE(Shown("Canvas/Panel Solve"));
    Tap("Canvas/Panel Solve/Yes");
    EXPECT_EQ(Gems(), before - 1);
    EXPECT_FALSE(Hit(0));
    EXPECT_TRUE(Hit(1));
    EXPECT_FALSE(Hit(2));
    EXPECT_FALSE(Shown("Canvas/Panel Solve"));
}

TEST_F(Reveal, WithNoEnemyInSightOrTheRunOverItCostsNothingAndDoesNothing) {
    // One obstacle at a time: first the run goes on with the enemy out of sight at 300, then the
    // enemy is in sight at 100 but the run is over.
    for (const bool over : {false, true}) {
        SCOPED_TRACE(over);
        OpenHeld({"1 + 1 = 2"}, 1);
        PlaceAt(0, over ? 100 : 300);
        if (over) {
            c().GameOver();
        }
        const int before = Gems();
        c().SolveQuestionUsingDiamond(1);
        EXPECT_EQ(Gems(), before);
        EXPECT_FALSE(Hit(0));
    }
}

TEST_F(Reveal, WithTooFewGemsItSaysSoOnItsPanelAndHitsNothing) {
    OpenHeld({"1 + 1 = 2"}, 1);
    // In sight, so the lack of gems is what stops the reveal.
    PlaceAt(0, 120);
    SpendAllGems();
    Tap("Canvas/Reveal");
    EXPECT_FALSE(Shown("Canvas/Panel Solve/Not Enough Gems"));
    Tap("Canvas/Panel Solve/Yes");
    EXPECT_TRUE(debugLog().Contains("not enough gem/diamond"));
    EXPECT_FALSE(Hit(0));
    // The refusal leaves the panel open, since its message appears there.
    ASSERT_TRUE(Shown("Canvas/Panel Solve"));
    EXPECT_TRUE(Shown("Canvas/Panel Solve/Not Enough Gems"));
    // Asked again, the panel starts without the old refusal.
    Tap("Canvas/Panel Solve/No");
    Tap("Canvas/Reveal");
    EXPECT_FALSE(Shown("Canvas/Panel Solve/Not Enough Gems"));
}

}  // namespace
}  // namespace zalvoria::testing
