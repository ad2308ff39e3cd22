#pragma once

#include "platform/application_icons.h"

#include <QSemaphore>
#include <atomic>

namespace tavrel::testing {

// A read that lasts until the test lets it end (at most ten seconds, so a fault shows as a
// failure rather than a hang).
struct HeldRead {
    void operator()() {
        started.release();
        endedWhenLetGo = mayEnd.tryAcquire(1, 10000);
        ended.release();
    }
    QSemaphore started;
    QSemaphore mayEnd;
    QSemaphore ended;
    std::atomic<bool> endedWhenLetGo = false;
};

// Icons whose every lookup is a held read.
class HeldIcons final : public ApplicationIcons {
public:
    explicit HeldIcons(HeldRead& read) : m_read(read) {}
    QImage icon(const QString&, int) const override {
        m_read();
        return {};
    }

private:
    HeldRead& m_read;
};

} // namespace tavrel::testing
