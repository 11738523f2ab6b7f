// The leaderboard screen's side of PlayfabManager: pages turned into rows, the rows around the
// player, the current rank and the two tabs.
#include <string>
#include <vector>

#include "leaderboard/player_info.h"
#include "leaderboard/playfab_manager.h"
#include "leaderboard/statistic_outbox.h"
#include "platform/core/game_object.h"
#include "platform/core/world.h"
#include "platform/engine/services.h"
#include "platform/services/debug_log.h"
#include "platform/services/grouped_number.h"
#include "platform/services/language.h"

namespace zalvoria {

namespace {

// Gives a null pointer for a view the scene leaves unset, so the shared steps below can carry it
// in a Board and test it before use.
template <class T>
T* IfSet(const Ref<T>& ref) {
    return ref ? ref.get() : nullptr;
}

// An unset view is skipped, so callers can show or hide one without checking whether the scene has
// it.
void SetShown(const Ref<GameObject>& object, bool shown) {
    if (object) {
        object->SetActive(shown);
    }
}

// Rows go at once, so the list's layout never counts the old ones. Replies are handed out
// before the frame walks its objects, so nothing is walking them now.
void RemoveRows(GameObject& parent) {
    // The pointers are gathered first because destroying a row changes parent.children(), which
    // must not happen while that list is being walked.
    std::vector<GameObject*> rows;
    for (const auto& child : parent.children()) {
        rows.push_back(child.get());
    }
    for (GameObject* row : rows) {
        parent.world().DestroyImmediate(*row);
    }
}

// A template with fewer children, or a child without a TextLabel, just goes without the text.
void SetLabel(GameObject& row, int child, const std::string& text) {
    if (row.childCount() > child) {
        if (auto* label = row.GetChild(child).GetComponent<TextLabel>()) {
            label->text = text;
        }
    }
}

}  // namespace

// What differs between the two boards; everything else their handlers share.
struct PlayfabManager::Board {
    // The first two lines are logged as a page arrives; the two count lines get the row total
    // appended once the rows are made.
    const char* firstPageLine;
    const char* furtherPageLine;
    const char* countLine;
    const char* furtherCountLine;
    // Null when the scene has no list for this board; a page is then logged and otherwise dropped.
    GameObject* pages;
    // This and the next two point at the manager's own members, so writing through a const Board
    // still changes the manager.
    int* total;
    int* pageIndex;
    bool* ownRowShown;
    GameObject* ownRowObject;
    GameObject* loadMore;
    GameObject* content;
    // Called after a first page that lacks the player's own row.
    void (PlayfabManager::*aroundRequest)();
    // Picks how a lagging own row is put right: the top-scorer board is sent the whole stored
    // score, the other only the difference.
    bool topScorers;
};

// The values are matched to Board's fields by order alone. Neighbours of the same type, such as
// the four strings or the three objects from ownRowObject on, would still compile if swapped, so a
// change to the struct must be repeated here and in ToughestPlayers().
PlayfabManager::Board PlayfabManager::TopScorers() {
    return {"---- LEADERBOARD --------",
            "---- LEADERBOARD Load More --------",
            "totalPlayerInLeaderboard = ",
            "goParentPlayerScoreLeaderboard.transform.childCount = ",
            IfSet(goParentPlayerScoreLeaderboard),
            &totalPlayerInLeaderboard,
            &currentIndexLoadMore,
            &flagTop10,
            IfSet(goTextTop10),
            IfSet(goBtnLoadMore),
            IfSet(goScrollViewLeaderboard),
            &PlayfabManager::GetLeaderboardAroundPlayer,
            true};
}

PlayfabManager::Board PlayfabManager::ToughestPlayers() {
    return {"---- LEADERBOARD OnLeaderboardToughestPlayerGet --------",
            "---- LEADERBOARD ToughestPlayer Load More --------",
            "totalPlayerInLeaderboardToughestPlayer = ",
            "goParentPlayerScoreLeaderboardToughestPlayer.transform.childCount = ",
            IfSet(goParentLeaderboardToughestPlayer),
            &totalPlayerInLeaderboardToughestPlayer,
            &currentIndexLoadMoreToughestPlayer,
            &flagTop10ToughestPlayer,
            IfSet(goTextTop10ToughestPlayer),
            IfSet(goBtnLoadMoreToughestPlayer),
            IfSet(goScrollViewLeaderboardToughestPlayer),
            &PlayfabManager::GetLeaderboardToughestPlayerAroundPlayer,
            false};
}

// With the default sizes 10 rows give 10 × 20 − 10 × 2.5 + 25 = 200, and an empty list keeps just
// the padding, 25.
float PlayfabManager::ContentHeight(int rows) const {
    const float n = float(rows);
    return n * rowHeight + n * rowSpacing + listPadding;
}

GameObject& PlayfabManager::MakeRow(const Template& prefab, GameObject& parent,
                                    const LeaderboardEntry& entry) {
    GameObject& row = prefab.Instantiate(&parent);
    // Sibling order is the order on screen, so rows must be made in the order of the entries.
    row.SetAsLastSibling();
    // Positions count from zero: position 0 is shown as 1.
    SetLabel(row, 0, FormatCount(entry.position + 1));
    SetLabel(row, 1, entry.displayName.value_or(""));
    SetLabel(row, 2, FormatCount(entry.value));
    if (auto* outline = row.GetComponent<Outline>()) {
        // The check for an empty id keeps an entry from being marked as the player's own while no
        // login id is known.
        outline->enabled = !loggedInPlayfabId.empty() && entry.playerId == loggedInPlayfabId;
    }
    return row;
}

// Rebuilds a board's list from nothing: the total and the own-row flag are reset and the old rows
// removed, so asking again replaces the list instead of doubling it. On the way it compares the
// player's own row with what is stored on the device and sends what the board lacks.
void PlayfabManager::FirstPage(const Board& board, const std::vector<LeaderboardEntry>& entries) {
    Log(board.firstPageLine);
    if (!board.pages) {
        return;
    }
    *board.total = 0;
    *board.ownRowShown = false;
    RemoveRows(*board.pages);
    for (const LeaderboardEntry& entry : entries) {
        ++*board.total;
        // Templates alternate by board position, not by index in the page, so the striping carries
        // on across further pages.
        const Template& prefab = entry.position % 2 != 0 ? prefabPlayerScoreLeaderboardType2
                                                         : prefabPlayerScoreLeaderboardType1;
        GameObject& row = MakeRow(prefab, *board.pages, entry);
        if (!loggedInPlayfabId.empty() && entry.playerId == loggedInPlayfabId) {
            *board.ownRowShown = true;
            if (board.topScorers) {
                const int stored = preferences().GetInt(kHighScoreKey);
                PlayerInfo* info = PlayerInfo::Live();
                // A stored score above the board's means an earlier one never got there: with 900
                // stored and 700 shown, 900 is sent. The name goes first because it does not throw
                // when logged out, while a statistic does.
                if (info && stored > entry.value) {
                    SubmitPlayerName(info->StoredName());
                    SendLeaderboard(stored);
                }
            } else {
                RepairToughestPlayerRow(entry);
            }
        }
        // Positions 0, 1 and 2 switch on children 3, 4 and 5; the count check covers a template
        // without badges.
        if (entry.position >= 0 && entry.position <= 2 && row.childCount() > 3 + entry.position) {
            row.GetChild(3 + entry.position).SetActive(true);
        }
    }
    if (board.ownRowObject) {
        board.ownRowObject->SetActive(*board.ownRowShown);
    }
    // Must follow the lines above, because it reads whether ownRowObject is active. When the rows
    // around the player arrive later, AroundPlayer calls it again.
    ShowAroundCards();
    if (!*board.ownRowShown) {
        try {
            (this->*board.aroundRequest)();
        } catch (const NotLoggedInError&) {
            // Logged out while the page was on its way: the rows around come with the next.
        }
    }
    Log(board.countLine + std::to_string(*board.total));
    AfterPage(board, true);
}

// Adds to the end of the list and counts on from the earlier total, so it relies on the first page
// having set both. Badges and the comparison with stored scores are left to FirstPage.
void PlayfabManager::FurtherPage(const Board& board, const std::vector<LeaderboardEntry>& entries) {
    Log(board.furtherPageLine);
    if (!board.pages) {
        return;
    }
    for (const LeaderboardEntry& entry : entries) {
        ++*board.total;
        const Template& prefab = entry.position % 2 != 0 ? prefabPlayerScoreLeaderboardType2
                                                         : prefabPlayerScoreLeaderboardType1;
        MakeRow(prefab, *board.pages, entry);
    }
    Log(board.furtherCountLine + std::to_string(*board.total));
    AfterPage(board, false);
}

// The depth label, the list's size and the load-more button after a page of either board.
void PlayfabManager::AfterPage(const Board& board, bool firstPage) {
    // The depth asked for so far: page index 0 gives 10, index 1 gives 20.
    const int asked = kPageSize * *board.pageIndex + kPageSize;
    if (textTotalPlayer) {
        // Shows the depth asked for, not the rows received: a board of 7 players still reads "Top
        // 10".
        textTotalPlayer->text = Fill(T("Top {count}"), {{"count", std::to_string(asked)}});
    }
    if (board.content) {
        board.content->size = {goScrollViewLeaderboardWidth, ContentHeight(*board.total)};
        // Only a first page resets the scroll position; a further one leaves the player where they
        // were reading.
        if (firstPage) {
            board.content->localPosition = {0.0f, 0.0f};
            if (GameObject* view = board.content->parent()) {
                if (auto* scroll = view->GetComponent<ScrollView>()) {
                    scroll->SetNormalizedPosition(1.0f);
                }
            }
        }
    }
    if (board.loadMore) {
        // Fewer rows than asked for means the board has ended. With 7 of 10 the button hides; with
        // exactly 10 it stays, and an empty second page then hides it, as 10 is below 20.
        board.loadMore->SetActive(*board.total >= asked);
    }
}

// The board sums what it is sent, so only what it lacks is sent, and only when nothing of the
// experience is still on its way (the page would not show it yet).
void PlayfabManager::RepairToughestPlayerRow(const LeaderboardEntry& own) {
    PlayerInfo* info = PlayerInfo::Live();
    if (!info) {
        return;
    }
    const int total = preferences().GetInt(kPlayerExpKey);
    StatisticOutbox& outbox = StatisticOutbox::Run();
    // The count of started updates is compared with the one noted when the page was requested: an
    // update begun since then may be answered already, leaving the outbox idle, and still be
    // absent from this page.
    if (total <= own.value || !outbox.Idle(kExperienceStatistic) ||
        outbox.Started(kExperienceStatistic) != experienceSendsAtPageRequest_) {
        return;
    }
    SubmitPlayerName(info->StoredName());
    // With 500 stored and 420 on the board, 80 is sent; sending 500 would raise the sum to 920.
    SendLeaderboardToughestPlayer(total - own.value);
}

// Replaces the rows around the player. The board's total and page counter stay untouched, since
// these rows are not part of the paged list.
void PlayfabManager::AroundPlayer(GameObject* parent,
                                  const std::vector<LeaderboardEntry>& entries) {
    if (!parent) {
        return;
    }
    RemoveRows(*parent);
    for (const LeaderboardEntry& entry : entries) {
        Log(std::to_string(entry.position) + " " + entry.displayName.value_or("") + " = " +
            std::to_string(entry.value));
        MakeRow(prefabPlayerScoreLeaderboardAroundPlayer, *parent, entry);
    }
    // Comes last, since the new rows decide whether the card has anything to show.
    ShowAroundCards();
}

// The Board is built anew for each reply, so it holds the views as they are when the page arrives.
void PlayfabManager::OnLeaderboardGet(const std::vector<LeaderboardEntry>& entries) {
    FirstPage(TopScorers(), entries);
}

void PlayfabManager::OnLeaderboardGetLoadMore(const std::vector<LeaderboardEntry>& entries) {
    FurtherPage(TopScorers(), entries);
}

void PlayfabManager::OnLeaderboardAroundPlayerGet(const std::vector<LeaderboardEntry>& entries) {
    AroundPlayer(IfSet(goParentPlayerScoreLeaderboardAroundPlayer), entries);
}

void PlayfabManager::OnLeaderboardCurrentPositionGet(const std::vector<LeaderboardEntry>& entries) {
    // The service answers with the player's own entry, or with the nearest other one when the
    // player has none on the board: only the player's own is a place to show.
    for (const LeaderboardEntry& entry : entries) {
        if (loggedInPlayfabId.empty() || entry.playerId != loggedInPlayfabId) {
            continue;
        }
        // Reached only for the player's own entry; without one, currentRank and its label keep
        // their earlier values.
        currentRank = entry.position + 1;
        if (textCurrentRank) {
            textCurrentRank->text = FormatCount(currentRank);
        }
    }
}

void PlayfabManager::OnLeaderboardToughestPlayerGet(const std::vector<LeaderboardEntry>& entries) {
    FirstPage(ToughestPlayers(), entries);
}

void PlayfabManager::OnLeaderboardToughestPlayerGetLoadMore(
    const std::vector<LeaderboardEntry>& entries) {
    FurtherPage(ToughestPlayers(), entries);
}

void PlayfabManager::OnLeaderboardToughestPlayerAroundPlayerGet(
    const std::vector<LeaderboardEntry>& entries) {
    AroundPlayer(IfSet(goParentLeaderboardAroundPlayerToughestPlayer), entries);
}

// Does nothing when this tab is already chosen. That matters because SelectTab moves the tab
// button among its siblings, and a repeat would move it again.
void PlayfabManager::UpdatePositionCurrentSelectedTopScorer() {
    if (!flagCurrentSelectedTopScorer) {
        SelectTab(true);
    }
}

void PlayfabManager::UpdatePositionCurrentSelectedTopToughest() {
    if (flagCurrentSelectedTopScorer) {
        SelectTab(false);
    }
}

// The two tabs sit side by side under one parent: moving the top-scorer tab to the other's
// place swaps their drawing order, so the chosen one is drawn over the other.
void PlayfabManager::SelectTab(bool topScorers) {
    // Set before the rest because ShowAroundCards, called at the end, reads it to pick the card.
    flagCurrentSelectedTopScorer = topScorers;
    if (goBtnTopScorer && goBtnTopToughest) {
        goBtnTopScorer->SetSiblingIndex(goBtnTopToughest->GetSiblingIndex());
        const Vec2 chosen{1.05f, 1.05f}, other{1.0f, 1.0f};
        goBtnTopScorer->localScale = topScorers ? chosen : other;
        goBtnTopToughest->localScale = topScorers ? other : chosen;
    }
    SetShown(goParentTopScorer, topScorers);
    SetShown(goParentTopToughest, !topScorers);
    ShowAroundCards();
}

void PlayfabManager::ShowAroundCards() {
    // A card has content when the object for the player's own row in the first page is active, or
    // when at least one row around the player is; hidden rows do not count.
    const auto filled = [](const Ref<GameObject>& rows, const Ref<GameObject>& top10) {
        if (top10 && top10->activeSelf()) {
            return true;
        }
        if (rows) {
            for (const auto& row : rows->children()) {
                if (row->activeSelf()) {
                    return true;
                }
            }
        }
        return false;
    };
    // Both cards are set on each call, so at most one is visible. Page replies and tab changes all
    // end up here, so their order does not matter.
    SetShown(goParentGroupPlayerScoreLeaderboardAroundPlayer,
             flagCurrentSelectedTopScorer &&
                 filled(goParentPlayerScoreLeaderboardAroundPlayer, goTextTop10));
    SetShown(goParentGroupLeaderboardAroundPlayerToughestPlayer,
             !flagCurrentSelectedTopScorer &&
                 filled(goParentLeaderboardAroundPlayerToughestPlayer, goTextTop10ToughestPlayer));
}

}  // namespace zalvoria
