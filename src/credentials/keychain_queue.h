#pragma once

#include "core/background_work.h"

#include <QThreadPool>
#include <utility>

namespace tavrel {

// One worker thread for every keychain read and write made on behalf of a window: the Secret
// Service may be slow or prompt for the keyring password, and the window must keep answering.
// Work runs in the order it was queued, so a read never overtakes an earlier write.
QThreadPool& keychainQueue();

// Runs work() on the keychain queue, then then(result) on the main thread unless context is gone.
template <typename Work, typename Then>
void runOnKeychainQueue(QObject* context, Work work, Then then) {
    runOnPool(keychainQueue(), context, std::move(work), std::move(then));
}

} // namespace tavrel
