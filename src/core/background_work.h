#pragma once

#include "core/main_thread.h"

#include <QObject>
#include <QPointer>
#include <QThreadPool>
#include <type_traits>
#include <utility>

namespace tavrel {

// Runs work() on pool, then then(result) on the main thread, unless context (a main-thread
// object) is gone by then. For slow reads and writes (sound server, D-Bus, Secret Service) that
// must not hold up a window.
template <typename Work, typename Then>
void runOnPool(QThreadPool& pool, QObject* context, Work work, Then then) {
    QPointer<QObject> guard(context);
    pool.start([guard, work = std::move(work), then = std::move(then)]() mutable {
        if constexpr (std::is_void_v<std::invoke_result_t<Work>>) {
            work();
            postToMain([guard, then = std::move(then)]() mutable {
                if (guard)
                    then();
            });
        } else {
            auto result = work();
            postToMain([guard, then = std::move(then), result = std::move(result)]() mutable {
                if (guard)
                    then(std::move(result));
            });
        }
    });
}

// runOnPool on the shared thread pool.
template <typename Work, typename Then>
void runInBackground(QObject* context, Work work, Then then) {
    runOnPool(*QThreadPool::globalInstance(), context, std::move(work), std::move(then));
}

} // namespace tavrel
