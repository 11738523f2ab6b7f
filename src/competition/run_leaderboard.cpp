/*
 * Sends names and scores to the service client and turns its reply about the board into a rank on
 * a label. Names pass through Normalise first. Replies arrive in callbacks, and the rank handler
 * holds only a weak reference to the behaviour.
 */
#include "competition/run_leaderboard.h"

#include <memory>

#include "platform/engine/services.h"
#include "platform/services/debug_log.h"
#include "platform/services/number_text.h"

namespace zalvoria {

namespace {

void OnError(const BackendError& error) {
    Log("On Error playfab.");
    Log(error.report);
}

}  // namespace

void RunLeaderboard::SubmitPlayerName(const std::optional<std::string>& playerName) {
    Log("SubmitPlayerName = " + playerName.value_or(""));
    backend().UpdateDisplayName(
        run_names::Normalise(playerName), [](const std::string&) { Log("Updated display name!"); },
        OnError);
}

void RunLeaderboard::SendLeaderboard(int score) {
    backend().UpdateStatistic(
        kHighScoreStatistic, score, [] { Log("Successfull leaderboard sent"); }, OnError);
}

void RunLeaderboard::GetLeaderboardCurrentPosition() {
    // The handler outlives this behaviour's scene only through the slot's shared ownership.
    std::weak_ptr<Component> self = weak_from_this();
    backend().GetLeaderboardAroundPlayer(
        kHighScoreStatistic, 1,
        [self](const std::vector<LeaderboardEntry>& entries) {
            // The lock keeps the behaviour alive while the entries are handled; if it is already
            // gone, the reply is dropped.
            auto me = std::static_pointer_cast<RunLeaderboard>(self.lock());
            if (!me) {
                return;
            }
            for (const LeaderboardEntry& entry : entries) {
                // Positions count from 0, so position 0 is shown as rank 1.
                me->currentRank = entry.position + 1;
                if (me->textCurrentRank) {
                    me->textCurrentRank->text = FormatInt(me->currentRank);
                }
            }
        },
        OnError);
}

namespace run_names {

namespace {

constexpr std::string_view kZeroWidthSpace = "\u200b";

std::size_t CharacterCount(const std::string& text) {
    std::size_t count = 0;
    for (const char c : text) {
        // UTF-8 continuation bytes have the top bits 10 and are skipped, so a two-byte letter
        // counts once.
        count += (static_cast<unsigned char>(c) & 0xC0) != 0x80;
    }
    return count;
}

}  // namespace

std::string Normalise(const std::optional<std::string>& typed) {
    std::string name = typed.value_or("");
    while (name.starts_with(kZeroWidthSpace)) {
        name.erase(0, kZeroWidthSpace.size());
    }
    while (name.ends_with(kZeroWidthSpace)) {
        name.erase(name.size() - kZeroWidthSpace.size());
    }
    // Tested after the trimming, so a name made only of zero-width spaces is replaced too.
    if (!typed || name.empty() || name == " ") {
        name = "Player" + FormatInt(random().Range(0, 9999));
    }
    // Counts characters, not bytes: "Al" has 2 and is stored with two blanks after it, 4 in all.
    if (CharacterCount(name) <= 2) {
        name += "  ";
    }
    return name;
}

}  // namespace run_names

}  // namespace zalvoria
