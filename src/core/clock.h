#pragma once

#include <QCoroTask>
#include <chrono>
#include <stop_token>

namespace tavrel {

// Time as the rest of Tavrel sees it. Injectable so tests never sleep.
class Clock {
public:
    using Duration = std::chrono::nanoseconds;
    // Time since an arbitrary origin; compare only instants from the same function.
    using Instant = std::chrono::nanoseconds;

    virtual ~Clock() = default;

    // Monotonic time that stops while the machine sleeps.
    virtual Instant now() const = 0;
    // Monotonic time that keeps counting through suspend.
    virtual Instant bootNow() const = 0;
    // Resumes on the main thread after duration; throws CancellationError when token fires first.
    virtual QCoro::Task<void> sleep(Duration duration, std::stop_token token = {}) = 0;

    // The process's real clock.
    static Clock& system();
};

} // namespace tavrel
