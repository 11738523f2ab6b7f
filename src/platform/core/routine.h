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
// - Take parameters by value: reference parameters dangle after the first suspension.
// - An exception that escapes a routine ends that routine with one debug line.
class Routine {
public:
    struct promise_type {
        enum class Wait { none, seconds, nextFrame, endOfFrame };
        Wait wait = Wait::none;
        double resumeAt = 0.0;
        std::int64_t suspendedFrame = 0;
        std::uint64_t suspendedPhase = 0;
        std::exception_ptr error;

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
            if (handle_)
                handle_.destroy();
            handle_ = std::exchange(other.handle_, {});
        }
        return *this;
    }
    Routine(const Routine&) = delete;
    ~Routine() {
        if (handle_)
            handle_.destroy();
    }

    Handle Release() { return std::exchange(handle_, {}); }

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
