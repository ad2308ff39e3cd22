#include "session/last_recording_store.h"

#include "session/continuous_sleep.h"

namespace tavrel {

LastRecordingStore::LastRecordingStore(Clock& clock) : m_clock(clock) {}

LastRecordingStore::~LastRecordingStore() {
    m_expiryTask.cancel();
}

void LastRecordingStore::store(const QByteArray& audio) {
    if (audio.isEmpty())
        return;
    m_kept->audio = audio;
    m_kept->storedAt = m_clock.bootNow();
    m_expiryTask.cancel();
    std::weak_ptr<Kept> weak = m_kept;
    Clock* clock = &m_clock;
    const Clock::Instant deadline = m_kept->storedAt + keepDuration;
    m_expiryTask = spawnMain([weak, clock, deadline](std::stop_token token) -> QCoro::Task<void> {
        co_await sleepUntilBootTime(*clock, deadline, token);
        if (token.stop_requested())
            co_return;
        if (auto kept = weak.lock())
            kept->audio.reset();
    });
}

std::optional<QByteArray> LastRecordingStore::audio() const {
    // The expiry task's timer may still be pending after a suspend; the boot clock decides.
    if (m_kept->audio && m_clock.bootNow() - m_kept->storedAt >= keepDuration)
        m_kept->audio.reset();
    return m_kept->audio;
}

} // namespace tavrel
