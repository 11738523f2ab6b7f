#include "scenes/level_selection_scene.h"

#include <algorithm>

#include "levels/level_selection_tab_controller.h"
#include "levels/level_selection_unlock.h"
#include "levels/locked_level_note.h"
#include "levels/question_index.h"
#include "levels/scroll_culling.h"
#include "levels/set_text_child_number.h"
#include "platform/services/language.h"
#include "scenes/kit/kit.h"
#include "scenes/screen_shell.h"
#include "shell/stage/load_scene.h"

namespace zalvoria {

namespace {

using kit::Box;

constexpr int kPerTab = LevelSelectionUnlock::kButtonsPerTab;
constexpr int kTabs = LevelSelectionUnlock::kTabCount;
static_assert(kPerTab * kTabs == kLevelButtons);

constexpr Box kSubtitle = kit::Across(225, {900, 60});
constexpr Box kTotal = kit::Across(290, {900, 60});
constexpr kit::Grid kTabRow{{40, 340}, {235, 110}, {20, 0}};
// Eleven rows show at once, so the first 51 buttons of a tab are all seen from its top.
constexpr Box kView = kit::Across(1170, {1000, 1420});

// The buttons of a tab, five across; each tab's buttons take the same places.
constexpr int kColumns = 5;
constexpr Vec2 kCell{170, 110};
constexpr Vec2 kGap{30, 16};
constexpr int kRows = (kPerTab + kColumns - 1) / kColumns;
// The scroll to the next open question k puts the view 1 - k/250 of the way down: with one spare
// row under the last, every button it scrolls to lies wholly in view.
constexpr float kContentHeight = float(kRows + 1) * kCell.y + float(kRows + 2) * kGap.y;
constexpr kit::Grid kButtons =
    kit::CentredGrid({{0, -kContentHeight / 2 + kGap.y}, {kView.size.x, 0}}, kColumns, kCell, kGap);
// A button's solved star sits on its top-right corner and its result marker on the bottom-left
// one, each partly over the button's edge (into the gap, never as far as the next button), so
// the number's band across the middle stays clear: at the largest text size a number of four
// digits fills the button's width, and its digits reach to within a third of its height of the
// top and the bottom.
constexpr Box kSolvedStar{{kCell.x / 2 - 10, -kCell.y / 2 + 6}, {36, 36}};
constexpr Box kMarker{{-kCell.x / 2 + 10, kCell.y / 2 - 6}, {30, 30}};
static_assert(kSolvedStar.at.y - kSolvedStar.size.y / 2 > -kCell.y / 2 - kGap.y);
static_assert(kMarker.at.y + kMarker.size.y / 2 < kCell.y / 2 + kGap.y);
// A locked button shows a small lock where a solved one has its star; a tap on it brings up a
// note over the bottom of the list.
constexpr Box kLock = kSolvedStar;
constexpr Box kLockedNote = kit::Across(1760, {760, 120});
constexpr kit::CardLook kNoteLook{kit::colour::note, kit::colour::eraseEdge, kit::kEdge,
                                  kit::radius::card};
constexpr kit::KeyLook kTabLook{kit::look::tab.card, kit::look::tab.text, kit::type::small};

// Locked buttons are the plain card, greyed while they cannot be pressed.
constexpr kit::KeyLook kLevelLook{{kit::colour::card, kit::colour::keyEdge, 4, kit::radius::key},
                                  kit::colour::ink,
                                  kit::type::large};
constexpr Color kSolvedColour = kit::colour::grass;
constexpr Color kNextColour = kit::colour::sun;

std::string TabCaption(int tab, int buttons) {
    return std::to_string(tab * kPerTab + 1) + "\u2013" +
           std::to_string(std::min((tab + 1) * kPerTab, buttons));
}

}  // namespace

void BuildLevelSelectionScene(World& w, const SetRecord& record) {
    GameObject& canvas = kit::MakeCanvas(w);
    MakeScreenShell(w, canvas);

    const std::string menu = record.backSceneName.empty() ? OperationMenuSceneName(record.operators)
                                                          : record.backSceneName;
    // A class's lesson is headed by its own title, which is the teacher's, not translated.
    kit::FitInArea(kit::MakeHeader(w, canvas,
                                   record.heading.empty()
                                       ? Fill(T("Set {n}"), {{"n", std::to_string(record.set)}})
                                       : record.heading,
                                   [menu] { LeaveScreen(menu); })
                       .title,
                   kit::type::subtitle);
    const std::string difficulty =
        record.difficulty ? DifficultyFolderName(*record.difficulty) : "";
    // The set's own title first, under its number: what is inside ("Sums to 100").
    const std::string operation = T(OperationTitle(record.operators));
    const std::string kind = difficulty.empty()
                                 ? operation
                                 : Fill(T("{operation}, {difficulty}"),
                                        {{"operation", operation}, {"difficulty", T(difficulty)}});
    kit::FitInArea(kit::MakeLabel(
        w, &canvas, "Subtitle", kSubtitle,
        record.title.empty()
            ? kind
            : Fill(T("{title} \u2013 {kind}"), {{"title", T(record.title)}, {"kind", kind}}),
        {kit::type::body, kit::colour::ink}));
    TextLabel& total =
        kit::MakeLabel(w, &canvas, "Total", kTotal, "", {kit::type::body, kit::colour::ink});

    // The scroll view over one container of every button, child i for question i.
    GameObject& view = kit::Place(w, &canvas, "Levels", kView);
    view.raycastTarget = true;
    GameObject& buttons =
        kit::Place(w, &view, "Buttons", kit::kOrigin, {kView.size.x, kContentHeight});
    auto& scroll = view.AddComponent<ScrollView>();
    scroll.content = Ref<GameObject>(buttons);
    view.AddComponent<ScrollCulling>();

    // The set's records come before the buttons' bindings, which reach its unlock store.
    GameObject& holder = w.Create("Level Selection");
    LevelSelectionManager& manager = AddSetRecord(holder, record);
    auto& unlock = *holder.GetComponent<LevelSelectionUnlock>();
    manager.goParentLevelSelection = Ref<GameObject>(buttons);
    manager.groupCountPerTab = kPerTab;
    manager.textCurrentSolve = Ref<TextLabel>(total);
    unlock.goParentLevelSelection = Ref<GameObject>(buttons);
    unlock.flagUsingColor = true;
    unlock.svgColor = {kSolvedColour, kNextColour};
    unlock.scrollRectTab1 = Ref<ScrollView>(scroll);
    holder.AddComponent<SetTextChildNumber>().goParentLevelSelection = Ref<GameObject>(buttons);
    auto& lockedNote = holder.AddComponent<LockedLevelNote>();

    const int count = record.buttons > 0 ? std::min(record.buttons, kLevelButtons) : kLevelButtons;
    for (int i = 0; i < count; ++i) {
        const int inTab = i % kPerTab;
        const Box cell = kButtons.Cell(inTab % kColumns, inTab / kColumns);
        Button& button = kit::MakeButton(w, &buttons, "Level " + std::to_string(i + 1), cell, "",
                                         kLevelLook, {});
        GameObject& b = button.gameObject();
        button.AddListener([&unlock, &b] {
            unlock.SetQuestionIndex(b);
            unlock.LoadLevelBasedOnLevelSelected(b);
        });
        // Locked until the unlock store opens it; a tap meanwhile says what opens it.
        button.interactable = false;
        b.AddComponent<LockedLevelTap>().note = lockedNote;
        b.AddComponent<QuestionIndex>();
        kit::MakePicture(w, &b, "Solved", kSolvedStar, "star").gameObject().SetActive(false);
        kit::MakePicture(w, &b, "Marker", kMarker, "tick").gameObject().SetActive(false);
        kit::MakePicture(w, &b, "Lock", kLock, "lock");
    }

    GameObject& note = kit::MakeCard(w, &canvas, "Locked Note", kLockedNote, kNoteLook);
    lockedNote.note = note;
    lockedNote.line = kit::MakeLabel(w, &note, "Line", {{0, 0}, kLockedNote.size}, "",
                                     {kit::type::body, kit::colour::ink});
    note.SetActive(false);

    auto& tabs = holder.AddComponent<LevelSelectionTabController>();
    GameObject& tabRow = kit::Place(w, &canvas, "Tabs", kit::kOrigin);
    // A short lesson has the tabs its buttons fill, and none when they fill one.
    const int tabCount = count > kPerTab ? (count + kPerTab - 1) / kPerTab : 0;
    for (int t = 0; t < tabCount; ++t) {
        Button& tab = kit::MakeTab(
            w, &tabRow, "Tab " + std::to_string(t + 1), kTabRow.Cell(t, 0), TabCaption(t, count),
            [t, &scroll] {
                LevelSelectionTabController::Instance().ShowTab(t);
                scroll.SetNormalizedPosition(1.0f);
            },
            kTabLook);
        tabs.goTabs.emplace_back(tab.gameObject());
    }
}

}  // namespace zalvoria
