#pragma once

#include "core/main_thread.h"

#include <QObject>
#include <QPointer>
#include <QThreadPool>
#include <type_traits>
#include <utility>

namespace tavrel {

// One worker thread for every keychain read and write made on behalf of a window: the Secret
// Service may be slow or prompt for the keyring password, and the window must keep answering.
// Work runs in the order it was queued, so a read never overtakes an earlier write.
QThreadPool& keychainQueue();

// Runs work() on the keychain queue, then then(result) on the main thread unless context is gone.
template <typename Work, typename Then>
void runOnKeychainQueue(QObject* context, Work work, Then then) {
    QPointer<QObject> guard(context);
    keychainQueue().start([guard, work = std::move(work), then = std::move(then)]() mutable {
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

} // namespace tavrel
