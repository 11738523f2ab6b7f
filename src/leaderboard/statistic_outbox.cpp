/*
 * Tracks leaderboard updates through two stored integers per statistic, one pending and one on the
 * wire, with in-memory counts of the updates still unanswered. An amount is taken from pending,
 * recorded by Sending, then closed by exactly one Sent or Failed, and a failure that is not final
 * puts it back in pending. The stored integers outlast the run but the counts do not, so the
 * constructor moves leftover wire amounts back to pending.
 */
#include "leaderboard/statistic_outbox.h"

#include <algorithm>
#include <cstdint>
#include <limits>
#include <memory>

#include "platform/core/instance_slot.h"
#include "platform/engine/services.h"
#include "platform/services/debug_log.h"

namespace zalvoria {

namespace {

// The statistics whose wire amounts are recovered at start; one missing here would leave its
// amount under the sending key.
const char* const kStatistics[] = {"ExperienceTotalScore", "CompetitionHighScore"};

std::string PendingKey(const std::string& statistic) {
    return "Leaderboard Outbox " + statistic;
}
std::string SendingKey(const std::string& statistic) {
    return "Leaderboard Outbox Sending " + statistic;
}

// Adds in 64 bits and clamps, so a huge sum sticks at the int limit instead of wrapping:
// 2147483000 + 1000 gives 2147483647.
int Merge(bool sum, int held, int value) {
    if (!sum) {
        return std::max(held, value);
    }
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
        // The static makes the registration happen once, even when the outbox is made again after
        // a reset emptied the slot.
        static const bool registered = [] {
            RegisterInstanceSlot([] { RunSlot().reset(); });
            return true;
        }();
        (void)registered;
        slot.reset(new StatisticOutbox());
    }
    return *slot;
}

StatisticOutbox::StatisticOutbox() {
    // What the last run had on the wire may never have arrived: it is pending again.
    // Moved in one save each: a crash in between would lose the amount.
    PreferenceStore& store = preferences();
    for (const char* statistic : kStatistics) {
        const std::string key = SendingKey(statistic);
        if (store.HasKey(key)) {
            store.WriteTogether([&] {
                // The amount is read before its key goes. With 30 pending and 20 left on the wire,
                // the experience total ends as 50 pending.
                const int amount = store.GetInt(key);
                store.DeleteKey(key);
                Keep(statistic, amount);
            });
        }
    }
}

bool StatisticOutbox::IsSum(const std::string& statistic) {
    return statistic == "ExperienceTotalScore";
}

void StatisticOutbox::Keep(const std::string& statistic, int value) {
    PreferenceStore& store = preferences();
    const std::string key = PendingKey(statistic);
    // A first value is stored as it is rather than merged with 0, which would turn a negative
    // maximum into 0.
    const int merged =
        store.HasKey(key) ? Merge(IsSum(statistic), store.GetInt(key), value) : value;
    store.SetInt(key, merged);
}

std::optional<int> StatisticOutbox::Pending(const std::string& statistic) const {
    PreferenceStore& store = preferences();
    const std::string key = PendingKey(statistic);
    if (!store.HasKey(key)) {
        return std::nullopt;
    }
    return store.GetInt(key);
}

// This deletes only the pending key; to move the amount in one save, the caller has to wrap this
// call and Sending in one WriteTogether.
std::optional<int> StatisticOutbox::TakePending(const std::string& statistic) {
    std::optional<int> value = Pending(statistic);
    if (value) {
        preferences().DeleteKey(PendingKey(statistic));
    }
    return value;
}

void StatisticOutbox::Sending(const std::string& statistic, int value) {
    PreferenceStore& store = preferences();
    const std::string key = SendingKey(statistic);
    const int held = store.HasKey(key) ? Merge(IsSum(statistic), store.GetInt(key), value) : value;
    store.SetInt(key, held);
    ++onTheWire_[statistic];
    ++started_[statistic];
}

// Closes one update. For a sum, 20 and 30 on the wire are held as 50, and settling the 20 leaves
// 30. A maximum cannot be taken apart again, so it stays until the last answer deletes the key.
void StatisticOutbox::Settle(const std::string& statistic, int value) {
    PreferenceStore& store = preferences();
    const std::string key = SendingKey(statistic);
    int& count = onTheWire_[statistic];
    // An answer without a matching Sending cannot push the count below zero.
    count = std::max(0, count - 1);
    if (count == 0) {
        store.DeleteKey(key);
    } else if (IsSum(statistic) && store.HasKey(key)) {
        store.SetInt(key, store.GetInt(key) - value);
    }
}

void StatisticOutbox::Sent(const std::string& statistic, int value) {
    Settle(statistic, value);
}

void StatisticOutbox::Failed(const std::string& statistic, int value, const BackendError& error) {
    if (error.kind == BackendError::Kind::final) {
        Settle(statistic, value);
        // Only the report's first line is logged; without a line break, find gives npos and substr
        // keeps it whole.
        Log("Leaderboard update dropped: " + statistic + " " + std::to_string(value) +
            " was refused (" + error.report.substr(0, error.report.find('\n')) + ")");
        return;
    }
    // Off the wire and back to pending in one save, so a crash in between loses nothing.
    preferences().WriteTogether([&] {
        Settle(statistic, value);
        Keep(statistic, value);
    });
}

bool StatisticOutbox::Idle(const std::string& statistic) const {
    auto wire = onTheWire_.find(statistic);
    return !Pending(statistic) && (wire == onTheWire_.end() || wire->second == 0);
}

int StatisticOutbox::Started(const std::string& statistic) const {
    // Uses find because operator[] would insert an entry, which a const method cannot do. The
    // count never goes down, even after a failure.
    auto found = started_.find(statistic);
    return found == started_.end() ? 0 : found->second;
}

}  // namespace zalvoria
