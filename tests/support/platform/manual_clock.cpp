#include "support/platform/manual_clock.h"

#include <algorithm>

namespace tavrel {

Clock::Instant ManualClock::now() const {
    std::lock_guard lock(m_mutex);
    return m_now;
}

Clock::Instant ManualClock::bootNow() const {
    std::lock_guard lock(m_mutex);
    return m_now + m_bootOffset;
}

QCoro::Task<void> ManualClock::sleep(Duration duration, std::stop_token token) {
    auto slot = AsyncSlot<void>::create();
    {
        std::lock_guard lock(m_mutex);
        if (duration <= Duration::zero())
            slot->complete();
        else
            m_sleepers.push_back({m_now + duration, slot});
    }
    co_await slot->wait(token);
}

void ManualClock::advance(Duration duration) {
    std::vector<Sleeper> due;
    {
        std::lock_guard lock(m_mutex);
        m_now += duration;
        std::stable_sort(
            m_sleepers.begin(), m_sleepers.end(),
            [](const Sleeper& a, const Sleeper& b) { return a.deadline < b.deadline; });
        auto firstLater = std::find_if(m_sleepers.begin(), m_sleepers.end(),
                                       [this](const Sleeper& s) { return s.deadline > m_now; });
        due.assign(m_sleepers.begin(), firstLater);
        m_sleepers.erase(m_sleepers.begin(), firstLater);
    }
    for (auto& sleeper : due)
        sleeper.slot->complete();
}

void ManualClock::advanceBootOnly(Duration duration) {
    std::lock_guard lock(m_mutex);
    m_bootOffset += duration;
}

int ManualClock::pendingSleepers() const {
    std::lock_guard lock(m_mutex);
    return static_cast<int>(std::count_if(m_sleepers.begin(), m_sleepers.end(),
                                          [](const Sleeper& s) { return !s.slot->isDone(); }));
}

} // namespace tavrel
