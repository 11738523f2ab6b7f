// The level selection screen's part of the unlock store: the looks of the level buttons when
// the store loads, and bringing the next open question into view.
#include <exception>
#include <functional>

#include "levels/button_level_selection_click.h"
#include "levels/level_selection_tab_controller.h"
#include "levels/level_selection_unlock.h"
#include "platform/core/game_object.h"
#include "platform/core/guarded_step.h"
#include "platform/core/world.h"
#include "platform/engine/services.h"
#include "platform/services/debug_log.h"
#include "platform/services/number_text.h"

namespace zalvoria {

namespace {

constexpr Color kBlack{0, 0, 0, 1};
constexpr Color kWhite{1, 1, 1, 1};
constexpr Color kMarkerNone{0.5f, 0.5f, 0.5f, 1};
constexpr Color kMarkerNo{1, 0.92156863f, 0.015686275f, 1};
constexpr Color kMarkerOther{0, 1, 0, 1};

// A step of the pass that may fail on a button authored without some part: the failure is
// written as "catch System.Exception <why>" and the pass goes on.
void Guarded(const std::function<void()>& step) {
    try {
        step();
    } catch (...) {
        Log("catch System.Exception " + FailureReason(std::current_exception()));
    }
}

ButtonLevelSelectionClick& ClickOf(GameObject& button) {
    auto* click = button.GetComponent<ButtonLevelSelectionClick>();
    if (click == nullptr) {
        throw MissingReference(button.name + " has no ButtonLevelSelectionClick");
    }
    return *click;
}

VectorImage& PictureOf(GameObject& button, int child) {
    auto* picture = button.GetChild(child).GetComponent<VectorImage>();
    if (picture == nullptr) {
        throw MissingReference(button.name + " has no picture on child " + std::to_string(child));
    }
    return *picture;
}

// An open button's lock sign (a child named "Lock", when it has one) goes.
void HideLock(GameObject& button) {
    if (GameObject* lock = button.Find("Lock")) {
        lock->SetActive(false);
    }
}

}  // namespace

void LevelSelectionUnlock::PrepareButtons() {
    if (!goParentLevelSelection || !flagUsingImageAsDisplay) {
        return;
    }
    for (auto& button : goParentLevelSelection->children()) {
        Guarded([&] { PictureOf(*button, 1).color = kBlack; });
    }
}

// Gives a button the solved look (0) or the next-open look (1): its colour or its picture, on
// the sprite of a level map or the vector image of a user-interface button. A button drawn as a
// plain shape takes the colour on its shape.
void LevelSelectionUnlock::OpenButton(GameObject& button, std::size_t look) {
    if (flagUsingColor) {
        if (look >= svgColor.size()) {
            return;
        }
        if (auto* image = button.GetComponent<VectorImage>(); image && !flagUsingSvgRenderer) {
            image->color = svgColor[look];
        } else if (auto* sprite = button.GetComponent<SpriteRenderer>()) {
            sprite->color = svgColor[look];
        }
        return;
    }
    if (look >= svgButton.size()) {
        return;
    }
    if (auto* image = button.GetComponent<VectorImage>()) {
        image->image = svgButton[look];
    }
}

void LevelSelectionUnlock::ShowResultMarker(GameObject& button, std::int32_t index) {
    Guarded([&] {
        const std::string result =
            preferences().GetString(fileName + FormatInt(index) + playerPrefSemakKeputusan);
        GameObject& marker = button.GetChild(2);
        marker.SetActive(true);
        VectorImage& picture = PictureOf(button, 2);
        picture.color = result.empty() ? kMarkerNone : result == "no" ? kMarkerNo : kMarkerOther;
    });
}

void LevelSelectionUnlock::ButtonPass(bool fileRead) {
    if (!goParentLevelSelection) {
        return;
    }
    GameObject& parent = *goParentLevelSelection;
    const int count = parent.childCount();
    std::int32_t next = 0;
    if (fileRead) {
        for (const std::int32_t i : levelUnlockData) {
            if (i < 0 || i >= count) {
                Log("solved question " + FormatInt(i) + " has no level button; skipped");
                continue;
            }
            GameObject& button = parent.GetChild(i);
            button.SetActive(true);
            if (flagUsingSvgRenderer) {
                OpenButton(button, 0);
                Guarded([&] { ClickOf(button).clickable = true; });
                Guarded([&] { button.GetChild(1).SetActive(true); });
                Guarded([&] { parent.GetChild(i + 1).GetChild(1).SetActive(true); });
                if (flagUsingImageAsDisplay) {
                    Guarded([&] { PictureOf(button, 1).color = kWhite; });
                }
            } else {
                auto* ui = button.GetComponent<Button>();
                if (ui != nullptr) {
                    ui->interactable = true;
                    ui->enabled = true;
                }
                HideLock(button);
                OpenButton(button, 0);
                // A user-interface button is pressed as a button; the sprite click, when the
                // button also has one, opens with it.
                if (auto* click = button.GetComponent<ButtonLevelSelectionClick>()) {
                    click->clickable = true;
                }
                Guarded([&] { button.GetChild(1).SetActive(true); });
            }
            if (checkSemakKeputusan) {
                ShowResultMarker(button, i);
            }
            next = i + 1;
        }
    }

    if (next < count) {
        GameObject& button = parent.GetChild(next);
        if (flagUsingSvgRenderer) {
            OpenButton(button, 1);
            Guarded([&] { ClickOf(button).clickable = true; });
            StartCoroutine(MoveCameraToUncompleteLevel(next));
        } else {
            if (auto* ui = button.GetComponent<Button>()) {
                ui->interactable = true;
                ui->enabled = true;
            }
            HideLock(button);
            OpenButton(button, 1);
            if (auto* click = button.GetComponent<ButtonLevelSelectionClick>()) {
                click->clickable = true;
            }
        }
    }
    StartCoroutine(MoveScrollRectToUncompleteLevel(next));
}

Routine LevelSelectionUnlock::MoveCameraToUncompleteLevel(int childIndex) {
    // After the start steps of the scene's objects.
    co_await WaitForSeconds{0};
    GameObject* target = gameObject().world().Find("PC2DPanTarget");
    if (target == nullptr || !goParentLevelSelection ||
        childIndex >= goParentLevelSelection->childCount()) {
        co_return;
    }
    // The camera follows the target; only its height moves to the button.
    const Vec2 button = goParentLevelSelection->GetChild(childIndex).position();
    target->SetPosition({target->position().x, button.y});
}

Routine LevelSelectionUnlock::MoveScrollRectToUncompleteLevel(int childIndex) {
    // After the start steps, so the tab chosen here comes after the tab controller's own.
    co_await WaitForSeconds{0};
    if (!scrollRectTab1) {
        co_return;
    }
    Log("enter MoveScrollRectToUncompleteLevel");
    scrollRectTab1->SetNormalizedPosition(1.0f);
    if (childIndex >= kTabCount * kButtonsPerTab) {
        co_return;
    }
    const int tab = childIndex / kButtonsPerTab;
    const float position = 1.0f - float(childIndex - kButtonsPerTab * tab) / float(kButtonsPerTab);
    Log("pos " + std::to_string(tab + 1) + " = " + FormatShortest(position));
    LevelSelectionTabController::Instance().ShowTab(tab);
    if (childIndex >= kButtonsPerTab * tab + 51) {
        scrollRectTab1->SetNormalizedPosition(position);
    }
}

}  // namespace zalvoria
