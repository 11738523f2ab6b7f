/*
 * Builds the memory game's screen: a grid of cards, a line of text, a shuffle button and a burst
 * of stars. BuildMemoryScene hands MemoryMatch2D its cards, pictures and pair values, then deals
 * by calling Restart once these are in place. Card taps go to the game by index, and the game
 * reports a cleared table through onCleared, which changes the button's caption, cheers and runs
 * Celebrate. Pressing the button deals again, restores both texts and hides the stars.
 */
#include <cmath>

#include "platform/core/tween.h"
#include "platform/engine/engine.h"
#include "scenes/shell_scene_parts.h"
#include "scenes/toy_scenes.h"
#include "shell/game_sounds.h"
#include "shell/stage/load_scene.h"
#include "shell/stage/play_audio.h"
#include "toys/memory_match_2d.h"

namespace zalvoria {

namespace {

using kit::Box;

// Twelve cards, three across and four down, under the header.
constexpr kit::Grid kCards{{105, 290}, {270, 270}, {30, 30}};
constexpr int kColumns = 3;
constexpr Box kMatchText = kit::Across(1540, {960, 110});
constexpr Box kShuffle = kit::Across(1720, {560, 140});

// The pictures, two cards each; a pair shares a value.
constexpr const char* kPictures[] = {"apple", "cat", "fish", "sun", "flower", "car"};
constexpr const char* kBack = "card_back";
constexpr const char* kPrompt = "Find the pairs!";
constexpr const char* kShuffleText = "Shuffle";
constexpr const char* kPlayAgainText = "Play again";
// A card's picture nearly fills it: the back is a whole card's face.
constexpr float kPictureShare = 0.92f;

// A cleared table celebrates: stars burst from its middle to a ring around it and rest there
// until the next deal.
constexpr int kStars = 10;
constexpr Vec2 kTableMiddle{540, 870};
constexpr float kStarRing = 420;
constexpr float kStarSize = 120;
constexpr float kBurstSeconds = 0.6f;

void Celebrate(GameObject& stars) {
    stars.SetActive(true);
    for (int i = 0; i < stars.childCount(); ++i) {
        GameObject& star = stars.GetChild(i);
        // Equal steps round the circle: with ten stars each is 36 degrees on, so star 0 flies to
        // (420, 0) and star 5 to about (-420, 0), measured from the table's middle. With no
        // children the loop never runs, so nothing is divided by zero.
        const float a = 2.0f * 3.14159265f * float(i) / float(stars.childCount());
        // After an earlier win the stars still stand on the ring, so each goes back to the middle
        // before it flies out again.
        star.localPosition = kit::kOrigin;
        engine().tweens().MoveLocal(star, {kStarRing * std::cos(a), kStarRing * std::sin(a)},
                                    Seconds(kBurstSeconds));
        engine().tweens().Restart(star, "appear");
    }
}

constexpr kit::KeyLook kCardLook{
    {kit::colour::card, kit::colour::keyEdge, kit::kEdge, kit::radius::card},
    kit::colour::ink,
    kit::type::key,
    kBack};

}  // namespace

void BuildMemoryScene(World& w) {
    GameObject& canvas = kit::MakeCanvas(w);
    AddEffectPlayer(w, canvas);
    kit::MakeHeader(w, canvas, "Memory", [] { LeaveScreen("toys"); });

    GameObject& table = kit::Place(w, &canvas, "Cards", kit::kOrigin);
    auto& game = table.AddComponent<MemoryMatch2D>();
    game.cardBackImage = kBack;
    // The card and shuffle callbacks keep this bare pointer and use it unchecked, so the game
    // component must live as long as the buttons do.
    MemoryMatch2D* held = &game;
    const AudioClip flip = GameSound("flip");
    // Two cards for each picture, twelve in all, which fills four rows of three. A seventh picture
    // would start a fifth row at y 1490, running into the match text.
    const int count = 2 * int(std::size(kPictures));
    for (int i = 0; i < count; ++i) {
        Button& card = kit::MakeButton(w, &table, "Card " + std::to_string(i + 1),
                                       kCards.Cell(i % kColumns, i / kColumns), "", kCardLook,
                                       [held, flip, i] {
                                           PlayAudio::PlayIfLive(flip);
                                           held->OnCardClick(i);
                                       },
                                       {"", false});
        GameObject& picture = *card.gameObject().Find("Picture");
        picture.size = kCards.cell * kPictureShare;
        // The four lists run in parallel: entry i of each belongs to card i, the same index its
        // tap passes to OnCardClick.
        game.cards.push_back(Ref<GameObject>(card.gameObject()));
        game.cardButtons.push_back(Ref<VectorImage>(picture.GetComponent<VectorImage>()));
        game.cardImages.push_back(kPictures[i / 2]);
        // Halving the index pairs neighbours: cards 0 and 1 share value 0 and the apple, cards 10
        // and 11 share value 5 and the car.
        game.cardValues.push_back(i / 2);
    }
    game.matchText = Ref<TextLabel>(kit::MakeLabel(w, &canvas, "Match Text", kMatchText, kPrompt,
                                                   {kit::type::heading, kit::colour::ink}));
    game.matchText->fitFloor = kit::type::legible;
    Button& shuffle =
        kit::MakeButton(w, &canvas, "Shuffle", kShuffle, kShuffleText, kit::look::goButton, [held] {
            held->Restart();
            held->matchText->text = kPrompt;
        });
    Ref<TextLabel> shuffleText(*shuffle.gameObject().GetComponentInChildren<TextLabel>());
    // Added after the button is made, because the caption's label exists only from then on.
    shuffle.AddListener([shuffleText] { shuffleText->text = kShuffleText; });
    // A cleared board: the stars burst out with a cheer, and the same button deals a new one.
    GameObject& stars = kit::Place(w, &canvas, "Celebration", kTableMiddle);
    for (int i = 0; i < kStars; ++i) {
        GameObject& star = kit::MakePicture(w, &stars, "Star " + std::to_string(i + 1),
                                            {kit::kOrigin, {kStarSize, kStarSize}}, "star")
                               .gameObject();
        kit::AddAppear(star);
    }
    stars.SetActive(false);
    Ref<GameObject> celebration(stars);
    const AudioClip cheer = GameSound("level up");
    // Captured by value, since this runs long after the builder's locals are gone.
    game.onCleared = [shuffleText, celebration, cheer] {
        shuffleText->text = kPlayAgainText;
        PlayAudio::PlayIfLive(cheer);
        if (celebration) {
            Celebrate(*celebration);
        }
    };
    shuffle.AddListener([celebration] {
        if (celebration) {
            celebration->SetActive(false);
        }
    });
    // The cards are dealt shuffled.
    game.Restart();
}

}  // namespace zalvoria
