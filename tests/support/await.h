#pragma once

#include <QCoreApplication>
#include <QCoroTask>
#include <QEventLoop>
#include <QTimer>
#include <chrono>
#include <exception>
#include <optional>
#include <stdexcept>
#include <type_traits>

namespace tavrel::testing {

// Runs the event loop until task ends; returns its value or rethrows its exception.
// A task still running after the limit fails the test instead of hanging it.
template <typename T>
T await(QCoro::Task<T> task, std::chrono::milliseconds limit = std::chrono::seconds(20)) {
    using Stored = std::conditional_t<std::is_void_v<T>, bool, T>;
    QEventLoop loop;
    std::optional<Stored> value;
    std::exception_ptr error;
    bool done = false;
    auto runner = [&]() -> QCoro::Task<> {
        try {
            if constexpr (std::is_void_v<T>) {
                co_await task;
                value = true;
            } else {
                value = co_await task;
            }
        } catch (...) {
            error = std::current_exception();
        }
        done = true;
        loop.quit();
    };
    auto running = runner();
    if (!done) {
        QTimer::singleShot(limit, &loop, [&loop] { loop.quit(); });
        loop.exec();
    }
    if (!done)
        throw std::runtime_error("task did not finish in time");
    if (error)
        std::rethrow_exception(error);
    if constexpr (!std::is_void_v<T>)
        return std::move(*value);
}

// Runs the main loop's queued work, such as the resumptions of tasks cancelled as their owner
// went, so that none is left suspended when the test ends.
inline void settleQueuedWork() {
    for (int i = 0; i < 50; ++i)
        QCoreApplication::processEvents();
}

// Runs the main loop's queued work when destroyed. Declared just before an object among a
// fixture's members, it lets the tasks that object cancels as it goes end (their resumptions are
// queued) while the members declared before it still exist.
struct SettledOnDestruction {
    ~SettledOnDestruction() { settleQueuedWork(); }
};

} // namespace tavrel::testing
