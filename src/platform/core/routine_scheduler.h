#pragma once
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/routine.h"

namespace zalvoria {

class Behaviour;

// Keeps every running routine with its owner and resumes them at their points of the frame.
// Routines resume in the order they were started.
class RoutineScheduler {
public:
    using Id = std::uint64_t;
    using Log = std::function<void(const std::string&)>;

    explicit RoutineScheduler(Log log) : log_(std::move(log)) {}
    ~RoutineScheduler();

    // Runs the routine up to its first suspension; returns 0 when it already finished.
    Id Start(Behaviour* owner, Routine routine);
    void Stop(Id id);
    void StopAll(const Behaviour* owner);
    void StopEverything();

    // The two resume points of the frame order.
    void ResumeTimed();       // after Update: waits for seconds and for the next frame
    void ResumeEndOfFrame();  // after drawing

    std::size_t Count() const;
    // Game seconds from `now` until the first live routine is due: 0 for one waiting for a
    // frame (or anything but seconds), nullopt when none runs.
    std::optional<double> SecondsUntilDue(double now) const;
    std::size_t CountOf(const Behaviour* owner) const;

private:
    struct Entry {
        Id id;
        Behaviour* owner;
        Routine::Handle handle;
        bool dead = false;
    };
    void Resume(std::size_t i);
    template <typename Due>
    void ResumeWhere(Due due);
    void Compact();
    void Kill(Entry& e);
    bool IsRunning(Id id) const;

    Log log_;
    std::vector<Entry> entries_;
    Id nextId_ = 1;
    std::vector<Id> running_;  // routines whose frames are on the stack now, innermost last
};

}  // namespace zalvoria
