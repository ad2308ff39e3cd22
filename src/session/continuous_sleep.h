#pragma once

#include "core/clock.h"

#include <QCoroTask>
#include <stop_token>

namespace tavrel {

// Waits until the clock that keeps counting through suspend reaches deadline (a bootNow()
// instant); throws CancellationError when token fires first.
QCoro::Task<void> sleepUntilBootTime(Clock& clock, Clock::Instant deadline, std::stop_token token);

} // namespace tavrel
