#include "platform/core/routine_scheduler.h"

#include <algorithm>

#include "platform/core/game_time.h"
#include "platform/core/guarded_step.h"

namespace zalvoria {

namespace {
// Frame times are sums of 1/60; a tolerance keeps 18 frames from falling short of 0.3 s.
constexpr double kTimeTolerance = 1e-6;

void MarkSuspended(Routine::Handle h, Routine::promise_type::Wait wait, double resumeAt) {
    auto& p = h.promise();
    p.wait = wait;
    p.resumeAt = resumeAt;
    p.suspendedFrame = Time().frame;
    p.suspendedPhase = Time().phase;
}
}  // namespace

void WaitForSeconds::await_suspend(Routine::Handle h) const noexcept {
    MarkSuspended(h, Routine::promise_type::Wait::seconds, Time().time + double(seconds));
}
void NextFrame::await_suspend(Routine::Handle h) const noexcept {
    MarkSuspended(h, Routine::promise_type::Wait::nextFrame, 0.0);
}
void EndOfFrame::await_suspend(Routine::Handle h) const noexcept {
    MarkSuspended(h, Routine::promise_type::Wait::endOfFrame, 0.0);
}

RoutineScheduler::~RoutineScheduler() {
    StopEverything();
}

RoutineScheduler::Id RoutineScheduler::Start(Behaviour* owner, Routine routine) {
    Routine::Handle h = routine.Release();
    if (!h) {
        return 0;
    }
    const Id id = nextId_++;
    entries_.push_back({id, owner, h});
    Resume(entries_.size() - 1);
    auto it =
        std::find_if(entries_.begin(), entries_.end(), [id](const Entry& e) { return e.id == id; });
    const bool finished = it == entries_.end() || it->dead;
    if (running_.empty()) {
        Compact();
    }
    return finished ? 0 : id;
}

void RoutineScheduler::Resume(std::size_t i) {
    const Id id = entries_[i].id;
    Routine::Handle h = entries_[i].handle;
    running_.push_back(id);
    // The innermost step is the one that waited; each step that ends lets the routine awaiting
    // it go on, up to the routine the scheduler holds.
    auto stopped = [this, id] {
        auto it = std::find_if(entries_.begin(), entries_.end(),
                               [id](const Entry& e) { return e.id == id; });
        return it == entries_.end() || it->dead;
    };
    Routine::Handle step = Routine::Innermost(h);
    step.resume();
    while (step != h && step.done() && !stopped()) {
        Routine::Handle awaiting = step.promise().parent;
        awaiting.promise().child = {};
        step = awaiting;
        step.resume();
    }
    running_.pop_back();
    // The entry may have moved (routines started meanwhile) or been stopped.
    auto it =
        std::find_if(entries_.begin(), entries_.end(), [id](const Entry& e) { return e.id == id; });
    if (it == entries_.end()) {
        return;
    }
    if (h.done()) {
        if (auto error = h.promise().error) {
            log_("routine ended by an error: " + FailureReason(error));
        }
        it->dead = true;
    }
    if (it->dead && it->handle) {
        it->handle.destroy();
        it->handle = {};
    }
}

void RoutineScheduler::Kill(Entry& e) {
    e.dead = true;
    // A routine that is running (it stopped itself, or started the one that stops it) is
    // freed once it suspends again.
    if (!IsRunning(e.id) && e.handle) {
        e.handle.destroy();
        e.handle = {};
    }
}

void RoutineScheduler::Stop(Id id) {
    for (auto& e : entries_) {
        if (e.id == id && !e.dead) {
            Kill(e);
        }
    }
    if (running_.empty()) {
        Compact();
    }
}

// Marks every routine of the owner first and compacts once: compacting while walking the
// entries would leave the walk on moved elements.
void RoutineScheduler::StopAll(const Behaviour* owner) {
    for (auto& e : entries_) {
        if (e.owner == owner && !e.dead) {
            Kill(e);
        }
    }
    if (running_.empty()) {
        Compact();
    }
}

void RoutineScheduler::StopEverything() {
    for (auto& e : entries_) {
        if (e.handle && !IsRunning(e.id)) {
            e.handle.destroy();
            e.handle = {};
        }
        e.dead = true;
    }
    if (running_.empty()) {
        entries_.clear();
    }
}

bool RoutineScheduler::IsRunning(Id id) const {
    return std::find(running_.begin(), running_.end(), id) != running_.end();
}

// Resumes, in start order, every live routine whose wait `due` says is over. Routines started
// during the pass are left for their own next pass.
template <typename Due>
void RoutineScheduler::ResumeWhere(Due due) {
    const std::size_t count = entries_.size();
    for (std::size_t i = 0; i < count && i < entries_.size(); ++i) {
        Entry& e = entries_[i];
        if (!e.dead && due(Routine::Innermost(e.handle).promise())) {
            Resume(i);
        }
    }
    Compact();
}

void RoutineScheduler::ResumeTimed() {
    const GameTime& now = Time();
    using Wait = Routine::promise_type::Wait;
    ResumeWhere([&now](const Routine::promise_type& p) {
        if (p.suspendedFrame >= now.frame) {
            return false;
        }
        return p.wait == Wait::nextFrame ||
               (p.wait == Wait::seconds && now.time + kTimeTolerance >= p.resumeAt);
    });
}

void RoutineScheduler::ResumeEndOfFrame() {
    const GameTime& now = Time();
    ResumeWhere([&now](const Routine::promise_type& p) {
        return p.wait == Routine::promise_type::Wait::endOfFrame && p.suspendedPhase < now.phase;
    });
}

void RoutineScheduler::Compact() {
    std::erase_if(entries_, [](const Entry& e) { return e.dead && !e.handle; });
}

std::size_t RoutineScheduler::Count() const {
    return std::count_if(entries_.begin(), entries_.end(), [](const Entry& e) { return !e.dead; });
}

std::optional<double> RoutineScheduler::SecondsUntilDue(double now) const {
    std::optional<double> due;
    for (const Entry& e : entries_) {
        if (e.dead || !e.handle) {
            continue;
        }
        const Routine::promise_type& p = e.handle.promise();
        const double in =
            p.wait == Routine::promise_type::Wait::seconds ? std::max(0.0, p.resumeAt - now) : 0.0;
        due = due ? std::min(*due, in) : in;
    }
    return due;
}

std::size_t RoutineScheduler::CountOf(const Behaviour* owner) const {
    return std::count_if(entries_.begin(), entries_.end(),
                         [owner](const Entry& e) { return !e.dead && e.owner == owner; });
}

}  // namespace zalvoria
