#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/core/behaviour.h"
#include "platform/core/ref.h"

namespace zalvoria {

class GameObject;
struct TextLabel;
struct VectorImage;

// Cards face down; the player turns two, and a pair of equal values leaves the table. A pair
// that does not match stays face up for `turnBackSeconds`, then both turn face down again;
// clicks are ignored until then. When the last pair leaves, `matchText` says so and
// `onCleared` runs. Restart shuffles values and pictures together.
//
// Pictures are the game's own art, named as VectorImage names them. All lists are indexed
// alike; a list shorter than `cards` limits every step to its length.
class MemoryMatch2D final : public Behaviour {
public:
    std::vector<Ref<GameObject>> cards;
    std::vector<std::string> cardImages;
    std::string cardBackImage;
    std::vector<int> cardValues;
    std::vector<Ref<VectorImage>> cardButtons;
    Ref<TextLabel> matchText;
    int firstCardIndex = -1;
    int secondCardIndex = -1;
    float turnBackSeconds = 1.0f;
    std::function<void()> onCleared;

    static constexpr const char* kClearedText = "You found them all!";

    // Bound to each card's button with that card's index. A click on the card already turned
    // as the first of the pair, or on no card, is ignored.
    void OnCardClick(int index);
    // Each position in turn is swapped with one drawn from the whole range, itself included.
    // Every card comes back face down, and no card is held (a pair waiting to turn back is let
    // go).
    void Restart();

private:
    std::size_t Count() const;
    void ShowPicture(int index, const std::string& image);
    bool Cleared() const;
    Routine IETurnBack();
};

}  // namespace zalvoria
