#pragma once

#include "core/async/async_slot.h"

#include <QCoreApplication>
#include <QCoroTask>
#include <QTimer>
#include <memory>
#include <stop_token>
#include <type_traits>
#include <utility>

namespace tavrel {

// The caller's view of a task started with spawnMain. Dropping a handle does not cancel the task.
template <typename T> class TaskHandle {
public:
    TaskHandle() = default;

    void cancel() const {
        if (m_state)
            m_state->stop.request_stop();
    }
    bool isCancelled() const { return m_state && m_state->stop.stop_requested(); }
    bool isFinished() const { return m_state && m_state->result->isDone(); }
    bool isValid() const { return m_state != nullptr; }

    // Awaits the task's value, or rethrows the exception it ended with.
    QCoro::Task<T> result() const {
        auto slot = m_state->result;
        co_return co_await slot->wait();
    }

private:
    struct State {
        std::stop_source stop;
        std::shared_ptr<AsyncSlot<T>> result = AsyncSlot<T>::create();
    };

    template <typename Fn> friend auto spawnMain(Fn fn);

    std::shared_ptr<State> m_state;
};

namespace detail {

template <typename Fn> using SpawnedTask = std::invoke_result_t<Fn, std::stop_token>;

template <typename Task> struct TaskValue;
template <typename T> struct TaskValue<QCoro::Task<T>> { using type = T; };

template <typename Fn> using SpawnedValue = typename TaskValue<SpawnedTask<Fn>>::type;

// Owns fn in its frame for as long as the coroutine fn returned is running.
template <typename T, typename Fn>
QCoro::Task<> runSpawned(std::shared_ptr<AsyncSlot<T>> slot, std::stop_token token, Fn fn) {
    try {
        if constexpr (std::is_void_v<T>) {
            co_await fn(token);
            slot->complete();
        } else {
            slot->complete(co_await fn(token));
        }
    } catch (...) {
        slot->fail(std::current_exception());
    }
}

} // namespace detail

// Starts fn(stopToken), a coroutine returning QCoro::Task<T>, on the main thread's next loop turn:
// a task always runs later than the code that created it. Call from the main thread.
template <typename Fn> auto spawnMain(Fn fn) {
    using T = detail::SpawnedValue<Fn>;
    TaskHandle<T> handle;
    handle.m_state = std::make_shared<typename TaskHandle<T>::State>();
    auto state = handle.m_state;
    QTimer::singleShot(0, QCoreApplication::instance(), [state, fn = std::move(fn)]() mutable {
        detail::runSpawned<T>(state->result, state->stop.get_token(), std::move(fn));
    });
    return handle;
}

} // namespace tavrel
