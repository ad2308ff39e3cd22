#pragma once

#include "core/async/async_slot.h"
#include "core/clock.h"

#include <memory>
#include <mutex>
#include <vector>

namespace tavrel {

// A clock that moves only when a test advances it; sleepers wake in deadline order.
class ManualClock final : public Clock {
public:
    Instant now() const override;
    Instant bootNow() const override;
    QCoro::Task<void> sleep(Duration duration, std::stop_token token) override;

    // Moves both clocks forward and wakes every sleeper whose deadline has come.
    void advance(Duration duration);
    // Moves only the boot clock, as a machine suspend would.
    void advanceBootOnly(Duration duration);
    // Sleepers still waiting for their deadline (cancelled ones excluded).
    int pendingSleepers() const;

private:
    struct Sleeper {
        Instant deadline;
        std::shared_ptr<AsyncSlot<void>> slot;
    };

    mutable std::mutex m_mutex;
    Instant m_now{};
    Instant m_bootOffset{};
    std::vector<Sleeper> m_sleepers;
};

} // namespace tavrel
