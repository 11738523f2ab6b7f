#pragma once
#include <cstdint>
#include <exception>
#include <utility>

#include "platform/core/coroutine.h"

namespace zalvoria {

// A timed routine: a coroutine owned by the behaviour that started it.
//
// Rules:
// - StartCoroutine runs the routine at once, up to its first co_await.
// - co_await WaitForSeconds{t} resumes in the first frame whose game time reaches the start
//   plus t; WaitForSeconds{0} still waits for the next frame. co_await NextFrame{} resumes in
//   the next frame, co_await EndOfFrame{} after this frame was drawn.
// - A routine dies with its behaviour: object removed or hidden, or StopAllCoroutines. Its
//   locals are freed then.
// - Re-read object references after every co_await: the object may be gone.
// - Take parameters by value: reference parameters dangle after the first suspension. A step
//   (below) may take references to its awaiting routine's locals: that frame outlives the step.
// - An exception that escapes a routine ends that routine with one debug line.
// - A routine may await another one, its step: `co_await IEDrawSign(...)` runs the step at once,
//   and the awaiting routine goes on when the step has ended, in the same frame. A step that
//   fails passes its exception on to the routine awaiting it. Stopping a routine stops the step
//   it awaits, and frees it.
// - A routine is made to be started or awaited: dropping one unstarted is a mistake the
//   compiler reports.
class [[nodiscard]] Routine {
public:
    struct promise_type {
        enum class Wait { none, seconds, nextFrame, endOfFrame };
        Wait wait = Wait::none;
        double resumeAt = 0.0;
        std::int64_t suspendedFrame = 0;
        std::uint64_t suspendedPhase = 0;
        std::exception_ptr error;
        // The routine awaiting this one, and the one this one awaits.
        coro::coroutine_handle<promise_type> parent;
        coro::coroutine_handle<promise_type> child;

        Routine get_return_object() {
            return Routine{coro::coroutine_handle<promise_type>::from_promise(*this)};
        }
        coro::suspend_always initial_suspend() noexcept { return {}; }
        coro::suspend_always final_suspend() noexcept { return {}; }
        void return_void() noexcept {}
        void unhandled_exception() noexcept { error = std::current_exception(); }
    };
    using Handle = coro::coroutine_handle<promise_type>;

    Routine(Routine&& other) noexcept : handle_(std::exchange(other.handle_, {})) {}
    Routine& operator=(Routine&& other) noexcept {
        if (this != &other) {
            if (handle_) {
                handle_.destroy();
            }
            handle_ = std::exchange(other.handle_, {});
        }
        return *this;
    }
    Routine(const Routine&) = delete;
    ~Routine() {
        if (handle_) {
            handle_.destroy();
        }
    }

    Handle Release() { return std::exchange(handle_, {}); }

    // Awaiting a routine: it runs at once up to its first wait; when it ended there the awaiting
    // routine simply goes on, otherwise the scheduler resumes the step until it ends.
    struct StepAwaiter {
        Handle step;
        // Not const: resuming goes through the handle, and libc++ gives const handles no resume().
        bool await_ready() {
            if (!step) {
                return true;
            }
            step.resume();
            return step.done();
        }
        void await_suspend(Handle awaiting) const noexcept {
            awaiting.promise().child = step;
            step.promise().parent = awaiting;
        }
        void await_resume() const {
            if (step && step.promise().error) {
                std::rethrow_exception(step.promise().error);
            }
        }
    };
    // The routine object stays with the awaiting routine until the step ended, so the step's
    // frame is freed with it.
    StepAwaiter operator co_await() && noexcept { return StepAwaiter{handle_}; }

    // The step the routine awaits now, and its own step, and so on: the routine that waits.
    static Handle Innermost(Handle h) {
        while (h && h.promise().child) {
            h = h.promise().child;
        }
        return h;
    }

private:
    explicit Routine(Handle h) : handle_(h) {}
    Handle handle_;
};

struct WaitForSeconds {
    float seconds;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const noexcept;
    void await_resume() const noexcept {}
};

struct NextFrame {
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const noexcept;
    void await_resume() const noexcept {}
};

struct EndOfFrame {
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const noexcept;
    void await_resume() const noexcept {}
};

}  // namespace zalvoria
