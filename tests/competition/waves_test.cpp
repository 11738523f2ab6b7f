/*
 * Tests how a wave sends out its enemies and how one wave follows another: the gap between
 * enemies, the lines they draw, their text, order and pace, and when the next wave begins. Each
 * test builds its waves from a list of lines, a number of enemies and sometimes index bounds, then
 * steps the frames until enough enemies are out. The drawn lines and answers are read from the
 * wave itself, where they stand in the order of drawing. Several tests add unusual input, such as
 * an empty wave or bounds outside the set.
 */
#include <set>

#include "competition/competition_move.h"
#include "competition_test_support.h"

namespace zalvoria::testing {
namespace {

const std::vector<std::string> kSevens{"3 + 4 = 7", "5 + 2 = 7", "6 + 1 = 7"};

// Lines "i + 0 = i" for i from 0 to count - 1: a line's answer tells which line it was.
std::vector<std::string> Numbered(int count) {
    // Each line also sits at the index it names, so drawn answers can be compared directly with
    // index bounds.
    std::vector<std::string> lines;
    for (int i = 0; i < count; ++i) {
        lines.push_back(std::to_string(i) + " + 0 = " + std::to_string(i));
    }
    return lines;
}

using Waves = CompetitionTest;

TEST_F(Waves, EnemiesComeOutTwoSecondsPlusATenthOfTheirCountApart) {
    struct Case {
        int enemies;
        double gap;
    };
    // The gap is 2 + enemies / 10 seconds: 10 enemies give 3.0, 25 give 4.5 and 4 give 2.4.
    for (const Case& k : {Case{10, 3.0}, Case{25, 4.5}, Case{4, 2.4}}) {
        SCOPED_TRACE(k.enemies);
        Open({WaveOf(kSevens, k.enemies)});
        std::vector<double> times;
        // Looks after every frame, so each time is exact to one frame. The 200 s limit leaves room
        // for the longest case, 25 enemies at 4.5 s or 112.5 s.
        while (int(times.size()) < k.enemies && Now() < 200) {
            Frames(1);
            if (EnemyCount() > int(times.size())) {
                times.push_back(Now());
            }
        }
        ASSERT_EQ(int(times.size()), k.enemies);
        // The banner comes with the scene's first frame; each wait starts at a whole frame.
        EXPECT_NEAR(times[0], k.gap, 1.5 / 60);
        for (std::size_t i = 1; i < times.size(); ++i) {
            EXPECT_NEAR(times[i] - times[i - 1], k.gap, 1.5 / 60) << "enemy " << i;
        }
        EXPECT_EQ(c().textQuestion->text, "Wave 1");
    }
}

TEST_F(Waves, LinesAreDrawnFromTheLowestIndexUpToButNotIncludingTheUpperOne) {
    Open({WaveOf(Numbered(12), 15, 5, 8)});
    ASSERT_TRUE(WaitForEnemies(15));
    std::set<std::string> drawn(c().wave[0].answer.begin(), c().wave[0].answer.end());
    EXPECT_EQ(drawn, (std::set<std::string>{"5", "6", "7"}));
}

TEST_F(Waves, EqualBoundsDrawTheLowerLineEveryTime) {
    Open({WaveOf(Numbered(12), 3, 4, 4)});
    ASSERT_TRUE(WaitForEnemies(3));
    EXPECT_EQ(c().wave[0].expression, (std::vector<std::string>(3, "4 + 0 = 4")));
}

TEST_F(Waves, AnEnemyCarriesItsLineUpToTheEqualsSignAndKeepsTheLastTokenAsItsAnswer) {
    struct Case {
        std::string line;
        std::string text;
        std::string answer;
    };
    // The text is cut just before the equals sign, so the space in front of it stays: "12 + 7 ".
    // With nothing before the sign, or no sign at all, the text is empty and the last token is
    // still the answer.
    for (const Case& k :
         {Case{"12 + 7 = 19", "12 + 7 ", "19"}, Case{"23 + 31 + 29 = 83", "23 + 31 + 29 ", "83"},
          Case{"= 5", "", "5"}, Case{"5", "", "5"}}) {
        SCOPED_TRACE(k.line);
        Open({WaveOf({k.line}, 1)});
        ASSERT_TRUE(WaitForEnemies(1));
        EXPECT_EQ(Enemy(0).GetChild(2).GetComponent<TextLabel>()->text, k.text);
        EXPECT_EQ(c().wave[0].answer[0], k.answer);
    }
}

TEST_F(Waves, TheNewestEnemyIsTheFirstChildOfItsContainer) {
    Open({WaveOf(kSevens, 3)});
    ASSERT_TRUE(WaitForEnemies(2));
    // Ids count up in order of appearance, while child positions run the other way, so a child
    // index does not tell which enemy came first.
    EXPECT_EQ(Enemies().GetChild(0).GetComponent<CompetitionMove>()->id, 1);
    EXPECT_EQ(Enemies().GetChild(1).GetComponent<CompetitionMove>()->id, 0);
}

TEST_F(Waves, EnemiesComeDownFromHeight300AtAConstantPace) {
    Open({WaveOf(kSevens, 1)});
    ASSERT_TRUE(WaitForEnemies(1));
    GameObject& e = Enemy(0);
    const float first = e.localPosition.y;
    // Slightly below 300, because the enemy has already begun to move when the wait returns.
    EXPECT_LT(first, 300.0f);
    EXPECT_GT(first, 299.0f);
    const double start = c().ToWorld(e.position()).y;
    Seconds(2);
    // 0.3 world units a second, straight down.
    EXPECT_NEAR(start - c().ToWorld(e.position()).y, 0.6, 1e-3);
    // Measured from the same start, so 1.2 after four seconds shows that the pace has not changed.
    Seconds(2);
    EXPECT_NEAR(start - c().ToWorld(e.position()).y, 1.2, 1e-3);
}

TEST_F(Waves, AfterTheLastWaveTheSameWaveComesAgainWithTheBannerStillCounting) {
    Open({WaveOf({"1 + 1 = 2"}, 1), WaveOf({"2 + 2 = 4"}, 1)});
    for (int n = 1; n <= 4; ++n) {
        SCOPED_TRACE(n);
        EXPECT_EQ(c().textQuestion->text, "Wave " + std::to_string(n));
        // The wave index stops at the last wave while the number goes on: the banners 1, 2, 3, 4
        // go with the indexes 0, 1, 1, 1.
        EXPECT_EQ(c().currentWave, n == 1 ? 0 : 1);
        ASSERT_TRUE(WaitForEnemies(1));
        Frames(1);
        Answer(n == 1 ? "2" : "4");
        Seconds(0.6);
    }
    EXPECT_EQ(c().currentWaveNo, 5);
    EXPECT_EQ(c().currentWave, 1);
}

TEST_F(Waves, TheNextWaveBeginsOnceHoweverManyAnswersAndSkillsCome) {
    Open({WaveOf({"1 + 1 = 2"}, 1), WaveOf(kSevens, 2), WaveOf({"9 + 9 = 18"}, 1)});
    ASSERT_TRUE(WaitForEnemies(1));
    Frames(1);
    Answer("2");
    // In the half second before the next wave, the finished wave still counts as complete.
    Answer("2");
    c().LaunchSkill();
    Answer("5");
    Seconds(0.6);
    EXPECT_EQ(c().textQuestion->text, "Wave 2");
    EXPECT_EQ(c().currentWave, 1);
    // One spawning routine: the wave's two enemies and no more, a gap apart.
    ASSERT_TRUE(WaitForEnemies(2));
    // Two enemies come 2.2 s apart, so ten more seconds would bring out any extras from a second
    // routine.
    Seconds(10);
    EXPECT_EQ(EnemyCount(), 2);
    // The repeated answers and the skill earn nothing more for a wave that is already complete.
    EXPECT_EQ(score().gemsReceived, 1);
}

TEST_F(Waves, AnEmptyWaveWaitsForTheNextCheckToMoveOn) {
    Open({WaveOf(kSevens, 0), WaveOf(kSevens, 1)});
    Seconds(5);
    EXPECT_EQ(c().currentWave, 0);
    // Nothing is typed; the key alone starts the check that finds the wave complete.
    Press("Return");
    Seconds(0.6);
    EXPECT_EQ(c().currentWave, 1);
    EXPECT_EQ(c().textQuestion->text, "Wave 2");
}

TEST_F(Waves, ALineIndexOutsideTheSetEndsThatWavesEnemiesButNotTheRun) {
    // The set has only index 0, so each index drawn from 3 up to 5 misses it.
    Open({WaveOf({"1 + 1 = 2"}, 3, 3, 5)});
    Seconds(20);
    EXPECT_EQ(EnemyCount(), 0);
    EXPECT_TRUE(debugLog().Contains("no more enemies in this wave"));
    EXPECT_FALSE(c().flagGameOver);
    // Input is still handled without enemies: the typed answer is cleared.
    Answer("2");
    EXPECT_EQ(c().textAnswer->text, "");
}

}  // namespace
}  // namespace zalvoria::testing
