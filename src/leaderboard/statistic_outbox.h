#pragma once

#include <map>
#include <optional>
#include <string>

#include "platform/backend/backend_client.h"

namespace zalvoria {

// Statistic updates the leaderboard service has not taken yet, kept in the preference store so
// they outlast the run: what failed for a network reason (no connection, time-out, a busy or
// broken service, throttling, an expired session) and what was sent while not logged in. They
// go out after the next successful login, so experience earned offline still reaches the
// toughest-player board.
//
// Rules:
// - "ExperienceTotalScore" is summed by the service, so pending amounts add up into one sum;
//   any other statistic (the high score) is kept by the service as its best, so pending values
//   merge into one maximum.
// - Every update on the wire is counted until its answer came. If the game ends meanwhile, the
//   amount goes back to pending at the next start: sent twice rather than lost.
// - A refusal (any 4xx but 429) is final: the update is dropped with one debug line.
// - An amount moved between pending and the wire (taken to be sent, back after a failure,
//   back at the next start) is moved in one save: a crash in between never loses it.
//
// Keys: "Leaderboard Outbox <statistic>" (pending) and "Leaderboard Outbox Sending <statistic>"
// (on the wire), both integers.
class StatisticOutbox {
public:
    // The run's outbox, made on first use (taking back what an earlier run left on the wire)
    // and forgotten when the engine shuts down.
    static StatisticOutbox& Run();

    static bool IsSum(const std::string& statistic);

    // Keeps `value` for later, merged with what is pending.
    void Keep(const std::string& statistic, int value);
    // Takes what is pending for `statistic` out of the outbox (the caller sends it).
    std::optional<int> TakePending(const std::string& statistic);
    std::optional<int> Pending(const std::string& statistic) const;

    // Bookkeeping of one update on the wire: Sending before it goes, then one of the others
    // when its answer came.
    void Sending(const std::string& statistic, int value);
    void Sent(const std::string& statistic, int value);
    void Failed(const std::string& statistic, int value, const BackendError& error);

    // Nothing of `statistic` pending or on the wire.
    bool Idle(const std::string& statistic) const;
    // How many updates of `statistic` were started this run; a page fetched before the count
    // moved may not show them yet.
    int Started(const std::string& statistic) const;

private:
    StatisticOutbox();
    void Settle(const std::string& statistic, int value);

    std::map<std::string, int> onTheWire_;
    std::map<std::string, int> started_;
};

}  // namespace zalvoria
