#pragma once

#include "core/errors.h"
#include "core/main_thread.h"

#include <coroutine>
#include <exception>
#include <memory>
#include <mutex>
#include <optional>
#include <stop_token>
#include <type_traits>
#include <variant>
#include <vector>

namespace tavrel {

// Throws CancellationError when the token has been triggered.
inline void throwIfCancelled(const std::stop_token& token) {
    if (token.stop_requested())
        throw CancellationError();
}

// A one-shot result that coroutines can await. The first complete() or fail() wins; waiting
// coroutines are always resumed on the main thread, on a later loop turn, whichever thread
// delivered the result.
template <typename T> class AsyncSlot : public std::enable_shared_from_this<AsyncSlot<T>> {
    using Stored = std::conditional_t<std::is_void_v<T>, std::monostate, T>;

public:
    static std::shared_ptr<AsyncSlot> create() { return std::shared_ptr<AsyncSlot>(new AsyncSlot); }

    template <typename... Args> bool complete(Args&&... args) {
        std::unique_lock lock(m_mutex);
        if (m_done)
            return false;
        m_value.emplace(std::forward<Args>(args)...);
        return settle(lock);
    }

    bool fail(std::exception_ptr error) {
        std::unique_lock lock(m_mutex);
        if (m_done)
            return false;
        m_error = std::move(error);
        return settle(lock);
    }

    bool isDone() const {
        std::lock_guard lock(m_mutex);
        return m_done;
    }

    // Awaitable; throws CancellationError when token is triggered first.
    auto wait(std::stop_token token = {}) { return Awaiter{this->shared_from_this(), token, {}}; }

private:
    AsyncSlot() = default;

    bool settle(std::unique_lock<std::mutex>& lock) {
        m_done = true;
        auto waiters = std::move(m_waiters);
        lock.unlock();
        for (auto handle : waiters)
            postToMain([handle] { handle.resume(); });
        return true;
    }

    // Registers a waiter; false when the result is already there.
    bool addWaiter(std::coroutine_handle<> handle) {
        std::lock_guard lock(m_mutex);
        if (m_done)
            return false;
        m_waiters.push_back(handle);
        return true;
    }

    T take() {
        std::lock_guard lock(m_mutex);
        if (m_error)
            std::rethrow_exception(m_error);
        if constexpr (!std::is_void_v<T>)
            return *m_value;
    }

    struct Awaiter {
        std::shared_ptr<AsyncSlot> slot;
        std::stop_token token;
        std::unique_ptr<std::stop_callback<std::function<void()>>> onStop;

        bool await_ready() const { return slot->isDone(); }
        bool await_suspend(std::coroutine_handle<> handle) {
            if (!slot->addWaiter(handle))
                return false;
            if (token.stop_possible()) {
                std::weak_ptr<AsyncSlot> weak = slot;
                onStop = std::make_unique<std::stop_callback<std::function<void()>>>(
                    token, std::function<void()>([weak] {
                        if (auto s = weak.lock())
                            s->fail(std::make_exception_ptr(CancellationError()));
                    }));
            }
            return true;
        }
        T await_resume() {
            onStop.reset();
            // The resumption runs a loop turn after the result came: a waiter cancelled in
            // between must not go on with objects its canceller may have destroyed.
            throwIfCancelled(token);
            return slot->take();
        }
    };

    mutable std::mutex m_mutex;
    bool m_done = false;
    std::optional<Stored> m_value;
    std::exception_ptr m_error;
    std::vector<std::coroutine_handle<>> m_waiters;
};

} // namespace tavrel
