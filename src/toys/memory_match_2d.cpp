/*
 * Runs the pairs game as a small state held in firstCardIndex and secondCardIndex, where -1 means
 * no card is held. A click fills the first, then the second; the two values are then compared, and
 * the cards are either hidden or turned back by a coroutine. Whatever ends a pair must set both
 * indices back to -1, or the table would take no more clicks.
 */
#include "toys/memory_match_2d.h"

#include <algorithm>
#include <utility>

#include "platform/core/game_object.h"
#include "platform/engine/services.h"
#include "platform/ui/widgets.h"

namespace zalvoria {

std::size_t MemoryMatch2D::Count() const {
    // With 12 cards but 10 values, only indices 0 to 9 are in play, so no list is read past its
    // end.
    return std::min({cards.size(), cardImages.size(), cardValues.size(), cardButtons.size()});
}

void MemoryMatch2D::ShowPicture(int index, const std::string& image) {
    if (const auto& button = cardButtons[std::size_t(index)]) {
        button->image = image;
    }
}

void MemoryMatch2D::OnCardClick(int index) {
    if (index < 0 || std::size_t(index) >= Count() || index == firstCardIndex) {
        return;
    }
    if (firstCardIndex == -1) {
        firstCardIndex = index;
        ShowPicture(index, cardImages[std::size_t(index)]);
        return;
    }
    if (secondCardIndex != -1) {
        return;
    }
    secondCardIndex = index;
    ShowPicture(index, cardImages[std::size_t(index)]);
    const bool match = cardValues[std::size_t(firstCardIndex)] == cardValues[std::size_t(index)];
    if (matchText) {
        matchText->text = match ? "Match!" : "No Match!";
    }
    if (!match) {
        // Both stay held, so taps wait, until the pair has turned back.
        if (StartCoroutine(IETurnBack()) == 0) {
            // A result of 0 is taken to mean that no coroutine will turn the pair back, so it is
            // done here at once.
            ShowPicture(firstCardIndex, cardBackImage);
            ShowPicture(secondCardIndex, cardBackImage);
            firstCardIndex = -1;
            secondCardIndex = -1;
        }
        return;
    }
    for (const int i : {firstCardIndex, secondCardIndex}) {
        if (const auto& card = cards[std::size_t(i)]) {
            card->SetActive(false);
        }
    }
    // Let go before onCleared runs, so a handler that calls Restart finds no pair held.
    firstCardIndex = -1;
    secondCardIndex = -1;
    if (Cleared()) {
        if (matchText) {
            matchText->text = kClearedText;
        }
        if (onCleared) {
            onCleared();
        }
    }
}

Routine MemoryMatch2D::IETurnBack() {
    co_await WaitForSeconds{turnBackSeconds};
    for (const int i : {firstCardIndex, secondCardIndex}) {
        ShowPicture(i, cardBackImage);
    }
    firstCardIndex = -1;
    secondCardIndex = -1;
}

bool MemoryMatch2D::Cleared() const {
    // An empty table does not count as cleared; a null card counts as gone.
    const std::size_t n = Count();
    return n > 0 &&
           std::none_of(cards.begin(), cards.begin() + std::ptrdiff_t(n),
                        [](const Ref<GameObject>& card) { return card && card->activeSelf(); });
}

void MemoryMatch2D::Restart() {
    // Must come first: a turn-back left waiting would wake with both indices at -1 and use them to
    // index cardButtons.
    StopAllCoroutines();
    const std::size_t n = Count();
    for (std::size_t i = 0; i < n; ++i) {
        const auto j = std::size_t(random().Range(0, int(n)));
        // Only values and pictures move; cards and buttons keep their places, so each button's
        // bound index stays right.
        std::swap(cardValues[i], cardValues[j]);
        std::swap(cardImages[i], cardImages[j]);
    }
    for (std::size_t i = 0; i < n; ++i) {
        if (cards[i]) {
            cards[i]->SetActive(true);
        }
        ShowPicture(int(i), cardBackImage);
    }
    firstCardIndex = -1;
    secondCardIndex = -1;
}

}  // namespace zalvoria
