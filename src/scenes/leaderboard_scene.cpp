#include "scenes/leaderboard_scene.h"

#include <string>

#include "leaderboard/player_info.h"
#include "leaderboard/playfab_manager.h"
#include "leaderboard/row_list.h"
#include "platform/core/guarded_step.h"
#include "platform/core/scene_manager.h"
#include "platform/core/template.h"
#include "platform/core/world.h"
#include "platform/engine/engine.h"
#include "platform/engine/services.h"
#include "progression/gem_manager.h"
#include "scenes/kit/kit.h"
#include "scenes/name_panels.h"
#include "scenes/progress_parts.h"
#include "shell/game_sounds.h"
#include "shell/stage/load_scene.h"
#include "shell/stage/play_audio.h"

namespace zalvoria {

namespace {

using kit::Box;

// Where everything stands, top to bottom, in canvas units.
// The gems sit in the header's right corner, the width of its back button.
constexpr Box kGems{{965, 120}, {150, 80}};
constexpr Box kNameBar = kit::Across(265, {1000, 110});
// The tabs stand apart, even with the chosen one drawn a little larger.
constexpr Box kTopScorerTab{{295, 405}, {470, 120}};
constexpr Box kToughestTab{{785, 405}, {470, 120}};
constexpr Box kDepth = kit::Across(505, {900, 60});
constexpr Box kList = kit::Across(930, {1000, 780});
// The list spans y 540 to 1320 (930 with half of 780 on either side), this button 1330 to 1440 and
// the around card 1462 to 1882, so a taller list means moving both of these down.
constexpr Box kLoadMore = kit::Across(1385, {560, 110});
constexpr Box kAround = kit::Across(1672, {1000, 420});
constexpr Box kNoNetwork = kit::Across(930, {940, 560});

// Inside a list card: the column headings, then the scrolling rows.
constexpr Box kHeadings{{0, -345}, {940, 60}};
constexpr Box kView{{0, 40}, {940, 680}};
constexpr float kRowHeight = 84;
constexpr float kRowGap = 12;
constexpr float kListPadding = 18;
// Inside the around card; the top-10 cover hides it all when the player's row is on the first
// page.
constexpr Box kAroundHeading{{0, -168}, {940, 60}};
constexpr Box kTop10{{0, 0}, {980, 400}};
constexpr Box kTop10Trophy{{0, -60}, {180, 180}};
constexpr Box kTop10Line{{0, 100}, {900, 80}};
constexpr Vec2 kAroundRows{0, 32};
constexpr float kAroundRowHeight = 62;
constexpr float kAroundRowGap = 8;
// Inside the no-network card.
constexpr Box kCloud{{0, -120}, {220, 220}};
constexpr Box kNoNetworkLine{{0, 50}, {900, 110}};
constexpr Box kTryAgain{{0, 180}, {420, 120}};

// Inside a row (x from the row's centre): medal, rank, name, value.
struct RowPlaces {
    Box medal, rank, name, value;
};
constexpr RowPlaces kPageRow{
    {{-420, 0}, {70, 70}}, {{-335, 0}, {100, 84}}, {{-40, 0}, {470, 84}}, {{330, 0}, {240, 84}}};
constexpr RowPlaces kAroundRow{
    {{-420, 0}, {50, 50}}, {{-335, 0}, {100, 62}}, {{-40, 0}, {470, 62}}, {{330, 0}, {240, 62}}};

constexpr kit::CardLook kOddRow{kit::scenery::daySky, kit::colour::cardEdge, 2, 24};
constexpr kit::CardLook kEvenRow{kit::colour::card, kit::colour::cardEdge, 2, 24};
constexpr float kOwnRowEdge = 8;

// A row: "Rank", "Name" and "Value" labels, then the three medals (hidden), then the outline
// that marks the player's own row (off).
Template MakeRow(World& w, const std::string& name, float height, const RowPlaces& at,
                 const kit::CardLook& look, float fontSize) {
    Template t = Template::Make(w, name);
    GameObject& row = t.root();
    row.size = {940, height};
    auto& card = row.AddComponent<SpriteRenderer>();
    card.color = look.fill;
    card.cornerRadius = look.radius;
    auto& outline = row.AddComponent<Outline>();
    outline.color = kit::colour::digitKey;
    outline.width = kOwnRowEdge;
    outline.enabled = false;
    // Read from the right, the row runs from the right too: rank, name, then value.
    using kit::OnReadingSide;
    kit::MakeLabel(w, &row, "Rank", OnReadingSide(at.rank), "", {fontSize, kit::colour::ink});
    // Stacked accents keep inside the row's card too.
    kit::FitInArea(
        kit::MakeLabel(w, &row, "Name", OnReadingSide(at.name), "",
                       {fontSize * 0.92f, kit::colour::ink, OnReadingSide(TextAlign::left), false}),
        kit::type::smallest * 0.8f)
        .keepInkInside = true;
    // A score of many digits shrinks rather than run into the name.
    kit::MakeLabel(w, &row, "Value", OnReadingSide(at.value), "",
                   {fontSize, kit::colour::ink, OnReadingSide(TextAlign::right)})
        .fitFloor = kit::type::smallest;
    for (const char* medal : {"medal_gold", "medal_silver", "medal_bronze"}) {
        kit::MakePicture(w, &row, medal, OnReadingSide(at.medal), medal)
            .gameObject()
            .SetActive(false);
    }
    return t;
}

// Which of the manager's fields one board fills, and its load-more request.
struct BoardFields {
    using Field = Ref<GameObject> PlayfabManager::*;
    // These are pointers to members rather than to objects, so MakeBoard can write to either
    // board's fields on whichever manager it is given.
    Field panel, rows, content, around, aroundGroup, top10, loadMoreButton;
    void (PlayfabManager::*loadMore)(int);
};

// The entries follow the declaration order of BoardFields. The first seven have the same type, so
// swapping two would still compile and would wire the wrong objects.
constexpr BoardFields kTopScorerFields{
    &PlayfabManager::goParentTopScorer,
    &PlayfabManager::goParentPlayerScoreLeaderboard,
    &PlayfabManager::goScrollViewLeaderboard,
    &PlayfabManager::goParentPlayerScoreLeaderboardAroundPlayer,
    &PlayfabManager::goParentGroupPlayerScoreLeaderboardAroundPlayer,
    &PlayfabManager::goTextTop10,
    &PlayfabManager::goBtnLoadMore,
    &PlayfabManager::GetLeaderboardLoadMore};
constexpr BoardFields kToughestFields{
    &PlayfabManager::goParentTopToughest,
    &PlayfabManager::goParentLeaderboardToughestPlayer,
    &PlayfabManager::goScrollViewLeaderboardToughestPlayer,
    &PlayfabManager::goParentLeaderboardAroundPlayerToughestPlayer,
    &PlayfabManager::goParentGroupLeaderboardAroundPlayerToughestPlayer,
    &PlayfabManager::goTextTop10ToughestPlayer,
    &PlayfabManager::goBtnLoadMoreToughestPlayer,
    &PlayfabManager::GetLeaderboardToughestPlayerLoadMore};

void MakeBoard(World& w, GameObject& canvas, const std::string& name,
               const std::string& valueHeading, PlayfabManager& m, const BoardFields& fields) {
    GameObject& panel = kit::Place(w, &canvas, name, kit::kOrigin);
    GameObject& list = kit::MakeCard(w, &panel, "List", kList, kit::look::board);
    GameObject& headings = kit::Place(w, &list, "Headings", kHeadings);
    const kit::TextStyle heading{kit::type::small, kit::colour::ink};
    // Each heading keeps to its column in every language, read from the right where it is.
    using kit::OnReadingSide;
    kit::FitInArea(kit::MakeLabel(w, &headings, "Rank",
                                  OnReadingSide(kit::Box{{kPageRow.rank.at.x - 20, 0}, {160, 60}}),
                                  "Rank", heading));
    kit::FitInArea(
        kit::MakeLabel(w, &headings, "Name", OnReadingSide(kPageRow.name), "Name",
                       {kit::type::small, kit::colour::ink, OnReadingSide(TextAlign::left)}));
    kit::FitInArea(
        kit::MakeLabel(w, &headings, "Value", OnReadingSide(kPageRow.value), valueHeading,
                       {kit::type::small, kit::colour::ink, OnReadingSide(TextAlign::right)}));
    GameObject& view = kit::Place(w, &list, "View", kView);
    view.raycastTarget = true;
    GameObject& rows = kit::Place(w, &view, "Rows", kit::kOrigin, {940, 0});
    view.AddComponent<ScrollView>().content = Ref<GameObject>(rows);
    auto& stack = view.AddComponent<RowList>();
    stack.rowHeight = kRowHeight;
    stack.spacing = kRowGap;
    stack.padding = kListPadding;
    // Placed first, then only the rows wholly inside the view are shown.
    view.AddComponent<kit::ScrollRows>();

    Ref<PlayfabManager> manager(m);
    const auto loadMore = fields.loadMore;
    Button& more = kit::MakeButton(w, &panel, "Load More", kLoadMore, "Load more", kQuietButton,
                                   [manager, loadMore] {
                                       if (manager) {
                                           GuardedStep([&] { ((*manager).*loadMore)(0); });
                                       }
                                   });
    more.gameObject().SetActive(false);

    GameObject& group = kit::MakeCard(w, &canvas, name + " Around", kAround, kit::look::board);
    kit::MakeLabel(w, &group, "Heading", kAroundHeading, "Around you",
                   {kit::type::body, kit::colour::ink});
    GameObject& around = kit::Place(w, &group, "Rows", kAroundRows);
    auto& layout = around.AddComponent<LayoutGroup>();
    layout.spacing = kAroundRowGap;
    GameObject& top10 = kit::MakeCard(
        w, &group, "Top 10", kTop10, {kit::colour::card, kit::colour::card, 0, kit::radius::board});
    kit::MakePicture(w, &top10, "Trophy", kTop10Trophy, "trophy");
    kit::MakeLabel(w, &top10, "Line", kTop10Line, "You are in the top 10!",
                   {kit::type::subtitle, kit::colour::ink});
    top10.SetActive(false);

    m.*fields.panel = panel;
    m.*fields.rows = rows;
    m.*fields.content = rows;
    m.*fields.around = around;
    m.*fields.aroundGroup = group;
    m.*fields.top10 = top10;
    m.*fields.loadMoreButton = more.gameObject();
}

}  // namespace

void BuildLeaderboardScene(World& w) {
    GameObject& canvas = kit::MakeCanvas(w);
    GameObject& audio = kit::Place(w, &canvas, "Audio", kit::kOrigin);
    audio.AddComponent<PlayAudio>().clipButtonClick = GameSound("click");
    kit::MakeHeader(w, canvas, "Leaderboard", [] { LeaveScreen(LoadScene::kHomeSceneName); });

    GameObject& screen = kit::Place(w, &canvas, "Leaderboard", kit::kOrigin);
    auto& m = screen.AddComponent<PlayfabManager>();
    auto& info = screen.AddComponent<PlayerInfo>();
    info.playfabManager = m;
    Ref<PlayfabManager> manager(m);

    // The player's name, and the change of it for a gem, with the gems there are.
    // The gems keep to the side across from the way back.
    kit::KeepOnReadingSide(MakeGemCounter(w, &canvas, "Gems", kGems).gameObject(),
                           kit::kCanvas.x / 2);
    MakeNameBar(w, canvas, kNameBar, info);

    // The tabs, side by side under one parent; the chosen one is lit.
    GameObject& tabs = kit::Place(w, &canvas, "Tabs", kit::kOrigin);
    Button& topTab = kit::MakeTab(w, &tabs, "Top Scorers", kTopScorerTab, "Top scorers", {});
    Button& toughTab =
        kit::MakeTab(w, &tabs, "Toughest Players", kToughestTab, "Toughest players", {});
    m.goBtnTopScorer = topTab.gameObject();
    m.goBtnTopToughest = toughTab.gameObject();
    const auto choose = [manager, top = Ref<Button>(topTab),
                         tough = Ref<Button>(toughTab)](bool topScorers) {
        if (!manager || !top || !tough) {
            return;
        }
        if (topScorers) {
            manager->UpdatePositionCurrentSelectedTopScorer();
        } else {
            manager->UpdatePositionCurrentSelectedTopToughest();
        }
        kit::ChooseTab(*top, manager->flagCurrentSelectedTopScorer);
        kit::ChooseTab(*tough, !manager->flagCurrentSelectedTopScorer);
    };
    topTab.AddListener([choose] { choose(true); });
    toughTab.AddListener([choose] { choose(false); });
    m.textTotalPlayer =
        kit::MakeLabel(w, &canvas, "Depth", kDepth, "", {kit::type::body, kit::colour::ink});

    // The rows' templates, shared by both boards.
    m.prefabPlayerScoreLeaderboardType1 =
        MakeRow(w, "Row Type1", kRowHeight, kPageRow, kEvenRow, kit::type::large);
    m.prefabPlayerScoreLeaderboardType2 =
        MakeRow(w, "Row Type2", kRowHeight, kPageRow, kOddRow, kit::type::large);
    m.prefabPlayerScoreLeaderboardAroundPlayer =
        MakeRow(w, "Row Around", kAroundRowHeight, kAroundRow, kEvenRow, kit::type::small);
    m.rowHeight = kRowHeight;
    m.rowSpacing = kRowGap;
    m.listPadding = 2 * kListPadding - kRowGap;
    m.goScrollViewLeaderboardWidth = kView.size.x;

    MakeBoard(w, canvas, "Top Scorers", "Score", m, kTopScorerFields);
    MakeBoard(w, canvas, "Toughest Players", "Experience", m, kToughestFields);
    // The screen opens on the top scorers.
    choose(true);

    // When the boards cannot be fetched: one friendly line and a way to try again.
    GameObject& offline = kit::MakeCard(w, &canvas, "No Network", kNoNetwork, kit::look::board);
    offline.raycastTarget = true;
    kit::MakePicture(w, &offline, "Cloud", kCloud, "cloud_off");
    m.textNoNetwork = kit::FitInArea(kit::MakeLabel(
        w, &offline, "Line", kNoNetworkLine, kNoNetworkText, {kit::type::body, kit::colour::ink}));
    kit::MakeButton(w, &offline, "Try Again", kTryAgain, "Try again", kQuietButton, [manager] {
        if (manager) {
            manager->TryAgain();
        }
    });
    offline.SetActive(false);
    m.goNoNetwork = offline;

    BuildNamePanels(w, canvas, info);
}

}  // namespace zalvoria
