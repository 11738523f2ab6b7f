#pragma once
// The one place that names the coroutine library. The web build's libc++ has only the
// experimental header, so everything else spells `coro::` and awaiters' await_suspend
// return void (the only form both libraries agree on).
#if __has_include(<coroutine>) && !defined(ZALVORIA_EXPERIMENTAL_COROUTINES)
#include <coroutine>
namespace zalvoria::coro {
using std::coroutine_handle;
using std::suspend_always;
using std::suspend_never;
}  // namespace zalvoria::coro
#else
#include <experimental/coroutine>
namespace zalvoria::coro {
using std::experimental::coroutine_handle;
using std::experimental::suspend_always;
using std::experimental::suspend_never;
}  // namespace zalvoria::coro
#endif
