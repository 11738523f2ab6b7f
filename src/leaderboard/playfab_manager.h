#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/backend/backend_client.h"
#include "platform/core/behaviour.h"
#include "platform/core/instance_slot.h"
#include "platform/core/ref.h"
#include "platform/core/template.h"
#include "platform/ui/widgets.h"

namespace zalvoria {

// What the boards say when they cannot be fetched: nothing listens at the game's own address
// (no server was ever set up), the address someone set does not answer, or there is no network.
inline constexpr const char* kNotSetUpText =
    "No leaderboard server is set up here. A grown-up can add one in Settings.";
inline constexpr const char* kNotAnsweringText = "The leaderboard server is not answering.";
inline constexpr const char* kNoNetworkText = "No internet for the boards just now.";
// The line for a failed call at `builtInAddress` or not.
const char* NoBoardsText(const BackendError& why, bool builtInAddress);

class GameObject;

// The game's one client of the leaderboard service: logs the player in with the install id,
// sends the display name and the two statistics, asks for the two boards and turns their pages
// into rows (both boards' lists, the rows around the player, the current rank) and switches
// the two tabs of the leaderboard screen.
//
// Rules and pitfalls:
// - Every request names OnError as its failure handler: "On Error playfab." and the readable
//   report go to the debug log.
// - A request made while not logged in throws NotLoggedInError to the caller at once and no
//   handler runs. A statistic sent then is kept in the outbox first; a name is kept for the
//   next login and does not throw (so the statistic that callers send after it is still made).
// - Statistics that fail for a network reason wait in the outbox (StatisticOutbox) and go out
//   after the next successful login; a refused one is dropped with a debug line.
// - A failed login is tried again after 2, 4, 8 ... up to 60 seconds of game time, and at once
//   when the next screen with a manager opens or TryAgain() is pressed.
// - A failed page request leaves its board's page counter as it was, and a load-more press
//   while that board's further page is still on its way is ignored, so no page is skipped.
// - After a login the unsent name and what waited in the outbox go first; both first pages
//   are asked for once the service answered all of them, so they already show it.
// - Handlers run in whatever order their replies arrive. The outbox bookkeeping of a
//   statistic happens even when the manager's scene has closed meanwhile.
class PlayfabManager final : public Behaviour, public InstanceSlot<PlayfabManager> {
public:
    static constexpr const char* kHighScoreStatistic = "CompetitionHighScore";
    static constexpr const char* kExperienceStatistic = "ExperienceTotalScore";
    static constexpr const char* kPlayfabIdKey = "Playfab Id";
    static constexpr const char* kHighScoreKey = "High Score";
    static constexpr const char* kPlayerExpKey = "player exp";
    // A name that the service has not taken yet (typed while offline): sent at the next login
    // instead of taking over the name the service holds.
    static constexpr const char* kUnsentNameKey = "Leaderboard Unsent Name";
    static constexpr int kPageSize = 10;
    static constexpr int kAroundPlayerSize = 5;

    // ---- State shared by the requests and the views.
    std::string loggedInPlayfabId;
    int currentIndexLoadMore = 0;
    int totalPlayerInLeaderboard = 0;
    int currentIndexLoadMoreToughestPlayer = 0;
    int totalPlayerInLeaderboardToughestPlayer = 0;
    int currentRank = -1;

    // ---- Views, authored with the scene; a scene that only feeds the boards leaves them unset.
    // Rows: children 0-2 are the rank, name and value labels, 3-5 the first three places'
    // badges (hidden in the template); the row's own Outline marks the player's own row.
    Template prefabPlayerScoreLeaderboardType1;  // even positions: 1st, 3rd, ...
    Template prefabPlayerScoreLeaderboardType2;  // odd positions
    Template prefabPlayerScoreLeaderboardAroundPlayer;
    Ref<GameObject> goParentPlayerScoreLeaderboard;
    Ref<GameObject> goParentPlayerScoreLeaderboardAroundPlayer;
    Ref<GameObject> goParentGroupPlayerScoreLeaderboardAroundPlayer;
    bool flagTop10 = false;
    Ref<GameObject> goTextTop10;
    Ref<TextLabel> textTotalPlayer;
    Ref<GameObject> goParentLeaderboardToughestPlayer;
    Ref<GameObject> goParentLeaderboardAroundPlayerToughestPlayer;
    Ref<GameObject> goParentGroupLeaderboardAroundPlayerToughestPlayer;
    bool flagTop10ToughestPlayer = false;
    Ref<GameObject> goTextTop10ToughestPlayer;
    Ref<TextLabel> textCurrentRank;
    Ref<GameObject> goBtnLoadMore;
    Ref<GameObject> goScrollViewLeaderboard;
    float goScrollViewLeaderboardWidth = 140.0f;
    Ref<GameObject> goBtnLoadMoreToughestPlayer;
    Ref<GameObject> goScrollViewLeaderboardToughestPlayer;
    Ref<GameObject> goBtnTopScorer;
    Ref<GameObject> goBtnTopToughest;
    Ref<GameObject> goParentTopScorer;
    Ref<GameObject> goParentTopToughest;
    bool flagCurrentSelectedTopScorer = false;
    // Content height of a list of N rows: N × rowHeight + N × rowSpacing + listPadding.
    float rowHeight = 20.0f;
    float rowSpacing = -2.5f;
    float listPadding = 25.0f;
    // Shown, with its try-again button, while the boards cannot be fetched; hidden when a
    // first page arrives.
    Ref<GameObject> goNoNetwork;
    // On goNoNetwork: what is missing, in a child's and a parent's words (NoBoardsText).
    Ref<TextLabel> textNoNetwork;

    // ---- Lifecycle.
    void Awake() override;
    void Start() override;

    // ---- Requests.
    void Login();
    // What the caller hears back about one name update, beyond OnDisplayNameUpdate/OnError.
    struct NameAnswer {
        // The service refused it for good (another player has it, or it may not be used), with
        // what the panel says of it.
        std::function<void(const std::string& why)> refused;
        std::function<void()> answered;  // any answer came, or none will
    };
    void SubmitPlayerName(const std::optional<std::string>& playerName, NameAnswer answer = {});
    void SendLeaderboard(int score);
    void SendLeaderboardToughestPlayer(int score);
    void GetLeaderboard();
    // `startPosition` is not used: the page follows from the board's page counter.
    void GetLeaderboardLoadMore(int startPosition = 0);
    void GetLeaderboardAroundPlayer();
    void GetLeaderboardCurrentPosition();
    void GetLeaderboardToughestPlayer();
    void GetLeaderboardToughestPlayerLoadMore(int startPosition = 0);
    void GetLeaderboardToughestPlayerAroundPlayer();
    // Bound to the no-network line's button: logs in now when not logged in, otherwise asks
    // for both first pages again.
    void TryAgain();

    // ---- Handlers.
    void OnError(const BackendError& error);
    void OnLoginSuccess(const LoginResult& result);
    void OnDisplayNameUpdate(const std::string& displayName);
    void OnLeaderboardUpdate();
    void OnLeaderboardToughestPlayerUpdate();
    void OnLeaderboardGet(const std::vector<LeaderboardEntry>& entries);
    void OnLeaderboardGetLoadMore(const std::vector<LeaderboardEntry>& entries);
    void OnLeaderboardAroundPlayerGet(const std::vector<LeaderboardEntry>& entries);
    void OnLeaderboardCurrentPositionGet(const std::vector<LeaderboardEntry>& entries);
    void OnLeaderboardToughestPlayerGet(const std::vector<LeaderboardEntry>& entries);
    void OnLeaderboardToughestPlayerGetLoadMore(const std::vector<LeaderboardEntry>& entries);
    void OnLeaderboardToughestPlayerAroundPlayerGet(const std::vector<LeaderboardEntry>& entries);

    // ---- Tabs.
    void UpdatePositionCurrentSelectedTopScorer();
    void UpdatePositionCurrentSelectedTopToughest();

    // Content height of a page list of `rows` rows.
    float ContentHeight(int rows) const;
    // Seconds before the next try after `failures` failed logins in a row.
    static float LoginRetryPause(int failures);
    bool loginInFlight() const { return loginInFlight_; }

private:
    // One of the two boards, for the steps both share.
    struct Board;
    Board TopScorers();
    Board ToughestPlayers();
    void FirstPage(const Board& board, const std::vector<LeaderboardEntry>& entries);
    void FurtherPage(const Board& board, const std::vector<LeaderboardEntry>& entries);
    void AroundPlayer(GameObject* parent, const std::vector<LeaderboardEntry>& entries);
    void AfterPage(const Board& board, bool firstPage);
    GameObject& MakeRow(const Template& prefab, GameObject& parent, const LeaderboardEntry& entry);
    using PageHandler = void (PlayfabManager::*)(const std::vector<LeaderboardEntry>&);
    void RequestFirstPage(const char* statistic);
    void RequestFurtherPage(const char* statistic, int PlayfabManager::*counter,
                            bool PlayfabManager::*inFlight, PageHandler handler);
    void RequestAroundPlayer(const char* statistic, int count, PageHandler handler);
    void SendStatistic(const std::string& statistic, int value,
                       const std::function<void()>& answered = {});
    // Sends the batch that waits for `statistic` (sealing one when none is), unless one is on
    // the wire; `answered` runs when the batch holding what waits now is answered.
    static void SendWaiting(const std::weak_ptr<PlayfabManager>& self, const std::string& statistic,
                            std::function<void()> answered);
    // Sends what waited; the boards' first pages follow once the service answered it all.
    void SendOutboxThenBoards();
    std::function<void()> BoardsWaitFor();
    void AnsweredBeforeBoards();
    void RepairToughestPlayerRow(const LeaderboardEntry& own);
    void ShowNoNetwork(bool shown, const BackendError* why = nullptr);
    // Each board's "around you" card, shown for the chosen board while it has something in it.
    void ShowAroundCards();
    void SelectTab(bool topScorers);
    void LoginLater(float seconds);
    Routine IERetryLogin(float seconds);
    std::weak_ptr<PlayfabManager> Self();

    bool loginInFlight_ = false;
    int loginFailures_ = 0;
    RoutineId retryRoutine_ = 0;
    bool loadMoreInFlight_ = false;
    bool loadMoreToughestPlayerInFlight_ = false;
    // The outbox's count of experience updates when the last toughest-player first page was
    // asked for: the page may not show updates started after it.
    int experienceSendsAtPageRequest_ = 0;
    // Answers the first pages still wait for (see SendOutboxThenBoards).
    int answersBeforeBoards_ = 0;
};

}  // namespace zalvoria
