#include "session/continuous_sleep.h"

#include "core/async/async_slot.h"

namespace tavrel {

QCoro::Task<void> sleepUntilBootTime(Clock& clock, Clock::Instant deadline, std::stop_token token) {
    throwIfCancelled(token);
    // A timer wakes late after a suspend, so compare against the boot clock each time.
    for (auto now = clock.bootNow(); now < deadline; now = clock.bootNow())
        co_await clock.sleep(deadline - now, token);
}

} // namespace tavrel
