#include "scenes/operation_menu_scene.h"

#include "platform/services/language.h"
#include "scenes/kit/kit.h"
#include "scenes/screen_shell.h"
#include "scenes/set_catalogue.h"
#include "shell/home_manager.h"
#include "shell/stage/load_scene.h"

namespace zalvoria {

namespace {

using kit::Box;

// The star and the count centred as one: the count stands in the middle of the room beside the
// star, so a count of any length stays about under the title.
constexpr Box kSolved = kit::Across(270, {500, 80});
// One card per difficulty, one under the other.
constexpr kit::Grid kDifficultyCards{{40, 340}, {1000, 490}, {0, 30}};

// Inside a difficulty's card, from its centre: its name and total on top, its sets below.
constexpr Box kDifficultyName{{-230, -180}, {480, 80}};
constexpr Box kDifficultyTotal{{230, -180}, {480, 80}};
constexpr float kSetsTop = -110;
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

    for (int d = 0; d < 3; ++d) {
        const Difficulty difficulty = kDifficulties[d];
        GameObject& card = kit::MakeCard(w, &canvas, DifficultyTitle(difficulty),
                                         kDifficultyCards.Cell(0, d), kDifficultyLook);
        kit::MakeLabel(w, &card, "Name", kDifficultyName, DifficultyTitle(difficulty),
                       {kit::type::subtitle, kit::colour::ink, TextAlign::left});
        home.Label(difficulty, 0) =
            Ref<TextLabel>(kit::MakeLabel(w, &card, "Total", kDifficultyTotal, "",
                                          {kit::type::large, kit::colour::ink, TextAlign::right}));
        const int sets = PlayerprefManager::SetCount(difficulty);
        const float setWidth = (kSetsWidth - float(sets - 1) * kSetGap) / float(sets);
        const kit::Grid row =
            kit::Row({-kSetsWidth / 2, kSetsTop}, {setWidth, kSetHeight}, kSetGap);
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
}

}  // namespace zalvoria
