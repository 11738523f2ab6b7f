/*
 * Plays a six-card matching game by calling OnCardClick() and Restart() directly, then reads
 * faces, texts and indexes. The table is built unshuffled, so tests that do not restart know each
 * card by its index. A match is settled within the second click, while a mismatch needs the clock
 * to move before new cards can be turned. The shuffle is checked by repeating its draws on a copy
 * of the random generator.
 */
#include "toys/memory_match_2d.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <utility>

#include "platform/engine/engine.h"
#include "platform/engine/services.h"
#include "platform/ui/widgets.h"

namespace zalvoria {
namespace {

class MemoryMatchTest : public ::testing::Test {
protected:
    MemoryMatchTest() {
        services.random.Seed(7);
        GameObject& table = engine.world().Create("Table");
        game = &table.AddComponent<MemoryMatch2D>();
        game->matchText = Ref<TextLabel>(table.AddComponent<TextLabel>());
        game->cardBackImage = "card_back";
        const char* pictures[] = {"apple", "apple", "cat", "cat", "sun", "sun"};
        // The card lists run in parallel, so each card adds one entry to each of them. i / 2 gives
        // the values 0, 0, 1, 1, 2, 2, in step with the picture pairs.
        for (int i = 0; i < 6; ++i) {
            GameObject& card = engine.world().Create("Card " + std::to_string(i), &table);
            game->cards.push_back(Ref<GameObject>(card));
            auto& image = card.AddComponent<VectorImage>();
            image.image = "card_back";
            game->cardButtons.push_back(Ref<VectorImage>(image));
            game->cardImages.push_back(pictures[i]);
            game->cardValues.push_back(i / 2);
        }
    }

    const std::string& Face(int i) { return game->cardButtons[std::size_t(i)]->image; }
    bool Shown(int i) { return game->cards[std::size_t(i)]->activeSelf(); }

    // The services come first because the scope is built on them, and the engine is created and
    // destroyed while that scope is open.
    Services services;
    ServicesScope scope{services};
    Engine engine;
    MemoryMatch2D* game = nullptr;
};

TEST_F(MemoryMatchTest, APairThatMatchesLeavesTheTable) {
    game->OnCardClick(2);
    EXPECT_EQ(Face(2), "cat");
    // Cards 2 and 3 both hold value 1. No frame is advanced, so the pair must leave and both
    // indexes return to -1 inside this call.
    game->OnCardClick(3);
    EXPECT_EQ(game->matchText->text, "Match!");
    EXPECT_FALSE(Shown(2));
    EXPECT_FALSE(Shown(3));
    EXPECT_EQ(game->firstCardIndex, -1);
    EXPECT_EQ(game->secondCardIndex, -1);
}

TEST_F(MemoryMatchTest, ANonMatchingPairTurnsBackAfterASecondAndTapsWaitTillThen) {
    game->OnCardClick(0);
    game->OnCardClick(2);
    EXPECT_EQ(game->matchText->text, "No Match!");
    EXPECT_EQ(Face(0), "apple");
    EXPECT_EQ(Face(2), "cat");
    game->OnCardClick(4);
    EXPECT_EQ(Face(4), "card_back") << "no third card while the pair is shown";
    // The pair is due back after about 60 frames: 50 is still short of that, and 15 more make 65,
    // past it.
    engine.Advance(50);
    EXPECT_EQ(Face(0), "apple") << "still face up before the second is over";
    engine.Advance(15);
    EXPECT_EQ(Face(0), "card_back");
    EXPECT_EQ(Face(2), "card_back");
    EXPECT_TRUE(Shown(0));
    EXPECT_TRUE(Shown(2));
    game->OnCardClick(4);
    EXPECT_EQ(game->firstCardIndex, 4) << "a new pair";
    game->OnCardClick(5);
    EXPECT_EQ(game->matchText->text, "Match!");
}

TEST_F(MemoryMatchTest, ClearingTheBoardSaysSoOnceAndARestartDuringATurnBackDealsAfresh) {
    int cleared = 0;
    game->onCleared = [&cleared] { ++cleared; };
    game->OnCardClick(0);
    game->OnCardClick(2);
    // Comes while cards 0 and 2 are still waiting to turn back, so the restart has to end that
    // wait as well as deal.
    game->Restart();
    for (int i = 0; i < 6; ++i) {
        EXPECT_EQ(Face(i), "card_back");
    }
    EXPECT_EQ(game->secondCardIndex, -1) << "the waiting pair is let go";
    // The restart has shuffled the cards, so each pair is looked up by value and not by index.
    // Only the last pair, value 2, may report a cleared board.
    for (int value = 0; value < 3; ++value) {
        for (int i = 0; i < 6; ++i) {
            if (game->cardValues[std::size_t(i)] == value) {
                game->OnCardClick(i);
            }
        }
        EXPECT_EQ(cleared, value == 2 ? 1 : 0);
    }
    EXPECT_EQ(game->matchText->text, MemoryMatch2D::kClearedText);
    // Two seconds, enough for a leftover turn-back from before the restart to fire and show itself
    // in a second report.
    engine.Advance(120);
    EXPECT_EQ(cleared, 1);
}

TEST_F(MemoryMatchTest, TurningTheSameCardTwiceIsNoPairAndNoCardIsNoClick) {
    game->OnCardClick(1);
    game->OnCardClick(1);
    EXPECT_TRUE(Shown(1)) << "a card never matches itself";
    EXPECT_EQ(game->firstCardIndex, 1);
    EXPECT_TRUE(game->matchText->text.empty());
    // Valid indexes are 0 to 5, so -1 and 6 lie just outside. Both are ignored and card 1 stays
    // held, which the match with card 0 then confirms.
    game->OnCardClick(-1);
    game->OnCardClick(6);
    EXPECT_EQ(game->firstCardIndex, 1);
    game->OnCardClick(0);
    EXPECT_EQ(game->matchText->text, "Match!");
}

TEST_F(MemoryMatchTest, RestartSwapsEachPositionWithOneDrawnFromTheWholeRange) {
    std::vector<int> values = game->cardValues;
    std::vector<std::string> images = game->cardImages;
    // A copy, so the draws below leave the game's own generator where it was. It is taken before
    // the three clicks, so the comparison also relies on those clicks drawing nothing.
    Random expected = services.random;  // the same draws the restart will make
    for (std::size_t i = 0; i < values.size(); ++i) {
        // Draws from all six positions at every step, not just from those still to come. A shuffle
        // over the remaining positions would use other bounds and give a different order from the
        // same seed.
        const auto j = std::size_t(expected.Range(0, int(values.size())));
        std::swap(values[i], values[j]);
        std::swap(images[i], images[j]);
    }
    game->OnCardClick(0);
    game->OnCardClick(1);  // matched: off the table
    game->OnCardClick(2);  // held as a first card
    game->Restart();
    EXPECT_EQ(game->cardValues, values);
    EXPECT_EQ(game->cardImages, images);
    const std::string pictureOfValue[] = {"apple", "cat", "sun"};
    for (int i = 0; i < 6; ++i) {
        EXPECT_TRUE(Shown(i));
        EXPECT_EQ(Face(i), "card_back");
        // Pictures and values move together.
        EXPECT_EQ(game->cardImages[std::size_t(i)],
                  pictureOfValue[game->cardValues[std::size_t(i)]]);
    }
    EXPECT_EQ(game->firstCardIndex, -1) << "the card held before is face down again";
}

TEST_F(MemoryMatchTest, AnEmptyTableRestartsToNothing) {
    // Not attached to any object and with no cards or label set, so Restart() has to cope without
    // them.
    MemoryMatch2D empty;
    Random before = services.random;
    empty.Restart();
    EXPECT_TRUE(empty.cardValues.empty());
    // Both generators give the same next number only if the restart took none from the shared one.
    EXPECT_EQ(services.random.Range(0, 1000), before.Range(0, 1000)) << "nothing was drawn";
}

}  // namespace
}  // namespace zalvoria
