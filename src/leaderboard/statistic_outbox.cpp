/*
 * Carries statistic amounts from the moment they are earned until the service answers. Keep merges
 * a value into what waits, NextToSend moves that into a sealed batch and marks the statistic as on
 * the wire, and the sender must then call Sent or Failed, since nothing else clears the mark.
 * Amounts, ids and numbers live in the preference store, while marks, holds, followers and start
 * counts live in memory and go with the instance. A batch left sealed by an earlier run is
 * therefore free to be sent again under its id.
 */
#include "leaderboard/statistic_outbox.h"

#include <algorithm>
#include <cstdint>
#include <limits>
#include <memory>

#include "platform/core/instance_slot.h"
#include "platform/engine/services.h"
#include "platform/services/debug_log.h"
#include "platform/services/random.h"

namespace zalvoria {

namespace {

// The constructor repairs stored leftovers for these names only, so a new statistic that needs the
// same repair has to be listed here.
const char* const kStatistics[] = {"ExperienceTotalScore", "CompetitionHighScore"};

std::string PendingKey(const std::string& statistic) {
    return "Leaderboard Outbox " + statistic;
}
std::string OldSendingKey(const std::string& statistic) {
    return "Leaderboard Outbox Sending " + statistic;
}
std::string BatchKey(const std::string& statistic) {
    return "Leaderboard Outbox Batch " + statistic;
}
std::string BatchIdKey(const std::string& statistic) {
    return "Leaderboard Outbox Batch Id " + statistic;
}
std::string BatchNumberKey(const std::string& statistic) {
    return "Leaderboard Outbox Batch Number " + statistic;
}
constexpr const char* kBatchCountKey = "Leaderboard Outbox Batches";
constexpr std::size_t kIdDigits = 32;

// Accepts exactly 32 lowercase hex digits; an id with capitals counts as lost and is replaced at
// the next start.
bool IsBatchId(const std::string& id) {
    return id.size() == kIdDigits && std::all_of(id.begin(), id.end(), [](char c) {
               return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f');
           });
}

// For a sum, 30 and 12 give 42; otherwise the larger, 30, is kept. A sum past the int range stops
// at its limit: 2147483000 + 1000 gives 2147483647.
int Merge(bool sum, int held, int value) {
    if (!sum) {
        return std::max(held, value);
    }
    // Widened before adding, because overflow of a signed int is undefined.
    const std::int64_t total = std::int64_t(held) + value;
    return static_cast<int>(std::clamp<std::int64_t>(total, std::numeric_limits<int>::min(),
                                                     std::numeric_limits<int>::max()));
}

std::unique_ptr<StatisticOutbox>& RunSlot() {
    static std::unique_ptr<StatisticOutbox> outbox;
    return outbox;
}

}  // namespace

StatisticOutbox& StatisticOutbox::Run() {
    auto& slot = RunSlot();
    if (!slot) {
        // The reset is registered once per process, even if the outbox is made again after a
        // shutdown has cleared the slot.
        static const bool registered = [] {
            RegisterInstanceSlot([] { RunSlot().reset(); });
            return true;
        }();
        (void)registered;
        // The constructor is private, so std::make_unique could not reach it.
        slot.reset(new StatisticOutbox());
    }
    return *slot;
}

StatisticOutbox::StatisticOutbox() {
    PreferenceStore& store = preferences();
    for (const char* statistic : kStatistics) {
        // An older game kept what was on the wire without an id: it waits again, merged.
        const std::string old = OldSendingKey(statistic);
        if (store.HasKey(old)) {
            // Both changes go into one save: if the merged amount were stored while the old key
            // stayed, the next start would add it again.
            store.WriteTogether([&] {
                const int amount = store.GetInt(old);
                store.DeleteKey(old);
                Keep(statistic, amount);
            });
        }
        // A sealed batch whose id was lost can no longer be told from a new update: it gets a
        // new id (it may count twice, but it is not lost).
        if (store.HasKey(BatchKey(statistic)) &&
            !IsBatchId(store.GetString(BatchIdKey(statistic)))) {
            store.SetString(BatchIdKey(statistic), SystemRandomHex(kIdDigits));
        }
    }
}

// Null until Run has made the outbox, and again after the slot is reset, so the pointer should not
// be kept across a shutdown.
StatisticOutbox* StatisticOutbox::Live() {
    return RunSlot().get();
}

bool StatisticOutbox::IsSum(const std::string& statistic) {
    return statistic == "ExperienceTotalScore";
}

void StatisticOutbox::Keep(const std::string& statistic, int value) {
    PreferenceStore& store = preferences();
    const std::string key = PendingKey(statistic);
    // The first value is stored as it is. Merging it with an assumed 0 would turn a first best of
    // -5 into 0.
    const int merged =
        store.HasKey(key) ? Merge(IsSum(statistic), store.GetInt(key), value) : value;
    store.SetInt(key, merged);
}

// An empty result means nothing waits, which differs from a waiting amount of 0.
std::optional<int> StatisticOutbox::Unsealed(const std::string& statistic) const {
    PreferenceStore& store = preferences();
    const std::string key = PendingKey(statistic);
    if (!store.HasKey(key)) {
        return std::nullopt;
    }
    return store.GetInt(key);
}

std::optional<StatisticOutbox::Batch> StatisticOutbox::Sealed(const std::string& statistic) const {
    PreferenceStore& store = preferences();
    if (!store.HasKey(BatchKey(statistic))) {
        return std::nullopt;
    }
    return Batch{store.GetInt(BatchKey(statistic)), store.GetString(BatchIdKey(statistic)),
                 store.GetInt(BatchNumberKey(statistic))};
}

// With 30 sealed and 12 waiting, a sum gives 42 and a best gives 30. While the batch is on the
// wire its 30 is left out and both give 12.
std::optional<int> StatisticOutbox::Pending(const std::string& statistic) const {
    std::optional<int> unsealed = Unsealed(statistic);
    std::optional<Batch> sealed = OnTheWire(statistic) ? std::nullopt : Sealed(statistic);
    if (!sealed) {
        return unsealed;
    }
    return unsealed ? Merge(IsSum(statistic), sealed->value, *unsealed) : sealed->value;
}

std::optional<StatisticOutbox::Batch> StatisticOutbox::NextToSend(const std::string& statistic) {
    if (OnTheWire(statistic) || held_.contains(statistic)) {
        return std::nullopt;
    }
    std::optional<Batch> batch = Sealed(statistic);
    if (!batch) {
        const std::optional<int> unsealed = Unsealed(statistic);
        if (!unsealed) {
            return std::nullopt;
        }
        PreferenceStore& store = preferences();
        // The count is shared by all statistics, so the numbers of one statistic can have gaps. A
        // stored count of 4 makes this batch number 5, and 5 is saved as the new count.
        batch = Batch{*unsealed, SystemRandomHex(kIdDigits), store.GetInt(kBatchCountKey) + 1};
        // The amount leaves what waits and becomes the batch, with its id, in one save: a
        // crash in between neither loses it nor sends it under two ids.
        const bool sealed = store.WriteTogether([&] {
            store.DeleteKey(PendingKey(statistic));
            store.SetInt(BatchKey(statistic), batch->value);
            store.SetString(BatchIdKey(statistic), batch->id);
            store.SetInt(BatchNumberKey(statistic), batch->number);
            store.SetInt(kBatchCountKey, batch->number);
        });
        // A batch the store does not hold is never sent: it could not be sent again under
        // its id.
        if (!sealed) {
            return std::nullopt;
        }
    }
    // Marked only once the batch is known to be stored, so a failed save does not block the
    // statistic. Sending a sealed batch again also passes here and raises the start count.
    onTheWire_.insert(statistic);
    ++started_[statistic];
    return batch;
}

// The three keys go together: an amount left behind without its id would be given a new id at the
// next start and sent again. The shared count stays, so numbers keep rising.
void StatisticOutbox::DropBatch(const std::string& statistic) {
    PreferenceStore& store = preferences();
    store.WriteTogether([&] {
        store.DeleteKey(BatchKey(statistic));
        store.DeleteKey(BatchIdKey(statistic));
        store.DeleteKey(BatchNumberKey(statistic));
    });
}

void StatisticOutbox::Sent(const std::string& statistic, const Batch& batch) {
    onTheWire_.erase(statistic);
    std::optional<Batch> sealed = Sealed(statistic);
    // The id must match, so an answer for another batch cannot remove the one now sealed.
    if (sealed && sealed->id == batch.id) {
        DropBatch(statistic);
    }
}

void StatisticOutbox::Failed(const std::string& statistic, const Batch& batch,
                             const BackendError& error) {
    // Cleared for every kind of error, or a batch kept for another try could never be sent again
    // in this run.
    onTheWire_.erase(statistic);
    if (error.kind != BackendError::Kind::final) {
        return;  // sealed as it is, for the next send
    }
    std::optional<Batch> sealed = Sealed(statistic);
    if (sealed && sealed->id == batch.id) {
        DropBatch(statistic);
    }
    // Only the report's first line is logged; without a line break, find gives npos and substr
    // takes the whole text.
    Log("Leaderboard update dropped: " + statistic + " " + std::to_string(batch.value) +
        " was refused (" + error.report.substr(0, error.report.find('\n')) + ")");
}

void StatisticOutbox::Follow(const std::string& statistic, std::function<void()> answered) {
    // Empty functions are left out, so whatever TakeFollowers returns can be called without a
    // check.
    if (answered) {
        followers_[statistic].push_back(std::move(answered));
    }
}

std::vector<std::function<void()>> StatisticOutbox::TakeFollowers(const std::string& statistic) {
    std::vector<std::function<void()>> taken;
    auto found = followers_.find(statistic);
    if (found != followers_.end()) {
        // The list is moved out and its entry erased before any call is made, so a follower that
        // calls Follow again starts a new list instead of changing the one being run.
        taken.swap(found->second);
        followers_.erase(found);
    }
    return taken;
}

// Holds are not counted: one Release ends any number of them. A batch already on the wire is not
// affected.
void StatisticOutbox::Hold(const std::string& statistic) {
    held_.insert(statistic);
}

void StatisticOutbox::Release(const std::string& statistic) {
    held_.erase(statistic);
}

bool StatisticOutbox::OnTheWire(const std::string& statistic) const {
    return onTheWire_.contains(statistic);
}

bool StatisticOutbox::Idle(const std::string& statistic) const {
    return !OnTheWire(statistic) && !Unsealed(statistic) && !Sealed(statistic);
}

int StatisticOutbox::Started(const std::string& statistic) const {
    // Looked up with find, since operator[] would insert an entry and cannot be used in a const
    // method.
    auto found = started_.find(statistic);
    return found == started_.end() ? 0 : found->second;
}

}  // namespace zalvoria
