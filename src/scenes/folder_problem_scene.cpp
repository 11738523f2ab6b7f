/*
 * Puts one card on a fresh canvas, with a heading, a sentence built around the caller's reason,
 * and Quit as its single button.
 */
#include "scenes/folder_problem_scene.h"

#include "platform/engine/engine.h"
#include "platform/services/language.h"
#include "scenes/kit/kit.h"

namespace zalvoria {

namespace {

using kit::Box;

constexpr Box kCard = kit::Across(960, {960, 1100});
// Places inside the card count from its centre: it reaches 550 down, and Quit, 420 plus half of
// 140, ends at 490.
constexpr Box kHeading{{0, -420}, {860, 100}};
constexpr Box kText{{0, -40}, {860, 600}};
constexpr Box kQuit{{0, 420}, {420, 140}};

}  // namespace

void BuildFolderProblemScene(World& world, const std::string& reason) {
    GameObject& canvas = kit::MakeCanvas(world);
    GameObject& card = kit::MakeCard(world, &canvas, "Folder Problem", kCard, kit::look::board);
    kit::MakeLabel(world, &card, "Heading", kHeading, "Cannot start",
                   {kit::type::heading, kit::colour::ink});
    // T gets the sentence with {reason} still in it, so a translation must keep that placeholder.
    kit::MakeLabel(world, &card, "Text", kText,
                   Fill(T("It cannot use the folder where it keeps progress: {reason}. Ask a "
                          "grown-up to start it with --data-dir and a folder of their own."),
                        {{"reason", T(reason)}}),
                   {kit::type::body, kit::colour::ink});
    kit::MakeButton(world, &card, "Quit", kQuit, "Quit", kit::look::goButton,
                    [] { engine().Quit(); }, {"Return"});
}

}  // namespace zalvoria
