#pragma once

#include <functional>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "platform/backend/backend_client.h"

namespace zalvoria {

// Statistic updates the leaderboard service has not taken yet, kept in the preference store so
// they outlast the run. Each update goes out exactly once to a service that keeps the ids it
// applied, and at least once to one that does not.
//
// Rules:
// - What waits is sealed into one numbered batch with a random id (from the system's entropy
//   source), stored together with its amount in one save before it is first sent. Until the
//   service answers it, the batch is sent again as it is, with the same id; points earned
//   meanwhile wait apart and start the next batch. So a slow answer, a connection dropped
//   after the service took the update, or a kill before the answer came never counts twice.
// - One batch of a statistic is on the wire at a time; the next is sealed once it is answered.
// - "ExperienceTotalScore" is summed by the service, so waiting amounts add up into one sum;
//   any other statistic (the high score) is kept by the service as its best, so waiting values
//   merge into one maximum.
// - A network fault, a busy or broken service, throttling or an expired session leaves the
//   batch sealed for the next send (the next update of the statistic, the next screen with the
//   leaderboard, or the next login). A refusal (any other 4xx) is final: the batch is dropped
//   with one debug line.
// - A hold (while a new high score waits for its name) keeps a statistic from being sent until
//   it is released; the hold lasts only for the run.
//
// Keys, per statistic: "Leaderboard Outbox <statistic>" (not sealed yet, integer),
// "Leaderboard Outbox Batch <statistic>" (the sealed batch's amount, integer), "Leaderboard
// Outbox Batch Id <statistic>" (its id, text) and "Leaderboard Outbox Batch Number <statistic>"
// (its number, integer); "Leaderboard Outbox Batches" counts the batches sealed. An older
// "Leaderboard Outbox Sending <statistic>" is taken back into what waits at the next start.
class StatisticOutbox {
public:
    struct Batch {
        int value = 0;
        std::string id;
        int number = 0;
    };

    // The run's outbox, made on first use and forgotten when the engine shuts down.
    static StatisticOutbox& Run();
    // The run's outbox if it was made, without making it.
    static StatisticOutbox* Live();

    static bool IsSum(const std::string& statistic);

    // Keeps `value` for the next batch, merged with what is not sealed yet.
    void Keep(const std::string& statistic, int value);
    // All of `statistic` that waits and is not on the wire now (the sealed batch merged with
    // what follows it).
    std::optional<int> Pending(const std::string& statistic) const;
    std::optional<Batch> Sealed(const std::string& statistic) const;

    // The batch to send now, counted as on the wire: the sealed one, or with none sealed, what
    // waits sealed into a new one. Nothing while a batch is on the wire, the statistic is held,
    // or nothing waits.
    std::optional<Batch> NextToSend(const std::string& statistic);
    // The answer of a batch on the wire: taken (the batch goes), or failed.
    void Sent(const std::string& statistic, const Batch& batch);
    void Failed(const std::string& statistic, const Batch& batch, const BackendError& error);

    // A call for when the batch after the one on the wire is answered (the caller's points
    // wait in it); TakeFollowers hands them over, once.
    void Follow(const std::string& statistic, std::function<void()> answered);
    std::vector<std::function<void()>> TakeFollowers(const std::string& statistic);

    void Hold(const std::string& statistic);
    void Release(const std::string& statistic);

    bool OnTheWire(const std::string& statistic) const;
    // Nothing of `statistic` waiting or on the wire.
    bool Idle(const std::string& statistic) const;
    // How many updates of `statistic` were started this run; a page fetched before the count
    // moved may not show them yet.
    int Started(const std::string& statistic) const;

private:
    StatisticOutbox();
    std::optional<int> Unsealed(const std::string& statistic) const;
    void DropBatch(const std::string& statistic);

    std::set<std::string> onTheWire_;
    std::set<std::string> held_;
    std::map<std::string, std::vector<std::function<void()>>> followers_;
    std::map<std::string, int> started_;
};

}  // namespace zalvoria
