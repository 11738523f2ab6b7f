/*
 * Lays out what follows a competition run: the end panel with score, gems and place, the panel for
 * buying a new name, and the one that asks for a name after a high score. The labels, name fields
 * and two name panels are handed to Score, and the end panel to the gameplay controller, so those
 * two fill and steer what is only built here. Button presses go back the same way, as calls on
 * Score, the controller or the scene loader. The leaderboard object is made last and tied to the
 * place label of the end panel.
 */
#include "scenes/competition_end_parts.h"

#include "competition/gameplay_competition_controller.h"
#include "competition/score.h"
#include "leaderboard/playfab_manager.h"
#include "platform/core/tween.h"
#include "platform/core/world.h"
#include "platform/engine/engine.h"
#include "platform/engine/services.h"
#include "scenes/kit/kit.h"
#include "scenes/name_panels.h"
#include "shell/stage/load_scene.h"

namespace zalvoria {

namespace {

using kit::Box;

// The panels over the play card cover its top, where the wave's banner stands.
constexpr Box kPanelOverPlay = kit::Across(740, {980, 900});

// ---- The panels' pieces, in the panels' units.
constexpr Box kPanelHeading{{0, -330}, {900, 100}};
// The heading and picture boxes are used by all three panels, so moving one here moves it in each
// of them.
constexpr Box kPanelPicture{{0, -215}, {130, 130}};
constexpr Box kRunScore{{0, -100}, {900, 90}};
// What the run won, each under its words: the gems on the left, the player's place on the right.
constexpr Box kRunGemsCaption{{-220, -20}, {420, 50}};
constexpr Box kRunGems{{-220, 40}, {240, 70}};
constexpr Box kRunRankCaption{{220, -20}, {420, 50}};
constexpr Box kRunRank{{220, 40}, {420, 70}};
constexpr Box kPlayAgain{{0, 170}, {600, 140}};
// Home spans -435 to -15 and the new name button 15 to 435, so the pair sits evenly about the
// middle with 30 units between.
constexpr Box kHome{{-225, 340}, {420, 120}};
constexpr Box kChangeName{{225, 340}, {420, 120}};
// Runs from -142 to -42, between the picture's end at -150 and the prompt's start at -35. On the
// high score panel kRunScore fills this place, so there the prompt's label carries the message.
constexpr Box kNameMessage{{0, -92}, {900, 100}};  // two lines at most
constexpr Box kNamePrompt{{0, -5}, {900, 60}};
constexpr Box kNameField{{0, 100}, {800, 120}};
// The count has a narrow strip to itself, 170 to 210: the field ends at 160 and the OK button
// starts at 220.
constexpr Box kNameCount{{330, 190}, {160, 40}};
constexpr Box kNameOk{{0, 290}, {560, 140}};
constexpr Box kNameCancel{{-220, 290}, {380, 120}};
constexpr Box kNameChange{{220, 290}, {380, 120}};

constexpr kit::CardLook kPrizeLook{kit::colour::card, kit::colour::sun, kit::kPanelEdge,
                                   kit::radius::board};
constexpr kit::CardLook kFieldLook{kit::colour::card, kit::colour::digitKey, kit::kEdge,
                                   kit::radius::key};
// The end panel's two quiet ways on, side by side: a caption that leaves room at the edges.
constexpr kit::KeyLook kEndButton{kCompetitionQuietButton.card, kCompetitionQuietButton.text,
                                  kit::type::legible};

// Makes the same field for both name panels, with the same length limit. The count is added to the
// panel, not the field, because kNameCount is in the panel's units. The caller must hand the
// returned field to Score, which has a separate place for each panel's field.
InputField& MakeNameField(World& w, GameObject& panel) {
    GameObject& field = kit::MakeCard(w, &panel, "Name", kNameField, kFieldLook);
    field.raycastTarget = true;
    auto& input = field.AddComponent<InputField>();
    input.placeholder = "Your name";
    input.characterLimit = kLongestName;
    input.fontSize = kit::type::subtitle;
    input.color = kit::colour::ink;
    input.placeholderColor = kit::colour::softInk;
    AddNameCount(w, panel, input, kNameCount);
    return input;
}

}  // namespace

void AddCompetitionEndPanels(World& w, GameObject& canvas, GameplayCompetitionController& c,
                             Score& score) {
    // The handlers hold `c` and `score` by reference, so both must live as long as these buttons
    // can be pressed.
    const auto goHome = [&c] { c.LoadLevelSelection(); };

    GameObject& end =
        kit::MakePanel(w, &canvas, "Panel Complete", kPanelOverPlay, kCompetitionPanelLook);
    score.textGameOverHeading = Ref<TextLabel>(
        kit::FitInArea(kit::MakeLabel(w, &end, "Heading", kPanelHeading, Score::kScoredHeading,
                                      {kit::type::heading, kit::colour::ink}),
                       kit::type::large));
    kit::MakePicture(w, &end, "Trophy", kPanelPicture, "trophy");
    GameObject& runScore = kit::Place(w, &end, "Run Score", kRunScore);
    score.textScoreGameOver =
        Ref<TextLabel>(kit::MakeLabel(w, &runScore, "Value", {{0, 0}, kRunScore.size}, "0",
                                      {kit::type::heading, kit::colour::answer}));
    kit::MakeLabel(w, &end, "Gems Won Caption", kRunGemsCaption, "Gems won",
                   {kit::type::small, kit::colour::softInk});
    score.textScoreCoinReceive = Ref<TextLabel>(
        kit::MakeCounter(w, &end, "Gems Won", kRunGems, "gem", "0", kCompetitionCount));
    kit::MakeLabel(w, &end, "Rank Caption", kRunRankCaption, "Your place",
                   {kit::type::small, kit::colour::softInk});
    // The place shows a dash, not a 0, until a rank is written. The label is kept in `rank`
    // because the leaderboard it is tied to is made only at the end of this function.
    GameObject& place = kit::Place(w, &end, "Rank", kRunRank);
    TextLabel& rank = kit::MakeLabel(w, &place, "Value", {{0, 0}, kRunRank.size}, "-",
                                     {kCompetitionCount.size, kit::colour::ink});
    kit::MakeButton(w, &end, "Play Again", kPlayAgain, "Play again", kit::look::goButton,
                    [] { LoadScene::Instance().RestartLevel(); }, {"Return"});
    kit::MakeButton(w, &end, "Home", kHome, "Home", kEndButton, goHome);
    c.panelComplete = Ref<GameObject>(end);

    GameObject& change =
        kit::MakePanel(w, &canvas, "Panel Change Name", kPanelOverPlay, kCompetitionPanelLook);
    kit::MakeModal(w, change);
    // This button belongs to the end panel but is made here, because its handler needs the change
    // panel to exist. On a press Score is told first, then the panel is shown, and its \"move in\"
    // tween is restarted so that it plays at every opening.
    kit::MakeButton(w, &end, "Change Name", kChangeName, "New name", kEndButton, [&score, &change] {
        score.SetCurrentChangeUsername();
        change.SetActive(true);
        engine().tweens().Restart(change, "move in");
    });
    kit::MakeLabel(w, &change, "Heading", kPanelHeading, "A new name",
                   {kit::type::heading, kit::colour::ink});
    kit::MakePicture(w, &change, "Gem", kPanelPicture, "gem");
    kit::MakeLabel(w, &change, "Prompt", kNamePrompt, "It costs 1 gem",
                   {kit::type::body, kit::colour::softInk});
    score.textChangeUsernameMessage = Ref<TextLabel>(kit::MakeLabel(
        w, &change, "Message", kNameMessage, "", {kit::type::small, kit::colour::sign}));
    score.goInputFieldNewUsername = Ref<InputField>(MakeNameField(w, change));
    // Cancel only hides the panel: Score is not called, so no name change is asked for.
    kit::MakeButton(w, &change, "Cancel", kNameCancel, "Cancel", kCompetitionQuietButton,
                    [&change] { change.SetActive(false); });
    // Return confirms the panel on top, not the keypad or the end-of-run panel under it.
    kit::MakeButton(w, &change, "Change", kNameChange, "Change", kit::look::goButton,
                    [&score] { score.ChangeUsername(); }, {"Return"});
    score.panelChangeUsername = Ref<GameObject>(change);

    GameObject& best =
        kit::MakePanel(w, &canvas, "Panel New High Score", kPanelOverPlay, kPrizeLook);
    kit::MakeModal(w, best);
    kit::MakeLabel(w, &best, "Heading", kPanelHeading, "New high score!",
                   {kit::type::heading, kit::colour::answer});
    kit::MakePicture(w, &best, "Trophy", kPanelPicture, "trophy");
    score.textNewHighScore = Ref<TextLabel>(kit::MakeLabel(
        w, &best, "Score", kRunScore, "0", {kit::type::heading, kit::colour::answer}));
    // The prompt says why, in its place, when a name is refused on the device.
    score.textNewHighScoreMessage =
        Ref<TextLabel>(kit::MakeLabel(w, &best, "Prompt", kNamePrompt, "Type your name",
                                      {kit::type::body, kit::colour::softInk}));
    score.goInputFieldName = Ref<InputField>(MakeNameField(w, best));
    // A name refused on the device opens the prompt again.
    kit::MakeButton(w, &best, "OK", kNameOk, "OK", kit::look::goButton,
                    [&score, &best] {
                        // Hidden before the name is entered: the other way round, this line would
                        // close the prompt that a refusal had just opened again.
                        best.SetActive(false);
                        score.EnterHighScoreName();
                    },
                    {"Return"});
    score.panelNewHighScore = Ref<GameObject>(best);

    // The rank from the leaderboard lands on the end-of-run panel.
    auto& board =
        kit::Place(w, &canvas, "Leaderboard", kit::kOrigin).AddComponent<PlayfabManager>();
    // Both links are needed: the board gets the label it writes the rank to, and Score gets the
    // board.
    board.textCurrentRank = Ref<TextLabel>(rank);
    score.playfabManager = Ref<PlayfabManager>(board);
}

}  // namespace zalvoria
