/*
 * Builds a level selection screen in code and gives tests short ways to read it. A Screen picks
 * the variant, Open registers Build as the "levels" scene and loads it, and the readers then look
 * up buttons, colours, log lines and the saved list. Build gives the store the same file name that
 * DataFile spells out, so a list written with WriteList before Open is the one the screen loads.
 */
#pragma once
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "levels/button_level_selection_click.h"
#include "levels/level_selection_manager.h"
#include "levels/level_selection_tab_controller.h"
#include "levels/level_selection_unlock.h"
#include "levels/playerpref_manager.h"
#include "levels/question_index.h"
#include "levels/set_text_child_number.h"
#include "platform/engine/engine.h"
#include "platform/engine/services.h"
#include "platform/headless/recording_audio_out.h"
#include "platform/services/debug_log.h"
#include "platform/services_test_support.h"
#include "platform/storage/int_list_file.h"
#include "shell/stage/load_scene.h"

namespace zalvoria::testing {

// A level selection screen as the tests author it: a scroll view over a container of numbered
// level buttons (child 1 a solved mark, child 2 a result marker), the tabs, and the behaviours.
struct Screen {
    // The defaults fit together: 4 tabs of 250 hold the 1000 buttons. A test that changes one of
    // the three sets the others to match, such as 10 buttons, 5 per tab and 2 tabs.
    int buttons = 1000;
    int perTab = 250;
    int tabs = 4;
    // When true, the buttons get no Button and no QuestionIndex component, and the click behaviour
    // carries the scene name itself.
    bool sprites = false;       // sprite buttons with ButtonLevelSelectionClick
    bool imageDisplay = false;  // child 1 is a picture, black until solved
    bool colours = true;        // states by colour, not by picture
    bool markers = false;       // result markers
    // When false, the "Buttons" object still exists but stays empty, and the behaviours'
    // references to it are left unset.
    bool container = true;      // a screen with no buttons at all when false
    bool scroll = true;
    std::vector<std::int32_t> authoredList{};
    bool easy = true;
    QuestionSet set = QuestionSet::set1;
};

// The first two are handed to the store as its state colours. Build paints each button with the
// third, so a button that no behaviour recolours reads as locked.
inline constexpr Color kSolvedColour = Color::Hex(0x3fc07f);
inline constexpr Color kNextColour = Color::Hex(0xffc83d);
inline constexpr Color kLockedColour = Color::Hex(0xd0d6e2);

// A fresh engine with services whose persistent folder is a temporary one, and the manual clock.
class LevelsTest : public ServicesTest {
protected:
    static constexpr const char* kFileName = "test-set";
    static constexpr const char* kIndexKey = "test-set Question Index";

    // This must stay kFileName with ".dat" added, or the tests would look at another file than the
    // store writes.
    std::filesystem::path DataFile() const { return installed.folder.path / "test-set.dat"; }
    // A failed ASSERT leaves only this helper, and the test that called it goes on. GoogleTest
    // also needs the void return for it.
    void WriteList(const std::vector<std::int32_t>& list) {
        std::string error;
        ASSERT_TRUE(WriteIntList(DataFile(), list, error)) << error;
    }
    // Reads the disk anew at each call, so it shows what was saved and not what a store holds in
    // memory.
    std::vector<std::int32_t> StoredList() const { return ReadIntList(DataFile()).values; }
    PreferenceStore& prefs() { return preferences(); }

    // Loads the screen as a scene of its own; the first frame has not run yet.
    void Open(const Screen& s) {
        // The screen is captured by copy because the scene keeps the builder after Open returns,
        // when a temporary passed as `s` is gone.
        engine.scenes().Register("levels", [s](World& w) { Build(w, s); });
        engine.scenes().Register("practice", [](World& w) { w.Create("Practice"); });
        // Cleared just before the load, so the log holds what the screen wrote while loading and
        // nothing earlier.
        debugLog().Clear();
        engine.scenes().LoadNow("levels");
    }

    // Found by path at each call, so it needs the "levels" scene to be loaded. A reference kept
    // from it must not be used once another scene has replaced this one.
    GameObject& Buttons() { return *engine.world().Find("Canvas/Scroll/Buttons"); }
    GameObject& ButtonAt(int i) { return Buttons().GetChild(i); }
    Color Colour(int i) { return ButtonAt(i).GetComponent<SpriteRenderer>()->color; }
    // Only for screens built with `sprites` false, since the other kind has no Button component to
    // ask.
    bool Pressable(int i) { return ButtonAt(i).GetComponent<Button>()->Clickable(); }
    // Gives child positions from 0 in rising order. Only a button's own active flag counts, so a
    // hidden parent does not empty the list.
    std::vector<int> Shown() {
        std::vector<int> shown;
        for (int i = 0; i < Buttons().childCount(); ++i) {
            if (ButtonAt(i).activeSelf()) {
                shown.push_back(i);
            }
        }
        return shown;
    }
    ScrollView& Scroll() {
        return *engine.world().Find("Canvas/Scroll")->GetComponent<ScrollView>();
    }
    bool LogHas(const std::string& line) const {
        for (const auto& l : debugLog().lines()) {
            if (l == line) {
                return true;
            }
        }
        return false;
    }
    int LogCountStartingWith(const std::string& start) const {
        int n = 0;
        for (const auto& l : debugLog().lines()) {
            // Searching backwards from position 0 can match only at the start of the line, and the
            // comparison adds 1 or 0.
            n += l.rfind(start, 0) == 0;
        }
        return n;
    }

    static void Build(World& w, const Screen& s) {
        GameObject& canvas = w.Create("Canvas");
        GameObject& scroll = w.Create("Scroll", &canvas);
        scroll.size = {1000, 1200};
        GameObject& buttons = w.Create("Buttons", &scroll);
        // The height is that of one tab, as all tabs share the same place: 250 buttons in rows of
        // five make 50 rows, or 6000 units inside a view of 1200.
        buttons.size = {1000, 120.0f * float(s.perTab / 5)};
        if (s.scroll) {
            scroll.AddComponent<ScrollView>().content = Ref<GameObject>(buttons);
        }
        for (int i = 0; s.container && i < s.buttons; ++i) {
            GameObject& b = w.Create("Level " + std::to_string(i + 1), &buttons);
            b.size = {180, 110};
            // The row starts again at each tab. With 250 per tab, button 257 is in column 2 and is
            // the eighth of its tab, in row 1, so it sits at (400, 120).
            b.localPosition = {float(i % 5) * 200, float((i % s.perTab) / 5) * 120};
            b.raycastTarget = true;
            b.AddComponent<SpriteRenderer>().color = kLockedColour;
            if (s.sprites) {
                b.AddComponent<VectorImage>();
                b.AddComponent<ButtonLevelSelectionClick>().levelName = "practice";
            } else {
                auto& button = b.AddComponent<Button>();
                // Starts locked, so a button that can be pressed shows that a behaviour opened it.
                button.interactable = false;
                b.AddComponent<QuestionIndex>();
            }
            // The order of creation fixes the child positions: the label is 0, the solved mark 1
            // and the marker 2. A new child belongs after these.
            w.Create("Label", &b).AddComponent<TextLabel>();
            GameObject& mark = w.Create("Solved", &b);
            mark.AddComponent<VectorImage>().image = "star";
            mark.SetActive(false);
            GameObject& marker = w.Create("Marker", &b);
            marker.AddComponent<VectorImage>().image = "tick";
            marker.SetActive(false);
        }
        GameObject& tabs = w.Create("Tabs", &canvas);
        GameObject& holder = w.Create("Level Selection");
        // Fields can be set after AddComponent because objects made during a scene build do not
        // wake until later.
        auto& counts = holder.AddComponent<PlayerprefManager>();
        counts.prefNameTotalSolveLevelSelectionEasy = "test Easy";
        counts.prefNameTotalSolveLevelSelectionIntermediate = "test Intermediate";
        counts.prefNameTotalSolveLevelSelectionHard = "test Hard";
        auto& manager = holder.AddComponent<LevelSelectionManager>();
        manager.gameplaySceneName = "practice";
        manager.isLevelSelectionEasy = s.easy;
        manager.questionSet = s.set;
        manager.groupCountPerTab = s.perTab;
        if (s.container) {
            manager.goParentLevelSelection = Ref<GameObject>(buttons);
        }
        GameObject& total = w.Create("Total", &canvas);
        manager.textCurrentSolve = Ref<TextLabel>(total.AddComponent<TextLabel>());
        auto& unlock = holder.AddComponent<LevelSelectionUnlock>();
        unlock.fileName = kFileName;
        unlock.playerPrefName = kIndexKey;
        unlock.levelUnlockData = s.authoredList;
        if (s.container) {
            unlock.goParentLevelSelection = Ref<GameObject>(buttons);
        }
        unlock.flagUsingSvgRenderer = s.sprites;
        unlock.flagUsingColor = s.colours;
        // Entry 0 is the solved state and entry 1 the next open one, in the colours and in the
        // pictures below alike.
        unlock.svgColor = {kSolvedColour, kNextColour};
        unlock.svgButton = {"level_solved", "level_next"};
        unlock.flagUsingImageAsDisplay = s.imageDisplay;
        unlock.checkSemakKeputusan = s.markers;
        unlock.playerPrefSemakKeputusan = " result";
        if (s.scroll) {
            unlock.scrollRectTab1 = Ref<ScrollView>(*scroll.GetComponent<ScrollView>());
        }
        // Each user-interface button records its question and opens the practice.
        for (auto& child : buttons.children()) {
            // Sprite buttons have no Button and are passed over here.
            if (auto* button = child->GetComponent<Button>()) {
                GameObject* b = child.get();
                // The pointer is copied because the loop variable is gone by the time of a tap,
                // while `unlock` refers to the component itself and not to a local.
                button->AddListener([&unlock, b] {
                    // The index is recorded before the load, so the practice scene finds it when
                    // it starts.
                    unlock.SetQuestionIndex(*b);
                    unlock.LoadLevelBasedOnLevelSelected(*b);
                });
            }
        }
        auto& tabController = holder.AddComponent<LevelSelectionTabController>();
        for (int t = 0; t < s.tabs; ++t) {
            tabController.goTabs.emplace_back(w.Create("Tab " + std::to_string(t + 1), &tabs));
        }
        auto& numbers = holder.AddComponent<SetTextChildNumber>();
        if (s.container) {
            numbers.goParentLevelSelection = Ref<GameObject>(buttons);
        }
        holder.AddComponent<LoadScene>();
    }
};

}  // namespace zalvoria::testing
