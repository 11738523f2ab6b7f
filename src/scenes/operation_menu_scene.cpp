#include "scenes/operation_menu_scene.h"

#include "platform/services/grouped_number.h"
#include "platform/services/language.h"
#include "scenes/kit/kit.h"
#include "scenes/screen_shell.h"
#include "scenes/set_catalogue.h"
#include "shell/class_lessons.h"
#include "shell/class_membership.h"
#include "shell/home_manager.h"
#include "shell/stage/load_scene.h"

namespace zalvoria {

namespace {

using kit::Box;

// The star and the count centred as one: the count stands in the middle of the room beside the
// star, so a count of any length stays about under the title.
constexpr Box kSolved = kit::Across(270, {500, 80});
// One card per difficulty, one under the other. A game in a class has them a little shorter,
// with its class lessons' button under them.
constexpr kit::Grid kDifficultyCards{{40, 340}, {1000, 490}, {0, 30}};
constexpr kit::Grid kClassDifficultyCards{{40, 340}, {1000, 460}, {0, 20}};
constexpr Box kClassLessons = kit::Across(1825, {1000, 110});

// Inside a difficulty's card, from its top: its name and total, its sets below.
constexpr float kDifficultyNameRow = 65;
constexpr float kDifficultyNameX = 230;
constexpr Vec2 kDifficultyNameSize{480, 80};
constexpr float kSetsBelowTop = 135;
constexpr float kSetHeight = 300;
constexpr float kSetGap = 24;
constexpr float kSetsWidth = 940;
// Inside a set's button: its name, its title under it, then its count.
constexpr float kSetNameRow = -95;
constexpr float kSetTitleRow = -5;
constexpr float kSetTitleHeight = 96;
constexpr float kSetCountRow = 95;

constexpr kit::KeyLook kSetLook{
    {kit::colour::card, kit::colour::keyEdge, kit::kEdge, kit::radius::card},
    kit::colour::ink,
    kit::type::subtitle};
constexpr kit::CardLook kDifficultyLook = kit::look::board;

// The way to the operation's class lessons, shown while the class has some: its caption counts
// them, and a fetch started here brings it up to date.
void AddClassLessonsButton(World& w, GameObject& canvas, GameObject& shell, Operators op) {
    const std::string lessons = ClassLessonsSceneName(op);
    Button& button = kit::MakeButton(w, &canvas, "Class Lessons", kClassLessons, "", kSetLook,
                                     [lessons] { LeaveScreen(lessons); });
    GameObject& shown = button.gameObject();
    TextLabel& caption = *shown.Find("Label")->GetComponent<TextLabel>();
    auto show = [&shown, &caption, op] {
        const std::size_t count = KeptClassLessons(op).size();
        caption.text = Fill(T("Class lessons: {count}"), {{"count", FormatCount(count)}});
        shown.SetActive(count > 0);
    };
    show();
    shell.AddComponent<ClassLessonsRefresh>().onKept = show;
}

}  // namespace

void BuildOperationMenuScene(World& w, Operators op) {
    GameObject& canvas = kit::MakeCanvas(w);
    GameObject& shell = MakeScreenShell(w, canvas);
    auto& home = shell.AddComponent<HomeManager>();
    home.playerprefManager = Ref<PlayerprefManager>(AddSolvedCounts(shell, op));

    kit::MakeHeader(w, canvas, OperationTitle(op), [] { LeaveScreen(kHomeSceneName); });
    home.textAllTotalSolve = Ref<TextLabel>(
        kit::MakeCounter(w, &canvas, "Solved", kSolved, "star", "",
                         {kit::type::subtitle, kit::colour::ink, TextAlign::center}));

    const bool inClass = !ClassMembership::ClassName().empty();
    const kit::Grid& cards = inClass ? kClassDifficultyCards : kDifficultyCards;
    const float top = -cards.cell.y / 2;
    const float setsTop = top + kSetsBelowTop;
    for (int d = 0; d < 3; ++d) {
        const Difficulty difficulty = kDifficulties[d];
        GameObject& card = kit::MakeCard(w, &canvas, DifficultyTitle(difficulty), cards.Cell(0, d),
                                         kDifficultyLook);
        // The difficulty's name where reading starts, its total at the other end.
        const Box name{{-kDifficultyNameX, top + kDifficultyNameRow}, kDifficultyNameSize};
        const Box total{{kDifficultyNameX, top + kDifficultyNameRow}, kDifficultyNameSize};
        kit::MakeLabel(
            w, &card, "Name", kit::OnReadingSide(name), DifficultyTitle(difficulty),
            {kit::type::subtitle, kit::colour::ink, kit::OnReadingSide(TextAlign::left)});
        home.Label(difficulty, 0) = Ref<TextLabel>(kit::MakeLabel(
            w, &card, "Total", kit::OnReadingSide(total), "",
            {kit::type::large, kit::colour::ink, kit::OnReadingSide(TextAlign::right)}));
        const int sets = PlayerprefManager::SetCount(difficulty);
        const float setWidth = (kSetsWidth - float(sets - 1) * kSetGap) / float(sets);
        const kit::Grid row = kit::Row({-kSetsWidth / 2, setsTop}, {setWidth, kSetHeight}, kSetGap);
        for (int s = 1; s <= sets; ++s) {
            const std::string scene = LevelSelectionSceneName(op, difficulty, s);
            Button& set = kit::MakeButton(w, &card, "Set " + std::to_string(s), row.Cell(s - 1, 0),
                                          Fill(T("Set {n}"), {{"n", std::to_string(s)}}), kSetLook,
                                          [scene] { LeaveScreen(scene); });
            GameObject& button = set.gameObject();
            button.Find("Label")->localPosition.y = kSetNameRow;
            kit::FitInArea(kit::MakeLabel(w, &button, "Title",
                                          {{0, kSetTitleRow}, {setWidth - 24, kSetTitleHeight}},
                                          ShippedSetTitle(op, difficulty, s),
                                          {kit::type::small, kit::colour::softInk}),
                           kit::type::smallest);
            home.Label(difficulty, s) = Ref<TextLabel>(
                kit::MakeLabel(w, &button, "Solved", {{0, kSetCountRow}, {setWidth, 60}}, "",
                               {kit::type::body, kit::colour::ink}));
        }
    }
    if (inClass) {
        AddClassLessonsButton(w, canvas, shell, op);
    }
}

}  // namespace zalvoria
