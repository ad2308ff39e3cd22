#include "core/system_clock.h"

#include "core/async/async_slot.h"

#include <QCoreApplication>
#include <QTimer>
#include <time.h>

namespace tavrel {

namespace {

Clock::Instant readClock(clockid_t id) {
    timespec ts{};
    clock_gettime(id, &ts);
    return std::chrono::seconds(ts.tv_sec) + std::chrono::nanoseconds(ts.tv_nsec);
}

} // namespace

Clock::Instant SystemClock::now() const {
    return readClock(CLOCK_MONOTONIC);
}

Clock::Instant SystemClock::bootNow() const {
    return readClock(CLOCK_BOOTTIME);
}

QCoro::Task<void> SystemClock::sleep(Duration duration, std::stop_token token) {
    auto slot = AsyncSlot<void>::create();
    auto ms = std::chrono::ceil<std::chrono::milliseconds>(std::max(duration, Duration::zero()));
    QTimer::singleShot(ms, Qt::PreciseTimer, QCoreApplication::instance(),
                       [slot] { slot->complete(); });
    co_await slot->wait(token);
}

Clock& Clock::system() {
    static SystemClock clock;
    return clock;
}

} // namespace tavrel
