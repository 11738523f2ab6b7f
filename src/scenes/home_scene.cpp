#include "scenes/home_scene.h"

#include "platform/engine/services.h"

#include "scenes/shell_scene_parts.h"

#include "leaderboard/player_info.h"
#include "leaderboard/playfab_manager.h"
#include "platform/core/tween.h"
#include "platform/engine/engine.h"
#include "platform/engine/services.h"
#include "scenes/competition_scene.h"
#include "scenes/kit/kit.h"
#include "scenes/name_panels.h"
#include "scenes/progress_parts.h"
#include "scenes/review_request.h"
#include "scenes/screen_shell.h"
#include "scenes/set_catalogue.h"
#include "shell/back_button.h"
#include "shell/class_membership.h"
#include "shell/home_manager.h"
#include "shell/stage/load_scene.h"

namespace zalvoria {

namespace {

using kit::Box;

constexpr Box kTitle = kit::Across(140, {640, 120});
constexpr Box kGems{{895, 140}, {270, 90}};
constexpr Box kTagline = kit::Across(225, {900, 60});
constexpr Box kExperience = kit::Across(370, {1000, 190});
// The operations, two by two, and under them the ways to the rest of the game.
constexpr kit::Grid kOperationCards{{40, 500}, {490, 380}, {20, 20}};
constexpr kit::Grid kMore{{40, 1320}, {490, 150}, {20, 20}};
constexpr Box kNameBar = kit::Across(1750, {1000, 110});
// The class this game has joined on the school's server, under the name.
constexpr Box kClass = kit::Across(1855, {1000, 60});

// Inside an operation's card, from its centre.
constexpr Box kSign{{0, -95}, {300, 160}};
constexpr Box kOperationName{{0, 40}, {470, 70}};
constexpr Box kSolved{{0, 120}, {470, 60}};

// Inside one of the ways on: its picture left of its caption.
constexpr float kMoreIcon = 96;
constexpr float kMoreGap = 16;        // between the picture and the caption
constexpr float kMoreShrink = 0.75f;  // how far a long caption may shrink

constexpr kit::KeyLook kOperationLook{
    {kit::colour::card, kit::colour::keyEdge, kit::kEdge, kit::radius::board}, kit::colour::ink};
constexpr kit::KeyLook kMoreLook{
    {kit::colour::card, kit::colour::keyEdge, kit::kEdge, kit::radius::card},
    kit::colour::ink,
    kit::type::large};

struct Way {
    const char* name;   // the button's name
    const char* scene;  // the scene it opens
    const char* caption;
    const char* icon;
};
constexpr Way kWays[] = {
    {"Competition", "competition", "Competition", "enemy"},
    {"Leaderboard", "leaderboard", "Leaderboard", "trophy"},
    {"Toys", "toys", "Toys", "star"},
    {"Settings", "settings", "Settings", "gear"},
};

void Go(const std::string& scene) {
    LeaveScreen(scene);
}

// The first time Competition is chosen, a short card says how a run goes, and its Start opens
// the run; from then on Competition opens the run at once.
constexpr const char* kCompetitionHowToSeenKey = "Competition How To Seen";
constexpr Box kHowTo = kit::Across(900, {980, 900});
constexpr Box kHowToHeading{{0, -350}, {900, 100}};
constexpr Box kHowToPicture{{0, -230}, {130, 130}};
constexpr Box kHowToLines{{0, 20}, {900, 330}};
constexpr Box kHowToStart{{0, 330}, {560, 140}};
constexpr const char* kHowToText =
    "Monsters come down with sums.\n"
    "Type a monster's answer and press Check:\n"
    "a star flies and the monster is gone.\n"
    "Keep them all above the line!";

void MakeCompetitionHowTo(World& w, GameObject& canvas) {
    GameObject& card = kit::MakePanel(w, &canvas, "Competition How To", kHowTo, kit::look::board);
    kit::MakeModal(w, card);
    kit::MakeLabel(w, &card, "Heading", kHowToHeading, "How to play",
                   {kit::type::heading, kit::colour::ink});
    kit::MakePicture(w, &card, "Monster", kHowToPicture, "enemy");
    kit::FitInArea(kit::MakeLabel(w, &card, "Lines", kHowToLines, kHowToText,
                                  {kit::type::body, kit::colour::ink}));
    kit::MakeButton(w, &card, "Start", kHowToStart, "Start", kit::look::goButton,
                    [] {
                        preferences().SetInt(kCompetitionHowToSeenKey, 1);
                        Go(kCompetitionSceneName);
                    },
                    {"Return"});
}

void ChooseCompetition(GameObject& canvas) {
    GameObject* howTo = canvas.Find("Competition How To");
    if (preferences().HasKey(kCompetitionHowToSeenKey) || howTo == nullptr) {
        Go(kCompetitionSceneName);
        return;
    }
    howTo->SetActive(true);
    engine().tweens().Restart(*howTo, "move in");
}

void MakeOperation(World& w, GameObject& holder, Operators op, const Box& box) {
    Button& button = kit::MakeButton(w, &holder, OperationTitle(op), box, "", kOperationLook,
                                     [op] { Go(OperationMenuSceneName(op)); });
    GameObject& card = button.gameObject();
    kit::MakeOperationSign(w, &card, "Sign", kSign, op);
    kit::FitInArea(kit::MakeLabel(w, &card, "Name", kOperationName, OperationTitle(op),
                                  {kit::type::large, kit::colour::ink}));
    // Its own solved counts, under the operation's own keys.
    auto& home = card.AddComponent<HomeManager>();
    home.playerprefManager = Ref<PlayerprefManager>(AddSolvedCounts(card, op));
    home.textAllTotalSolve = Ref<TextLabel>(
        kit::MakeLabel(w, &card, "Solved", kSolved, "", {kit::type::body, kit::colour::ink}));
}

void MakeWay(World& w, GameObject& holder, const Way& way, const Box& box) {
    const std::string scene = way.scene;
    GameObject* canvas = holder.parent();
    Button& button =
        kit::MakeButton(w, &holder, way.name, box, way.caption, kMoreLook, [scene, canvas] {
            if (scene == kCompetitionSceneName && canvas) {
                ChooseCompetition(*canvas);
            } else {
                Go(scene);
            }
        });
    GameObject& card = button.gameObject();
    const float inset = kit::kEdge * 4;
    const float left = -box.size.x / 2 + inset;
    kit::MakePicture(w, &card, "Icon", {{left + kMoreIcon / 2, 0}, {kMoreIcon, kMoreIcon}},
                     way.icon);
    // The caption keeps clear of the picture and of the card's edge; a long one shrinks.
    GameObject& caption = *card.Find("Label");
    const float from = left + kMoreIcon + kMoreGap;
    const float to = box.size.x / 2 - inset;
    caption.localPosition.x = (from + to) / 2;
    caption.size.x = to - from;
    if (auto* text = caption.GetComponent<TextLabel>()) {
        text->fitFloor = kMoreLook.fontSize * kMoreShrink;
    }
}

}  // namespace

void BuildHomeScene(World& w, const std::function<bool(const std::string&)>& hasScene) {
    GameObject& canvas = kit::MakeCanvas(w);
    GameObject& shell = MakeScreenShell(w, canvas);
    shell.AddComponent<BackButton>().quitApplication = true;

    kit::MakeLabel(w, &canvas, "Title", kTitle, "Zalvoria", {kit::type::title, kit::colour::ink});
    MakeGemCounter(w, &canvas, "Gems", kGems);
    kit::MakeLabel(w, &canvas, "Tagline", kTagline, "Sums, step by step",
                   {kit::type::body, kit::colour::ink});
    MakeExperienceCard(w, &canvas, "Experience", kExperience);

    GameObject& operations = kit::Place(w, &canvas, "Operations", kit::kOrigin);
    for (int i = 0; i < 4; ++i) {
        MakeOperation(w, operations, kOperations[i], kOperationCards.Cell(i % 2, i / 2));
    }
    GameObject& more = kit::Place(w, &canvas, "More", kit::kOrigin);
    for (int i = 0; i < 4; ++i) {
        const Way& way = kWays[i];
        MakeWay(w, more, way, kMore.Cell(i % 2, i / 2));
        // Filled in as the game grows: a way whose scene is not there yet stays out of sight.
        if (!hasScene(way.scene)) {
            more.GetChild(i).SetActive(false);
        }
    }
    // The player's name: asked for on the first start, shown here and changed for a gem. The
    // leaderboard manager logs the player in from the first screen on.
    GameObject& player = kit::Place(w, &canvas, "Player", kit::kOrigin);
    auto& board = player.AddComponent<PlayfabManager>();
    auto& info = player.AddComponent<PlayerInfo>();
    info.playfabManager = board;
    MakeNameBar(w, canvas, kNameBar, info);
    const std::string className = ClassMembership::ClassName();
    if (!className.empty()) {
        kit::MakeLabel(w, &canvas, "Class", kClass, "Class: " + className,
                       {kit::type::body, kit::colour::ink})
            .fitFloor = kit::type::legible;
    }

    // Each visit home counts towards the review request. Its panel, then the name panels, lie
    // over everything.
    BuildReviewRequest(w, canvas);
    MakeCompetitionHowTo(w, canvas);
    BuildNamePanels(w, canvas, info);

    // A folder that takes no writes (read-only, a full disk): said once a run, over all else.
    static bool toldCannotSave = false;
    if (!preferences().CanSave() && !toldCannotSave) {
        toldCannotSave = true;
        Overlay notice = MakeNotice(w, canvas, "Cannot Save", "Cannot save now",
                                    "The game's folder takes no changes. Play on, but new "
                                    "progress is not kept.");
        notice.root.SetActive(true);
    }
}

}  // namespace zalvoria
