#include "credentials/keychain_queue.h"

namespace tavrel {

QThreadPool& keychainQueue() {
    static QThreadPool* queue = [] {
        auto* pool = new QThreadPool;
        pool->setMaxThreadCount(1);
        pool->setObjectName(QStringLiteral("keychain"));
        return pool;
    }();
    return *queue;
}

} // namespace tavrel
