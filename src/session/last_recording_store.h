#pragma once

#include "core/async/task.h"
#include "core/clock.h"

#include <QByteArray>
#include <chrono>
#include <memory>
#include <optional>

namespace tavrel {

// The audio of the last stopped recording, kept for the retry shortcut until it expires.
// Main thread only.
class LastRecordingStore {
public:
    static constexpr std::chrono::seconds keepDuration{900};

    explicit LastRecordingStore(Clock& clock = Clock::system());
    ~LastRecordingStore();
    LastRecordingStore(const LastRecordingStore&) = delete;
    LastRecordingStore& operator=(const LastRecordingStore&) = delete;

    // Keeps audio and restarts the expiry; empty audio changes nothing.
    void store(const QByteArray& audio);
    // The kept audio, or nothing once it has expired.
    std::optional<QByteArray> audio() const;

private:
    struct Kept {
        std::optional<QByteArray> audio;
        Clock::Instant storedAt{};
    };

    Clock& m_clock;
    std::shared_ptr<Kept> m_kept = std::make_shared<Kept>();
    TaskHandle<void> m_expiryTask;
};

} // namespace tavrel
